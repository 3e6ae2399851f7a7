/*
 * Keeps the order register in the server's tables through one SharedRegisterConnection. Each
 * method first checks locally that the connection is open, then runs prepared statements and turns
 * the rows into IssuedOrder values with fromRow(). An order is three kinds of rows: the order
 * itself, its page, and one row for each way out. record() writes all three in one transaction, so
 * a failure leaves none of them. The reads share one SELECT whose columns fromRow() takes by
 * position, so the two must change together. Every failure message starts with a Turkish head
 * naming the operation, followed by the connection's reason.
 */
#include "registry/SharedOrderRegister.h"

#include "registry/OrderRegister.h"
#include "registry/TurkishCollation.h"

#include <utility>

namespace {

using Parameters = SharedRegisterConnection::Parameters;
using Rows = SharedRegisterConnection::Rows;

// Every column of an order in the order fromRow() reads them: the moment in
// the stored form of the local register, the ways out gathered from their
// rows.
const QString kSelectOrders = QStringLiteral(
    "SELECT b.no, to_char(b.zaman, 'YYYY-MM-DD\"T\"HH24:MI:SS'), "
    "(SELECT coalesce(bit_or(c.yol), 0) FROM mirvasel.belge_cikis c WHERE c.no = b.no), "
    "b.tur, b.adi, b.kimlik, b.banka_sube, b.banka_hesap, b.vergi_daire, b.brut, b.damga, b.net, "
    "coalesce(b.asil_no, 0), b.duzenleyen FROM mirvasel.belge b");

// Columns are read by position as kSelectOrders lists them: 0 is the number, 1 the moment as text,
// 2 the ways, 3 the kind, then one column per payee field from 4, then gross, stamp, net, the
// original's number and the clerk. A NULL integer reads as 0 and a NULL text as a null QString.
IssuedOrder fromRow(const Rows &rows, int row)
{
    IssuedOrder order;
    order.number = rows.int64(row, 0);
    // The server formats the moment as text in the local register's stored form, so both registers
    // parse it with the same function.
    order.issuedAt = OrderRegister::momentFromStore(rows.text(row, 1));
    // The ways are the bit_or of the order's way rows. For example, one Printer row (1) and one
    // Pdf row (2) give 3, and no rows give the coalesced 0.
    order.ways = int(rows.int64(row, 2));
    const int kind = int(rows.int64(row, 3));
    // A kind number the program does not know reads as Pharmacy rather than failing the read.
    order.category = isCategoryIndex(kind) ? PaymentCategory(kind) : PaymentCategory::Pharmacy;
    for (std::size_t column = 0; column < order.payee.size(); ++column)
        order.payee[column] = rows.text(row, 4 + int(column));
    order.gross = rows.int64(row, 9);
    order.stamp = rows.int64(row, 10);
    order.net = rows.int64(row, 11);
    order.reprintOf = rows.int64(row, 12);
    order.clerk = rows.text(row, 13);
    return order;
}

// The flags record() turns into rows of their own, one row for each flag set in order.ways.
constexpr OrderWay kWays[] = {OrderWay::Printer, OrderWay::Pdf};

} // namespace

// Holds a reference only, so the connection must outlive this register. SharedRegister declares
// its connection before its order register, so the register is destroyed first.
SharedOrderRegister::SharedOrderRegister(SharedRegisterConnection &connection)
    : m_connection(connection)
{
}

Result<> SharedOrderRegister::connected() const
{
    if (!m_connection.isOpen())
        return Result<>::failure(QStringLiteral("paylaşılan kayda bağlı değil."));
    return Result<>::success();
}

// connected() catches a connection that was never opened or was closed here; check() then sends a
// statement, which finds one the server ended.
Result<> SharedOrderRegister::availability() const
{
    if (const Result<> open = connected(); open.failed())
        return open;
    // Asked of the server itself: a connection it ended looks open here
    // until something is sent.
    return m_connection.check();
}

