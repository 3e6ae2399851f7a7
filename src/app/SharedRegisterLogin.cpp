/*
 * Opens the shared register, retrying with a password from a dialog while the server asks for one
 * or refuses the one given. Any other failure, or a cancelled dialog, ends it with a failure.
 */
#include "app/SharedRegisterLogin.h"

#include "desktop/ServerPasswordDialog.h"
#include "registry/SharedRegister.h"

namespace SharedRegisterLogin {

Result<> connect(QWidget *parent, SharedRegister &shared, const QString &connectionString)
{
    using Failure = SharedRegisterConnection::Failure;
    QByteArray password;
    for (;;) {
        // The first attempt passes an empty password, leaving the connection string or libpq's
        // files to supply one.
        const Result<> opened = shared.open(connectionString, password);
        if (opened.succeeded())
            return opened;
        const Failure failure = shared.connection().error().failure;
        if (failure != Failure::PasswordNeeded && failure != Failure::WrongPassword)
            return opened;
        // A refused password is said in the dialog that asks again.
        const std::optional<QByteArray> typed = ServerPasswordDialog::ask(
            parent, shared.connection().description(), failure == Failure::WrongPassword ? opened.message() : QString());
        // Cancelling returns its own failure message, not the server's error, so callers can tell
        // the clerk gave no password.
        if (!typed)
            return Result<>::failure(QStringLiteral("Paylaşılan kayda bağlanılmadı: parola verilmedi. Kişi listeleri ve "
                                                    "belge kaydı kapalı kalır; programı yeniden açtığınızda parola "
                                                    "yine sorulur."));
        password = *typed;
    }
}

} // namespace SharedRegisterLogin
