#pragma once
#include <QLineEdit>
#include <QTime>
#include <QVariant>

namespace ruvo {

// A time-of-day box for hours and minutes ("HH:mm") that can also be empty:
// a NULL time loads, shows as empty and saves as NULL. A time that is
// loaded with seconds keeps them until the user edits the box.
class TimeBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeBox(QWidget *parent = nullptr);

    // Invalid QTime when the box is empty or holds no valid time. Hours
    // without minutes ("09:__", "9_:__") are read as whole hours; a single
    // minute digit ("09:3_") is no time.
    QTime time() const;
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
