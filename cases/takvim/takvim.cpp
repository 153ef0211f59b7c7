/*
 * Reads the dated events of the case files from table muvekkil. For each of the three kinds,
 * entries() runs the select that statement() builds, binds the range and an optional lawyer, and
 * turns each row into an Entry; the merged list is then sorted. columnsOf() is the one mapping
 * from a kind to its date column, time column and display name, and kindName, dateColumn and
 * statement all read it. lawyers() gathers the names offered as a filter.
 */
#include "cases/takvim/takvim.h"

#include "data/dberror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace ruvo::takvim {

namespace {

// Column names of one kind and its display name, all static literals. The column names are read as
// Latin-1 and the name as UTF-8, because the name holds Turkish letters.
struct KindColumns {
    const char *date;
    const char *time; // null: the kind has no time column
    const char *name;
};

const KindColumns &columnsOf(Kind kind)
{
    static const KindColumns hearing{"DURUSMATARIHI", "DURUSMASAATI", "Duruşma"};
    static const KindColumns inspection{"KESIFTARIHI", "KESIFSAATI", "Keşif"};
    static const KindColumns interim{"ARAKARARTARIHI", nullptr, "Ara Karar"};
    // Interim decisions break out to the return below the switch, so a Kind value outside the
    // three also gets the interim columns instead of reaching the end with no return.
    switch (kind) {
    case Kind::Hearing: return hearing;
    case Kind::Inspection: return inspection;
    case Kind::InterimDecision: break;
    }
    return interim;
}

// The order in which entries() queries the kinds; the final sort decides the output, and kind only
// breaks its last tie.
const Kind kKinds[] = {Kind::Hearing, Kind::Inspection, Kind::InterimDecision};

} // namespace

QString kindName(Kind kind) { return QString::fromUtf8(columnsOf(kind).name); }

QString dateColumn(Kind kind) { return QString::fromLatin1(columnsOf(kind).date); }

QString statement(Kind kind, bool withLawyer)
{
    const KindColumns &c = columnsOf(kind);
    // %1 appears twice, once as TARIH and once in the range. A kind without a time selects the
    // literal null as SAAT, so every statement yields the same nine columns in the order entries()
    // reads them by index. Example: statement(Kind::InterimDecision, false) selects ARAKARARTARIHI
    // as TARIH and null as SAAT.
    QString sql = QStringLiteral("select BURONO, %1 as TARIH, %2 as SAAT, MUVEKIL1, MAHKEME, AVUKAT, ESASNO, "
                                 "KARARNO, KONUSU from muvekkil where %1 between :BASLANGIC and :BITIS")
                      .arg(QLatin1String(c.date), c.time ? QLatin1String(c.time) : QLatin1String("null"));
    if (withLawyer)
        sql += QStringLiteral(" and AVUKAT=:AVUKAT");
    return sql;
}

Result<QVector<Entry>> entries(const QSqlDatabase &db, const QDate &from, const QDate &to, const QString &lawyer)
{
    QVector<Entry> out;
    const bool withLawyer = !lawyer.isEmpty();
    for (Kind kind : kKinds) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(statement(kind, withLawyer)))
            return dbFailure(q);
        q.bindValue(QStringLiteral(":BASLANGIC"), from);
        q.bindValue(QStringLiteral(":BITIS"), to);
        if (withLawyer)
            q.bindValue(QStringLiteral(":AVUKAT"), lawyer);
        if (!q.exec())
            return dbFailure(q);
        while (q.next()) {
            Entry e;
            e.kind = kind;
            e.buroNo = q.value(0).toString();
            e.date = q.value(1).toDate();
            // A null SAAT, whether the kind has no time column or none is stored, leaves time
            // invalid; the sort reads that as "no time".
            if (!q.value(2).isNull())
                e.time = q.value(2).toTime();
            e.client = q.value(3).toString();
            e.court = q.value(4).toString();
            e.lawyer = q.value(5).toString();
            e.esasNo = q.value(6).toString();
            e.kararNo = q.value(7).toString();
            e.subject = q.value(8).toString();
            out.append(e);
        }
    }
    // Compares the office numbers as strings, so "10" sorts before "9". Example: on one day, an
    // entry without a time comes before one at 09:00, and a hearing comes before an inspection of
    // the same file at the same time.
    std::stable_sort(out.begin(), out.end(), [](const Entry &a, const Entry &b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.time.isValid() != b.time.isValid())
            return !a.time.isValid();
        if (a.time != b.time)
            return a.time < b.time;
        if (a.buroNo != b.buroNo)
            return a.buroNo < b.buroNo;
        return int(a.kind) < int(b.kind);
    });
    return out;
}

Result<QStringList> lawyers(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // union drops duplicates, so a name in both tables appears once. Empty names are excluded in
    // both selects.
    if (!q.exec(QStringLiteral("select AVUKAT from avukat where AVUKAT<>'' union "
                               "select distinct AVUKAT from muvekkil where AVUKAT<>'' order by 1")))
        return dbFailure(q);
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace ruvo::takvim
