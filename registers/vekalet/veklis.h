#pragma once
#include "data/lists/listscreen.h"

namespace ruvo {

// The listing "Vekalet Listesi": every power of attorney by name, edited in
// place, deleted with "Kayıt Sil" (the documents stay in the archive).
class Tveklis : public ListScreen {
    Q_OBJECT
public:
    explicit Tveklis(const Context &context, QWidget *parent = nullptr);

    static ListSpec listSpec();
};

} // namespace ruvo
