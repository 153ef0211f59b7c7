/*
 * Keeps the per-user menu permission lists and the template they are created from. `templateRows`
 * flattens the menu `mm2` into pre-order rows, where SIRA is the position and SAYISI counts
 * sub-items; `writeTemplate` stores these rows in YETKALIP and `readTemplate` reads them back in
 * SIRA order. `openList` reads the `yet` rows of one company and user, first copying them from the
 * template when there are none. `PermissionTree` turns those rows into a tree of check states that
 * spread down to descendants and up to ancestors. `saveList` writes the tree back inside one
 * transaction, updating only changed rows and inserting missing ones from the template.
 */
#include "admin/permissions.h"

#include "data/changelog.h"
#include "data/dberror.h"
#include "data/record.h"
#include "data/transaction.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ruvo {

namespace {

// Name and caption of the root row, which sits at SIRA 0 above every top-level menu entry.
const QString kRoot = QStringLiteral("ANS");
// Index i here matches `ListRow::rights[i]`, the tree column `Yazdirma + i` and `codes[i]` in
// `saveList`, so this order must not change.
const char *const kRightColumns[] = {"YAZDIRMA", "SILME", "DUZENLEME", "IPTAL"};

ColumnDesc column(const char *name, ColumnKind kind, int width = 0)
{
    return {QLatin1String(name), kind, width, QString(), false};
}

Status failed(const QSqlQuery &q) { return dbFailure(q); }

// Separators ("-"), items with an empty caption and hidden items are written with VIS 0, and
// nothing below them is written.
bool shownInTree(const MenuItem &item)
{
    return item.visible && !item.caption.isEmpty() && item.caption != QLatin1String("-");
}

// Appends in pre-order, so SIRA equals the row's position. A hidden item keeps its full SAYISI,
// but its children are absent; the tree builder never enters a row whose VIS is not 1, so that
// count is not used.
void walk(const QVector<MenuItem> &items, QVector<TemplateRow> &rows)
{
    for (const MenuItem &item : items) {
        const bool shown = shownInTree(item);
        // Captions are cut to 255 characters here.
        rows.append({int(rows.size()), item.name, int(item.items.size()), shown ? 1 : 0, item.caption.left(255)});
        if (shown)
            walk(item.items, rows);
    }
}

// Prepares `sql` and binds the list's key.
Status prepareForList(QSqlQuery &q, const QString &sql, const ListKey &key)
{
    // Every statement passed here must carry both the :XKULLANICI and :XSIRKOD placeholders.
    if (!q.prepare(sql))
        return failed(q);
    q.bindValue(QStringLiteral(":XKULLANICI"), key.user);
    q.bindValue(QStringLiteral(":XSIRKOD"), key.company);
    return Status();
}

} // namespace

// Any code other than "E" or "Y", including an empty one, reads as Unchecked.
int stateOfCode(const QString &code)
{
    if (code == QLatin1String("E"))
        return Checked;
    if (code == QLatin1String("Y"))
        return PartlyChecked;
    return Unchecked;
}

// Unchecked, NeverSet and any other state all store as "H", so the round trip turns NeverSet into
// Unchecked.
QString codeOfState(int state)
{
    switch (state) {
    case Checked: return QStringLiteral("E");
    case PartlyChecked: return QStringLiteral("Y");
    default: return QStringLiteral("H");
    }
}

const TableDesc &yetkalipTable()
{
    // Keyed by MENUADI alone, so menu component names must be unique across the whole menu.
    static const TableDesc desc(QStringLiteral("YETKALIP"), {
        column("SIRA", ColumnKind::SmallInt),
        column("MENUADI", ColumnKind::Text, 80),
        column("SAYISI", ColumnKind::SmallInt),
        column("VIS", ColumnKind::SmallInt),
        column("CAPTION", ColumnKind::Text, 150),
    }, {QStringLiteral("MENUADI")});
    return desc;
}

