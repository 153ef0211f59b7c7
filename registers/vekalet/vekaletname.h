#pragma once
#include "data/card/cardbase.h"

namespace ruvo {

// The power-of-attorney card "Vekaletname": a row of `vekaletname` found by
// its office number, edited on one panel, saved, deleted (only once its
// scanned documents are removed) and picked from "Vekalet Listesi"; the
// documents lie in the archive kind folder VEKALET and a document opens as
// soon as it is selected in the list.
class Tvekaletname : public CardBase {
    Q_OBJECT
public:
    explicit Tvekaletname(const Context &context, QWidget *parent = nullptr);

    static CardSpec cardSpec();
    static QString caseFileQuestionTitle() { return QStringLiteral("Dosyadan Al"); }

protected:
    // A new office number that has a case file: offers to take the
    // client's name, address, district and telephone from it.
    void loadedNew(const QString &key) override;

    // The fee-contract card is laid out alike, without the contract boxes.
    Tvekaletname(const Context &context, CardSpec spec, bool contractBoxes, QWidget *parent);

private:
    bool offerCaseFile_ = false;
};

} // namespace ruvo
