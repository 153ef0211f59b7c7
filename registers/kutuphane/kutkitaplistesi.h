#pragma once
#include "data/lists/listscreen.h"

namespace ruvo {

// The book list "Kütüphane Kitap Listesi": every book by record number,
// searched by title, author and borrower (boxes under the grid), edited in
// place (a book added here gets the next free record number), rows deleted
// with "Kayıt Sil", exported as "Kitap Listesi".
class Tkutkitaplistesi : public ListScreen {
    Q_OBJECT
public:
    explicit Tkutkitaplistesi(const Context &context, QWidget *parent = nullptr);

    static ListSpec listSpec();
};

} // namespace ruvo
