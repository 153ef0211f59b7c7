#include "data/widgets/characterlimit.h"
#include "data/tabledesc.h"
#include "data/widgets/uppercase.h"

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

namespace {

const char kUpperCase[] = "ruvoUpperCase";

} // namespace

CharacterLimit::CharacterLimit(int width, QLineEdit *box)
    : QValidator(box), width_(width), box_(box), before_(characterCount(box->text())), beforeText_(box->text())
{
    connect(box, &QLineEdit::textChanged, this, [this](const QString &text) {
        before_ = characterCount(text);
        beforeText_ = text;
    });
}

// The part of `input` that differs from the text before is what the user
// put in. A text set by the program leaves nothing to undo (setting a
// text clears the box's undo steps); an edit of the user is one.
void CharacterLimit::turnUpper(QString &input, int &pos) const
{
    if (!box_->property(kUpperCase).toBool() || !box_->isUndoAvailable())
        return;
    const QString &before = beforeText_;
    qsizetype head = 0;
    while (head < input.size() && head < before.size() && input[head] == before[head])
        ++head;
    qsizetype tail = 0;
    while (tail < input.size() - head && tail < before.size() - head
           && input[input.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    const qsizetype length = input.size() - head - tail;
    const QString added = input.mid(head, length);
    const QString upper = turkishUpper(added);
    if (upper == added)
        return;
    input.replace(head, length, upper);
    if (pos >= head + length)
        pos += int(upper.size() - length);
    else if (pos > head)
        pos = int(std::min<qsizetype>(pos, head + upper.size()));
}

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
    turnUpper(input, pos);
    if (width_ > 0)
        input = dropOverflow(input, pos, width_, before_);
    return Acceptable;
}

void CharacterLimit::apply(QLineEdit *box, int width)
{
    if (auto *old = qobject_cast<const CharacterLimit *>(box->validator()); old && old->parent() == box)
        delete old;
    box->setValidator(width > 0 || box->property(kUpperCase).toBool() ? new CharacterLimit(width, box) : nullptr);
}

void CharacterLimit::applyUpperCase(QLineEdit *box)
{
    if (box->property(kUpperCase).toBool())
        return;
    box->setProperty(kUpperCase, true);
    if (!qobject_cast<const CharacterLimit *>(box->validator()))
        box->setValidator(new CharacterLimit(0, box));
}

void CharacterLimit::showText(QLineEdit *box, const QString &text)
{
    // QLineEdit::setText passes the text through the validator too.
    if (auto *limit = qobject_cast<CharacterLimit *>(const_cast<QValidator *>(box->validator()))) {
        limit->before_ = characterCount(text);
        limit->beforeText_ = text;
    }
    box->setText(text);
}

int CharacterLimit::of(const QLineEdit *box)
{
    const auto *limit = qobject_cast<const CharacterLimit *>(box->validator());
    return limit ? limit->width() : 0;
}

} // namespace ruvo
