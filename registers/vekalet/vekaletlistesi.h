#pragma once
#include "data/lists/listscreen.h"

namespace ruvo {

// The picking list "Vekalet Listesi" of the power-of-attorney card: every
// power of attorney in the server's order; Enter or a double click picks the
// current row.
class Tvekaletlistesi : public ListScreen {
    Q_OBJECT
public:
    explicit Tvekaletlistesi(const Context &context, QWidget *parent = nullptr);

    static ListSpec listSpec();
};

} // namespace ruvo
