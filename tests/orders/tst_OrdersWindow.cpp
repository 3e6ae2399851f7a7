// The orders window over a register of three orders: found by the payee's
// first letters and a range of days, reprinted as the same page with its
// first date, saved as a PDF, the shown rows exported; and the headless
// export with good and bad arguments.
#include "base/FolderAccess.h"
#include "commands/OrdersCsvCommand.h"
#include "base/KurusAmount.h"
#include "controls/TStripedDBGrid.h"
#include "desktop/ChooserFolder.h"
#include "orders/TFrmBelgeler.h"
#include "issuing/PageOutput.h"
#include "issuing/PaymentOrderPage.h"
#include "printing/PreviewWindow.h"
#include "registry/OrderList.h"
#include "registry/OrderListModel.h"
#include "registry/OrderRegister.h"
#include "support/MessageRecorder.h"
#include "support/TemporaryPayeeDatabase.h"
#include "support/TypeText.h"
#include "support/UserActions.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

// One order to seed: its category, payee name, gross in kuruş and issue day; the same value
// rebuilds the page expected on a reprint.
struct Issued
{
    PaymentCategory category;
    QString name;
    qint64 gross;
    QDate day;
};

// Recorded in this order in init, so they get numbers 1, 2 and 3; the window lists them newest
// first: AYŞE ÇELİK, ŞİŞLİ ETFAL HASTANESİ, ŞİFA ECZANESİ.
const QList<Issued> kThreeOrders = {
    {PaymentCategory::Pharmacy, QStringLiteral("ŞİFA ECZANESİ"), 123450, QDate(2024, 3, 5)},
    {PaymentCategory::Hospital, QStringLiteral("ŞİŞLİ ETFAL HASTANESİ"), 1000000, QDate(2024, 4, 10)},
    {PaymentCategory::Treatment, QStringLiteral("AYŞE ÇELİK"), 25075, QDate(2024, 6, 30)},
};

// The page as YAZDIR would have left it: the payee, an amount and the day.
PaymentOrderPage pageOf(const Issued &issued)
{
    Raporlar raporlar;
    raporlar.setText(QStringLiteral("MUst1"), issued.name);
    // Gross is split into lira and two-digit kuruş: 25075 gives "250" and "75", and 1000000 gives
    // "10000" and "00".
    raporlar.setText(QStringLiteral("MH11"), QString::number(issued.gross / 100));
    raporlar.setText(QStringLiteral("MH11_"), QStringLiteral("%1").arg(issued.gross % 100, 2, 10, QLatin1Char('0')));
    return raporlar.prepare(issued.day);
}

void issue(OrderRegister &orders, const Issued &issued)
{
    IssuedOrder order;
    order.issuedAt = QDateTime(issued.day, QTime(11, 15));
    order.ways = int(OrderWay::Printer);
    order.category = issued.category;
    order.payee = {issued.name, QStringLiteral("11111111110"), QStringLiteral("ZİRAAT"), QStringLiteral("TR00"),
                   QStringLiteral("ÇANKAYA")};
    order.gross = issued.gross;
    // Only a pharmacy order carries a stamp, 825 per 100000 of the gross, rounded down by integer
    // division: 123450 * 825 / 100000 = 1018, so its net is 122432.
    order.stamp = issued.category == PaymentCategory::Pharmacy ? issued.gross * 825 / 100000 : 0;
    order.net = order.gross - order.stamp;
    // On failure QVERIFY returns from this helper only; the test is marked failed, but its caller
    // goes on.
    QVERIFY(orders.record(order, storedPage(pageOf(issued))).succeeded());
}

// What the user does in the preview: the ways the page leaves, then close.
class PreviewUser : public PageOutput
{
public:
    // shown is not owned, so the list the test reads must outlive the preview; exits are reported
    // to left in this order.
    PreviewUser(QList<PaymentOrderPage> *shown, QList<OrderWay> exits) : m_shown(shown), m_exits(std::move(exits)) {}
    Delivery deliver(const PaymentOrderPage &page, const QString &, const Departure &left) override
    {
        m_shown->append(page);
        for (OrderWay way : m_exits)
            left(way);
        // No exit means the user closed the preview without sending the page anywhere, and the
        // reprint tests then expect nothing recorded.
        return m_exits.isEmpty() ? Delivery::closed() : Delivery::left();
    }

private:
    QList<PaymentOrderPage> *m_shown;
    QList<OrderWay> m_exits;
};

