/*
 * The orders window lists the register of issued orders and acts on a listed record. Its widgets
 * are built on the first refresh or show through LazyDialog; every show, filter change, and
 * reprint that made a new record then reopens m_list with the filter read from the widgets and
 * resets the count, the totals and which buttons are enabled. The grid shows m_list through
 * OrderListModel and follows its current row by signals. Reprint and PDF go through m_reprinting
 * by the current record's number and report through OutcomeMessages; the CSV export writes the
 * shown rows through OrderCsv to a path from the dialog or a chooser a test installs.
 */
#include "orders/TFrmBelgeler.h"

#include "base/KurusAmount.h"
#include "base/TurkishText.h"
#include "controls/TStripedDBGrid.h"
#include "controls/UpperCaseKeyFilter.h"
#include "desktop/ChooserFolder.h"
#include "desktop/FileChooser.h"
#include "desktop/HelpButton.h"
#include "desktop/HelpViewer.h"
#include "desktop/MessageBoxes.h"
#include "printing/OutcomeMessages.h"
#include "printing/PreviewWindow.h"
#include "registry/OrderCsv.h"
#include "registry/OrderListModel.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The topic HelpViewer shows, both for the help button and for F1.
constexpr int kHelpTopic = 6;

// One chooser for the whole process, empty by default so that the real file dialog is asked;
// overrideCsvChooser puts another in its place while the override lives.
TFrmBelgeler::FileChooser &csvChooser()
{
    static TFrmBelgeler::FileChooser installed;
    return installed;
}

QString askForCsvFile(QWidget *parent, const QString &suggested)
{
    return FileChooser::ask({QStringLiteral("CSV dosyası olarak aktar"), QStringLiteral("CSV dosyaları (*.csv)"),
                             QStringLiteral("csv"), true, suggested},
                            parent);
}

// Month 8 gives (8 - 1) / 3 * 3 + 1 = 7, the first of July; months 1 to 3 give January.
QDate quarterStart(const QDate &day)
{
    return QDate(day.year(), (day.month() - 1) / 3 * 3 + 1, 1);
}

// The width a column needs to show text whole in the grid's font, with the
// margins the grid's cells keep and the grid line.
int columnWidthFor(const QTableView *grid, const QString &text)
{
    // The option is built like one of the grid's own cells, so the style answers the size that
    // cell would need.
    QStyleOptionViewItem cell;
    cell.initFrom(grid->viewport());
    cell.font = grid->font();
    cell.fontMetrics = QFontMetrics(grid->font());
    cell.text = text;
    cell.features = QStyleOptionViewItem::HasDisplay;
    cell.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    const QSize needed = grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), grid);
    // One pixel more when grid lines are drawn, since the line takes room inside the column.
    return needed.width() + (grid->showGrid() ? 1 : 0);
}

