#include "data/report/reportdesigner.h"

#include "data/dialogs.h"
#include "data/report/pagecanvas.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ruvo {

const QString ReportDesigner::kSaveOnClose = QStringLiteral("Tasarımdaki değişiklikler kaydedilsin mi?");

namespace {

const QString kLiteral = QStringLiteral("Sabit Yazı");

struct PageChoice {
    QPageSize::PageSizeId id;
    const char *name;
};
const PageChoice kPages[] = {{QPageSize::A4, "A4"}, {QPageSize::A5, "A5"}, {QPageSize::A3, "A3"},
                             {QPageSize::Letter, "Letter"}, {QPageSize::Legal, "Legal"}};

QDoubleSpinBox *millimetres(QWidget *owner, double max = 500)
{
    auto *b = new QDoubleSpinBox(owner);
    b->setRange(0, max);
    b->setDecimals(1);
    b->setSingleStep(0.5);
    b->setSuffix(QStringLiteral(" mm"));
    b->setKeyboardTracking(false);
    return b;
}

QDoubleSpinBox *points(QWidget *owner)
{
    auto *b = new QDoubleSpinBox(owner);
    b->setRange(4, 72);
    b->setDecimals(1);
    b->setSingleStep(0.5);
    b->setSuffix(QStringLiteral(" pt"));
    b->setKeyboardTracking(false);
    return b;
}

} // namespace

ReportDesigner::ReportDesigner(Dialogs *dialogs, QString path, ReportTemplate t, ReportData rows, QWidget *parent,
                               const QString &source)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), path_(std::move(path)), t_(std::move(t)), rows_(std::move(rows))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Rapor Tasarımı - %1").arg(QFileInfo(path_).fileName()));
    // A template opened from a damaged or missing file is unsaved work.
    const Result<ReportTemplate> onDisk =
        ReportFile::load(source.isEmpty() || QFileInfo::exists(path_) ? path_ : source);
    saved_ = onDisk ? onDisk.value() : ReportTemplate();
    if (!onDisk)
        saved_.title = QStringLiteral("\x01");   // never equal to what is shown
    buildUi();
    refresh();
    // As large as the work area of the screen allows (1366 × 768 keeps the
    // buttons in sight), never larger.
    QSize size(1180, 820);
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
    resize(size);
}

ReportDesigner::~ReportDesigner() = default;

