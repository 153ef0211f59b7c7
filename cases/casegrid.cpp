#include "cases/casegrid.h"
#include "data/widgets/characterlimit.h"

#include "cases/firmag.h"
#include "cases/muvekkil.h"
#include "data/dialogs.h"
#include "data/formats.h"
#include "data/grid/datagrid.h"
#include "data/serversettings.h"

#include <QLineEdit>
#include <QTimer>
#include <QTreeView>

namespace ruvo {

namespace {

const QString kBuroNo = QStringLiteral("BURONO");

// A date or time typed as plain text, shown the way the grid shows it. A
// text that is no date (time) reaches the grid, which refuses it
// (DataGrid::cellRefused) instead of dropping it silently.
QWidget *plainTextEditor(QWidget *parent, bool day)
{
    auto *e = new QLineEdit(parent);
    if (day) {
        // The grid hands the cell's date over as an ISO text.
        QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString &text) {
            const QDate d = QDate::fromString(text, Qt::ISODate);
            if (d.isValid() && text.size() == 10)
                e->setText(d.toString(formats::date()));
        });
    }
    return e;
}

Result<QString> archiveRootOf(const QString &appDir)
{
    const Result<TServerSettings> s = ReadServerSettings(appDir);
    if (!s)
        return s.status();
    return s->ARSIVYOLU;
}

} // namespace

QVector<GridColumn> caseGridColumns(bool editable, bool upToFilingDate)
{
    QVector<GridColumn> browser = Tfirmag::listSpec().columns;
    QVector<GridColumn> out;
    GridColumn esasNo;
    for (const GridColumn &c : browser) {
        if (c.field == QLatin1String("ESASNO")) {
            esasNo = c;
            continue;
        }
        out << c;
        out.back().readOnly = !editable;
        if (c.field == QLatin1String("MAHKEME")) {
            out << esasNo;   // ESASNO stands before MAHKEME in the browser
            out.back().readOnly = !editable;
        }
        if (upToFilingDate && c.field == QLatin1String("DAVATARIHI"))
            break;
    }
    // Letters typed into a cell turn upper case where the card's box does.
    for (GridColumn &c : out)
        if (const ColumnDesc *d = muvekkil::table().column(c.field))
            c.upperCase = editable && d->upperCase;
    return out;
}

void setCaseEditors(DataGrid *grid)
{
    for (const GridColumn &g : grid->allColumnsInDefinitionOrder()) {
        const QString f = g.field;
        if (f == QLatin1String("DURUSMATARIHI") || f == QLatin1String("KESIFTARIHI")) {
            grid->setEditorFactory(f, [](QWidget *p) { return plainTextEditor(p, true); });
        } else if (f == QLatin1String("DURUSMASAATI") || f == QLatin1String("KESIFSAATI")) {
            grid->setEditorFactory(f, [](QWidget *p) { return plainTextEditor(p, false); });
        } else if (f == QLatin1String("SOZVARYOK") || f == QLatin1String("MAKVARYOK")) {
            grid->setEditorFactory(f, [](QWidget *p) { return new VarYokBox(p); });
        } else if (const ColumnDesc *c = muvekkil::table().column(f); c && c->kind == ColumnKind::Text) {
            const int width = c->width;
            grid->setEditorFactory(f, [width](QWidget *p) {
                auto *e = new QLineEdit(p);
                CharacterLimit::apply(e, width);
                return e;
            });
        }
    }
}

VarYokBox::VarYokBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    addItems(muvekkil::varYokItems());
    CharacterLimit::apply(lineEdit(), 10);
}

QVariant VarYokBox::cellValue() const
{
    return currentText().isEmpty() ? QVariant() : QVariant(currentText());
}

void VarYokBox::setCellValue(const QVariant &value)
{
    setCurrentText(value.toString());
}

// ---- CaseGridWriter ---------------------------------------------------------

