#include "listrun.h"

#include "cardkeys.h"
#include "data/grid/datagrid.h"
#include "data/lists/listscreen.h"
#include "listwait.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using namespace ruvo;

namespace RandomRun {

ListRun::ListRun(const ListingKind &kind, ProgramFolder *folders[2]) : kind_(kind)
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

ListRun::~ListRun() = default;

bool ListRun::reset()
{
    for (auto &l : lists_)
        l.reset();
    if (!RandomRun::storeRows(db_, kind_.table, kind_.keyColumn, kind_.columns, kind_.rows))
        return false;
    model_ = readRows();
    for (int i = 0; i < 2; ++i) {
        dialogs_[i].asked.clear();
        dialogs_[i].messages.clear();
        lists_[i].reset(kind_.make(folders_[i]->context));
        QObject::connect(lists_[i]->grid(), &DataGrid::rowsReplaced, lists_[i].get(), [this, i] { ++loads_[i]; });
        lists_[i]->show();
        use(i);
        settle(i);
        copies_[i] = ListCopy{gridRows(i), {}};
    }
    log_.clear();
    return true;
}

Rows ListRun::readRows()
{
    return RandomRun::readRows(db_, kind_.table, kind_.keyColumn, kind_.columns);
}

Rows ListRun::gridRows(int copy) const
{
    Rows rows;
    const DataGrid *grid = lists_[copy]->grid();
    for (int r : grid->rowsInViewOrder()) {
        if (grid->isNewRow(r))   // not stored: never typed into by these runs
            continue;
        QStringList values;
        for (const QString &c : kind_.columns)
            values << grid->value(r, c).toString();
        rows[grid->value(r, kind_.keyColumn).toString()] = values;
    }
    return rows;
}

QString ListRun::currentKey(int copy) const
{
    const DataGrid *grid = lists_[copy]->grid();
    return grid->currentRow() < 0 ? QString() : grid->value(grid->currentRow(), kind_.keyColumn).toString();
}

void ListRun::use(int copy)
{
    ListScreen *list = lists_[copy].get();
    if (QApplication::activeWindow() == list)
        return;
    list->activateWindow();
    QApplication::setActiveWindow(list);
    if (!QTest::qWaitForWindowActive(list))
        qWarning("the list did not become the active window");
}

void ListRun::settle(int copy)
{
    // The rows come from a thread of their own; a reload asked for after a
    // question comes from the event loop.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        rowsSettled(lists_[copy].get());
    }
}

Action ListRun::nextAction(QRandomGenerator &random) const
{
    auto text = [&random](int most) { return RandomRun::letters(random, most); };
    Action a;
    a.copy = random.bounded(100) < 65 ? 0 : 1;
    const int pick = int(random.bounded(100));
    if (pick < 35) {
        a.kind = "edit";
        a.target = kind_.columns[int(random.bounded(int(kind_.columns.size())))];
        a.text = text(4);
    } else if (pick < 55) {
        a.kind = "row";
        a.target = QString::number(random.bounded(4));
    } else if (pick < 70) {
        a.kind = random.bounded(2) ? "Down" : "Up";
    } else if (pick < 85 && !kind_.passedOver.contains("search")) {
        a.kind = "search";
        a.target = kind_.searchBoxes[int(random.bounded(int(kind_.searchBoxes.size())))];
        a.text = random.bounded(3) == 0 ? QString() : text(1);
    } else if (pick < 85) {
        a.kind = "row";
        a.target = QString::number(random.bounded(4));
    } else if (pick < 93) {
        a.kind = "Sil";
    } else {
        a.kind = "Esc";
    }
    return a;
}

