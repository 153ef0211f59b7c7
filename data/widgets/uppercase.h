#pragma once
#include <QString>

class QKeyEvent;
class QObject;
class QWidget;

namespace ruvo {

// Upper case by Turkish rules: i -> İ, ı -> I, ç -> Ç ...
QString turkishUpper(const QString &text);

// For a key event filter: when the key's text has lower-case letters, sends
// the same key with upper-case text to `receiver` and returns true (the
// original key is then to be dropped).
bool resendInUpperCase(QObject *receiver, QKeyEvent *key);

// Letters typed into `box` arrive in Turkish upper case; what is pasted or
// dropped into a one-line box (or an editable drop-down's) turns upper
// case too (CharacterLimit::applyUpperCase).
void typeInUpperCase(QWidget *box);
// Only the latter, for a box that turns typed keys upper case itself.
void pasteInUpperCase(QWidget *box);

} // namespace ruvo
