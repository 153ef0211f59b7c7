#pragma once
#include "data/context.h"
#include "data/lists/listquery.h"
#include "data/record.h"

#include <QVector>
#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;

namespace ruvo {

class BoxKeys;
class CardFields;
class DataGrid;
class SearchBox;

// "Adres Telefon Girişi": the contacts of `adres` in a grid, and the
// current contact in the boxes above it. Both show the same rows (the
// query `firmarx`): picking a grid row puts that contact into the boxes,
// typing in a box changes the grid row, and the grid edits in place too.
// The last row is the appended new contact.
//
// "Kaydet" (F2) inserts the new contact or updates the picked one, "Sil"
// (F3) deletes it after the question; both then go to a fresh new row with
// the cursor in "Adı Soyadı". A contact is found again by its row number,
// so that a save after the question about another user's change writes
// over that same contact, and a save found done after a lost connection is
// never made twice. Leaving a changed contact in the grid saves it first
// and leaves the cursor in the grid. The pattern boxes of "KAYIT ARAMA"
// reread the rows; a contact typed but not saved is not dropped without
// asking (nor on closing), and the search's keys stay in its box. The group drop-down is read again whenever the
// window becomes active. Opens maximised; Esc closes.
class Tadresdefteri : public QWidget {
    Q_OBJECT
public:
    explicit Tadresdefteri(const Context &context, QWidget *parent = nullptr);
    ~Tadresdefteri() override;

    QWidget *box(const QString &column) const;
    QComboBox *groupBox() const;
    DataGrid *grid() const { return grid_; }
    SearchBox *searchBox(const QString &name) const;
    QMenu *popupMenu() const { return menu_; }
    QPushButton *button(const QString &objectName) const;
    const Record &record() const { return record_; }
    int storedRowCount() const { return int(rows_.size()); }
    bool isOnNewRow() const { return current_ == int(rows_.size()); }
    int currentRow() const { return isOnNewRow() ? -1 : current_; }
    // The current contact differs from what is stored (or, on the new row,
    // from an empty one).
    bool isModified() const;

    static const QString kUnsavedOnSearch;
    static const QString kRowGone;

public slots:
    bool save();          // "Kaydet"
    void remove();        // "Sil"
    void openLabels();    // "Etiket Yazdır"
    void exportList();    // "Excel / Yaz"
    bool reload();        // the base query again, on the new row

signals:
    void labelsOpened(QWidget *window);

public:
    void setVisible(bool visible) override;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void buildUi();
    QWidget *buildSearch();
    void search(SearchBox *box);
    bool readRows();
    bool takeRows(const Status &run);
    void readGroups();
    void goTo(int row);
    void showRows(bool withNewRow = true);
    void boxEdited(const QString &column);
    void gridRowChanged(int row);
    void leaveEditedRow();
    // Saves the current contact without moving the cursor; false when
    // nothing was written (told, or the user went back to it).
    bool write();
    // The row with that number; rows_.size() (the new row) when none has it.
    int rowOf(const QVariant &number) const;
    QString describe(const Record &row) const;
    void focusName();
    void tell(const QString &text);

    Context context_;
    std::unique_ptr<ListQuery> firmarx_;
    QVector<Record> rows_;   // as stored, in the query's order
    int current_ = 0;        // rows_.size(): the new row
    Record record_;          // the current contact as the boxes show it
    CardFields *fields_ = nullptr;
    BoxKeys *keys_ = nullptr;
    DataGrid *grid_ = nullptr;
    QComboBox *group_ = nullptr;
    QVector<SearchBox *> searches_;
    QMenu *menu_ = nullptr;
    bool syncing_ = false;
    bool leavePending_ = false;
    bool maximising_ = false;
    bool opened_ = false;
};

} // namespace ruvo