void ListRun::perform(int copy, const Action &a)
{
    ListScreen *list = lists_[copy].get();
    DataGrid *grid = list->grid();
    QTreeView *view = grid->view();
    const QVector<int> order = grid->rowsInViewOrder();
    const int current = order.indexOf(grid->currentRow());
    // Keys for the grid leave an empty grid alone: entering it starts a new
    // row, which these runs do not write.
    const bool rows = grid->rowCount() > 0 && !grid->isNewRow(grid->rowsInViewOrder().value(0));
    if (!rows && (a.kind == "edit" || a.kind == "Down" || a.kind == "Up" || a.kind == "Sil"))
        return;
    if (a.kind == "row") {
        // A click into another row (a click on the current one starts its
        // editor after the double-click time, which a test cannot await).
        if (order.size() < 2)
            return;
        int r = a.target.toInt() % int(order.size());
        if (r == current)
            r = (r + 1) % int(order.size());
        const QModelIndex index = view->model()->index(r, 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    } else if (a.kind == "edit") {
        if (current < 0 || grid->isNewRow(grid->currentRow()))
            return;
        view->setFocus(Qt::MouseFocusReason);
        grid->setCurrentField(a.target);
        QTest::keyClick(view, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor)
            return;
        CardKeys::typeText(editor, a.text);
        QTest::keyClick(editor, Qt::Key_Return);
    } else if (a.kind == "Down" || a.kind == "Up") {
        // Down on the last row would add a new one: Up instead.
        const bool down = a.kind == "Down" && current + 1 < order.size();
        view->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(view, down ? Qt::Key_Down : Qt::Key_Up);
    } else if (a.kind == "search") {
        QLineEdit *box = list->box(a.target);
        QTest::mouseClick(box, Qt::LeftButton);
        if (a.text.isEmpty()) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        }
        CardKeys::typeText(box, a.text);
    } else if (a.kind == "Sil") {
        view->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
    } else if (a.kind == "Esc") {
        if (rows)
            view->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list, Qt::Key_Escape);
    }
}

QString ListRun::run(QList<Action> &actions, QRandomGenerator *random, int steps)
{
    if (!reset())
        return QStringLiteral("the run could not be prepared");
    QList<Action> done;
    for (int i = 0; random ? i < steps : i < actions.size(); ++i) {
        Action a = i < actions.size() ? actions[i] : nextAction(*random);
        use(a.copy);
        answers_[a.copy].start(&a, random);
        const QString fault = step(a);
        done << a;
        if (!fault.isEmpty()) {
            actions = done;
            return fault + "\n" + log_.join('\n');
        }
    }
    actions = done;
    return QString();
}

QString ListRun::step(const Action &a)
{
    const int copy = a.copy;
    const Rows pre = gridRows(copy);
    const QString preKey = currentKey(copy);
    const int askedBefore = dialogs_[copy].asked.size(), toldBefore = dialogs_[copy].messages.size();
    const int loadsBefore = loads_[copy];
    perform(copy, a);
    settle(copy);
    if (!lists_[copy]->isVisible()) {   // closed: the user opens it again
        lists_[copy]->show();
        use(copy);
        settle(copy);
    }
    const Rows post = gridRows(copy);
    const Rows before = model_, after = readRows();
    QString line = QStringLiteral("%1 (on %2)\n    grid %3").arg(a.toString(), preKey, describeRows(post));
    for (int i = askedBefore; i < dialogs_[copy].asked.size(); ++i)
        line += "\n    asked: " + dialogs_[copy].asked[i].toString();
    for (int i = toldBefore; i < dialogs_[copy].messages.size(); ++i)
        line += "\n    told: " + QString(dialogs_[copy].messages[i]).replace('\n', ' ');
    if (before != after)
        line += "\n    stored: " + describeRows(after);
    log_ << line;
    const QString fault = check(a, dialogs_[copy].asked.mid(askedBefore), pre, post, loads_[copy] != loadsBefore,
                                before, after);
    model_ = after;
    return fault;
}

