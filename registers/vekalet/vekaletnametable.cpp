#include "registers/vekalet/vekaletnametable.h"

#include "cases/muvekkil.h"

namespace ruvo::vekaletname {

namespace sql {
const char *const byBuroNo = "select * from  vekaletname\nwhere\nBURONO=:ABURONO";
const char *const pickingList = "select * from  vekaletname";
const char *const listing = "select * from  vekaletname ORDER BY ADISOYADI";
} // namespace sql

TableDesc columnsOf(const QString &tableName, const QString &keyCaption)
{
    auto text = [](const char *name, int width, const char *caption, bool upper = false) {
        return ColumnDesc{QString::fromLatin1(name), ColumnKind::Text, width, QString::fromUtf8(caption), upper};
    };
    QVector<ColumnDesc> c;
    c << ColumnDesc{QStringLiteral("BURONO"), ColumnKind::Text, 20, keyCaption, false}
      << text("TCNO", 200, "TC No")
      << text("ADISOYADI", 150, "Adı Soyadı")
      << text("ADRES", 200, "Adres", true)
      << text("SEMT", 50, "Semt/Şehir ")
      << text("TELEFON", 50, "Telefon")
      << ColumnDesc{QStringLiteral("TARIHI"), ColumnKind::Date, 0, QStringLiteral("Tarih"), false}
      << text("VERGIDNO", 100, "V.D / V.No", true)
      << text("NOTENO", 40, "Noter Ve No")
      << text("NOTLAR", 255, "Notlar")
      << text("SOZLESMENO", 50, "Sözleşme No")
      << text("SOZVARYOK", 10, "Sözleşme V/Y")
      << ColumnDesc{QStringLiteral("DOSYALAR"), ColumnKind::Memo, 0, QStringLiteral("Arşiv"), false}
      << text("YEVMIYENO", 20, "Yevmiye No")
      << ColumnDesc::rowNumberColumn("KAYITNO");   // BURONO may repeat
    return TableDesc(tableName, c, {QStringLiteral("BURONO")});
}

const TableDesc &table()
{
    static const TableDesc t = columnsOf(QStringLiteral("vekaletname"), QStringLiteral("Buro No'su"));
    return t;
}

Result<QVector<QPair<QString, QString>>> clientOfCaseFile(const QSqlDatabase &db, const QString &buroNo)
{
    Record caseFile(muvekkil::table());
    const Result<bool> found = muvekkil::byBuroNo().load(db, muvekkil::buroNo(buroNo), caseFile);
    if (!found)
        return found.status();
    QVector<QPair<QString, QString>> client;
    if (!*found)
        return client;
    static const char *const from[][2] = {
        {"ADISOYADI", "MUVEKIL1"}, {"ADRES", "MUVEKIL1ADRES"}, {"SEMT", "MUVEKIL1SEMT"}, {"TELEFON", "MUVEKIL1TELEFON"}};
    for (const auto &pair : from)
        if (const QString value = caseFile.text(QLatin1String(pair[1])).trimmed(); !value.isEmpty())
            client.append({QLatin1String(pair[0]), value});
    return client;
}

const KeyedTable &byBuroNo()
{
    static const KeyedTable k(table(), QStringLiteral("BURONO"), QStringLiteral("ABURONO"),
                              QString::fromLatin1(sql::byBuroNo));
    return k;
}

QStringList varYokItems()
{
    return {QStringLiteral("YOK"), QStringLiteral("VAR")};
}

void newRecordDefaults(Record &record)
{
    record.setValue(QStringLiteral("SOZVARYOK"), QStringLiteral("YOK"));
}

} // namespace ruvo::vekaletname
