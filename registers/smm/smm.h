#pragma once
#include "data/card/cardbase.h"

namespace ruvo {

// The receipt card "Serbest Meslek Makbuzu Girişi": a self-employment
// receipt of `smm`, found by its receipt number, edited, saved, deleted and
// picked from the receipt list. The amount shows as 1.234,50 and is typed
// as a plain number.
class Tsmm : public CardBase {
    Q_OBJECT
public:
    explicit Tsmm(const Context &context, QWidget *parent = nullptr);

    static CardSpec cardSpec();
};

} // namespace ruvo
