#include "shell/screens.h"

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
    };
    return factories.value(windowClass);
}

} // namespace ruvo
