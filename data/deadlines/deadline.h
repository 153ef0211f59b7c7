#pragma once
#include "data/deadlines/holidays.h"

#include <QDate>
#include <QString>

namespace ruvo {

enum class PeriodUnit { Days, Weeks, Months, Years };

// The stored name of a unit ("gün", "hafta", "ay", "yıl") and back; false
// for a text that names none.
QString unitName(PeriodUnit unit);
bool unitFromName(const QString &name, PeriodUnit *unit);

// A kind of period: so many days, weeks, months or years, and by how many
// days a last day inside the judicial recess moves past its end (7 in civil
// and administrative procedure, 3 in criminal procedure; 0 where the recess
// does not apply, as in enforcement).
struct Period {
    int amount = 0;
    PeriodUnit unit = PeriodUnit::Days;
    int recessDays = 0;
};

// What a last day that is a half-day eve (arife, 28 October) does.
enum class EveRule {
    // The period ends on the eve itself, before the afternoon off (13.00):
    // the earlier, safe reading, shown with a warning.
    EndsOnEve,
    // The eve counts as a holiday and the period runs to the next working day.
    CountsAsHoliday,
};

struct Deadline {
    QDate lastDay;
    // One line: "2 hafta: 03.07.2026 → 17.07.2026 Cuma; ..."
    QString explanation;
    // The last day is an eve read the safe way: act before its afternoon.
    bool eveWarning = false;
};

// Counts a period from the day of its event under the rules of Turkish
// procedure (HMK 90-93, 104; İİK 19; İYUK 8; CMK 39, 331):
// - a period in days begins the day after the event, so its last day is
//   the event's day plus the amount;
// - a period in weeks, months or years ends on the corresponding day of the
//   last week, month or year, on the month's last day where that day does
//   not exist (31 January + 1 month → 28 or 29 February);
// - holidays inside the period count;
// - where the period's own last day falls in the judicial recess
//   (20 July – 31 August) and the recess applies, it ends the period's
//   recess days after 31 August;
// - a last day on a Saturday, Sunday or holiday moves to the next working
//   day. A move that lands inside the recess stays there: the recess
//   extends a period whose own last day falls in it, and the earlier
//   reading is the safe one;
// - an eve as last day follows the EveRule.
class DeadlineCalculator {
public:
    explicit DeadlineCalculator(const HolidayCalendar &holidays, EveRule eve = EveRule::EndsOnEve);

    Deadline compute(const QDate &event, const Period &period) const;

    static bool inRecess(const QDate &d);
    // "17.07.2026 Cuma"
    static QString dayText(const QDate &d);

private:
    bool isOff(const QDate &d) const;

    const HolidayCalendar &holidays_;
    EveRule eve_;
};

} // namespace ruvo
