#include "adresrun.h"

#include "cardkeys.h"
#include "data/card/cardbase.h"
#include "data/definitions/definitionscreen.h"
#include "data/grid/datagrid.h"
#include "data/lists/searchbox.h"
#include "registers/adres/adresdefteri.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace ruvo;

namespace RandomRun {

const QStringList AdresRun::kColumns{QStringLiteral("ADISOYADI"), QStringLiteral("ADRES"), QStringLiteral("TELEFON")};

namespace {

const QString kNumber = QStringLiteral("KAYITNO");
const QStringList kSearches{QStringLiteral("Edit1"), QStringLiteral("Edit4"), QStringLiteral("Edit5")};
// Two contacts share a name.
const QStringList kRows{QStringLiteral("1=AYŞE KILIÇ|BAHARİYE CAD.|0532"), QStringLiteral("2=AYŞE KILIÇ|MODA|"),
                        QStringLiteral("3=ŞULE ÖZ||0212"), QStringLiteral("4=CAN ALİ|KADIKÖY|0533")};

// Sends each letter to whatever has the cursor then, as the keyboard does.
void keys(const QString &text)
{
    for (const QChar c : text) {
        QWidget *to = QApplication::focusWidget();
        if (!to)
            return;
        QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QLineEdit *gridEditor(Tadresdefteri *card)
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    return editor && card->grid()->view()->isAncestorOf(editor) ? editor : nullptr;
}

} // namespace

AdresRun::AdresRun(ProgramFolder *folders[2])
{
    for (int i = 0; i < 2; ++i) {
        folders_[i] = folders[i];
        folders_[i]->context.dialogs = &dialogs_[i];
        dialogs_[i].next = [this, i](int n) { return answers_[i].next(n); };
    }
    db_ = QSqlDatabase::database(QStringLiteral("TEST"));
}

AdresRun::~AdresRun()
{
    for (auto &c : cards_)
        delete c.data();
}

bool AdresRun::reset()
{
    for (auto &c : cards_)
        delete c.data();
    if (!RandomRun::storeRows(db_, QStringLiteral("adres"), kNumber, kColumns, kRows))
        return false;
    for (int i = 0; i < 2; ++i) {
        dialogs_[i].asked.clear();
        dialogs_[i].messages.clear();
        open(i);
    }
    model_ = readRows();
    log_.clear();
    return true;
}

// A new window of the copy (the first, or the user opening it again after
// closing it), and the model's view of it.
void AdresRun::open(int copy)
{
    cards_[copy] = new Tadresdefteri(folders_[copy]->context);
    cards_[copy]->show();
    use(copy);
    copies_[copy] = AdresCopy{shownBy(copy).grid, {}};
}

Rows AdresRun::readRows() { return RandomRun::readRows(db_, QStringLiteral("adres"), kNumber, kColumns); }

AdresShown AdresRun::shownBy(int copy) const
{
    Tadresdefteri *card = cards_[copy];
    AdresShown s;
    s.current = card->record().value(kNumber).toString();
    for (const QString &c : kColumns)
        s.boxes << qobject_cast<QLineEdit *>(card->box(c))->text();
    const DataGrid *grid = card->grid();
    QWidget *focus = QApplication::focusWidget();
    s.field = grid->currentField();
    if (QLineEdit *editor = gridEditor(card)) {
        s.editing = true;
        // An open cell editor holds the current contact's text of its column.
        const int column = kColumns.indexOf(grid->currentField());
        if (column >= 0)
            s.boxes[column] = editor->text();
    }
    for (int r : grid->rowsInSourceOrder()) {
        const QString number = grid->value(r, kNumber).toString();
        if (number.isEmpty())
            continue;   // the new contact's row
        QStringList values;
        for (const QString &c : kColumns)
            values << grid->value(r, c).toString();
        s.grid[number] = values;
    }
    for (const QString &c : kColumns)
        if (focus == card->box(c))
            s.focus = c;
    for (const QString &b : kSearches)
        if (focus == card->searchBox(b))
            s.focus = b;
    if (focus && (focus == grid->view() || grid->view()->isAncestorOf(focus)))
        s.focus = QStringLiteral("grid");
    return s;
}

void AdresRun::use(int copy)
{
    Tadresdefteri *card = cards_[copy];
    if (QApplication::activeWindow() == card)
        return;
    card->activateWindow();
    QApplication::setActiveWindow(card);
    if (!QTest::qWaitForWindowActive(card))
        qWarning("the address book did not become the active window");
}

Action AdresRun::nextAction(QRandomGenerator &random) const
{
    Action a;
    a.copy = random.bounded(100) < 65 ? 0 : 1;
    static const struct {
        const char *kind;
        int weight;
    } kinds[] = {{"type", 20}, {"key", 10}, {"click", 8}, {"Enter", 5}, {"Tab", 5}, {"search", 8}, {"row", 8},
                 {"cell", 8},  {"Down", 6}, {"F2", 8},    {"Kaydet", 3}, {"F3", 4},  {"Sil", 2},    {"Esc", 3}};
    int total = 0;
    for (const auto &k : kinds)
        total += k.weight;
    int pick = int(random.bounded(total));
    for (const auto &k : kinds) {
        if (pick < k.weight) {
            a.kind = QString::fromLatin1(k.kind);
            break;
        }
        pick -= k.weight;
    }
    const QString column = kColumns[int(random.bounded(int(kColumns.size())))];
    if (a.kind == "type" || a.kind == "cell") {
        a.target = column;
        a.text = RandomRun::letters(random, 4);
    } else if (a.kind == "key") {
        a.text = RandomRun::letters(random, 2);
    } else if (a.kind == "click") {
        a.target = random.bounded(4) == 0 ? kSearches[int(random.bounded(3))] : column;
    } else if (a.kind == "search") {
        a.target = kSearches[int(random.bounded(3))];
        a.text = random.bounded(3) == 0 ? QString() : RandomRun::letters(random, 1);
    } else if (a.kind == "row") {
        a.target = QString::number(random.bounded(5));
    }
    return a;
}

void AdresRun::perform(int copy, const Action &a)
{
    Tadresdefteri *card = cards_[copy];
    DataGrid *grid = card->grid();
    QTreeView *view = grid->view();
    auto boxOf = [card](const QString &target) -> QWidget * {
        return kSearches.contains(target) ? static_cast<QWidget *>(card->searchBox(target)) : card->box(target);
    };
    if (a.kind == "click") {
        QTest::mouseClick(boxOf(a.target), Qt::LeftButton);
    } else if (a.kind == "type") {
        QWidget *box = boxOf(a.target);
        QTest::mouseClick(box, Qt::LeftButton);
        if (box->hasFocus())
            CardKeys::typeText(box, a.text);   // over what the box held
    } else if (a.kind == "key") {
        keys(a.text);
    } else if (a.kind == "search") {
        auto *box = qobject_cast<QLineEdit *>(boxOf(a.target));
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        if (a.text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        keys(a.text);
    } else if (a.kind == "row") {
        const QVector<int> order = grid->rowsInViewOrder();
        const QModelIndex index = view->model()->index(a.target.toInt() % int(order.size()), 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    } else if (a.kind == "cell") {
        // Typing into the grid's current cell opens its editor.
        if (grid->currentRow() < 0)
            return;
        if (!gridEditor(card)) {
            view->setFocus(Qt::OtherFocusReason);
            grid->setCurrentField(a.target);
        }
        keys(a.text);
    } else if (a.kind == "Down") {
        // Down on the last row (the new contact) would add a row: Up instead.
        const QVector<int> order = grid->rowsInViewOrder();
        const bool down = order.indexOf(grid->currentRow()) + 1 < order.size();
        QWidget *to = gridEditor(card) ? QApplication::focusWidget() : view;
        if (to == view)
            view->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(to, down ? Qt::Key_Down : Qt::Key_Up);
    } else if (a.kind == "Kaydet" || a.kind == "Sil") {
        QTest::mouseClick(card->button(a.kind == "Kaydet" ? "dxButton1" : "dxButton2"), Qt::LeftButton);
    } else {
        const int key = a.kind == "Enter" ? Qt::Key_Return
                        : a.kind == "Tab" ? Qt::Key_Tab
                        : a.kind == "F2"  ? Qt::Key_F2
                        : a.kind == "F3"  ? Qt::Key_F3
                                          : Qt::Key_Escape;
        CardKeys::press(key, card);
    }
}

QString AdresRun::run(QList<Action> &actions, QRandomGenerator *random, int steps)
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

QString AdresRun::step(const Action &a)
{
    const int copy = a.copy;
    const AdresShown pre = shownBy(copy);
    const int askedBefore = dialogs_[copy].asked.size(), toldBefore = dialogs_[copy].messages.size();
    const QString searchedBefore = a.kind == "search" ? cards_[copy]->searchBox(a.target)->text() : QString();
    perform(copy, a);
    // A search box whose text did not change does not search.
    searched_ = a.kind == "search" && cards_[copy] && cards_[copy]->searchBox(a.target)->text() != searchedBefore;
    for (int i = 0; i < 3; ++i)   // a row left in the grid is saved from the event loop
        QCoreApplication::processEvents();
    const bool closed = !cards_[copy] || !cards_[copy]->isVisible();
    if (closed) {
        delete cards_[copy].data();
        QCoreApplication::processEvents();
    }
    const QList<Asked> asked = dialogs_[copy].asked.mid(askedBefore);
    const QStringList told = dialogs_[copy].messages.mid(toldBefore);
    const Rows before = model_, after = readRows();
    AdresShown post;
    if (!closed)
        post = shownBy(copy);
    QString line = QStringLiteral("%1 (on %2 [%3], cursor %4)\n    -> %5 [%6], cursor %7")
                       .arg(a.toString(), pre.current, join(pre.boxes), pre.focus, closed ? "closed" : post.current,
                            join(post.boxes), post.focus);
    for (const Asked &q : asked)
        line += "\n    asked: " + q.toString();
    for (const QString &t : told)
        line += "\n    told: " + QString(t).replace('\n', ' ');
    if (before != after)
        line += "\n    stored: " + describeRows(after);
    log_ << line;
    QString fault = check(a, asked, told, pre, post, before, after);
    model_ = after;
    if (fault.isEmpty() && closed) {
        // The typed text of a closed window went with a question; the user
        // opens the address book again.
        for (auto it = copies_[copy].typed.cbegin(); it != copies_[copy].typed.cend() && fault.isEmpty(); ++it)
            for (auto cell = it->cbegin(); cell != it->cend(); ++cell)
                if (!after.value(it.key()).contains(cell.value()) && asked.isEmpty())
                    fault = QStringLiteral("closing dropped \"%1\" typed into %2 without a question")
                                .arg(cell.value(), kColumns[cell.key()]);
        open(copy);
    }
    return fault;
}

QString AdresRun::check(const Action &a, const QList<Asked> &asked, const QStringList &told, const AdresShown &pre,
                        const AdresShown &post, const Rows &before, const Rows &after)
{
    AdresCopy &m = copies_[a.copy];
    const bool closed = post.boxes.isEmpty();
    const QStringList empty(kColumns.size(), QString());

    // "Vazgeç" ends the command: nothing more is asked.
    for (int i = 0; i + 1 < asked.size(); ++i)
        if (asked[i].kind == Asked::Clash && asked[i].answer == Vazgec)
            return QStringLiteral("the command went on after \"Vazgeç\" to: %1").arg(asked[i + 1].toString());

    // Questions whose either answer lets the typed contact go (saved or dropped).
    bool lettingGo = dropAnswered(asked), overwrite = false, saveAnswered = false, deleteAnswered = false;
    for (const Asked &q : asked) {
        const bool aboutTyped = q.text == Tadresdefteri::kUnsavedOnSearch || q.text == DefinitionScreen::kSaveOnClose;
        if (q.kind == Asked::YesNo && aboutTyped)
            lettingGo = true;
        if (q.kind == Asked::YesNo && aboutTyped && q.answer == Yes)
            saveAnswered = true;
        if (q.kind == Asked::YesNo && q.text == CardBase::deleteQuestion() && q.answer == Yes)
            deleteAnswered = true;
        if (q.kind == Asked::Clash && q.answer == Overwrite)
            overwrite = true;
    }
    const bool typing = (a.kind == "type" || a.kind == "key" || a.kind == "cell")
                        && !kSearches.contains(a.kind == "key" ? pre.focus : QString());
    const bool saveCommand = a.kind == "F2" || a.kind == "Kaydet" || saveAnswered
                             || a.kind == "row" || a.kind == "Down"
                             // in the grid (a tree) Tab and Enter go to the next row, leaving this one
                             || ((a.kind == "Tab" || a.kind == "Enter") && pre.focus == "grid");

    // Stored contacts change only through a confirmed save or delete of the
    // contact on the screen, to what the screen showed.
    QStringList changed;
    QStringList numbers = before.keys() + after.keys();
    numbers.removeDuplicates();
    for (const QString &k : std::as_const(numbers))
        if (before.contains(k) != after.contains(k) || before.value(k) != after.value(k))
            changed << k;
    if (changed.size() > 1)
        return QStringLiteral("one action changed several contacts: %1").arg(changed.join(", "));
    for (const QString &k : std::as_const(changed)) {
        if (after.contains(k)) {
            if (!saveCommand)
                return QStringLiteral("contact %1 was written without a save").arg(k);
            const bool sameRow = k == pre.current;
            const bool newRow = !before.contains(k) && (pre.current.isEmpty() || (overwrite && !before.contains(pre.current)));
            if (!sameRow && !newRow)
                return QStringLiteral("contact %1 was written, the screen showed contact \"%2\"").arg(k, pre.current);
            if (after[k] != pre.boxes)
                return QStringLiteral("contact %1 was stored as [%2], the screen showed [%3]")
                    .arg(k, join(after[k]), join(pre.boxes));
            if (before.contains(k) && before[k] != m.loaded.value(k) && !overwrite)
                return QStringLiteral("contact %1 was written over another user's change without asking (loaded [%2], "
                                      "stored meanwhile [%3])")
                    .arg(k, join(m.loaded.value(k)), join(before[k]));
        } else {
            if (!deleteAnswered || k != pre.current)
                return QStringLiteral("contact %1 was deleted without the delete question for it answered Evet").arg(k);
            if (before[k] != m.loaded.value(k))
                return QStringLiteral("contact %1 was deleted over another user's change").arg(k);
        }
    }

    // Messages say what happened.
    for (const QString &t : told) {
        if (t == CardBase::nothingToSave() || t == CardBase::nothingToDelete()) {
            if (!pre.boxes.value(0).trimmed().isEmpty() && !(saveAnswered && a.kind == "search"))
                return QStringLiteral("\"%1\" with \"%2\" on the screen").arg(t, pre.boxes.value(0));
        } else if (t == Tadresdefteri::kRowGone) {
            if (!changed.isEmpty())
                return QStringLiteral("\"%1\", yet a contact was written").arg(t);
        } else {
            return QStringLiteral("an unknown message: \"%1\"").arg(t);
        }
    }

    if (typing && !closed) {
        // A keystroke reaches only the box with the cursor, on the contact shown.
        if (!asked.isEmpty() || before != after)
            return QStringLiteral("typing asked or wrote something");
        if (post.current != pre.current)
            return QStringLiteral("typing moved from contact \"%1\" to \"%2\"").arg(pre.current, post.current);
        for (auto it = pre.grid.cbegin(); it != pre.grid.cend(); ++it)
            if (it.key() != pre.current && post.grid.value(it.key()) != it.value())
                return QStringLiteral("typing changed contact %1, the screen showed contact \"%2\"")
                    .arg(it.key(), pre.current);
        // Keys into the grid go to its current cell (an open editor's).
        const QString into = a.kind == "type"                             ? a.target
                             : pre.focus == "grid" && (pre.editing || a.kind == "key") ? pre.field
                             : a.kind == "key"                            ? pre.focus
                                                                          : a.target;
        for (int c = 0; c < kColumns.size(); ++c) {
            if (post.boxes[c] == pre.boxes[c])
                continue;
            if (kColumns[c] != into)
                return QStringLiteral("typing \"%1\" into %2 changed %3").arg(a.text, into, kColumns[c]);
            if (!post.boxes[c].contains(a.text))
                return QStringLiteral("%1 shows \"%2\" after \"%3\" was typed").arg(into, post.boxes[c], a.text);
            if (post.boxes[c] != (pre.current.isEmpty() ? empty : m.loaded.value(pre.current, empty))[c])
                m.typed[pre.current][c] = post.boxes[c];
            else
                m.typed[pre.current].remove(c);
        }
        if (a.kind == "type" && post.boxes[kColumns.indexOf(a.target)] != a.text && post.focus == a.target)
            return QStringLiteral("%1 shows \"%2\" after \"%3\" was typed")
                .arg(a.target, post.boxes[kColumns.indexOf(a.target)], a.text);
        return QString();
    }
    if (closed)
        return QString();

    // The cursor stays where the user works: in the search box after a
    // search, in the grid after Down.
    if (a.kind == "search" && post.focus != a.target)
        return QStringLiteral("after the search the cursor is in \"%1\"").arg(post.focus);
    if (a.kind == "Down" && pre.focus == "grid" && post.focus != "grid" && asked.isEmpty() && told.isEmpty())
        return QStringLiteral("after Down in the grid the cursor is in \"%1\"").arg(post.focus);

    // Typed text goes only where it was stored or a question let it go
    // (Esc in an open cell editor takes back that cell).
    const bool cellTakenBack = a.kind == "Esc" && pre.focus == "grid";
    for (auto contact = m.typed.begin(); contact != m.typed.end();) {
        for (auto cell = contact->begin(); cell != contact->end();) {
            const bool shown = post.current == contact.key() && post.boxes[cell.key()] == cell.value();
            bool stored = !contact.key().isEmpty() && after.value(contact.key()).value(cell.key()) == cell.value();
            for (const QString &k : std::as_const(changed))
                if (contact.key().isEmpty() && !before.contains(k) && after.value(k).value(cell.key()) == cell.value())
                    stored = true;
            if (shown && !stored) {
                ++cell;
                continue;
            }
            if (!shown && !stored && !lettingGo && !cellTakenBack)
                return QStringLiteral("\"%1\" typed into %2 of contact \"%3\" vanished without a question that lets it "
                                      "go")
                    .arg(cell.value(), kColumns[cell.key()], contact.key());
            cell = contact->erase(cell);
        }
        contact = contact->isEmpty() ? m.typed.erase(contact) : std::next(contact);
    }

    // A search reads the contacts again: the grid shows them as stored.
    if (searched_ && asked.isEmpty() && told.isEmpty())
        for (auto it = post.grid.cbegin(); it != post.grid.cend(); ++it)
            if (!m.typed.contains(it.key()) && after.value(it.key()) != it.value())
                return QStringLiteral("after the search the grid shows contact %1 as [%2], stored is [%3]")
                    .arg(it.key(), join(it.value()), join(after.value(it.key())));

    // What the screen now holds as read: every column it shows as stored,
    // the typed ones aside.
    for (auto it = post.grid.cbegin(); it != post.grid.cend(); ++it) {
        if (!after.contains(it.key()))
            continue;
        QStringList &loaded = m.loaded[it.key()];
        if (loaded.size() != kColumns.size())
            loaded = after[it.key()];
        for (int c = 0; c < kColumns.size(); ++c)
            if (!m.typed.value(it.key()).contains(c) && it.value()[c] == after[it.key()][c])
                loaded[c] = after[it.key()][c];
    }
    return QString();
}

} // namespace RandomRun
