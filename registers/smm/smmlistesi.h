#pragma once
#include "data/lists/listscreen.h"

namespace ruvo {

// The receipt card's picking list "Smm Listesi": every receipt, read only,
// a receipt number, client, old and new docket number to search by; Enter
// or a double click hands the row to the card.
class Tsmmlistesi : public ListScreen {
    Q_OBJECT
public:
    explicit Tsmmlistesi(const Context &context, QWidget *parent = nullptr);

    static ListSpec listSpec();
    static QString exportName(); // the file name the export dialogs offer
};

} // namespace ruvo
