#pragma once
#include "cases/renumber.h"
#include "data/context.h"
#include "data/grid/gridcolumn.h"
#include "data/record.h"

#include <QComboBox>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVector>

namespace ruvo {

class DataGrid;

// The case-file columns of the case browser with ESASNO moved behind
// MAHKEME, as the correction list, the office-number change and the report
// show them. `upToFilingDate` stops at DAVATARIHI (no contract, receipt and
// enforcement columns).
QVector<GridColumn> caseGridColumns(bool editable, bool upToFilingDate = false);

// Editors of an editable case-file grid: text boxes no longer than their
// column, the hearing and inspection dates and times as plain text, the
// other dates with the grid's date editor, "Var"/"Yok" drop-downs for
// SOZVARYOK and MAKVARYOK.
void setCaseEditors(DataGrid *grid);

// The "Var"/"Yok" drop-down of a grid cell; other text may be typed. An
// empty box leaves a NULL cell NULL.
class VarYokBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QVariant cellValue READ cellValue WRITE setCellValue USER true)
public:
    explicit VarYokBox(QWidget *parent = nullptr);
    QVariant cellValue() const;
    void setCellValue(const QVariant &value);
};

// Writes the rows of an editable case-file grid. An edited row is written,
// as one update of exactly that row (see muvekkil::writeCorrection), when
// the user leaves it, when the rows are about to be replaced and when the
// screen posts it (save, close). Giving a file the number of another file
// is asked first (Yes/No).
//
// Text a date or time cell cannot take is refused with a message naming
// it, and the cursor goes back into the cell with the text to correct; the
// row is not written meanwhile. A failed search replaces no rows and so
// forgets no edit.
//
// A row the database refuses (or whose new number the user does not
// confirm) stays in editing: the message is shown, the cursor goes back to
// the row and every typed value is kept. When the rows are replaced while
// such a row is kept (a search box ran), its typed values are put back on
// the same file as soon as it is among the loaded rows again.
class CaseGridWriter : public QObject {
    Q_OBJECT
public:
    CaseGridWriter(const Context &context, DataGrid *grid, QWidget *screen);

    // Writes the pending row and every kept one; false when one of them is
    // still not written.
    bool postAll();
    // Writes the pending change of the current row (F2); a row without
    // changes is no error.
    bool postCurrent();
    // Edits not yet in the database.
    bool hasUnwritten() const;
    // Forgets every unwritten edit (the screen closes without them).
    void discard();
    // Puts the current row back to its stored values.
    void revertCurrent();
    // After the grid's rows were loaded anew (DataGrid::rowsReplaced).
    void rowsReplaced();

signals:
    void written();

private:
    struct Kept {
        Record original;
        Record edited;
    };

    Record rowRecord(int row) const;
    bool write(int row);
    bool writeKept(const Kept &kept, int row);
    void keep(const Record &original, const Record &edited, int row, const QString &message);
    void dropKept(const Record &original);
    void onCellEdited(int row, const QString &field, const QVariant &oldValue);
    void onCurrentRowChanged(int row, int previous);
    void onCellRefused(int row, const QString &field, const QString &text);
    bool applyEdits(int row, const Record &edited);
    void tell(const QString &text);

    Context context_;
    DataGrid *grid_;
    QWidget *screen_;
    QHash<int, Record> originals_;   // edited rows not yet written, as loaded
    QHash<int, QVariant> dosyalar_;  // DOSYALAR as rewritten by a renumbering
    QVector<Kept> kept_;             // refused rows, with what was typed
    QSet<int> tried_;                // rows written in this post
    int justFailed_ = -1;
    struct Refusal {
        int row = -1;            // row with a cell whose typed text was refused
        bool reopening = false;  // its editor is about to be opened again
    } refusal_;
    int generation_ = 0;
};

} // namespace ruvo
