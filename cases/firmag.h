#pragma once
#include "data/lists/listscreen.h"

namespace ruvo {

// The case browser "Dosya Listesi": every case file, narrowed by nine
// pattern boxes, sorted by the first client; the case card's picking list
// (opened modally and maximised; the card reads the current row after OK).
// Its grid layout lives in "Tfirmag.INI" beside the executable: restored
// when the browser is created, stored when it closes.
class Tfirmag : public ListScreen {
    Q_OBJECT
public:
    explicit Tfirmag(const Context &context, QWidget *parent = nullptr);

    static ListSpec listSpec();
    static constexpr const char *LayoutFile = "Tfirmag.INI";
};

} // namespace ruvo