// For example, an order with ways 3 inserts one order row, one page row and two way rows. If the
// second way row fails, everything is rolled back, the number is not committed, and the caller
// gets the head and the server's reason.
Result<qint64> SharedOrderRegister::record(const IssuedOrder &order, const QByteArray &page)
{
    const QString head = QStringLiteral("Belge kaydı yazılamadı: ");
    if (const Result<> available = connected(); available.failed())
        return available.prefixed(head).error();
    // The order, its page and its ways out, or none of them. The server
    // gives the number under a lock of its counter, so that an order that
    // is not committed gives its number back.
    if (const Result<> begun = m_connection.begin(); begun.failed())
        return begun.prefixed(head).error();
    // Rolls back before the message is made. The connection keeps the failed statement's error
    // through its own ROLLBACK, so the reason given is that of the statement.
    auto rollBack = [&](const Result<> &failed) {
        m_connection.rollBack();
        return failed.prefixed(head).error();
    };
    Parameters values;
    // Values are appended in the order of the placeholders $1 to $11: moment, kind, the payee
    // fields, the three amounts, then the original's number.
    values.text(OrderRegister::storedMoment(order.issuedAt)).int64(categoryIndex(order.category));
    for (const QString &field : order.payee)
        values.text(field);
    values.int64(order.gross).int64(order.stamp).int64(order.net);
    // An original binds a typed NULL rather than 0. findSame() and select() tell originals from
    // reprints with IS NULL, and both cases share one prepared statement because both are int8.
    if (order.reprintOf != 0)
        values.int64(order.reprintOf);
    else
        values.nullInt64();
    const Result<Rows> added = m_connection.execute(
        QStringLiteral("INSERT INTO mirvasel.belge (zaman, tur, adi, kimlik, banka_sube, banka_hesap, vergi_daire, "
                       "brut, damga, net, asil_no) VALUES ($1::timestamp, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11) "
                       "RETURNING no"),
        values);
    if (added.failed())
        return rollBack(Result<>::failure(added.message()));
    // The number comes from the server through RETURNING and is only final once the commit below
    // succeeds.
    const qint64 number = added->int64(0, 0);
    const Result<Rows> stored
        = m_connection.execute(QStringLiteral("INSERT INTO mirvasel.belge_sayfa (no, sayfa) VALUES ($1, $2)"),
                               Parameters().int64(number).bytes(page.isNull() ? QByteArray("") : page));
    if (stored.failed())
        return rollBack(Result<>::failure(stored.message()));
    for (const OrderWay way : kWays) {
        if ((order.ways & int(way)) == 0)
            continue;
        const Result<Rows> left
            = m_connection.execute(QStringLiteral("INSERT INTO mirvasel.belge_cikis (no, yol) VALUES ($1, $2)"),
                                   Parameters().int64(number).int64(int(way)));
        if (left.failed())
            return rollBack(Result<>::failure(left.message()));
    }
    // A COMMIT the server answered with a ROLLBACK also arrives here as a failure.
    if (const Result<> committed = m_connection.commit(); committed.failed())
        return rollBack(committed);
    return number;
}

// A single insert outside any transaction, so nothing needs rolling back when it fails.
Result<> SharedOrderRegister::addWay(qint64 number, OrderWay way)
{
    const QString head = QStringLiteral("Belge kaydı güncellenemedi: ");
    if (const Result<> available = connected(); available.failed())
        return available.prefixed(head);
    // A way is a row of its own: added, never changed; a way already there
    // stays as it was.
    const Result<Rows> added = m_connection.execute(
        QStringLiteral("INSERT INTO mirvasel.belge_cikis (no, yol) VALUES ($1, $2) ON CONFLICT DO NOTHING"),
        Parameters().int64(number).int64(int(way)));
    if (added.failed())
        return Result<>::failure(head + added.message());
    return Result<>::success();
}

// A number with no order is reported as a failure that names the number, not as an empty result.
Result<IssuedOrder> SharedOrderRegister::read(qint64 number) const
{
    const QString head = QStringLiteral("Belge kaydı okunamadı: ");
    if (const Result<> available = connected(); available.failed())
        return available.prefixed(head).error();
    const Result<Rows> rows = m_connection.execute(kSelectOrders + QStringLiteral(" WHERE b.no = $1"),
                                                   Parameters().int64(number));
    if (rows.failed())
        return Failure(head + rows.message());
    if (rows->count() == 0)
        return Failure(head + QStringLiteral("%1 numaralı belge kayıtlı değil.").arg(number));
    return fromRow(*rows, 0);
}

