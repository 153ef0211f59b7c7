#include "admin/yetkilendirme_y.h"

#include "data/dialogs.h"
#include "data/grid/datagrid.h"
#include "data/widgets/lookupbox.h"
#include "data/widgets/windows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ruvo {

namespace {

const QString kCaptionField = QStringLiteral("MENUADI");
const QStringList kRightFields{QStringLiteral("YAZDIRMA"), QStringLiteral("SILME"), QStringLiteral("DUZENLEME"),
                               QStringLiteral("IPTAL")};

Qt::CheckState qtState(int state)
{
    switch (state) {
    case Checked: return Qt::Checked;
    case PartlyChecked: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

int stateOf(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked: return Checked;
    case Qt::PartiallyChecked: return PartlyChecked;
    default: return Unchecked;
    }
}

// Fills a box with the rows' names; the row whose key is `keep` stays chosen.
template <class Row>
void refill(LookupBox *box, const QList<Row> &rows, QString Row::*key, const QString &keep)
{
    const QSignalBlocker block(box);
    box->clear();
    int chosen = -1;
    for (int i = 0; i < rows.size(); ++i) {
        box->addItem(rows[i].ADI);
        if (!keep.isEmpty() && rows[i].*key == keep)
            chosen = i;
    }
    box->setCurrentIndex(chosen);
}

} // namespace

Tyetkilendirme_y::Tyetkilendirme_y(const Context &context, QWidget *parent)
    : QWidget(parent, Qt::Window), context_(context)
{
    setObjectName(QStringLiteral("yetkilendirme_y"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kullanıcı Yetkilendirme"));
    buildUi();
}

void Tyetkilendirme_y::buildUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *rows = new QVBoxLayout(panel);
    auto *top = new QHBoxLayout;
    rows->addLayout(top);
    sirketBox = new LookupBox(panel);
    sirketBox->setObjectName(QStringLiteral("sirketBox"));
    kullaniciBox = new LookupBox(panel);
    kullaniciBox->setObjectName(QStringLiteral("kullaniciBox"));
    // Wide enough for the names, and not wider when the lists are filled.
    sirketBox->setMinimumContentsLength(30);
    kullaniciBox->setMinimumContentsLength(22);
    for (LookupBox *box : {sirketBox, kullaniciBox})
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    top->addWidget(new QLabel(QStringLiteral("Şirket Adı"), panel));
    top->addWidget(sirketBox);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Kullanıcı"), panel));
    top->addWidget(kullaniciBox);
    top->addStretch();
    kaydet = new QPushButton(QStringLiteral("Kaydet"), panel);
    kaydet->setObjectName(QStringLiteral("kaydet"));
    cikis = new QPushButton(QStringLiteral("Çıkış"), panel);
    cikis->setObjectName(QStringLiteral("cikis"));
    tabloyaYaz = new QPushButton(QStringLiteral("Tabloya Yaz"), panel);
    tabloyaYaz->setObjectName(QStringLiteral("tabloyaYaz"));
    tabloyaYaz->hide();
    for (QPushButton *b : {kaydet, cikis, tabloyaYaz}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        top->addWidget(b);
    }
    // On a line of its own that keeps its height, so that neither the
    // window nor the tree moves while a list loads.
    yukleniyor = new QLabel(QStringLiteral("Yetki Listesi Yükleniyor, Lütfen Bekleyiniz !"), panel);
    yukleniyor->setObjectName(QStringLiteral("yukleniyor"));
    yukleniyor->setStyleSheet(QStringLiteral("color: #b00020; font-weight: bold;"));
    QSizePolicy keep = yukleniyor->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    yukleniyor->setSizePolicy(keep);
    yukleniyor->hide();
    rows->addWidget(yukleniyor);
    outer->addWidget(panel);

    tv2 = new QTreeWidget(this);
    tv2->setObjectName(QStringLiteral("tv2"));
    tv2->setHeaderHidden(true);
    tv2->setUniformRowHeights(true);
    outer->addWidget(tv2, 1);

    GridView1 = new DataGrid(this);
    GridView1->setObjectName(QStringLiteral("GridView1"));
    GridView1->setColumns({{kCaptionField, QStringLiteral("Menü Adı"), true, 320, true},
                           {kRightFields[0], QStringLiteral("Yazdırma"), true, 80, true},
                           {kRightFields[1], QStringLiteral("Silme"), true, 80, true},
                           {kRightFields[2], QStringLiteral("Düzenleme"), true, 80, true},
                           {kRightFields[3], QStringLiteral("İptal"), true, 80, true}});
    GridView1->hide();
    outer->addWidget(GridView1, 1);

    connect(kaydet, &QPushButton::clicked, this, &Tyetkilendirme_y::save);
    connect(cikis, &QPushButton::clicked, this, &QWidget::close);
    connect(tabloyaYaz, &QPushButton::clicked, this, &Tyetkilendirme_y::buildTemplate);
    connect(sirketBox, &LookupBox::chosen, this, &Tyetkilendirme_y::companyChosen);
    connect(kullaniciBox, &LookupBox::chosen, this, &Tyetkilendirme_y::userChosen);
    sirketBox->installEventFilter(this);
    kullaniciBox->installEventFilter(this);
    connect(tv2, &QTreeWidget::itemChanged, this, &Tyetkilendirme_y::checkChanged);

    // A right cell clicked, or Enter or Space on it.
    QTreeView *grid = GridView1->view();
    grid->installEventFilter(this);
    connect(grid, &QAbstractItemView::clicked, this, [this] {
        rightClicked(GridView1->currentRow(), GridView1->currentField());
    });
    connect(GridView1, &DataGrid::activated, this,
            [this](int row) { rightClicked(row, GridView1->currentField()); });

    resize(900, 680);
}

void Tyetkilendirme_y::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    shown_ = ListKey();
    readLists();
    centerOnScreen(this);
}

void Tyetkilendirme_y::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && shownOnce_)
        readLists();
}

