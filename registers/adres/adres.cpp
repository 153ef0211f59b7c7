#include "registers/adres/adres.h"

static void initTemplates() { Q_INIT_RESOURCE(templates); }

namespace ruvo {

namespace adres {

namespace {
QString telefon(int n) { return n == 0 ? QStringLiteral("TELEFON") : QStringLiteral("TELEFON%1").arg(n); }
} // namespace

const TableDesc &table()
{
    static const TableDesc t = [] {
        QVector<ColumnDesc> c{
            {QStringLiteral("ADISOYADI"), ColumnKind::Text, 150, QStringLiteral("Adı Soyadı"), true},
            {QStringLiteral("ADRES"), ColumnKind::Text, 200, QStringLiteral("Adres"), true},
            {QStringLiteral("SEMT"), ColumnKind::Text, 50, QStringLiteral("Semt/Şehir "), true},
            {QStringLiteral("GRUPADI"), ColumnKind::Text, 100, QStringLiteral("Grup Adı"), true},
        };
        // The card numbers the telephone boxes from 1 ("Telefon 2 " keeps its blank).
        for (int n = 0; n < 7; ++n)
            c << ColumnDesc{telefon(n), ColumnKind::Text, 50,
                            n == 1 ? QStringLiteral("Telefon 2 ") : QStringLiteral("Telefon %1").arg(n + 1), true};
        c << ColumnDesc::rowNumberColumn("KAYITNO");   // names may repeat
        return TableDesc(QStringLiteral("adres"), c, {QStringLiteral("ADISOYADI")});
    }();
    return t;
}

QVector<GridColumn> gridColumns()
{
    QVector<GridColumn> g{{QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı")},
                          {QStringLiteral("ADRES"), QStringLiteral("Adres")},
                          {QStringLiteral("SEMT"), QStringLiteral("Semt")},
                          {QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")}};
    for (int n = 0; n < 7; ++n)
        g << GridColumn{telefon(n), n == 0 ? QStringLiteral("Telefon") : QStringLiteral("Telefon %1").arg(n)};
    return g;
}

const QStringList &selectionFields()
{
    static const QStringList f = [] {
        QStringList out{QStringLiteral("ADISOYADI"), QStringLiteral("ADRES"), QStringLiteral("SEMT")};
        for (int n = 0; n < 7; ++n)
            out << telefon(n);
        return out;
    }();
    return f;
}

QStringList selectionRow(const std::function<QString(const QString &column)> &valueOf)
{
    QStringList row;
    for (const QString &f : selectionFields())
        row << valueOf(f);
    return row;
}

QString labelsFile() { return QStringLiteral("carilistesi.prt"); }
QString listFile() { return QStringLiteral("adres.prt"); }

ReportTemplate defaultTemplate(const QString &fileName)
{
    initTemplates();
    const QString path = QStringLiteral(":/adres/") + fileName;
    const Result<ReportTemplate> t = ReportFile::load(path);
    Q_ASSERT_X(t.ok(), "defaultTemplate", qPrintable(t.message()));
    return t.ok() ? t.value() : ReportTemplate();
}

ReportData sampleRows()
{
    const QStringList f = selectionFields();
    auto row = [](QStringList r) {
        while (r.size() < 10)
            r << QString();
        return r;
    };
    return ReportData(f, {row({"AYŞE KILIÇ", "BAHARİYE CAD. NO:14 D:5", "KADIKÖY", "0532 411 20 35"}),
                          row({"ÖZKAN İNŞAAT TİC. LTD. ŞTİ.", "İKİTELLİ OSB MAH. ESKOOP SAN. SİT. C2 BLOK NO:11",
                               "BAŞAKŞEHİR", "0212 549 33 00"}),
                          row({"KADIKÖY 7. NOTERLİĞİ", "RIHTIM CAD. NO:24", "KADIKÖY", "0216 336 07 07"})});
}

} // namespace adres

namespace grup {

const TableDesc &table()
{
    static const TableDesc t(QStringLiteral("grup"),
                             {{QStringLiteral("AVUKAT"), ColumnKind::Text, 100, QStringLiteral("Grup Adı")}},
                             {QStringLiteral("AVUKAT")});
    return t;
}

DefinitionSpec definition()
{
    return {QStringLiteral("adresgrup"), QStringLiteral("Adres Grup Tanımı"), table()};
}

} // namespace grup

} // namespace ruvo