void ReportDesigner::buildUi()
{
    canvas_ = new PageCanvas(this);
    canvas_->setObjectName(QStringLiteral("sayfa"));
    canvas_->setScale(3.0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(canvas_);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    connect(canvas_, &PageCanvas::picked, this, &ReportDesigner::select);
    connect(canvas_, &PageCanvas::dragged, this, [this](const ReportTemplate &t, bool done) {
        if (!dragging_) {
            dragging_ = true;
            dragStart_ = t_;
        }
        t_ = t;
        if (!done) {
            refreshing_ = true;   // the canvas already shows it
            const int i = selected();
            if (i >= 0 && t_.kind == ReportTemplate::Labels) {
                itemWidth_->setValue(t_.fields[i].box.width());
                itemHeight_->setValue(t_.fields[i].box.height());
            } else if (i >= 0) {
                itemWidth_->setValue(t_.listColumns[i].width);
            }
            refreshing_ = false;
            return;
        }
        dragging_ = false;
        if (t_ != dragStart_)
            undo_.push_back(dragStart_);
        refresh();
    });

    auto *panel = new QScrollArea(this);
    panel->setWidget(buildPanel());
    panel->setWidgetResizable(true);
    panel->setFixedWidth(340);

    auto *buttons = new QHBoxLayout;
    undoButton_ = new QPushButton(QStringLiteral("Geri Al"), this);
    undoButton_->setObjectName(QStringLiteral("GeriAl"));
    auto *saveButton = new QPushButton(QStringLiteral("Kaydet"), this);
    saveButton->setObjectName(QStringLiteral("Kaydet"));
    auto *closeButton = new QPushButton(QStringLiteral("Kapat"), this);
    closeButton->setObjectName(QStringLiteral("Kapat"));
    for (QPushButton *b : {undoButton_, saveButton, closeButton})
        b->setAutoDefault(false);
    note_ = new QLabel(QStringLiteral("Kaydedileceği yer: %1").arg(QDir::toNativeSeparators(path_)), this);
    note_->setObjectName(QStringLiteral("kayitNotu"));
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);   // a long path never widens the window
    buttons->addWidget(undoButton_);
    buttons->addWidget(note_, 1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    connect(undoButton_, &QPushButton::clicked, this, &ReportDesigner::undo);
    connect(saveButton, &QPushButton::clicked, this, &ReportDesigner::save);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *undoKey = new QAction(this);
    undoKey->setShortcut(QKeySequence::Undo);
    connect(undoKey, &QAction::triggered, this, &ReportDesigner::undo);
    addAction(undoKey);
    auto *saveKey = new QAction(this);
    saveKey->setShortcut(QKeySequence(Qt::Key_F2));
    connect(saveKey, &QAction::triggered, this, &ReportDesigner::save);
    addAction(saveKey);

    auto *body = new QHBoxLayout;
    body->addWidget(scroll, 1);
    body->addWidget(panel);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(body, 1);
    lay->addLayout(buttons);
}

QWidget *ReportDesigner::buildPanel()
{
    auto *panel = new QWidget;
    auto *lay = new QVBoxLayout(panel);
    auto changed = [this] { fromPanel(); };

    auto *pageGroup = new QGroupBox(QStringLiteral("Sayfa"), panel);
    auto *pf = new QFormLayout(pageGroup);
    page_ = new QComboBox(pageGroup);
    page_->setObjectName(QStringLiteral("sayfaBoyu"));
    for (const PageChoice &p : kPages)
        page_->addItem(QLatin1String(p.name), int(p.id));
    orientation_ = new QComboBox(pageGroup);
    orientation_->addItem(QStringLiteral("Dikey"), int(QPageLayout::Portrait));
    orientation_->addItem(QStringLiteral("Yatay"), int(QPageLayout::Landscape));
    font_ = new QFontComboBox(pageGroup);
    pf->addRow(QStringLiteral("Boyut"), page_);
    pf->addRow(QStringLiteral("Yön"), orientation_);
    pf->addRow(QStringLiteral("Yazı Tipi"), font_);
    const char *marginNames[] = {"Sol Boşluk", "Üst Boşluk", "Sağ Boşluk", "Alt Boşluk"};
    const char *marginObjects[] = {"solBosluk", "ustBosluk", "sagBosluk", "altBosluk"};
    for (int i = 0; i < 4; ++i) {
        margin_[i] = millimetres(pageGroup, 200);
        margin_[i]->setObjectName(QLatin1String(marginObjects[i]));
        pf->addRow(QString::fromUtf8(marginNames[i]), margin_[i]);
        connect(margin_[i], &QDoubleSpinBox::valueChanged, this, changed);
    }
    connect(page_, &QComboBox::currentIndexChanged, this, changed);
    connect(orientation_, &QComboBox::currentIndexChanged, this, changed);
    connect(font_, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        if (refreshing_)
            return;
        ReportTemplate n = t_;
        n.fontFamily = f.family();
        change(n);
    });
    lay->addWidget(pageGroup);

    labels_ = new QGroupBox(QStringLiteral("Etiket Düzeni"), panel);
    auto *lf = new QFormLayout(labels_);
    columns_ = new QSpinBox(labels_);
    columns_->setObjectName(QStringLiteral("sutunSayisi"));
    rowsBox_ = new QSpinBox(labels_);
    rowsBox_->setObjectName(QStringLiteral("satirSayisi"));
    for (QSpinBox *b : {columns_, rowsBox_}) {
        b->setRange(1, 40);
        b->setKeyboardTracking(false);
        connect(b, &QSpinBox::valueChanged, this, changed);
    }
    labelWidth_ = millimetres(labels_);
    labelWidth_->setObjectName(QStringLiteral("etiketGenislik"));
    labelHeight_ = millimetres(labels_);
    labelHeight_->setObjectName(QStringLiteral("etiketYukseklik"));
    hGap_ = millimetres(labels_, 100);
    vGap_ = millimetres(labels_, 100);
    lf->addRow(QStringLiteral("Sütun"), columns_);
    lf->addRow(QStringLiteral("Satır"), rowsBox_);
    lf->addRow(QStringLiteral("Etiket Genişliği"), labelWidth_);
    lf->addRow(QStringLiteral("Etiket Yüksekliği"), labelHeight_);
    lf->addRow(QStringLiteral("Yatay Ara"), hGap_);
    lf->addRow(QStringLiteral("Dikey Ara"), vGap_);
    for (QDoubleSpinBox *b : {labelWidth_, labelHeight_, hGap_, vGap_})
        connect(b, &QDoubleSpinBox::valueChanged, this, changed);
    lay->addWidget(labels_);

    list_ = new QGroupBox(QStringLiteral("Liste"), panel);
    auto *ltf = new QFormLayout(list_);
    title_ = new QLineEdit(list_);
    title_->setObjectName(QStringLiteral("baslik"));
    titleSize_ = points(list_);
    lineHeight_ = millimetres(list_, 50);
    lineHeight_->setMinimum(2);
    pageNumbers_ = new QCheckBox(QStringLiteral("Sayfa numarası"), list_);
    ltf->addRow(QStringLiteral("Başlık"), title_);
    ltf->addRow(QStringLiteral("Başlık Boyu"), titleSize_);
    ltf->addRow(QStringLiteral("Satır Yüksekliği"), lineHeight_);
    ltf->addRow(pageNumbers_);
    connect(title_, &QLineEdit::editingFinished, this, changed);
    connect(titleSize_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(lineHeight_, &QDoubleSpinBox::valueChanged, this, changed);
    connect(pageNumbers_, &QCheckBox::toggled, this, changed);
    lay->addWidget(list_);

    auto *fields = new QGroupBox(QStringLiteral("Alanlar"), panel);
    auto *ff = new QVBoxLayout(fields);
    items_ = new QListWidget(fields);
    items_->setObjectName(QStringLiteral("alanlar"));
    items_->setMaximumHeight(130);
    connect(items_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!refreshing_)
            select(row);
    });
    auto *addRow = new QHBoxLayout;
    newField_ = new QComboBox(fields);
    newField_->setObjectName(QStringLiteral("yeniAlan"));
    auto *add = new QPushButton(QStringLiteral("Ekle"), fields);
    add->setObjectName(QStringLiteral("Ekle"));
    auto *remove = new QPushButton(QStringLiteral("Çıkar"), fields);
    remove->setObjectName(QStringLiteral("Cikar"));
    connect(add, &QPushButton::clicked, this, &ReportDesigner::addField);
    connect(remove, &QPushButton::clicked, this, &ReportDesigner::removeField);
    addRow->addWidget(newField_, 1);
    addRow->addWidget(add);
    addRow->addWidget(remove);
    ff->addWidget(items_);
    ff->addLayout(addRow);
    lay->addWidget(fields);

    item_ = new QGroupBox(QStringLiteral("Seçili Alan"), panel);
    auto *itf = new QFormLayout(item_);
    itemText_ = new QLineEdit(item_);
    itemText_->setObjectName(QStringLiteral("alanYazisi"));
    itemSize_ = points(item_);
    itemSize_->setObjectName(QStringLiteral("yaziBoyu"));
    itemWidth_ = millimetres(item_);
    itemWidth_->setObjectName(QStringLiteral("alanGenislik"));
    itemHeight_ = millimetres(item_);
    itemHeight_->setObjectName(QStringLiteral("alanYukseklik"));
    bold_ = new QCheckBox(QStringLiteral("Kalın"), item_);
    bold_->setObjectName(QStringLiteral("kalin"));
    wrap_ = new QCheckBox(QStringLiteral("Sığmayanı alt satıra geçir"), item_);
    wrap_->setObjectName(QStringLiteral("satirKaydir"));
    align_ = new QComboBox(item_);
    align_->addItem(QStringLiteral("Sola"), int(Qt::AlignLeft));
    align_->addItem(QStringLiteral("Ortaya"), int(Qt::AlignHCenter));
    align_->addItem(QStringLiteral("Sağa"), int(Qt::AlignRight));
    itf->addRow(QStringLiteral("Yazı"), itemText_);
    itf->addRow(QStringLiteral("Yazı Boyu"), itemSize_);
    itf->addRow(QStringLiteral("Genişlik"), itemWidth_);
    itf->addRow(QStringLiteral("Yükseklik"), itemHeight_);
    itf->addRow(QStringLiteral("Hizalama"), align_);
    itf->addRow(bold_);
    itf->addRow(wrap_);
    connect(itemText_, &QLineEdit::editingFinished, this, changed);
    for (QDoubleSpinBox *b : {itemSize_, itemWidth_, itemHeight_})
        connect(b, &QDoubleSpinBox::valueChanged, this, changed);
    connect(bold_, &QCheckBox::toggled, this, changed);
    connect(wrap_, &QCheckBox::toggled, this, changed);
    connect(align_, &QComboBox::currentIndexChanged, this, changed);
    lay->addWidget(item_);
    lay->addStretch(1);
    return panel;
}

