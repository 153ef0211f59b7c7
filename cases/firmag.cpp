/*
 * Describes the case browser as a ListSpec for the shared ListScreen. The spec gives the muvekkil
 * table with its base query and search statement, nine search boxes, the fixed display columns of
 * kColumns, the sort, the spreadsheet export and the layout file. The constructor only hands this
 * spec to ListScreen, which does all the work.
 */
#include "cases/firmag.h"
#include "cases/muvekkil.h"

namespace ruvo {

namespace {

// Grid columns in display order, with their widths in pixels.
const struct { const char *field; const char *caption; int width; } kColumns[] = {
    {"DOSYA", "Dosya", 110},
    {"ESASNO", "Esas No", 90},
    {"BURONO", "Büro No", 80},
    {"BUROARSIVNO", "Arşiv No", 80},
    {"MUVEKIL1", "Müvekil 1", 180},
    {"KARSI1", "Karşı 1", 180},
    {"AVUKAT", "Avukat", 140},
    {"MAHKEME", "Mahkeme", 200},
    {"DURUSMATARIHI", "Dur.Tarihi", 95},
    {"DURUSMASAATI", "Dur.Saati", 90},
    {"KESIFTARIHI", "Kes.Tarihi", 95},
    {"KESIFSAATI", "Kesif Saati", 95},
    {"KONUSU", "Konu", 200},
    {"MUVEKILDURUMU", "Müvekil Durumu", 105},
    {"ACIKLAMA", "Açıklama", 200},
    {"MUVEKIL1ADRES", "Müvekil 1  Adresi", 200},
    {"MUVEKIL1SEMT", "Müvekil 1  Semt", 110},
    {"MUVEKIL2ADRES", "Müvekil 2  Adresi", 200},
    {"MUVEKIL2", "Müvekil 2", 180},
    {"MUVEKIL2SEMT", "Müvekil 2  Semt", 110},
    {"MUVEKIL2TELEFON", "Müvekil 2  Telefon", 120},
    {"MUVEKIL3", "Müvekil 3", 180},
    {"MUVEKIL3ADRES", "Müvekil 3  Adresi", 200},
    {"MUVEKIL1TELEFON", "Müvekil 1 Tel", 110},
    {"MUVEKIL3SEMT", "Müvekil 3  Semt", 110},
    {"MUVEKIL3TELEFON", "Müvekil 3  Tel.", 110},
    {"KARSI1ADRES", "Karşı 1 Adres", 200},
    {"KARSI1SEMT", "Karşı 1 Semt", 110},
    {"KARSI2ADRES", "Karşı 2 Adres", 200},
    {"KARSI1TELEFON", "Karşı 1 Telefon", 110},
    {"KARSI2", "Karşı 2", 180},
    {"KARSI2SEMT", "Karşı 2 Semt", 110},
    {"KARSI2TELEFON", "Karşı 2 Telefon", 110},
    {"KARSI3", "Karşı 3", 180},
    {"KARSI3ADRES", "Karşı 3 Adres", 200},
    {"KARSI3SEMT", "Karşı 3 Semt", 110},
    {"KARSI3TELEFON", "Karşı 3 Telefon", 110},
    {"VEKIL1", "Vekil 1", 180},
    {"VEKIL1ADRES", "Vekil 1 Adres", 200},
    {"VEKIL1SEMT", "Vekil 1 Semt", 110},
    {"VEKIL1TELEFON", "Vekil 1 Telefon", 110},
    {"VEKIL2", "Vekil 2", 180},
    {"VEKIL2ADRES", "Vekil 2 Adres", 200},
    {"VEKIL2SEMT", "Vekil 2 Semt", 110},
    {"VEKIL2TELEFON", "Vekil 2 Telefon", 110},
    {"VEKIL3", "Vekil 3", 180},
    {"VEKIL3ADRES", "Vekil 3 Adres", 200},
    {"VEKIL3SEMT", "Vekil 3 Semt", 110},
    {"VEKIL3TELEFON", "Vekil 3 Telefon", 110},
    {"KARARNO", "Karar No", 90},
    {"KARARTARIHI", "Karar Tarihi", 85},
    {"DAVATARIHI", "Dava Tarihi", 85},
    {"SOZVARYOK", "Sözleşme", 70},
    {"SOZNO", "Sözleşme No", 90},
    {"SOZTAR", "Sözleşme Tarihi", 105},
    {"MAKVARYOK", "S.M.M", 60},
    {"MAKNO", "S.M.M No", 75},
    {"MAKTAR", "S.M.M.Tarihi", 90},
    {"ICRAD", "İcra Daire", 140},
    {"ICRADNO", "İcra Dosya No", 100},
    {"ICRAACIKLAMA", "İcra Açıklama", 200},
};

} // namespace

// Builds a new spec on every call; the constructor calls it in its base initialiser, and the case
// card's spec refers to Tfirmag for picking.
ListSpec Tfirmag::listSpec()
{
    ListSpec s;
    s.name = QStringLiteral("firmag");
    s.caption = QStringLiteral("Dosya Listesi");
    // Picking kind: the list is opened for choosing one file, whose current row the card then
    // reads.
    s.kind = ListKind::Picking;
    s.table = muvekkil::table();
    s.baseQuery = QString::fromLatin1(muvekkil::sql::baseList);
    // search builds the statement for one column name and fails on a name the muvekkil table
    // lacks, so every box column below must be a table column.
    s.searchStatement = &muvekkil::sql::search;
    // Each box gives its object name, caption and searched column; "DOSYA NO" searches DOSYA, the
    // file type column.
    s.boxes = {
        {QStringLiteral("Edit1"), QStringLiteral("BURO NO"), QStringLiteral("BURONO")},
        {QStringLiteral("Edit7"), QStringLiteral("AVUKAT"), QStringLiteral("AVUKAT")},
        {QStringLiteral("Edit6"), QStringLiteral("MUVEKKIL 1"), QStringLiteral("MUVEKIL1")},
        {QStringLiteral("Edit5"), QStringLiteral("MUVEKKIL 2"), QStringLiteral("MUVEKIL2")},
        {QStringLiteral("Edit2"), QStringLiteral("ESAS NO"), QStringLiteral("ESASNO")},
        {QStringLiteral("Edit3"), QStringLiteral("KARAR NO"), QStringLiteral("KARARNO")},
        {QStringLiteral("Edit9"), QStringLiteral("DOSYA NO"), QStringLiteral("DOSYA")},
        {QStringLiteral("Edit4"), QStringLiteral("MAHKEME"), QStringLiteral("MAHKEME")},
        {QStringLiteral("Edit8"), QStringLiteral("KARŞI TARAF"), QStringLiteral("KARSI1")},
    };
    // Every column gets the same two true flags and its kColumns width. The field is read as
    // Latin-1 and the caption as UTF-8 for its Turkish letters. The kColumns order is the display
    // order, which differs from the table's own order.
    for (const auto &c : kColumns)
        s.columns.push_back({QString::fromLatin1(c.field), QString::fromUtf8(c.caption), true, c.width, true});
    // Sorted by the first client, matching the order of the base query.
    s.sortField = QStringLiteral("MUVEKIL1");
    // Exported through the spreadsheet application under the name dosyalistesi.
    s.excelYaz = {ExportKind::ExcelApp, QStringLiteral("dosyalistesi")};
    // The browser's grid layout is restored from and stored to this file beside the executable;
    // the correction list's spec sets no layout file.
    s.layoutFile = QString::fromLatin1(LayoutFile);
    s.maximized = true;
    return s;
}

Tfirmag::Tfirmag(const Context &context, QWidget *parent)
    : ListScreen(context, listSpec(), parent)
{
}

} // namespace ruvo
