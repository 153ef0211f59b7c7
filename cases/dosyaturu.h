#pragma once
#include "data/definitions/definitionscreen.h"

namespace ruvo {

// "Dosya Türü Tanımı": the file types (table `dosyaturu`).
class Tdosyaturu : public DefinitionScreen {
    Q_OBJECT
public:
    explicit Tdosyaturu(const Context &context, QWidget *parent = nullptr);
};

} // namespace ruvo
