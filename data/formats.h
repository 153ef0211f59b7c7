#pragma once
#include <QLocale>
#include <QString>
#include <optional>

namespace ruvo::formats {

// How the system shows dates, times and numbers: the Turkish way, whatever
// the desktop's own locale.
inline QString date() { return QStringLiteral("dd.MM.yyyy"); }
inline QString time() { return QStringLiteral("HH:mm"); }
inline const QLocale &locale()
{
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    return turkish;
}

// Display format of money amounts: thousands separators and two decimals
// (12.345,67).
inline QString amount() { return QStringLiteral("###,##0.#0"); }

// `value` as text in the Turkish way. `format` is a number picture such as
// amount(): "," asks for thousands separators, the "0" after "." give the
// fewest decimals (up to the last "0"); a value with more decimals shows
// them all (to 15 significant digits), so that what is stored is what is
// shown. Without a format the number keeps every digit it has (shortest
// exact form), never an exponent and no thousands separators.
QString number(double value, const QString &format = QString());

// A number as the user types it. The decimal separator is the comma
// ("1234,5"); points before it are thousands separators ("1.234,5"). Without
// a comma, points that group the digits by three are thousands separators
// ("2.500", "1.234.567") and a single other point is the decimal point
// ("1234.5", "0.125": a leading group "0" is no thousands group). An
// optional sign leads; blanks around the number are ignored.
struct TypedNumber {
    enum Kind {
        Number,
        NotANumber,
        TooManyDigits, // a number that a double cannot hold digit for digit
    } kind = NotANumber;
    double value = 0;
};
TypedNumber readNumber(const QString &text);

} // namespace ruvo::formats
