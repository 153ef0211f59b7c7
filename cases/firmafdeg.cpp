/*
 * Builds the office-number change screen: an editable grid of case files, filled by a ListLoader
 * from the firmat query. A CaseGridWriter writes the edited rows. Rows are read again each time
 * the program shows the screen, but not when it is restored from the task bar. "Kaydet" posts the
 * current row. Closing posts everything, asks before dropping what could not be written, and then
 * releases the loader.
 */
#include "cases/firmafdeg.h"

#include "cases/casegrid.h"
#include "cases/muvekkil.h"
#include "data/dialogs.h"
#include "data/grid/datagrid.h"
#include "data/lists/listloader.h"
#include "data/widgets/windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeView>
#include <QVBoxLayout>

namespace ruvo {

// firmat_ holds the query over every muvekkil row; reload() hands its current statement to the
// loader.
Tfirmafdeg::Tfirmafdeg(const Context &context, QWidget *parent)
    : QWidget(parent), context_(context),
      firmat_(std::make_unique<ListQuery>(context.db(), QString::fromLatin1(muvekkil::sql::all)))
{
    setObjectName(QStringLiteral("firmafdeg"));
    setWindowTitle(QStringLiteral("Dosya  Takip -- Buro No Değiştir"));
    setWindowFlag(Qt::Window, true);

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    // The editable columns up to DAVATARIHI, sorted by the first client, with filter buttons and
    // incremental search on.
    grid_->setColumns(caseGridColumns(true, true));
    grid_->setSort(QStringLiteral("MUVEKIL1"));
    grid_->setFilterButtonsShown(true);
    grid_->setIncrementalSearch(true);
    grid_->setEditable(true);
    setCaseEditors(grid_);
    // writer_ works on the same grid_; the save button, F2, closing and the revert action all go
    // through it.
    writer_ = new CaseGridWriter(context_, grid_, this);
    // The loader's callback runs loaded(), which either installs the rows or shows the server's
    // message.
    loader_ = new ListLoader(
        context_.db(), [this](const Status &status, RowStore &rows) { loaded(status, rows); }, this);

    // Each command gets a window-wide shortcut and is added to the screen. The returned action is
    // later put in the popup menu.
    auto command = [this](const QString &text, const QKeySequence &key) {
        auto *a = new QAction(text, this);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);   // the keys work wherever the cursor stands
        return a;
    };
    QAction *saveAction = command(QStringLiteral("Kaydet "), Qt::Key_F2);
    connect(saveAction, &QAction::triggered, this, &Tfirmafdeg::save);
    // Present as on the case card, without an action here.
    QAction *deleteAction = command(QStringLiteral("Kayıt Sil"), Qt::Key_F3);
    QAction *statementAction = command(QStringLiteral("Cari Hesap Ekstresi"), Qt::Key_F5);
    QAction *listAction = command(QStringLiteral("Cari Listesi"), Qt::Key_F11);
    // Esc closes the screen unless a cell editor or a filter list takes it.
    QAction *exitAction = new QAction(QStringLiteral("Çıkış"), this);
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    closeOnEscape(this);
    QAction *revertAction = new QAction(QStringLiteral("Düzeltmeyi Geri Al"), this);
    connect(revertAction, &QAction::triggered, writer_, &CaseGridWriter::revertCurrent);

    menu_ = new QMenu(this);
    menu_->addActions({saveAction, deleteAction, statementAction, listAction});
    menu_->addSeparator();
    menu_->addAction(revertAction);
    menu_->addSeparator();
    menu_->addAction(exitAction);
    // The same menu pops up on the screen and on the grid's view, at the click point mapped to
    // screen coordinates.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(grid_->view())}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { menu_->popup(w->mapToGlobal(pos)); });
    }

    saveButton_ = new QPushButton(QStringLiteral("Kaydet"), this);
    saveButton_->setObjectName(QStringLiteral("dxButton1"));
    exitButton_ = new QPushButton(QStringLiteral("Çıkış Esc"), this);
    exitButton_->setObjectName(QStringLiteral("dxButton7"));
    for (QPushButton *b : {saveButton_, exitButton_})
        b->setMinimumWidth(110);
    connect(saveButton_, &QPushButton::clicked, this, &Tfirmafdeg::save);
    connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);

    auto *bar = new QHBoxLayout;
    bar->addWidget(saveButton_);
    bar->addStretch(1);
    bar->addWidget(exitButton_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(bar);
    resize(1000, 600);
}

Tfirmafdeg::~Tfirmafdeg() = default;

// When openMaximised handles the change itself, the plain visibility change is skipped;
// maximising_ is passed along on every call.
void Tfirmafdeg::setVisible(bool visible)
{
    if (!openMaximised(this, visible, maximising_))
        QWidget::setVisible(visible);
}

void Tfirmafdeg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, so no reload runs and the rows and any
    // edits stay as they are.
    if (event->spontaneous())
        return;   // restored from the task bar, not opened
    reload();
    grid_->setFocus(Qt::OtherFocusReason);
}

// When load returns true, lastLoadOk_ as set by loaded() is returned. Otherwise the rows are still
// coming, no failure is known yet, and the result is true.
bool Tfirmafdeg::reload()
{
    if (loader_->load(firmat_->current(), *grid_))
        return lastLoadOk_;
    return true;   // the rows come in while the screen goes on
}

bool Tfirmafdeg::isLoading() const
{
    return loader_->busy();
}

void Tfirmafdeg::loaded(const Status &status, RowStore &rows)
{
    // Recorded before the early return, so reload() can report a failed load.
    lastLoadOk_ = status.ok();
    // A failed load keeps whatever rows the grid already has and only tells the message.
    if (!status)
        return tell(status.message());
    grid_->setStore(std::move(rows));
}

void Tfirmafdeg::save()
{
    // The result is not checked: a refused row stays with the writer, which already told the user;
    // the cursor goes back to the grid either way.
    writer_->postCurrent();
    grid_->setFocus(Qt::OtherFocusReason);
}

void Tfirmafdeg::closeEvent(QCloseEvent *event)
{
    // postAll's result is not used; hasUnwritten alone decides. Without a dialogs object drop is
    // false, so the close is ignored while any edit is unwritten.
    writer_->postAll();
    if (writer_->hasUnwritten()) {
        const bool drop = context_.dialogs && context_.dialogs->question(
            this, QStringLiteral("Dikkat"),
            QStringLiteral("Bazı düzeltmeler veritabanına yazılamadı. Bu düzeltmelerden vazgeçip "
                           "ekranı kapatmak istiyor musunuz?"));
        if (!drop) {
            event->ignore();
            return;
        }
        writer_->discard();
    }
    // Closed while the rows are still coming: their read stops on the
    // server. The screen is only hidden: its reading threads and their
    // connections go now.
    loader_->release();
    QWidget::closeEvent(event);
}

// Without a dialogs object the message is dropped.
void Tfirmafdeg::tell(const QString &text)
{
    if (context_.dialogs)
        context_.dialogs->information(this, text);
}

} // namespace ruvo
