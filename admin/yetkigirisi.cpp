#include "admin/yetkigirisi.h"

#include "admin/kontrol.h"

#include <QAction>
#include <QMenu>

namespace ruvo {

QString permissionEditorOption() { return QStringLiteral("--yetkilendirme"); }

bool offerPermissionEditor(Tkontrol &kontrol, const QStringList &arguments)
{
    if (!arguments.mid(1).contains(permissionEditorOption()))
        return false;
    QMenu *entry = kontrol.topMenu(QStringLiteral("KullancYetkilendirme1"));
    if (!entry)
        return false;
    entry->menuAction()->setVisible(true);
    return true;
}

} // namespace ruvo
