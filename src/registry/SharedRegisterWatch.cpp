#include "registry/SharedRegisterWatch.h"

#include <QSocketNotifier>
#include <QTimer>

#include <chrono>

namespace {

// Between two looks at a working connection: notifications that libpq read
// during another statement wait in its queue with the socket quiet, and a
// broken connection shows only in its status.
constexpr int kLookMilliseconds = 500;

} // namespace

SharedRegisterWatch::SharedRegisterWatch(SharedRegisterConnection &connection, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_lost)
            tryAgain();
        else
            look();
    });
    m_timer->start(kLookMilliseconds);
    watchSocket();
}

SharedRegisterWatch::~SharedRegisterWatch()
{
    if (m_attempt.valid())
        m_attempt.wait();
}

void SharedRegisterWatch::watchSocket()
{
    delete m_socket;
    m_socket = nullptr;
    const int socket = m_connection.socket();
    if (socket < 0)
        return;
    m_socket = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(m_socket, &QSocketNotifier::activated, this, &SharedRegisterWatch::look);
}

void SharedRegisterWatch::look()
{
    if (m_lost)
        return;
    if (!m_connection.isOpen()) {
        lose(SharedRegisterConnection::failureReason({SharedRegisterConnection::Failure::Lost, {}, {}}));
        return;
    }
    // Reading what came also finds a connection the server ended.
    const QList<SharedRegisterConnection::Notification> arrived = m_connection.takeNotifications();
    if (m_connection.isBroken()) {
        lose(SharedRegisterConnection::failureReason({SharedRegisterConnection::Failure::Lost, {}, {}}));
        return;
    }
    for (const SharedRegisterConnection::Notification &notification : arrived)
        emit notified(notification);
}

void SharedRegisterWatch::lose(const QString &reason)
{
    m_lost = true;
    m_reason = reason;
    // The socket of a broken connection stays readable: it would be
    // reported without end.
    delete m_socket;
    m_socket = nullptr;
    m_timer->start(kRetryMilliseconds);
    emit connectionLost(reason);
}

void SharedRegisterWatch::tryAgain()
{
    // Connecting may take as long as the connection's timeout when the
    // server is out of reach: it runs on another thread, and the program
    // takes the connection over once it is made.
    if (!m_attempt.valid()) {
        m_fresh = std::make_unique<SharedRegisterConnection>();
        m_attempt = std::async(std::launch::async,
                               [fresh = m_fresh.get(), credentials = m_connection.credentials()] {
                                   return fresh->openWith(credentials);
                               });
        return;
    }
    if (m_attempt.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    const Result<> opened = m_attempt.get();
    if (opened.failed()) {
        m_reason = opened.message();
        m_fresh.reset();
        return;
    }
    m_connection.takeOver(*m_fresh);
    m_fresh.reset();
    m_lost = false;
    m_reason.clear();
    watchSocket();
    m_timer->start(kLookMilliseconds);
    emit connectionRestored();
}
