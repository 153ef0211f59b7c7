/*
 * Describes the muvekkil table once, giving column names, kinds, widths, captions and upper-case
 * flags with BURONO as key. Also holds the SQL statements the case screens run against it. The
 * table and the BURONO lookup are function statics built on first use. The fixed drop-down items
 * and the DOSYALAR name joining live here too; the joining passes straight through to the archive
 * helpers.
 */
#include "cases/muvekkil.h"

#include "data/archive/archive.h"

namespace ruvo::muvekkil {

namespace sql {
// The statement Tfirmafdeg's firmat query reads every case file with.
const char *const all = "select * from  muvekkil";
// :ABURONO is the parameter name byBuroNo registers below.
const char *const byBuroNo = "select * from  muvekkil where BURONO=:ABURONO";
const char *const baseList = "select * from  muvekkil order by MUVEKIL1 asc";
// Binds the lawyer and the file type, ordered by the first client.
const char *const byLawyerAndType =
    "select * from  muvekkil where AVUKAT=:XAVUKAT AND DOSYA=:XDOSYA  ORDER BY MUVEKIL1";
// Each reminder statement binds one date, :VADE, against the hearing, inspection or interim
// decision date.
const char *const hearingReminder = "Select * from muvekkil where DURUSMATARIHI=:VADE";
const char *const inspectionReminder = "Select * from muvekkil where KESIFTARIHI=:VADE";
const char *const interimReminder = "Select * from muvekkil where ARAKARARTARIHI=:VADE";

// An unknown name fails with a message before any statement is built. Example: MAHKEME gives
// "select * from muvekkil where  MAHKEME like :PATTERN", using the stored column name instead of
// the caller's text.
Result<QString> search(const QString &column)
{
    // Only the name of one of our own columns goes into the text; the typed
    // pattern is always a bound value.
    const ColumnDesc *c = table().column(column);
    if (!c)
        return Status::failure(QStringLiteral("muvekkil tablosunda %1 alanı yok").arg(column));
    return QString("select * from muvekkil where  " + c->name + " like :PATTERN");
}
} // namespace sql

namespace {

// A text column of the given width; upper-case is off unless asked for.
ColumnDesc text(const char *name, int width, const QString &caption, bool upper = false)
{
    return {QString::fromLatin1(name), ColumnKind::Text, width, caption, upper};
}

// Date, time and memo columns carry width 0 and no upper-case flag.
ColumnDesc of(const char *name, ColumnKind kind, const QString &caption)
{
    return {QString::fromLatin1(name), kind, 0, caption, false};
}

// Name, address, district and telephone of one party n (1 to 3), captioned
// alike on the three tabs.
void party(QVector<ColumnDesc> &cols, const QString &prefix, int n)
{
    // Example: KARSI with n = 3 gives KARSI3, KARSI3ADRES, KARSI3SEMT and KARSI3TELEFON, captioned
    // "Adı Soyadı (3)" and so on; every party column is upper-case.
    const QString p = prefix + QString::number(n);
    const QString suffix = QStringLiteral("(%1)").arg(n);
    cols << ColumnDesc{p, ColumnKind::Text, 100, "Adı Soyadı " + suffix, true}
         << ColumnDesc{p + "ADRES", ColumnKind::Text, 200, "Adres  " + suffix, true}
         << ColumnDesc{p + "SEMT", ColumnKind::Text, 50, "Semt/Şehir " + suffix, true}
         << ColumnDesc{p + "TELEFON", ColumnKind::Text, 50, "Telefon " + suffix, true};
}

// Columns in table order; the loop adds 36 party columns, four for each of three parties of three
// prefixes, between MUVEKILDURUMU and ACIKLAMA.
TableDesc makeTable()
{
    QVector<ColumnDesc> c;
    // BURONO's width is kBuroNoWidth, the same width buroNo() cuts typed numbers to.
    c << text("BURONO", kBuroNoWidth, "Buro No'su")
      << text("MAHKEME", 150, "Mahkeme", true)
      << text("KONUSU", 200, "Konusu", true)
      << text("AVUKAT", 100, "Avukat")
      << text("BUROARSIVNO", 20, "Buro Arşiv No")
      << text("DOSYA", 30, "Dosya Türü")
      << text("SOZVARYOK", 10, "Sözleşme")
      << of("SOZTAR", ColumnKind::Date, "Sözleşme Tarihi")
      << text("SOZNO", 20, "Sözleşme No")
      << text("MAKVARYOK", 10, "Makbuz")
      << text("MAKNO", 10, "Makbuzno")
      << of("MAKTAR", ColumnKind::Date, "Makbuz Tarihi")
      << text("ICRAD", 100, "İcra Dairesi")
      << text("ICRADNO", 30, "Dosya No")
      << text("ICRAACIKLAMA", 200, "İcra Açıklama")
      << text("MUVEKILDURUMU", 20, "Muvekil Durumu");
    for (const char *prefix : {"MUVEKIL", "KARSI", "VEKIL"})
        for (int n = 1; n <= 3; ++n)
            party(c, QString::fromLatin1(prefix), n);
    c << text("ACIKLAMA", 255, "Not ( Açıklama )")
      << text("ESASNO", 20, "Esas No", true)
      << text("KARARNO", 20, "Karar No")
      << of("KARARTARIHI", ColumnKind::Date, "Karar Tarihi")
      << of("ARAKARARTARIHI", ColumnKind::Date, "Ara Karar Tarihi")
      << of("DAVATARIHI", ColumnKind::Date, "Dava Tarihi")
      << of("DURUSMATARIHI", ColumnKind::Date, "Duruşma Tarihi")
      << of("DURUSMASAATI", ColumnKind::Time, "Duruşma Saati")
      << text("SMM1", 20, "SMM (1)", true)
      << text("AUS1", 20, "AÜS(1)", true)
      << text("SMM2", 20, "SMM (2)", true)
      << text("AUS2", 20, "AÜS (2)", true)
      << text("SMM3", 20, "SMM (3)", true)
      << text("AUS3", 20, "AÜS (3)", true)
      << of("DOSYALAR", ColumnKind::Memo, "Evraklar")
      << of("KESIFTARIHI", ColumnKind::Date, "Keşif Tarihi")
      << of("KESIFSAATI", ColumnKind::Time, "Keşif Saati");
    // BURONO is the only key column.
    return TableDesc(QStringLiteral("muvekkil"), c, {QStringLiteral("BURONO")});
}

} // namespace

const TableDesc &table()
{
    // Built once on the first call and shared by every caller afterwards.
    static const TableDesc t = makeTable();
    return t;
}

const KeyedTable &byBuroNo()
{
    // Built on first use from table(), with the same :ABURONO parameter as the statement it is
    // given.
    static const KeyedTable k(table(), QStringLiteral("BURONO"), QStringLiteral("ABURONO"),
                              QString::fromLatin1(sql::byBuroNo));
    return k;
}

Record newRecord()
{
    return Record(table());
}

QString buroNo(const QString &typed)
{
    // Goes through cutToCharacters with kBuroNoWidth, the key column's width.
    return cutToCharacters(typed, kBuroNoWidth);
}

QStringList muvekkilDurumuItems()
{
    // The item order is the drop-down order on the card.
    return {QStringLiteral("Davacı"), QStringLiteral("Davalı"), QStringLiteral("Sanık"),
            QStringLiteral("Müdahil"), QStringLiteral("Alacaklı"), QStringLiteral("Borçlu")};
}

QStringList varYokItems()
{
    return {QStringLiteral("Var"), QStringLiteral("Yok")};
}

QString joinDosyalar(const QStringList &names)
{
    // Both directions go through the archive helpers, so the stored DOSYALAR format is theirs.
    return archive::joinNames(names);
}

QStringList splitDosyalar(const QVariant &value)
{
    return archive::splitNames(value);
}

} // namespace ruvo::muvekkil
