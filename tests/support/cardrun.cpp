#include "cardrun.h"

#include "cardkeys.h"
#include "data/card/cardbase.h"
#include "data/grid/datagrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeView>

using namespace ruvo;

namespace RandomRun {

CardRun::CardRun(const CardKind &kind, ProgramFolder *folders[2]) : kind_(kind)
{
    for (int i = 0; i < 2; ++i) {
        folders_[i] = folders[i];
        folders_[i]->context.dialogs = &dialogs_[i];
        dialogs_[i].next = [this, i](int n) { return answers_[i].next(n); };
    }
    // RUVO_RANDOM_STRICT=1: the faults still being mended are looked for too.
    if (qEnvironmentVariableIntValue("RUVO_RANDOM_STRICT"))
        kind_.passedOver.clear();
    db_ = QSqlDatabase::database(QStringLiteral("TEST"));
}

CardRun::~CardRun() = default;

bool CardRun::reset()
{
    for (auto &c : cards_)
        c.reset();
    if (!RandomRun::storeRows(db_, kind_.table, kind_.keyColumn, kind_.compared(), kind_.rows))
        return false;
    for (int i = 0; i < 2; ++i) {
        dialogs_[i].asked.clear();
        dialogs_[i].messages.clear();
        cards_[i].reset(kind_.make(folders_[i]->context));
        cards_[i]->show();
        use(i);
        copies_[i] = CopyModel{QString(), emptyRow(), shownBy(i).values, {}};
    }
    model_ = readRows();
    log_.clear();
    return true;
}

Rows CardRun::readRows()
{
    return RandomRun::readRows(db_, kind_.table, kind_.keyColumn, kind_.compared());
}

QWidget *CardRun::boxOf(int copy, const QString &target) const
{
    CardBase *card = cards_[copy].get();
    if (target == QLatin1String("key"))
        return card->keyBox();
    if (target == QLatin1String("list"))
        return card->rowList() ? card->rowList()->view() : nullptr;
    return card->box(target);
}

Shown CardRun::shownBy(int copy) const
{
    Shown s;
    s.key = cards_[copy]->keyBox()->text();
    for (const QString &column : kind_.compared()) {
        QWidget *box = cards_[copy]->box(column);
        if (auto *line = qobject_cast<QLineEdit *>(box))
            s.values << line->text();
        else if (auto *combo = qobject_cast<QComboBox *>(box))
            s.values << combo->currentText();
    }
    return s;
}

void CardRun::use(int copy)
{
    CardBase *card = cards_[copy].get();
    if (QApplication::activeWindow() == card)
        return;
    card->activateWindow();
    QApplication::setActiveWindow(card);
    if (!QTest::qWaitForWindowActive(card))
        qWarning("the card did not become the active window");
}

Action CardRun::nextAction(QRandomGenerator &random) const
{
    Action a;
    a.copy = random.bounded(100) < 65 ? 0 : 1;
    struct Weighted {
        const char *kind;
        int weight;
    };
    QVector<Weighted> kinds{{"type", 24}, {"key", 10}, {"click", 10}, {"Enter", 8}, {"Tab", 8}, {"F2", 10},
                            {"F3", 6},    {"Esc", 3},  {"Kaydet", 3}, {"Sil", 2}};
    if (!kind_.choice.isEmpty())
        kinds.push_back({"choose", 5});
    if (cards_[0]->rowList() && !kind_.passedOver.contains("row list"))
        kinds.push_back({"row", 5});
    int total = 0;
    for (const Weighted &w : kinds)
        total += w.weight;
    int pick = int(random.bounded(total));
    for (const Weighted &w : kinds) {
        if (pick < w.weight) {
            a.kind = QString::fromLatin1(w.kind);
            break;
        }
        pick -= w.weight;
    }
    if (a.kind == "type") {
        a.target = kind_.columns[int(random.bounded(int(kind_.columns.size())))];
        a.text = RandomRun::letters(random, 4);
    } else if (a.kind == "key") {
        a.text = kind_.keys[int(random.bounded(int(kind_.keys.size())))];
    } else if (a.kind == "click") {
        QStringList targets = kind_.compared();
        targets << "key";
        a.target = targets[int(random.bounded(int(targets.size())))];
    } else if (a.kind == "choose") {
        a.target = random.bounded(2) ? "Down" : "Up";
    } else if (a.kind == "row") {
        a.target = QString::number(random.bounded(3));
    }
    return a;
}

void CardRun::perform(int copy, const Action &a)
{
    CardBase *card = cards_[copy].get();
    auto click = [](QWidget *box) {
        if (qobject_cast<QLineEdit *>(box))
            QTest::mouseClick(box, Qt::LeftButton);
        else
            box->setFocus(Qt::MouseFocusReason);   // a click that does not open the drop-down
    };
    if (a.kind == "click") {
        click(boxOf(copy, a.target));
    } else if (a.kind == "type" || a.kind == "key") {
        QWidget *box = a.kind == "key" ? card->keyBox() : card->box(a.target);
        CardKeys::typeText(box, a.text);   // over what the box held
    } else if (a.kind == "choose") {
        QTest::keyClick(card->box(kind_.choice), a.target == "Down" ? Qt::Key_Down : Qt::Key_Up);
    } else if (a.kind == "row") {
        QTreeView *view = card->rowList()->view();
        const QModelIndex index = view->model()->index(a.target.toInt(), 1);
        if (index.isValid())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    } else if (a.kind == "Kaydet") {
        QTest::mouseClick(card->saveButton(), Qt::LeftButton);
    } else if (a.kind == "Sil") {
        QTest::mouseClick(card->deleteButton(), Qt::LeftButton);
    } else {
        const int key = a.kind == "Enter" ? Qt::Key_Return
                        : a.kind == "Tab" ? Qt::Key_Tab
                        : a.kind == "F2"  ? Qt::Key_F2
                        : a.kind == "F3"  ? Qt::Key_F3
                                          : Qt::Key_Escape;
        CardKeys::press(key, card);
    }
}

QString CardRun::run(QList<Action> &actions, QRandomGenerator *random, int steps)
{
    if (!reset())
        return QStringLiteral("the run could not be prepared");
    QList<Action> done;
    for (int i = 0; random ? i < steps : i < actions.size(); ++i) {
        Action a = i < actions.size() ? actions[i] : nextAction(*random);
        use(a.copy);
        answers_[a.copy].start(&a, random);
        QString fault;
        const bool typing = a.kind == "type" || a.kind == "key" || a.kind == "choose";
        QWidget *box = a.kind == "key" ? cards_[a.copy]->keyBox()
                       : a.kind == "type" || a.kind == "choose" ? cards_[a.copy]->box(a.kind == "type" ? a.target
                                                                                                       : kind_.choice)
                                                                : nullptr;
        // Typing starts with a click into the box, checked as a step of its
        // own (its questions' answers are the action's first).
        if (typing && !box->hasFocus()) {
            Action click;
            click.copy = a.copy;
            click.kind = QStringLiteral("click");
            click.target = a.kind == "key" ? QStringLiteral("key") : a.kind == "type" ? a.target : kind_.choice;
            fault = step(click, false);
        }
        if (fault.isEmpty() && (!typing || box->hasFocus()))
            fault = step(a, typing);
        done << a;
        if (!fault.isEmpty()) {
            actions = done;
            return fault + "\n" + log_.join('\n');
        }
    }
    actions = done;
    return QString();
}

QString CardRun::step(const Action &a, bool typing)
{
    const QString what = a.toString();
    const int copy = a.copy;
    const Shown pre = shownBy(copy);
    const int askedBefore = dialogs_[copy].asked.size(), toldBefore = dialogs_[copy].messages.size();
    cards_[copy]->note()->clear();   // a note seen afterwards is this step's
    perform(copy, a);
    QCoreApplication::processEvents();
    if (!cards_[copy]->isVisible()) {   // closed: the user opens it again
        cards_[copy]->show();
        use(copy);
    }
    const Shown post = shownBy(copy);
    const Rows before = model_, after = readRows();
    QString line = QStringLiteral("%1\n    screen %2 [%3] -> %4 [%5]").arg(what, pre.key, join(pre.values), post.key,
                                                                           join(post.values));
    for (int i = askedBefore; i < dialogs_[copy].asked.size(); ++i)
        line += "\n    asked: " + dialogs_[copy].asked[i].toString();
    for (int i = toldBefore; i < dialogs_[copy].messages.size(); ++i)
        line += "\n    told: " + QString(dialogs_[copy].messages[i]).replace('\n', ' ');
    if (!cards_[copy]->note()->text().isEmpty())
        line += "\n    note: " + cards_[copy]->note()->text();
    if (before != after)
        line += "\n    stored: " + describeRows(after);
    log_ << line;
    const QString fault = check(a, typing, dialogs_[copy].asked.mid(askedBefore), pre, post, before, after);
    model_ = after;
    return fault;
}

QString CardRun::check(const Action &a, bool typing, const QList<Asked> &asked, const Shown &pre,
                       const Shown &post, const Rows &before, const Rows &after)
{
    using namespace RandomRun;
    CopyModel &m = copies_[a.copy];
    const QString note = cards_[a.copy]->note()->text();
    auto named = [this](const QString &key) { return QStringLiteral("%1 numaralı %2").arg(key, kind_.noun); };
    auto cell = [this](const QStringList &values) {
        QStringList out;
        for (int i = 0; i < values.size(); ++i)
            out << kind_.compared()[i] + "=" + values[i];
        return out.join(", ");
    };

    if (typing) {
        // A keystroke reaches only the box that has the cursor.
        if (!asked.isEmpty() || before != after)
            return QStringLiteral("typing asked or wrote something");
        const int typedColumn = a.kind == "key" ? -1 : kind_.compared().indexOf(a.kind == "type" ? a.target : kind_.choice);
        for (int i = 0; i < post.values.size(); ++i)
            if (i != typedColumn && post.values[i] != pre.values[i])
                return QStringLiteral("typing into %1 changed %2").arg(a.kind == "key" ? "the key box" : a.target,
                                                                       kind_.compared()[i]);
        if (a.kind != "key" && post.key != pre.key)
            return QStringLiteral("typing into %1 changed the key box").arg(a.target);
        if (typedColumn >= 0) {
            if (a.kind == "type" && post.values[typedColumn] != a.text)
                return QStringLiteral("%1 shows \"%2\" after \"%3\" was typed")
                    .arg(a.target, post.values[typedColumn], a.text);
            if (post.values[typedColumn] != m.shown.value(typedColumn))
                m.typed[typedColumn] = post.values[typedColumn];
            else
                m.typed.remove(typedColumn);
        }
        return QString();
    }

    // "Vazgeç" ends the command: nothing more is asked.
    for (int i = 0; i + 1 < asked.size() && !kind_.passedOver.contains("vazgeç"); ++i)
        if ((asked[i].kind == Asked::YesNoCancel && asked[i].answer == Cancel)
            || (asked[i].kind == Asked::Clash && asked[i].answer == Vazgec))
            return QStringLiteral("the command went on after \"Vazgeç\" to: %1").arg(asked[i + 1].toString());

    bool saveConfirmed = a.kind == "F2" || a.kind == "Kaydet";
    for (const Asked &q : asked)
        if ((q.kind == Asked::YesNoCancel && q.answer == Yes)
            || (q.kind == Asked::Clash && q.answer == Overwrite && q.action == ClashAction::Save))
            saveConfirmed = true;
    auto overwriteAnswered = [&](const QString &key, ClashAction action) {
        for (const Asked &q : asked)
            if (q.kind == Asked::Clash && q.answer == Overwrite && q.action == action && q.text.contains(named(key)))
                return true;
        return false;
    };
    auto deleteConfirmed = [&](const QString &key) {
        for (const Asked &q : asked)
            if (q.kind == Asked::YesNo && q.answer == Yes && q.text.contains(named(key)))
                return true;
        return overwriteAnswered(key, ClashAction::Delete);
    };

    QStringList changed;
    QStringList keys = before.keys() + after.keys();
    keys.removeDuplicates();
    for (const QString &k : keys)
        if (before.contains(k) != after.contains(k) || before.value(k) != after.value(k))
            changed << k;
    // One row for each confirmation (F3 on a changed card may store it after
    // "Evet" and then delete the row of the typed key after its own "Evet").
    int confirmations = a.kind == "F2" || a.kind == "Kaydet" ? 1 : 0;
    for (const Asked &q : asked)
        if (q.answer == Yes || (q.kind == Asked::Clash && q.answer == Overwrite))
            ++confirmations;
    if (changed.size() > std::max(confirmations, 1))
        return QStringLiteral("one action changed more rows than it confirmed: %1").arg(changed.join(", "));
    bool stored = false, deleted = false;
    for (const QString &k : std::as_const(changed)) {
        if (after.contains(k)) {
            stored = true;
            if (!saveConfirmed)
                return QStringLiteral("%1 was written without a confirmed save").arg(k);
            if (after[k] != pre.values)
                return QStringLiteral("%1 was stored as [%2], the screen showed [%3]").arg(k, cell(after[k]), cell(pre.values));
            if (k != pre.key && k != m.key)
                return QStringLiteral("%1 was written, the screen showed key \"%2\" (record of \"%3\")").arg(k, pre.key, m.key);
            if (before.contains(k) && k != m.key && !overwriteAnswered(k, ClashAction::Save)
                && !kind_.passedOver.contains("typed key"))
                return QStringLiteral("%1 was written over with the record of \"%2\" without asking").arg(k, m.key);
            if (k == m.key && before.value(k, emptyRow()) != m.loaded && !overwriteAnswered(k, ClashAction::Save))
                return QStringLiteral("%1 was written over another user's change without asking (loaded [%2], stored "
                                      "meanwhile [%3])")
                    .arg(k, cell(m.loaded), before.contains(k) ? cell(before[k]) : QStringLiteral("no row"));
        } else {
            deleted = true;
            if (!deleteConfirmed(k))
                return QStringLiteral("%1 was deleted without a delete question naming it answered Evet").arg(k);
            if (k == m.key && before[k] != m.loaded && !overwriteAnswered(k, ClashAction::Delete))
                return QStringLiteral("%1 was deleted over another user's change without asking").arg(k);
        }
    }

    // Typed text goes only where a question was asked or it was stored.
    const bool screenStored = [&] {
        for (const QString &k : {pre.key, m.key})
            if (!k.isEmpty() && after.contains(k) && after[k] == pre.values && saveConfirmed)
                return true;
        return stored;
    }();
    for (auto it = m.typed.begin(); it != m.typed.end();) {
        if (post.values.value(it.key()) == it.value()) {
            ++it;
            continue;
        }
        const bool inRowList = cards_[a.copy]->rowList() && cards_[a.copy]->rowList()->view()->hasFocus();
        if (!dropAnswered(asked) && !screenStored && !deleted && !(inRowList && kind_.passedOver.contains("row list")))
            return QStringLiteral("\"%1\" typed into %2 vanished without a question that lets it go")
                .arg(it.value(), kind_.compared()[it.key()]);
        it = m.typed.erase(it);
    }

    if (const QString problem = noteProblem(note, before, after); !problem.isEmpty())
        return problem;

    // This copy stored what it showed under the key it shows (a save asked
    // for on entering the row list, say): that row is the one loaded now.
    for (const QString &k : {pre.key, m.key})
        if (stored && saveConfirmed && !k.isEmpty() && post.key == k && after.value(k) == pre.values) {
            m.key = k;
            m.loaded = after[k];
            m.typed.clear();
            break;
        }

    // The program put a record onto the card: the one stored under the key
    // it shows (an empty one for a key without a row).
    const bool loadNote = note.endsWith(": kayıtlı") || note.endsWith(": yeni, henüz kaydedilmedi")
                          || note.endsWith(": yeniden yüklendi") || note.endsWith("tarafından silinmiş");
    const bool filled = post.values != pre.values || loadNote || !note.isEmpty()
                        || (post.key != pre.key && post.key != m.key);
    if (filled) {
        m.key = post.key;
        m.shown = post.values;
        m.loaded = post.key.isEmpty() ? emptyRow() : after.value(post.key, emptyRow());
        // Typed text that the record now holds is no longer unsaved.
        for (auto it = m.typed.begin(); it != m.typed.end();)
            it = it.value() == m.loaded.value(it.key()) ? m.typed.erase(it) : std::next(it);
        if (m.typed.isEmpty() && !post.key.isEmpty() && post.values != m.loaded)
            return QStringLiteral("the card shows \"%1\" as [%2], stored is [%3]")
                .arg(post.key, cell(post.values), after.contains(post.key) ? cell(after[post.key]) : QStringLiteral("no row"));
    }
    return QString();
}

QString CardRun::noteProblem(const QString &note, const Rows &before, const Rows &after) const
{
    if (note.isEmpty())
        return QString();
    const QString noun = QRegularExpression::escape(kind_.noun);
    struct Rule {
        QString pattern;
        std::function<bool(const QString &key)> holds;
    };
    const QVector<Rule> rules{
        {"^(.+) kaydedildi, \\d\\d:\\d\\d$", [&](const QString &k) { return after.contains(k); }},
        {"^(.+) numaralı " + noun + ": kayıtlı$", [&](const QString &k) { return after.contains(k); }},
        {"^(.+) numaralı " + noun + ": yeni, henüz kaydedilmedi$", [&](const QString &k) { return !after.contains(k); }},
        {"^(.*) numaralı " + noun + " silindi$",
         [&](const QString &k) {
             return (before.contains(k) || kind_.passedOver.contains("silindi")) && !after.contains(k);
         }},
        {"^(.+) numaralı " + noun + " başka bir kullanıcı tarafından silinmişti$",
         [&](const QString &k) { return !before.contains(k) && !after.contains(k); }},
        {"^(.+) numaralı " + noun + ": yeniden yüklendi$", [&](const QString &k) { return after.contains(k); }},
        {"^(.+) numaralı " + noun + ": başka bir kullanıcı tarafından silinmiş$",
         [&](const QString &k) { return !after.contains(k); }},
    };
    if (QRegularExpression(QStringLiteral("^Kayıtlı bir .+ yoktu; hiçbir şey silinmedi$")).match(note).hasMatch())
    {
        // True when no row went (a save asked for first may have stored one).
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!after.contains(it.key()))
                return QStringLiteral("the note \"%1\" does not match what is stored").arg(note);
        return QString();
    }
    for (const Rule &r : rules) {
        const QRegularExpressionMatch match = QRegularExpression(r.pattern).match(note);
        if (match.hasMatch())
            return r.holds(match.captured(1)) ? QString()
                                              : QStringLiteral("the note \"%1\" does not match what is stored").arg(note);
    }
    return QStringLiteral("an unknown note: \"%1\"").arg(note);
}

} // namespace RandomRun
