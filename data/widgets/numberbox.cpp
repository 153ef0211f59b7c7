/*
 * Keeps a double that can be NULL in value_, updated by setValue and by each edit that parses. The
 * text switches between a plain number while focused and the display format otherwise. value()
 * reads the current text, not value_, so text that is no number is reported even though value_
 * still holds the last good number.
 */
#include "data/widgets/numberbox.h"

#include "data/formats.h"

#include <QFocusEvent>
#include <cmath>

namespace ruvo {

// value_ starts as a NULL double, so a box that was never set shows empty.
NumberBox::NumberBox(QWidget *parent) : QLineEdit(parent), value_(QMetaType::fromType<double>())
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Blank text stores NULL and is reported; text that is no number leaves value_ as it was
        // and emits nothing.
        if (text.trimmed().isEmpty()) {
            value_ = QVariant(QMetaType::fromType<double>());
        } else if (const std::optional<double> d = parse(text)) {
            value_ = *d;
        } else {
            return;
        }
        emit valueEdited();
    });
}

void NumberBox::setDisplayFormat(const QString &format)
{
    format_ = format;
    // Redraws at once, in the plain form while the box has focus.
    showValue(hasFocus());
}

std::optional<double> NumberBox::parse(const QString &text)
{
    const formats::TypedNumber n = formats::readNumber(text);
    if (n.kind != formats::TypedNumber::Number)
        return std::nullopt;
    return n.value;
}

QString NumberBox::notANumber(const QString &text)
{
    // Tells too many digits apart from any other text that is not a number.
    if (formats::readNumber(text).kind == formats::TypedNumber::TooManyDigits)
        return QStringLiteral("'%1' bu kadar basamakla saklanamaz: sayı olduğu gibi tutulamıyor.\n"
                              "Lütfen daha az basamakla yazınız.")
            .arg(text.trimmed());
    return QStringLiteral("'%1' geçerli bir sayı değil.").arg(text.trimmed());
}

QVariant NumberBox::value() const
{
    if (text().trimmed().isEmpty())
        return QVariant(QMetaType::fromType<double>());
    if (const std::optional<double> d = parse(text()))
        return *d;
    // An invalid QVariant, unlike a NULL double, means the text is no number.
    return QVariant();
}

void NumberBox::setValue(const QVariant &value)
{
    value_ = value.isValid() && !value.isNull() ? QVariant(value.toDouble()) : QVariant(QMetaType::fromType<double>());
    showValue(hasFocus());
}

void NumberBox::showValue(bool editing)
{
    if (value_.isNull())
        setText(QString());
    else
        setText(formats::number(value_.toDouble(), editing ? QString() : format_));
}

void NumberBox::focusInEvent(QFocusEvent *event)
{
    // Text that is no number is left untouched, since value_ would show an older number instead.
    if (holdsNumber())
        showValue(true);
    QLineEdit::focusInEvent(event);
}

void NumberBox::focusOutEvent(QFocusEvent *event)
{
    // Text that is no number stays as typed, for the card to refuse.
    if (holdsNumber())
        showValue(false);
    QLineEdit::focusOutEvent(event);
}

} // namespace ruvo
