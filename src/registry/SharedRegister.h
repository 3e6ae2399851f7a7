#pragma once

#include "base/Result.h"
#include "registry/SharedOrderRegister.h"
#include "registry/SharedRegisterConnection.h"

#include <QByteArray>
#include <QString>

// An office's shared register as the program works on it: one connection to
// the server, and the registers kept there.
class SharedRegister
{
public:
    SharedRegister();
    ~SharedRegister();
    SharedRegister(const SharedRegister &) = delete;
    SharedRegister &operator=(const SharedRegister &) = delete;

    // Connects as the connection string says; a password given here is kept
    // in memory only, for connecting again.
    Result<> open(const QString &connectionString, const QByteArray &password = {});
    bool isOpen() const { return m_connection.isOpen(); }

    SharedRegisterConnection &connection() { return m_connection; }
    OrderStore &orders() { return m_orders; }

    // What the status bar says of it: the server, the database and the
    // clerk's role.
    QString description() const;

private:
    SharedRegisterConnection m_connection;
    SharedOrderRegister m_orders{m_connection};
};
