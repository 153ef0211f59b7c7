#include "data/dberror.h"

#include "data/connection.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace ruvo {

namespace {

const char kTransactionMark[] = "ruvoTransactionOpen";

// Error numbers of the server and of the client library.
enum : int {
    // the connection could not be made or went away
    ConnectionError = 2002,      // local socket
    HostError = 2003,            // can't connect to server on host
    UnknownHost = 2005,
    ServerGone = 2006,           // the statement could not be sent
    ServerLost = 2013,           // lost while the statement ran
    ServerLostExtended = 2055,
    StatementClosed = 2056,      // a prepared statement outlived a reconnect
    NetRead = 5013,
    NetWrite = 5014,
    ServerShutdown = 1053,
    ConnectionKilled = 1927,
    // access
    DbAccessDenied = 1044,
    AccessDenied = 1045,
    SpecificAccessDenied = 1227,
    TableAccessDenied = 1142,
    ColumnAccessDenied = 1143,
    ProcAccessDenied = 1370,
    AccessDeniedNoPassword = 1698,
    // keys and values
    DupKey = 1022,
    DupEntry = 1062,
    DupUnique = 1169,
    DupEntryWithKeyName = 1586,
    DataTooLong = 1406,
    // locks
    LockWaitTimeout = 1205,
    Deadlock = 1213,
    // read-only server
    ConflictingReadLock = 1223,
    OptionPreventsStatement = 1290,
    ReadOnlyTransaction = 1792,
    ReadOnlyMode = 1836,
    // time and interruption
    QueryInterrupted = 1317,
    StatementTimeout = 1969,
    QueryTimeout = 3024,
};

bool lostDuringStatement(int code)
{
    return code == ServerLost || code == ServerLostExtended || code == NetRead;
}

} // namespace

bool isReadStatement(const QString &sql)
{
    static const QRegularExpression first(QStringLiteral("^[\\s(]*(\\w+)"));
    const QString word = first.match(sql).captured(1).toLower();
    return word == QLatin1String("select") || word == QLatin1String("show") || word == QLatin1String("set")
        || word == QLatin1String("describe") || word == QLatin1String("desc") || word == QLatin1String("explain")
        || word == QLatin1String("with") || word == QLatin1String("help");
}

Fault faultOf(const QSqlError &error, Statement statement, bool inTransaction)
{
    if (error.type() == QSqlError::NoError)
        return Fault::None;
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    if (!numeric)
        return Fault::Other;
    switch (code) {
    case ConnectionError:
    case HostError:
    case UnknownHost:
    case ServerGone:
    case StatementClosed:
    case NetWrite:
    case ServerShutdown:
    case ConnectionKilled:
        return Fault::ConnectionLost;
    case ServerLost:
    case ServerLostExtended:
    case NetRead:
        break;
    case DbAccessDenied:
    case AccessDenied:
    case SpecificAccessDenied:
    case TableAccessDenied:
    case ColumnAccessDenied:
    case ProcAccessDenied:
    case AccessDeniedNoPassword:
        return Fault::AccessDenied;
    case DupKey:
    case DupEntry:
    case DupUnique:
    case DupEntryWithKeyName:
        return Fault::DuplicateKey;
    case DataTooLong:
        return Fault::TooLong;
    case LockWaitTimeout:
    case Deadlock:
        return Fault::LockWait;
    case ConflictingReadLock:
    case OptionPreventsStatement:
    case ReadOnlyTransaction:
    case ReadOnlyMode:
        return Fault::ReadOnly;
    case QueryInterrupted:
        return Fault::Cancelled;
    case StatementTimeout:
    case QueryTimeout:
        return Fault::TimedOut;
    default:
        return Fault::Other;
    }
    Q_ASSERT(lostDuringStatement(code));
    // The connection dropped after the statement had been sent.
    const QString text = error.databaseText();
    if (text.contains(QLatin1String("handshake")) || text.contains(QLatin1String("initial communication packet"))) {
        // ... no: a new connection could not be made, nothing was sent.
        return text.contains(QLatin1String("system error: 110")) ? Fault::TimedOut : Fault::ConnectionLost;
    }
    switch (statement) {
    case Statement::Read:
        return Fault::ConnectionLost;
    case Statement::Write:
        // Inside a transaction the server rolls the work back when the
        // connection goes; on its own the write may have been done.
        return inTransaction ? Fault::ConnectionLost : Fault::OutcomeUnknown;
    case Statement::Commit:
        return Fault::OutcomeUnknown;
    }
    return Fault::Other;
}