int ReportDesigner::selected() const { return canvas_->selected(); }

QString ReportDesigner::itemText(int index) const
{
    if (t_.kind == ReportTemplate::List) {
        const ReportColumn &c = t_.listColumns[index];
        return QStringLiteral("%1 (%2)").arg(c.heading, c.column);
    }
    const ReportField &f = t_.fields[index];
    return f.column.isEmpty() ? QStringLiteral("\"%1\"").arg(f.text) : f.column;
}

// Shows the template in the canvas and in every box of the panel.
void ReportDesigner::refresh()
{
    refreshing_ = true;
    const bool labels = t_.kind == ReportTemplate::Labels;
    canvas_->setReport(t_, rows_);
    page_->setCurrentIndex(page_->findData(int(t_.pageSize)));
    orientation_->setCurrentIndex(orientation_->findData(int(t_.orientation)));
    font_->setCurrentFont(QFont(t_.fontFamily));
    const double m[4] = {t_.margins.left(), t_.margins.top(), t_.margins.right(), t_.margins.bottom()};
    for (int i = 0; i < 4; ++i)
        margin_[i]->setValue(m[i]);
    labels_->setVisible(labels);
    list_->setVisible(!labels);
    columns_->setValue(t_.columns);
    rowsBox_->setValue(t_.rows);
    labelWidth_->setValue(t_.labelSize.width());
    labelHeight_->setValue(t_.labelSize.height());
    hGap_->setValue(t_.horizontalGap);
    vGap_->setValue(t_.verticalGap);
    title_->setText(t_.title);
    titleSize_->setValue(t_.titleSize);
    lineHeight_->setValue(t_.lineHeight);
    pageNumbers_->setChecked(t_.pageNumbers);

    const int count = labels ? int(t_.fields.size()) : int(t_.listColumns.size());
    items_->clear();
    for (int i = 0; i < count; ++i)
        items_->addItem(itemText(i));
    newField_->clear();
    newField_->addItems(rows_.fields());
    if (labels)
        newField_->addItem(kLiteral);

    const int i = selected();
    items_->setCurrentRow(i);
    item_->setEnabled(i >= 0);
    auto *form = static_cast<QFormLayout *>(item_->layout());
    for (QWidget *w : {static_cast<QWidget *>(itemHeight_), static_cast<QWidget *>(wrap_), static_cast<QWidget *>(bold_)})
        form->setRowVisible(w, labels);   // label fields only
    if (i >= 0 && labels) {
        const ReportField &f = t_.fields[i];
        itemText_->setText(f.text);
        itemText_->setEnabled(f.column.isEmpty());
        itemSize_->setValue(f.fontSize);
        itemWidth_->setValue(f.box.width());
        itemHeight_->setValue(f.box.height());
        bold_->setChecked(f.bold);
        wrap_->setChecked(f.wrap);
        align_->setCurrentIndex(align_->findData(int(f.align)));
    } else if (i >= 0) {
        const ReportColumn &c = t_.listColumns[i];
        itemText_->setText(c.heading);
        itemText_->setEnabled(true);
        itemSize_->setValue(t_.fontSize);
        itemWidth_->setValue(c.width);
        align_->setCurrentIndex(align_->findData(int(c.align)));
    }
    undoButton_->setEnabled(canUndo());
    refreshing_ = false;
}