QString labelText(QWidget &window, const char *name)
{
    auto *label = window.findChild<QLabel *>(QString::fromLatin1(name));
    // A missing label yields placeholder text, so QCOMPARE fails with a readable value instead of
    // dereferencing null.
    return label ? label->text() : QStringLiteral("<%1 yok>").arg(QString::fromLatin1(name));
}

QStringList shownNames(const OrderList &list)
{
    QStringList names;
    // Names come in the order the list shows them, so each comparison also checks the sorting.
    for (int row = 0; row < list.rowCount(); ++row)
        names.append(list.orderAt(row).name());
    return names;
}

} // namespace

// Each test gets a fresh temporary database holding kThreeOrders and a shown window over it, built
// in init and torn down in cleanup.
class TestOrdersWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void findsByFirstLettersAndDays();
    void largestAmountsShowWhole();
    void reprintIsTheSamePageWithItsDate();
    void closedReprintPreviewRecordsNothing();
    void savesAPdfAsAReprint();
    void exportsTheShownRows();
    void headlessExport_data();
    void headlessExport();
    void headlessExportWithoutAFileOrADatabase();
    void headlessExportNotDuringMaintenance();

private:
    // Each test starts with no folder remembered for the choosers.
    std::optional<ScopedOverride<ChooserFolder::Memory>> m_chooserMemory;
    // Declared in build order; cleanup resets them in reverse, because the window uses the
    // register and the register uses the database.
    std::unique_ptr<TemporaryPayeeDatabase> m_database;
    std::unique_ptr<OrderRegister> m_orders;
    std::unique_ptr<TFrmBelgeler> m_window;
};