const TableDesc &yetTable()
{
    // Keyed by company, user and menu name; `openList` relies on this key to detect a list created
    // concurrently.
    static const TableDesc desc(QStringLiteral("yet"), {
        column("SIRKOD", ColumnKind::Text, 3),
        column("KULLANICI", ColumnKind::SmallInt),
        column("MENUADI", ColumnKind::Text, 255),
        column("DURUM", ColumnKind::SmallInt),
        column("SAYISI", ColumnKind::SmallInt),
        column("VIS", ColumnKind::SmallInt),
        column("CAPTION", ColumnKind::Text, 150),
        column("SIRA", ColumnKind::SmallInt),
        column("YAZDIRMA", ColumnKind::Text, 1),
        column("SILME", ColumnKind::Text, 1),
        column("DUZENLEME", ColumnKind::Text, 1),
        column("IPTAL", ColumnKind::Text, 1),
        column("RESERVED", ColumnKind::Text, 1),
    }, {QStringLiteral("SIRKOD"), QStringLiteral("KULLANICI"), QStringLiteral("MENUADI")});
    return desc;
}

// ---- template -------------------------------------------------------------

QVector<TemplateRow> templateRows(const QVector<MenuItem> &menu)
{
    // The root row carries the number of top-level entries, and it is VIS 1 so that the tree
    // builder starts from it.
    QVector<TemplateRow> rows{{0, kRoot, int(menu.size()), 1, kRoot}};
    walk(menu, rows);
    return rows;
}

Status writeTemplate(const QSqlDatabase &db, const QVector<TemplateRow> &rows)
{
    // The delete and all inserts commit together, so readers never see a half-written template.
    Transaction transaction(db);
    if (Status s = transaction.begin(); !s)
        return s;
    QSqlQuery q(db);
    // Every old row goes first, so the template holds exactly the rows passed in.
    if (!q.exec(QStringLiteral("delete from YETKALIP")))
        return failed(q);
    if (!q.prepare(yetkalipTable().insertSql()))
        return failed(q);
    Record record(yetkalipTable());
    for (const TemplateRow &row : rows) {
        record.setValue(QStringLiteral("SIRA"), row.SIRA);
        record.setValue(QStringLiteral("MENUADI"), row.MENUADI);
        record.setValue(QStringLiteral("SAYISI"), row.SAYISI);
        record.setValue(QStringLiteral("VIS"), row.VIS);
        record.setValue(QStringLiteral("CAPTION"), row.CAPTION);
        record.cutToWidth();
        record.bindTo(q);
        if (!q.exec())
            return failed(q);
    }
    // One changelog entry covers the whole rewrite and gives the row count, not one entry per row.
    if (Status s = changelog::recordMany(db, yetkalipTable().name(), QString(), changelog::updateName(),
                                         QStringLiteral("şablon yeniden yazıldı: %1 satır").arg(rows.size()));
        !s)
        return s;
    return transaction.commit();
}

Result<QVector<TemplateRow>> readTemplate(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Ordering by SIRA restores the pre-order that `PermissionTree::add` depends on.
    if (!q.exec(QStringLiteral("select * from YETKALIP order by SIRA")))
        return failed(q);
    const QSqlRecord r = q.record();
    // Column positions are resolved once, before the loop, rather than once per row.
    const int sira = r.indexOf("SIRA"), menuadi = r.indexOf("MENUADI"), sayisi = r.indexOf("SAYISI"),
              vis = r.indexOf("VIS"), caption = r.indexOf("CAPTION");
    QVector<TemplateRow> rows;
    while (q.next())
        rows.append({q.value(sira).toInt(), q.value(menuadi).toString(), q.value(sayisi).toInt(),
                     q.value(vis).toInt(), q.value(caption).toString()});
    return rows;
}

// ---- lists ----------------------------------------------------------------

Result<int> listUserCode(const QString &kodu)
{
    bool ok = false;
    // For example " 12 " gives 12, while "abc", "-1" and "40000" are refused; the bounds are the
    // SmallInt range of the KULLANICI column.
    const int code = kodu.trimmed().toInt(&ok, 10);
    if (!ok || code < 0 || code > 32767) {
        return Status::failure(
            QStringLiteral("\"%1\" kullanıcı kodu bir tam sayı değil (0 ile 32767 arası).\n"
                           "Yetki listeleri yalnızca sayı kodlu kullanıcılar için tutulur.")
                .arg(kodu));
    }
    return code;
}

