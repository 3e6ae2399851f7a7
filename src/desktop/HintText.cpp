/*
 * Splits a hint at its first '|' into a short part for tooltips and a long part for status tips;
 * with no bar, both parts are the whole hint.
 */
#include "desktop/HintText.h"

#include <QAction>
#include <QWidget>

namespace HintText {

QString shortPart(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString longPart(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void apply(QWidget *widget, const QString &hint)
{
    widget->setToolTip(shortPart(hint));
    widget->setStatusTip(longPart(hint));
}

void applyToMenuItem(QAction *action, const QString &hint)
{
    action->setStatusTip(hint);
}

} // namespace HintText