void TestOrdersWindow::init()
{
    m_chooserMemory.emplace(ChooserFolder::overrideMemory());
    m_database = std::make_unique<TemporaryPayeeDatabase>();
    QVERIFY2(m_database->error().isEmpty(), qPrintable(m_database->error()));
    // The seed orders go through a separate register that is dropped at the end of init; the
    // window gets a new one that reads the same database.
    OrderRegister orders(m_database->database());
    for (const Issued &issued : kThreeOrders)
        issue(orders, issued);
    m_orders = std::make_unique<OrderRegister>(m_database->database());
    m_window = std::make_unique<TFrmBelgeler>(*m_orders);
    // Built only when first shown, and read anew at every show.
    QVERIFY(!m_window->isBuilt());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestOrdersWindow::cleanup()
{
    // Reset newest first, since the window refers to m_orders and m_orders to the database.
    m_window.reset();
    m_orders.reset();
    m_database.reset();
    m_chooserMemory.reset();
}

void TestOrdersWindow::findsByFirstLettersAndDays()
{
    TFrmBelgeler &window = *m_window;
    // Newest first: June 30, April 10, March 5.
    QCOMPARE(shownNames(*window.list()), QStringList({QStringLiteral("AYŞE ÇELİK"), QStringLiteral("ŞİŞLİ ETFAL HASTANESİ"),
                                                      QStringLiteral("ŞİFA ECZANESİ")}));
    QCOMPARE(labelText(window, "LabSayi"), QStringLiteral("3 belge"));
    // Gross 123450 + 1000000 + 25075 = 1148525 kuruş, shown as 11.485,25; net subtracts the single
    // pharmacy stamp of 1018, giving 1147507, or 11.475,07.
    QCOMPARE(labelText(window, "LabToplam"), QStringLiteral("Brüt toplam: 11.485,25    Net toplam: 11.475,07"));

    // Typed in small letters, raised to Turkish capitals as they are typed.
    auto *search = window.findChild<QLineEdit *>(QStringLiteral("EdAra"));
    QVERIFY(search);
    typeText(search, QStringLiteral("şi"));
    QCOMPARE(search->text(), QStringLiteral("Şİ"));
    QCOMPARE(shownNames(*window.list()),
             QStringList({QStringLiteral("ŞİŞLİ ETFAL HASTANESİ"), QStringLiteral("ŞİFA ECZANESİ")}));
    // Without AYŞE's 25075, gross 1123450 shows as 11.234,50 and net 1122432 as 11.224,32.
    QCOMPARE(labelText(window, "LabToplam"), QStringLiteral("Brüt toplam: 11.234,50    Net toplam: 11.224,32"));
    // Appended to the existing text to make "ŞİF", which only the pharmacy's name begins with.
    typeText(search, QStringLiteral("f"));
    QCOMPARE(shownNames(*window.list()), QStringList{QStringLiteral("ŞİFA ECZANESİ")});
    // Clears the name filter so that the day range below works alone.
    search->clear();

    // The second quarter, its last day included.
    UserActions::click(window, "ChkTarih");
    window.findChild<QDateEdit *>(QStringLiteral("DtBaslangic"))->setDate(QDate(2024, 4, 1));
    // June 30 is AYŞE ÇELİK's day, so the end day must be included; March 5 falls outside the
    // range.
    window.findChild<QDateEdit *>(QStringLiteral("DtBitis"))->setDate(QDate(2024, 6, 30));
    QCOMPARE(shownNames(*window.list()),
             QStringList({QStringLiteral("AYŞE ÇELİK"), QStringLiteral("ŞİŞLİ ETFAL HASTANESİ")}));
    QCOMPARE(labelText(window, "LabSayi"), QStringLiteral("2 belge"));
    UserActions::click(window, "ChkTarih");
    // With the range off again, all three rows return.
    QCOMPARE(window.list()->rowCount(), 3);
}

void TestOrdersWindow::largestAmountsShowWhole()
{
    OrderRegister orders(m_database->database());
    // The largest amount the type allows; as a hospital order it has no stamp, so gross and net
    // show the same text.
    issue(orders, {PaymentCategory::Hospital, QStringLiteral("ANKARA ŞEHİR HASTANESİ"), KurusAmount::kLargest,
                   QDate(2024, 7, 1)});
    // The window reads the register again only when asked, so the order added behind it shows only
    // after the refresh.
    m_window->refresh();
    auto *grid = m_window->findChild<TStripedDBGrid *>(QStringLiteral("DBGridBelge"));
    QVERIFY(grid);
    const QString largest = QStringLiteral("9.999.999.999.999,99");
    // A cell shows its text between the style's margins, beside the grid line.
    const int margins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    // The extra pixel is the grid line beside the cell.
    const int needed = QFontMetrics(grid->font()).horizontalAdvance(largest) + margins + 1;
    // Row 0 holds the new order, because it is the newest by day.
    for (int column : {int(OrderListModel::Gross), int(OrderListModel::Net)}) {
        QCOMPARE(grid->model()->index(0, column).data().toString(), largest);
        QVERIFY2(grid->columnWidth(column) >= needed,
                 qPrintable(QStringLiteral("column %1: %2 px for %3 px").arg(column).arg(grid->columnWidth(column)).arg(needed)));
    }
}

void TestOrdersWindow::reprintIsTheSamePageWithItsDate()
{
    MessageRecorder messages;
    TFrmBelgeler &window = *m_window;
    QList<PaymentOrderPage> shown;
    // The preview is replaced by one that sends the page to the printer and to a PDF, reporting
    // both exits.
    window.reprinting().setPreview([&shown](QWidget *) {
        return std::make_unique<PreviewUser>(&shown, QList<OrderWay>{OrderWay::Printer, OrderWay::Pdf});
    });
    // A fixed clock, so the reprint's issue time is known in advance.
    window.reprinting().setClock([] { return QDateTime(QDate(2024, 7, 2), QTime(9, 0)); });
    // Typed already in capitals; only the pharmacy, order 1, stays.
    typeText(window.findChild<QLineEdit *>(QStringLiteral("EdAra")), QStringLiteral("ŞİF"));
    QCOMPARE(window.list()->rowCount(), 1);
    UserActions::click(window, "BtnYeniden");

    QCOMPARE(shown.size(), 1);
    // Rebuilt from the same inputs used when it was recorded in init.
    const PaymentOrderPage original = pageOf(kThreeOrders[0]);
    QCOMPARE(shown.first().texts, original.texts); // every box's text
    // The page keeps its original day, not the clock's July 2.
    QCOMPARE(shown.first().preparedOn, QDate(2024, 3, 5));
    QCOMPARE(shown.first().text(QStringLiteral("Memo397")), QStringLiteral("05.03.2024"));
    // No message box was asked for.
    QVERIFY(messages.requests().isEmpty());

    // Recorded once, as a reprint of number 1, and shown at once; the sums
    // count the payment once.
    QCOMPARE(shownNames(*window.list()), QStringList({QStringLiteral("ŞİFA ECZANESİ"), QStringLiteral("ŞİFA ECZANESİ")}));
    // Row 0 is the reprint, being the newest by issue time.
    const IssuedOrder reprint = window.list()->orderAt(0);
    // Three orders were seeded, so the reprint takes the next number, 4.
    QCOMPARE(reprint.number, qint64(4));
    QCOMPARE(reprint.reprintOf, qint64(1));
    // The exits reported by the preview are combined as flags.
    QCOMPARE(reprint.ways, int(OrderWay::Printer) | int(OrderWay::Pdf));
    QCOMPARE(reprint.issuedAt, QDateTime(QDate(2024, 7, 2), QTime(9, 0)));
    QCOMPARE(reprint.gross, qint64(123450));
    QCOMPARE(labelText(window, "LabSayi"), QStringLiteral("2 belge (1 yeniden basım)"));
    // A reprint adds no money: the totals stay at the single order's gross of 1.234,50 and its net
    // of 1234,50 - 10,18 = 1224,32.
    QCOMPARE(labelText(window, "LabToplam"), QStringLiteral("Brüt toplam: 1.234,50    Net toplam: 1.224,32"));

    // A reprint of the reprint is one more copy of number 1, with the same page.
    shown.clear();
    UserActions::click(window, "BtnYeniden");
    QCOMPARE(shown.first().texts, original.texts);
    // Still 1, not 4: a reprint of a reprint links back to the first issue.
    QCOMPARE(window.list()->orderAt(0).reprintOf, qint64(1));
}

void TestOrdersWindow::closedReprintPreviewRecordsNothing()
{
    TFrmBelgeler &window = *m_window;
    QList<PaymentOrderPage> shown;
    window.reprinting().setPreview(
        [&shown](QWidget *) { return std::make_unique<PreviewUser>(&shown, QList<OrderWay>{}); });
    // With no filter set, row 0 is AYŞE ÇELİK, the newest.
    UserActions::click(window, "BtnYeniden");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().text(QStringLiteral("MUst1")), QStringLiteral("AYŞE ÇELİK"));
    QCOMPARE(window.list()->rowCount(), 3);
    // Counted straight from the table, apart from the window's own list.
    QCOMPARE(m_database->connection().queryInt64(QStringLiteral("SELECT count(*) FROM Belge")), qint64(3));
}

