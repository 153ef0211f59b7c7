#include "data/export/listexport.h"
#include "data/export/exportprogress.h"
#include "data/grid/datagrid.h"
#include "data/grid/rowstore.h"
#include "data/xls/xlswriter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <vector>

namespace ruvo {

SaveDialogSpec save1Dialog(const QString &defaultName)
{
    SaveDialogSpec s;
    s.defaultName = defaultName;
    s.filter = QStringLiteral("Excel  Tablosu (*.xls)");
    s.defaultSuffix = QStringLiteral("xls");
    return s;
}

SaveDialogSpec kaydetDialog(const QString &defaultName)
{
    SaveDialogSpec s;
    s.defaultName = defaultName;
    s.filter = QStringLiteral(".xls (*.xls)");
    s.defaultSuffix = QStringLiteral("xls");
    return s;
}

QString xlsFileName(const QString &fileName)
{
    QFileInfo fi(fileName);
    // A bare name (no folder) goes into the user's documents folder, not
    // into whatever the working directory happens to be.
    QString dir = fi.path();
    if (fi.isRelative() && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\')))
        dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = fi.fileName();
    const QString suffix = fi.suffix();
    if (!suffix.isEmpty())
        name.chop(suffix.size() + 1);
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return QDir(dir).absoluteFilePath(name + QStringLiteral(".xls"));
}

namespace {

// Rows written between two looks at the progress and the "Vazgeç" button.
constexpr int RowsPerStep = 64;

QString sheetNameFor(const QString &base, int number)
{
    if (number == 1)
        return base;
    const QString suffix = QStringLiteral(" (%1)").arg(number);
    return XlsWriter::sanitizedSheetName(base).left(XlsWriter::MaxSheetNameLength - suffix.size()) + suffix;
}

// Dates and times as the grid shows them, each formatted once for all the
// cells and columns that hold it: by kind and the number the store keeps.
using ShownTexts = QHash<QPair<int, qint64>, QString>;

// Copies the cells of one column from the grid's rows into the writer,
// reading the loaded rows directly: texts as they are kept (UTF-8, no
// string of their own per cell); other values in their own types ("Excel
// Aktar") or as the grid shows them ("Excel / Yaz").
class ColumnCopy {
public:
    // `shown`: write what the grid shows, dates and times through `shownTexts`.
    ColumnCopy(const RowStore &store, int field, ShownTexts *shownTexts)
        : store_(&store), field_(field), shown_(shownTexts), kind_(field >= 0 ? store.kind(field) : RowStore::Other)
    {
    }

    void copy(int row, int column, XlsWriter &w) const
    {
        if (field_ < 0)
            return;
        QByteArrayView text;
        qint64 number;
        if (store_->storedText(row, field_, &text)) {
            w.setUtf8(column, text);
        } else if (!shown_) {
            w.setValue(column, store_->value(row, field_));
        } else if ((kind_ == RowStore::Date || kind_ == RowStore::Time || kind_ == RowStore::DateTime)
                   && store_->storedInteger(row, field_, &number)) {
            const QPair<int, qint64> key(kind_, number);
            auto it = shown_->constFind(key);
            if (it == shown_->constEnd()) {
                if (shown_->size() >= MaxShownTexts)
                    shown_->clear();
                it = shown_->insert(key, store_->text(row, field_));
            }
            w.setText(column, *it);
        } else {
            w.setText(column, store_->text(row, field_));
        }
    }

private:
    static constexpr int MaxShownTexts = 40000;
    const RowStore *store_;
    int field_;
    ShownTexts *shown_;
    RowStore::Kind kind_;
};

Status stopped(bool reloaded)
{
    return Status::failure(reloaded ? QStringLiteral("Liste aktarılırken yenilendi; dosya yazılmadı.")
                                    : QStringLiteral("Aktarma durduruldu; dosya yazılmadı."),
                           Fault::Cancelled);
}

// Writes `rows` (rows of the grid) under the headings of `columns`; a sheet
// that is full is continued in the next one, which starts with the headings
// again. The grid must not change meanwhile: a list reloaded while the
// progress dialog let events through stops the export.
Status writeWorkbook(const QString &path, QString sheetName, const QVector<XlsColumn> &columns,
                     const std::vector<ColumnCopy> &copies, const DataGrid &grid, const QVector<int> &rows,
                     ExportProgress *progress)
{
    if (sheetName.trimmed().isEmpty())
        sheetName = QFileInfo(path).completeBaseName();
    if (sheetName.trimmed().isEmpty())
        sheetName = QStringLiteral("Liste");

    ExportProgressDialog ownProgress(const_cast<DataGrid *>(&grid));
    if (!progress)
        progress = &ownProgress;
    bool replaced = false;
    const QMetaObject::Connection watch =
        QObject::connect(&grid, &DataGrid::rowsReplaced, [&replaced] { replaced = true; });
    struct Done {
        ExportProgress *progress;
        QMetaObject::Connection watch;
        ~Done()
        {
            QObject::disconnect(watch);
            progress->end();
        }
    } done{progress, watch};
    progress->begin(rows.size(), int(columns.size()));

    XlsWriter w;
    int sheet = 1;
    Status s = w.addSheet(sheetNameFor(sheetName, sheet), columns);
    if (!s)
        return s;
    const int n = int(copies.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Events are let through only at begin() and advance(): the rows
        // are looked at right after each.
        if (i % RowsPerStep == 0) {
            if (i > 0 && !progress->advance(i))
                return stopped(false);
            if (replaced)
                return stopped(true);
        }
        if (w.rowCount() >= XlsWriter::MaxRows) {
            s = w.addSheet(sheetNameFor(sheetName, ++sheet), columns);
            if (!s)
                return s;
        }
        s = w.beginRow(n);
        if (!s)
            return s;
        const int row = rows[i];
        for (int c = 0; c < n; ++c)
            copies[size_t(c)].copy(row, c, w);
        s = w.endRow();
        if (!s)
            return s;
    }
    if (!progress->advance(rows.size()))
        return stopped(false);
    // The file itself may take a while (a network folder): "Vazgeç" still
    // stops it, and the temporary file goes.
    s = w.save(path, [&] { return progress->advance(rows.size()); });
    return s.fault() == Fault::Cancelled ? stopped(false) : s;
}

XlsColumn xlsColumn(const GridColumn &c)
{
    return {c.heading, qMin(XlsWriter::MaxColumnWidth, c.width * kXlsWidthPerPixel)};
}

} // namespace

Result<QString> ExportListToXlsFile(const QString &fileName, const DataGrid &grid, const QString &sheetName,
                                    ExportProgress *progress)
{
    const QString path = xlsFileName(fileName);
    QVector<XlsColumn> heads;
    std::vector<ColumnCopy> copies;
    for (const GridColumn &c : grid.visibleColumnsInOrder()) {
        heads << xlsColumn(c);
        copies.emplace_back(grid.store(), grid.fieldNumber(c.field), nullptr);
    }
    const Status s = writeWorkbook(path, sheetName, heads, copies, grid, grid.rowsInViewOrder(), progress);
    if (!s)
        return s;
    return path;
}

Result<QString> ExportListToExcelApp(const QString &fileName, DataGrid &grid, Dialogs &dialogs,
                                     QWidget *parent, const QString &sheetName, ExportProgress *progress)
{
    const QString path = xlsFileName(fileName);
    const int current = grid.currentRow();
    QVector<XlsColumn> heads;
    std::vector<ColumnCopy> copies;
    ShownTexts shownTexts;
    for (const GridColumn &c : grid.allColumnsInDefinitionOrder()) {
        heads << xlsColumn(c);
        copies.emplace_back(grid.store(), grid.fieldNumber(c.field), &shownTexts);
    }
    // The rows are read straight from the loaded result, in the query's
    // order; the grid is neither moved nor redrawn while they are written.
    const Status s = writeWorkbook(path, sheetName, heads, copies, grid, grid.rowsInSourceOrder(), progress);
    if (current >= 0 && grid.currentRow() != current)
        grid.setCurrentRow(current);
    if (!s)
        return s;
    if (!dialogs.openDocument(path))
        dialogs.information(parent,
                            QStringLiteral("Liste kaydedildi:\n%1\n\nBu dosyayı açacak bir tablo programı "
                                           "bulunamadı; dosyayı kendiniz açabilirsiniz.")
                                .arg(QDir::toNativeSeparators(path)));
    return path;
}

} // namespace ruvo
