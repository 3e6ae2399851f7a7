/*
 * Wraps a libpq connection for the shared register. open() works out the parameters the connection
 * string lacks, connects, and checks the role and the schema version before the connection counts
 * as open. Statements run through execute(), which prepares each distinct text and parameter-type
 * list once per session and binds every value in binary. Parameters builds those values, and Rows
 * reads the binary answers back. Each failure stores an Error in m_error and returns a Turkish
 * reason built from it by failureReason(), so a caller can both show the message and test its
 * kind. Batch sends many prepared statements in pipeline mode and shares the connection's map of
 * prepared statements.
 */
#include "registry/SharedRegisterConnection.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

#include <libpq-fe.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

using Failure = SharedRegisterConnection::Failure;
using Error = SharedRegisterConnection::Error;

// The object ids of the types the statements bind and read (pg_type.h).
constexpr Oid kBool = 16;
constexpr Oid kBytea = 17;
// Integers are always sent as int8. The narrower types are only read back, when a column is
// declared smaller.
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kText = 25;

// Answers are read after this many statements of a batch, so that neither
// side's buffers fill while the other waits.
constexpr int kBatchWindow = 256;

// A connection that is never refused as unreachable only by taking the
// whole of the system's own time (about two minutes).
const QString kConnectTimeout = QStringLiteral("10");

const QString kUnreachableHint = QStringLiteral("Sunucunun çalıştığını, adının ve bağlantı noktasının doğru olduğunu "
                                                "ve bu bilgisayarın ağa bağlı olduğunu denetleyin.");

// Lets an option array from libpq be freed by PQconninfoFree whichever way the function is left.
struct ConninfoDeleter
{
    void operator()(PQconninfoOption *options) const { PQconninfoFree(options); }
};
using Conninfo = std::unique_ptr<PQconninfoOption, ConninfoDeleter>;

// Walks libpq's option array up to the entry with no keyword, keeping only options with a
// non-empty value. A key present in the map therefore means it was set somewhere.
QMap<QString, QString> valuesOf(const PQconninfoOption *options)
{
    QMap<QString, QString> values;
    for (const PQconninfoOption *option = options; option && option->keyword; ++option) {
        if (option->val && *option->val)
            values.insert(QString::fromUtf8(option->keyword), QString::fromUtf8(option->val));
    }
    return values;
}