QString faultSentence(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return QString();
    case Fault::Other:
        return QStringLiteral("Veritabanı işlemi yapılamadı.");
    case Fault::ConnectionLost:
        // A read that ran into the read time-out ends the same way as one
        // whose server went away: the client library tells them apart by
        // nothing but the time they took.
        return QStringLiteral("Veritabanı sunucusuna ulaşılamıyor: bağlantı koptu ya da sunucu zamanında yanıt vermedi. "
                              "Sunucunun çalıştığını ve ağ bağlantısını denetleyip işlemi yeniden deneyin.");
    case Fault::OutcomeUnknown:
        return QStringLiteral("Kayıt sırasında veritabanı sunucusuyla bağlantı koptu; "
                              "kaydın yapılıp yapılmadığı bilinmiyor.");
    case Fault::TimedOut:
        return QStringLiteral("Veritabanı sunucusu %1 saniye içinde yanıt vermedi; işlem yarıda kaldı. "
                              "Sunucunun durumunu denetleyip işlemi yeniden deneyin.")
            .arg(connectionTimeouts().read);
    case Fault::Cancelled:
        return QStringLiteral("İşlem durduruldu.");
    case Fault::AccessDenied:
        return QStringLiteral("Veritabanı sunucusu erişime izin vermedi: kullanıcı adı, parola ya da "
                              "bu işlem için verilmiş yetkiler yetmiyor. Veritabanı yöneticisine başvurun.");
    case Fault::DuplicateKey:
        return QStringLiteral("Bu anahtarla bir kayıt zaten var; aynı değer ikinci kez kaydedilemez.");
    case Fault::TooLong:
        return QStringLiteral("Girilen değerlerden biri alanının alabileceğinden uzun; kısaltıp yeniden deneyin.");
    case Fault::LockWait:
        return QStringLiteral("Kayıt şu anda başka bir kullanıcının işlemiyle kilitli; "
                              "biraz sonra yeniden deneyin.");
    case Fault::ReadOnly:
        return QStringLiteral("Veritabanı sunucusu şu anda yalnız okumaya açık; değişiklik kaydedilemez.");
    }
    return QString();
}

QString userMessage(Fault fault, const QString &serverText)
{
    const QString sentence = faultSentence(fault);
    const QString below = serverText.trimmed();
    if (below.isEmpty() || below == sentence)
        return sentence;
    if (sentence.isEmpty())
        return below;
    return sentence + QStringLiteral("\n\n") + below;
}

QString serverText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    const QString code = error.nativeErrorCode();
    if (!code.isEmpty() && code != QLatin1String("0") && !text.isEmpty())
        text += QStringLiteral(" (%1)").arg(code);
    return text;
}

Status dbFailure(const QSqlError &error, Statement statement, bool inTransaction)
{
    Fault fault = faultOf(error, statement, inTransaction);
    if (fault == Fault::None)
        fault = Fault::Other;
    return Status::failure(userMessage(fault, serverText(error)), fault, serverText(error));
}

Status dbFailure(const QSqlQuery &query)
{
    const Statement statement = isReadStatement(query.lastQuery()) ? Statement::Read : Statement::Write;
    const QSqlDriver *driver = query.driver();
    const bool open = driver && driver->property(kTransactionMark).toBool();
    return dbFailure(query.lastError(), statement, open);
}

Status dbFailure(const QSqlDatabase &db, Statement statement)
{
    return dbFailure(db.lastError(), statement, inTransaction(db));
}

void markTransaction(const QSqlDatabase &db, bool open)
{
    if (QSqlDriver *driver = db.driver())
        driver->setProperty(kTransactionMark, open);
}

bool inTransaction(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    return driver && driver->property(kTransactionMark).toBool();
}

} // namespace ruvo