// The template as the panel shows it.
void ReportDesigner::fromPanel()
{
    if (refreshing_)
        return;
    ReportTemplate n = t_;
    n.pageSize = QPageSize::PageSizeId(page_->currentData().toInt());
    n.orientation = QPageLayout::Orientation(orientation_->currentData().toInt());
    n.margins = QMarginsF(margin_[0]->value(), margin_[1]->value(), margin_[2]->value(), margin_[3]->value());
    n.columns = columns_->value();
    n.rows = rowsBox_->value();
    n.labelSize = QSizeF(labelWidth_->value(), labelHeight_->value());
    n.horizontalGap = hGap_->value();
    n.verticalGap = vGap_->value();
    n.title = title_->text();
    n.titleSize = titleSize_->value();
    n.lineHeight = lineHeight_->value();
    n.pageNumbers = pageNumbers_->isChecked();
    const int i = selected();
    const Qt::Alignment align(align_->currentData().toInt());
    if (i >= 0 && n.kind == ReportTemplate::Labels) {
        ReportField &f = n.fields[i];
        if (f.column.isEmpty())
            f.text = itemText_->text();
        f.fontSize = itemSize_->value();
        f.box.setSize(QSizeF(itemWidth_->value(), itemHeight_->value()));
        f.bold = bold_->isChecked();
        f.wrap = wrap_->isChecked();
        f.align = align;
    } else if (i >= 0) {
        ReportColumn &c = n.listColumns[i];
        c.heading = itemText_->text();
        c.width = itemWidth_->value();
        c.align = align;
        n.fontSize = itemSize_->value();
    }
    change(n);
}

