#include "data/widgets/characterlimit.h"
#include "data/tabledesc.h"

#include <QLineEdit>

namespace ruvo {

int characterCount(const QString &text)
{
    int n = 0;
    for (int i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

CharacterLimit::CharacterLimit(int width, QObject *parent) : QValidator(parent), width_(width) {}

QValidator::State CharacterLimit::validate(QString &input, int &pos) const
{
    int excess = characterCount(input) - width_;
    if (excess <= 0)
        return Acceptable;
    // The inserted text ends at the cursor: drop its last characters, whole
    // pairs at a time; what stood there before stays.
    int end = qBound(0, pos, int(input.size()));
    int start = end;
    while (excess > 0 && start > 0) {
        --start;
        if (start > 0 && input.at(start).isLowSurrogate() && input.at(start - 1).isHighSurrogate())
            --start;
        --excess;
    }
    input.remove(start, end - start);
    pos = start;
    if (excess > 0) {   // the text was too long before the cursor too (set by the program)
        input = cutToCharacters(input, width_);
        pos = qMin(pos, int(input.size()));
    }
    return Acceptable;
}

void CharacterLimit::apply(QLineEdit *box, int width)
{
    if (auto *old = qobject_cast<const CharacterLimit *>(box->validator()); old && old->parent() == box)
        delete old;
    box->setValidator(width > 0 ? new CharacterLimit(width, box) : nullptr);
}

int CharacterLimit::of(const QLineEdit *box)
{
    const auto *limit = qobject_cast<const CharacterLimit *>(box->validator());
    return limit ? limit->width() : 0;
}

} // namespace ruvo
