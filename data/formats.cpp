#include "data/formats.h"

#include <algorithm>
#include <cmath>

namespace ruvo::formats {

namespace {

// The decimals `value` has when written with 15 significant digits (what a
// double holds of a typed number; beyond them lies the noise of the binary
// form, as in 0.1 + 0.2).
int decimalsOf(double value)
{
    const QString e = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±xx
    const int mark = int(e.indexOf(QLatin1Char('e')));
    QString digits = e.left(mark);
    digits.remove(QLatin1Char('.'));
    while (!digits.isEmpty() && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    const int exponent = e.mid(mark + 1).toInt();
    return std::max(0, int(digits.size()) - 1 - exponent);
}

bool allDigits(QStringView s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// "1.234.567": groups of three after a first group of one to three digits
// that does not start with 0.
bool thousandsGroups(QStringView s)
{
    const QList<QStringView> groups = s.split(QLatin1Char('.'));
    if (groups.size() < 2)
        return false;
    const QStringView first = groups.first();
    if (first.isEmpty() || first.size() > 3 || first.front() == QLatin1Char('0') || !allDigits(first))
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3 || !allDigits(groups[i]))
            return false;
    return true;
}

} // namespace

TypedNumber readNumber(const QString &text)
{
    TypedNumber out;
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+'))) {
        negative = s.front() == QLatin1Char('-');
        s = s.mid(1);
    }
    QString whole, fraction;
    const qsizetype comma = s.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QStringView before = s.left(comma), after = s.mid(comma + 1);
        if (!allDigits(after))
            return out;
        if (before.contains(QLatin1Char('.'))) {
            if (!thousandsGroups(before))
                return out;
            whole = before.toString().remove(QLatin1Char('.'));
        } else if (allDigits(before)) {
            whole = before.toString();
        } else {
            return out;
        }
        fraction = after.toString();
    } else if (thousandsGroups(s)) {
        whole = s.toString().remove(QLatin1Char('.'));
    } else {
        const qsizetype point = s.indexOf(QLatin1Char('.'));
        const QStringView before = point < 0 ? s : s.left(point);
        const QStringView after = point < 0 ? QStringView() : s.mid(point + 1);
        if (!allDigits(before) || !allDigits(after))
            return out;
        whole = before.toString();
        fraction = after.toString();
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return out;
    // The digits that carry the value: no leading zeros, no trailing zeros
    // after the separator.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const QString plain = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
    bool ok = false;
    const double magnitude = plain.toDouble(&ok);
    if (!ok || !std::isfinite(magnitude)) {
        out.kind = TypedNumber::TooManyDigits;
        return out;
    }
    // Kept only when the double gives back every digit typed.
    if (QString::number(magnitude, 'f', QLocale::FloatingPointShortest) != plain) {
        out.kind = TypedNumber::TooManyDigits;
        return out;
    }
    out.kind = TypedNumber::Number;
    out.value = negative ? -magnitude : magnitude;
    return out;
}

QString number(double value, const QString &format)
{
    if (!std::isfinite(value))
        return QString();
    QLocale l = locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    if (format.isEmpty())
        return l.toString(value, 'f', QLocale::FloatingPointShortest);

    const int point = format.indexOf(QLatin1Char('.'));
    const QStringView whole = QStringView(format).left(point < 0 ? format.size() : point);
    const QStringView fraction = point < 0 ? QStringView() : QStringView(format).mid(point + 1);
    int places = 0, minDecimals = 0;
    for (int i = 0; i < fraction.size(); ++i) {
        if (fraction[i] == QLatin1Char('0') || fraction[i] == QLatin1Char('#'))
            ++places;
        if (fraction[i] == QLatin1Char('0'))
            minDecimals = places;
    }
    const int maxDecimals = std::max(minDecimals, decimalsOf(value));
    if (whole.contains(QLatin1Char(',')))
        l.setNumberOptions(QLocale::DefaultNumberOptions);

    QString text = l.toString(std::fabs(value), 'f', maxDecimals);
    const QString decimal = l.decimalPoint();
    int dot = int(text.indexOf(decimal));
    if (dot >= 0) {
        int keep = int(text.size());
        while (keep - dot - 1 > minDecimals && text.at(keep - 1) == QLatin1Char('0'))
            --keep;
        if (keep - dot - 1 == 0)
            keep = dot;
        text.truncate(keep);
    }
    // A value that rounds to zero carries no sign.
    bool zero = true;
    for (QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0'))
            zero = false;
    if (value < 0 && !zero)
        text.prepend(l.negativeSign());
    return text;
}

} // namespace ruvo::formats