// Whether one entry of a host list is this computer: a Unix socket's folder
// (or an abstract socket), the name localhost, or a loopback address.
bool isLocalHost(const QString &host)
{
    const QString entry = host.trimmed();
    // An empty entry counts as local, because with no host libpq connects on this computer.
    if (entry.isEmpty() || entry.startsWith(u'/') || entry.startsWith(u'@'))
        return true;
    if (entry.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Matches any 127.x.x.x, the short ::1, and the fully written eight-group form ending in 1.
    // Other spellings of ::1 do not match and count as another computer.
    static const QRegularExpression loopback(QStringLiteral("^(127(\\.\\d{1,3}){3}|::1|(0{1,4}:){7}0{0,3}1)$"));
    return loopback.match(entry).hasMatch();
}

// The names libpq will connect to; the host names decide, for they are what
// the certificate is checked against, and the addresses only without them.
bool goesToAnotherComputer(const QMap<QString, QString> &effective)
{
    // For example, host "server,localhost" gives two entries and server makes the result true.
    // With neither host nor hostaddr set, the single empty entry counts as local.
    const QString hosts = effective.value(QStringLiteral("host"));
    const QString addresses = effective.value(QStringLiteral("hostaddr"));
    const QStringList entries = (hosts.isEmpty() ? addresses : hosts).split(u',');
    for (const QString &entry : entries) {
        if (!isLocalHost(entry))
            return true;
    }
    return false;
}

// A missing host, or a socket folder, reads as a server on this computer, with the folder shown
// when there is one. Port, database and user are added only when set.
QString describe(const QMap<QString, QString> &values)
{
    QString host = values.value(QStringLiteral("host"));
    if (host.isEmpty())
        host = values.value(QStringLiteral("hostaddr"));
    QStringList parts;
    parts.append(host.isEmpty() || host.startsWith(u'/') ? QStringLiteral("sunucu bu bilgisayarda") + (host.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(host))
                                                         : QStringLiteral("sunucu %1").arg(host));
    if (values.contains(QStringLiteral("port")))
        parts.append(QStringLiteral("bağlantı noktası %1").arg(values.value(QStringLiteral("port"))));
    if (values.contains(QStringLiteral("dbname")))
        parts.append(QStringLiteral("veritabanı %1").arg(values.value(QStringLiteral("dbname"))));
    if (values.contains(QStringLiteral("user")))
        parts.append(QStringLiteral("kullanıcı %1").arg(values.value(QStringLiteral("user"))));
    return parts.join(QStringLiteral(", "));
}

QString libpqWords(const PGconn *connection)
{
    return QString::fromUtf8(PQerrorMessage(connection)).trimmed();
}

// What a failed connection's message tells. libpq gives no code for it,
// only words, which are English here (and the server's, which it passes on,
// English unless the server was set up otherwise); what is not recognised is
// Other, with the words shown.
Failure connectionFailure(const PGconn *connection)
{
    // Tested before the words: libpq reports directly that the server asked for a password and
    // none was available.
    if (PQconnectionNeedsPassword(connection))
        return Failure::PasswordNeeded;
    const QString words = libpqWords(connection);
    const auto has = [&words](const char *text) { return words.contains(QLatin1String(text), Qt::CaseInsensitive); };
    // The tests run in this order, so words that match two groups take the first: an
    // authentication failure whose text mentions SSL is WrongPassword, not Tls. A role that does
    // not exist is also reported as WrongPassword.
    if (has("password authentication failed") || has("authentication failed for user")
        || (has("role \"") && has("does not exist")))
        return Failure::WrongPassword;
    if (has("database \"") && has("does not exist"))
        return Failure::NoSuchDatabase;
    if (has("SSL") || has("certificate") || has("no encryption"))
        return Failure::Tls;
    if (has("Connection refused") || has("No such file or directory") || has("could not translate host name")
        || has("timeout expired") || has("Is the server running") || has("could not connect")
        || has("Network is unreachable") || has("No route to host") || has("server closed the connection"))
        return Failure::Unreachable;
    return Failure::Other;
}

// where is describe()'s text; user comes from the effective options and may be empty.
QString connectionMessage(Failure failure, const QString &where, const QString &user, const QString &words)
{
    const QString head = QStringLiteral("Paylaşılan kayda bağlanılamadı (%1): ").arg(where);
    switch (failure) {
    case Failure::Unreachable:
        return head + QStringLiteral("sunucuya ulaşılamıyor. %1 (libpq: %2)").arg(kUnreachableHint, words);
    case Failure::PasswordNeeded:
        return head + QStringLiteral("sunucu %1 kullanıcısı için parola istiyor, ama parola ne bağlantı dizesinde "
                                     "ne parola dosyasında (~/.pgpass) ne de hizmet dosyasında var.")
                          .arg(user);
    case Failure::WrongPassword:
        return head + QStringLiteral("sunucu %1 kullanıcısını kabul etmedi: kullanıcı adı ya da parola yanlış.").arg(user);
    case Failure::NoSuchDatabase:
        return head + QStringLiteral("sunucuda bu adla bir veritabanı yok. Bağlantı dizesindeki veritabanı adını "
                                     "(dbname) denetleyin.");
    case Failure::Tls:
        return head + QStringLiteral("sunucuyla güvenli (TLS) bağlantı kurulamadı ya da sunucunun sertifikası "
                                     "doğrulanamadı. Sunucunun sertifikasını imzalayan kuruluşun sertifikası bu "
                                     "bilgisayarda olmalı (~/.postgresql/root.crt ya da sslrootcert). (libpq: %1)")
                          .arg(words);
    default:
        return head + QStringLiteral("sunucu bağlantıyı kabul etmedi. (libpq: %1)").arg(words);
    }
}

// int8 parameters are bound in binary, which the server reads in network byte order. For example,
// 1 becomes seven zero bytes followed by 0x01.
QByteArray bigEndian(qint64 value)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QString textOf(const char *value, int length)
{
    // Exactly the stored text: QString::fromUtf8 would drop a byte order
    // mark at its start.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(value, length));
}

} // namespace

// --- Parameters ---------------------------------------------------------------

SharedRegisterConnection::Parameters &SharedRegisterConnection::Parameters::text(const QString &value)
{
    // A null QString becomes SQL NULL and an empty one an empty text. The three lists grow
    // together, one entry per placeholder, so an entry's position is its placeholder's number
    // minus one.
    m_types.append(kText);
    m_nulls.append(value.isNull());
    m_values.append(value.isNull() ? QByteArray() : value.toUtf8());
    return *this;
}

SharedRegisterConnection::Parameters &SharedRegisterConnection::Parameters::int64(qint64 value)
{
    m_types.append(kInt8);
    m_nulls.append(false);
    m_values.append(bigEndian(value));
    return *this;
}

