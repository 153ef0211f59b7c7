#include "data/widgets/characterlimit.h"
#include "data/tabledesc.h"

#include <QLineEdit>

#include <algorithm>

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

QString dropOverflow(const QString &now, int &cursor, int width, int before)
{
    const int limit = std::max(width, before);
    int excess = characterCount(now) - limit;
    if (excess <= 0)
        return now;
    const int end = qBound(0, cursor, int(now.size()));
    int start = end;
    while (excess > 0 && start > 0) {
        --start;
        if (start > 0 && now.at(start).isLowSurrogate() && now.at(start - 1).isHighSurrogate())
            --start;
        --excess;
    }
    QString kept = now;
    kept.remove(start, end - start);
    cursor = start;
    if (excess > 0) {   // more was inserted than stands before the cursor
        kept = cutToCharacters(kept, limit);
        cursor = std::min(cursor, int(kept.size()));
    }
    return kept;
}

QValidator::State CharacterLimit::validate(QString &input, int &pos) const
{
    input = dropOverflow(input, pos, width_, before_);
    return Acceptable;
}

void CharacterLimit::apply(QLineEdit *box, int width)
{
    if (auto *old = qobject_cast<const CharacterLimit *>(box->validator()); old && old->parent() == box)
        delete old;
    if (width <= 0) {
        box->setValidator(nullptr);
        return;
    }
    auto *limit = new CharacterLimit(width, box);
    limit->before_ = characterCount(box->text());
    QObject::connect(box, &QLineEdit::textChanged, limit,
                     [limit](const QString &text) { limit->before_ = characterCount(text); });
    box->setValidator(limit);
}

void CharacterLimit::showText(QLineEdit *box, const QString &text)
{
    // QLineEdit::setText passes the text through the validator too.
    if (auto *limit = qobject_cast<CharacterLimit *>(const_cast<QValidator *>(box->validator())))
        limit->before_ = characterCount(text);
    box->setText(text);
}

int CharacterLimit::of(const QLineEdit *box)
{
    const auto *limit = qobject_cast<const CharacterLimit *>(box->validator());
    return limit ? limit->width() : 0;
}

} // namespace ruvo
