#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

// Asks the clerk for the password of the shared register when neither the
// connection string nor libpq's password or service file gives one. The
// password lives only in memory: it is handed to the connection and the
// field is emptied.
class ServerPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    // where: the server, database and user (never a password); problem: why
    // it is asked again (a wrong password), empty the first time.
    ServerPasswordDialog(const QString &where, const QString &problem, QWidget *parent = nullptr);

    // The typed password, or nothing when the clerk gave up ("İptal").
    static std::optional<QByteArray> ask(QWidget *parent, const QString &where, const QString &problem = {});

    QLineEdit *passwordField() const { return m_password; }

private:
    QLineEdit *m_password = nullptr;
};
