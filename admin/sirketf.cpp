#include "admin/sirketf.h"

#include "admin/bound.h"
#include "admin/dataset.h"
#include "admin/kaynak.h"
#include "data/dialogs.h"
#include "data/widgets/windows.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

namespace {

struct BoxSpec {
    const char *column;
    const char *label;
};
// The bound boxes in the order of the Enter key.
const BoxSpec kBoxes[] = {
    {"ADI", "Şirket Adı"}, {"ADRES", "Adres"}, {"SEHIR", "Şehir"}, {"VERGIDAIRESI", "Vergi Dairesi"},
    {"VERGINO", "Vergi No"}, {"TELEFON", "Telefon"}, {"TELEFON1", "Telefon 1"}, {"FAKS", "Faks"},
    {"EMAIL", "E-Mail"}, {"WEB", "Web"}, {"ACIKLAMA", "Açıklama"},
};

const QVector<GridColumn> kGridColumns{
    {"SIRKOD", "Şirket Kodu"}, {"ADI", "Şirket Adı"}, {"TELEFON", "Telefon"}, {"TELEFON1", "Telefon 1"},
    {"FAKS", "Faks"}, {"EMAIL", "E-mail"}, {"WEB", "Web Adresi"}, {"ADRES", "Adres"}, {"SEHIR", "Şehir"},
    {"VERGIDAIRESI", "Vergi Dairesi"}, {"VERGINO", "Vergi Numarası"}, {"SSKNO", "S.S.K. Numarası"},
    {"ACIKLAMA", "Açıklama"},
};

} // namespace

void Tsirketf::newRowDefaults(Record &row)
{
    static const char *const defaults[][2] = {
        {"FORMAT", "HAYIR"}, {"FATURACIKTISI", "LAZER"}, {"STOKUYARI", "HAYIR"}, {"CEKSENETUYARI", "HAYIR"},
        {"USER", "HAYIR"},   {"PARA", "TL"},             {"KASASTOK", "HAYIR"},  {"SSKNO", "HAYIR"},
        // The client reads the early-warning days as a whole number.
        {"STOKKODUKONTROL", "3"},
    };
    for (const auto &d : defaults)
        row.setValue(QLatin1String(d[0]), QString::fromUtf8(d[1]));
}

Tsirketf::Tsirketf(const Context &context, TKaynak &kaynak, QWidget *parent)
    : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("sirketf"));
    setWindowTitle(QStringLiteral("Şirket Bilgileri Girişi"));
    Table1_ = new DataSet(TableDesc(QStringLiteral("Sirket"), sirketTable().columns()), {QStringLiteral("SIRKOD")},
                          {}, this);
    Table1_->setObjectName(QStringLiteral("Table1"));
    Table1_->setConnection(kaynak.ERP().connectionName());
    Table1_->setDefaults(&Tsirketf::newRowDefaults);
    Table1_->setNewRowsOnlyByPost(true);
    Table1_->setAsk(clashQuestionAsk(context_.dialogs, &companyName));
    Table1_->setRowName(&companyName);
    buildUi();
    const Status opened = Table1_->open();
    if (!opened)
        tell(opened.message());
}

Tsirketf::~Tsirketf() = default;

void Tsirketf::buildUi()
{
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(6);

    auto addRow = [form](int row, int pair, const QString &label, QWidget *box) {
        auto *l = new QLabel(label, box->parentWidget());
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setBuddy(box);
        form->addWidget(l, row, 2 * pair);
        form->addWidget(box, row, 2 * pair + 1);
    };

    Edit1_ = new QLineEdit(this);
    Edit1_->setObjectName(QStringLiteral("Edit1"));
    Edit1_->setMaxLength(3); // the column's width: a longer code could never be found again
    Edit1_->setFixedWidth(60);
    addRow(0, 0, QStringLiteral("Şirket Kodu"), Edit1_);
    walk_ << Edit1_;
    int i = 0;
    for (const BoxSpec &spec : kBoxes) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("DBEdit_") + QLatin1String(spec.column));
        bindText(Table1_, QLatin1String(spec.column), e);
        ++i;
        addRow(i < 6 ? i : i - 6, i < 6 ? 0 : 1, QString::fromUtf8(spec.label), e);
        walk_ << e;
    }
    erkenUyari_ = new QComboBox(this);
    erkenUyari_->setObjectName(QStringLiteral("DBComboBox1"));
    erkenUyari_->setEditable(true);
    for (int d = 1; d <= 15; ++d)
        erkenUyari_->addItem(QString::number(d));
    erkenUyari_->setFixedWidth(80);
    bindChoice(Table1_, QStringLiteral("STOKKODUKONTROL"), erkenUyari_);
    addRow(6, 0, QStringLiteral("Erken Uyarı Gün "), erkenUyari_);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    hiddenCode_ = new QLineEdit(this);
    hiddenCode_->setObjectName(QStringLiteral("DBEdit_SIRKOD"));
    bindText(Table1_, QStringLiteral("SIRKOD"), hiddenCode_);
    hiddenCode_->hide();

    grid_ = new DataSetGrid(Table1_, kGridColumns, this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    const QList<QPushButton *> buttons =
        layOutScreen(this, form, {QStringLiteral("Kaydet"), QStringLiteral("Sil "), QStringLiteral("Çıkış ")}, grid_);
    saveButton_ = buttons.at(0);
    deleteButton_ = buttons.at(1);
    exitButton_ = buttons.at(2);

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    connect(addCommand(this, menu_, QStringLiteral("Kaydet "), QKeySequence(Qt::Key_F2)), &QAction::triggered, this, &Tsirketf::save);
    connect(addCommand(this, menu_, QStringLiteral("Kayıt Sil"), QKeySequence(Qt::Key_F3)), &QAction::triggered, this, &Tsirketf::remove);
    connect(addCommand(this, menu_, QStringLiteral("Çıkış"), QKeySequence()), &QAction::triggered, this, &QWidget::close);
    addCommand(this, menu_, QStringLiteral("Yeni Kayıt"), QKeySequence(Qt::Key_F1));     // no action
    addCommand(this, menu_, QStringLiteral("Kayıt Listele"), QKeySequence(Qt::Key_F9));  // no action
    connect(saveButton_, &QPushButton::clicked, this, &Tsirketf::save);
    connect(deleteButton_, &QPushButton::clicked, this, &Tsirketf::remove);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);

    connect(grid_, &DataSetGrid::refused, this, &Tsirketf::tell);
    connect(grid_, &DataSetGrid::picked, this, [this] {
        if (Table1_->count() > 0 && Table1_->hasCurrent()) {
            Edit1_->setText(Table1_->text(QStringLiteral("SIRKOD")));
            confirmed_ = Edit1_->text();
        }
    });
    connect(Edit1_, &QLineEdit::textEdited, this, [this] { confirmed_.clear(); });
    for (QLineEdit *e : walk_)
        e->installEventFilter(this);

    QWidget::setTabOrder(Edit1_, walk_.at(1));
    for (int k = 1; k + 1 < walk_.size(); ++k)
        QWidget::setTabOrder(walk_.at(k), walk_.at(k + 1));
    QWidget::setTabOrder(walk_.last(), erkenUyari_);
    QWidget::setTabOrder(erkenUyari_, saveButton_);

    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(940, 560);
}

