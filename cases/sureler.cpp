#include "cases/sureler.h"

#include "data/lists/listquery.h"

namespace ruvo {

namespace sureler {

const TableDesc &kindTable()
{
    using C = ColumnDesc;
    static const TableDesc t(QStringLiteral("sureturu"),
                             {C::text("ADI", 100, QStringLiteral("Süre Türü")),
                              C::of("MIKTAR", ColumnKind::SmallInt, QStringLiteral("Süre")),
                              C::text("BIRIM", 5, QStringLiteral("Birim (gün, hafta, ay, yıl)")),
                              C::of("ADLITATIL", ColumnKind::SmallInt, QStringLiteral("Adli Tatil Uzatması (gün)")),
                              C::text("KANUN", 60, QStringLiteral("Kanun ve Madde")),
                              C::text("ACIKLAMA", 255, QStringLiteral("Açıklama"))},
                             {QStringLiteral("ADI")});
    return t;
}

const TableDesc &holidayTable()
{
    using C = ColumnDesc;
    static const TableDesc t(QStringLiteral("tatil"),
                             {C::of("TARIH", ColumnKind::Date, QStringLiteral("Tarih")),
                              C::text("ADI", 60, QStringLiteral("Tatil")),
                              C::of("YARIM", ColumnKind::SmallInt, QStringLiteral("Yarım Gün")),
                              C::of("HESAPTARIHI", ColumnKind::Date, QStringLiteral("Hesaplanan Tarih"))},
                             {QStringLiteral("HESAPTARIHI"), QStringLiteral("ADI")});
    return t;
}

} // namespace sureler

ListSpec Tsureturu::listSpec()
{
    ListSpec s;
    s.name = QStringLiteral("sureturu");
    s.caption = QStringLiteral("Süre Türü Tanımı");
    s.kind = ListKind::Listing;
    s.table = sureler::kindTable();
    s.baseQuery = QStringLiteral("select ADI, MIKTAR, BIRIM, ADLITATIL, KANUN, ACIKLAMA from sureturu order by ADI");
    s.boxes << SearchBoxSpec{QStringLiteral("Edit1"), QStringLiteral("Süre Türü"), QStringLiteral("ADI")};
    for (const ColumnDesc &c : s.table.columns())
        s.columns.push_back({c.name, c.caption});
    s.editable = true;
    s.keyColumn = QStringLiteral("ADI");
    s.canDelete = true;
    s.rowName = QStringLiteral("ADI");
    return s;
}

Tsureturu::Tsureturu(const Context &context, QWidget *parent) : ListScreen(context, listSpec(), parent) {}

ListSpec Ttatil::listSpec()
{
    ListSpec s;
    s.name = QStringLiteral("tatil");
    s.caption = QStringLiteral("Tatil Günleri");
    s.kind = ListKind::Listing;
    s.table = sureler::holidayTable();
    s.baseQuery = QStringLiteral("select TARIH, ADI, YARIM, HESAPTARIHI from tatil order by TARIH, ADI");
    // "Yıl" narrows to the holidays of a year: its pattern is matched
    // against the date's year as text.
    s.boxes << SearchBoxSpec{QStringLiteral("Edit2"), QStringLiteral("Yıl"), QStringLiteral("TARIH")}
            << SearchBoxSpec{QStringLiteral("Edit1"), QStringLiteral("Tatil"), QStringLiteral("ADI")};
    const SearchStatement byColumn = ListQuery::searchStatementOf(s.table);
    s.searchStatement = [byColumn](const QString &column) -> Result<QString> {
        if (column == QLatin1String("TARIH"))
            return QStringLiteral("select * from tatil where CAST(YEAR(TARIH) AS CHAR) like :PATTERN order by TARIH, ADI");
        return byColumn(column);
    };
    for (const ColumnDesc &c : s.table.columns())
        s.columns.push_back({c.name, c.caption});
    s.columns.last().readOnly = true; // the computed date names the row
    s.editable = true;
    return s;
}

Ttatil::Ttatil(const Context &context, QWidget *parent) : ListScreen(context, listSpec(), parent) {}

} // namespace ruvo
