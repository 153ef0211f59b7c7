#include "data/deadlines/deadline.h"

namespace ruvo {

namespace {

const char *const kUnits[] = {"gün", "hafta", "ay", "yıl"};
const char *const kWeekdays[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};

bool weekend(const QDate &d)
{
    return d.dayOfWeek() >= 6;
}

} // namespace

QString unitName(PeriodUnit unit)
{
    return QString::fromUtf8(kUnits[int(unit)]);
}

bool unitFromName(const QString &name, PeriodUnit *unit)
{
    for (int i = 0; i < 4; ++i) {
        if (name.trimmed().compare(QString::fromUtf8(kUnits[i]), Qt::CaseInsensitive) == 0) {
            *unit = PeriodUnit(i);
            return true;
        }
    }
    return false;
}

DeadlineCalculator::DeadlineCalculator(const HolidayCalendar &holidays, EveRule eve)
    : holidays_(holidays), eve_(eve)
{
}

bool DeadlineCalculator::inRecess(const QDate &d)
{
    return d >= QDate(d.year(), 7, 20) && d <= QDate(d.year(), 8, 31);
}

QString DeadlineCalculator::dayText(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy ")) + QString::fromUtf8(kWeekdays[d.dayOfWeek() - 1]);
}

bool DeadlineCalculator::isOff(const QDate &d) const
{
    return weekend(d) || holidays_.isHoliday(d)
           || (eve_ == EveRule::CountsAsHoliday && holidays_.isHalfDay(d));
}

Deadline DeadlineCalculator::compute(const QDate &event, const Period &period) const
{
    Deadline r;
    if (!event.isValid() || period.amount < 0)
        return r;
    QDate day;
    switch (period.unit) {
    case PeriodUnit::Days: day = event.addDays(period.amount); break;
    case PeriodUnit::Weeks: day = event.addDays(7 * qint64(period.amount)); break;
    // Qt keeps the day of the month and takes the month's last day where
    // it does not exist, as the law counts.
    case PeriodUnit::Months: day = event.addMonths(period.amount); break;
    case PeriodUnit::Years: day = event.addYears(period.amount); break;
    }
    QStringList steps;
    steps << QStringLiteral("%1 %2: %3 → %4")
                 .arg(period.amount)
                 .arg(unitName(period.unit), event.toString(QStringLiteral("dd.MM.yyyy")), dayText(day));

    if (period.recessDays > 0 && inRecess(day)) {
        day = QDate(day.year(), 8, 31).addDays(period.recessDays);
        steps << QStringLiteral("adli tatile rastladı: %1").arg(dayText(day));
    }

    if (isOff(day)) {
        const QString why = weekend(day) && holidays_.name(day).isEmpty()
                                ? QString::fromUtf8(kWeekdays[day.dayOfWeek() - 1])
                                : holidays_.name(day);
        while (isOff(day))
            day = day.addDays(1);
        steps << QStringLiteral("%1 tatil, sonraki iş günü: %2").arg(why, dayText(day));
    }

    if (holidays_.isHalfDay(day)) {
        // Only under EndsOnEve: the other rule has moved past the eve.
        r.eveWarning = true;
        steps << QStringLiteral("%1 yarım gün: işlemi 13.00'ten önce yapın").arg(holidays_.name(day));
    }
    r.lastDay = day;
    r.explanation = steps.join(QStringLiteral("; "));
    return r;
}

} // namespace ruvo
