#include "cases/avukat.h"

#include "cases/tanimlar.h"

namespace ruvo {

Tavukat::Tavukat(const Context &context, QWidget *parent)
    : DefinitionScreen(context, avukat::definition(), parent)
{
}

} // namespace ruvo
