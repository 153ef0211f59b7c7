#include "registers/vekalet/vekaletlistesi.h"

#include "registers/vekalet/deedlist.h"
#include "registers/vekalet/vekaletnametable.h"

namespace ruvo {

ListSpec Tvekaletlistesi::listSpec()
{
    using deedlist::box;
    ListSpec s = deedlist::make(ListKind::Picking, vekaletname::table(), vekaletname::sql::pickingList,
                                {box("Edit1", "BURO NO", "BURONO", BoxKind::Locate),
                                 box("Edit4", "ADI SOYADI", "ADISOYADI", BoxKind::Pattern),
                                 box("Edit5", "YEVMİYE NO", "YEVMIYENO", BoxKind::Locate)},
                                {{"BURONO", "Buro No", 110},
                                 {"TCNO", "TC No", 110},
                                 {"ADISOYADI", "Adı Soyadı", 200},
                                 {"ADRES", "Adres", 260},
                                 {"SEMT", "Semt", 150},
                                 {"TELEFON", "Telefon", 110},
                                 {"TARIHI", "Tarihi", 85},
                                 {"VERGIDNO", "Vergi D-No", 170},
                                 {"NOTENO", "Noter No", 170},
                                 {"NOTLAR", "Not", 220},
                                 {"YEVMIYENO", "Yevmiye No", 85},
                                 {"SOZVARYOK", "Sözleşme V/Y", 85},
                                 {"SOZLESMENO", "Sözleşme No", 95}});
    s.name = QStringLiteral("vekaletlistesi");
    s.caption = QStringLiteral("Vekalet Listesi");
    return s;
}

Tvekaletlistesi::Tvekaletlistesi(const Context &context, QWidget *parent) : ListScreen(context, listSpec(), parent) {}

} // namespace ruvo
