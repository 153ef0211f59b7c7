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

} // namespace ruvo::formats