void TestOrdersWindow::savesAPdfAsAReprint()
{
    TFrmBelgeler &window = *m_window;
    QString suggested;
    // Replaces the save dialog: it records the suggested path and answers with a name that has no
    // extension.
    const auto saving = PreviewWindow::overrideSaveChooser([&](QWidget *, const QString &path) {
        suggested = path;
        return QDir(m_database->folder()).filePath(QStringLiteral("kopya"));
    });
    UserActions::click(window, "BtnPdf");
    // The suggested name joins the category's word with the payee's name.
    QVERIFY2(suggested.endsWith(QStringLiteral("Tedavi - AYŞE ÇELİK.pdf")), qPrintable(suggested));
    // The window adds ".pdf" to the answer, and the written file must begin with the PDF header.
    QVERIFY(TemporaryPayeeDatabase::fileContents(QDir(m_database->folder()).filePath(QStringLiteral("kopya.pdf")))
                .startsWith("%PDF-"));
    const IssuedOrder reprint = window.list()->orderAt(0);
    // Row 0 was AYŞE ÇELİK, order 3, so the saved PDF is recorded as its reprint.
    QCOMPARE(reprint.reprintOf, qint64(3));
    QCOMPARE(reprint.ways, int(OrderWay::Pdf));

    // Cancelled: nothing written, nothing recorded.
    const auto cancelling = PreviewWindow::overrideSaveChooser([](QWidget *, const QString &) { return QString(); });
    UserActions::click(window, "BtnPdf");
    // Still the three orders plus the one reprint above.
    QCOMPARE(window.list()->rowCount(), 4);
}

