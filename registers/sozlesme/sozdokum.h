#pragma once
#include "data/lists/listscreen.h"

namespace ruvo {

// The listing "Sözleşme Listesi": every fee contract by name, edited in place.
class Tsozdokum : public ListScreen {
    Q_OBJECT
public:
    explicit Tsozdokum(const Context &context, QWidget *parent = nullptr);

    static ListSpec listSpec();
};

} // namespace ruvo
