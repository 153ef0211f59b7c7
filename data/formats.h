#pragma once
#include <QLocale>
#include <QString>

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
// amount(): "," asks for thousands separators, the "0" and "#" after "."
// give the most decimals (every placeholder) and the fewest (up to the last
// "0"). Without a format the
// number keeps every digit it has (shortest exact form), never an exponent
// and no thousands separators.
QString number(double value, const QString &format = QString());

} // namespace ruvo::formats
