#include "registers/sozlesme/sozlist.h"

#include "registers/sozlesme/sozlesmetable.h"
#include "registers/vekalet/deedlist.h"
#include "registers/vekalet/vekaletlistesi.h"

namespace ruvo {

ListSpec Tsozlist::listSpec()
{
    using deedlist::box;
    // The power-of-attorney picking list without the contract columns.
    ListSpec s = deedlist::onTable(Tvekaletlistesi::listSpec(), sozlesme::table(), sozlesme::sql::pickingList,
                                   {box("Edit1", "SÖZLEŞME NO", "BURONO", BoxKind::Locate),
                                    box("Edit4", "ADI SOYADI", "ADISOYADI", BoxKind::Pattern)},
                                   {"SOZVARYOK", "SOZLESMENO"}, {{"BURONO", QStringLiteral("Sözleşme No")}});
    s.name = QStringLiteral("sozlist");
    s.caption = QStringLiteral("Sözleşme Listesi");
    s.rowsFitText = true; // TC No may hold several numbers, one a line
    return s;
}

Tsozlist::Tsozlist(const Context &context, QWidget *parent) : ListScreen(context, listSpec(), parent) {}

} // namespace ruvo
