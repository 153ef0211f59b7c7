// Counting legal periods: N deadlines (default 100,000), each with its
// explanation line, from event days spread over 2000-2049 with every unit,
// with and without the recess, on the holiday calendar of 2000-2050, under
// each eve rule. Needs no database.
//
//   bench_sure [N]
#include "data/deadlines/deadline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>

using namespace ruvo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;

    QElapsedTimer t;
    t.start();
    const HolidayCalendar holidays = HolidayCalendar::computed(2000, 2050);
    std::printf("holiday calendar 2000-2050 computed: %lld ms\n", t.elapsed());

    QRandomGenerator rng(28);
    struct Case { QDate event; Period period; };
    QVector<Case> cases;
    cases.reserve(n);
    const Period kinds[] = {{2, PeriodUnit::Weeks, 7}, {7, PeriodUnit::Days, 0}, {60, PeriodUnit::Days, 7},
                            {1, PeriodUnit::Months, 7}, {1, PeriodUnit::Years, 0}, {2, PeriodUnit::Weeks, 3}};
    for (int i = 0; i < n; ++i)
        cases.push_back({QDate(2000, 1, 1).addDays(rng.bounded(50 * 365)), kinds[rng.bounded(6)]});

    for (EveRule rule : {EveRule::EndsOnEve, EveRule::CountsAsHoliday}) {
        const DeadlineCalculator calc(holidays, rule);
        qint64 sum = 0;
        t.restart();
        for (const Case &c : cases)
            sum += calc.compute(c.event, c.period).lastDay.toJulianDay();
        std::printf("%d deadlines with explanations (%s): %lld ms (check %lld)\n", n,
                    rule == EveRule::EndsOnEve ? "eve ends" : "eve a holiday", t.elapsed(), sum % 1000);
    }
    return 0;
}
