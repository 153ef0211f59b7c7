#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>

namespace ruvo {

// One public holiday: a whole day, or the afternoon of an eve (arife).
struct Holiday {
    QDate date;
    QString name;
    bool halfDay = false;
    bool operator==(const Holiday &o) const
    {
        return date == o.date && name == o.name && halfDay == o.halfDay;
    }
};

// The public holidays of Turkey in one year, in date order: the national
// days of Law 2429 (1 May from 2009, 15 July from 2017) and the two
// religious holidays with their eves, computed from the Islamic calendar
// in its Umm al-Qura form, which gives the dates the Presidency of
// Religious Affairs announces (the arithmetic "civil" form is often a day
// late). The announced calendar may still differ by a day: the office
// corrects such a date in the holiday table, which is what the program
// reads.
QVector<Holiday> publicHolidays(int year);

// Which days are holidays, as the deadline counting asks. A day may carry
// two holidays (23 April 2023 was also the third day of Ramazan Bayramı):
// a whole-day holiday then wins over a half day.
class HolidayCalendar {
public:
    HolidayCalendar() = default;
    explicit HolidayCalendar(const QVector<Holiday> &holidays);
    // The holidays of publicHolidays() for the years from..to.
    static HolidayCalendar computed(int from, int to);

    void add(const Holiday &h);
    bool isHoliday(const QDate &d) const;  // a whole day off
    bool isHalfDay(const QDate &d) const;  // an eve, and no whole holiday
    // The holiday's name, or an empty text.
    QString name(const QDate &d) const;

private:
    QHash<QDate, Holiday> days_;
};

} // namespace ruvo
