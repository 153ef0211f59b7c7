#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <optional>

class QLabel;
class QPushButton;

namespace ruvo {

// A desk calculator: operations run left to right as they are keyed
// (2 + 3 × 4 = gives 20), "%" turns the entry into a per cent of the
// running total for + and − (200 + 10 % = 220) and into a fraction for
// × and ÷ (50 × 10 % = 5), "=" pressed again repeats the last operation.
// Numbers are shown the Turkish way, with a decimal comma and no grouping;
// results are rounded to 15 significant digits.
class CalculatorEngine {
public:
    enum class Key {
        D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
        Comma, Add, Subtract, Multiply, Divide, Equals, Percent,
        Sign, Clear, ClearEntry, Backspace
    };

    // The key a typed character stands for: digits, "," and "." (both the
    // decimal comma), + - * / × ÷ − = %.
    static std::optional<Key> keyFor(QChar c);
    // Text of a number as the display shows it.
    static QString format(double value);

    void press(Key key);
    // Presses the key of every character that has one.
    void type(const QString &keys);

    QString display() const { return display_; }
    // The running total and pending operation, e.g. "200 +"; empty when none.
    QString pending() const;
    bool hasError() const { return error_; }
    // True when C would change anything.
    bool isClear() const;

private:
    enum class Op { None, Add, Subtract, Multiply, Divide };

    double entry() const;
    void showResult(double value);
    bool apply(double left, Op op, double right, double *result);
    void clearAll();

    QString display_ = QStringLiteral("0");
    double total_ = 0;
    Op op_ = Op::None;
    Op lastOp_ = Op::None;   // for a repeated "="
    double lastOperand_ = 0;
    bool typing_ = false;    // digits go on the end of the display
    bool fresh_ = false;     // the display is an operand for op_
    bool error_ = false;
};

// The calculator dialog "Hesap Makinası". Keyboard: digits, "," or ".",
// + - * /, Enter or "=", "%", Backspace, Delete (CE); Esc clears, and
// closes the dialog when there is nothing to clear. Ctrl+C copies the
// display.
class Thesapmakinasi : public QDialog {
    Q_OBJECT
public:
    explicit Thesapmakinasi(QWidget *parent = nullptr);

    QString displayText() const;
    QPushButton *button(CalculatorEngine::Key key) const { return buttons_.value(int(key)); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void press(CalculatorEngine::Key key);
    void refresh();

    CalculatorEngine engine_;
    QLabel *pending_ = nullptr;
    QLabel *display_ = nullptr;
    QHash<int, QPushButton *> buttons_;
};

} // namespace ruvo
