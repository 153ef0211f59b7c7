#pragma once
#include <QString>
#include <QVector>

namespace ruvo {

// One item of the menu whose items the permission lists grant.
struct MenuItem {
    QString name;      // component name, unique within the menu
    QString caption;   // as written, "&" included; "-" for a separator
    bool visible = true;
    QVector<MenuItem> items;
};

// The menu `mm2`: its top-level entries, in menu order.
const QVector<MenuItem> &mm2();

} // namespace ruvo
