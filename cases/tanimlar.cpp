/*
 * Describes the two one-column value tables, lawyers and file types. Each table is built once as a
 * function-local static and then wrapped in a DefinitionSpec for its definition screen.
 */
#include "cases/tanimlar.h"

#include "cases/muvekkil.h"

namespace ruvo {

const TableDesc &avukat::table()
{
    static const TableDesc t(QStringLiteral("avukat"),
                             {{QStringLiteral("AVUKAT"), ColumnKind::Text, 100, QStringLiteral("Adı Soyadı"), true}},
                             {QStringLiteral("AVUKAT")});
    return t;
}

DefinitionSpec avukat::definition()
{
    return {QStringLiteral("avukat"), QStringLiteral("Avukat Tanımı"), table()};
}

const TableDesc &dosyaturu::table()
{
    static const TableDesc t(QStringLiteral("dosyaturu"),
                             {{QStringLiteral("TURU"), ColumnKind::Text, 100, QStringLiteral("Dosya Türü"), true}},
                             {QStringLiteral("TURU")});
    return t;
}

DefinitionSpec dosyaturu::definition()
{
    // The width of muvekkil.DOSYA is passed as the screen's length limit; if that column is not
    // found, 0 is passed.
    const ColumnDesc *stored = muvekkil::table().column(QStringLiteral("DOSYA"));
    return {QStringLiteral("dosyaturu"), QStringLiteral("Dosya Türü Tanımı"), table(), stored ? stored->width : 0};
}

} // namespace ruvo
