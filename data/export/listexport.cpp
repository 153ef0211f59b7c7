#include "data/export/listexport.h"
#include "data/grid/datagrid.h"
#include "data/xls/xlswriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <functional>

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

// Fills the cells of row `index` (columns 0 .. columns-1) through setValue/setText.
using RowFiller = std::function<void(int index, XlsWriter &w)>;

QString sheetNameFor(const QString &base, int number)
{
    if (number == 1)
        return base;
    const QString suffix = QStringLiteral(" (%1)").arg(number);
    return XlsWriter::sanitizedSheetName(base).left(XlsWriter::MaxSheetNameLength - suffix.size()) + suffix;
}

// Writes `rows` rows under the headings of `columns`; a sheet that is full
// is continued in the next one, which starts with the headings again.
Status writeWorkbook(const QString &path, QString sheetName, const QVector<XlsColumn> &columns,
                     int rows, const RowFiller &fill)
{
    if (sheetName.trimmed().isEmpty())
        sheetName = QFileInfo(path).completeBaseName();
    if (sheetName.trimmed().isEmpty())
        sheetName = QStringLiteral("Liste");
    XlsWriter w;
    int sheet = 1;
    Status s = w.addSheet(sheetNameFor(sheetName, sheet), columns);
    if (!s)
        return s;
    for (int i = 0; i < rows; ++i) {
        if (w.rowCount() >= XlsWriter::MaxRows) {
            s = w.addSheet(sheetNameFor(sheetName, ++sheet), columns);
            if (!s)
                return s;
        }
        s = w.beginRow(int(columns.size()));
        if (!s)
            return s;
        fill(i, w);
        s = w.endRow();
        if (!s)
            return s;
    }
    return w.save(path);
}

XlsColumn xlsColumn(const GridColumn &c)
{
    return {c.heading, qMin(XlsWriter::MaxColumnWidth, c.width * kXlsWidthPerPixel)};
}

} // namespace

Result<QString> ExportListToXlsFile(const QString &fileName, const DataGrid &grid, const QString &sheetName)
{
    const QString path = xlsFileName(fileName);
    const QVector<GridColumn> columns = grid.visibleColumnsInOrder();
    QVector<XlsColumn> heads;
    QVector<int> fields; // looked up once, not per cell
    for (const GridColumn &c : columns) {
        heads << xlsColumn(c);
        fields << grid.fieldNumber(c.field);
    }
    const QVector<int> rows = grid.rowsInViewOrder();
    const Status s = writeWorkbook(path, sheetName, heads, rows.size(), [&](int i, XlsWriter &w) {
        const int row = rows[i];
        for (int c = 0; c < fields.size(); ++c)
            w.setValue(c, grid.valueAt(row, fields[c]));
    });
    if (!s)
        return s;
    return path;
}

Result<QString> ExportListToExcelApp(const QString &fileName, DataGrid &grid, Dialogs &dialogs,
                                     QWidget *parent, const QString &sheetName)
{
    const QString path = xlsFileName(fileName);
    const int current = grid.currentRow();
    const QVector<GridColumn> columns = grid.allColumnsInDefinitionOrder();
    QVector<XlsColumn> heads;
    QVector<int> fields; // looked up once, not per cell
    for (const GridColumn &c : columns) {
        heads << xlsColumn(c);
        fields << grid.fieldNumber(c.field);
    }
    // The rows are read straight from the loaded result, in the query's
    // order; the grid is neither moved nor redrawn while they are written.
    const Status s = writeWorkbook(path, sheetName, heads, grid.rowCount(), [&](int row, XlsWriter &w) {
        for (int c = 0; c < fields.size(); ++c)
            w.setText(c, grid.displayTextAt(row, fields[c]));
    });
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
