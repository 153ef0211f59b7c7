#include "registers/adres/adresgrup.h"

#include "registers/adres/adres.h"

namespace ruvo {

Tadresgrup::Tadresgrup(const Context &context, QWidget *parent)
    : DefinitionScreen(context, grup::definition(), parent)
{
}

} // namespace ruvo