void Tyetkilendirme_y::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool Tyetkilendirme_y::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        if (watched == sirketBox)
            companyChosen();
        else if (watched == kullaniciBox)
            userChosen();
    } else if (event->type() == QEvent::KeyPress && watched == GridView1->view()) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
            rightClicked(GridView1->currentRow(), GridView1->currentField());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tyetkilendirme_y::message(const QString &text) { context_.dialogs->information(this, text); }

// A failure to read the company or user list is shown once; the same failure
// again (each time the window becomes active) stays quiet.
bool Tyetkilendirme_y::listError(const Status &status)
{
    if (status) {
        lastListError_.clear();
        return false;
    }
    if (status.message() != lastListError_) {
        lastListError_ = status.message();
        message(status.message());
    }
    return true;
}

QString Tyetkilendirme_y::chosenCompany() const
{
    const int i = sirketBox->currentIndex();
    return i >= 0 && i < companies_.size() ? companies_[i].SIRKOD : QString();
}

// Re-reads both lists, keeping what the boxes show.
void Tyetkilendirme_y::readLists()
{
    const QString company = chosenCompany();
    const Result<QList<CompanyRow>> companies = loadCompanies(context_.db());
    if (listError(companies.status()))
        return;
    companies_ = companies.value();
    refill(sirketBox, companies_, &CompanyRow::SIRKOD, company);
    if (!usersOf_.isEmpty())
        readUsers(usersOf_);
}

// Fills the user box with the users of one company, keeping the chosen user
// when the company is the one the box already lists.
void Tyetkilendirme_y::readUsers(const QString &sirkod)
{
    const int current = kullaniciBox->currentIndex();
    const QString user = sirkod == usersOf_ && current >= 0 && current < users_.size() ? users_[current].KODU
                                                                                       : QString();
    const Result<QList<UserRow>> users = loadUsers(context_.db(), sirkod);
    if (listError(users.status()))
        return;
    users_ = users.value();
    usersOf_ = sirkod;
    refill(kullaniciBox, users_, &UserRow::KODU, user);
}

void Tyetkilendirme_y::companyChosen()
{
    const QString company = chosenCompany();
    if (company.isEmpty() || company == usersOf_)
        return;
    readUsers(company);
}

void Tyetkilendirme_y::userChosen()
{
    if (sirketBox->showsNothing()) {
        message(QStringLiteral("Bir Şirket Seçmelisiniz !"));
        return;
    }
    const int i = kullaniciBox->currentIndex();
    if (i < 0 || i >= users_.size())
        return;
    const Result<int> code = listUserCode(users_[i].KODU);
    if (!code) {
        message(code.message());
        return;
    }
    const ListKey key{code.value(), usersOf_};
    if (key == shown_)
        return;
    shown_ = key;
    yukleniyor->show();
    yukleniyor->repaint();
    load(key);
    yukleniyor->hide();
}

void Tyetkilendirme_y::load(const ListKey &key)
{
    if (kullaniciBox->showsNothing()) {
        message(QStringLiteral("Lütfen Bir Kullanıcı Seçiniz !"));
        return;
    }
    const Result<QVector<ListRow>> rows = openList(context_.db(), key);
    if (!rows) {
        // Nothing of another list stays on screen, and choosing the user
        // again tries once more.
        shown_ = ListKey();
        tree_ = PermissionTree();
        showTree();
        message(rows.message());
        return;
    }
    tree_ = PermissionTree(rows.value());
    showTree();
}

