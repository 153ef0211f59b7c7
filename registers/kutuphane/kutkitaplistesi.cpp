#include "registers/kutuphane/kutkitaplistesi.h"

#include "registers/kutuphane/kutuphanetable.h"

namespace ruvo {

ListSpec Tkutkitaplistesi::listSpec()
{
    ListSpec s;
    s.name = QStringLiteral("kutkitaplistesi");
    s.caption = QStringLiteral("Kütüphane Kitap Listesi");
    s.kind = ListKind::Listing;
    s.table = kutuphane::table();
    s.baseQuery = QString::fromLatin1(kutuphane::sql::list);
    for (const auto &[name, caption, column, arrows] : {std::tuple{"Edit4", "Kitap Adı", "KITAPADI", true},
                                                         std::tuple{"Edit5", "Yazarı", "YAZARI", true},
                                                         std::tuple{"Edit1", "Emanet Verilen", "EMANETVERILEN", false}}) {
        SearchBoxSpec b{QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(column),
                        BoxKind::Pattern, arrows};
        b.upperCase = true;
        s.boxes << b;
    }
    const char *const columns[][2] = {
        {"BRANS", "Branş"}, {"SIRAKODU", "Sıra No"}, {"KITAPADI", "Kitap Adı"}, {"YAZARI", "Yazarı"},
        {"YILI", "Yılı"},   {"VARYOK", "Var/Yok"},   {"EMANETVERILEN", "Emanet Verilen"},
    };
    for (const auto &c : columns)
        s.columns.push_back({QString::fromLatin1(c[0]), QString::fromUtf8(c[1])});
    s.editable = true;
    s.keyColumn = QStringLiteral("KODU");
    s.insertNew = &kutuphane::insertNew;
    s.incrementalSearch = true;
    s.rowsFitText = true;
    s.canDelete = true;
    s.searchBelowGrid = true;
    s.excelYaz = {ExportKind::ExcelApp, QStringLiteral("Kitap Listesi")};
    s.excelAktar = {ExportKind::XlsFile, QStringLiteral("Kitap Listesi")};
    s.maximized = true;
    return s;
}

Tkutkitaplistesi::Tkutkitaplistesi(const Context &context, QWidget *parent)
    : ListScreen(context, listSpec(), parent)
{
}

} // namespace ruvo
