#include "registers/smm/smmlistesi.h"

#include "registers/smm/smmtable.h"

namespace ruvo {

QString Tsmmlistesi::exportName() { return QStringLiteral("smm listesi"); }

ListSpec Tsmmlistesi::listSpec()
{
    ListSpec s;
    s.name = QStringLiteral("smmlistesi");
    s.caption = QStringLiteral("Smm Listesi");
    s.kind = ListKind::Picking;
    s.table = smm::table();
    s.baseQuery = QString::fromLatin1(smm::sql::all);
    auto box = [](const char *name, const QString &caption, const char *column, BoxKind kind, bool arrows) {
        SearchBoxSpec b{QString::fromLatin1(name), caption, QString::fromLatin1(column), kind, arrows};
        b.upperCase = true;
        return b;
    };
    s.boxes = {box("Edit1", QStringLiteral("SMM MO"), "SMMNO", BoxKind::Locate, true),
               box("Edit4", QStringLiteral("MÜVEKKİL"), "MUVVEKIL", BoxKind::Pattern, true),
               box("Edit5", QStringLiteral("ESKİ ESAS NO"), "EESASNO", BoxKind::Locate, false),
               box("Edit2", QStringLiteral("YENİ ESAS NO"), "YESASNO", BoxKind::Locate, false)};
    const struct { const char *field; const char *heading; int width; } columns[] = {
        {"TARIH", "TARIH", 85},         {"SMMNO", "SMM NO", 90},
        {"MUVVEKIL", "MUVVEKIL ADI", 180}, {"KARSITARAF", "KARŞI TARAF", 180},
        {"MAHKEME", "MAHKEME / İCRA DAİRESİ", 220}, {"EESASNO", "ESKİ ESAS NO", 95},
        {"YESASNO", "YENİ ESAS NO", 95}, {"KAPANISTARIHI", "KAPANIŞ TARİHİ", 105},
        {"AVUKAT", "AVUKAT", 150},      {"TUTAR", "TUTAR", 100},
    };
    for (const auto &c : columns)
        s.columns.push_back({QString::fromLatin1(c.field), QString::fromUtf8(c.heading), true, c.width, true});
    s.rowsFitText = true;
    s.excelYaz = {ExportKind::XlsFile, exportName()};
    s.excelAktar = {ExportKind::XlsFile, exportName()};
    return s;
}

Tsmmlistesi::Tsmmlistesi(const Context &context, QWidget *parent) : ListScreen(context, listSpec(), parent)
{
    setFixedSize(1000, 560);
}

} // namespace ruvo
