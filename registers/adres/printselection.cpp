#include "registers/adres/printselection.h"

#include "registers/adres/adres.h"

namespace ruvo {

QString PrintSelection::text(int row, const QString &field) const
{
    const int f = adres::selectionFields().indexOf(field);
    return row >= 0 && row < rows_.size() && f >= 0 ? rows_[row].value(f) : QString();
}

bool PrintSelection::containsName(const QString &name) const
{
    for (const QStringList &r : rows_)
        if (r.value(0) == name)
            return true;
    return false;
}

void PrintSelection::removeAt(int i)
{
    if (i >= 0 && i < rows_.size())
        rows_.remove(i);
}

ReportData PrintSelection::reportData() const { return ReportData(adres::selectionFields(), rows_); }

} // namespace ruvo
