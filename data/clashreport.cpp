#include "data/clashreport.h"

#include "data/formats.h"

namespace ruvo {

namespace {

// More lines than this make the question taller than the screen.
constexpr int kMostLines = 12;
// Longer values are cut in the question.
constexpr int kLongestValue = 60;

bool blank(const QVariant &v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// "A", "A ve B", "A, B ve C".
QString listed(const QStringList &items)
{
    if (items.size() < 2)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" ve ")
           + items.last();
}

} // namespace

ClashReport::ClashReport(const Record *loaded, Record onScreen, const Record *stored)
    : onScreen_(std::move(onScreen))
{
    if (loaded)
        loaded_ = *loaded;
    if (stored)
        stored_ = *stored;
}

bool ClashReport::same(const Record &a, const Record &b, int i) const
{
    // A row number only names the row: no value the user sees or types.
    if (onScreen_.desc().columns()[i].rowNumber)
        return true;
    const QVariant x = a.boundValue(i), y = b.boundValue(i);
    if (blank(x) || blank(y))
        return blank(x) == blank(y);
    return x == y;
}

QVector<int> ClashReport::differing() const
{
    QVector<int> out;
    if (!stored_)
        return out;
    for (int i = 0; i < onScreen_.count(); ++i)
        if (!same(onScreen_, *stored_, i))
            out << i;
    return out;
}

QVector<int> ClashReport::changedElsewhere() const
{
    QVector<int> out;
    if (!stored_ || !loaded_)
        return out;
    for (int i = 0; i < onScreen_.count(); ++i)
        if (!same(*loaded_, *stored_, i))
            out << i;
    return out;
}

bool ClashReport::mergeable() const
{
    if (!stored_ || !loaded_)
        return false;
    for (int i = 0; i < onScreen_.count(); ++i)
        if (!same(*loaded_, onScreen_, i) && !same(*loaded_, *stored_, i) && !same(onScreen_, *stored_, i))
            return false;
    return true;
}

Record ClashReport::merged() const
{
    if (!stored_ || !loaded_)
        return onScreen_;
    Record out = *stored_;
    for (int i = 0; i < onScreen_.count(); ++i)
        if (!same(*loaded_, onScreen_, i))
            out.setValue(i, onScreen_.value(i));
    return out;
}

QString ClashReport::atSuffix(const QTime &t)
{
    // The ending follows the last word read out: the minutes' units, else
    // their tens, else the hour ("on dört", "sıfır").
    static const char *const units[] = {"da", "de", "de", "te", "te", "te", "da", "de", "de", "da"};
    static const char *const tens[] = {"da", "da", "de", "da", "ta", "de"};
    const int m = t.minute(), h = t.hour();
    const char *ending = "da";
    if (m % 10)
        ending = units[m % 10];
    else if (m)
        ending = tens[m / 10];
    else if (h % 10)
        ending = units[h % 10];
    else
        ending = tens[h / 10];
    return QLatin1Char('\'') + QLatin1String(ending);
}

QString ClashReport::when(const QDateTime &t) const
{
    const QString time = t.time().toString(formats::time());
    return t.date() == today_ ? time : t.date().toString(formats::date()) + QLatin1Char(' ') + time;
}

QString ClashReport::stampText(int column) const
{
    const changelog::Stamp s = stamps_.columns.value(onScreen_.desc().columns()[column].name.toUpper());
    if (s.isNull())
        return QString();
    if (s.who.isEmpty())
        return QStringLiteral(" (%1)").arg(when(s.when));
    return QStringLiteral(" (%1, %2)").arg(s.who, when(s.when));
}

QString ClashReport::details() const
{
    const TableDesc &desc = onScreen_.desc();
    QStringList lines;
    if (!stored_) {
        const changelog::Stamp &s = stamps_.row;
        if (s.operation == changelog::deleteName())
            lines << (s.who.isEmpty() ? QStringLiteral("Silindiği an: %1").arg(when(s.when))
                                      : QStringLiteral("Silen: %1, %2").arg(s.who, when(s.when)));
        return lines.join(QLatin1Char('\n'));
    }
    const QVector<int> columns = differing();
    const QVector<int> elsewhere = changedElsewhere();
    const auto shown = [](const ColumnDesc &c, const QVariant &v) {
        QString text = c.shown(v);
        if (text.isEmpty())
            return QStringLiteral("(boş)");
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (text.size() > kLongestValue)
            text = text.left(kLongestValue - 1) + QChar(0x2026);
        if (c.kind == ColumnKind::Text || c.kind == ColumnKind::Memo)
            text = QStringLiteral("\"%1\"").arg(text);
        return text;
    };
    for (int i : columns) {
        if (lines.size() == kMostLines) {
            lines << QStringLiteral("… ve %1 alan daha").arg(columns.size() - kMostLines);
            break;
        }
        const ColumnDesc &c = desc.columns()[i];
        // Who stored it is news only where the stored value is not the one
        // the screen opened with.
        const bool news = !loaded_ || elsewhere.contains(i);
        const QString stamp = news ? stampText(i) : QString();
        if (c.secret)
            lines << QStringLiteral("%1: farklı%2").arg(c.title(), stamp);
        else
            lines << QStringLiteral("%1: ekranda %2, kayıtlı %3%4")
                         .arg(c.title(), shown(c, onScreen_.boundValue(i)), shown(c, stored_->boundValue(i)), stamp);
    }
    if (lines.isEmpty())
        return QString();
    return otherFieldsOnly() + QStringLiteral("Farklı alanlar:\n") + lines.join(QLatin1Char('\n'));
}

QString ClashReport::otherFieldsOnly() const
{
    // Said only where this user changed something the other user did not:
    // otherwise reloading loses nothing.
    if (!mergeable())
        return QString();
    bool own = false;
    for (int i = 0; i < onScreen_.count() && !own; ++i)
        own = !same(*loaded_, onScreen_, i) && !same(onScreen_, *stored_, i);
    const QString other = mergeNote();
    if (!own || other.isEmpty())
        return QString();
    return QStringLiteral("%1; sizin değiştirdiğiniz alanlara dokunulmadı. İkisini birlikte kaydetmek için "
                          "Yeniden Yükle'yi seçip kendi değişikliklerinizi yeniden yazın.\n\n")
        .arg(other);
}

QString ClashReport::mergeNote() const
{
    if (!loaded_ || !stored_)
        return QString();
    // The other user's changes that the save keeps, grouped by who made
    // them when.
    QVector<changelog::Stamp> stamps;
    QVector<QStringList> groups;
    for (int i : changedElsewhere()) {
        if (!same(*loaded_, onScreen_, i))
            continue;   // this user's own value wins or agrees
        const ColumnDesc &c = onScreen_.desc().columns()[i];
        const changelog::Stamp s = stamps_.columns.value(c.name.toUpper());
        int g = 0;
        while (g < stamps.size() && !(stamps[g].who == s.who && stamps[g].when == s.when))
            ++g;
        if (g == stamps.size()) {
            stamps << s;
            groups << QStringList();
        }
        groups[g] << c.title();
    }
    QStringList sentences;
    for (int g = 0; g < groups.size(); ++g) {
        const changelog::Stamp &s = stamps[g];
        const QString who = s.who.isEmpty() ? QStringLiteral("başka bir kullanıcı") : s.who;
        sentences << (s.isNull() ? QStringLiteral("%1 %2 tarafından değiştirildi").arg(listed(groups[g]), who)
                                 : QStringLiteral("%1 %2 tarafından %3%4 değiştirildi")
                                       .arg(listed(groups[g]), who, when(s.when), atSuffix(s.when.time())));
    }
    return sentences.join(QStringLiteral("; "));
}

} // namespace ruvo
