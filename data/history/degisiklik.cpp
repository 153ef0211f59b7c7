#include "data/history/degisiklik.h"

#include "data/history/historywords.h"
#include "data/serversetup.h"
#include "data/widgets/datebox.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace ruvo {

namespace {

const struct { const char *field; const char *caption; int width; } kColumns[] = {
    {"TARIH", "Tarih", 85},        {"SAAT", "Saat", 60},           {"KULLANICI", "Kullanıcı", 130},
    {"SIRKOD", "Şirket", 110},     {"TABLO", "Tablo", 90},         {"ANAHTAR", "Anahtar", 100},
    {"ISLEM", "İşlem", 80},        {"ALANLAR", "Alanlar", 180},    {"ESKI", "Eski Değerler", 240},
    {"YENI", "Yeni Değerler", 240}, {"PROGRAM", "Program", 70},    {"HESAP", "Hesap", 160},
};

} // namespace

ListSpec Tdegisiklik::listSpec(const TableCatalog *tables)
{
    ListSpec s;
    s.name = QStringLiteral("degisiklik");
    s.caption = caption();
    s.kind = ListKind::Listing;
    s.table = changelog::listTable();
    s.baseQuery = changelog::listSql({});
    for (const auto &c : kColumns)
        s.columns.push_back({QString::fromLatin1(c.field), QString::fromUtf8(c.caption), true, c.width, true});
    s.rowsFitText = true;
    s.reword = [words = HistoryWords(tables)](RowStore &rows) { words.reword(rows); };
    s.excelYaz = {ExportKind::XlsFile, QStringLiteral("degisiklikgecmisi")};
    s.excelAktar = {ExportKind::XlsFile, QStringLiteral("degisiklikgecmisi")};
    s.maximized = true;
    return s;
}

Tdegisiklik::Tdegisiklik(const Context &context, QWidget *parent)
    : Tdegisiklik(context, changelog::Filter{context.today().addDays(-30), QDate(), {}, {}, {}}, parent)
{
}

Tdegisiklik::Tdegisiklik(const Context &context, const changelog::Filter &filter, QWidget *parent)
    : ListScreen(context, listSpec(context.tables), parent), tables_(context.tables)
{
    buildFilters(filter);
    applyFilter();   // the statement the screen runs when it is shown
}

void Tdegisiklik::buildFilters(const changelog::Filter &filter)
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("filtreler"));
    auto *grid = new QGridLayout(bar);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);

    from_ = new DateBox(bar);
    from_->setObjectName(QStringLiteral("ilkTarih"));
    from_->setDate(filter.from);
    to_ = new DateBox(bar);
    to_->setObjectName(QStringLiteral("sonTarih"));
    to_->setDate(filter.to);
    user_ = new QLineEdit(filter.user, bar);
    user_->setObjectName(QStringLiteral("kullanici"));
    table_ = new QComboBox(bar);
    table_->setObjectName(QStringLiteral("tablo"));
    table_->setEditable(true);
    // Offered by the names the screens use; the table's name goes with each.
    table_->addItem(QString());
    for (const QString &t : schemaTables())
        if (t != QLatin1String("degisiklik"))
            table_->addItem(tables_ ? tables_->title(t) : t, t);
    table_->setCurrentText(tables_ && !filter.table.isEmpty() ? tables_->title(filter.table) : filter.table);
    key_ = new QLineEdit(filter.key, bar);
    key_->setObjectName(QStringLiteral("anahtar"));

    const QList<QPair<QString, QWidget *>> boxes{{QStringLiteral("İlk Tarih"), from_},
                                                  {QStringLiteral("Son Tarih"), to_},
                                                  {QStringLiteral("Kullanıcı"), user_},
                                                  {QStringLiteral("Tablo"), table_},
                                                  {QStringLiteral("Anahtar"), key_}};
    for (int i = 0; i < boxes.size(); ++i) {
        auto *label = new QLabel(boxes[i].first, bar);
        label->setBuddy(boxes[i].second);
        grid->addWidget(label, 0, i);
        grid->addWidget(boxes[i].second, 1, i);
    }
    from_->setFixedWidth(130);
    to_->setFixedWidth(130);
    user_->setFixedWidth(140);
    table_->setFixedWidth(160);
    grid->setColumnStretch(4, 1);
    searchRow()->insertWidget(0, bar, 1);

    // A date narrows once it is whole (or emptied); texts as they are typed.
    for (DateBox *d : {from_, to_})
        connect(d, &QLineEdit::textChanged, this, [this, d] {
            if (d->isEmptyDate() || d->date().isValid())
                applyFilter(), reload();
        });
    for (QLineEdit *e : {user_, key_})
        connect(e, &QLineEdit::textChanged, this, [this] { applyFilter(), reload(); });
    connect(table_, &QComboBox::currentTextChanged, this, [this] { applyFilter(), reload(); });
}

changelog::Filter Tdegisiklik::filter() const
{
    // A table picked from the list or typed by the name the screens use;
    // anything else is taken as a table's own name.
    QString table = table_->currentText().trimmed();
    const int picked = table_->findText(table, Qt::MatchFixedString);
    if (picked > 0)
        table = table_->itemData(picked).toString();
    else if (tables_ && !tables_->tableTitled(table).isEmpty())
        table = tables_->tableTitled(table);
    return {from_->date(), to_->date(), user_->text(), table, key_->text()};
}

void Tdegisiklik::applyFilter()
{
    const changelog::Filter f = filter();
    query().setStatement(changelog::listSql(f), changelog::listValues(f));
}

QAction *addHistoryItem(QMenu *menu, QWidget *card, const Context &context, std::function<Record()> onScreen)
{
    auto *a = new QAction(Tdegisiklik::caption(), card);
    a->setObjectName(QStringLiteral("DegisiklikGecmisi"));
    QObject::connect(a, &QAction::triggered, card, [card, context, onScreen] {
        const Record row = onScreen();
        changelog::Filter f;
        f.table = row.desc().name().toLower();
        f.key = changelog::keyOf(row);
        auto *screen = new Tdegisiklik(context, f, card);
        screen->setWindowFlag(Qt::Window, true);
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        screen->raise();
        screen->activateWindow();
    });
    menu->addAction(a);
    return a;
}

} // namespace ruvo
