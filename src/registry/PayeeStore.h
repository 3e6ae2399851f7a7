#pragma once

#include "base/PaymentCategory.h"
#include "base/Result.h"
#include "registry/PayeeRecords.h"
#include "registry/PayeeTable.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

// One payee as it is stored, with the version a save of it must name.
struct StoredPayee
{
    PayeeFields fields;
    // Grows at every change on a shared register; always 0 in a clerk's own
    // file, where nobody else changes a record.
    qint64 version = 0;
};

struct InsertedPayee
{
    qint64 key = 0;
    qint64 version = 0;
};

// What became of a save of a payee that was read before.
struct PayeeUpdate
{
    enum class Outcome {
        Saved,
        // Another clerk saved the record after it was read: nothing was
        // written. version, changedBy and changedAt tell the record's state
        // now; a save naming that version writes over it deliberately.
        ChangedMeanwhile,
        // Nobody has the record any more: nothing was written.
        Deleted,
    };

    Outcome outcome = Outcome::Saved;
    qint64 version = 0; // Saved: the new version; ChangedMeanwhile: the one stored now
    QString changedBy{}; // ChangedMeanwhile: the clerk's role
    QDateTime changedAt{}; // ChangedMeanwhile: local time

    friend bool operator==(const PayeeUpdate &, const PayeeUpdate &) = default;
};

// The counts of an import: per kind, added and already there.
struct PayeeCounts
{
    std::array<qsizetype, kCategoryCount> added{};
    // Equal in all five fields (absent values too) to a payee that was
    // there before the import.
    std::array<qsizetype, kCategoryCount> skipped{};

    qsizetype totalAdded() const;
    qsizetype totalSkipped() const;
};

// The payees of the four kinds, wherever they are kept: a clerk's own
// database file or an office's shared register on a server. Records are
// known by their key (their number within the kind, given once and never
// again). Every call that can fail says why in Turkish, as the text that
// follows "...: " in a message; a failure changes nothing.
//
// A register that others write too announces their changes with
// payeesChanged(); a clerk's own file never does.
class PayeeStore : public QObject
{
    Q_OBJECT

public:
    enum class Change { Added, Changed, Removed, All };
    Q_ENUM(Change)

    using Progress = std::function<void(qsizetype done, qsizetype total)>;

    using QObject::QObject;
    ~PayeeStore() override = default;

    // Whether the payees can be read and written now; the reason when not.
    [[nodiscard]] virtual Result<> availability() const = 0;

    // The keys of the kind's payees by name in Turkish order, a payee
    // without a name first; with firstOnly, at most the first of them.
    [[nodiscard]] virtual Result<QVector<qint64>> sortedKeys(PaymentCategory category, bool firstOnly) const = 0;
    // The keys of the payees whose name begins with prefix, in either case
    // of its letters, by name; every character stands for itself. An empty
    // prefix finds every payee that has a name.
    [[nodiscard]] virtual Result<QVector<qint64>> keysByNamePrefix(PaymentCategory category,
                                                                   const QString &prefix) const = 0;

    // Nothing when no record has the key (somebody deleted it).
    [[nodiscard]] virtual Result<std::optional<StoredPayee>> read(PaymentCategory category, qint64 key) const = 0;

    // Adds a payee and gives its key and version.
    [[nodiscard]] virtual Result<InsertedPayee> insert(PaymentCategory category, const PayeeFields &fields) = 0;
    // Writes the fields over the record if it is still at expectedVersion.
    [[nodiscard]] virtual Result<PayeeUpdate> update(PaymentCategory category, qint64 key, const PayeeFields &fields,
                                                     qint64 expectedVersion) = 0;
    // Deleting a record that is not there any more is no failure.
    [[nodiscard]] virtual Result<> remove(PaymentCategory category, qint64 key) = 0;

    // Every payee of the four kinds, each kind's in the order of its list.
    [[nodiscard]] virtual Result<PayeeRecords> allPayees() const = 0;
    // Adds, in one transaction, those records that are not there yet.
    [[nodiscard]] virtual Result<PayeeCounts> addNew(const PayeeRecords &records, const Progress &progress = {}) = 0;

    // Where the payees are, for the status bar and messages: the file's path
    // or the server, the database and the clerk's role.
    virtual QString description() const = 0;

signals:
    // Another clerk changed the register. key is 0 for All (a whole
    // register copied in, or a reconnect after which anything may differ).
    void payeesChanged(PaymentCategory category, qint64 key, PayeeStore::Change change);
};
