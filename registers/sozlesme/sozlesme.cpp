#include "registers/sozlesme/sozlesme.h"

#include "registers/sozlesme/sozlesmetable.h"
#include "registers/sozlesme/sozlist.h"
#include "registers/vekalet/vekaletnametable.h"

namespace ruvo {

CardSpec Tsozlesme::cardSpec()
{
    CardSpec s = Tvekaletname::cardSpec();
    s.name = QStringLiteral("sozlesme");
    s.caption = QStringLiteral("Sözleşme Takip");
    s.table = sozlesme::byBuroNo();
    s.recordNoun = QStringLiteral("sözleşme");
    s.documents = EvrakKind::feeContract();
    s.pickingList = [](const Context &c, QWidget *parent) -> ListScreen * { return new Tsozlist(c, parent); };
    return s;
}

Tsozlesme::Tsozlesme(const Context &context, QWidget *parent) : Tvekaletname(context, cardSpec(), false, parent) {}

} // namespace ruvo
