#include "registers/senet/gorevtanimi.h"

#include "data/grid/datagrid.h"
#include "registers/senet/senettable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ruvo {

QString Tgorevtanimi::numberRequired()
{
    return QStringLiteral("Senet No boş bırakılamaz.\nLütfen senedin numarasını giriniz.");
}

CardSpec Tgorevtanimi::cardSpec()
{
    CardSpec s;
    s.recordNoun = QStringLiteral("senet");
    s.name = QStringLiteral("gorevtanimi");
    s.caption = QStringLiteral("Senet Girişi");
    s.table = senet::byKodu();
    s.documents = EvrakKind::promissoryNote();
    s.deleteNeedsNoDocuments = true;
    s.keyEntry = KeyEntry::Bound;
    s.keyBoxName = QStringLiteral("suiDBEdit7");
    s.emptyKey = numberRequired();
    s.firstColumn = QStringLiteral("TESLIMEDEN");
    s.commands = CardCommands::withRowList();
    return s;
}

Tgorevtanimi::Tgorevtanimi(const Context &context, QWidget *parent) : CardBase(context, cardSpec(), parent)
{
    // The boxes in the order of the Tab and Enter keys ("Senet No" first).
    addDate("TARIH", "DBDateEdit1");
    addText("TESLIMEDEN", "suiDBEdit1");
    addText("TESLIMALAN", "suiDBEdit2");
    addText("SENEDINALACAKLISI", "suiDBEdit3");
    addText("SENEDINBORCLUSU", "suiDBEdit4");
    addNumber("SENEDINMIKTARI", "suiDBEdit5");
    addDate("SENEDINTESLIMTARIHI", "DBDateEdit2");
    addText("SENEDINTURU", "suiDBEdit6");
    Evraklar *documents = addDocuments();
    const char *const columns[][2] = {
        {"KODU", "Senet No"},           {"TARIH", "Tarih"},
        {"TESLIMEDEN", "Teslim Eden"},  {"TESLIMALAN", "Teslim Alan"},
        {"SENEDINALACAKLISI", "Senet Alacaklısı"}, {"SENEDINBORCLUSU", "Senet Borçlusu"},
        {"SENEDINMIKTARI", "Senet Miktarı"}, {"SENEDINTESLIMTARIHI", "Teslim Tarihi"},
        {"SENEDINTURU", "Senet Türü"},
    };
    QVector<GridColumn> shown;
    for (const auto &c : columns)
        shown.push_back({QString::fromLatin1(c[0]), QString::fromUtf8(c[1])});
    DataGrid *list = addRowList(QString::fromLatin1(senet::sql::all), shown);

    auto *note = new QGroupBox(body());
    QGridLayout *g = newGrid(note);
    int row = 0;
    for (const char *column : {"KODU", "TARIH", "TESLIMEDEN", "TESLIMALAN", "SENEDINALACAKLISI", "SENEDINBORCLUSU",
                               "SENEDINMIKTARI", "SENEDINTESLIMTARIHI", "SENEDINTURU"})
        place(g, row++, 0, QString::fromLatin1(column));
    g->setColumnStretch(1, 1);
    g->setRowStretch(row, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(note, 3);
    top->addWidget(documents, 2);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(list, 1);
}

} // namespace ruvo
