#pragma once
#include <QStringList>
#include <QVector>

// Realistic address-book contacts: mostly distinct names, streets,
// districts and telephone numbers, in the ten columns of the print
// selection (ADISOYADI, ADRES, SEMT, TELEFON ... TELEFON6).
inline QVector<QStringList> sampleContacts(int count)
{
    static const char *first[] = {"AYŞE", "MEHMET", "FATMA", "MUSTAFA", "EMİNE", "AHMET", "HATİCE", "ALİ",
                                  "ZEYNEP", "HÜSEYİN", "ELİF", "HASAN", "MERVE", "İBRAHİM", "ŞULE", "ÇAĞRI",
                                  "GÜLŞEN", "ÖMER", "BÜŞRA", "YUSUF", "DİLEK", "MURAT", "SEDA", "KEMAL"};
    static const char *last[] = {"YILMAZ", "KAYA", "DEMİR", "ŞAHİN", "ÇELİK", "YILDIZ", "YILDIRIM", "ÖZTÜRK",
                                 "AYDIN", "ÖZDEMİR", "ARSLAN", "DOĞAN", "KILIÇ", "ASLAN", "ÇETİN", "KARA",
                                 "KOÇ", "KURT", "ÖZKAN", "ŞİMŞEK", "POLAT", "ERDOĞAN", "GÜLTEKİN", "AKGÜL"};
    static const char *street[] = {"BAHARİYE CAD.", "ATATÜRK BLV.", "HALASKARGAZİ CAD.", "İNÖNÜ SK.",
                                   "CUMHURİYET MAH. GÜL SK.", "ACIBADEM CAD.", "BAĞDAT CAD.", "RIHTIM CAD.",
                                   "ESKİ BÜYÜKDERE CAD.", "FEVZİPAŞA CAD.", "MİTHATPAŞA CAD.", "TUNA SK."};
    static const char *district[] = {"KADIKÖY", "ŞİŞLİ", "BEŞİKTAŞ", "ÜSKÜDAR", "BAKIRKÖY", "MALTEPE",
                                     "ÇANKAYA", "KONAK", "NİLÜFER", "SEYHAN", "KARŞIYAKA", "ATAŞEHİR"};
    QVector<QStringList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int a = i % 24, b = (i / 24 + i * 7) % 24;
        QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(first[a]), QString::fromUtf8(last[b]));
        if (i >= 24 * 24 / 7)
            name += QStringLiteral(" %1").arg(i);   // keep names distinct past the combinations
        QStringList r{name,
                      QStringLiteral("%1 NO:%2 D:%3").arg(QString::fromUtf8(street[i % 12])).arg(1 + i * 13 % 180).arg(1 + i % 17),
                      QString::fromUtf8(district[(i * 5) % 12]),
                      QStringLiteral("0%1 %2 %3 %4").arg(530 + i % 25).arg(100 + i * 37 % 900).arg(10 + i % 89).arg(10 + i * 3 % 89),
                      i % 3 == 0 ? QStringLiteral("0216 %1 %2 %3").arg(300 + i % 600).arg(10 + i % 80).arg(20 + i % 70) : QString()};
        while (r.size() < 10)
            r << QString();
        rows << r;
    }
    return rows;
}
