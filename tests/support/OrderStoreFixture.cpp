/*
 * Builds one empty order store of the named kind and gives the tests the same operations over
 * either. For "dosya" it owns a temporary database file and an OrderRegister on it; for any other
 * kind it needs the private server, adds a clerk role, opens m_connection as that role and wraps
 * it in a SharedOrderRegister. m_orders points into whichever was made. Any failure stops the
 * constructor early, sets m_error and leaves m_orders null, so tests must check error() before
 * orders(). reopen, cutOff and storedCount choose their path by whether m_file exists.
 */
#include "support/OrderStoreFixture.h"

#include "registry/OrderRegister.h"
#include "registry/SharedOrderRegister.h"
#include "support/ServerDatabase.h"
#include "support/TemporaryPayeeDatabase.h"

OrderStoreFixture::OrderStoreFixture(const QString &kind)
    : m_kind(kind)
{
    if (kind == QLatin1String("dosya")) {
        m_file = std::make_unique<TemporaryPayeeDatabase>();
        m_error = m_file->error();
        m_fileOrders = std::make_unique<OrderRegister>(m_file->database());
        m_orders = m_fileOrders.get();
        return;
    }
    // A register the tests cannot reach fails them: it is never skipped.
    if (const QString unavailable = PrivateServer::unavailable(); !unavailable.isEmpty()) {
        m_error = unavailable;
        return;
    }
    m_server = std::make_unique<ServerDatabase>();
    if (!m_server->error().isEmpty()) {
        m_error = m_server->error();
        return;
    }
    m_clerk = m_server->addRole();
    if (const Result<> opened = m_connection.open(m_server->connectionAs(m_clerk)); opened.failed()) {
        m_error = opened.message();
        return;
    }
    m_serverOrders = std::make_unique<SharedOrderRegister>(m_connection);
    m_orders = m_serverOrders.get();
}

OrderStoreFixture::~OrderStoreFixture()
{
    // The connection goes before its database.
    m_connection.close();
}

Result<> OrderStoreFixture::reopen()
{
    if (m_file) {
        m_file->database().close();
        // Closing and opening again proves the records reached the file.
        if (!m_file->database().open().isOpened())
            return Result<>::failure(QStringLiteral("the file did not open again"));
        return Result<>::success();
    }
    m_connection.close();
    return m_connection.open(m_server->connectionAs(m_clerk));
}

qint64 OrderStoreFixture::storedCount()
{
    if (m_file)
        return m_file->connection().queryInt64(QStringLiteral("SELECT count(*) FROM Belge"));
    const QStringList rows = m_server->rows(QStringLiteral("SELECT count(*) FROM mirvasel.belge"));
    // Gives -1 when the query does not return exactly one row.
    return rows.size() == 1 ? rows.first().toLongLong() : -1;
}

Result<> OrderStoreFixture::cutOff()
{
    if (m_file) {
        m_file->database().close();
        return Result<>::success();
    }
    // Ends every server process of the clerk's role, so the next statement on m_connection finds
    // it lost.
    const PrivateServer::PsqlRun ended = m_server->admin(
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '%1';\n").arg(m_clerk));
    if (!ended.succeeded())
        return Result<>::failure(ended.errors);
    return Result<>::success();
}
