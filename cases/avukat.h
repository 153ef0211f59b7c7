#pragma once
#include "data/definitions/definitionscreen.h"

namespace ruvo {

// "Avukat Tanımı": the office's lawyers (table `avukat`).
class Tavukat : public DefinitionScreen {
    Q_OBJECT
public:
    explicit Tavukat(const Context &context, QWidget *parent = nullptr);
};

} // namespace ruvo
