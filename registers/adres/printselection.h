#pragma once
#include "data/report/reportdata.h"

#include <QStringList>
#include <QVector>

namespace ruvo {

// The print selection `yaz` of the label screen: contacts copied with the
// ten columns of adres::selectionFields(), in the order they were added.
class PrintSelection {
public:
    int count() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QStringList &row(int i) const { return rows_[i]; }
    const QVector<QStringList> &rows() const { return rows_; }
    QString text(int row, const QString &field) const;

    // True when a contact of exactly this name (letter case included) was
    // copied already.
    bool containsName(const QString &name) const;
    void append(QStringList row) { rows_ << std::move(row); }
    void removeAt(int i);
    void clear() { rows_.clear(); }

    ReportData reportData() const;

private:
    QVector<QStringList> rows_;
};

} // namespace ruvo