QLineEdit *Tsirketf::box(const QString &column) const
{
    return findChild<QLineEdit *>(QStringLiteral("DBEdit_") + column.toUpper());
}

void Tsirketf::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    centerOnScreen(this);
    startNew();
}

void Tsirketf::startNew()
{
    if (Table1_->isOpen()) {
        const Status s = Table1_->append();
        if (!s)
            tell(s.message());
    }
    Edit1_->clear();
    confirmed_.clear();
    focus(Edit1_);
}

void Tsirketf::focus(QWidget *w)
{
    w->setFocus(Qt::OtherFocusReason);
}

void Tsirketf::tell(const QString &text) { context_.dialogs->information(this, text); }

void Tsirketf::refused(const Status &status)
{
    if (!status.message().isEmpty())
        return tell(status.message());
    // The user answered the question about another user's change: the
    // screen goes on with the row the data set holds now.
    Edit1_->setText(Table1_->text(QStringLiteral("SIRKOD")));
    confirmed_ = Edit1_->text();
}

void Tsirketf::confirmCode()
{
    const QString code = Edit1_->text();
    if (code.isEmpty() || confirming_)
        return;
    confirming_ = true;
    // A code is looked up once per confirmation: Enter and then leaving the
    // box do not look it up twice.
    if (code != confirmed_) {
        const Result<bool> found = Table1_->locate({{QStringLiteral("SIRKOD"), code}});
        if (!found) {
            confirming_ = false;
            tell(found.message());
            return;
        }
        if (found.value()) {
            Table1_->edit();
        } else {
            const Status s = Table1_->append();
            if (!s) {
                confirming_ = false;
                tell(s.message());
                return;
            }
            Table1_->setValue(QStringLiteral("SIRKOD"), code);
        }
        confirmed_ = code;
    }
    focus(box(QStringLiteral("ADI")));
    confirming_ = false;
}

void Tsirketf::save()
{
    if (Edit1_->text().isEmpty()) {
        tell(QStringLiteral("Lütfen Bir Şirket Kodu Giriniz."));
        focus(Edit1_);
        return;
    }
    confirmCode(); // F2 pressed in the code box still looks its code up first
    if (box(QStringLiteral("ADI"))->text().isEmpty()) {
        tell(QStringLiteral("Lütfen Şirket Adını Giriniz."));
        focus(box(QStringLiteral("ADI")));
        return;
    }
    Table1_->edit();
    const Status s = Table1_->post();
    if (!s)
        return refused(s);
    startNew();
}

void Tsirketf::remove()
{
    if (!context_.dialogs->question(this, QStringLiteral("Dikkat"), QStringLiteral("Kaydı Silmek İstiyormusunuz  ? ")))
        return;
    const Status s = Table1_->remove();
    if (!s)
        return refused(s);
    startNew();
}

bool Tsirketf::eventFilter(QObject *watched, QEvent *event)
{
    const int at = int(walk_.indexOf(static_cast<QLineEdit *>(watched)));
    if (at >= 0 && event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        const bool last = at == walk_.size() - 1; // "Açıklama" has no keys of its own
        if (watched == Edit1_ && isEnterKey(e)) {
            confirmCode();
            return true;
        }
        if (!last && (isEnterKey(e) || e->key() == Qt::Key_Down)) {
            focus(walk_.at(at + 1));
            return true;
        }
        if (!last && at > 0 && e->key() == Qt::Key_Up) {
            focus(walk_.at(at - 1));
            return true;
        }
    }
    if (watched == Edit1_ && event->type() == QEvent::FocusOut && isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            confirmCode();
    }
    return QWidget::eventFilter(watched, event);
}

void Tsirketf::contextMenuEvent(QContextMenuEvent *event)
{
    menu_->popup(event->globalPos());
}

} // namespace ruvo
