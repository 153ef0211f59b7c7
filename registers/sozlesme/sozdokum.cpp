#include "registers/sozlesme/sozdokum.h"

#include "registers/sozlesme/sozlesmetable.h"
#include "registers/vekalet/deedlist.h"
#include "registers/vekalet/veklis.h"

namespace ruvo {

ListSpec Tsozdokum::listSpec()
{
    using deedlist::box;
    // The power-of-attorney listing without the contract and notes columns
    // and without "Kayıt Sil".
    ListSpec s = deedlist::onTable(Tveklis::listSpec(), sozlesme::table(), sozlesme::sql::listing,
                                   {box("Edit1", "SÖZLEŞME NO", "BURONO", BoxKind::Locate),
                                    box("Edit4", "ADI SOYADI", "ADISOYADI", BoxKind::Pattern)},
                                   {"SOZLESMENO", "SOZVARYOK", "NOTLAR"},
                                   {{"BURONO", QStringLiteral("SÖZLEŞME NO")}, {"TCNO", QStringLiteral("TC NO")}});
    s.name = QStringLiteral("sozdokum");
    s.caption = QStringLiteral("Sözleşme Listesi");
    s.canDelete = false;
    return s;
}

Tsozdokum::Tsozdokum(const Context &context, QWidget *parent) : ListScreen(context, listSpec(), parent) {}

} // namespace ruvo
