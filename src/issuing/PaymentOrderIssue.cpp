/*
 * Takes one payment order from its checks to the page leaving and its record. issue() and
 * reissue() each stop first on an obstacle the output reports and on a register that must record
 * before a page leaves but cannot now; they then build the IssuedOrder (from the worksheet entry,
 * or from a stored record) and hand it with its page to deliver(). deliver() lets an OrderIssue
 * record each way the page leaves as the output reports it, and picks the outcome from whether the
 * page left at all and whether any recording failed. now() is the clock cut to whole seconds, set
 * by setClock or else the system time.
 */
#include "issuing/PaymentOrderIssue.h"

#include "issuing/DocumentName.h"
#include "issuing/DuplicateGuard.h"
#include "issuing/OrderRecording.h"
#include "issuing/PageOutput.h"
#include "referencedata/AutomaticDates.h"
#include "registry/OrderIssue.h"

namespace {

// The outcome's number and ways stay zero; only deliver() fills them, once a page has left.
IssueOutcome ended(IssueOutcome::Kind kind, QString message, QStringList notes = {})
{
    IssueOutcome outcome;
    outcome.kind = kind;
    outcome.message = std::move(message);
    outcome.notes = std::move(notes);
    return outcome;
}

IssueOutcome stopped(const Delivery &delivery, QStringList notes)
{
    // Only a Refused end becomes Refused; every other end of the delivery becomes Failed, with the
    // delivery's message.
    return ended(delivery.end == Delivery::End::Refused ? IssueOutcome::Kind::Refused : IssueOutcome::Kind::Failed,
                 Failure(delivery.message).message(), std::move(notes));
}

// Asked before anything leaves: a register that must record every page and
// cannot record now stops the order, with the worksheet as it was.
std::optional<IssueOutcome> unrecordable(const OrderStore &orders)
{
    // A register that records only after a page leaves never stops an order here, even when
    // unavailable; its trouble surfaces later as NotRecorded.
    if (!orders.recordsBeforeAnyPageLeaves())
        return std::nullopt;
    const Result<> available = orders.availability();
    if (available.succeeded())
        return std::nullopt;
    return ended(IssueOutcome::Kind::Unrecordable, OrderRecording::unrecordableText(available.message()));
}

} // namespace

PaymentOrderIssue::PaymentOrderIssue(Raporlar &form, OrderStore &orders)
    : m_form(form)
    , m_orders(orders)
{
}

void PaymentOrderIssue::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QDateTime PaymentOrderIssue::now() const
{
    // To the second: what the register keeps.
    const QDateTime moment = m_clock ? m_clock() : QDateTime::currentDateTime();
    // Milliseconds are dropped: a clock reading 14:30:00.750 gives 14:30:00.
    const QTime time = moment.time();
    return QDateTime(moment.date(), QTime(time.hour(), time.minute(), time.second()));
}

void PaymentOrderIssue::fillCommonFields(const IssueSettings &settings)
{
    const QDate today = now().date();
    DocumentFilling::CommonInputs common;
    common.institution = settings.institution;
    AutomaticDates::apply(common.institution, today);
    common.currencyChoice = settings.currencyChoice;
    common.fillApprovalDates = settings.fillApprovalDates;
    common.today = today;
    m_form.apply(DocumentFilling::commonFields(common));
}