Result<QVector<ListRow>> readList(const QSqlDatabase &db, const ListKey &key, bool lockRows)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // With lockRows, "for update" holds the list's rows until the caller's transaction ends.
    if (Status s = prepareForList(q, lockRows ? sql::permissionList + QStringLiteral(" for update") : sql::permissionList,
                                  key);
        !s)
        return s;
    if (!q.exec())
        return failed(q);
    const QSqlRecord r = q.record();
    const int menuadi = r.indexOf("MENUADI"), durum = r.indexOf("DURUM"), sayisi = r.indexOf("SAYISI"),
              vis = r.indexOf("VIS"), caption = r.indexOf("CAPTION");
    int rights[4];
    for (int i = 0; i < 4; ++i)
        rights[i] = r.indexOf(QLatin1String(kRightColumns[i]));
    QVector<ListRow> rows;
    while (q.next()) {
        ListRow row{q.value(menuadi).toString(), q.value(durum).toInt(), q.value(sayisi).toInt(),
                    q.value(vis).toInt(), q.value(caption).toString(), {}};
        for (int i = 0; i < 4; ++i)
            row.rights[i] = q.value(rights[i]).toString();
        rows.append(row);
    }
    return rows;
}

Result<QVector<ListRow>> openList(const QSqlDatabase &db, const ListKey &key)
{
    Result<QVector<ListRow>> rows = readList(db, key);
    // A read error or a non-empty list is returned as it is; only an empty list is created from
    // the template.
    if (!rows || !rows->isEmpty())
        return rows;
    Transaction transaction(db);
    if (Status s = transaction.begin(); !s)
        return s;
    QSqlQuery q(db);
    // Visible template rows get DURUM 2 and the others DURUM 1; CAPTION, VIS, SIRA and SAYISI are
    // copied from YETKALIP.
    if (Status s = prepareForList(q, QStringLiteral(
            "insert into yet (KULLANICI, MENUADI, CAPTION, VIS, SIRA, SAYISI, SIRKOD, DURUM) "
            "select :XKULLANICI, MENUADI, CAPTION, VIS, SIRA, SAYISI, :XSIRKOD, "
            "case when VIS = 1 then 2 else 1 end from YETKALIP order by SIRA"), key); !s)
        return s;
    if (!q.exec()) {
        const Status s = failed(q);
        // A duplicate key means the (SIRKOD, KULLANICI, MENUADI) rows already exist, so every
        // other failure is returned unchanged.
        if (s.fault() != Fault::DuplicateKey)
            return s;
        // Another administrator created the list meanwhile: it is read as
        // they stored it, not created a second time.
        transaction.rollback();
        return readList(db, key);
    }
    // The changelog row is keyed as "company / user", and its text gives the number of rows
    // inserted.
    if (Status s = changelog::recordMany(db, yetTable().name(), QStringLiteral("%1 / %2").arg(key.company).arg(key.user),
                                         changelog::insertName(),
                                         QStringLiteral("şablondan %1 satır").arg(q.numRowsAffected()));
        !s)
        return s;
    if (Status s = transaction.commit(); !s)
        return s;
    // The list is read again after the commit, so the caller gets the rows as stored.
    return readList(db, key);
}

// ---- tree -----------------------------------------------------------------

PermissionTree::PermissionTree(const QVector<ListRow> &rows)
{
    // Shared by every recursive call of `add`; it walks the rows once in order.
    int cursor = 0;
    if (!rows.isEmpty())
        add(rows, cursor, -1, 0);
    removeEmptyItems();
    link();
}

// Adds the row under the cursor with its sub-items; the cursor is left on
// the last row consumed.
void PermissionTree::add(const QVector<ListRow> &rows, int &cursor, int parent, int level)
{
    const ListRow &row = rows[cursor];
    // A hidden row, the root included, adds nothing and only moves the cursor.
    if (row.VIS != 1) {
        ++cursor;
        return;
    }
    Node node;
    node.name = row.MENUADI;
    node.caption = row.CAPTION;
    node.text = row.CAPTION;
    // Only the first "&" is removed: "Dosya &Aç" becomes "Dosya Aç", and "A&&B" becomes "A&B".
    if (const int amp = node.text.indexOf(QLatin1Char('&')); amp >= 0)
        node.text.remove(amp, 1);
    node.parent = parent;
    node.level = level;
    node.states[Check] = row.DURUM;
    for (int i = 0; i < 4; ++i)
        node.states[Yazdirma + i] = stateOfCode(row.rights[i]);
    // The index is taken before the append, so the node's children receive their parent's final
    // position.
    const int self = int(nodes_.size());
    nodes_.append(node);
    // Each of the SAYISI sub-rows advances the cursor; when the rows run out, building stops
    // quietly.
    for (int n = 0; n < row.SAYISI; ++n) {
        if (++cursor >= rows.size())
            return;
        if (rows[cursor].VIS == 1)
            add(rows, cursor, self, level + 1);
    }
}

