#pragma once
#include "data/definitions/definitionscreen.h"
#include "data/tabledesc.h"

// The value lists the case card and the files-by-lawyer report offer:
// lawyers (`avukat`) and file types (`dosyaturu`), one name per row.
namespace ruvo {

namespace avukat {
// avukat: AVUKAT, text 100, "Adı Soyadı".
const TableDesc &table();
// The lawyer definition screen `Tavukat`, "Avukat Tanımı".
DefinitionSpec definition();
} // namespace avukat

namespace dosyaturu {
// dosyaturu: TURU, text 100, "Dosya Türü".
const TableDesc &table();
// The file-type definition screen `Tdosyaturu`, "Dosya Türü Tanımı". A case
// file keeps its file type in muvekkil.DOSYA (30 characters), so a longer
// type could be defined but never chosen: the screen takes at most as many
// characters as DOSYA holds.
DefinitionSpec definition();
} // namespace dosyaturu

} // namespace ruvo
