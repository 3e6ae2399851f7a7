// The windowless commands of a program folder whose settings name a shared
// register: orders go to the server and carry the clerk, the export shows
// who issued each, and a register that cannot be reached lets no page leave
// and says so with status 3. No Data.dat is made beside them.
#include "base/ProfileFile.h"
#include "commands/CommandOutcome.h"
#include "commands/OrdersCsvCommand.h"
#include "commands/PaymentCommand.h"
#include "registry/RegisterSetting.h"
#include "support/ProgramFolderFixture.h"
#include "support/ServerDatabase.h"

#include <QFileInfo>
#include <QtTest>

namespace {

// The payment every run pays: a pharmacy payee of five fields and one gross of "1.000,00" with the
// stamp asked for; the server rows below show it kept as brut 100000 and damga 825, so amounts are
// stored in hundredths.
const QByteArray kPharmacy = R"({"kind": "Eczane",
  "payee": ["ŞİFA ECZANESİ", "12345678901", "ZİRAAT KIZILAY", "TR12 0001", "ÇANKAYA"],
  "amounts": ["1.000,00"], "stamp": true})";

// Handed to each PaymentCommand::run, so every run issues at the same moment and nothing in the
// outcome depends on the real time.
QDateTime testClock()
{
    return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15));
}

// Writes the connection string under the register setting's section and key of a new ProfileFile
// and saves it; the result tells whether saving worked, so a test stops before running a command
// against a setting that was never written.
bool nameRegister(const QString &connection)
{
    ProfileFile settings;
    settings.writeString(RegisterSetting::kSection, RegisterSetting::kKey, connection);
    return settings.save().succeeded();
}

// Runs the payment command as its command line would: --pdf with the page's path, then the payment
// description, both inside the fixture folder.
CommandOutcome runPayment(const ProgramFolderFixture &folder, const QString &pdfName)
{
    return PaymentCommand::run({QStringLiteral("--pdf"), folder.filePath(pdfName), folder.filePath(QStringLiteral("payment.json"))},
                               testClock);
}

} // namespace

class TestCommandsOnSharedRegister : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ordersGoToTheServer();
    void registerOutOfReach_data();
    void registerOutOfReach();
};

void TestCommandsOnSharedRegister::initTestCase()
{
    const QString unavailable = PrivateServer::unavailable();
    QVERIFY2(unavailable.isEmpty(), qPrintable(unavailable));
}

void TestCommandsOnSharedRegister::ordersGoToTheServer()
{
    ServerDatabase database;
    QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
    const QString clerk = database.addRole();
    ProgramFolderFixture folder;
    folder.writeFile(QStringLiteral("payment.json"), kPharmacy);
    QVERIFY(nameRegister(database.connectionAs(clerk)));

    QCOMPARE(runPayment(folder, QStringLiteral("bir.pdf")).status, ExitStatus::kDone);
    // The guard looks into the server's orders.
    const CommandOutcome again = runPayment(folder, QStringLiteral("iki.pdf"));
    QCOMPARE(again.status, ExitStatus::kDone);
    // The second run still issues, and its message names order 1: the guard found the first run's
    // order among the server's orders.
    QVERIFY2(again.message.contains(QStringLiteral("1 numaralı belge")), qPrintable(again.message));
    QVERIFY(folder.readFile(QStringLiteral("iki.pdf")).startsWith("%PDF-"));
    // Each row joins no, duzenleyen, brut and damga with '|': both orders carry the clerk's role
    // and the same 100000 gross with 825 stamp, numbered 1 and 2.
    QCOMPARE(database.rows(QStringLiteral("SELECT no, duzenleyen, brut, damga FROM mirvasel.belge ORDER BY no")),
             (QStringList{QStringLiteral("1|%1|100000|825").arg(clerk), QStringLiteral("2|%1|100000|825").arg(clerk)}));

    const CommandOutcome exported = OrdersCsvCommand::run({QStringLiteral("--orders-csv"), folder.filePath(QStringLiteral("belgeler.csv"))});
    QCOMPARE(exported.status, ExitStatus::kDone);
    const QString csv = QString::fromUtf8(folder.readFile(QStringLiteral("belgeler.csv")));
    // Empty parts are dropped, so a final line end adds no line: a header plus one line for each
    // of the two orders gives 3.
    const QStringList lines = csv.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[0].endsWith(QStringLiteral(";Düzenleyen")), qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith(u';' + clerk), qPrintable(lines[1]));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("Data.dat"))));
}

// Four ways of not reaching the register; "reason" is a piece of text the message of each command
// must contain.
void TestCommandsOnSharedRegister::registerOutOfReach_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("wrong password") << QStringLiteral("password") << QStringLiteral("kabul etmedi");
    QTest::newRow("no server there") << QStringLiteral("unreachable") << QStringLiteral("Paylaşılan kayda bağlanılamadı");
    QTest::newRow("no register in the database") << QStringLiteral("schema") << QStringLiteral("kurulmamış");
    QTest::newRow("unreadable connection string") << QStringLiteral("string") << QStringLiteral("bağlantı");
}

void TestCommandsOnSharedRegister::registerOutOfReach()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    // Only the "schema" row builds a database without the register's schema; that row also passes
    // addRole an empty name, the others a fixed role name.
    ServerDatabase database(how == QLatin1String("schema") ? ServerDatabase::Schema::None : ServerDatabase::Schema::Made);
    QVERIFY2(database.error().isEmpty(), qPrintable(database.error()));
    const QString clerk = database.addRole(how == QLatin1String("schema") ? QString() : QStringLiteral("mirvasel_katip"));
    QString connection = database.connectionAs(clerk);
    // The clerk's working connection string is replaced per row: a wrong password, a socket
    // directory that does not exist, or a quote that is never closed.
    if (how == QLatin1String("password"))
        connection = database.connectionAs(clerk, QStringLiteral("Tahmin-7391"));
    else if (how == QLatin1String("unreachable"))
        connection = QStringLiteral("host=/nonexistent port=5 dbname=x user=y");
    else if (how == QLatin1String("string"))
        connection = QStringLiteral("host='yarım");
    ProgramFolderFixture folder;
    folder.writeFile(QStringLiteral("payment.json"), kPharmacy);
    QVERIFY(nameRegister(connection));

    // Both commands end with kNotRecorded and the row's reason, and neither leaves its file or a
    // Data.dat behind.
    const CommandOutcome paid = runPayment(folder, QStringLiteral("out.pdf"));
    QCOMPARE(paid.status, ExitStatus::kNotRecorded);
    QVERIFY2(paid.message.contains(reason), qPrintable(paid.message));
    QVERIFY2(paid.message.endsWith(QStringLiteral("Belge çıkarılmadı: kayda işlenemeyen belge çıkarılmaz.")),
             qPrintable(paid.message));
    // The password never shows in a message.
    QVERIFY(!paid.message.contains(QStringLiteral("Tahmin-7391")));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("out.pdf"))));

    const CommandOutcome exported = OrdersCsvCommand::run({QStringLiteral("--orders-csv"), folder.filePath(QStringLiteral("belgeler.csv"))});
    QCOMPARE(exported.status, ExitStatus::kNotRecorded);
    QVERIFY2(exported.message.contains(reason), qPrintable(exported.message));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("belgeler.csv"))));
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("Data.dat"))));
}

QTEST_MAIN(TestCommandsOnSharedRegister)
#include "tst_CommandsOnSharedRegister.moc"
