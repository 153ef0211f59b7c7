/*
 * Builds a Qt::Popup frame holding a checkable list and reports the user's choice through signals.
 * In Filter mode an italic "(Tümü)" row leads the list: clicking it emits allChosen, and "Tamam"
 * collects the checked keys into accepted. In Immediate mode each check change is emitted at once
 * as toggled. popup() sizes and places the frame before showing it, and the frame deletes itself
 * when closed.
 */
#include "checklistpopup.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ruvo {

namespace {
// KeyRole holds the caller's key on every value row; AllRole marks only the "(Tümü)" row, so
// accept() and itemClicked() can tell it apart from the values.
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int AllRole = Qt::UserRole + 2;
}

ChecklistPopup::ChecklistPopup(Mode mode, const QVector<Item> &items, QWidget *parent)
    : QFrame(parent, Qt::Popup), mode_(mode), list_(new QListWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->setSpacing(4);
    list_->setUniformItemSizes(true);
    lay->addWidget(list_);

    if (mode == Filter) {
        // No check state is set on this row, so it shows no box; accept() skips it by its AllRole
        // mark.
        auto *all = new QListWidgetItem(tr("(Tümü)"), list_);
        all->setData(AllRole, true);
        QFont f = all->font();
        f.setItalic(true);
        all->setFont(f);
    }
    for (const Item &it : items) {
        auto *li = new QListWidgetItem(it.text, list_);
        li->setData(KeyRole, it.key);
        li->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        li->setCheckState(it.checked ? Qt::Checked : Qt::Unchecked);
    }
    connect(list_, &QListWidget::itemClicked, this, &ChecklistPopup::itemClicked);
    if (mode == Immediate) {
        // This is connected after the loop has set every check state, so building the list emits
        // no toggled.
        connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
            emit toggled(item->data(KeyRole).toString(), item->checkState() == Qt::Checked);
        });
    } else {
        auto *box = new QDialogButtonBox(this);
        box->addButton(tr("Tamam"), QDialogButtonBox::AcceptRole);
        box->addButton(tr("İptal"), QDialogButtonBox::RejectRole);
        connect(box, &QDialogButtonBox::accepted, this, &ChecklistPopup::accept);
        connect(box, &QDialogButtonBox::rejected, this, &QWidget::close);
        lay->addWidget(box);
    }
}

void ChecklistPopup::itemClicked(QListWidgetItem *item)
{
    if (item->data(AllRole).toBool()) {
        emit allChosen();
        close();
    }
}

void ChecklistPopup::accept()
{
    QStringList keys;
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem *li = list_->item(i);
        if (!li->data(AllRole).toBool() && li->checkState() == Qt::Checked)
            keys << li->data(KeyRole).toString();
    }
    emit accepted(keys);
    close();
}

void ChecklistPopup::popup(const QPoint &globalTopRight)
{
    // In Filter mode count() includes the "(Tümü)" row. Example: a longest text of 100 px gives
    // 160, raised to the 180 minimum; 14 rows at a font height of 16 give 14 * 22 + 56 = 364,
    // where 56 leaves room for the buttons.
    const int rows = qMin(list_->count(), 14);
    int textWidth = 0;
    const QFontMetrics fm(list_->font());
    for (int i = 0; i < qMin(list_->count(), 500); ++i)
        textWidth = qMax(textWidth, fm.horizontalAdvance(list_->item(i)->text()));
    const int w = qBound(180, textWidth + 60, 420);
    const int h = rows * qMax(fm.height() + 6, 20) + (mode_ == Filter ? 56 : 12);
    resize(w, h);
    // The frame's right edge meets the given point and is then kept inside the screen's available
    // area.
    QPoint p(globalTopRight.x() - w, globalTopRight.y());
    if (const QScreen *s = QGuiApplication::screenAt(globalTopRight)) {
        const QRect a = s->availableGeometry();
        p.setX(qBound(a.left(), p.x(), a.right() - w));
        p.setY(qBound(a.top(), p.y(), a.bottom() - h));
    }
    move(p);
    show();
    list_->setFocus();
}

} // namespace ruvo
