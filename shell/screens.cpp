#include "shell/screens.h"

#include "cases/avukat.h"
#include "cases/dosyaturu.h"
#include "cases/firmaf.h"
#include "cases/firmafdeg.h"
#include "cases/kayitduzeltme.h"
#include "cases/rapor.h"
#include "cases/sureler.h"
#include "cases/takvim/durusmatakvimi.h"
#include "registers/kutuphane/kutkitaplistesi.h"
#include "registers/kutuphane/kutuphane.h"
#include "registers/senet/gorevtanimi.h"
#include "registers/senet/senetlistesi.h"
#include "registers/smm/smm.h"
#include "registers/smm/smmdokum.h"
#include "registers/sozlesme/sozdokum.h"
#include "registers/sozlesme/sozlesme.h"
#include "registers/vekalet/vekaletname.h"
#include "registers/vekalet/veklis.h"
#include "registers/adres/adresdefteri.h"
#include "registers/adres/adresgrup.h"
#include "data/history/degisiklik.h"
#include "cases/muvekkil.h"
#include "cases/tanimlar.h"
#include "data/companytables.h"
#include "registers/adres/adres.h"
#include "registers/kutuphane/kutuphanetable.h"
#include "registers/senet/senettable.h"
#include "registers/smm/smmtable.h"
#include "registers/sozlesme/sozlesmetable.h"
#include "registers/vekalet/vekaletnametable.h"

#include <QHash>

namespace ruvo {

namespace {
template <class T>
ScreenFactory make()
{
    return [](const Context &context, QWidget *parent) -> QWidget * { return new T(context, parent); };
}
} // namespace

ScreenFactory screenFactory(const QString &windowClass)
{
    static const QHash<QString, ScreenFactory> factories{
        // Screens register here as they are built.
        {"Tavukat", make<Tavukat>()},
        {"Tdosyaturu", make<Tdosyaturu>()},
        {"Tfirmaf", make<Tfirmaf>()},
        {"Tkayitduzeltme", make<Tkayitduzeltme>()},
        {"Tfirmafdeg", make<Tfirmafdeg>()},
        {"Trapor", make<Trapor>()},
        {"Tdurusmatakvimi", make<Tdurusmatakvimi>()},
        {"Tvekaletname", make<Tvekaletname>()},
        {"Tveklis", make<Tveklis>()},
        {"Tsozlesme", make<Tsozlesme>()},
        {"Tsozdokum", make<Tsozdokum>()},
        {"Tadresdefteri", make<Tadresdefteri>()},
        {"Tadresgrup", make<Tadresgrup>()},
        {"Tsmm", make<Tsmm>()},
        {"Tsmmdokum", make<Tsmmdokum>()},
        {"Tgorevtanimi", make<Tgorevtanimi>()},
        {"Tsenetlistesi", make<Tsenetlistesi>()},
        {"Tkutuphane", make<Tkutuphane>()},
        {"Tkutkitaplistesi", make<Tkutkitaplistesi>()},
        {"Tdegisiklik", make<Tdegisiklik>()},
        {"Tsureturu", make<Tsureturu>()},
        {"Ttatil", make<Ttatil>()},
    };
    return factories.value(windowClass);
}

const TableCatalog &clientTables()
{
    static const TableCatalog catalog = [] {
        TableCatalog c;
        c.add(muvekkil::table(), QStringLiteral("Dosya"));
        c.add(vekaletname::table(), QStringLiteral("Vekaletname"));
        c.add(sozlesme::table(), QStringLiteral("Sözleşme"));
        c.add(smm::table(), QStringLiteral("SMM"));
        c.add(senet::table(), QStringLiteral("Senet"));
        c.add(kutuphane::table(), QStringLiteral("Kütüphane"));
        c.add(adres::table(), QStringLiteral("Adres"));
        c.add(grup::table(), QStringLiteral("Adres Grubu"));
        c.add(avukat::table(), QStringLiteral("Avukat"));
        c.add(dosyaturu::table(), QStringLiteral("Dosya Türü"));
        c.add(sureler::kindTable(), QStringLiteral("Süre Türü"));
        c.add(sureler::holidayTable(), QStringLiteral("Tatil"));
        // Written by the administration tool: the company and user tables
        // are shared; the permission lists' descriptions stay with the tool
        // (named, their columns as stored).
        c.add(sirketTable(), QStringLiteral("Şirket"));
        c.add(userTable(), QStringLiteral("Kullanıcı"));
        c.add(TableDesc(QStringLiteral("yet"), {}), QStringLiteral("Yetki"));
        c.add(TableDesc(QStringLiteral("yetkalip"), {}), QStringLiteral("Yetki Menüsü"));
        return c;
    }();
    return catalog;
}

} // namespace ruvo
