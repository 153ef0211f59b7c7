#include "data/changelog.h"

#include "data/dberror.h"
#include "data/lists/letterfold.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMutex>
#include <QSqlQuery>
#include <QTime>

namespace ruvo::changelog {

namespace {

QMutex writersLock;
QHash<QString, Writer> &writers()
{
    static QHash<QString, Writer> w;
    return w;
}

// One value as JSON: text, a number, a date "2026-12-20", a time "14:30:00"
// or null.
QByteArray json(const QVariant &v)
{
    QJsonValue j;
    if (v.isNull() || !v.isValid())
        j = QJsonValue();
    else if (v.typeId() == QMetaType::QDate)
        j = v.toDate().toString(Qt::ISODate);
    else if (v.typeId() == QMetaType::QTime)
        j = v.toTime().toString(QStringLiteral("HH:mm:ss"));
    else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Short || v.typeId() == QMetaType::LongLong)
        j = v.toLongLong();
    else if (v.typeId() == QMetaType::Double)
        j = v.toDouble();
    else
        j = v.toString();
    // A one-element array gives the value's JSON text without a key.
    const QByteArray a = QJsonDocument(QJsonArray{j}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

// A JSON object of the given columns, in table order.
QString object(const Record &row, const QVector<int> &columns)
{
    QByteArray out = "{";
    for (int i : columns) {
        if (out.size() > 1)
            out += ',';
        out += json(row.desc().columns()[i].name) + ':' + json(row.boundValue(i));
    }
    out += '}';
    return QString::fromUtf8(out);
}

// A value an inserted or deleted row holds: neither null nor empty text.
bool holds(const Record &row, int i)
{
    const QVariant v = row.boundValue(i);
    return !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// Null and empty text look alike on every screen: a box emptied, or a
// column the card writes as empty text over null, is no change to record.
bool differs(const Record &a, const Record &b, int i)
{
    const bool xn = !holds(a, i), yn = !holds(b, i);
    if (xn || yn)
        return xn != yn;
    return a.boundValue(i) != b.boundValue(i);
}

// `%` and `_` of typed text match themselves; a backslash too.
QString startsWith(const QString &typed)
{
    QString p = typed;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    p.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    p.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p + QLatin1Char('%');
}

// A history row's writer by name: the login's user in its company (the
// tool's rows carry no company and keep the login name they hold).
const char *const kWho = "coalesce(nullif(u.ADI, ''), d.KULLANICI)";
const char *const kWithUser = "degisiklik d left join user u on u.SIRKOD = d.SIRKOD and u.KODU = d.KULLANICI";
// The company by name, where it is still there.
const char *const kCompany = "coalesce(nullif(s.ADI, ''), d.SIRKOD)";
const char *const kWithCompany = " left join sirket s on s.SIRKOD = d.SIRKOD";

Status write(const QSqlDatabase &db, const QString &table, const QString &key, const QString &operation,
             const QString &columns, const QVariant &before, const QVariant &after)
{
    const Writer w = writer(db.connectionName());
    static const QString sql = QStringLiteral(
        "insert into degisiklik (ZAMAN, SIRKOD, KULLANICI, PROGRAM, HESAP, TABLO, ANAHTAR, ISLEM, ALANLAR, ESKI, YENI) "
        "values (now(), :SIRKOD, :KULLANICI, :PROGRAM, left(user(), 150), :TABLO, :ANAHTAR, :ISLEM, :ALANLAR, "
        ":ESKI, :YENI)");
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return dbFailure(q);
    const QVariant noText{QMetaType::fromType<QString>()};
    auto text = [&](const QString &s, int width) { return s.isEmpty() ? noText : QVariant(cutToCharacters(s, width)); };
    q.bindValue(QStringLiteral(":SIRKOD"), text(w.company, 3));
    q.bindValue(QStringLiteral(":KULLANICI"), text(w.user, 40));
    q.bindValue(QStringLiteral(":PROGRAM"), text(w.program, 10));
    q.bindValue(QStringLiteral(":TABLO"), cutToCharacters(table.toLower(), 30));
    q.bindValue(QStringLiteral(":ANAHTAR"), text(key, 150));
    q.bindValue(QStringLiteral(":ISLEM"), operation);
    q.bindValue(QStringLiteral(":ALANLAR"), text(columns, 20000));
    q.bindValue(QStringLiteral(":ESKI"), before.isValid() ? before : noText);
    q.bindValue(QStringLiteral(":YENI"), after.isValid() ? after : noText);
    if (!q.exec()) {
        const Status failed = dbFailure(q);
        return Status::failure(QStringLiteral("Değişiklik geçmişi yazılamadı; değişiklik kaydedilmedi.\n")
                                   + failed.message(),
                               failed.fault());
    }
    return Status();
}

} // namespace

void setWriter(const QString &connection, const Writer &w)
{
    QMutexLocker lock(&writersLock);
    if (w.company.isEmpty() && w.user.isEmpty() && w.program.isEmpty())
        writers().remove(connection);
    else
        writers().insert(connection, w);
}

Writer writer(const QString &connection)
{
    QMutexLocker lock(&writersLock);
    return writers().value(connection);
}

QString insertName() { return QStringLiteral("Ekleme"); }
QString updateName() { return QStringLiteral("Değişiklik"); }
QString deleteName() { return QStringLiteral("Silme"); }

QString keyOf(const Record &row)
{
    QStringList parts;
    const TableDesc &desc = row.desc();
    for (int i = 0; i < desc.count(); ++i) {
        // A key that may repeat is followed by the row's own number.
        if (!desc.columns()[i].key && !desc.columns()[i].rowNumber)
            continue;
        const QVariant v = row.boundValue(i);
        if (v.isNull())
            parts << QString();
        else if (v.typeId() == QMetaType::Double)
            parts << QString::number(v.toDouble(), 'g', 15);
        else if (v.typeId() == QMetaType::QDate)
            parts << v.toDate().toString(Qt::ISODate);
        else
            parts << v.toString();
    }
    return parts.join(QStringLiteral(" / "));
}

Status record(const QSqlDatabase &db, const Record *before, const Record *after)
{
    const Record *row = after ? after : before;
    if (!row)
        return Status();
    const TableDesc &desc = row->desc();
    QVector<int> shown;   // columns whose values are recorded
    QStringList named;    // every changed column, secrets too
    for (int i = 0; i < desc.count(); ++i) {
        const bool changed = before && after ? differs(*before, *after, i) : holds(*row, i);
        if (!changed)
            continue;
        named << desc.columns()[i].name;
        if (!desc.columns()[i].secret)
            shown << i;
    }
    if (before && after && named.isEmpty())
        return Status();
    const QString operation = !before ? insertName() : !after ? deleteName() : updateName();
    return write(db, desc.name(), keyOf(*row), operation, named.join(QStringLiteral(", ")),
                 before ? QVariant(object(*before, shown)) : QVariant(),
                 after ? QVariant(object(*after, shown)) : QVariant());
}

Status recordMany(const QSqlDatabase &db, const QString &table, const QString &key, const QString &operation,
                  const QString &description)
{
    return write(db, table, key, operation, description, QVariant(), QVariant());
}

Result<RowStamps> lastChanges(const QSqlDatabase &db, const QString &table, const QString &key)
{
    RowStamps out;
    if (key.isEmpty())
        return out;
    // The newest rows are enough: a column changed longer ago than that is
    // no news to the user being asked.
    const QString sql = QStringLiteral("select d.ZAMAN, %1, d.ISLEM, d.ALANLAR from %2 "
                                       "where d.TABLO = :TABLO and d.ANAHTAR = :ANAHTAR order by d.NO desc limit 50")
                            .arg(QLatin1String(kWho), QLatin1String(kWithUser));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return dbFailure(q);
    q.bindValue(QStringLiteral(":TABLO"), cutToCharacters(table.toLower(), 30));
    q.bindValue(QStringLiteral(":ANAHTAR"), cutToCharacters(key, 150));
    if (!q.exec())
        return dbFailure(q);
    while (q.next()) {
        const Stamp stamp{q.value(1).toString(), q.value(0).toDateTime(), q.value(2).toString()};
        if (out.row.isNull())
            out.row = stamp;
        const QStringList columns = q.value(3).toString().split(QStringLiteral(", "), Qt::SkipEmptyParts);
        for (const QString &c : columns)
            if (!out.columns.contains(c.toUpper()))
                out.columns.insert(c.toUpper(), stamp);
    }
    return out;
}

// ---- the history screen's rows ----------------------------------------------

const TableDesc &listTable()
{
    using C = ColumnDesc;
    static const TableDesc t(QStringLiteral("degisiklik"),
                             {C::of("NO", ColumnKind::Integer, QStringLiteral("No")),
                              C::of("TARIH", ColumnKind::Date, QStringLiteral("Tarih")),
                              C::of("SAAT", ColumnKind::Time, QStringLiteral("Saat")),
                              C::text("SIRKOD", 40, QStringLiteral("Şirket")),
                              C::text("KULLANICI", 40, QStringLiteral("Kullanıcı")),
                              C::text("PROGRAM", 10, QStringLiteral("Program")),
                              C::text("HESAP", 150, QStringLiteral("Hesap")),
                              C::text("TABLO", 30, QStringLiteral("Tablo")),
                              C::text("ANAHTAR", 150, QStringLiteral("Anahtar")),
                              C::text("ISLEM", 12, QStringLiteral("İşlem")),
                              C::of("ALANLAR", ColumnKind::Memo, QStringLiteral("Alanlar")),
                              C::of("ESKI", ColumnKind::Memo, QStringLiteral("Eski Değerler")),
                              C::of("YENI", ColumnKind::Memo, QStringLiteral("Yeni Değerler"))},
                             {QStringLiteral("NO")});
    return t;
}

QString listSql(const Filter &f)
{
    QStringList where;
    if (f.from.isValid())
        where << QStringLiteral("ZAMAN >= :FROM");
    if (f.to.isValid())
        where << QStringLiteral("ZAMAN < :TO");
    if (!f.user.trimmed().isEmpty()) {
        // Typed without Turkish letters, "celik" finds ÇELİK as the list
        // screens' searches do.
        const QString fold = LetterFold::hasTurkishLetter(f.user)
                                 ? QString()
                                 : QStringLiteral(" collate ") + LetterFold::collation();
        where << QStringLiteral("(d.KULLANICI like :KULLANICI%1 or u.ADI like :ADI%1)").arg(fold);
    }
    if (!f.table.trimmed().isEmpty())
        where << QStringLiteral("d.TABLO = :TABLO");
    if (!f.key.trimmed().isEmpty())
        where << QStringLiteral("(d.ANAHTAR = :ANAHTAR or d.ANAHTAR like :NUMARALI)");
    for (QString &w : where)
        if (w.startsWith(QLatin1String("ZAMAN")))
            w.prepend(QLatin1String("d."));
    return QStringLiteral("select d.NO, date(d.ZAMAN) as TARIH, time(d.ZAMAN) as SAAT, %1 as SIRKOD, %2 as KULLANICI, "
                          "d.PROGRAM, d.HESAP, d.TABLO, d.ANAHTAR, d.ISLEM, d.ALANLAR, d.ESKI, d.YENI from %3%4%5 "
                          "order by d.NO desc")
        .arg(QLatin1String(kCompany), QLatin1String(kWho), QLatin1String(kWithUser), QLatin1String(kWithCompany),
             where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(QStringLiteral(" and ")));
}

QVariantMap listValues(const Filter &f)
{
    QVariantMap v;
    if (f.from.isValid())
        v.insert(QStringLiteral(":FROM"), f.from.startOfDay());
    if (f.to.isValid())
        v.insert(QStringLiteral(":TO"), f.to.addDays(1).startOfDay());
    if (!f.user.trimmed().isEmpty()) {
        v.insert(QStringLiteral(":KULLANICI"), startsWith(f.user.trimmed()));
        v.insert(QStringLiteral(":ADI"), QLatin1Char('%') + startsWith(f.user.trimmed()));
    }
    if (!f.table.trimmed().isEmpty())
        v.insert(QStringLiteral(":TABLO"), f.table.trimmed());
    if (!f.key.trimmed().isEmpty()) {
        v.insert(QStringLiteral(":ANAHTAR"), f.key.trimmed());
        // The key of a row that carries its number as well ("AYŞE KILIÇ / 12").
        QString numbered = startsWith(f.key.trimmed());
        numbered.chop(1);
        v.insert(QStringLiteral(":NUMARALI"), numbered + QStringLiteral(" / %"));
    }
    return v;
}

} // namespace ruvo::changelog
