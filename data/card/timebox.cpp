#include "data/card/timebox.h"

#include <QDateTime>
#include <QRegularExpressionValidator>

namespace ruvo {

TimeBox::TimeBox(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,2}:\\d{0,2}|\\d{0,4}")), this));
    setMaxLength(5);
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
    return parse(text());
}

QTime TimeBox::parse(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    QString h, m;
    if (t.contains(QLatin1Char(':'))) {
        const QStringList parts = t.split(QLatin1Char(':'));
        if (parts.size() != 2)
            return QTime();
        h = parts[0];
        m = parts[1];
        if (m.size() == 1)
            return QTime();
    } else if (t.size() <= 2) {
        h = t;
    } else {
        h = t.left(t.size() - 2);
        m = t.right(2);
    }
    if (h.isEmpty() || h.size() > 2 || m.size() > 2)
        return QTime();
    bool hoursOk = false, minutesOk = true;
    const int hours = h.toInt(&hoursOk);
    const int minutes = m.isEmpty() ? 0 : m.toInt(&minutesOk);
    if (!hoursOk || !minutesOk)
        return QTime();
    return QTime(hours, minutes); // invalid when out of range
}

bool TimeBox::complete()
{
    if (isEmptyTime())
        return true;
    const QTime t = time();
    if (!t.isValid())
        return false;
    if (t.toString(format()) != text()) {
        setTime(t);
        emit timeEdited();
    }
    return true;
}

QString TimeBox::invalidMessage(const QString &field, const QString &text)
{
    return QStringLiteral("%1 kutusundaki saat geçersiz: \"%2\"\nLütfen saati düzeltiniz ya da boş bırakınız.")
        .arg(field, text);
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