void TestOrdersWindow::exportsTheShownRows()
{
    MessageRecorder messages;
    TFrmBelgeler &window = *m_window;
    // "Ş" keeps the two names that begin with it; AYŞE ÇELİK only contains it.
    typeText(window.findChild<QLineEdit *>(QStringLiteral("EdAra")), QStringLiteral("Ş"));
    const QString path = QDir(m_database->folder()).filePath(QStringLiteral("Çeyrek.csv"));
    QStringList suggestions;
    const auto exporting = TFrmBelgeler::overrideCsvChooser([&](QWidget *, const QString &suggested) {
        suggestions.append(suggested);
        // Answers with the test's path only for a suggestion that ends in ".csv".
        return suggested.endsWith(QStringLiteral(".csv")) ? path : QString();
    });
    UserActions::click(window, "BtnCsv");
    // The first chooser of the run starts in a folder that is there; the
    // next one where the last file went.
    QCOMPARE(suggestions.size(), 1);
    QVERIFY2(QFileInfo(QFileInfo(suggestions[0]).absolutePath()).isDir(), qPrintable(suggestions[0]));
    // This chooser cancels, so it only captures the suggestion.
    const auto cancelling = TFrmBelgeler::overrideCsvChooser([&](QWidget *, const QString &suggested) {
        suggestions.append(suggested);
        return QString();
    });
    UserActions::click(window, "BtnCsv");
    QCOMPARE(suggestions.size(), 2);
    QCOMPARE(QFileInfo(suggestions[1]).absolutePath(), QFileInfo(path).absolutePath());
    // The default file name, placed in the folder of the last export.
    QCOMPARE(QFileInfo(suggestions[1]).fileName(), QStringLiteral("Belgeler.csv"));

    const QByteArray bytes = TemporaryPayeeDatabase::fileContents(path);
    // Written as UTF-8 with a byte order mark before the text.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Records end in CRLF; the mark's three bytes are cut off before decoding.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The header plus the two filtered rows.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(QStringLiteral("Belge No;Tarih;Saat;Tür;Adı Soyadı;")));
    // Fields are split by semicolons and each row ends with one; amounts use a decimal comma and
    // no thousands separators, and a stamp of 0,00 leaves net equal to gross.
    QCOMPARE(lines[1], QStringLiteral("2;10.04.2024;11:15:00;Hastane;ŞİŞLİ ETFAL HASTANESİ;11111111110;ZİRAAT;TR00;"
                                      "ÇANKAYA;10000,00;0,00;10000,00;Yazıcı;"));
    QVERIFY(lines[2].startsWith(QStringLiteral("1;05.03.2024;11:15:00;Eczane;ŞİFA ECZANESİ;")));
    // Gross, the 1018 stamp and the 122432 net, written in kuruş form.
    QVERIFY(lines[2].endsWith(QStringLiteral(";1234,50;10,18;1224,32;Yazıcı;")));
    // One message confirms the export; the cancelled chooser adds none.
    QCOMPARE(messages.requests().size(), 1);
    QCOMPARE(messages.requests().first().text,
             QStringLiteral("2 belge '%1' dosyasına aktarıldı.").arg(QDir::toNativeSeparators(path)));
}

void TestOrdersWindow::headlessExport_data()
{
    QTest::addColumn<QStringList>("options"); // after "--orders-csv OUT"
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rows"); // or a part of the message
    QTest::addColumn<QString>("message");
    // Status 0 means success; rows counts the data lines, without the header.
    QTest::newRow("all") << QStringList{} << 0 << 3 << QString();
    QTest::newRow("the second quarter") << QStringList{"--from", "01.04.2024", "--to", "30.06.2024"} << 0 << 2 << QString();
    // The end day is included, so the March 5 order is the one row.
    QTest::newRow("to only") << QStringList{"--to", "05.03.2024"} << 0 << 1 << QString();
    // Status 2 is for bad arguments, and then no file is written.
    QTest::newRow("no such day") << QStringList{"--from", "31.02.2024"} << 2 << 0
                                 << QStringLiteral("Geçersiz tarih \"31.02.2024\"");
    // Only the dd.MM.yyyy form is read, and the message names it.
    QTest::newRow("another form") << QStringList{"--to", "2024-06-30"} << 2 << 0 << QStringLiteral("gg.aa.yyyy");
    QTest::newRow("days the wrong way") << QStringList{"--from", "30.06.2024", "--to", "01.04.2024"} << 2 << 0
                                        << QStringLiteral("sonra olamaz");
    QTest::newRow("option without a day") << QStringList{"--from"} << 2 << 0 << QStringLiteral("Kullanım:");
    QTest::newRow("unknown option") << QStringList{"--kind", "Eczane"} << 2 << 0 << QStringLiteral("Kullanım:");
}

