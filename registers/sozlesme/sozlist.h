#pragma once
#include "data/lists/listscreen.h"

namespace ruvo {

// The picking list "Sözleşme Listesi" of the fee-contract card: every
// contract in the server's order; Enter or a double click picks the current row.
class Tsozlist : public ListScreen {
    Q_OBJECT
public:
    explicit Tsozlist(const Context &context, QWidget *parent = nullptr);

    static ListSpec listSpec();
};

} // namespace ruvo