IssueOutcome PaymentOrderIssue::issue(const DocumentFilling::PaymentInputs &payment, const IssueSettings &settings,
                                      DuplicateGuard &guard, PageOutput &output)
{
    // Both checks come before the form is filled, so a stop leaves the worksheet on screen as it
    // was.
    if (const std::optional<Delivery> obstacle = output.obstacle())
        return stopped(*obstacle, {});
    if (std::optional<IssueOutcome> stop = unrecordable(m_orders))
        return *stop;
    const QDateTime moment = now();
    // This one moment is the record's time, the base of the duplicate window and the date the page
    // is prepared for.
    const Result<IssuedOrder> order = OrderRecording::describe(payment, moment);
    if (order.failed())
        return ended(IssueOutcome::Kind::Failed, order.message());

    // A value of zero or less turns the guard off. With 30, records since 30 days before the
    // moment's date are looked up for the same category, name and gross.
    if (settings.duplicateGuardDays > 0) {
        // A register that cannot be looked into does not stop a payment: its
        // recording will say what is wrong.
        const Result<std::optional<IssuedOrder>> earlier = m_orders.findSame(
            order->category, order->name(), order->gross, moment.date().addDays(-settings.duplicateGuardDays));
        // Only an earlier record that was found asks the guard; a failed lookup or no match lets
        // the order go on. A decline carries no message.
        if (earlier.succeeded() && earlier->has_value() && !guard.proceed(**earlier))
            return ended(IssueOutcome::Kind::Declined, QString());
    }

    // The form is written only after every check has passed: common fields first, then the
    // payment's own, then the page is prepared.
    fillCommonFields(settings);
    m_form.apply(DocumentFilling::paymentFields(payment));
    return deliver(*order, m_form.prepare(moment.date()), output, {});
}

// The record and its stored page are read separately; either read failing, or a page that does not
// parse, fails the whole.
Result<StoredOrder> PaymentOrderIssue::stored(qint64 number) const
{
    Result<IssuedOrder> order = m_orders.read(number);
    if (order.failed())
        return order.error();
    const Result<QByteArray> bytes = m_orders.page(number);
    if (bytes.failed())
        return bytes.error();
    std::optional<PaymentOrderPage> page = pageFromStore(*bytes);
    if (!page)
        return Failure(QStringLiteral("%1 numaralı belgenin kayıtlı sayfası okunamadı: kayıt bozuk.").arg(number));
    return StoredOrder{std::move(order).value(), std::move(*page)};
}

IssueOutcome PaymentOrderIssue::reissue(qint64 number, PageOutput &output)
{
    if (const std::optional<Delivery> obstacle = output.obstacle())
        return stopped(*obstacle, {});
    if (std::optional<IssueOutcome> stop = unrecordable(m_orders))
        return *stop;
    const Result<StoredOrder> original = stored(number);
    if (original.failed())
        return ended(IssueOutcome::Kind::Failed, original.message());
    // The copy keeps the original's category, payee and amounts; only what belongs to this new
    // departure is reset below.
    IssuedOrder copy = original->order;
    // A reprint of a reprint is one more copy of the same original.
    copy.reprintOf = copy.isReprint() ? copy.reprintOf : copy.number;
    // Zero lets the register give the copy a new number when it is recorded.
    copy.number = 0;
    copy.issuedAt = now();
    // Ways start empty so that only the ways this delivery takes are recorded.
    copy.ways = 0;
    return deliver(copy, original->page, output, {});
}

IssueOutcome PaymentOrderIssue::deliver(const IssuedOrder &order, const PaymentOrderPage &page, PageOutput &output,
                                        QStringList notes)
{
    // Kept before the delivery, so it holds the page even when the output fails.
    m_lastPage = page;
    OrderIssue issue(&m_orders, order, storedPage(page));
    std::optional<QString> notRecorded;
    bool departed = false;
    // The callback runs for every way the page leaves; each is recorded at once, and only the
    // first recording failure's message is kept.
    const Delivery delivery = output.deliver(page, documentName(order.category, order.name()), [&](OrderWay way) {
        departed = true;
        if (const Result<> recorded = issue.left(way); recorded.failed() && !notRecorded)
            notRecorded = recorded.message();
    });
    // A page that left once has left, however the output ended after it.
    if (!departed)
        return delivery.end == Delivery::End::Closed ? ended(IssueOutcome::Kind::Closed, QString(), std::move(notes))
                                                     : stopped(delivery, std::move(notes));
    IssueOutcome outcome = ended(notRecorded ? IssueOutcome::Kind::NotRecorded : IssueOutcome::Kind::Issued,
                                 notRecorded.value_or(QString()), std::move(notes));
    // The number and ways are read from the OrderIssue after the output has finished, so they
    // cover every way the page left.
    outcome.number = issue.number();
    outcome.ways = issue.ways();
    return outcome;
}