void Tyetkilendirme_y::showTree()
{
    filling_ = true;
    tv2->clear();
    items_.clear();
    const QIcon parentIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon leafIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (int i = 0; i < tree_.size(); ++i) {
        const int parent = tree_.parent(i);
        auto *item = parent < 0 ? new QTreeWidgetItem(tv2) : new QTreeWidgetItem(items_[parent]);
        item->setText(0, tree_.text(i));
        item->setData(0, Qt::UserRole, i);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, qtState(tree_.state(i)));
        item->setIcon(0, tree_.children(i).isEmpty() ? leafIcon : parentIcon);
        items_.append(item);
    }
    if (!items_.isEmpty())
        items_.first()->setExpanded(true);
    filling_ = false;
    fillGrid();
}

void Tyetkilendirme_y::refreshStates()
{
    filling_ = true;
    for (int i = 0; i < items_.size(); ++i)
        items_[i]->setCheckState(0, qtState(tree_.state(i)));
    filling_ = false;
    fillGrid();
}

void Tyetkilendirme_y::fillGrid()
{
    QVector<QVariantList> rows;
    rows.reserve(tree_.size());
    for (int i = 0; i < tree_.size(); ++i)
        rows.append({tree_.gridCaption(i), tree_.state(i, PermissionTree::Yazdirma),
                     tree_.state(i, PermissionTree::Silme), tree_.state(i, PermissionTree::Duzenleme),
                     tree_.state(i, PermissionTree::Iptal)});
    const int current = GridView1->currentRow();
    const QString field = GridView1->currentField();
    GridView1->setRows(QStringList{kCaptionField} + kRightFields, rows);
    if (current >= 0 && current < rows.size()) {
        GridView1->setCurrentRow(current);
        GridView1->setCurrentField(field);
    }
}

void Tyetkilendirme_y::checkChanged(QTreeWidgetItem *item)
{
    if (filling_)
        return;
    const int node = item->data(0, Qt::UserRole).toInt();
    const int state = stateOf(item->checkState(0));
    if (state == tree_.state(node))
        return;
    tree_.changeCheck(node, state);
    refreshStates();
}

void Tyetkilendirme_y::rightClicked(int row, const QString &field)
{
    const int right = kRightFields.indexOf(field);
    if (row < 0 || row >= tree_.size() || right < 0)
        return;
    tree_.cycleRight(row, PermissionTree::Yazdirma + right);
    fillGrid();
}

void Tyetkilendirme_y::buildTemplate()
{
    const Status status = writeTemplate(context_.db(), templateRows(mm2()));
    if (!status)
        message(status.message());
}

void Tyetkilendirme_y::save()
{
    const int i = kullaniciBox->currentIndex();
    if (i < 0 || i >= users_.size()) {
        message(QStringLiteral("Lütfen Bir Kullanıcı Seçiniz !"));
        return;
    }
    const Result<int> code = listUserCode(users_[i].KODU);
    if (!code) {
        message(code.message());
        return;
    }
    // Only the list on screen is written, and only into its own user and
    // company; for any other choice there is nothing on screen to write.
    const ListKey key{code.value(), usersOf_};
    if (key != shown_) {
        // Never a success message for a save that wrote nothing.
        message(QStringLiteral("Ekranda bu kullanıcının yetki listesi yok; hiçbir şey kaydedilmedi.\n"
                               "Lütfen kullanıcıyı seçip listesini yükleyiniz."));
        return;
    }
    const Result<SaveOutcome> outcome = saveList(context_.db(), key, tree_);
    if (!outcome) {
        message(outcome.message());
        return;
    }
    switch (outcome.value()) {
    case SaveOutcome::NoList:
        message(QStringLiteral("Belirtilen Kullanıcı İçin Yetki Tanımlanmamış! Lütfen Yetki Tanımlayın ve Sonra "
                               "Atama Yapın."));
        break;
    case SaveOutcome::Unmatched:
        message(QStringLiteral("Eşleşemeyen Yetkilendirme ! Lütfen Program Satıcınızdan Destek İsteyiniz. Hata "
                               "Kodu:YET001"));
        break;
    case SaveOutcome::Nothing:
        message(QStringLiteral("Yetki listesinde kaydedilecek bir öğe yok; hiçbir şey kaydedilmedi."));
        break;
    case SaveOutcome::Saved:
        message(QStringLiteral("Yetkilendirme İşlemi Başarıyla Tamamlandı."));
        break;
    }
}

} // namespace ruvo