void TestOrdersWindow::headlessExport()
{
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(int, rows);
    QFETCH(QString, message);
    // The window is dropped so the command works on the database file alone.
    m_window.reset();
    const QString path = QDir(m_database->folder()).filePath(QStringLiteral("belgeler.csv"));
    const CommandOutcome outcome =
        OrdersCsvCommand::run(QStringList{QStringLiteral("--orders-csv"), path} + options);
    QCOMPARE(outcome.status, status);
    // A failing run must carry the expected fragment of its message.
    if (status != 0) {
        QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
        // The message must fit on one line.
        QVERIFY(!outcome.message.contains(u'\n'));
        // A refused run leaves no output file behind.
        QVERIFY(!QFile::exists(path));
        return;
    }
    QCOMPARE(outcome.message, QString());
    const QByteArray bytes = TemporaryPayeeDatabase::fileContents(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // rows plus the header line.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), rows + 1);
}

void TestOrdersWindow::headlessExportWithoutAFileOrADatabase()
{
    m_window.reset();
    // The folder "yok" does not exist inside the temporary folder.
    const QString unwritable = QDir(m_database->folder()).filePath(QStringLiteral("yok/belgeler.csv"));
    const CommandOutcome noFolder = OrdersCsvCommand::run({QStringLiteral("--orders-csv"), unwritable});
    QCOMPARE(noFolder.status, ExitStatus::kBadInput);
    QVERIFY2(noFolder.message.endsWith(QStringLiteral("yazılamadı: klasör bulunamadı.")), qPrintable(noFolder.message));

    // No database: said, and none is made.
    m_database->database().close();
    QVERIFY(QFile::remove(m_database->filePath()));
    const QString path = QDir(m_database->folder()).filePath(QStringLiteral("belgeler.csv"));
    const CommandOutcome noDatabase = OrdersCsvCommand::run({QStringLiteral("--orders-csv"), path});
    QCOMPARE(noDatabase.status, ExitStatus::kFailed);
    QVERIFY2(noDatabase.message.startsWith(QStringLiteral("Veritabanı dosyası bulunamadı")), qPrintable(noDatabase.message));
    QVERIFY(!QFile::exists(path));
    // The run must not create an empty database in place of the missing one.
    QVERIFY(!QFile::exists(m_database->filePath()));
}

void TestOrdersWindow::headlessExportNotDuringMaintenance()
{
    m_window.reset();
    const QString path = QDir(m_database->folder()).filePath(QStringLiteral("belgeler.csv"));
    {
        // Holds the folder's maintenance lock; 0ms means the lock is taken without waiting.
        const Result<FolderAccess> maintenance = FolderAccess::forMaintenance(m_database->folder(), 0ms);
        QVERIFY(maintenance.succeeded() && maintenance->isLocked());
        // Cuts the command's wait for the lock to 200ms, for this block only.
        const auto shortWait = FolderAccess::overrideWait(200ms);
        const CommandOutcome busy = OrdersCsvCommand::run({QStringLiteral("--orders-csv"), path});
        QCOMPARE(busy.status, ExitStatus::kBusy);
        // The exit code is pinned to 5 as well as to its name.
        QCOMPARE(busy.status, 5);
        QVERIFY2(busy.message.startsWith(QStringLiteral("Program klasörü şu anda meşgul: ")), qPrintable(busy.message));
        QVERIFY(!QFile::exists(path));
    }
    // Past the block the lock is released, and the same run succeeds.
    QCOMPARE(OrdersCsvCommand::run({QStringLiteral("--orders-csv"), path}).status, ExitStatus::kDone);
}

QTEST_MAIN(TestOrdersWindow)
#include "tst_OrdersWindow.moc"
