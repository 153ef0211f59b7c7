/*
 * The file type definition screen, built wholly from the shared dosyaturu definition.
 */
#include "cases/dosyaturu.h"

#include "cases/tanimlar.h"

namespace ruvo {

Tdosyaturu::Tdosyaturu(const Context &context, QWidget *parent)
    : DefinitionScreen(context, dosyaturu::definition(), parent)
{
}

} // namespace ruvo
