#pragma once
#include "data/context.h"
#include "data/definitions/definitiontable.h"
#include "data/tabledesc.h"

#include <QVariant>
#include <QVector>
#include <QWidget>

class QAction;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace ruvo {

class DataGrid;

// What a concrete definition screen supplies; the behaviour lives in
// DefinitionScreen.
struct DefinitionSpec {
    QString name;        // object name, e.g. "avukat"
    QString caption;     // window title, e.g. "Avukat Tanımı"
    TableDesc table;     // one-column table; the column's caption labels box and grid
    int maxLength = 0;   // longest name taken; 0: the column's width
};

// A value list edited two ways at once: the box `DBEdit1` shows and edits
// the current row, and an editable grid with a navigator bar shows every
// row (its last row is the appended new row). Picking a grid row makes it
// the current row.
//
// Showing reads the table (once), puts the screen on the new row and the
// cursor into the box. "Kaydet" posts the current row (insert for the new
// row, one-row update for a changed existing row) and moves to the new row;
// "Sil" asks, deletes the current row and moves to the new row. Leaving a
// changed row in the grid or with the navigator posts it first; when that
// is refused the screen stays on the row with the typed text.
//
// A name is stored without its outer blanks and cut to `maxLength`; an empty
// name and a name the table already holds are refused with a message.
// Closing with a changed row asks whether to save it. Esc closes.
class DefinitionScreen : public QWidget {
    Q_OBJECT
public:
    DefinitionScreen(const Context &context, DefinitionSpec spec, QWidget *parent = nullptr);
    ~DefinitionScreen() override;

    enum NavigatorButton { First, Prior, Next, Last, Insert, Delete, Post, Cancel };

    const DefinitionSpec &spec() const { return spec_; }
    const DefinitionTable &table() const { return table_; }
    QLineEdit *edit() const { return DBEdit1_; }
    DataGrid *grid() const { return grid_; }
    QToolBar *navigator() const { return navigator_; }
    QAction *navigatorAction(NavigatorButton button) const { return actions_[button]; }
    QPushButton *saveButton() const { return dxButton1_; }    // "Kaydet"
    QPushButton *deleteButton() const { return dxButton2_; }  // "Sil"
    QPushButton *exitButton() const { return dxButton7_; }    // "Çıkış Esc"

    int storedRowCount() const { return int(rows_.size()); }
    QVariant storedValue(int row) const { return rows_.value(row); }
    bool isOnNewRow() const { return current_ == int(rows_.size()); }
    int currentRow() const { return isOnNewRow() ? -1 : current_; }   // -1 on the new row
    bool isModified() const { return dirty_; }

    // The texts the screen shows.
    static const QString kNothingToSave;     // "Ekranda Kayıtedilecek Bilgi Yok"
    static const QString kNothingToDelete;   // "Ekranda Silinecek Bilgi Yok"
    static const QString kQuestionTitle;     // "Dikkat"
    static const QString kDeleteQuestion;    // "Kaydı Silmek İstiyormusunuz  ? "
    static const QString kDuplicate;
    static const QString kRowGone;
    static const QString kSaveOnClose;

public slots:
    void save();     // "Kaydet"
    void remove();   // "Sil"
    bool reload();   // reads the table again; the screen goes to the new row

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildUi();
    void buildNavigator();
    void navigate(NavigatorButton button);
    bool goTo(int row);
    bool postCurrent();
    void deleteCurrent(bool fromNavigator);
    void cancelEdit();
    void showRows();
    void showCurrent();
    void setCurrentCell(const QString &text);
    void gridRowChanged(int row);
    void leaveEditedRow();
    void commitGridEditor();
    void updateNavigator();
    void tell(const QString &text);
    void focusEdit();
    QString typedName() const;
    int firstEqual(const QVariant &value) const;

    Context context_;
    DefinitionSpec spec_;
    DefinitionTable table_;
    QLineEdit *DBEdit1_ = nullptr;
    DataGrid *grid_ = nullptr;
    QToolBar *navigator_ = nullptr;
    QAction *actions_[Cancel + 1] = {};
    QPushButton *dxButton1_ = nullptr;
    QPushButton *dxButton2_ = nullptr;
    QPushButton *dxButton7_ = nullptr;

    QVector<QVariant> rows_;   // the dataset `dosya`: stored values in the server's order
    int current_ = 0;          // index into rows_; rows_.size() is the new row
    bool dirty_ = false;       // the current row's text differs from what is stored
    bool syncing_ = false;     // the screen itself is changing box or grid
    bool leavePending_ = false;
    bool opened_ = false;
};

} // namespace ruvo
