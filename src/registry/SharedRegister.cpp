/*
 * Owns one connection and the order register built on it, and closes the connection when it is
 * destroyed.
 */
#include "registry/SharedRegister.h"

SharedRegister::SharedRegister() = default;

SharedRegister::~SharedRegister()
{
    m_connection.close();
}

Result<> SharedRegister::open(const QString &connectionString, const QByteArray &password)
{
    return m_connection.open(connectionString, password);
}

QString SharedRegister::description() const
{
    return QStringLiteral("Paylaşılan kayıt: %1").arg(m_connection.description());
}
