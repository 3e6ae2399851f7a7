/*
 * Runs --orders-csv. It parses the output path and optional day bounds, takes folder access, and
 * opens the register: the shared one named in the settings, or the local database. It then lists
 * the orders within the filter and writes them as CSV. All argument checks come before the folder
 * or any register is touched.
 */
#include "commands/OrdersCsvCommand.h"

#include "base/FolderAccess.h"
#include "base/ProfileFile.h"
#include "base/ProgramFolder.h"
#include "commands/CommandName.h"
#include "registry/OrderCsv.h"
#include "registry/OrderList.h"
#include "registry/OrderRegister.h"
#include "registry/PayeeDatabase.h"
#include "registry/RegisterSetting.h"
#include "registry/SharedRegister.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>


namespace OrdersCsvCommand {

namespace {

QString usage()
{
    return QStringLiteral("Kullanım: %1 --orders-csv ÇIKTI.csv [--from gg.aa.yyyy] [--to gg.aa.yyyy]")
        .arg(CommandName::started());
}

} // namespace

CommandOutcome run(const QStringList &arguments)
{
    // The output path must come right after the option and must not itself look like an option.
    if (arguments.size() < 2 || arguments[0] != QLatin1String("--orders-csv") || arguments[1].isEmpty()
        || arguments[1].startsWith(QLatin1String("--")))
        return {ExitStatus::kBadInput, usage()};
    const QString outputPath = arguments[1];
    OrderList::Filter filter;
    // Remaining arguments are read in option/value pairs, for example `--from 05.03.2024 --to
    // 31.03.2024`. An unknown option or an option without a value is a usage error.
    for (qsizetype i = 2; i < arguments.size(); i += 2) {
        const QString option = arguments[i];
        const bool from = option == QLatin1String("--from");
        if ((!from && option != QLatin1String("--to")) || i + 1 >= arguments.size())
            return {ExitStatus::kBadInput, usage()};
        QDate &day = from ? filter.from : filter.to;
        // A day already set means the option was given twice.
        if (day.isValid())
            return {ExitStatus::kBadInput, QStringLiteral("%1 bir kez verilebilir.").arg(option)};
        day = QDate::fromString(arguments[i + 1], QStringLiteral("dd.MM.yyyy"));
        if (!day.isValid())
            return {ExitStatus::kBadInput, QStringLiteral("Geçersiz tarih \"%1\": tarih gg.aa.yyyy biçiminde olmalı (05.03.2024 gibi).")
                                  .arg(arguments[i + 1])};
    }
    // Equal bounds are accepted; only a start after the end is refused.
    if (filter.from.isValid() && filter.to.isValid() && filter.from > filter.to)
        return {ExitStatus::kBadInput, QStringLiteral("Başlangıç tarihi (--from) bitiş tarihinden (--to) sonra olamaz.")};

    // Not while maintenance works on the database; held until the database
    // is closed.
    const Result<FolderAccess> access = FolderAccess::forCommand(ProgramFolder::path());
    if (access.failed())
        return {ExitStatus::kBusy, access.message()};
    // database, fileOrders and shared live until run returns, so orders stays valid while list and
    // the CSV writer use it.
    PayeeDatabase database;
    OrderRegister fileOrders(database);
    SharedRegister shared;
    // Points at the local register until a shared connection replaces it. The local database is
    // opened only when the settings name no connection.
    OrderStore *orders = &fileOrders;
    const ProfileFile settings;
    if (const QString connection = RegisterSetting::connectionString(settings); !connection.isEmpty()) {
        if (const Result<> connected = shared.open(connection); connected.failed())
            return {ExitStatus::kNotRecorded, connected.message()};
        orders = &shared.orders();
    } else if (const PayeeDatabase::OpenResult opened = database.open(); !opened.isOpened()) {
        return {ExitStatus::kFailed, opened.message};
    }
    OrderList list(*orders);
    if (const Result<> listed = list.open(filter); listed.failed())
        return {ExitStatus::kFailed, listed.message()};
    bool unreadable = false;
    if (const Result<> written = OrderCsv::write(list, outputPath, &unreadable); written.failed())
        return {unreadable ? ExitStatus::kFailed : ExitStatus::kBadInput, written.message()};
    return {ExitStatus::kDone, QString()};
}

} // namespace OrdersCsvCommand
