/*
 * Runs a left-to-right desk calculator. CalculatorEngine keeps the display text, a running total
 * and a pending operation, and press() moves between typing a number and applying operators.
 * Thesapmakinasi is the dialog: it turns button clicks and keys into engine keys, then copies the
 * engine's display and pending texts into its two labels. The display string is the only record of
 * the current entry, since entry() reads it back, so each result goes through format() before it
 * is used again. A failed operation resets the engine into an error state that only a digit, a
 * comma or a clear key leaves.
 */
#include "data/widgets/hesapmakinasi.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace ruvo {

namespace {

// Limit on significant digits, used for typing, for rounding results and for the shown text.
constexpr int kMaxDigits = 15;

// Rounds to 15 significant digits, which hides the binary noise of decimal
// fractions (0,1 + 0,2 gives 0,3).
double round15(double v)
{
    // Printing with 15 significant digits and reading the text back drops the noise past the 15th
    // digit: 0.30000000000000004 prints as "0.3" and reads back as 0.3.
    return QString::number(v, 'g', kMaxDigits).toDouble();
}

// Only digits count, so a comma or minus sign does not use up the 15-digit limit.
int digitCount(const QString &s)
{
    int n = 0;
    for (QChar c : s)
        n += c.isDigit() ? 1 : 0;
    return n;
}

} // namespace

using Key = CalculatorEngine::Key;

std::optional<Key> CalculatorEngine::keyFor(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return Key(int(Key::D0) + (c.unicode() - '0'));
    switch (c.unicode()) {
    case ',': case '.': return Key::Comma;
    case '+': return Key::Add;
    // The typographic minus, times and division signs map to the same keys as the ASCII ones,
    // matching the button captions.
    case '-': case 0x2212: return Key::Subtract;
    case '*': case 0x00D7: return Key::Multiply;
    case '/': case 0x00F7: return Key::Divide;
    case '=': return Key::Equals;
    case '%': return Key::Percent;
    default: return std::nullopt;
    }
}

