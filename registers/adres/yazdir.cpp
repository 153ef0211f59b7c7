#include "registers/adres/yazdir.h"

#include "data/card/cardfields.h"
#include "data/dialogs.h"
#include "data/grid/datagrid.h"
#include "data/lists/searchbox.h"
#include "data/report/reportdesigner.h"
#include "data/report/reportrenderer.h"
#include "data/serversettings.h"
#include "registers/adres/adres.h"
#include "registers/adres/commandbutton.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace ruvo {

const QString Tyazdir::kAlreadyCopied = QStringLiteral("Seçili Ürün Daha Önce Aktarılmış");

namespace {

const QString kTitle = QStringLiteral("ADRES ETİKET");

} // namespace

Tyazdir::Tyazdir(const Context &context, QWidget *parent)
    : QWidget(parent, Qt::Window), context_(context)
{
    setObjectName(QStringLiteral("yazdir"));
    setWindowTitle(QStringLiteral("Adres Etiket Yazdır"));
    setAttribute(Qt::WA_DeleteOnClose);
    kitap_ = std::make_unique<ListQuery>(context_.db(), QStringLiteral("select * from  adres"));
    buildUi();
    resize(1100, 640);
    reload();
    nameBox_->setFocus(Qt::OtherFocusReason);
}

Tyazdir::~Tyazdir() = default;

