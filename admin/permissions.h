#pragma once
#include "admin/mm2.h"
#include "data/status.h"
#include "data/tabledesc.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <array>

namespace ruvo {

// Check states of the tree's items, of the stored DURUM and of the four
// rights while on screen. NeverSet only occurs for a right that was never
// given a value and counts as unchecked.
enum CheckState : int { NeverSet = 0, Unchecked = 1, Checked = 2, PartlyChecked = 3 };

// The stored right codes: "E" checked, "Y" partly checked, "H" unchecked.
// Anything else read from the table counts as unchecked.
int stateOfCode(const QString &code);
QString codeOfState(int state);

// Table descriptions of the template and of the permission lists.
const TableDesc &yetkalipTable();
const TableDesc &yetTable();

// One row of the template YETKALIP.
struct TemplateRow {
    int SIRA = 0;
    QString MENUADI;
    int SAYISI = 0;
    int VIS = 0;
    QString CAPTION;
};

// The template rows of a menu in pre-order: the root "ANS" (SIRA 0), then
// each item, a shown item directly followed by its sub-items. Hidden items
// and separators get VIS 0 and their sub-items are left out.
QVector<TemplateRow> templateRows(const QVector<MenuItem> &menu);

// Replaces the stored template by `rows` in one transaction: on any error
// the old template stays whole.
Status writeTemplate(const QSqlDatabase &db, const QVector<TemplateRow> &rows);
// The stored template in SIRA order.
Result<QVector<TemplateRow>> readTemplate(const QSqlDatabase &db);

// Identifies one permission list: a user of a company.
struct ListKey {
    int user = -1;    // KULLANICI: the user's code as a whole number; -1 for none
    QString company;  // SIRKOD, compared as text
    bool operator==(const ListKey &o) const { return user == o.user && company == o.company; }
    bool operator!=(const ListKey &o) const { return !(*this == o); }
};

// The user code (`KODU`) as the whole number its list is kept under;
// refused with a message when it is not a whole number the list can hold.
Result<int> listUserCode(const QString &kodu);

// One row of a permission list (table yet), as read.
struct ListRow {
    QString MENUADI;
    int DURUM = Unchecked;
    int SAYISI = 0;
    int VIS = 0;
    QString CAPTION;
    std::array<QString, 4> rights;   // YAZDIRMA, SILME, DUZENLEME, IPTAL as stored
};

namespace sql {
// Reads one list in the order its rows were created; rows added later
// without a sequence number come last.
inline const QString permissionList = QStringLiteral(
    "select * from yet where KULLANICI=:XKULLANICI and SIRKOD=:XSIRKOD order by SIRA is null, SIRA");
} // namespace sql

// The list of `key`, in order. `lockRows`: inside a transaction, its rows
// stay as read until the transaction ends.
Result<QVector<ListRow>> readList(const QSqlDatabase &db, const ListKey &key, bool lockRows = false);
// The same, created from the template first when the list has no rows: one
// row per template row, items shown in the tree checked, the others not,
// rights empty.
Result<QVector<ListRow>> openList(const QSqlDatabase &db, const ListKey &key);

// The tree of one list: its shown items in pre-order, each with its name,
// its caption, its check state and its four rights. Node i is the i-th item
// of the check tree, of the name tree and of the rights grid alike.
class PermissionTree {
public:
    // State columns of a node: the check box, then the four rights.
    enum Column { Check = 0, Yazdirma = 1, Silme = 2, Duzenleme = 3, Iptal = 4 };
    static constexpr int ColumnCount = 5;

    PermissionTree() = default;
    // Builds the tree from a list in stored order, its root row first, each
    // row's SAYISI telling how many of the following rows (subtrees of shown
    // rows counted as one) are its sub-items. Rows not shown are passed over.
    // Then the captions lose their first "&", and items whose caption is
    // then empty or "-" are removed with their sub-items.
    explicit PermissionTree(const QVector<ListRow> &rows);

    int size() const { return int(nodes_.size()); }
    bool isEmpty() const { return nodes_.isEmpty(); }
    const QString &name(int node) const { return nodes_[node].name; }
    const QString &text(int node) const { return nodes_[node].text; }
    // The grid's "Menü Adı": the stored caption behind one " - " per level
    // below the root (captions shorter than two characters stay bare).
    QString gridCaption(int node) const;
    int level(int node) const { return nodes_[node].level; }
    int parent(int node) const { return nodes_[node].parent; }
    const QVector<int> &children(int node) const { return nodes_[node].children; }
    int state(int node, int column = Check) const { return nodes_[node].states[column]; }

    // Sets one state and nothing else.
    void setState(int node, int column, int state) { nodes_[node].states[column] = state; }
    // Carries a node's state in one column down to all its descendants, then
    // recomputes its parents up to the top: all children unchecked gives
    // unchecked, all checked gives checked, any other mix partly checked.
    void propagate(int column, int node);
    // The user switched a node's check box to `state`: the tree follows, and
    // the node's four rights take the same state, each carried through the
    // tree in its own column.
    void changeCheck(int node, int state);
    // The user clicked a right: checked becomes unchecked, anything else
    // checked; carried through the tree in that column only.
    void cycleRight(int node, int column);

private:
    struct Node {
        QString name;     // MENUADI
        QString text;     // caption without its first "&"
        QString caption;  // caption as stored
        int parent = -1;
        int level = 0;
        int end = 0;      // one past the last descendant
        QVector<int> children;
        std::array<int, ColumnCount> states{};
    };
    void add(const QVector<ListRow> &rows, int &cursor, int parent, int level);
    void removeEmptyItems();
    void link();

    QVector<Node> nodes_;
};

// How a save ended.
enum class SaveOutcome {
    Saved,      // every item written
    Nothing,    // no item to write (an empty tree): nothing written
    NoList,     // the user has no list in that company; nothing written
    Unmatched,  // an item found neither in the list nor in the template; nothing written
};

// Writes the tree into the list of `key` in one transaction: each item's
// four rights as "E", "H" or "Y" and its check state, matched by MENUADI;
// an item missing from the list is added from the template. Rows that
// already hold those values are left alone. On any failure nothing is written.
Result<SaveOutcome> saveList(const QSqlDatabase &db, const ListKey &key, const PermissionTree &tree);

} // namespace ruvo
