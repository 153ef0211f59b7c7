#pragma once
#include <QString>

namespace ruvo {

// What the client keeps of a login for the rest of the run. Only the
// early-warning day count is read afterwards (by the date reminders).
struct TSirketBilgileri {
    QString SIRKOD;
    QString SirketAdi;
    QString KullaniciKodu;
    QString KullaniciAdi;
    QString Yetki;
    double ErkenUyariGun = 0;
};

} // namespace ruvo
