#pragma once
#include <QValidator>

class QLineEdit;

namespace ruvo {

// A box's width limit counted in characters (Unicode code points, as the
// server counts a column's width), not in UTF-16 units: a letter outside
// the Basic Multilingual Plane (an emoji) counts once and is never cut in
// half. Typing stops at the limit and a longer paste is cut where the
// inserted text ends, as a plain length limit does.
//
// The same rule turns what the user puts into an upper-case box (typing,
// pasting, dropping) into Turkish upper case (i -> İ, ı -> I); a text the
// program sets (a stored value shown) stays as it is, and so does the rest
// of the text around the insertion.
class CharacterLimit : public QValidator {
    Q_OBJECT
public:
    // A width of 0 or less: no limit.
    CharacterLimit(int width, QLineEdit *box);
    int width() const { return width_ > 0 ? width_ : 0; }
    State validate(QString &input, int &pos) const override;

    // Puts the limit on `box` (no limit for a width of 0 or less).
    static void apply(QLineEdit *box, int width);
    // The limit on `box`; 0 when it has none.
    static int of(const QLineEdit *box);
    // Shows a text the program holds, in full even when it is longer than
    // the limit (a value stored so): only what is typed is held to it.
    static void showText(QLineEdit *box, const QString &text);
    // What the user puts into `box` turns upper case, whatever its limit
    // (before or after apply()).
    static void applyUpperCase(QLineEdit *box);

private:
    void turnUpper(QString &input, int &pos) const;

    int width_;
    QLineEdit *box_;
    int before_ = 0;     // characters the box held before the edit
    QString beforeText_; // and the text itself
};

// Number of characters (code points) in `text`.
int characterCount(const QString &text);

// A box's text `now` after an edit that left the cursor at `cursor`, when
// the box held `before` characters until then: what goes over the limit is
// the text just inserted before the cursor, and it is dropped (whole pairs
// at a time). What stood there before always stays, even a text stored
// longer than the limit (older data), which only may not grow.
QString dropOverflow(const QString &now, int &cursor, int width, int before);

} // namespace ruvo
