#pragma once
#include <QString>
#include <QVector>

namespace ruvo {

// One printed line of a list's body: a row, or the heading of a group of
// rows. A page that goes on with a group starts with its heading again,
// marked as continued.
struct ListLine {
    int row = -1;            // data row; -1 for a group heading
    int group = -1;          // the group the line heads (or the row belongs to); -1 without groups
    bool continued = false;  // a group heading repeated at the top of a page

    bool isHeading() const { return row < 0; }
};

// A slice of the list's columns that one page prints side by side.
struct ColumnBand {
    QVector<int> columns;    // printed left to right: repeated columns first
    int first = 0;           // the band's own columns, from 0, both inclusive
    int last = -1;
    int repeated = 0;        // how many of `columns` are repeated from earlier bands
};

// Splits a list into pages: rows into slices that fit the page's height,
// and, when the columns are wider than the page, columns into bands that
// continue on further pages. The pages of one slice of rows follow each
// other band by band, left to right; then the next slice of rows starts.
// Continuation bands repeat the `repeat` columns (those that tell the
// rows apart) at their left, where they leave room for at least one other
// column.
class ListPageLayout {
public:
    struct Input {
        QVector<double> widths;        // every column's width (any unit)
        double available = 0;          // the page's width for columns, same unit
        bool continueColumns = false;  // false: one band; what does not fit is cut at the page edge
        QVector<int> repeat;           // columns repeated, ascending
        int linesPerPage = 1;
        int rowCount = 0;
        QVector<int> groupStarts;      // first row of each group, ascending; empty: no groups
    };

    ListPageLayout() = default;
    explicit ListPageLayout(const Input &in);

    int pageCount() const { return int(slices_.size() * bands_.size()); }
    int sliceCount() const { return int(slices_.size()); }
    int bandCount() const { return int(bands_.size()); }
    int sliceOf(int page) const { return page / qMax(1, bandCount()); }
    int bandOf(int page) const { return page % qMax(1, bandCount()); }

    const ColumnBand &band(int page) const { return bands_.at(bandOf(page)); }
    const QVector<ListLine> &lines(int page) const { return slices_.at(sliceOf(page)); }
    const QVector<ColumnBand> &bands() const { return bands_; }

    // "Sayfa 3 / 8", with the band's columns when the columns continue
    // ("Sayfa 3 / 8 — sütunlar 1, 7–12"). Columns count from 1.
    QString pageLabel(int page) const;
    // How a wide list continues, e.g. "Her satır dilimi 3 sayfada: sütunlar
    // 1–6, 7–12, 13–18"; empty when the columns fit one page.
    // With the columns' `headings`, the repeated columns go by name
    // ("; Büro No her sayfada yinelenir").
    QString orderNote(const QStringList &headings = {}) const;

private:
    QVector<QVector<ListLine>> slices_;
    QVector<ColumnBand> bands_;
};

// "7–12", or "7" for one column; counted from 1.
QString columnRange(int first, int last);
// "1–3, 7", the columns given (ascending) with runs as ranges; counted from 1.
QString columnList(const QVector<int> &columns);

} // namespace ruvo
