#pragma once
#include "data/lists/listscreen.h"

namespace ruvo {

// The note list "Senet İşlemleri": every note, searched by creditor and
// debtor, with the total of the amounts shown under the grid; edited in
// place (changes are written when the row is left), rows deleted with
// "Kayıt Sil" (their scanned documents stay in the archive), exported.
class Tsenetlistesi : public ListScreen {
    Q_OBJECT
public:
    explicit Tsenetlistesi(const Context &context, QWidget *parent = nullptr);

    static ListSpec listSpec();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace ruvo
