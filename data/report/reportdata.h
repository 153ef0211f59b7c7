#pragma once
#include <QHash>
#include <QStringList>
#include <QVector>

namespace ruvo {

class DataGrid;

// The rows a report prints: named fields and the text of each value, as
// the screen shows it. A field the rows do not carry prints empty.
class ReportData {
public:
    ReportData() = default;
    ReportData(QStringList fields, QVector<QStringList> rows);
    // A grid's visible columns (in their on-screen order) and the rows it
    // shows (after filters and sort), with the texts of the cells.
    // A grouped grid gives its groups too, every group expanded.
    static ReportData fromGrid(const DataGrid &grid);

    // Groups of consecutive rows under a heading, in row order.
    struct Group {
        int first = 0;        // its first row
        QString heading;      // e.g. "Avukat: AV. ŞULE DOĞAN (12)"
    };
    void setGroups(QVector<Group> groups) { groups_ = std::move(groups); }
    const QVector<Group> &groups() const { return groups_; }

    const QStringList &fields() const { return fields_; }
    int rowCount() const { return int(rows_.size()); }
    int fieldIndex(const QString &field) const { return index_.value(field.toUpper(), -1); }
    QString textAt(int row, int field) const;
    QString text(int row, const QString &field) const { return textAt(row, fieldIndex(field)); }

private:
    QStringList fields_;
    QVector<QStringList> rows_;
    QHash<QString, int> index_;
    QVector<Group> groups_;
};

} // namespace ruvo
