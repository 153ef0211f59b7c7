#include "data/deadlines/holidays.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <memory>

namespace ruvo {

namespace {

// Gregorian date of day `day` of month `month` (0-based: 9 Şevval, 11
// Zilhicce) of Hijri year `hijriYear`, or an invalid date.
QDate fromHijri(icu::Calendar &hijri, int hijriYear, int month, int day)
{
    UErrorCode e = U_ZERO_ERROR;
    hijri.clear();
    hijri.set(UCAL_EXTENDED_YEAR, hijriYear);
    hijri.set(UCAL_MONTH, month);
    hijri.set(UCAL_DATE, day);
    hijri.set(UCAL_HOUR_OF_DAY, 12);
    const UDate t = hijri.getTime(e);
    if (U_FAILURE(e))
        return {};
    // Noon in UTC lies on the same day in Istanbul.
    return QDate(1970, 1, 1).addDays(qint64(t / U_MILLIS_PER_DAY));
}

int hijriYearOf(icu::Calendar &hijri, const QDate &d)
{
    UErrorCode e = U_ZERO_ERROR;
    hijri.clear();
    hijri.setTime(UDate(QDate(1970, 1, 1).daysTo(d)) * U_MILLIS_PER_DAY + U_MILLIS_PER_HOUR * 12, e);
    return hijri.get(UCAL_EXTENDED_YEAR, e);
}

void religious(int year, QVector<Holiday> &out)
{
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> hijri(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("tr_TR@calendar=islamic-umalqura"), e));
    if (U_FAILURE(e) || !hijri)
        return;
    const int first = hijriYearOf(*hijri, QDate(year, 1, 1));
    for (int hy = first; hy <= first + 1; ++hy) {
        const QDate ramazan = fromHijri(*hijri, hy, 9, 1);   // 1 Şevval
        const QDate kurban = fromHijri(*hijri, hy, 11, 10);  // 10 Zilhicce
        if (!ramazan.isValid() || !kurban.isValid())
            continue;
        QVector<Holiday> days;
        days << Holiday{ramazan.addDays(-1), QStringLiteral("Ramazan Bayramı Arifesi"), true};
        for (int i = 0; i < 3; ++i)
            days << Holiday{ramazan.addDays(i), QStringLiteral("Ramazan Bayramı %1. Gün").arg(i + 1), false};
        days << Holiday{kurban.addDays(-1), QStringLiteral("Kurban Bayramı Arifesi"), true};
        for (int i = 0; i < 4; ++i)
            days << Holiday{kurban.addDays(i), QStringLiteral("Kurban Bayramı %1. Gün").arg(i + 1), false};
        for (const Holiday &h : days)
            if (h.date.year() == year)
                out << h;
    }
}

} // namespace

QVector<Holiday> publicHolidays(int year)
{
    QVector<Holiday> out;
    const auto day = [&](int month, int d, const char *name, bool half = false) {
        out << Holiday{QDate(year, month, d), QString::fromUtf8(name), half};
    };
    day(1, 1, "Yılbaşı");
    day(4, 23, "Ulusal Egemenlik ve Çocuk Bayramı");
    if (year >= 2009)
        day(5, 1, "Emek ve Dayanışma Günü");
    day(5, 19, "Atatürk'ü Anma, Gençlik ve Spor Bayramı");
    if (year >= 2017)
        day(7, 15, "Demokrasi ve Millî Birlik Günü");
    day(8, 30, "Zafer Bayramı");
    day(10, 28, "Cumhuriyet Bayramı Arifesi", true);
    day(10, 29, "Cumhuriyet Bayramı");
    religious(year, out);
    std::stable_sort(out.begin(), out.end(),
                     [](const Holiday &a, const Holiday &b) { return a.date < b.date; });
    return out;
}

HolidayCalendar::HolidayCalendar(const QVector<Holiday> &holidays)
{
    for (const Holiday &h : holidays)
        add(h);
}

HolidayCalendar HolidayCalendar::computed(int from, int to)
{
    HolidayCalendar c;
    for (int y = from; y <= to; ++y)
        for (const Holiday &h : publicHolidays(y))
            c.add(h);
    return c;
}

void HolidayCalendar::add(const Holiday &h)
{
    auto it = days_.find(h.date);
    if (it == days_.end())
        days_.insert(h.date, h);
    else if (it->halfDay && !h.halfDay)
        *it = h;
}

bool HolidayCalendar::isHoliday(const QDate &d) const
{
    const auto it = days_.constFind(d);
    return it != days_.constEnd() && !it->halfDay;
}

bool HolidayCalendar::isHalfDay(const QDate &d) const
{
    const auto it = days_.constFind(d);
    return it != days_.constEnd() && it->halfDay;
}

QString HolidayCalendar::name(const QDate &d) const
{
    const auto it = days_.constFind(d);
    return it == days_.constEnd() ? QString() : it->name;
}

} // namespace ruvo
