/*
 * Builds the status bar's three panels (record status, hint, clock), each created once in the
 * constructor. A fourth panel, for the register, is added only on the first showRegister call.
 * Each show method writes its text through ChangedOnly::setText.
 */
#include "app/StatusLine.h"

#include "base/TurkishText.h"
#include "controls/ChangedOnly.h"

#include <QDateTime>
#include <QLabel>
#include <QStatusBar>

namespace {
// Shown until the first hint arrives.
const QString kInitialHint = QStringLiteral("Z e n p a r o l   M ü z e k k e r e s i   3 . 2");
} // namespace

StatusLine::StatusLine(QStatusBar *bar)
    : QObject(bar)
    , m_bar(bar)
{
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // The panels are created in enum order, so index i matches the Panel values RecordStatus, Hint
    // and Clock.
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        m_panels[std::size_t(i)] = panel;
    }
    m_panels[RecordStatus]->setFixedWidth(185);
    m_panels[Hint]->setFixedWidth(350);
    m_panels[Hint]->setText(kInitialHint);
    m_panels[Clock]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(m_panels[RecordStatus]);
    bar->addWidget(m_panels[Hint]);
    // Only the clock panel gets a stretch factor, so it takes the width left over after the two
    // fixed-width panels.
    bar->addWidget(m_panels[Clock], 1);
}

QString StatusLine::text(Panel panel) const
{
    return m_panels[std::size_t(panel)]->text();
}

void StatusLine::showRecordStatus(const QString &text)
{
    ChangedOnly::setText(m_panels[RecordStatus], text);
}

void StatusLine::showHint(const QString &longHint)
{
    // A leading blank is added, so text(Hint) returns the hint with one space before it.
    ChangedOnly::setText(m_panels[Hint], QLatin1Char(' ') + longHint);
}

void StatusLine::showClock(const QDateTime &moment)
{
    ChangedOnly::setText(m_panels[Clock], TurkishText::clockText(moment));
}

void StatusLine::showRegister(const QString &text, bool lost)
{
    // Created lazily, so a bar that never shows a shared register has no register panel, and
    // registerText returns an empty string.
    if (!m_register) {
        m_register = new QLabel(m_bar);
        m_register->setObjectName(QStringLiteral("StatusPanelKayit"));
        m_register->setFrameShape(QFrame::Panel);
        m_register->setFrameShadow(QFrame::Sunken);
        m_bar->addPermanentWidget(m_register);
    }
    ChangedOnly::setText(m_register, text);
    // Each call sets the style again, so the red bold look goes away on the first call with lost
    // false.
    m_register->setStyleSheet(lost ? QStringLiteral("color: #b00000; font-weight: bold;") : QString());
    m_register->setToolTip(text);
}

QString StatusLine::registerText() const
{
    return m_register ? m_register->text() : QString();
}
