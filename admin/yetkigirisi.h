#pragma once
#include <QStringList>

namespace ruvo {

class Tkontrol;

// The main window's menu entry "&Kullanıcı Yetkilendirme", whose command
// "&Yetki Girişi" opens the permission editor, is hidden. Starting the tool
// with this option shows it:  tavrin --yetkilendirme
QString permissionEditorOption();

// Shows the entry when `arguments` (the program's, its own name first)
// hold the option; true when it is shown.
bool offerPermissionEditor(Tkontrol &kontrol, const QStringList &arguments);

} // namespace ruvo
