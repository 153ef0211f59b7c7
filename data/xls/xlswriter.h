#pragma once
#include "data/status.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <memory>

namespace ruvo {

// A column of a sheet: the heading written into the sheet's first row and
// the column's width in characters.
struct XlsColumn {
    QString heading;
    double width = 10.0;
};

// Writes an Excel 97-2003 workbook (.xls: BIFF8 in a compound document).
//
//     XlsWriter w;
//     w.addSheet("Dosya Listesi", {{"Buro No'su", 12}, {"Duruşma Tarihi", 14}});
//     w.addRow({"2024/15", QDate(2024, 3, 15)});
//     Status s = w.save(path);
//
// Rows are encoded as they arrive and kept in a temporary file. Texts that
// repeat go into the shared string table (one copy each, in memory); a
// column whose first few hundred texts were mostly distinct (names,
// addresses) keeps its further texts in its cells, so that memory does not
// grow with the rows.
//
// Cell values: text (cut to 32,767 characters); numbers of every integer
// and floating-point type; QDate, QTime and QDateTime as date/time serial
// numbers shown as "dd.mm.yyyy", "hh:mm" and "dd.mm.yyyy hh:mm" (dates
// before 1900 as text); booleans as "Evet"/"Hayır". Null values, empty
// text, invalid dates and non-finite numbers leave the cell empty.
class XlsWriter {
public:
    static constexpr int MaxRows = 65536;        // per sheet, heading row included
    static constexpr int MaxColumns = 256;
    static constexpr int MaxTextLength = 32767;
    static constexpr int MaxSheetNameLength = 31;
    static constexpr double MaxColumnWidth = 255.0;

    XlsWriter();
    ~XlsWriter();
    XlsWriter(const XlsWriter &) = delete;
    XlsWriter &operator=(const XlsWriter &) = delete;

    // Starts a new sheet; later rows go there. Writes the headings (bold)
    // as the first row unless every heading is empty. The name is made
    // valid (see sanitizedSheetName) and unique within the workbook.
    Status addSheet(const QString &name, const QVector<XlsColumn> &columns);

    // Appends a row to the current sheet. Fails, writing nothing, when the
    // sheet already holds MaxRows rows (the caller may go on in a new
    // sheet) or the row has more than MaxColumns values.
    Status addRow(const QVariantList &values);

    // The same a cell at a time, without a QVariantList in between:
    //
    //     if (w.beginRow(2)) { w.setValue(0, date); w.setText(1, text); s = w.endRow(); }
    //
    // beginRow fails as addRow does (full sheet, more than MaxColumns
    // columns); the cells then follow left to right, each column below
    // `columns` at most once, and endRow ends the row. A row that is not
    // ended is dropped by the next beginRow, addSheet or save.
    Status beginRow(int columns);
    void setValue(int column, const QVariant &value);
    void setText(int column, QStringView text); // as a text value
    // A text value given as UTF-8 (as a list keeps its rows), without a
    // QString in between; the cell is the same as setText's of the text.
    void setUtf8(int column, QByteArrayView text);
    Status endRow();

    int sheetCount() const;
    QString sheetName(int index) const;
    // Rows of the current sheet, heading row included.
    int rowCount() const;

    // Writes the workbook to `path` through a temporary file beside it that
    // replaces the target only when complete. The writer stays usable.
    // `keepGoing`, when given, is asked every megabyte or so; false stops
    // the writing, removes the temporary file and fails with
    // Fault::Cancelled, the target untouched.
    Status save(const QString &path, const std::function<bool()> &keepGoing = {});

    // `name` without the characters []:*?/\ (replaced by "_"), without
    // leading or trailing apostrophes, cut to 31 characters.
    static QString sanitizedSheetName(const QString &name);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ruvo
