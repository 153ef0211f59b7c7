#include "data/companytables.h"

namespace ruvo {

namespace {

// `caption`: the label of the column's box on the company or user screen,
// by which the clash question and the change history name it; columns no
// screen shows have none.
ColumnDesc text(const char *name, int width, const char *caption = "")
{
    return ColumnDesc{QLatin1String(name), ColumnKind::Text, width, QString::fromUtf8(caption), false};
}
ColumnDesc date(const char *name) { return ColumnDesc{QLatin1String(name), ColumnKind::Date, 0, {}, false}; }

} // namespace

const TableDesc &sirketTable()
{
    static const TableDesc desc(QStringLiteral("sirket"), {
        text("SIRKOD", 3, "Şirket Kodu"), text("ADI", 40, "Şirket Adı"), text("TELEFON", 40, "Telefon"),
        text("TELEFON1", 40, "Telefon 1"), text("FAKS", 40, "Faks"), text("EMAIL", 40, "E-Mail"),
        text("WEB", 40, "Web"), text("ADRES", 100, "Adres"), text("SEHIR", 30, "Şehir"),
        text("VERGIDAIRESI", 40, "Vergi Dairesi"), text("VERGINO", 12, "Vergi No"), text("SSKNO", 40),
        text("ACIKLAMA", 100, "Açıklama"), date("DONEMBASLANGIC"), date("DONEMBITIS"),
        text("STOKKODUKONTROL", 20, "Erken Uyarı Gün"), text("FORMAT", 40), text("FATURACIKTISI", 10), text("USER", 15),
        text("STOKUYARI", 10), text("CEKSENETUYARI", 10), text("PARA", 100), text("KASASTOK", 10),
    }, {QStringLiteral("SIRKOD")});
    return desc;
}

const QVector<RightColumn> &userRightColumns()
{
    static const QVector<RightColumn> columns{
        {"cari", "Cari Hesap Kartı Tanımı"}, {"stok", "Stok Kartı Tanımı"}, {"alis", "Alış Faturası"},
        {"satis", "Satış Faturası"}, {"perakendeiade", "Perakende Satış İade"}, {"perakende", "Perakende Satış"},
        {"fis", "Cari Hesap Hareket Fişi"}, {"ekstre", "Cari Hesap Ekstresi"}, {"borcalacak", "Borç Alacak Listesi"},
        {"kasa", "Kasa Ekstresi"}, {"alisiade", "Alış İade Faturası"}, {"satisiade", "Satış İade Faturası"},
        {"tahsilatgirisi", "Tahsilat Girişi"}, {"odemegirisi", "Ödeme Çıkışı"},
        {"mustericekgirisi", "Müşteri Çek Girişi"}, {"musterisenetgirisi", "Müşteri Senet Girişi"},
        {"firmacekcikisi", "Firma Çek Çıkışı "}, {"borcdekontugirisi", "Borç Dekontu"},
        {"alacakdekonturgirisi", "Alacak Dekontu"}, {"bakiyegorgirisi", "Bakiye Gör"},
        {"fiyatgorgiris", "Fiyat Gör"}, {"bakiyegoster", "Bakiye Göster"}, {"gunsonuraporu", "Gün Sonu Raporu"},
        {"isletmedurumraporu", "İşletme Durum Raporu"}, {"satisozeti", "Satış Özeti"},
        {"satiskarlilik", "Satış Karlılık Raporu"}, {"senetraporu", "Müşteri Senet Raporu"},
        {"mustericekraporu", "Müşteri Çek Raporu"}, {"firmacekraporu", "Firma Çek Raporu"},
        {"depobazindastokraporu", "Depo Bazında Stok  Raporu"},
        {"stokgiriscikisrapuru", "Stok  Giriş Çıkış Raporu"}, {"aylikanaliz", "Aylık Analiz Raporları"},
    };
    return columns;
}

const TableDesc &userTable()
{
    static const TableDesc desc = [] {
        QVector<ColumnDesc> columns{text("KODU", 15, "Kullanıcı Kodu"), text("ADI", 40, "Kullanıcı Adı"),
                                    text("SIFRE", 255, "Şifre"), text("YETKI", 1, "Yetki"), text("DURUM", 1),
                                    text("SIRKOD", 3, "Şirket Kodu")};
        columns[2].secret = true; // the password hash
        for (const RightColumn &r : userRightColumns())
            columns << text(r.column, 10, r.label);
        return TableDesc(QStringLiteral("user"), columns, {QStringLiteral("SIRKOD"), QStringLiteral("KODU")});
    }();
    return desc;
}

} // namespace ruvo
