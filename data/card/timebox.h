#pragma once
#include <QLineEdit>
#include <QTime>
#include <QVariant>

namespace ruvo {

// A time-of-day box for hours and minutes ("HH:mm") that can also be empty:
// a NULL time loads, shows as empty and saves as NULL. Typed with or
// without the colon: "930" and "09:30" are 09:30, "14" is 14:00.
class TimeBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeBox(QWidget *parent = nullptr);

    // Invalid QTime when the box is empty or holds no valid time. Hours
    // without minutes ("09:", "9") are read as whole hours; a single minute
    // digit after the colon ("09:3") is no time.
    QTime time() const;
    static QTime parse(const QString &text);
    // Writes a short form out as HH:mm; false (and no change) when the box
    // holds no valid time. An empty box is left alone and counts as done.
    bool complete();
    static QString invalidMessage(const QString &field, const QString &text);
    void setTime(const QTime &time); // an invalid time empties the box
    bool isEmptyTime() const;        // no digit typed at all
    // The value to store: the time, or a NULL QTime variant.
    QVariant value() const;
    void setValue(const QVariant &value);

    static QString format() { return QStringLiteral("HH:mm"); }

signals:
    void timeEdited();
};

} // namespace ruvo
