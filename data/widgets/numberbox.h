#pragma once
#include <QLineEdit>
#include <QVariant>
#include <optional>

namespace ruvo {

// A one-line box for a floating-point column. While the cursor is elsewhere
// it shows the value in its display format (an amount as 1.234,50); while
// it is edited, as a plain number (1234,5). Typed numbers are read as
// formats::readNumber reads them (1.234,5; 1234.5; 0.125); a number that a
// double cannot keep digit for digit is refused. An empty box is a NULL
// value.
class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberBox(QWidget *parent = nullptr);

    // Picture such as formats::amount(); empty: the plain number.
    void setDisplayFormat(const QString &format);
    const QString &displayFormat() const { return format_; }

    // The value typed or shown: a double, or a NULL double when empty.
    // Invalid while the box holds text that is no number.
    QVariant value() const;
    void setValue(const QVariant &value);
    // Empty or a number.
    bool holdsNumber() const { return value().isValid(); }

    // A typed number; nothing for text that is no number (an empty text
    // included).
    static std::optional<double> parse(const QString &text);
    // The message for text the box refuses: no number, or more digits than
    // can be stored.
    static QString notANumber(const QString &text);

signals:
    // The user changed the text and it is empty or a number.
    void valueEdited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue(bool editing);

    QString format_;
    QVariant value_; // the last value that was set or typed
};

} // namespace ruvo
