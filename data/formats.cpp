#include "data/formats.h"

#include <cmath>

namespace ruvo::formats {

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
    int maxDecimals = 0, minDecimals = 0;
    for (int i = 0; i < fraction.size(); ++i) {
        if (fraction[i] == QLatin1Char('0') || fraction[i] == QLatin1Char('#'))
            ++maxDecimals;
        if (fraction[i] == QLatin1Char('0'))
            minDecimals = maxDecimals;
    }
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