void Tyazdir::buildUi()
{
    keys_ = new BoxKeys(this);
    auto *left = new QGroupBox(QStringLiteral("Tüm Liste"), this);
    auto *leftLay = new QVBoxLayout(left);
    auto *boxes = new QHBoxLayout;
    groupBox_ = new SearchBox({QStringLiteral("Edit2"), QString(), QStringLiteral("GRUPADI"), BoxKind::Pattern, false}, left);
    nameBox_ = new SearchBox({QStringLiteral("Edit1"), QString(), QStringLiteral("ADISOYADI"), BoxKind::Pattern, false}, left);
    groupBox_->setToolTip(QStringLiteral("Grup Adı"));
    nameBox_->setToolTip(QStringLiteral("Adı Soyadı"));
    for (SearchBox *b : {groupBox_, nameBox_}) {
        keys_->add(b, MoveKeys::None, true);
        connect(b, &QLineEdit::textChanged, this, [this, b] { search(b); });
    }
    boxes->addWidget(groupBox_, 1);
    boxes->addWidget(nameBox_, 2);
    leftLay->addLayout(boxes);
    kitapGrid_ = new DataGrid(left);
    kitapGrid_->setObjectName(QStringLiteral("cxGrid1"));
    kitapGrid_->setColumns({{QStringLiteral("GRUPADI"), QStringLiteral("Grup Adı")},
                            {QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı")},
                            {QStringLiteral("ADRES"), QStringLiteral("Adres")},
                            {QStringLiteral("TELEFON"), QStringLiteral("Telefon")},
                            {QStringLiteral("TELEFON1"), QStringLiteral("Telefon")}});
    connect(kitapGrid_, &DataGrid::activated, this, [this](int row) {
        if (row >= 0)
            copyCurrent();
    });
    gauge_ = new QProgressBar(left);
    gauge_->setObjectName(QStringLiteral("Gauge1"));
    gauge_->setRange(0, 100);
    gauge_->hide();
    leftLay->addWidget(kitapGrid_, 1);
    leftLay->addWidget(gauge_);

    auto *middle = new QVBoxLayout;
    middle->addStretch(1);
    middle->addWidget(commandButton(this, "Tumu", QStringLiteral("Tümü")));
    middle->addWidget(commandButton(this, "Aktar", QStringLiteral("Aktar ==>>>")));
    middle->addWidget(commandButton(this, "Cikar", QStringLiteral("<<<===Çıkar")));
    middle->addWidget(commandButton(this, "Temizle", QStringLiteral("Temizle")));
    middle->addStretch(1);

    auto *right = new QGroupBox(QStringLiteral("Yazdırılacaklar"), this);
    auto *rightLay = new QVBoxLayout(right);
    yazGrid_ = new DataGrid(right);
    yazGrid_->setObjectName(QStringLiteral("cxGrid2"));
    yazGrid_->setColumns({{QStringLiteral("ADISOYADI"), QStringLiteral("Adı Soyadı")},
                          {QStringLiteral("ADRES"), QStringLiteral("Adres")},
                          {QStringLiteral("SEMT"), QStringLiteral("Semt")},
                          {QStringLiteral("TELEFON"), QStringLiteral("Telefon")},
                          {QStringLiteral("TELEFON1"), QStringLiteral("Telefon")}});
    rightLay->addWidget(yazGrid_, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(left, 1);
    top->addLayout(middle);
    top->addWidget(right, 1);

    auto *bottom = new QHBoxLayout;
    auto *kind = new QGroupBox(this);
    auto *kindLay = new QHBoxLayout(kind);
    etiket_ = new QRadioButton(QStringLiteral("Etiket"), kind);
    etiket_->setObjectName(QStringLiteral("Etiket"));
    liste_ = new QRadioButton(QStringLiteral("Liste"), kind);
    liste_->setObjectName(QStringLiteral("Liste"));
    etiket_->setChecked(true);
    kindLay->addWidget(etiket_);
    kindLay->addWidget(liste_);
    bottom->addWidget(kind);
    bottom->addStretch(1);
    bottom->addWidget(commandButton(this, "Tasarla", QStringLiteral("Tasarla")));
    bottom->addWidget(commandButton(this, "Yazdir", QStringLiteral("Yazdır")));
    bottom->addWidget(commandButton(this, "Cikis", QStringLiteral("Çıkış")));

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top, 1);
    lay->addLayout(bottom);

    connect(button(QStringLiteral("Tumu")), &QPushButton::clicked, this, &Tyazdir::copyAll);
    connect(button(QStringLiteral("Aktar")), &QPushButton::clicked, this, &Tyazdir::copyCurrent);
    connect(button(QStringLiteral("Cikar")), &QPushButton::clicked, this, &Tyazdir::removeCurrent);
    connect(button(QStringLiteral("Temizle")), &QPushButton::clicked, this, &Tyazdir::clearSelection);
    connect(button(QStringLiteral("Tasarla")), &QPushButton::clicked, this, &Tyazdir::design);
    connect(button(QStringLiteral("Yazdir")), &QPushButton::clicked, this, &Tyazdir::print);
    connect(button(QStringLiteral("Cikis")), &QPushButton::clicked, this, &QWidget::close);
}

QPushButton *Tyazdir::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

QString Tyazdir::templateName() const
{
    return liste_->isChecked() ? adres::listFile() : adres::labelsFile();
}

ReportFile::TemplatePlaces Tyazdir::places() const
{
    const Result<TServerSettings> settings = ReadServerSettings(context_.appDir);
    ReportFile::TemplatePlaces p = ReportFile::places(settings ? settings->ARSIVYOLU : QString(), context_.appDir);
    if (!settings)
        p.why = settings.message();
    return p;
}

QString Tyazdir::templatePath() const { return places().current(templateName()); }

QString Tyazdir::designPath() const { return places().designPath(templateName()); }

void Tyazdir::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Tyazdir::reload()
{
    const Status s = kitap_->open();
    if (!s) {
        tell(s.message());
        return false;
    }
    kitapGrid_->load(kitap_->query());
    kitap_->query().finish();
    return true;
}

void Tyazdir::search(SearchBox *box)
{
    static const SearchStatement statement = ListQuery::searchStatementOf(adres::table());
    const Result<QString> sql = statement(box->spec().column);
    if (!sql) {
        tell(sql.message());
        return;
    }
    const Status s = kitap_->search(*sql, box->text(), box->turkishTyped());
    if (!s) {
        tell(s.message());
        return;
    }
    kitapGrid_->load(kitap_->query());
    kitap_->query().finish();
}

void Tyazdir::copyCurrent()
{
    const int row = kitapGrid_->currentRow();
    if (row < 0)
        return;
    const QString name = kitapGrid_->value(row, QStringLiteral("ADISOYADI")).toString();
    if (yaz_.containsName(name)) {
        tell(kAlreadyCopied);
        return;
    }
    yaz_.append(adres::selectionRow([&](const QString &c) { return kitapGrid_->value(row, c).toString(); }));
    showSelection(yaz_.count() - 1);
    const QVector<int> order = kitapGrid_->rowsInViewOrder();
    const int at = order.indexOf(row);
    if (at >= 0 && at + 1 < order.size())
        kitapGrid_->setCurrentRow(order[at + 1]);
    kitapGrid_->setFocus(Qt::OtherFocusReason);
}

void Tyazdir::copyAll()
{
    yaz_.clear();
    kitapGrid_->hide();
    gauge_->setValue(0);
    gauge_->show();
    const QVector<int> rows = kitapGrid_->rowsInViewOrder();
    QVector<int> fields;
    for (const QString &f : adres::selectionFields())
        fields << kitapGrid_->fieldNumber(f);
    for (int i = 0; i < rows.size(); ++i) {
        QStringList r;
        for (int f : fields)
            r << (f >= 0 ? kitapGrid_->valueAt(rows[i], f).toString() : QString());
        yaz_.append(r);
        gauge_->setValue(int((i + 1) * 100.0 / rows.size()));
    }
    gauge_->hide();
    kitapGrid_->show();
    showSelection(0);
}

void Tyazdir::removeCurrent()
{
    if (yaz_.isEmpty())
        return;
    const int row = yazGrid_->currentRow();
    if (row < 0)
        return;
    yaz_.removeAt(row);
    showSelection(qMin(row, yaz_.count() - 1));
    yazGrid_->setFocus(Qt::OtherFocusReason);
}

void Tyazdir::clearSelection()
{
    yaz_.clear();
    showSelection(-1);
}

void Tyazdir::showSelection(int current)
{
    QVector<QVariantList> rows;
    rows.reserve(yaz_.count());
    for (const QStringList &r : yaz_.rows()) {
        QVariantList v;
        for (const QString &s : r)
            v << s;
        rows << v;
    }
    yazGrid_->setRows(adres::selectionFields(), rows);
    if (current >= 0)
        yazGrid_->setCurrentRow(current);
}

void Tyazdir::design()
{
    const ReportFile::TemplatePlaces where = places();
    const QString target = where.designPath(templateName());
    if (target.isEmpty()) {
        tell(QStringLiteral("Tasarımlar arşiv klasörünün ARSIV/SABLON klasöründe tutulur; arşiv klasörü "
                            "kullanılamıyor:\n%1").arg(where.why));
        return;
    }
    const QString path = where.current(templateName());
    Result<ReportTemplate> t = ReportFile::load(path);
    if (!t) {
        // A missing or damaged file is not replaced unless the user saves
        // the default in the designer (and says so for a damaged one).
        if (!context_.dialogs->question(this, QStringLiteral("Dikkat"),
                                        t.message() + QStringLiteral("\n\nVarsayılan şablonla tasarım açılsın mı?")))
            return;
        t = adres::defaultTemplate(templateName());
    }
    const ReportData rows = yaz_.isEmpty() ? adres::sampleRows() : yaz_.reportData();
    auto *designer = new ReportDesigner(context_.dialogs, target, t.value(), rows, nullptr, path);
    designer->show();
    emit windowOpened(designer);
}

void Tyazdir::print()
{
    const Result<ReportTemplate> t = ReportFile::load(templatePath());
    if (!t) {
        tell(t.message());
        return;
    }
    if (yaz_.isEmpty()) {
        tell(QStringLiteral("Yazdırılacaklar listesi boş"));
        return;
    }
    QWidget *preview = showReportPreview(*context_.dialogs, ReportRenderer(t.value(), yaz_.reportData()), kTitle, this);
    emit windowOpened(preview);
}

void Tyazdir::tell(const QString &text) { context_.dialogs->information(this, text); }

} // namespace ruvo
