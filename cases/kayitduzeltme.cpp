/*
 * Builds the record correction list as a ListScreen over muvekkil. Its grid is made editable and
 * given the case editors and a CaseGridWriter. The grid's context menu offers the revert action.
 * Closing goes through done(), which posts pending rows and lets the user stay when some cannot be
 * written.
 */
#include "cases/kayitduzeltme.h"

#include "cases/casegrid.h"
#include "cases/muvekkil.h"
#include "data/dialogs.h"
#include "data/grid/datagrid.h"
#include "data/widgets/windows.h"

#include <QAction>
#include <QTreeView>

namespace ruvo {

ListSpec Tkayitduzeltme::listSpec()
{
    ListSpec s;
    s.name = QStringLiteral("kayitduzeltme");
    s.caption = QStringLiteral("Dosya Düzeltme");
    s.kind = ListKind::Listing;
    s.table = muvekkil::table();
    s.baseQuery = QString::fromLatin1(muvekkil::sql::baseList);
    s.searchStatement = &muvekkil::sql::search;
    // Builds a search box from a Latin-1 name and column and a UTF-8 caption; locate boxes are
    // BURO NO, AVUKAT, ESAS NO and KARAR NO, pattern boxes the two clients, the court and the
    // opposing party.
    auto box = [](const char *name, const char *caption, const char *column, BoxKind kind) {
        return SearchBoxSpec{QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(column), kind};
    };
    s.boxes = {
        box("Edit1", "BURO NO", "BURONO", BoxKind::Locate),
        box("Edit7", "AVUKAT", "AVUKAT", BoxKind::Locate),
        box("Edit6", "MUVEKKIL 1", "MUVEKIL1", BoxKind::Pattern),
        box("Edit5", "MUVEKKIL 2", "MUVEKIL2", BoxKind::Pattern),
        box("Edit2", "ESAS NO", "ESASNO", BoxKind::Locate),
        box("Edit3", "KARAR NO", "KARARNO", BoxKind::Locate),
        box("Edit4", "MAHKEME", "MAHKEME", BoxKind::Pattern),
        box("Edit8", "KARŞI TARAF", "KARSI1", BoxKind::Pattern),
    };
    s.boxes[1].upperCase = true; // the lawyers' names are kept in upper case
    // The full editable column set, with ESASNO behind MAHKEME and the contract, receipt and
    // enforcement columns included.
    s.columns = caseGridColumns(true);
    s.sortField = QStringLiteral("MUVEKIL1");
    s.excelYaz = {ExportKind::ExcelApp, QStringLiteral("dosyalistesi")};
    s.maximized = true;
    return s;
}

Tkayitduzeltme::Tkayitduzeltme(const Context &context, QWidget *parent)
    : ListScreen(context, listSpec(), parent), dialogs_(context.dialogs)
{
    // The grid is made editable and given its editors before the writer attaches to it.
    grid()->setEditable(true);
    setCaseEditors(grid());
    writer_ = new CaseGridWriter(context, grid(), this);

    revert_ = new QAction(QStringLiteral("Düzeltmeyi Geri Al"), this);
    revert_->setObjectName(QStringLiteral("DuzeltmeyiGeriAl"));
    connect(revert_, &QAction::triggered, writer_, &CaseGridWriter::revertCurrent);
    grid()->view()->addAction(revert_);
    // The grid's view shows its own actions, among them the revert one, as its right-click menu.
    grid()->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Tkayitduzeltme::setVisible(bool visible)
{
    // Maximised also where no window manager does it.
    if (!openMaximised(this, visible, maximising_))
        ListScreen::setVisible(visible);
}

// Returning without ListScreen::done keeps the screen open. Without a dialogs object drop is
// false, so the screen stays while any edit is unwritten.
void Tkayitduzeltme::done(int result)
{
    writer_->postAll();
    if (writer_->hasUnwritten()) {
        const bool drop = dialogs_ && dialogs_->question(
            this, QStringLiteral("Dikkat"),
            QStringLiteral("Bazı düzeltmeler veritabanına yazılamadı. Bu düzeltmelerden vazgeçip "
                           "ekranı kapatmak istiyor musunuz?"));
        if (!drop)
            return;
        writer_->discard();
    }
    ListScreen::done(result);
}

} // namespace ruvo
