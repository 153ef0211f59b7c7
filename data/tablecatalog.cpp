#include "data/tablecatalog.h"

namespace ruvo {

void TableCatalog::add(const TableDesc &desc, const QString &title)
{
    entries_.push_back({desc, title});
}

const TableCatalog::Entry *TableCatalog::find(const QString &table) const
{
    for (const Entry &e : entries_)
        if (e.desc.name().compare(table, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

const TableDesc *TableCatalog::desc(const QString &table) const
{
    const Entry *e = find(table);
    return e ? &e->desc : nullptr;
}

QString TableCatalog::title(const QString &table) const
{
    const Entry *e = find(table);
    return e && !e->title.isEmpty() ? e->title : table;
}

QString TableCatalog::tableTitled(const QString &title) const
{
    const QString wanted = title.trimmed();
    for (const Entry &e : entries_)
        if (QString::compare(e.title, wanted, Qt::CaseInsensitive) == 0)
            return e.desc.name().toLower();
    const Entry *e = find(wanted);
    return e ? e->desc.name().toLower() : QString();
}

QStringList TableCatalog::tables() const
{
    QStringList out;
    for (const Entry &e : entries_)
        out << e.desc.name().toLower();
    return out;
}

} // namespace ruvo
