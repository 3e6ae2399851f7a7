/*
 * Builds a modal password dialog with an optional red problem line. ask runs it and returns the
 * typed text as UTF-8 bytes, or nothing when cancelled.
 */
#include "desktop/ServerPasswordDialog.h"

#include "desktop/FixedSizeDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ServerPasswordDialog::ServerPasswordDialog(const QString &where, const QString &problem, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSunucuParola"));
    setWindowTitle(QStringLiteral("Paylaşılan Kayıt"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(QStringLiteral("Paylaşılan kayda bağlanmak için parolanızı yazın.\n%1").arg(where), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    // The problem label exists only when a problem is given, so the first ask shows none.
    if (!problem.isEmpty()) {
        auto *warning = new QLabel(problem, this);
        warning->setObjectName(QStringLiteral("LblSorun"));
        warning->setWordWrap(true);
        warning->setStyleSheet(QStringLiteral("color: #b00000;"));
        layout->addWidget(warning);
    }
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("EdtParola"));
    m_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons keep their standard roles, so accepted and rejected still follow Ok and Cancel
    // under the new labels.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Bağlan"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setWindowFlags(FixedSizeDialog::flags());
    setMinimumWidth(420);
}

std::optional<QByteArray> ServerPasswordDialog::ask(QWidget *parent, const QString &where, const QString &problem)
{
    ServerPasswordDialog dialog(where, problem, parent);
    // exec blocks until the dialog closes; the dialog lives on the stack and is destroyed when ask
    // returns.
    const bool given = dialog.exec() == QDialog::Accepted;
    // The text is read even on cancel, so the field is cleared in both cases before returning.
    QByteArray password = dialog.m_password->text().toUtf8();
    // The field lets the text go; only the bytes handed on remain.
    dialog.m_password->clear();
    if (!given)
        return std::nullopt;
    return password;
}