void ReportDesigner::change(const ReportTemplate &next)
{
    if (next == t_)
        return;
    undo_.push_back(t_);
    t_ = next;
    refresh();
}

void ReportDesigner::undo()
{
    if (undo_.isEmpty())
        return;
    t_ = undo_.takeLast();
    refresh();
}

void ReportDesigner::select(int index)
{
    canvas_->setSelected(index);
    refresh();
}

void ReportDesigner::addField()
{
    const QString chosen = newField_->currentText();
    if (chosen.isEmpty())
        return;
    ReportTemplate n = t_;
    int at = 0;
    if (n.kind == ReportTemplate::Labels) {
        ReportField f;
        if (chosen == kLiteral && newField_->currentIndex() == newField_->count() - 1)
            f.text = QStringLiteral("Yazı");
        else
            f.column = chosen;
        f.box = QRectF(2, 2, qMax(10.0, n.labelSize.width() / 2), 5);
        n.fields << f;
        at = int(n.fields.size()) - 1;
    } else {
        n.listColumns << ReportColumn{chosen, chosen, 25};
        at = int(n.listColumns.size()) - 1;
    }
    canvas_->setSelected(at);
    change(n);
}

void ReportDesigner::removeField()
{
    const int i = selected();
    if (i < 0)
        return;
    ReportTemplate n = t_;
    if (n.kind == ReportTemplate::Labels)
        n.fields.remove(i);
    else
        n.listColumns.remove(i);
    canvas_->setSelected(-1);
    change(n);
}

bool ReportDesigner::save()
{
    const QString problem = t_.problem();
    if (!problem.isEmpty()) {
        dialogs_->information(this, QStringLiteral("Şablon kaydedilemedi: %1").arg(problem));
        return false;
    }
    if (QFileInfo::exists(path_)) {
        const Result<ReportTemplate> onDisk = ReportFile::load(path_);
        if (!onDisk && !dialogs_->question(this, QStringLiteral("Dikkat"),
                                           onDisk.message() + QStringLiteral("\n\nDosyanın üzerine yazılsın mı?")))
            return false;
    }
    const Status s = ReportFile::save(path_, t_);
    if (!s) {
        dialogs_->information(this, s.message());
        return false;
    }
    saved_ = t_;
    note_->setText(QStringLiteral("Şablon kaydedildi: %1").arg(QDir::toNativeSeparators(path_)));
    return true;
}

void ReportDesigner::closeEvent(QCloseEvent *e)
{
    if (isModified() && dialogs_->question(this, QStringLiteral("Dikkat"), kSaveOnClose) && !save()) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace ruvo
