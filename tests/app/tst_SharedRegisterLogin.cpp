// Connecting to the shared register at start: the password asked only when
// the server wants one nobody gave, asked again with the reason when it is
// refused, and a clerk who gives up gets a register that stays closed.
#include "app/SharedRegisterLogin.h"
#include "desktop/ServerPasswordDialog.h"
#include "registry/SharedRegister.h"
#include "support/ServerDatabase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace {

// Answers the password dialogs as they come: a password to type, or a null
// one for "İptal"; records what each dialog said of a problem.
class DialogAnswers : public QObject
{
public:
    explicit DialogAnswers(QList<QByteArray> answers)
        : m_answers(std::move(answers))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start();
    }

    QStringList problems;

private:
    void answer()
    {
        auto *dialog = qobject_cast<ServerPasswordDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        const auto *problem = dialog->findChild<QLabel *>(QStringLiteral("LblSorun"));
        problems.append(problem ? problem->text() : QString());
        const QByteArray typed = m_answers.isEmpty() ? QByteArray() : m_answers.takeFirst();
        if (typed.isNull()) {
            dialog->reject();
            return;
        }
        dialog->passwordField()->setText(QString::fromUtf8(typed));
        QTest::keyClick(dialog->passwordField(), Qt::Key_Return);
    }

    QList<QByteArray> m_answers;
    QTimer m_timer;
};

} // namespace

class TestSharedRegisterLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void askedUntilRight();
    void givingUp();
    void notAskedWhenGiven();
};

void TestSharedRegisterLogin::initTestCase()
{
    const QString unavailable = PrivateServer::unavailable();
    QVERIFY2(unavailable.isEmpty(), qPrintable(unavailable));
    // No password file of the user running the tests may answer for them.
    qputenv("PGPASSFILE", "/nonexistent/pgpass");
}

void TestSharedRegisterLogin::askedUntilRight()
{
    ServerDatabase database;
    QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
    const QString clerk = database.addRole();
    const QString withoutPassword = PrivateServer::connectionString()
                                    + QStringLiteral(" dbname=%1 user=%2").arg(database.name(), clerk);
    DialogAnswers answers({QByteArrayLiteral("yanlis-7391"), QByteArray(ServerDatabase::kPassword)});
    SharedRegister shared;
    const Result<> connected = SharedRegisterLogin::connect(nullptr, shared, withoutPassword);
    QVERIFY2(connected.succeeded(), qPrintable(connected.message()));
    QCOMPARE(shared.connection().role(), clerk);
    QCOMPARE(answers.problems.size(), 2);
    QCOMPARE(answers.problems[0], QString());
    QVERIFY2(answers.problems[1].contains(QStringLiteral("kabul etmedi")), qPrintable(answers.problems[1]));
    QVERIFY(!answers.problems[1].contains(QStringLiteral("yanlis-7391")));
    // Kept for connecting again, in memory.
    QCOMPARE(shared.connection().credentials().password, QByteArray(ServerDatabase::kPassword));
}

void TestSharedRegisterLogin::givingUp()
{
    ServerDatabase database;
    QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
    const QString clerk = database.addRole();
    DialogAnswers answers({QByteArray()});
    SharedRegister shared;
    const Result<> connected = SharedRegisterLogin::connect(
        nullptr, shared, PrivateServer::connectionString() + QStringLiteral(" dbname=%1 user=%2").arg(database.name(), clerk));
    QVERIFY(connected.failed());
    QVERIFY2(connected.message().startsWith(QStringLiteral("Paylaşılan kayda bağlanılmadı: parola verilmedi.")),
             qPrintable(connected.message()));
    QVERIFY(!shared.isOpen());
    QCOMPARE(answers.problems.size(), 1);
}

void TestSharedRegisterLogin::notAskedWhenGiven()
{
    ServerDatabase database;
    QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
    const QString clerk = database.addRole();
    DialogAnswers answers({});
    SharedRegister shared;
    QVERIFY(SharedRegisterLogin::connect(nullptr, shared, database.connectionAs(clerk)).succeeded());
    QVERIFY(answers.problems.isEmpty());
    // Any other failure is said without a dialog.
    QVERIFY(SharedRegisterLogin::connect(nullptr, shared, QStringLiteral("host=/nonexistent port=5 dbname=x user=y"))
                .failed());
    QVERIFY(answers.problems.isEmpty());
}

QTEST_MAIN(TestSharedRegisterLogin)
#include "tst_SharedRegisterLogin.moc"
