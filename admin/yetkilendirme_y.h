#pragma once
#include "admin/permissions.h"
#include "data/companies.h"
#include "data/context.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ruvo {

class DataGrid;
class LookupBox;

// The permission editor "Kullanıcı Yetkilendirme": the administrator picks a
// company and one of its users, ticks or clears the items of that user's
// permission tree and saves. The window frees itself when closed.
class Tyetkilendirme_y : public QWidget {
    Q_OBJECT
public:
    explicit Tyetkilendirme_y(const Context &context, QWidget *parent = nullptr);

    LookupBox *sirketBox = nullptr;     // "Şirket Adı"
    LookupBox *kullaniciBox = nullptr;  // "Kullanıcı"
    QLabel *yukleniyor = nullptr;       // shown while a list loads
    QPushButton *kaydet = nullptr;      // "Kaydet"
    QPushButton *cikis = nullptr;       // "Çıkış"
    QPushButton *tabloyaYaz = nullptr;  // "Tabloya Yaz", not shown
    QTreeWidget *tv2 = nullptr;         // the check tree
    DataGrid *GridView1 = nullptr;      // the rights grid, not shown

    // The list on screen: its key (user -1 when none) and its tree.
    const ListKey &shownList() const { return shown_; }
    const PermissionTree &tree() const { return tree_; }

    // "Tabloya Yaz": rebuilds the template from the menu.
    void buildTemplate();
    // "Kaydet".
    void save();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void readLists();
    void readUsers(const QString &sirkod);
    void companyChosen();
    void userChosen();
    void load(const ListKey &key);
    void showTree();
    void refreshStates();
    void fillGrid();
    void checkChanged(QTreeWidgetItem *item);
    void rightClicked(int row, const QString &field);
    QString chosenCompany() const;
    void message(const QString &text);
    bool listError(const Status &status);

    Context context_;
    QList<CompanyRow> companies_;
    QList<UserRow> users_;
    QString usersOf_;         // SIRKOD the user list holds the users of
    ListKey shown_;
    PermissionTree tree_;
    QList<QTreeWidgetItem *> items_;   // tv2's items, node order
    bool filling_ = false;
    bool shownOnce_ = false;
    QString lastListError_;
};

} // namespace ruvo
