#include "registers/vekalet/veklis.h"

#include "registers/vekalet/deedlist.h"
#include "registers/vekalet/vekaletnametable.h"

namespace ruvo {

ListSpec Tveklis::listSpec()
{
    using deedlist::box;
    ListSpec s = deedlist::make(ListKind::Listing, vekaletname::table(), vekaletname::sql::listing,
                                {box("Edit1", "BURO NO", "BURONO", BoxKind::Locate),
                                 box("Edit4", "ADI SOYADI", "ADISOYADI", BoxKind::Pattern),
                                 box("Edit5", "YEVMİYE NO", "YEVMIYENO", BoxKind::Locate)},
                                {{"BURONO", "BURO NO", 110},
                                 {"TCNO", "TCNO", 110},
                                 {"ADISOYADI", "ADI SOYADI", 200},
                                 {"ADRES", "ADRES", 260},
                                 {"SEMT", "SEMT", 150},
                                 {"TELEFON", "TELEFON", 110},
                                 {"TARIHI", "TARIHI", 85},
                                 {"VERGIDNO", "VERGIDNO", 170},
                                 {"NOTENO", "NOTENO", 170},
                                 {"SOZLESMENO", "SOZLESME NO", 95},
                                 {"SOZVARYOK", "SOZ. VAR/YOK", 90},
                                 {"YEVMIYENO", "YEVMIYE NO", 85},
                                 {"NOTLAR", "NOTLAR", 220}});
    s.name = QStringLiteral("veklis");
    s.caption = QStringLiteral("Vekalet Listesi");
    s.canDelete = true;
    return s;
}

Tveklis::Tveklis(const Context &context, QWidget *parent) : ListScreen(context, listSpec(), parent) {}

} // namespace ruvo