// Typed int8 even when null, so the prepared-statement key and the server's parameter type match
// those of a bound value.
SharedRegisterConnection::Parameters &SharedRegisterConnection::Parameters::nullInt64()
{
    m_types.append(kInt8);
    m_nulls.append(true);
    m_values.append(QByteArray());
    return *this;
}

// Sent as is, in binary; a null array becomes SQL NULL.
SharedRegisterConnection::Parameters &SharedRegisterConnection::Parameters::bytes(const QByteArray &value)
{
    m_types.append(kBytea);
    m_nulls.append(value.isNull());
    m_values.append(value);
    return *this;
}

// --- Rows ---------------------------------------------------------------------

SharedRegisterConnection::Rows::Rows(pg_result *result)
    : m_result(result, PQclear)
{
}

// A Rows with no result reads as empty: no rows, no columns, and every cell null.
int SharedRegisterConnection::Rows::count() const
{
    return m_result ? PQntuples(m_result.get()) : 0;
}

int SharedRegisterConnection::Rows::columns() const
{
    return m_result ? PQnfields(m_result.get()) : 0;
}

bool SharedRegisterConnection::Rows::isNull(int row, int column) const
{
    return !m_result || PQgetisnull(m_result.get(), row, column);
}

QString SharedRegisterConnection::Rows::text(int row, int column) const
{
    if (isNull(row, column))
        return {};
    return textOf(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
}

// Decodes the binary value by the column's declared type. An int4 or int2 widens to qint64, a bool
// gives 0 or 1, and any other type gives 0. For example, select()'s asil_no IS NOT NULL column is
// a bool that gives 1 for a reprint.
qint64 SharedRegisterConnection::Rows::int64(int row, int column) const
{
    if (isNull(row, column))
        return 0;
    const char *value = PQgetvalue(m_result.get(), row, column);
    switch (PQftype(m_result.get(), column)) {
    case kInt8:
        return qFromBigEndian<qint64>(value);
    case kInt4:
        return qFromBigEndian<qint32>(value);
    case kInt2:
        return qFromBigEndian<qint16>(value);
    case kBool:
        return value[0] != 0 ? 1 : 0;
    default:
        return 0;
    }
}

bool SharedRegisterConnection::Rows::boolean(int row, int column) const
{
    return int64(row, column) != 0;
}

QByteArray SharedRegisterConnection::Rows::bytes(int row, int column) const
{
    if (isNull(row, column))
        return {};
    return QByteArray(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
}

qint64 SharedRegisterConnection::Rows::affected() const
{
    // PQcmdTuples gives the count as text, empty for commands without one, and empty text converts
    // to 0.
    return m_result ? QByteArray(PQcmdTuples(m_result.get())).toLongLong() : 0;
}

// --- Connection ---------------------------------------------------------------

SharedRegisterConnection::SharedRegisterConnection() = default;

SharedRegisterConnection::~SharedRegisterConnection()
{
    close();
}

// Gives only the options to add after the string, never the string's own. open() passes the string
// first and these after it. A string that cannot be parsed fails here with libpq's words, before
// anything is sent.
Result<QMap<QString, QString>> SharedRegisterConnection::addedParameters(const QString &connectionString)
{
    char *parseError = nullptr;
    const Conninfo given(PQconninfoParse(connectionString.toUtf8().constData(), &parseError));
    if (!given) {
        const QString words = parseError ? QString::fromUtf8(parseError).trimmed() : QString();
        PQfreemem(parseError);
        return ::Failure(QStringLiteral("Paylaşılan kaydın bağlantı dizesi okunamadı: libpq biçiminde değil "
                                      "(örnek: \"service=mirvasel\" ya da \"host=sunucu dbname=mirvasel user=ad\"). "
                                      "(libpq: %1)")
                           .arg(words));
    }
    const QMap<QString, QString> stated = valuesOf(given.get());

    // What libpq makes of the string with its service and the environment:
    // only a connection started shows it. It is dropped before anything is
    // sent; at most the server's address was looked up.
    const QByteArray utf8 = connectionString.toUtf8();
    const char *keywords[] = {"dbname", nullptr};
    const char *values[] = {utf8.constData(), nullptr};
    // The whole string goes in as dbname with expansion on, so libpq reads it as a connection
    // string and adds its service file and the environment. The same call form is used in open().
    PGconn *probe = PQconnectStartParams(keywords, values, 1);
    QMap<QString, QString> effective = stated;
    // If libpq cannot allocate the probe, only what the string itself states is used.
    if (probe) {
        const Conninfo options(PQconninfo(probe));
        effective = valuesOf(options.get());
        PQfinish(probe);
    }

    QMap<QString, QString> added;
    // libpq's own default is "prefer", which falls back to no encryption
    // at all: a mode named anywhere (the string, its service, PGSSLMODE) is
    // kept, but "prefer" is taken for the default it nearly always is.
    const bool modeChosen = stated.contains(QStringLiteral("sslmode")) || qEnvironmentVariableIsSet("PGSSLMODE")
                            || effective.value(QStringLiteral("sslmode"), QStringLiteral("prefer"))
                                   != QLatin1String("prefer");
    if (!modeChosen && goesToAnotherComputer(effective))
        added.insert(QStringLiteral("sslmode"), QStringLiteral("verify-full"));
    // Added only when no source set a timeout of its own.
    if (!effective.contains(QStringLiteral("connect_timeout")))
        added.insert(QStringLiteral("connect_timeout"), kConnectTimeout);
    // The application name is only a fallback that an application_name in the string overrides.
    // UTF8 is the encoding that toUtf8() and textOf() assume for every text exchanged.
    added.insert(QStringLiteral("fallback_application_name"), QStringLiteral("Zenparol"));
    added.insert(QStringLiteral("client_encoding"), QStringLiteral("UTF8"));
    return added;
}

// Stores the kind of failure for the caller and returns the message as a failed Result.
Result<> SharedRegisterConnection::fail(Error error, const QString &message)
{
    m_error = std::move(error);
    return Result<>::failure(message);
}

// Closes any earlier connection, clears the last error, and forgets the listened channels before
// trying. The string and password are stored even if this attempt fails.
Result<> SharedRegisterConnection::open(const QString &connectionString, const QByteArray &password)
{
    close();
    m_error = {};
    m_connectionString = connectionString;
    m_password = password;
    m_channels.clear();
    const Result<QMap<QString, QString>> added = addedParameters(connectionString);
    if (added.failed())
        return fail({Failure::BadConnectionString, {}, {}}, added.message());

    // The string first, expanded as libpq reads it, then what is added.
    std::vector<QByteArray> keywordBytes{QByteArrayLiteral("dbname")};
    std::vector<QByteArray> valueBytes{connectionString.toUtf8()};
    for (auto it = added->cbegin(); it != added->cend(); ++it) {
        keywordBytes.push_back(it.key().toUtf8());
        valueBytes.push_back(it.value().toUtf8());
    }
    // A null password adds no keyword, leaving the choice to libpq's password or service file. An
    // empty, non-null password is sent as given.
    if (!password.isNull()) {
        keywordBytes.push_back(QByteArrayLiteral("password"));
        valueBytes.push_back(password);
    }
    // These pointers borrow from keywordBytes and valueBytes, which must stay alive until
    // PQconnectdbParams returns. Both lists end with the null libpq expects.
    std::vector<const char *> keywords;
    std::vector<const char *> values;
    for (std::size_t i = 0; i < keywordBytes.size(); ++i) {
        keywords.push_back(keywordBytes[i].constData());
        values.push_back(valueBytes[i].constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);

    // Blocks until the connection is made or refused, within connect_timeout when one was added
    // above.
    PGconn *connection = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (!connection)
        return fail({Failure::Other, {}, {}}, QStringLiteral("Paylaşılan kayda bağlanılamadı: bellek yetmedi."));
    const Conninfo options(PQconninfo(connection));
    const QMap<QString, QString> effective = valuesOf(options.get());
    // Taken before the status is tested, so a failed attempt's message can still name the server.
    m_description = describe(effective);
    if (PQstatus(connection) != CONNECTION_OK) {
        const Failure failure = connectionFailure(connection);
        const QString words = libpqWords(connection);
        PQfinish(connection);
        return fail({failure, {}, words},
                    connectionMessage(failure, m_description, effective.value(QStringLiteral("user")), words));
    }
    m_connection = connection;
    // Runs on the live connection. On failure the connection is closed, and the error the check
    // stored is kept for the caller.
    if (const Result<> schema = checkSchema(); schema.failed()) {
        const Error error = m_error;
        close();
        m_error = error;
        return schema;
    }
    return Result<>::success();
}

// Asks for the role first, which is also the first statement the server answers, then reads the
// version. found is 0 unless the version table holds exactly one row.
Result<> SharedRegisterConnection::checkSchema()
{
    const QString head = QStringLiteral("Paylaşılan kayıt kullanılamıyor (%1): ").arg(m_description);
    const Result<Rows> who = execute(QStringLiteral("SELECT current_user::text"));
    if (who.failed())
        return fail(m_error, head + failureReason(m_error));
    m_role = who->text(0, 0);
    const Result<Rows> version = execute(QStringLiteral("SELECT surum FROM mirvasel.sema"));
    if (version.failed()) {
        Error error = m_error;
        // undefined_table, invalid_schema_name
        if (error.sqlState == QLatin1String("42P01") || error.sqlState == QLatin1String("3F000")) {
            error.failure = Failure::NoSchema;
            return fail(error, head + QStringLiteral("veritabanında paylaşılan kayıt kurulmamış. Yönetici önce sunucuda "
                                                     "mirvasel-shared-register.sql betiğini çalıştırmalı."));
        }
        // A refused read of the version means the role lacks the schema's grants, so the advice
        // names the clerks' role.
        if (error.failure == Failure::Refused) {
            error.failure = Failure::NoAccess;
            return fail(error, head + QStringLiteral("%1 kullanıcısının paylaşılan kayda erişim izni yok. Yönetici bu "
                                                     "kullanıcıyı mirvasel_katip rolüne eklemeli.")
                                          .arg(m_role));
        }
        return fail(error, head + failureReason(error));
    }
    const qint64 found = version->count() == 1 ? version->int64(0, 0) : 0;
    if (found == kSchemaVersion)
        return Result<>::success();
    // A schema newer than the program calls for updating the program; an older one calls for the
    // administrator to update the register.
    if (found > kSchemaVersion) {
        return fail({Failure::NewerSchema, {}, {}},
                    head + QStringLiteral("paylaşılan kaydın şema sürümü %1, bu programınki %2: kayıt programın daha "
                                          "yeni bir sürümü için kurulmuş. Programı güncelleyin.")
                               .arg(found)
                               .arg(kSchemaVersion));
    }
    return fail({Failure::OlderSchema, {}, {}},
                head + QStringLiteral("paylaşılan kaydın şema sürümü %1, bu programınki %2: kayıt eski bir sürümle "
                                      "kurulmuş. Yönetici sunucudaki kaydı güncellemeli.")
                           .arg(found)
                           .arg(kSchemaVersion));
}

// True only when libpq has already seen the connection fail; no connection at all is not broken.
bool SharedRegisterConnection::isBroken() const
{
    return m_connection && PQstatus(m_connection) == CONNECTION_BAD;
}

// Any failure of SELECT 1 is returned with m_error set by execute().
Result<> SharedRegisterConnection::check()
{
    // Reads what the socket holds first: a server that ended the connection
    // has said so there, and the query then fails at once.
    if (m_connection)
        PQconsumeInput(m_connection);
    const Result<Rows> answer = execute(QStringLiteral("SELECT 1"));
    if (answer.failed())
        return answer.error();
    return Result<>::success();
}

// open() clears the channel list first, so the list is put back after a failure, for a later
// attempt. On success listen() adds each channel again. If any LISTEN fails, the connection is
// closed and the whole open counts as failed.
Result<> SharedRegisterConnection::openWith(const Credentials &credentials)
{
    if (const Result<> opened = open(credentials.connectionString, credentials.password); opened.failed()) {
        m_channels = credentials.channels;
        return opened;
    }
    for (const QString &channel : credentials.channels) {
        if (const Result<> listened = listen(channel); listened.failed()) {
            const Error error = m_error;
            close();
            m_error = error;
            m_channels = credentials.channels;
            return listened;
        }
    }
    return Result<>::success();
}

Result<> SharedRegisterConnection::reconnect()
{
    return openWith(credentials());
}

// Moves the other's live connection, error, role and prepared statements here, and leaves the
// other with no connection. Prepared names belong to the server session, so they go with the
// connection. The description, string, password and channels are copied, so both objects keep
// them.
void SharedRegisterConnection::takeOver(SharedRegisterConnection &other)
{
    close();
    std::swap(m_connection, other.m_connection);
    m_error = std::exchange(other.m_error, {});
    m_description = other.m_description;
    m_role = std::exchange(other.m_role, {});
    m_connectionString = other.m_connectionString;
    m_password = other.m_password;
    m_channels = other.m_channels;
    m_prepared = std::exchange(other.m_prepared, {});
}

// Prepared statements and the role belong to the session, so they are dropped with it. The error,
// description, string, password and channels remain for messages and for connecting again.
void SharedRegisterConnection::close()
{
    if (m_connection) {
        PQfinish(m_connection);
        m_connection = nullptr;
    }
    m_prepared.clear();
    m_role.clear();
}

// Sorts a failure into a Failure by its SQLSTATE and takes the connection's words when the result
// has no primary message. Lost is tested first, so a broken connection counts as Lost whatever the
// state. States not named stay Other. A null result means libpq failed before there was any
// answer.
SharedRegisterConnection::Error SharedRegisterConnection::errorOf(pg_result *result) const
{
    Error error;
    error.failure = Failure::Other;
    if (result) {
        error.sqlState = QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        error.detail = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    }
    if (error.detail.isEmpty())
        error.detail = libpqWords(m_connection);
    if (!m_connection || PQstatus(m_connection) == CONNECTION_BAD || error.sqlState.startsWith(QLatin1String("08"))
        || error.sqlState.startsWith(QLatin1String("57P"))) {
        error.failure = Failure::Lost;
    } else if (error.sqlState == QLatin1String("42501")) {
        error.failure = Failure::Refused;
    } else if (error.sqlState.startsWith(QLatin1String("23"))) {
        error.failure = Failure::Constraint;
    } else if (error.sqlState == QLatin1String("40001") || error.sqlState == QLatin1String("40P01")
               || error.sqlState == QLatin1String("55P03")) {
        error.failure = Failure::Conflict;
    } else if (error.sqlState == QLatin1String("53100")) {
        error.failure = Failure::DiskFull;
    }
    return error;
}

// Takes ownership of the result and frees it after reading its error.
Result<> SharedRegisterConnection::failStatement(pg_result *result, const QString &head)
{
    m_error = errorOf(result);
    PQclear(result);
    return Result<>::failure(head + failureReason(m_error));
}

// Keys each statement by its text plus its parameter types. For example, "...WHERE no = $1" with
// one int8 keys as the text plus "/20", whether the value is null or not. Names are numbered from
// the map's size, which close() resets along with the session.
Result<QByteArray> SharedRegisterConnection::prepared(const QString &sql, const Parameters &parameters)
{
    QByteArray key = sql.toUtf8();
    for (const Oid type : parameters.m_types)
        key += '/' + QByteArray::number(type);
    if (const auto found = m_prepared.constFind(key); found != m_prepared.cend())
        return *found;
    const QByteArray name = "mirvasel_" + QByteArray::number(m_prepared.size() + 1);
    // Types are given explicitly, so the server does not infer them from the text.
    pg_result *result = PQprepare(m_connection, name.constData(), sql.toUtf8().constData(), parameters.count(),
                                  reinterpret_cast<const Oid *>(parameters.m_types.constData()));
    // Nothing is stored on failure, so the next call tries to prepare again.
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        return failStatement(result).error();
    PQclear(result);
    m_prepared.insert(key, name);
    return name;
}

namespace {

// The pointers, lengths and formats libpq takes for the values.
struct Bound
{
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

// Every value is sent in binary (format 1). A null gets a null pointer, so its length is not used.
// The pointers borrow from the Parameters' arrays, which must live until the statement is sent.
Bound bound(const QVector<QByteArray> &values, const QVector<bool> &nulls)
{
    Bound b;
    for (qsizetype i = 0; i < values.size(); ++i) {
        b.values.push_back(nulls[i] ? nullptr : values[i].constData());
        b.lengths.push_back(int(values[i].size()));
        b.formats.push_back(1);
    }
    return b;
}

} // namespace

Result<SharedRegisterConnection::Rows> SharedRegisterConnection::execute(const QString &sql, const Parameters &parameters)
{
    if (!m_connection) {
        m_error = {Failure::Lost, {}, QStringLiteral("not connected")};
        return ::Failure(failureReason(m_error));
    }
    const Result<QByteArray> name = prepared(sql, parameters);
    if (name.failed())
        return name.error();
    const Bound b = bound(parameters.m_values, parameters.m_nulls);
    // The last argument asks for binary results, which is what Rows' readers decode.
    pg_result *result = PQexecPrepared(m_connection, name->constData(), parameters.count(), b.values.data(),
                                       b.lengths.data(), b.formats.data(), 1);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return failStatement(result).error();
    return Rows(result);
}

Result<> SharedRegisterConnection::command(const char *sql)
{
    if (!m_connection) {
        m_error = {Failure::Lost, {}, QStringLiteral("not connected")};
        return Result<>::failure(failureReason(m_error));
    }
    // Sent as plain text and not prepared; meant for fixed statements with no parameters or rows.
    pg_result *result = PQexec(m_connection, sql);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        return failStatement(result);
    PQclear(result);
    return Result<>::success();
}

Result<> SharedRegisterConnection::begin()
{
    return command("BEGIN");
}

Result<> SharedRegisterConnection::commit()
{
    if (!m_connection) {
        m_error = {Failure::Lost, {}, QStringLiteral("not connected")};
        return Result<>::failure(failureReason(m_error));
    }
    // Uses PQexec rather than command(), because the command status must be read before the result
    // is freed.
    pg_result *result = PQexec(m_connection, "COMMIT");
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        return failStatement(result);
    // The server answers COMMIT of a transaction that failed with a
    // ROLLBACK, and no error.
    const bool rolledBack = std::strcmp(PQcmdStatus(result), "ROLLBACK") == 0;
    PQclear(result);
    if (rolledBack) {
        m_error = {Failure::Other, {}, QStringLiteral("the transaction had failed and was rolled back")};
        return Result<>::failure(QStringLiteral("işlem sunucuda yarıda kaldığı için geri alındı; hiçbir değişiklik "
                                                "kaydedilmedi."));
    }
    return Result<>::success();
}

// Rolls back only when libpq reports the session not idle. The ROLLBACK's own outcome is ignored
// and the earlier error is put back, so the caller reports what caused the rollback.
void SharedRegisterConnection::rollBack()
{
    if (m_connection && PQtransactionStatus(m_connection) != PQTRANS_IDLE) {
        const Error kept = m_error;
        (void)command("ROLLBACK");
        m_error = kept;
    }
}

bool SharedRegisterConnection::inTransaction() const
{
    if (!m_connection)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_connection);
    // An aborted transaction counts as open, because the server still needs a ROLLBACK before it
    // runs anything else.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

Result<> SharedRegisterConnection::listen(const QString &channel)
{
    if (!m_connection) {
        m_error = {Failure::Lost, {}, QStringLiteral("not connected")};
        return Result<>::failure(failureReason(m_error));
    }
    // A channel is a name, not a value: quoted by libpq, never pasted raw.
    const QByteArray name = channel.toUtf8();
    char *quoted = PQescapeIdentifier(m_connection, name.constData(), std::size_t(name.size()));
    if (!quoted) {
        m_error = {Failure::Other, {}, libpqWords(m_connection)};
        return Result<>::failure(failureReason(m_error));
    }
    const QByteArray sql = QByteArrayLiteral("LISTEN ") + quoted;
    PQfreemem(quoted);
    const Result<> listened = command(sql.constData());
    // A channel is recorded once, and only after its LISTEN succeeded.
    if (listened.succeeded() && !m_channels.contains(channel))
        m_channels.append(channel);
    return listened;
}

QList<SharedRegisterConnection::Notification> SharedRegisterConnection::takeNotifications()
{
    QList<Notification> taken;
    if (!m_connection)
        return taken;
    // Reads whatever the socket holds without blocking, then takes every queued notification as
    // its channel and payload.
    PQconsumeInput(m_connection);
    while (PGnotify *notify = PQnotifies(m_connection)) {
        taken.append({QString::fromUtf8(notify->relname), QString::fromUtf8(notify->extra)});
        PQfreemem(notify);
    }
    return taken;
}

int SharedRegisterConnection::socket() const
{
    // -1 when there is no connection.
    return m_connection ? PQsocket(m_connection) : -1;
}

QString SharedRegisterConnection::failureReason(const Error &error)
{
    switch (error.failure) {
    case Failure::None:
        return {};
    case Failure::Lost:
        return QStringLiteral("sunucuyla bağlantı koptu; hiçbir değişiklik kaydedilmedi. Bağlantı yeniden kurulunca "
                              "işlemi yineleyin.");
    case Failure::Refused:
        return QStringLiteral("sunucu bu işleme izin vermedi (%1).").arg(error.detail);
    case Failure::Constraint:
        return QStringLiteral("paylaşılan kayıt değeri kabul etmedi: kayıt kurallarına uymuyor (%1).").arg(error.detail);
    case Failure::Conflict:
        return QStringLiteral("başka bir kullanıcının işlemiyle çakıştı; biraz sonra yeniden deneyin.");
    case Failure::DiskFull:
        return QStringLiteral("sunucunun diski dolu; yönetici yer açmalı.");
    default:
        break;
    }
    // Kinds without wording of their own, such as Other and the kinds set while connecting, show
    // the server's detail, with the SQLSTATE when there is one.
    if (error.sqlState.isEmpty())
        return QStringLiteral("sunucu beklenmeyen bir hata bildirdi (%1).").arg(error.detail);
    return QStringLiteral("sunucu beklenmeyen bir hata bildirdi (SQLSTATE %1: %2).").arg(error.sqlState, error.detail);
}

// --- Batch --------------------------------------------------------------------

SharedRegisterConnection::Batch::Batch(SharedRegisterConnection &connection)
    : m_connection(connection)
{
}

SharedRegisterConnection::Batch::~Batch()
{
    // A batch still in pipeline mode is finished here and its outcome dropped, since ordinary
    // statements cannot run in pipeline mode.
    if (m_inPipeline)
        (void)finish();
}

Result<> SharedRegisterConnection::Batch::add(const QString &sql, const Parameters &parameters)
{
    // After one failure, each later add fails with the stored reason and sends nothing.
    if (m_failed)
        return Result<>::failure(failureReason(m_connection.m_error));
    PGconn *connection = m_connection.m_connection;
    if (!connection) {
        m_connection.m_error = {Failure::Lost, {}, QStringLiteral("not connected")};
        return Result<>::failure(failureReason(m_connection.m_error));
    }
    // A statement is prepared outside the pipeline, which takes only
    // statements that do not wait for their answer.
    QByteArray key = sql.toUtf8();
    for (const Oid type : parameters.m_types)
        key += '/' + QByteArray::number(type);
    // Preparing waits for its answer, so the pipeline is drained and left first, and entered again
    // below. For example, 600 adds of one statement prepare it once, drain after the 256th and the
    // 512th, and leave 88 for finish().
    if (!m_connection.m_prepared.contains(key)) {
        if (const Result<> drained = finish(); drained.failed())
            return drained;
        if (const Result<QByteArray> name = m_connection.prepared(sql, parameters); name.failed()) {
            m_failed = true;
            return name.error();
        }
    }
    if (!m_inPipeline) {
        if (PQenterPipelineMode(connection) != 1) {
            m_failed = true;
            m_connection.m_error = {Failure::Other, {}, libpqWords(connection)};
            return Result<>::failure(failureReason(m_connection.m_error));
        }
        m_inPipeline = true;
    }
    const QByteArray name = m_connection.m_prepared.value(key);
    const Bound b = bound(parameters.m_values, parameters.m_nulls);
    if (PQsendQueryPrepared(connection, name.constData(), parameters.count(), b.values.data(), b.lengths.data(),
                            b.formats.data(), 1)
        != 1) {
        m_failed = true;
        m_connection.m_error = m_connection.errorOf(nullptr);
        return Result<>::failure(failureReason(m_connection.m_error));
    }
    // Drains each time kBatchWindow statements are waiting unanswered.
    if (++m_pending >= kBatchWindow)
        return drain();
    return Result<>::success();
}

Result<> SharedRegisterConnection::Batch::drain()
{
    PGconn *connection = m_connection.m_connection;
    // Nothing sent since the last drain: only the batch's earlier failure, if any, is reported.
    if (m_pending == 0)
        return m_failed ? Result<>::failure(failureReason(m_connection.m_error)) : Result<>::success();
    if (PQpipelineSync(connection) != 1) {
        m_failed = true;
        m_connection.m_error = m_connection.errorOf(nullptr);
        return Result<>::failure(failureReason(m_connection.m_error));
    }
    // Each statement's answer is followed by a null; the sync's answer ends
    // the lot. After a failure the rest come back as aborted.
    bool synced = false;
    while (!synced) {
        pg_result *result = PQgetResult(connection);
        if (!result) {
            // A null result ends one statement's answers. A broken connection instead ends the
            // loop, since no sync will come.
            if (PQstatus(connection) == CONNECTION_BAD) {
                if (!m_failed)
                    m_connection.m_error = m_connection.errorOf(nullptr);
                m_failed = true;
                break;
            }
            continue;
        }
        const ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_PIPELINE_SYNC) {
            synced = true;
        } else if (status == PGRES_FATAL_ERROR && !m_failed) {
            m_failed = true;
            m_connection.m_error = m_connection.errorOf(result);
        }
        PQclear(result);
    }
    // The pending count resets even after a failure. m_failed stays set, so later adds refuse.
    m_pending = 0;
    return m_failed ? Result<>::failure(failureReason(m_connection.m_error)) : Result<>::success();
}

Result<> SharedRegisterConnection::Batch::finish()
{
    // Drains, then leaves pipeline mode so add() can prepare statements and the connection can run
    // ordinary ones; the drain's outcome is returned.
    const Result<> drained = drain();
    if (m_inPipeline) {
        if (m_connection.m_connection)
            PQexitPipelineMode(m_connection.m_connection);
        m_inPipeline = false;
    }
    return drained;
}