// Items whose caption is empty or "-" go, with everything below them, from
// the check tree, the names and the grid alike, so that node i stays row i.
void PermissionTree::removeEmptyItems()
{
    // Maps an old node index to its kept index; -1 marks a dropped node.
    QVector<int> newIndex(nodes_.size(), -1);
    QVector<Node> kept;
    for (int i = 0; i < nodes_.size(); ++i) {
        Node node = nodes_[i];
        const bool empty = node.text.isEmpty() || node.text == QLatin1String("-");
        // In pre-order a parent always comes before its child, so `newIndex[parent]` is already
        // known. A dropped parent therefore drops its whole subtree.
        if (empty || (node.parent >= 0 && newIndex[node.parent] < 0))
            continue;
        node.parent = node.parent >= 0 ? newIndex[node.parent] : -1;
        newIndex[i] = int(kept.size());
        kept.append(node);
    }
    nodes_ = kept;
}

void PermissionTree::link()
{
    for (Node &node : nodes_)
        node.children.clear();
    // Children lists are rebuilt from the parent links in ascending order, so the last child is
    // the one whose subtree ends last.
    for (int i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].parent >= 0)
            nodes_[nodes_[i].parent].children.append(i);
    // Pre-order: a node's descendants are the nodes up to the next one that
    // is not below it.
    for (int i = int(nodes_.size()) - 1; i >= 0; --i) {
        const QVector<int> &children = nodes_[i].children;
        // For nodes 0 (children 1 and 3), 1 (child 2), 2 and 3: end[3]=4, end[2]=3, end[1]=3 and
        // end[0]=4.
        nodes_[i].end = children.isEmpty() ? i + 1 : nodes_[children.last()].end;
    }
}

QString PermissionTree::gridCaption(int node) const
{
    const Node &n = nodes_[node];
    // Only captions of two or more characters are indented. At level 2, "&Stok" becomes " -  -
    // &Stok"; the "&" is kept.
    if (n.caption.size() < 2)
        return n.caption;
    return QStringLiteral(" - ").repeated(n.level) + n.caption;
}

void PermissionTree::propagate(int column, int node)
{
    const int state = nodes_[node].states[column];
    // Every descendant, and not only the direct children, takes the node's state.
    for (int d = node + 1; d < nodes_[node].end; ++d)
        nodes_[d].states[column] = state;
    // Ancestors are recomputed bottom-up, so each parent sees the already updated state of its
    // lower levels.
    for (int p = nodes_[node].parent; p >= 0; p = nodes_[p].parent) {
        int unchecked = 0, checked = 0;
        for (int child : nodes_[p].children) {
            const int s = nodes_[child].states[column];
            unchecked += s == Unchecked || s == NeverSet;
            checked += s == Checked;
        }
        // For example, children Checked, Checked and Unchecked give PartlyChecked; NeverSet
        // children count as unchecked.
        const int k = int(nodes_[p].children.size());
        // Every other mix, children that are all partly checked included,
        // makes the parent partly checked.
        nodes_[p].states[column] = unchecked == k ? Unchecked : checked == k ? Checked : PartlyChecked;
    }
}

void PermissionTree::changeCheck(int node, int state)
{
    // Checking a row sets the same state in all four rights columns too, and each column spreads
    // separately.
    nodes_[node].states[Check] = state;
    propagate(Check, node);
    for (int column = Yazdirma; column <= Iptal; ++column) {
        nodes_[node].states[column] = state;
        propagate(column, node);
    }
}

void PermissionTree::cycleRight(int node, int column)
{
    int &s = nodes_[node].states[column];
    // PartlyChecked and NeverSet both become Checked on a click; only Checked becomes Unchecked.
    s = s == Checked ? Unchecked : Checked;
    propagate(column, node);
}

// ---- save -----------------------------------------------------------------

