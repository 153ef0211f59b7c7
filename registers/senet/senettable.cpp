#include "registers/senet/senettable.h"

namespace ruvo::senet {

namespace sql {
const char *const byKodu = "select * from senettakip\nwhere\nKODU=:XKODU";
const char *const all = "select * from senettakip";
const char *const list = "select * from  senettakip";
} // namespace sql

const TableDesc &table()
{
    using C = ColumnDesc;
    const bool upper = true; // text boxes of the card turn letters into upper case
    static const TableDesc t(QStringLiteral("senettakip"),
                             {C::of("KODU", ColumnKind::Double, QStringLiteral("Senet No")),
                              C::of("TARIH", ColumnKind::Date, QStringLiteral("Giriş Tarihi")),
                              C::text("TESLIMEDEN", 255, QStringLiteral("Teslim Eden"), upper),
                              C::text("TESLIMALAN", 255, QStringLiteral("Teslim Alan"), upper),
                              C::text("SENEDINALACAKLISI", 255, QStringLiteral("Senet Alacaklısı"), upper),
                              C::text("SENEDINBORCLUSU", 255, QStringLiteral("Senet Borçlusu"), upper),
                              C::amount("SENEDINMIKTARI", QStringLiteral("Senet Tutarı")),
                              C::of("SENEDINTESLIMTARIHI", ColumnKind::Date, QStringLiteral(" Teslim Tarihi")),
                              C::text("SENEDINTURU", 100, QStringLiteral("Senet Türü"), upper),
                              C::of("DOSYALAR", ColumnKind::Memo, QStringLiteral("Arşiv"))},
                             {QStringLiteral("KODU")});
    return t;
}

const KeyedTable &byKodu()
{
    static const KeyedTable k(table(), QStringLiteral("KODU"), QStringLiteral("XKODU"),
                              QString::fromLatin1(sql::byKodu));
    return k;
}

} // namespace ruvo::senet
