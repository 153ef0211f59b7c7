/*
 * Builds the case card from a table of boxes, one per case-file column, turning each into its
 * editor in table order. It then arranges them into the file group, a right-hand column of
 * contract, receipt, enforcement and client-state groups, the three party pages and the documents
 * area. The file type and lawyer lists are filled from their definitions when the card opens.
 * Saving is refused while no file type is chosen. A flag set around the card's own page switch
 * keeps the cursor jump to the first client address for pages the user brings to the front.
 */
#include "cases/firmaf.h"

#include "cases/firmag.h"
#include "cases/muvekkil.h"
#include "data/card/definitions.h"
#include "data/widgets/lookupbox.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ruvo {

namespace {

// How the constructor builds each box. Text, Date, Time and Memo get their plain editor and Choice
// a drop-down with fixed items. PickOnly and Lookup get a pick list whose pointer is kept in
// fileType_ or lawyer_.
enum class Kind { Text, Date, Time, Choice, PickOnly, Lookup, Memo };

// One entry of kBoxes: the widget's object name, the column it edits and how it is built.
struct Box {
    const char *object;
    const char *column;
    Kind kind;
};

// The boxes above the party pages, in the order of the Tab and Enter keys;
// the free lawyer box follows the lawyer list it stands beside.
const Box kBoxes[] = {
    {"DBComboBox4", "DOSYA", Kind::PickOnly},       {"DBEdit49", "BUROARSIVNO", Kind::Text},
    {"DBLookupComboBox1", "AVUKAT", Kind::Lookup},  {"DBEdit48", "AVUKAT", Kind::Text},
    {"DBedit1", "MAHKEME", Kind::Text},             {"DBEdit2", "KONUSU", Kind::Text},
    {"DBEdit9", "ESASNO", Kind::Text},              {"DBEdit10", "KARARNO", Kind::Text},
    {"DBDateEdit1", "KARARTARIHI", Kind::Date},     {"DBDateEdit7", "ARAKARARTARIHI", Kind::Date},
    {"DBDateEdit4", "DAVATARIHI", Kind::Date},      {"DBDateEdit5", "DURUSMATARIHI", Kind::Date},
    {"dxDBTimeEdit2", "DURUSMASAATI", Kind::Time},  {"DBDateEdit6", "KESIFTARIHI", Kind::Date},
    {"dxDBTimeEdit1", "KESIFSAATI", Kind::Time},    {"DBRichEdit1", "ACIKLAMA", Kind::Memo},
    {"DBComboBox1", "SOZVARYOK", Kind::Choice},     {"DBDateEdit2", "SOZTAR", Kind::Date},
    {"DBEdit41", "SOZNO", Kind::Text},              {"DBComboBox2", "MAKVARYOK", Kind::Choice},
    {"DBDateEdit3", "MAKTAR", Kind::Date},          {"DBEdit50", "MAKNO", Kind::Text},
    {"DBEdit51", "ICRAD", Kind::Text},              {"DBEdit52", "ICRADNO", Kind::Text},
    {"DBRichEdit2", "ICRAACIKLAMA", Kind::Memo},    {"DBComboBox5", "MUVEKILDURUMU", Kind::Choice},
};

// Of the three Choice columns only MUVEKILDURUMU has a list of its own; SOZVARYOK and MAKVARYOK
// both get Var/Yok.
QStringList itemsOf(const QString &column)
{
    return column == QLatin1String("MUVEKILDURUMU") ? muvekkil::muvekkilDurumuItems() : muvekkil::varYokItems();
}

} // namespace

// Shown by checkSave when the file type box is empty.
QString Tfirmaf::fileTypeRequired() { return QStringLiteral("Dosya Türü Boş Bırakılamaz"); }

// Describes the card for CardBase: muvekkil records read by BURONO through byBuroNo, documents of
// the case-file kind, and the case browser Tfirmag as the list a file is picked from.
CardSpec Tfirmaf::cardSpec()
{
    CardSpec s;
    s.name = QStringLiteral("firmaf");
    s.caption = QStringLiteral("Dosya  Takip ");
    s.table = muvekkil::byBuroNo();
    s.recordNoun = QStringLiteral("dosya");
    s.documents = EvrakKind::caseFile();
    s.pickingList = [](const Context &c, QWidget *parent) -> ListScreen * { return new Tfirmag(c, parent); };
    return s;
}