// The page comes back byte for byte as stored, so a page recorded from a null array reads as an
// empty one.
Result<QByteArray> SharedOrderRegister::page(qint64 number) const
{
    const QString head = QStringLiteral("Belgenin sayfası okunamadı: ");
    if (const Result<> available = connected(); available.failed())
        return available.prefixed(head).error();
    const Result<Rows> rows = m_connection.execute(
        QStringLiteral("SELECT sayfa FROM mirvasel.belge_sayfa WHERE no = $1"), Parameters().int64(number));
    if (rows.failed())
        return Failure(head + rows.message());
    if (rows->count() == 0)
        return Failure(head + QStringLiteral("%1 numaralı belgenin sayfası kayıtlı değil.").arg(number));
    return rows->bytes(0, 0);
}

// The server narrows the rows by gross, kind, originals only, and moments from midnight of since,
// newest first. The names are compared here row by row, and the first match is returned. So an
// order issued late on the since day still counts.
Result<std::optional<IssuedOrder>> SharedOrderRegister::findSame(PaymentCategory category, const QString &payeeName,
                                                                 qint64 gross, const QDate &since) const
{
    const QString head = QStringLiteral("Belge kaydına bakılamadı: ");
    if (const Result<> available = connected(); available.failed())
        return available.prefixed(head).error();
    // Every clerk's orders. Few share a gross amount: the name is compared
    // here, with the rules of the local register's name order, so that both
    // registers find the same payments.
    const Result<Rows> rows = m_connection.execute(
        kSelectOrders
            + QStringLiteral(" WHERE b.brut = $1 AND b.tur = $2 AND b.asil_no IS NULL AND b.zaman >= $3::timestamp "
                             "ORDER BY b.no DESC"),
        Parameters()
            .int64(gross)
            .int64(categoryIndex(category))
            .text(OrderRegister::storedMoment(QDateTime(since, QTime(0, 0)))));
    if (rows.failed())
        return Failure(head + rows.message());
    // Reading stops at the first match, which is the latest match because of ORDER BY b.no DESC.
    for (int row = 0; row < rows->count(); ++row) {
        IssuedOrder order = fromRow(*rows, row);
        if (TurkishCollation::sameName(order.name(), payeeName))
            return std::optional<IssuedOrder>(std::move(order));
    }
    return std::optional<IssuedOrder>();
}

// Builds its WHERE clause from the parts of the filter that are set, numbering the placeholders as
// they are added. For example, a prefix and only a last day give $1 for the prefix and $2 for
// midnight after the last day, compared with <, so the whole last day is included.
Result<OrderSelection> SharedOrderRegister::select(const OrderFilter &filter) const
{
    if (const Result<> available = connected(); available.failed())
        return available.error();
    // The typed text is lowered by the server with the names' own Turkish
    // rules (I to ı, İ to i), so that both sides of the comparison fold
    // alike; starts_with takes every character literally.
    QStringList conditions;
    Parameters values;
    int next = 1;
    if (!filter.namePrefix.isEmpty()) {
        conditions.append(
            QStringLiteral("starts_with(lower(adi), lower($%1::text COLLATE \"tr-TR-x-icu\"))").arg(next++));
        values.text(filter.namePrefix);
    }
    if (filter.from.isValid()) {
        conditions.append(QStringLiteral("zaman >= $%1::timestamp").arg(next++));
        values.text(OrderRegister::storedMoment(QDateTime(filter.from, QTime(0, 0))));
    }
    if (filter.to.isValid()) {
        conditions.append(QStringLiteral("zaman < $%1::timestamp").arg(next++));
        values.text(OrderRegister::storedMoment(QDateTime(filter.to.addDays(1), QTime(0, 0))));
    }
    // Only the columns the sums need are read. The fourth column is a bool that is true for a
    // reprint.
    QString sql = QStringLiteral("SELECT no, brut, net, asil_no IS NOT NULL FROM mirvasel.belge");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY no DESC");
    const Result<Rows> rows = m_connection.execute(sql, values);
    if (rows.failed())
        return rows.error();
    OrderSelection selection;
    selection.numbers.reserve(rows->count());
    for (int row = 0; row < rows->count(); ++row) {
        selection.numbers.append(rows->int64(row, 0));
        // A reprint is counted but adds nothing to gross or net.
        if (rows->boolean(row, 3)) {
            ++selection.totals.reprints;
        } else {
            ++selection.totals.originals;
            selection.totals.gross += rows->int64(row, 1);
            selection.totals.net += rows->int64(row, 2);
        }
    }
    return selection;
}
