#include "registers/senet/senetlistesi.h"

#include "data/grid/datagrid.h"
#include "registers/senet/senettable.h"

#include <QEvent>
#include <QTreeView>

namespace ruvo {

ListSpec Tsenetlistesi::listSpec()
{
    ListSpec s;
    s.name = QStringLiteral("senetlistesi");
    s.caption = QStringLiteral("Senet İşlemleri");
    s.kind = ListKind::Listing;
    s.table = senet::table();
    s.baseQuery = QString::fromLatin1(senet::sql::list);
    for (const auto &[name, caption, column] : {std::tuple{"Edit1", "Senet Alacaklısı", "SENEDINALACAKLISI"},
                                                 std::tuple{"Edit4", "Senet Borçlusu", "SENEDINBORCLUSU"}}) {
        SearchBoxSpec b{QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(column)};
        b.upperCase = true;
        s.boxes << b;
    }
    const char *const columns[][2] = {
        {"KODU", "Senet No"},           {"TARIH", "Tarih"},
        {"TESLIMEDEN", "Teslim Eden"},  {"TESLIMALAN", "Teslim Alan"},
        {"SENEDINALACAKLISI", "Senet Alacaklısı"}, {"SENEDINBORCLUSU", "Senet Borçlusu"},
        {"SENEDINMIKTARI", "Senet Tutarı"}, {"SENEDINTESLIMTARIHI", "Senet Teslim Tarihi"},
        {"SENEDINTURU", "Senet Türü"},
    };
    for (const auto &c : columns)
        s.columns.push_back({QString::fromLatin1(c[0]), QString::fromUtf8(c[1])});
    s.sumField = QStringLiteral("SENEDINMIKTARI");
    s.editable = true;
    s.keyColumn = QStringLiteral("KODU");
    s.incrementalSearch = true;
    s.canDelete = true;
    s.excelYaz = {ExportKind::ExcelApp, QStringLiteral("senet listesi")};
    s.excelAktar = {ExportKind::XlsFile, QStringLiteral("senet listesi")};
    s.maximized = true;
    return s;
}

Tsenetlistesi::Tsenetlistesi(const Context &context, QWidget *parent) : ListScreen(context, listSpec(), parent)
{
    grid()->view()->installEventFilter(this);
}

bool Tsenetlistesi::eventFilter(QObject *watched, QEvent *event)
{
    // Entering an empty list starts a new note.
    if (watched == grid()->view() && event->type() == QEvent::FocusIn && grid()->rowCount() == 0)
        grid()->appendRow();
    return ListScreen::eventFilter(watched, event);
}

} // namespace ruvo
