#pragma once
#include "registers/vekalet/vekaletname.h"

namespace ruvo {

// The fee-contract card "Sözleşme Takip": a row of `sozlesme` found by its
// contract number, built like the power-of-attorney card without the
// contract boxes (SOZLESMENO and SOZVARYOK go from load to save unchanged);
// its documents lie in the archive kind folder SOZLESME.
class Tsozlesme : public Tvekaletname {
    Q_OBJECT
public:
    explicit Tsozlesme(const Context &context, QWidget *parent = nullptr);

    static CardSpec cardSpec();
};

} // namespace ruvo
