#pragma once

#include "registry/SharedRegisterConnection.h"

#include <QObject>
#include <QString>

#include <future>
#include <memory>

class QSocketNotifier;
class QTimer;

// Keeps an eye on the connection to the shared register while the program
// runs: notices at once when it breaks (the server went away or ended it),
// connects again by itself until it succeeds, and hands on what other clerks
// announce. The only reader of the connection's socket between statements.
class SharedRegisterWatch : public QObject
{
    Q_OBJECT

public:
    // How often a lost connection is tried again.
    static constexpr int kRetryMilliseconds = 1000;

    explicit SharedRegisterWatch(SharedRegisterConnection &connection, QObject *parent = nullptr);
    ~SharedRegisterWatch() override;

    bool isLost() const { return m_lost; }
    // Why the connection is lost, in Turkish; empty while it works.
    QString lostReason() const { return m_reason; }

    // Looks at the connection now: after a statement failed, say, so that
    // the loss is shown without waiting for the next look.
    void look();

signals:
    void connectionLost(const QString &reason);
    // Connected again, listening again: anything may have changed meanwhile.
    void connectionRestored();
    void notified(const SharedRegisterConnection::Notification &notification);

private:
    void watchSocket();
    void lose(const QString &reason);
    void tryAgain();

    SharedRegisterConnection &m_connection;
    QSocketNotifier *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    bool m_lost = false;
    QString m_reason;
    // A connection being made on another thread, and its end.
    std::unique_ptr<SharedRegisterConnection> m_fresh;
    std::future<Result<>> m_attempt;
};