CaseGridWriter::CaseGridWriter(const Context &context, DataGrid *grid, QWidget *screen)
    : QObject(screen), context_(context), grid_(grid), screen_(screen)
{
    connect(grid_, &DataGrid::cellEdited, this,
            [this](int row, const QString &field, const QVariant &o, const QVariant &) { onCellEdited(row, field, o); });
    connect(grid_, &DataGrid::rowAboutToChange, this, [this](int row) { write(row); });
    connect(grid_, &DataGrid::currentRowChanged, this, &CaseGridWriter::onCurrentRowChanged);
    connect(grid_, &DataGrid::cellRefused, this, &CaseGridWriter::onCellRefused);
    connect(grid_, &DataGrid::rowsReplaced, this, &CaseGridWriter::rowsReplaced);
    // The editor closing after a refusal is the refused one; the next one
    // to close (corrected, or given up with Esc) ends the refusal.
    connect(grid_->view()->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (refusal_.reopening)
            return;
        refusal_.row = -1;
    });
}

void CaseGridWriter::onCellRefused(int row, const QString &field, const QString &text)
{
    const ColumnDesc *c = muvekkil::table().column(field);
    const bool time = c && c->kind == ColumnKind::Time;
    tell(time ? QStringLiteral("Geçersiz saat: \"%1\"\nLütfen saati düzeltiniz (örnek 09:30) ya da Esc ile "
                               "vazgeçiniz.").arg(text)
              : QStringLiteral("Geçersiz tarih: \"%1\"\nLütfen tarihi düzeltiniz (örnek 05.03.2026) ya da Esc ile "
                               "vazgeçiniz.").arg(text));
    refusal_ = {row, true};
    const int generation = generation_;
    // Back to the cell, with the typed text to correct.
    QTimer::singleShot(0, this, [this, row, field, text, generation] {
        refusal_.reopening = false;
        if (generation != generation_ || !grid_->setCurrentRow(row))
            return;
        grid_->setCurrentField(field);
        QTreeView *view = grid_->view();
        view->edit(view->currentIndex());
        if (auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(view->currentIndex())))
            editor->setText(text);
    });
}

Record CaseGridWriter::rowRecord(int row) const
{
    Record r = muvekkil::newRecord();
    for (const ColumnDesc &c : r.desc().columns())
        r.setValue(c.name, grid_->value(row, c.name));
    if (dosyalar_.contains(row))
        r.setValue(QStringLiteral("DOSYALAR"), dosyalar_.value(row));
    return r;
}

void CaseGridWriter::onCellEdited(int row, const QString &field, const QVariant &oldValue)
{
    if (row == refusal_.row && !refusal_.reopening)
        refusal_.row = -1;   // corrected
    if (originals_.contains(row))
        return;
    Record original = rowRecord(row);
    original.setValue(field, oldValue);
    originals_.insert(row, original);
}

void CaseGridWriter::onCurrentRowChanged(int row, int previous)
{
    // A kept row that the grid no longer counts as edited is written when
    // it is left, like any edited row.
    if (previous >= 0 && previous != row && previous != justFailed_ && originals_.contains(previous))
        write(previous);
}

bool CaseGridWriter::write(int row)
{
    if (!originals_.contains(row))
        return true;
    if (refusal_.row == row)
        return false;   // a cell of it holds text still to be corrected
    tried_.insert(row);
    const Record original = originals_.value(row);
    if (!writeKept({original, rowRecord(row)}, row))
        return false;
    originals_.remove(row);
    return true;
}

bool CaseGridWriter::writeKept(const Kept &kept, int row)
{
    const QStringList changed = muvekkil::changedColumns(kept.original, kept.edited);
    if (changed.isEmpty()) {
        dropKept(kept.original);
        return true;
    }
    if (changed.contains(kBuroNo)) {
        const QString number = kept.edited.text(kBuroNo);
        const Result<int> others = muvekkil::otherFilesWithBuroNo(context_.db(), kept.original, number);
        if (!others) {
            keep(kept.original, kept.edited, row, others.message());
            return false;
        }
        if (*others > 0 && !(context_.dialogs && context_.dialogs->question(screen_, QStringLiteral("Dikkat"),
                QStringLiteral("\"%1\" Buro No'su başka bir dosyada da kayıtlı. Bu dosyaya da aynı numara "
                               "verilirse iki dosya bir numarayı paylaşır ve Dosya Takip ekranı bu numarada "
                               "yalnızca ilk dosyayı bulur.\nYine de bu numara verilsin mi?").arg(number)))) {
            keep(kept.original, kept.edited, row, QString());
            return false;
        }
    }
    const QString appDir = context_.appDir;
    const Result<Record> stored = muvekkil::writeCorrection(context_.db(), kept.original, kept.edited,
                                                            [appDir] { return archiveRootOf(appDir); });
    if (!stored) {
        keep(kept.original, kept.edited, row, stored.message());
        return false;
    }
    if (row >= 0)
        dosyalar_.insert(row, stored->value(QStringLiteral("DOSYALAR")));
    dropKept(kept.original);
    emit written();
    return true;
}

