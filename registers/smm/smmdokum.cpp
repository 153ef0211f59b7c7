#include "registers/smm/smmdokum.h"

#include "registers/smm/smmlistesi.h"
#include "registers/smm/smmtable.h"

namespace ruvo {

ListSpec Tsmmdokum::listSpec()
{
    ListSpec s;
    s.name = QStringLiteral("smmdokum");
    s.caption = QStringLiteral("Serbest Meslek Makbuzu Listesi");
    s.kind = ListKind::Listing;
    s.table = smm::table();
    s.baseQuery = QString::fromLatin1(smm::sql::byClient);
    auto box = [](const char *name, const QString &caption, const char *column, BoxKind kind) {
        SearchBoxSpec b{QString::fromLatin1(name), caption, QString::fromLatin1(column), kind};
        b.upperCase = true;
        return b;
    };
    s.boxes = {box("Edit1", QStringLiteral("SMM NO"), "SMMNO", BoxKind::Locate),
               box("Edit4", QStringLiteral("MÜVEKKİL"), "MUVVEKIL", BoxKind::Pattern),
               box("Edit2", QStringLiteral("KARŞI TARAF"), "KARSITARAF", BoxKind::Pattern)};
    // Headed by the column names.
    for (const char *field : {"SMMNO", "TARIH", "MAHKEME", "EESASNO", "YESASNO", "KAPANISTARIHI", "MUVVEKIL",
                              "KARSITARAF", "AVUKAT", "TUTAR"})
        s.columns.push_back({QString::fromLatin1(field), QString::fromLatin1(field)});
    s.editable = true;
    s.keyColumn = QStringLiteral("SMMNO");
    s.incrementalSearch = true;
    s.rowsFitText = true;
    s.excelYaz = {ExportKind::XlsFile, Tsmmlistesi::exportName()};
    s.excelAktar = {ExportKind::XlsFile, Tsmmlistesi::exportName()};
    s.maximized = true;
    return s;
}

Tsmmdokum::Tsmmdokum(const Context &context, QWidget *parent) : ListScreen(context, listSpec(), parent)
{
}

} // namespace ruvo