QPushButton *commandButton(const QString &name, const QString &caption, const QString &tip, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // Without this a focused button could become the dialog's default, and Enter in the search box
    // would press it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// m_orders must come before m_reprinting and m_list before m_model in the class, since both later
// members are made from the earlier ones.
TFrmBelgeler::TFrmBelgeler(OrderStore &orders, QWidget *parent)
    : LazyDialog(parent)
    , m_orders(orders)
    , m_reprinting(m_orders)
    , m_list(new OrderList(m_orders, this))
    , m_model(new OrderListModel(m_list, this))
{
    setObjectName(QStringLiteral("FrmBelgeler"));
    setWindowTitle(QStringLiteral("Belgeler - Düzenlenen Ödeme Belgeleri"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setModal(true);
    resize(880, 520);
}

TFrmBelgeler::~TFrmBelgeler() = default;

void TFrmBelgeler::buildWidgets()
{
    // Made before the search box so that it can watch it as soon as it exists.
    m_upperCase = new UpperCaseKeyFilter(this);

    auto *searchLabel = new QLabel(QStringLiteral("Adı Soyadı :"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("EdAra"));
    m_search->setToolTip(QStringLiteral("Adın baş harflerini yazın"));
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    m_upperCase->watch(m_search);
    // Each keystroke reads the register again with the new name prefix.
    connect(m_search, &QLineEdit::textChanged, this, &TFrmBelgeler::EdAraChange);

    m_dateRange = new QCheckBox(QStringLiteral("Tarih aralığı :"), this);
    m_dateRange->setObjectName(QStringLiteral("ChkTarih"));
    connect(m_dateRange, &QCheckBox::clicked, this, &TFrmBelgeler::ChkTarihClick);
    // The range starts at the first day of this quarter and ends today; both date edits stay
    // disabled until the checkbox is ticked.
    const QDate today = QDate::currentDate();
    auto dateEdit = [this](const char *name, const QDate &day) {
        auto *edit = new QDateEdit(day, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setLocale(TurkishText::locale());
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
        return edit;
    };
    m_from = dateEdit("DtBaslangic", quarterStart(today));
    m_to = dateEdit("DtBitis", today);
    connect(m_from, &QDateEdit::dateChanged, this, &TFrmBelgeler::DtBaslangicChange);
    connect(m_to, &QDateEdit::dateChanged, this, &TFrmBelgeler::DtBitisChange);

    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(searchLabel);
    filterRow->addWidget(m_search, 1);
    filterRow->addSpacing(16);
    filterRow->addWidget(m_dateRange);
    filterRow->addWidget(m_from);
    filterRow->addWidget(new QLabel(QStringLiteral("-"), this));
    filterRow->addWidget(m_to);

    m_grid = new TStripedDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGridBelge"));
    m_grid->setModel(m_model);
    m_grid->setDataSet(m_list);
    m_grid->verticalHeader()->hide();
    // Rows are six pixels taller than the font's line height.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    QPalette palette = m_grid->palette();
    palette.setColor(QPalette::Base, Qt::white);
    m_grid->setPalette(palette);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView *header = m_grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    // The payee column takes the width left over; the others can be dragged.
    header->setSectionResizeMode(OrderListModel::Payee, QHeaderView::Stretch);
    // The amounts whole up to the largest an amount field holds; no column
    // narrower than its title.
    const int amountWidth = columnWidthFor(m_grid, KurusAmount::toText(KurusAmount::kLargest));
    // Indexed by column; each column gets its listed width or its header's size hint, whichever is
    // larger.
    const int widths[OrderListModel::ColumnCount] = {60, 115, 170, 260, amountWidth, amountWidth, 110};
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_grid->setColumnWidth(column, std::max(widths[column], header->sectionSizeHint(column)));
    // Colours given through setListColours before the grid existed are applied here; invalid ones
    // are ones never set.
    m_grid->setColorAlternative(m_alternative);
    m_grid->setColorSelect(m_select);
    m_grid->setColorSelectText(m_selectText);
    // The grid's current row follows the list's whenever it moves and after every reopen.
    connect(m_list, &OrderList::currentChanged, m_grid, &TStripedDBGrid::syncCurrentRow);
    connect(m_list, &OrderList::rowsReset, m_grid, &TStripedDBGrid::syncCurrentRow);
    // A double-click reprints the record like the reprint button.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TFrmBelgeler::BtnYenidenClick);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("LabSayi"));
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("LabToplam"));
    m_totals->setToolTip(QStringLiteral("Gösterilen belgelerin tutarları; yeniden basımlar toplama katılmaz"));
    m_totals->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = m_totals->font();
    bold.setBold(true);
    m_totals->setFont(bold);
    auto *figureRow = new QHBoxLayout;
    figureRow->addWidget(m_count);
    figureRow->addStretch(1);
    figureRow->addWidget(m_totals);

    m_reprintButton = commandButton(QStringLiteral("BtnYeniden"), QStringLiteral("Yeniden Yazdır"),
                                    QStringLiteral("Seçili belgeyi ilk düzenlendiği gibi önizlemede açar"), this);
    m_pdfButton = commandButton(QStringLiteral("BtnPdf"), QStringLiteral("PDF Kaydet"),
                                QStringLiteral("Seçili belgeyi PDF belgesi olarak kaydeder"), this);
    m_csvButton = commandButton(QStringLiteral("BtnCsv"), QStringLiteral("CSV'ye Aktar"),
                                QStringLiteral("Gösterilen belgeleri hesap tablosu için CSV dosyasına yazar"), this);
    auto *closeButton = commandButton(QStringLiteral("BtnKapat"), QStringLiteral("Kapat"),
                                      QStringLiteral("Pencereyi kapatır"), this);
    connect(m_reprintButton, &QPushButton::clicked, this, &TFrmBelgeler::BtnYenidenClick);
    connect(m_pdfButton, &QPushButton::clicked, this, &TFrmBelgeler::BtnPdfClick);
    connect(m_csvButton, &QPushButton::clicked, this, &TFrmBelgeler::BtnCsvClick);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    m_helpButton = HelpButton::create(this, QRect(0, 0, 25, 25),
                                      QStringLiteral("Yardım (F1)|Belgeler penceresi ile ilgili yardımı görüntüle"));
    connect(m_helpButton, &QToolButton::clicked, this, &TFrmBelgeler::SpeedButton1Click);
    auto *commandRow = new QHBoxLayout;
    commandRow->addWidget(m_reprintButton);
    commandRow->addWidget(m_pdfButton);
    commandRow->addWidget(m_csvButton);
    commandRow->addStretch(1);
    commandRow->addWidget(m_helpButton);
    commandRow->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_grid, 1);
    layout->addLayout(figureRow);
    layout->addLayout(commandRow);
    // The search box, focused on each show, passes Tab straight to the grid.
    setTabOrder(m_search, m_grid);
}

void TFrmBelgeler::showEvent(QShowEvent *event)
{
    LazyDialog::showEvent(event);
    // Orders issued since the window was last open come first.
    refresh();
    m_search->setFocus();
}

void TFrmBelgeler::keyPressEvent(QKeyEvent *event)
{
    // Only a bare F1 opens help; every other key, Escape included, goes on to the dialog's own
    // handling.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        SpeedButton1Click();
        return;
    }
    LazyDialog::keyPressEvent(event);
}

OrderList::Filter TFrmBelgeler::currentFilter() const
{
    OrderList::Filter filter;
    // Before the widgets exist the filter is empty, so nothing is filtered.
    if (!isBuilt())
        return filter;
    filter.namePrefix = m_search->text();
    // The dates count only while the range is ticked; otherwise the filter has none and every day
    // is listed.
    if (m_dateRange->isChecked()) {
        filter.from = m_from->date();
        filter.to = m_to->date();
    }
    return filter;
}

void TFrmBelgeler::refresh()
{
    // Builds the widgets if needed, so refresh can be called before the window is first shown.
    ensureBuilt();
    const Result<> opened = m_list->open(currentFilter());
    // Figures are shown even when opening failed; the count label then gives way to the failure's
    // message.
    showFigures();
    if (opened.failed())
        m_count->setText(opened.message());
}

void TFrmBelgeler::showFigures()
{
    m_count->setText(countText());
    m_totals->setText(totalsText());
    // current() is below zero when no row is current, and reprint and PDF then have nothing to act
    // on.
    const bool any = m_list->current() >= 0;
    m_reprintButton->setEnabled(any);
    m_pdfButton->setEnabled(any);
    // CSV needs only an open list, so an empty list can still be exported.
    m_csvButton->setEnabled(m_list->isActive());
}

QString TFrmBelgeler::countText() const
{
    const OrderList::Totals &totals = m_list->totals();
    const QString count = QStringLiteral("%1 belge").arg(m_list->rowCount());
    // Reprints are named only when there are any, as in "12 belge" against "12 belge (2 yeniden
    // basım)".
    if (totals.reprints == 0)
        return count;
    return count + QStringLiteral(" (%1 yeniden basım)").arg(totals.reprints);
}

QString TFrmBelgeler::totalsText() const
{
    const OrderList::Totals &totals = m_list->totals();
    return QStringLiteral("Brüt toplam: %1    Net toplam: %2")
        .arg(KurusAmount::toText(totals.gross), KurusAmount::toText(totals.net));
}

void TFrmBelgeler::EdAraChange(const QString &)
{
    refresh();
}

void TFrmBelgeler::ChkTarihClick(bool checked)
{
    m_from->setEnabled(checked);
    m_to->setEnabled(checked);
    refresh();
}

void TFrmBelgeler::DtBaslangicChange()
{
    // A date change while the range is off cannot change the list, so the register is not read
    // again.
    if (m_dateRange->isChecked())
        refresh();
}

void TFrmBelgeler::DtBitisChange()
{
    if (m_dateRange->isChecked())
        refresh();
}

void TFrmBelgeler::showFailure(const Result<> &result)
{
    if (result.failed())
        MessageBoxes::showError(this, result.message());
}

void TFrmBelgeler::reprinted(const IssueOutcome &outcome)
{
    OutcomeMessages::show(this, outcome);
    // Only an outcome with a number made a record, so the list is read again just then, to show
    // the new record.
    if (outcome.number != 0)
        refresh();
}

void TFrmBelgeler::BtnYenidenClick()
{
    // Number zero means no row is current, or the row has no number, and nothing is reprinted.
    const qint64 number = m_list->numberAt(m_list->current());
    if (number == 0)
        return;
    reprinted(m_reprinting.reprint(number, this));
}

void TFrmBelgeler::BtnPdfClick()
{
    const IssuedOrder order = m_list->currentOrder();
    if (order.number == 0)
        return;
    // An empty path means the user cancelled the dialog.
    const QString filePath = PreviewWindow::askPdfPath(
        this, PreviewWindow::suggestedFilePath(OrderReprinting::documentNameOf(order)));
    if (filePath.isEmpty())
        return;
    reprinted(m_reprinting.savePdf(order.number, filePath));
}

QString TFrmBelgeler::suggestedCsvPath() const
{
    // The filter the list was last opened with, which is what the export writes, not what the
    // widgets show now.
    const OrderList::Filter &filter = m_list->filter();
    QString name = QStringLiteral("Belgeler");
    // The date range goes into the name only when both ends are set, as they are only while the
    // range is ticked.
    if (filter.from.isValid() && filter.to.isValid())
        name += QStringLiteral(" %1-%2").arg(TurkishText::shortDate(filter.from), TurkishText::shortDate(filter.to));
    return ChooserFolder::suggestedPath(ChooserFolder::Kind::Csv, name + QStringLiteral(".csv"));
}

void TFrmBelgeler::BtnCsvClick()
{
    const QString suggested = suggestedCsvPath();
    QString filePath = csvChooser() ? csvChooser()(this, suggested) : askForCsvFile(this, suggested);
    if (filePath.isEmpty())
        return;
    // The folder is remembered from the path as chosen, before any suffix is added.
    ChooserFolder::remember(ChooserFolder::Kind::Csv, filePath);
    // A name such as "liste" becomes "liste.csv"; a name that already has a suffix, such as
    // "liste.txt", is kept.
    if (QFileInfo(filePath).suffix().isEmpty())
        filePath += QStringLiteral(".csv");
    if (const Result<> written = OrderCsv::write(*m_list, filePath); written.failed()) {
        showFailure(written);
        return;
    }
    // The count is that of the rows listed, which the file was written from.
    MessageBoxes::information(this, QStringLiteral("Bilgi"),
                              QStringLiteral("%1 belge '%2' dosyasına aktarıldı.")
                                  .arg(m_list->rowCount())
                                  .arg(QDir::toNativeSeparators(filePath)));
}

void TFrmBelgeler::SpeedButton1Click()
{
    HelpViewer::showTopic(kHelpTopic, this);
}

void TFrmBelgeler::setListColours(const QColor &alternative, const QColor &select, const QColor &selectText)
{
    // Each invalid colour keeps the one given earlier, so a caller can change one colour alone.
    if (alternative.isValid())
        m_alternative = alternative;
    if (select.isValid())
        m_select = select;
    if (selectText.isValid())
        m_selectText = selectText;
    // Before the widgets are built the colours are only kept; buildWidgets applies them.
    if (!m_grid)
        return;
    m_grid->setColorAlternative(m_alternative);
    m_grid->setColorSelect(m_select);
    m_grid->setColorSelectText(m_selectText);
}

ScopedOverride<TFrmBelgeler::FileChooser> TFrmBelgeler::overrideCsvChooser(FileChooser chooser)
{
    return {csvChooser(), std::move(chooser)};
}
