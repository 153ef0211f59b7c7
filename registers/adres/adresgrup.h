#pragma once
#include "data/definitions/definitionscreen.h"

namespace ruvo {

// "Adres Grup Tanımı": the address-book groups (table `grup`).
class Tadresgrup : public DefinitionScreen {
    Q_OBJECT
public:
    explicit Tadresgrup(const Context &context, QWidget *parent = nullptr);
};

} // namespace ruvo
