#pragma once
#include "data/definitions/definitionscreen.h"
#include "data/grid/gridcolumn.h"
#include "data/report/reportdata.h"
#include "data/report/reporttemplate.h"
#include "data/tabledesc.h"

#include <QSqlRecord>

// The address book: contacts (`adres`), their groups (`grup`), the print
// selection `yaz` and the two report templates kept beside the program.
namespace ruvo {

namespace adres {
// adres: ADISOYADI, ADRES, SEMT, GRUPADI, TELEFON, TELEFON1 ... TELEFON6,
// with the captions of the card's boxes, and the row number KAYITNO.
const TableDesc &table();
// The card's grid: every column, headed "Telefon", "Telefon 1" ... "Telefon 6".
QVector<GridColumn> gridColumns();

// The columns of the print selection `yaz`, each copied from the contact's
// column of the same name.
const QStringList &selectionFields();
// A contact's values for the selection, in selectionFields() order.
QStringList selectionRow(const std::function<QString(const QString &column)> &valueOf);

// The template files beside the program.
QString labelsFile();   // "carilistesi.prt"
QString listFile();     // "adres.prt"
// The template shipped with the program under that name.
ReportTemplate defaultTemplate(const QString &fileName);
// Rows the designer shows while the selection is empty.
ReportData sampleRows();
} // namespace adres

namespace grup {
// grup: AVUKAT, text 100, "Grup Adı".
const TableDesc &table();
// The group definition screen `Tadresgrup`, "Adres Grup Tanımı".
DefinitionSpec definition();
} // namespace grup

} // namespace ruvo
