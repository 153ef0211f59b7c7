#include "data/report/listlayout.h"

#include <QStringList>

namespace ruvo {

namespace {

constexpr double kSlack = 1e-6;   // widths that add up to the page exactly still fit

QVector<ColumnBand> splitColumns(const ListPageLayout::Input &in)
{
    const int n = int(in.widths.size());
    QVector<ColumnBand> bands;
    if (n == 0)
        return bands;
    if (!in.continueColumns) {
        ColumnBand all;
        for (int c = 0; c < n; ++c)
            all.columns << c;
        all.first = 0;
        all.last = n - 1;
        bands << all;
        return bands;
    }
    int next = 0;
    while (next < n) {
        ColumnBand band;
        double used = 0;
        // The key columns printed already come along when at least the next
        // column fits beside them.
        QVector<int> repeat;
        double repeatWidth = 0;
        for (int c : in.repeat)
            if (c >= 0 && c < next) {
                repeat << c;
                repeatWidth += in.widths[c];
            }
        if (!bands.isEmpty() && !repeat.isEmpty() && repeatWidth + in.widths[next] <= in.available + kSlack) {
            band.columns = repeat;
            band.repeated = int(repeat.size());
            used = repeatWidth;
        }
        band.first = next;
        // A column wider than the page gets a page of its own and is cut.
        do {
            band.columns << next;
            used += in.widths[next];
            ++next;
        } while (next < n && used + in.widths[next] <= in.available + kSlack);
        band.last = next - 1;
        bands << band;
    }
    return bands;
}

QVector<QVector<ListLine>> splitRows(const ListPageLayout::Input &in)
{
    QVector<QVector<ListLine>> slices;
    const bool grouped = !in.groupStarts.isEmpty();
    // A heading never stands alone at the foot of a page: room for it and a row.
    const int perPage = qMax(grouped ? 2 : 1, in.linesPerPage);
    int group = -1;            // the group of `row`
    int nextGroup = 0;         // index into groupStarts of the next group to start
    int row = 0;
    while (row < in.rowCount) {
        QVector<ListLine> page;
        page.reserve(perPage);
        const bool starts = nextGroup < in.groupStarts.size() && in.groupStarts[nextGroup] == row;
        if (grouped && group >= 0 && !starts)
            page << ListLine{-1, group, true};
        while (row < in.rowCount && page.size() < perPage) {
            if (nextGroup < in.groupStarts.size() && in.groupStarts[nextGroup] == row) {
                if (!page.isEmpty() && page.size() + 2 > perPage)
                    break;
                group = nextGroup++;
                page << ListLine{-1, group, false};
            }
            page << ListLine{row, group, false};
            ++row;
        }
        slices << page;
    }
    return slices;
}

} // namespace

QString columnRange(int first, int last)
{
    if (first == last)
        return QString::number(first + 1);
    return QStringLiteral("%1–%2").arg(first + 1).arg(last + 1);
}

QString columnList(const QVector<int> &columns)
{
    QStringList parts;
    for (int i = 0; i < columns.size();) {
        int j = i;
        while (j + 1 < columns.size() && columns[j + 1] == columns[j] + 1)
            ++j;
        parts << columnRange(columns[i], columns[j]);
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

ListPageLayout::ListPageLayout(const Input &in) : slices_(splitRows(in)), bands_(splitColumns(in))
{
    if (bands_.isEmpty())
        slices_.clear();
}

QString ListPageLayout::pageLabel(int page) const
{
    const QString pages = QStringLiteral("Sayfa %1 / %2").arg(page + 1).arg(pageCount());
    if (bandCount() < 2)
        return pages;
    const ColumnBand &b = band(page);
    QString columns = columnRange(b.first, b.last);
    if (b.repeated > 0)
        columns = columnList(b.columns.mid(0, b.repeated)) + QStringLiteral(", ") + columns;
    const bool several = b.repeated > 0 || b.last > b.first;
    return QStringLiteral("%1 — %2 %3").arg(pages, several ? QStringLiteral("sütunlar") : QStringLiteral("sütun"),
                                            columns);
}

QString ListPageLayout::orderNote(const QStringList &headings) const
{
    if (bandCount() < 2)
        return QString();
    QStringList ranges;
    for (const ColumnBand &b : bands_)
        ranges << columnRange(b.first, b.last);
    QString note = QStringLiteral("Sütunlar sayfaya sığmadı: her satır dilimi %1 sayfada, soldan sağa sütunlar %2")
                       .arg(bandCount())
                       .arg(ranges.join(QStringLiteral(", ")));
    for (const ColumnBand &b : bands_)
        if (b.repeated > 0) {
            const QVector<int> repeated = b.columns.mid(0, b.repeated);
            QStringList names;
            for (int c : repeated)
                if (c < headings.size() && !headings[c].isEmpty())
                    names << headings[c];
            if (names.size() == repeated.size())
                note += QStringLiteral("; %1 her sayfada yinelenir").arg(names.join(QStringLiteral(", ")));
            else if (repeated.last() == b.repeated - 1)   // the leading ones
                note += b.repeated == 1 ? QStringLiteral("; ilk sütun her sayfada yinelenir")
                                        : QStringLiteral("; ilk %1 sütun her sayfada yinelenir").arg(b.repeated);
            else
                note += QStringLiteral("; %1 %2 her sayfada yinelenir")
                            .arg(b.repeated == 1 ? QStringLiteral("sütun") : QStringLiteral("sütunlar"),
                                 columnList(repeated));
            break;
        }
    return note;
}

} // namespace ruvo
