// The watch over a clerk's connection to the shared register: what other
// clerks announce arrives without any action, also when the connection read
// it during a statement of its own; a connection the server ends is noticed
// at once and made again by itself, listening again.
#include "registry/SharedRegisterConnection.h"
#include "registry/SharedRegisterWatch.h"
#include "support/ServerDatabase.h"

#include <QSignalSpy>
#include <QtTest>

using Connection = SharedRegisterConnection;

class TestSharedRegisterWatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void announcementsArrive_data();
    void announcementsArrive();
    void endedConnectionIsMadeAgain();
    void triesAgainUntilTheServerLetsIn();
};

void TestSharedRegisterWatch::initTestCase()
{
    const QString unavailable = PrivateServer::unavailable();
    QVERIFY2(unavailable.isEmpty(), qPrintable(unavailable));
}

void TestSharedRegisterWatch::announcementsArrive_data()
{
    QTest::addColumn<bool>("readDuringOwnStatement");
    QTest::newRow("while idle") << false;
    // libpq then holds it in its queue and the socket has nothing left.
    QTest::newRow("read by another statement") << true;
}

void TestSharedRegisterWatch::announcementsArrive()
{
    QFETCH(bool, readDuringOwnStatement);
    ServerDatabase database;
    QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
    Connection connection;
    QVERIFY(connection.open(database.connectionAs(database.addRole())).succeeded());
    QVERIFY(connection.listen(QStringLiteral("mirvasel_kisi")).succeeded());
    SharedRegisterWatch watch(connection);
    QSignalSpy notified(&watch, &SharedRegisterWatch::notified);

    QVERIFY(database.admin(QStringLiteral("NOTIFY mirvasel_kisi, 'ilk ''ş%_';\n")).succeeded());
    if (readDuringOwnStatement)
        QVERIFY(connection.execute(QStringLiteral("SELECT pg_sleep(0.2)")).succeeded());
    QTRY_COMPARE_WITH_TIMEOUT(notified.size(), 1, 2000);
    const auto arrived = notified.first().first().value<Connection::Notification>();
    QCOMPARE(arrived.channel, QStringLiteral("mirvasel_kisi"));
    QCOMPARE(arrived.payload, QStringLiteral("ilk 'ş%_"));
    QVERIFY(!watch.isLost());
}

void TestSharedRegisterWatch::endedConnectionIsMadeAgain()
{
    ServerDatabase database;
    QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
    const QString clerk = database.addRole();
    Connection connection;
    QVERIFY(connection.open(database.connectionAs(clerk)).succeeded());
    QVERIFY(connection.listen(QStringLiteral("mirvasel_kisi")).succeeded());
    SharedRegisterWatch watch(connection);
    QSignalSpy lost(&watch, &SharedRegisterWatch::connectionLost);
    QSignalSpy restored(&watch, &SharedRegisterWatch::connectionRestored);
    QSignalSpy notified(&watch, &SharedRegisterWatch::notified);

    QVERIFY(database.admin(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '%1';\n")
                               .arg(clerk))
                .succeeded());
    // Noticed without any statement of ours.
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 2000);
    QVERIFY(watch.isLost());
    QVERIFY2(lost.first().first().toString().startsWith(QStringLiteral("sunucuyla bağlantı koptu")),
             qPrintable(lost.first().first().toString()));

    QTRY_COMPARE_WITH_TIMEOUT(restored.size(), 1, 5000);
    QVERIFY(!watch.isLost());
    QCOMPARE(lost.size(), 1);
    QVERIFY(connection.check().succeeded());
    QCOMPARE(connection.role(), clerk);
    // Listening again on the new connection.
    QVERIFY(database.admin(QStringLiteral("NOTIFY mirvasel_kisi, 'yeniden';\n")).succeeded());
    QTRY_COMPARE_WITH_TIMEOUT(notified.size(), 1, 2000);
    QCOMPARE(notified.first().first().value<Connection::Notification>().payload, QStringLiteral("yeniden"));
}

// A server that does not take the clerk for a while (as one being started
// again): the watch keeps trying, says why, and gets in once it may.
void TestSharedRegisterWatch::triesAgainUntilTheServerLetsIn()
{
    ServerDatabase database;
    QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
    const QString clerk = database.addRole();
    Connection connection;
    QVERIFY(connection.open(database.connectionAs(clerk)).succeeded());
    SharedRegisterWatch watch(connection);
    QSignalSpy lost(&watch, &SharedRegisterWatch::connectionLost);
    QSignalSpy restored(&watch, &SharedRegisterWatch::connectionRestored);

    QVERIFY(database.admin(QStringLiteral("ALTER ROLE \"%1\" NOLOGIN;\n"
                                          "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = '%1';\n")
                               .arg(clerk))
                .succeeded());
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 2000);
    // Several attempts fail meanwhile, each saying why.
    QTRY_VERIFY_WITH_TIMEOUT(watch.lostReason().contains(QStringLiteral("Paylaşılan kayda bağlanılamadı")), 5000);
    QCOMPARE(restored.size(), 0);
    QVERIFY(connection.execute(QStringLiteral("SELECT 1")).failed());
    QCOMPARE(connection.error().failure, Connection::Failure::Lost);

    QVERIFY(database.admin(QStringLiteral("ALTER ROLE \"%1\" LOGIN;\n").arg(clerk)).succeeded());
    QTRY_COMPARE_WITH_TIMEOUT(restored.size(), 1, 5000);
    QVERIFY(connection.check().succeeded());
    QCOMPARE(lost.size(), 1);
}

QTEST_GUILESS_MAIN(TestSharedRegisterWatch)
#include "tst_SharedRegisterWatch.moc"
