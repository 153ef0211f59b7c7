#include "registers/kutuphane/kutuphane.h"

#include "data/grid/datagrid.h"
#include "registers/kutuphane/kutuphanetable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace ruvo {

CardSpec Tkutuphane::cardSpec()
{
    CardSpec s;
    s.recordNoun = QStringLiteral("kitap");
    s.name = QStringLiteral("kutuphane");
    s.caption = QStringLiteral("Kütüphane Kayıt");
    s.table = kutuphane::byKodu();
    s.keyEntry = KeyEntry::Assigned;
    s.nextKey = [](const QSqlDatabase &db) -> Result<QVariant> {
        const Result<double> next = kutuphane::nextKodu(db);
        if (!next)
            return next.status();
        return QVariant(*next);
    };
    s.insertNew = &kutuphane::insertNew;
    s.firstColumn = QStringLiteral("BRANS");
    s.afterSaveColumn = QStringLiteral("KITAPADI");
    s.maximized = false;
    s.commands = CardCommands::withRowList();
    return s;
}

Tkutuphane::Tkutuphane(const Context &context, QWidget *parent) : CardBase(context, cardSpec(), parent)
{
    // The boxes top to bottom, in the order of the Tab and Enter keys.
    addText("BRANS", "DBEdit1");
    addText("SIRAKODU", "DBEdit2");
    addText("KITAPADI", "DBEdit3");
    addText("YAZARI", "DBEdit4");
    addText("YILI", "DBEdit5");
    addChoice("VARYOK", "DBComboBox1", {QStringLiteral("VAR"), QStringLiteral("YOK")});
    addText("EMANETVERILEN", "DBEdit6");
    const char *const columns[][2] = {
        {"SIRAKODU", "Sıra"}, {"BRANS", "Branş"}, {"KITAPADI", "Kitap Adı"}, {"YAZARI", "Yazarı"},
        {"YILI", "Yılı"},     {"VARYOK", "Var/Yok"}, {"EMANETVERILEN", "Emanet Verilen"},
    };
    QVector<GridColumn> shown;
    for (const auto &c : columns)
        shown.push_back({QString::fromLatin1(c[0]), QString::fromUtf8(c[1])});
    DataGrid *list = addRowList(QString::fromLatin1(kutuphane::sql::all), shown);

    auto *book = new QGroupBox(body());
    QGridLayout *g = newGrid(book);
    int row = 0;
    for (const char *column : {"BRANS", "SIRAKODU", "KITAPADI", "YAZARI", "YILI", "VARYOK", "EMANETVERILEN"})
        place(g, row++, 0, QString::fromLatin1(column));
    g->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(book);
    layout->addWidget(list, 1);
    resize(900, 640);
}

} // namespace ruvo