void CaseGridWriter::keep(const Record &original, const Record &edited, int row, const QString &message)
{
    dropKept(original);
    kept_.append({original, edited});
    if (!message.isEmpty())
        tell(message);
    if (row < 0 || grid_->currentRow() == row)
        return;
    // The user has already moved on: bring the cursor back to the row.
    justFailed_ = row;
    const int generation = generation_;
    QTimer::singleShot(0, this, [this, row, generation] {
        justFailed_ = -1;
        if (generation == generation_ && originals_.contains(row))
            grid_->setCurrentRow(row);
    });
}

void CaseGridWriter::dropKept(const Record &original)
{
    for (int i = int(kept_.size()) - 1; i >= 0; --i)
        if (kept_[i].original == original)
            kept_.remove(i);
}

bool CaseGridWriter::postAll()
{
    // Each row is tried once: the grid may have announced it already.
    tried_.clear();
    grid_->postPendingRow();
    for (int row : originals_.keys())
        if (!tried_.contains(row))
            write(row);
    // Kept rows that a search left out of the loaded rows.
    const QList<Record> shown = originals_.values();
    const QVector<Kept> kept = kept_;
    for (const Kept &k : kept)
        if (!shown.contains(k.original))
            writeKept(k, -1);
    return !hasUnwritten();
}

bool CaseGridWriter::postCurrent()
{
    tried_.clear();
    grid_->postPendingRow();
    const int row = grid_->currentRow();
    if (row >= 0 && !tried_.contains(row))
        write(row);
    return !originals_.contains(row);
}

bool CaseGridWriter::hasUnwritten() const
{
    return !originals_.isEmpty() || !kept_.isEmpty();
}

void CaseGridWriter::discard()
{
    originals_.clear();
    kept_.clear();
}

void CaseGridWriter::revertCurrent()
{
    const int row = grid_->currentRow();
    if (row < 0 || !originals_.contains(row))
        return;
    const Record original = originals_.value(row);
    applyEdits(row, original);
    originals_.remove(row);
    dropKept(original);
}

bool CaseGridWriter::applyEdits(int row, const Record &edited)
{
    if (!grid_->setCurrentRow(row))
        return false;
    const QString field = grid_->currentField();
    QAbstractItemModel *model = grid_->view()->model();
    for (const GridColumn &c : grid_->allColumnsInDefinitionOrder()) {
        const QVariant now = grid_->value(row, c.field);
        const QVariant want = edited.value(c.field);
        const bool nowNull = !now.isValid() || now.isNull(), wantNull = !want.isValid() || want.isNull();
        if (nowNull == wantNull && (nowNull || now == want))
            continue;
        grid_->setCurrentField(c.field);
        model->setData(grid_->view()->currentIndex(), want, Qt::EditRole);
    }
    grid_->setCurrentField(field);
    return true;
}

void CaseGridWriter::rowsReplaced()
{
    ++generation_;
    refusal_ = {};
    originals_.clear();
    dosyalar_.clear();
    justFailed_ = -1;
    // Put what was typed on a refused row back on its file.
    const QVector<Kept> kept = kept_;
    for (const Kept &k : kept) {
        for (int row : grid_->rowsInSourceOrder()) {
            if (rowRecord(row) == k.original) {
                if (applyEdits(row, k.edited))
                    dropKept(k.original);
                break;
            }
        }
    }
}

void CaseGridWriter::tell(const QString &text)
{
    if (context_.dialogs)
        context_.dialogs->information(screen_, text);
}

} // namespace ruvo