QString CalculatorEngine::format(double value)
{
    const double v = round15(value);
    if (v == 0)
        return QStringLiteral("0"); // also for -0
    const double a = std::fabs(v);
    QString s;
    // Values of 1e15 or more, or below 1e-9, go to scientific form with an upper-case E: 1e20
    // becomes "1E+20".
    if (a >= 1e15 || a < 1e-9) {
        s = QString::number(v, 'g', kMaxDigits).toUpper();
    } else {
        // Decimals are chosen so the digits total 15: for 123.45 the exponent is 2, giving 12
        // decimals ("123.450000000000"), which the loop below trims to "123.45".
        const int exponent = int(std::floor(std::log10(a)));
        s = QString::number(v, 'f', std::max(0, kMaxDigits - 1 - exponent));
        // Zeros are trimmed only after a decimal point, so a whole number such as "100" keeps its
        // zeros.
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    // The point becomes the decimal comma, in scientific form as well.
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString CalculatorEngine::pending() const
{
    // Indexed by int(op_), so the order must follow Op: None, Add, Subtract, Multiply, Divide.
    static const char *const symbols[] = {"", "+", "−", "×", "÷"};
    if (op_ == Op::None || error_)
        return QString();
    return format(total_) + QLatin1Char(' ') + QString::fromUtf8(symbols[int(op_)]);
}

bool CalculatorEngine::isClear() const
{
    // Esc uses this to decide between clearing and closing; a remembered lastOp_ does not count.
    return !error_ && op_ == Op::None && display_ == QLatin1String("0");
}

double CalculatorEngine::entry() const
{
    QString s = display_;
    return s.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

void CalculatorEngine::showResult(double value)
{
    // The display gets the formatted, rounded text, so a later entry() reads back the same value.
    display_ = format(value);
}

void CalculatorEngine::clearAll()
{
    *this = CalculatorEngine();
}

bool CalculatorEngine::apply(double left, Op op, double right, double *result)
{
    double r = 0;
    switch (op) {
    case Op::Add: r = left + right; break;
    case Op::Subtract: r = left - right; break;
    case Op::Multiply: r = left * right; break;
    // Division by zero is turned into NaN so that the one isfinite check below handles it; an
    // overflow to infinity goes the same way.
    case Op::Divide: r = right == 0 ? NAN : left / right; break;
    case Op::None: r = right; break;
    }
    r = round15(r);
    if (!std::isfinite(r)) {
        const bool byZero = op == Op::Divide && right == 0;
        // The engine is reset before error_ is set, so after an error there is no total and no
        // pending operation; false tells the caller to stop.
        clearAll();
        error_ = true;
        display_ = byZero ? QStringLiteral("Sıfıra bölünemez") : QStringLiteral("Hata");
        return false;
    }
    *result = r;
    return true;
}

void CalculatorEngine::press(Key key)
{
    // Relies on the ten digit keys coming first in Key.
    const bool isDigit = int(key) <= int(Key::D9);
    if (error_) {
        // After an error only a new number or a clear key does anything.
        if (isDigit || key == Key::Comma)
            clearAll();
        else if (key == Key::Clear || key == Key::ClearEntry || key == Key::Backspace)
            return clearAll();
        else
            return;
    }

    if (isDigit || key == Key::Comma) {
        // The first digit or comma after an operator or a result starts a new number from "0";
        // fresh_ marks the display as the operand for op_.
        if (!typing_) {
            display_ = QStringLiteral("0");
            typing_ = true;
            fresh_ = true;
        }
        if (key == Key::Comma) {
            // A second comma in the same number is ignored.
            if (!display_.contains(QLatin1Char(',')))
                display_ += QLatin1Char(',');
            return;
        }
        if (digitCount(display_) >= kMaxDigits)
            return;
        const QChar d(QLatin1Char(char('0' + int(key) - int(Key::D0))));
        // A lone "0" is replaced: "0" then 5 gives "5" and "-0" gives "-5", while "0," grows to
        // "0,5".
        if (display_ == QLatin1String("0"))
            display_ = d;
        else if (display_ == QLatin1String("-0"))
            display_ = QStringLiteral("-") + d;
        else
            display_ += d;
        return;
    }

    switch (key) {
    case Key::Add:
    case Key::Subtract:
    case Key::Multiply:
    case Key::Divide: {
        // A pending operation with a new operand is worked out at once, which gives left-to-right
        // order: 2 + 3 × first makes 5, then stores ×.
        if (op_ != Op::None && fresh_) {
            double r;
            if (!apply(total_, op_, entry(), &r))
                return;
            total_ = r;
            showResult(r);
        } else if (op_ == Op::None) {
            // The first operator takes the entry as the running total.
            total_ = entry();
        } // else: a second operator key replaces the first
        op_ = key == Key::Add ? Op::Add : key == Key::Subtract ? Op::Subtract
            : key == Key::Multiply ? Op::Multiply : Op::Divide;
        // fresh_ is false, so a second operator key before any digit only replaces op_.
        typing_ = fresh_ = false;
        break;
    }
    case Key::Equals: {
        double r;
        // The operation and its right operand are kept for a repeated "=": 10 + 5 = shows 15 and
        // keeps Add with 5.
        if (op_ != Op::None) {
            const double right = fresh_ ? entry() : total_; // "5 × =" squares
            if (!apply(total_, op_, right, &r))
                return;
            lastOp_ = op_;
            lastOperand_ = right;
            op_ = Op::None;
        } else if (lastOp_ != Op::None) {
            const Op last = lastOp_;
            const double operand = lastOperand_;
            if (!apply(entry(), last, operand, &r))
                return;
        } else {
            // With no operation at all, "=" only reformats the entry.
            r = entry();
        }
        total_ = r;
        showResult(r);
        typing_ = fresh_ = false;
        break;
    }
    case Key::Percent: {
        const double x = entry();
        // For + and − the entry is a per cent of the total: 200 + 10 % shows 20, and "=" then
        // gives 220. Otherwise it is a fraction: 50 × 10 % shows 0,1, and "=" gives 5.
        const bool ofTotal = op_ == Op::Add || op_ == Op::Subtract;
        showResult(round15(ofTotal ? total_ * x / 100 : x / 100));
        typing_ = false;
        // fresh_ makes the shown value the operand for "=", while typing_ off makes the next digit
        // start a new number.
        fresh_ = true;
        break;
    }
    case Key::Sign:
        // While typing, only a leading minus is toggled, so a typed trailing comma is kept; a bare
        // "0" gets no sign.
        if (typing_) {
            if (display_.startsWith(QLatin1Char('-')))
                display_.remove(0, 1);
            else if (display_ != QLatin1String("0"))
                display_.prepend(QLatin1Char('-'));
        } else {
            // On a result the value itself is negated and counts as the operand for op_.
            showResult(-entry());
            fresh_ = true;
        }
        break;
    case Key::Clear:
        clearAll();
        break;
    case Key::ClearEntry:
        // Only the entry is cleared; the total and the pending operation stay.
        display_ = QStringLiteral("0");
        typing_ = false;
        fresh_ = true;
        break;
    case Key::Backspace:
        // Backspace edits only a number being typed, not a result.
        if (!typing_)
            break;
        display_.chop(1);
        // Removing the last digit of "-5" leaves "-", which falls back to "0".
        if (display_.isEmpty() || display_ == QLatin1String("-") || display_ == QLatin1String("-0"))
            display_ = QStringLiteral("0");
        break;
    default:
        break;
    }
}

void CalculatorEngine::type(const QString &keys)
{
    // Characters with no key are skipped.
    for (QChar c : keys)
        if (const auto key = keyFor(c))
            press(*key);
}

// -- dialog -----------------------------------------------------------------

Thesapmakinasi::Thesapmakinasi(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("hesapmakinasi"));
    setWindowTitle(QStringLiteral("Hesap Makinası"));
    setModal(true);

    pending_ = new QLabel(this);
    pending_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pending_->setStyleSheet(QStringLiteral("color: #606060;"));
    // The minimum height keeps the layout steady when the pending text is empty.
    pending_->setMinimumHeight(pending_->fontMetrics().height());

    display_ = new QLabel(this);
    display_->setObjectName(QStringLiteral("display"));
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameShape(QFrame::StyledPanel);
    display_->setFrameShadow(QFrame::Sunken);
    display_->setAutoFillBackground(true);
    display_->setBackgroundRole(QPalette::Base);
    display_->setMargin(6);
    QFont big = display_->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    display_->setFont(big);
    // Sizing for a long scientific-style text keeps the fixed-size dialog from changing width as
    // numbers grow.
    display_->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("-0,00000000000000E+000")));

    struct Spec { Key key; const char *text; int row, col, colSpan; };
    // Positions in a four-column grid; "=" spans all four columns of the last row.
    static const Spec specs[] = {
        {Key::Clear, "C", 0, 0, 1}, {Key::ClearEntry, "CE", 0, 1, 1},
        {Key::Backspace, "⌫", 0, 2, 1}, {Key::Percent, "%", 0, 3, 1},
        {Key::D7, "7", 1, 0, 1}, {Key::D8, "8", 1, 1, 1}, {Key::D9, "9", 1, 2, 1}, {Key::Divide, "÷", 1, 3, 1},
        {Key::D4, "4", 2, 0, 1}, {Key::D5, "5", 2, 1, 1}, {Key::D6, "6", 2, 2, 1}, {Key::Multiply, "×", 2, 3, 1},
        {Key::D1, "1", 3, 0, 1}, {Key::D2, "2", 3, 1, 1}, {Key::D3, "3", 3, 2, 1}, {Key::Subtract, "−", 3, 3, 1},
        {Key::Sign, "±", 4, 0, 1}, {Key::D0, "0", 4, 1, 1}, {Key::Comma, ",", 4, 2, 1}, {Key::Add, "+", 4, 3, 1},
        {Key::Equals, "=", 5, 0, 4},
    };
    auto *grid = new QGridLayout;
    grid->setSpacing(4);
    QFont keyFont = font();
    keyFont.setPointSizeF(keyFont.pointSizeF() * 1.25);
    for (const Spec &s : specs) {
        auto *b = new QPushButton(QString::fromUtf8(s.text), this);
        b->setFocusPolicy(Qt::NoFocus); // keys go to the dialog
        // Without auto-default, no button becomes the dialog's default, so Enter reaches
        // keyPressEvent and means "=".
        b->setAutoDefault(false);
        b->setFont(keyFont);
        b->setMinimumSize(56, 42);
        const Key key = s.key;
        connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
        grid->addWidget(b, s.row, s.col, 1, s.colSpan);
        // Keyed by int(key) so that button() can find a key's button for the pressed look and the
        // tooltips below.
        buttons_.insert(int(key), b);
    }
    // These lookups rely on Equals, Clear and ClearEntry being in specs.
    QPushButton *equals = buttons_.value(int(Key::Equals));
    keyFont.setBold(true);
    equals->setFont(keyFont);
    equals->setToolTip(QStringLiteral("Enter"));
    buttons_.value(int(Key::Clear))->setToolTip(QStringLiteral("Esc"));
    buttons_.value(int(Key::ClearEntry))->setToolTip(QStringLiteral("Delete"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pending_);
    layout->addWidget(display_);
    layout->addSpacing(4);
    layout->addLayout(grid);
    // The dialog stays at its size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Shows the engine's starting "0".
    refresh();
}

QString Thesapmakinasi::displayText() const
{
    return display_->text();
}

void Thesapmakinasi::press(Key key)
{
    engine_.press(key);
    // The labels are refreshed after every key, so they always match the engine.
    refresh();
}

void Thesapmakinasi::refresh()
{
    display_->setText(engine_.display());
    pending_->setText(engine_.pending());
}

void Thesapmakinasi::keyPressEvent(QKeyEvent *event)
{
    std::optional<Key> key;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = Key::Equals;
        break;
    case Qt::Key_Backspace:
        key = Key::Backspace;
        break;
    case Qt::Key_Delete:
        key = Key::ClearEntry;
        break;
    case Qt::Key_Escape:
        // Esc clears first; on a clear calculator it closes the dialog.
        if (engine_.isClear()) {
            reject();
            return;
        }
        key = Key::Clear;
        break;
    default:
        // Ctrl+C copies whatever the display shows, an error text included.
        if (event->matches(QKeySequence::Copy)) {
            QApplication::clipboard()->setText(displayText());
            return;
        }
        // Other keys are mapped by their one-character text, which covers keypad digits and
        // operators.
        if (event->text().size() == 1)
            key = CalculatorEngine::keyFor(event->text().at(0));
        break;
    }
    if (!key) {
        // Keys with no calculator meaning go on to QDialog's own handling.
        QDialog::keyPressEvent(event);
        return;
    }
    // Show the key going down, as if it had been clicked.
    if (QPushButton *b = button(*key)) {
        b->setDown(true);
        // The button is the timer's context, so the timer does not fire for a button that has been
        // destroyed.
        QTimer::singleShot(90, b, [b] { b->setDown(false); });
    }
    press(*key);
}

} // namespace ruvo
