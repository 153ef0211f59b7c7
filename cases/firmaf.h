#pragma once
#include "data/card/cardbase.h"

class QComboBox;
class QTabWidget;

namespace ruvo {

// The case card "Dosya  Takip ": a case file of `muvekkil`, found by its
// office number, edited, saved, deleted and picked from the case browser;
// its scanned documents are kept in the archive kind folder DOSYALAR.
// The three party pages share one area; "Müvekkil" comes back to the front
// after opening, saving and deleting, and whenever the user brings it to
// the front the cursor goes to "Adres  (1)".
class Tfirmaf : public CardBase {
    Q_OBJECT
public:
    explicit Tfirmaf(const Context &context, QWidget *parent = nullptr);

    static CardSpec cardSpec();
    static QString fileTypeRequired(); // "Dosya Türü Boş Bırakılamaz"

    QTabWidget *pages() const { return pages_; }

protected:
    void opening() override;
    void showFirstPage() override;
    bool checkSave() override;

private:
    QWidget *partyPage(const QString &prefix, bool withReferences);

    QComboBox *fileType_ = nullptr;
    QComboBox *lawyer_ = nullptr;
    QTabWidget *pages_ = nullptr;
    bool turningPage_ = false;
};

} // namespace ruvo
