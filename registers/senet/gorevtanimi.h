#pragma once
#include "data/card/cardbase.h"

namespace ruvo {

// The promissory-note card "Senet Girişi": a note of `senettakip` with its
// scanned copies (archive kind folder SENET, keyed by the note number as
// the "Senet No" box shows it), above a list of every note. A note comes
// onto the card from the list (entering it, a click, a double click, a
// key); "Kaydet" stores the card under the number in "Senet No", over the
// note of that number if there is one. A save without a number is refused.
class Tgorevtanimi : public CardBase {
    Q_OBJECT
public:
    explicit Tgorevtanimi(const Context &context, QWidget *parent = nullptr);

    static CardSpec cardSpec();
    static QString numberRequired(); // the refusal of a save without a number
};

} // namespace ruvo
