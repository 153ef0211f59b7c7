#pragma once
#include "data/deadlines/deadline.h"
#include "data/status.h"

#include <QSqlDatabase>
#include <QVector>

namespace ruvo {

// One row of `sureturu`.
struct PeriodKind {
    QString name;
    Period period;
    QString law;
    QString note;
};

// The holidays of table `tatil`, as the office keeps them.
Result<HolidayCalendar> readHolidays(const QSqlDatabase &db);
// The rows of `sureturu` by name. A row whose unit names no unit is left
// out: counting it by a guessed unit would give a wrong last day.
Result<QVector<PeriodKind>> readPeriodKinds(const QSqlDatabase &db);

// The office's setting "arife" of table `ayar`: 'tatil' counts an eve as a
// holiday; anything else, a missing row included, keeps the safe reading.
Result<EveRule> readEveRule(const QSqlDatabase &db);

} // namespace ruvo
