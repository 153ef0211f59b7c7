#pragma once
#include <QValidator>

class QLineEdit;

namespace ruvo {

// A box's width limit counted in characters (Unicode code points, as the
// server counts a column's width), not in UTF-16 units: a letter outside
// the Basic Multilingual Plane (an emoji) counts once and is never cut in
// half. Typing stops at the limit and a longer paste is cut where the
// inserted text ends, as a plain length limit does.
class CharacterLimit : public QValidator {
    Q_OBJECT
public:
    CharacterLimit(int width, QObject *parent);
    int width() const { return width_; }
    State validate(QString &input, int &pos) const override;

    // Puts the limit on `box` (no limit for a width of 0 or less).
    static void apply(QLineEdit *box, int width);
    // The limit on `box`; 0 when it has none.
    static int of(const QLineEdit *box);

private:
    int width_;
};

// Number of characters (code points) in `text`.
int characterCount(const QString &text);

} // namespace ruvo
