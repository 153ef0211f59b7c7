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

} // namespace ruvo
