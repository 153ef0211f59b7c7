#pragma once
#include "data/card/cardbase.h"

namespace ruvo {

// The library card "Kütüphane Kayıt": one book of `kutuphane` at a time
// beside a list of every book. A new book is offered the next record
// number and stored under a free one even when another card adds a book at
// the same moment; a book taken from the list (entering it, a click, a
// double click, a key) is updated under its own number.
class Tkutuphane : public CardBase {
    Q_OBJECT
public:
    explicit Tkutuphane(const Context &context, QWidget *parent = nullptr);

    static CardSpec cardSpec();
};

} // namespace ruvo
