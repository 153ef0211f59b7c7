#include "registers/vekalet/deedlist.h"

namespace ruvo::deedlist {

SearchBoxSpec box(const char *name, const char *caption, const char *column, BoxKind kind)
{
    SearchBoxSpec b{QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(column), kind};
    b.upperCase = true;
    return b;
}

ListSpec make(ListKind kind, const TableDesc &table, const char *baseQuery, QVector<SearchBoxSpec> boxes,
              std::initializer_list<Column> columns)
{
    ListSpec s;
    s.kind = kind;
    s.table = table;
    s.baseQuery = QString::fromLatin1(baseQuery);
    s.boxes = std::move(boxes);
    const bool listing = kind == ListKind::Listing;
    for (const Column &c : columns)
        s.columns.push_back({QString::fromLatin1(c.field), QString::fromUtf8(c.heading), true, c.width, !listing});
    s.excelYaz = {ExportKind::ExcelApp, QStringLiteral("vekaletlistesi")};
    s.excelAktar = {ExportKind::XlsFile, QStringLiteral("vekalet listesi")};
    s.editable = listing;
    s.rowsFitText = listing;
    s.maximized = listing;
    return s;
}

ListSpec onTable(ListSpec spec, const TableDesc &table, const char *baseQuery, QVector<SearchBoxSpec> boxes,
                 const QStringList &without, const QHash<QString, QString> &headings)
{
    spec.table = table;
    spec.baseQuery = QString::fromLatin1(baseQuery);
    spec.searchStatement = nullptr;
    spec.boxes = std::move(boxes);
    QVector<GridColumn> columns;
    for (GridColumn c : std::as_const(spec.columns)) {
        if (without.contains(c.field))
            continue;
        c.heading = headings.value(c.field, c.heading);
        columns << c;
    }
    spec.columns = columns;
    return spec;
}

} // namespace ruvo::deedlist
