#pragma once
#include <QString>

namespace ruvo {

inline QString applicationTitle() { return QStringLiteral("Korvel Yazılım"); }
// The maker's contact line in the status bars and the main window's banner.
inline QString contactLine() { return QStringLiteral("Destek: 0 (212) 555 42 42   www.ruvovavad.com.tr"); }

} // namespace ruvo
