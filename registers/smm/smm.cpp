#include "registers/smm/smm.h"

#include "registers/smm/smmlistesi.h"
#include "registers/smm/smmtable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace ruvo {

CardSpec Tsmm::cardSpec()
{
    CardSpec s;
    s.recordNoun = QStringLiteral("makbuz");
    s.name = QStringLiteral("smm");
    s.caption = QStringLiteral("Serbest Meslek Makbuzu Girişi");
    s.table = smm::bySmmNo();
    s.pickingList = [](const Context &c, QWidget *parent) -> ListScreen * { return new Tsmmlistesi(c, parent); };
    return s;
}

Tsmm::Tsmm(const Context &context, QWidget *parent) : CardBase(context, cardSpec(), parent)
{
    // The boxes in the order of the Tab and Enter keys.
    addText("MAHKEME", "DBEdit2");
    addText("EESASNO", "DBEdit3");
    addText("YESASNO", "DBEdit5");
    addDate("KAPANISTARIHI", "DBDateEdit2");
    addText("MUVVEKIL", "DBEdit28");
    addText("KARSITARAF", "DBEdit6");
    addDate("TARIH", "DBDateEdit1");
    addText("AVUKAT", "DBEdit7");
    addNumber("TUTAR", "DBEdit11");

    auto *panel = new QGroupBox(body());
    QGridLayout *g = newGrid(panel);
    // Read row by row, the panel follows the same order.
    place(g, 0, 0, "SMMNO");
    place(g, 1, 0, "MAHKEME", 3);
    place(g, 2, 0, "EESASNO");
    place(g, 2, 1, "YESASNO");
    place(g, 3, 0, "KAPANISTARIHI");
    place(g, 4, 0, "MUVVEKIL", 3);
    place(g, 5, 0, "KARSITARAF", 3);
    place(g, 6, 0, "TARIH");
    place(g, 7, 0, "AVUKAT", 3);
    place(g, 8, 0, "TUTAR");
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    layout->addStretch(1);
}

} // namespace ruvo
