#include "admin/screens.h"

#include "admin/kullanicif.h"
#include "admin/sifref.h"
#include "admin/sirketf.h"
#include "admin/yetkilendirme_y.h"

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
        // Opened by the hidden "&Yetki Girişi" entry; it keeps its own data
        // sets on the connection, not those of the data module.
        {"Tyetkilendirme_y", [](const Context &context, TKaynak &, QWidget *parent) -> QWidget * {
             return new Tyetkilendirme_y(context, parent);
         }},
    };
    return factories.value(windowClass);
}

} // namespace ruvo
