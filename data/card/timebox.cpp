#include "data/card/timebox.h"

#include <QDateTime>

namespace ruvo {

TimeBox::TimeBox(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99:99;_"));
    connect(this, &QLineEdit::textEdited, this, &TimeBox::timeEdited);
}

bool TimeBox::isEmptyTime() const
{
    for (const QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

QTime TimeBox::time() const
{
    if (isEmptyTime())
        return QTime();
    const QStringList parts = text().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return QTime();
    bool hoursOk = false, minutesOk = false;
    const int hours = parts[0].trimmed().toInt(&hoursOk);
    const QString m = parts[1].trimmed();
    const int minutes = m.isEmpty() ? 0 : m.toInt(&minutesOk);
    if (!hoursOk || (!m.isEmpty() && !minutesOk) || (m.size() == 1))
        return QTime();
    return QTime(hours, minutes); // invalid when out of range
}

void TimeBox::setTime(const QTime &time)
{
    if (time.isValid())
        setText(time.toString(format()));
    else
        clear();
}

QVariant TimeBox::value() const
{
    const QTime t = time();
    return t.isValid() ? QVariant(t) : QVariant(QMetaType(QMetaType::QTime));
}

void TimeBox::setValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        setTime(QTime());
    else if (value.typeId() == QMetaType::QDateTime)
        setTime(value.toDateTime().time());
    else if (value.typeId() == QMetaType::QTime)
        setTime(value.toTime());
    else
        setTime(QTime::fromString(value.toString().trimmed(), Qt::ISODate));
}

} // namespace ruvo