Tfirmaf::Tfirmaf(const Context &context, QWidget *parent) : CardBase(context, cardSpec(), parent)
{
    // Only the PickOnly and Lookup results are kept: opening() later fills their items, and
    // checkSave reads the file type.
    for (const Box &b : kBoxes) {
        const QString column = QLatin1String(b.column), name = QLatin1String(b.object);
        switch (b.kind) {
        case Kind::Text: addText(column, name); break;
        case Kind::Date: addDate(column, name); break;
        case Kind::Time: addTime(column, name); break;
        case Kind::Choice: addChoice(column, name, itemsOf(column)); break;
        case Kind::PickOnly: fileType_ = addPickOnly(column, name); break;
        // The lawyer list gets a LookupBox as its widget. The second AVUKAT entry, DBEdit48, is a
        // plain text box on the same column, placed beside this list below.
        case Kind::Lookup: lawyer_ = addPickOnly(column, name, new LookupBox); break;
        // Every memo box gets at least 58 pixels of height; ICRAACIKLAMA is also capped at 64
        // further down.
        case Kind::Memo: addMemo(column, name)->setMinimumHeight(58); break;
        }
    }
    pages_ = new QTabWidget(body());
    pages_->addTab(partyPage(QStringLiteral("MUVEKIL"), true), QStringLiteral("Müvekkil"));
    pages_->addTab(partyPage(QStringLiteral("KARSI"), false), QStringLiteral("Karşı Taraf"));
    pages_->addTab(partyPage(QStringLiteral("VEKIL"), false), QStringLiteral("Vekili"));
    // Bringing the client page (index 0) to the front moves the cursor to MUVEKIL1ADRES, except
    // while showFirstPage turns the page itself.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0 && !turningPage_)
            box(QStringLiteral("MUVEKIL1ADRES"))->setFocus(Qt::OtherFocusReason);
    });
    // The documents area is created here and placed beside the party pages in the bottom row.
    Evraklar *documents = addDocuments();

    // The card reads in the order of the Tab and Enter keys. Left: the file
    // itself; right: contract, receipt, enforcement file and the client's
    // state; below: the parties and beside them the documents.
    auto *file = new QGroupBox(body());
    QGridLayout *f = newGrid(file);
    place(f, 0, 0, "BURONO");
    place(f, 0, 1, "DOSYA");
    place(f, 1, 0, "BUROARSIVNO");
    auto *lawyers = new QHBoxLayout; // the list and the free box of one column
    lawyers->addWidget(lawyer_, 1);
    // The free lawyer text box is found by the object name kBoxes gave it, so that name and this
    // lookup must stay in step.
    lawyers->addWidget(findChild<QLineEdit *>(QStringLiteral("DBEdit48")), 1);
    f->addWidget(caption("AVUKAT", lawyer_), 1, 2);
    f->addLayout(lawyers, 1, 3);
    place(f, 2, 0, "MAHKEME", 3);
    place(f, 3, 0, "KONUSU", 3);
    // Each pair shares one row, the first field on the left and the second on the right;
    // DAVATARIHI has no partner and stands alone.
    const char *pairs[][2] = {{"ESASNO", "KARARNO"}, {"KARARTARIHI", "ARAKARARTARIHI"}, {"DAVATARIHI", nullptr},
                              {"DURUSMATARIHI", "DURUSMASAATI"}, {"KESIFTARIHI", "KESIFSAATI"}};
    // row runs 0 to 4 over the five pairs, filling grid rows 4 to 8, so ACIKLAMA takes row 9, the
    // row that stretches.
    for (int row = 0; row < 5; ++row) {
        place(f, 4 + row, 0, pairs[row][0]);
        if (pairs[row][1])
            place(f, 4 + row, 1, pairs[row][1]);
    }
    place(f, 9, 0, "ACIKLAMA", 3);
    f->setColumnStretch(1, 1);
    f->setColumnStretch(3, 1);
    f->setRowStretch(9, 1);

    // The cast assumes rowGroup gave the group a QGridLayout; the description box is then added
    // under ICRAD and ICRADNO as a second row spanning three cells.
    QGroupBox *enforcement = rowGroup(QStringLiteral("İcra Dosyası"), {"ICRAD", "ICRADNO"});
    auto *e = static_cast<QGridLayout *>(enforcement->layout());
    e->setColumnStretch(1, 2);
    box("ICRAACIKLAMA")->setMaximumHeight(64);
    place(e, 1, 0, "ICRAACIKLAMA", 3);
    // The client's state sits in a plain margin-free widget rather than a titled group.
    auto *state = new QWidget(body());
    QGridLayout *s = newGrid(state);
    s->setContentsMargins(0, 0, 0, 0);
    place(s, 0, 0, "MUVEKILDURUMU");
    s->setColumnStretch(1, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(rowGroup(QStringLiteral("Sözleşme Bilgisi"), {"SOZVARYOK", "SOZTAR", "SOZNO"}));
    right->addWidget(rowGroup(QStringLiteral("Serbest Meslek Makbuzu"), {"MAKVARYOK", "MAKTAR", "MAKNO"}));
    right->addWidget(enforcement);
    right->addWidget(state);
    right->addStretch(1);

    // Stretch 11 to 10 gives the left side slightly more width in both rows; the top row takes the
    // spare height, while the bottom row keeps its natural height.
    auto *top = new QHBoxLayout;
    top->addWidget(file, 11);
    top->addLayout(right, 10);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(pages_, 11);
    bottom->addWidget(documents, 10);
    auto *layout = new QVBoxLayout(body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

// For each party n from 1 to 3 the page gets a column of name, address, district and telephone
// boxes. The client page also gets SMMn and AUSn. Each box's object name equals its column.
// Example: prefix KARSI with n = 2 gives KARSI2, KARSI2ADRES, KARSI2SEMT and KARSI2TELEFON in grid
// column 1.
QWidget *Tfirmaf::partyPage(const QString &prefix, bool withReferences)
{
    // One block per party (1), (2), (3) side by side; the client pages also
    // carry the two references of each client beside its address.
    auto *page = new QWidget(pages_);
    QGridLayout *g = newGrid(page);
    for (int n = 1; n <= 3; ++n) {
        const QString p = prefix + QString::number(n);
        QStringList columns{p, p + "ADRES", p + "SEMT", p + "TELEFON"};
        if (withReferences)
            columns << QStringLiteral("SMM%1").arg(n) << QStringLiteral("AUS%1").arg(n);
        for (int row = 0; row < columns.size(); ++row)
            place(g, row, n - 1, columns[row], addText(columns[row], columns[row]));
        // Party n stretches grid column 2n−1, that is 1, 3 and 5.
        g->setColumnStretch(2 * n - 1, 1);
    }
    // Row 6 takes the spare height; client pages fill rows 0 to 5, the other pages rows 0 to 3.
    g->setRowStretch(6, 1);
    return page;
}

// A failed read is told and leaves that list empty, so the card still opens and the other list is
// still filled.
void Tfirmaf::opening()
{
    const QSqlDatabase db = context().db();
    const Result<QStringList> types = definitions::dosyaTurleri(db);
    if (!types)
        tell(types.message());
    setItems(fileType_, types ? *types : QStringList());
    const Result<QStringList> lawyers = definitions::avukatlar(db);
    if (!lawyers)
        tell(lawyers.message());
    setItems(lawyer_, lawyers ? *lawyers : QStringList());
}

void Tfirmaf::showFirstPage()
{
    // turningPage_ is set only for the length of this switch, so the currentChanged handler leaves
    // the cursor where it is.
    turningPage_ = true;
    pages_->setCurrentIndex(0);
    turningPage_ = false;
}

// Only an empty file type text blocks saving; the message is shown and the cursor goes into the
// file type box.
bool Tfirmaf::checkSave()
{
    if (!fileType_->currentText().isEmpty())
        return true;
    tell(fileTypeRequired());
    fileType_->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace ruvo
