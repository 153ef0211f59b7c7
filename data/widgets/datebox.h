#pragma once
#include "data/formats.h"

#include <QDate>
#include <QLineEdit>

namespace ruvo {

// A date box that can also be empty (a NULL date loads, shows as empty and
// saves as NULL). Typed as dd.MM.yyyy; short forms are understood: a dot
// typed early jumps to the next part ("5.9.26" is 05.09.2026) and a
// two-digit year is in this century. Years before 1900 and after 2100 are
// no dates (a year typed on past its end, "05.02.2710"). A calendar pop-up titled "Takvim"
// opens from the button inside the box or with Alt+Down / F4.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    // Invalid QDate when the box is empty or holds no valid date.
    QDate date() const;
    void setDate(const QDate &date); // an invalid date empties the box
    void clearDate();
    bool isEmptyDate() const;        // no digit typed at all
    // The value to store: the date, or a NULL QDate variant.
    QVariant value() const;
    void setValue(const QVariant &value);

    static QString format() { return formats::date(); }
    static constexpr int firstYear = 1900;
    static constexpr int lastYear = 2100;
    // The date a box text stands for; invalid for an impossible or
    // half-typed date ("31.02.2026", "15.09.____") and for a year out of
    // range.
    static QDate parse(const QString &text);
    // Writes a short form out in full; false (and no change) when the box
    // holds no valid date. An empty box is left alone and counts as done.
    bool complete();
    // The message for a box left with something that is not a date; it
    // names the text, and the years allowed when the year is out of range.
    static QString invalidMessage(const QString &field, const QString &text);

public slots:
    void openCalendar();

signals:
    void dateEdited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace ruvo
