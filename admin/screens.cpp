#include "admin/screens.h"

#include "admin/kullanicif.h"
#include "admin/sifref.h"
#include "admin/sirketf.h"

#include <QHash>

namespace ruvo {

namespace {
template <class T>
AdminScreenFactory make()
{
    return [](const Context &context, TKaynak &kaynak, QWidget *parent) -> QWidget * {
        return new T(context, kaynak, parent);
    };
}
} // namespace

AdminScreenFactory adminScreenFactory(const QString &windowClass)
{
    static const QHash<QString, AdminScreenFactory> factories{
        {"Tsirketf", make<Tsirketf>()},
        {"Tkullanicif", make<Tkullanicif>()},
        {"Tsifref", make<Tsifref>()},
        // Screens register here as they are built; the permission editor
        // `Tyetkilendirme_y` is opened by the hidden "&Yetki Girişi" entry.
    };
    return factories.value(windowClass);
}

} // namespace ruvo
