#pragma once

#include "base/Result.h"

#include <QString>

class QWidget;
class SharedRegister;

// Connects the program to the shared register its settings name, asking the
// clerk for the password when the server wants one that neither the
// connection string nor libpq's files give, and again when the server
// refuses the one typed. The clerk may give up: the program then works on
// no register, as with a database file that cannot be opened.
namespace SharedRegisterLogin {

Result<> connect(QWidget *parent, SharedRegister &shared, const QString &connectionString);

} // namespace SharedRegisterLogin
