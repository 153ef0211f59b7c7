#include "data/deadlines/deadlinetables.h"
#include "data/dberror.h"

#include <QSqlQuery>

namespace ruvo {

Result<HolidayCalendar> readHolidays(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select TARIH, ADI, YARIM from tatil")))
        return dbFailure(q);
    HolidayCalendar c;
    while (q.next())
        c.add(Holiday{q.value(0).toDate(), q.value(1).toString(), q.value(2).toInt() != 0});
    return c;
}

Result<QVector<PeriodKind>> readPeriodKinds(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select ADI, MIKTAR, BIRIM, ADLITATIL, KANUN, ACIKLAMA from sureturu order by ADI")))
        return dbFailure(q);
    QVector<PeriodKind> kinds;
    while (q.next()) {
        PeriodKind k;
        k.name = q.value(0).toString();
        k.period.amount = q.value(1).toInt();
        k.period.recessDays = q.value(3).toInt();
        if (!unitFromName(q.value(2).toString(), &k.period.unit))
            continue;
        k.law = q.value(4).toString();
        k.note = q.value(5).toString();
        kinds << k;
    }
    return kinds;
}

Result<EveRule> readEveRule(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Compared by the server, so that "TATİL" is "tatil" as the office writes it.
    if (!q.exec(QStringLiteral("select TRIM(DEGER) = 'tatil' from ayar where ANAHTAR = 'arife'")))
        return dbFailure(q);
    const bool holiday = q.next() && q.value(0).toInt() == 1;
    return holiday ? EveRule::CountsAsHoliday : EveRule::EndsOnEve;
}

} // namespace ruvo
