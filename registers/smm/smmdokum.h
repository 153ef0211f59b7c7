#pragma once
#include "data/lists/listscreen.h"

namespace ruvo {

// The receipt listing "Serbest Meslek Makbuzu Listesi": every receipt,
// ordered by client, edited in place (changes are written when the row is
// left; rows can be added and deleted), searched by receipt number, client
// and opposing party, exported to a spreadsheet file.
class Tsmmdokum : public ListScreen {
    Q_OBJECT
public:
    explicit Tsmmdokum(const Context &context, QWidget *parent = nullptr);

    static ListSpec listSpec();
};

} // namespace ruvo