QString ListRun::check(const Action &a, const QList<Asked> &asked, const Rows &pre, const Rows &post,
                       bool reloaded, const Rows &before, const Rows &after)
{
    using namespace RandomRun;
    ListCopy &m = copies_[a.copy];
    auto named = [](const Asked &q, const QString &key) { return q.text.contains("\"" + key + "\""); };
    auto overwriteAnswered = [&](const QString &key, ClashAction action) {
        for (const Asked &q : asked)
            if (q.kind == Asked::Clash && q.answer == Overwrite && q.action == action && named(q, key))
                return true;
        return false;
    };

    if (a.kind == "edit") {
        // The keystrokes land in the current row's cell, nowhere else.
        QStringList keys = pre.keys() + post.keys();
        keys.removeDuplicates();
        const int column = kind_.columns.indexOf(a.target);
        QString edited;
        for (const QString &k : std::as_const(keys)) {
            if (pre.value(k) == post.value(k))
                continue;
            if (!pre.contains(k) || !post.contains(k) || !edited.isEmpty())
                return QStringLiteral("typing into a cell changed the rows shown");
            for (int i = 0; i < kind_.columns.size(); ++i)
                if (i != column && pre[k][i] != post[k][i])
                    return QStringLiteral("typing into %1 changed %2 of %3").arg(a.target, kind_.columns[i], k);
            edited = k;
        }
        if (!edited.isEmpty()) {
            if (post[edited][column] != a.text)
                return QStringLiteral("%1 of %2 shows \"%3\" after \"%4\" was typed")
                    .arg(a.target, edited, post[edited][column], a.text);
            if (post[edited][column] != m.loaded.value(edited).value(column))
                m.typed[edited][column] = a.text;
            else
                m.typed[edited].remove(column);
        }
        if (before != after)
            return QStringLiteral("typing into a cell wrote the row before it was left");
        return QString();
    }

    QStringList keys = before.keys() + after.keys();
    keys.removeDuplicates();
    for (const QString &k : std::as_const(keys)) {
        if (before.contains(k) == after.contains(k) && before.value(k) == after.value(k))
            continue;
        if (after.contains(k)) {
            if (!m.typed.contains(k) || m.typed[k].isEmpty())
                return QStringLiteral("%1 was written, though nothing was typed into it on this screen").arg(k);
            if (after[k] != pre.value(k))
                return QStringLiteral("%1 was stored as [%2], the grid showed [%3]").arg(k, join(after[k]), join(pre.value(k)));
            if (before.value(k) != m.loaded.value(k) && !overwriteAnswered(k, ClashAction::Save))
                return QStringLiteral("%1 was written over another user's change without asking (loaded [%2], stored "
                                      "meanwhile [%3])")
                    .arg(k, join(m.loaded.value(k)), before.contains(k) ? join(before[k]) : QStringLiteral("no row"));
            m.typed.remove(k);
            m.loaded[k] = after[k];
        } else {
            bool confirmed = overwriteAnswered(k, ClashAction::Delete);
            for (const Asked &q : asked)
                if (q.kind == Asked::YesNo && q.answer == Yes && named(q, k))
                    confirmed = true;
            if (!confirmed)
                return QStringLiteral("%1 was deleted without a delete question naming it answered Evet").arg(k);
            m.typed.remove(k);
        }
    }

    // Typed text goes only where it was stored or a question was asked.
    for (auto row = m.typed.begin(); row != m.typed.end();) {
        for (auto cell = row->begin(); cell != row->end();) {
            const bool shown = post.value(row.key()).value(cell.key()) == cell.value();
            const bool stored = after.value(row.key()).value(cell.key()) == cell.value();
            if (shown && !(stored && reloaded)) {
                ++cell;
                continue;
            }
            if (!stored && !dropAnswered(asked))
                return QStringLiteral("\"%1\" typed into %2 of %3 vanished without a question that lets it go")
                    .arg(cell.value(), kind_.columns[cell.key()], row.key());
            cell = row->erase(cell);
        }
        row = row->isEmpty() ? m.typed.erase(row) : std::next(row);
    }

    if (reloaded) {
        // Rows read again show what is stored.
        for (auto it = post.begin(); it != post.end(); ++it) {
            if (m.typed.contains(it.key()))
                continue;
            if (!after.contains(it.key()) || after[it.key()] != it.value())
                return QStringLiteral("after reading the rows again the grid shows %1 as [%2], stored is [%3]")
                    .arg(it.key(), join(it.value()), join(after.value(it.key())));
            m.loaded[it.key()] = it.value();
        }
    }
    return QString();
}

} // namespace RandomRun