Result<SaveOutcome> saveList(const QSqlDatabase &db, const ListKey &key, const PermissionTree &tree)
{
    Transaction transaction(db);
    if (Status s = transaction.begin(); !s)
        return s;
    // The list's rows stay as read until the writes below are committed.
    const Result<QVector<ListRow>> stored = readList(db, key, true);
    if (!stored)
        return stored.status();
    // NoList means the list was never opened, so it is not created here. Nothing means the tree
    // has no nodes to write.
    if (stored->isEmpty())
        return SaveOutcome::NoList;
    if (tree.isEmpty())
        return SaveOutcome::Nothing;

    // The pointers point into `stored`, which is const and lives until the function returns, so
    // they stay valid throughout the loop.
    QHash<QString, const ListRow *> byName;
    for (const ListRow &row : *stored)
        byName.insert(row.MENUADI, &row);
    QHash<QString, TemplateRow> templateByName;   // read when first needed
    bool templateRead = false;

    QSqlQuery update(db), insert(db);
    if (Status s = prepareForList(update, QStringLiteral(
            "update yet set YAZDIRMA=:YAZDIRMA, SILME=:SILME, DUZENLEME=:DUZENLEME, IPTAL=:IPTAL, DURUM=:DURUM "
            "where KULLANICI=:XKULLANICI and SIRKOD=:XSIRKOD and MENUADI=:MENUADI"), key); !s)
        return s;
    if (!insert.prepare(yetTable().insertSql()))
        return failed(insert);
    Record added(yetTable());

    for (int i = 0; i < tree.size(); ++i) {
        std::array<QString, 4> codes;
        for (int c = 0; c < 4; ++c)
            codes[c] = codeOfState(tree.state(i, PermissionTree::Yazdirma + c));
        const int durum = tree.state(i);
        if (const ListRow *row = byName.value(tree.name(i))) {
            // Rows whose DURUM and four codes already match are neither written nor logged.
            if (row->rights == codes && row->DURUM == durum)
                continue;
            for (int c = 0; c < 4; ++c)
                update.bindValue(QStringLiteral(":") + QLatin1String(kRightColumns[c]), codes[c]);
            update.bindValue(QStringLiteral(":DURUM"), durum);
            update.bindValue(QStringLiteral(":MENUADI"), tree.name(i));
            if (!update.exec())
                return failed(update);
            // The before and after records carry the key and every changed column, so the
            // changelog can show the difference.
            Record before(yetTable()), after(yetTable());
            for (Record *r : {&before, &after}) {
                r->setValue(QStringLiteral("SIRKOD"), key.company);
                r->setValue(QStringLiteral("KULLANICI"), key.user);
                r->setValue(QStringLiteral("MENUADI"), row->MENUADI);
            }
            before.setValue(QStringLiteral("DURUM"), row->DURUM);
            after.setValue(QStringLiteral("DURUM"), durum);
            for (int c = 0; c < 4; ++c) {
                before.setValue(QLatin1String(kRightColumns[c]), row->rights[c]);
                after.setValue(QLatin1String(kRightColumns[c]), codes[c]);
            }
            if (Status s = changelog::record(db, &before, &after); !s)
                return s;
            continue;
        }
        // The template is read at most once, and only when the tree has a node that the stored
        // list lacks.
        if (!templateRead) {
            const Result<QVector<TemplateRow>> rows = readTemplate(db);
            if (!rows)
                return rows.status();
            for (const TemplateRow &t : *rows)
                templateByName.insert(t.MENUADI, t);
            templateRead = true;
        }
        const auto t = templateByName.constFind(tree.name(i));
        // A tree node that is in neither the list nor the template stops the save before the
        // commit.
        if (t == templateByName.cend())
            return SaveOutcome::Unmatched;
        // The record is reused for each insert, so it is cleared to keep values of the previous
        // row from leaking into the next.
        added.clear();
        added.setValue(QStringLiteral("KULLANICI"), key.user);
        added.setValue(QStringLiteral("SIRKOD"), key.company);
        added.setValue(QStringLiteral("MENUADI"), t->MENUADI);
        added.setValue(QStringLiteral("CAPTION"), t->CAPTION);
        added.setValue(QStringLiteral("VIS"), t->VIS);
        added.setValue(QStringLiteral("SAYISI"), t->SAYISI);
        added.setValue(QStringLiteral("DURUM"), durum);
        for (int c = 0; c < 4; ++c)
            added.setValue(QLatin1String(kRightColumns[c]), codes[c]);
        added.bindTo(insert);
        if (!insert.exec())
            return failed(insert);
        if (Status s = changelog::record(db, nullptr, &added); !s)
            return s;
    }
    if (Status s = transaction.commit(); !s)
        return s;
    // Saved is returned only after every update, insert and changelog entry has been committed
    // together.
    return SaveOutcome::Saved;
}

} // namespace ruvo
