#pragma once
#include "data/formats.h"

#include <QDate>
#include <QLineEdit>

namespace ruvo {

// A date box that can also be empty (a NULL date loads, shows as empty and
// saves as NULL). Typed as dd.MM.yyyy; a calendar pop-up titled "Takvim"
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

public slots:
    void openCalendar();

signals:
    void dateEdited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace ruvo
