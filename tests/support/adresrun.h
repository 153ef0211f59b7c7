#pragma once
#include "randomrun.h"
#include "loginfixture.h"

#include <QPointer>
#include <QSqlDatabase>

namespace ruvo {
class Tadresdefteri;
}

// Seeded random actions on two copies of the address book on one database,
// checked after every step against a small model: see tst_randomactions.cpp.
// Contacts are told apart by their hidden row number (names repeat).
namespace RandomRun {

// What one copy shows: the current contact (its row number, empty for the
// new one) as the boxes hold it, and every stored contact of the grid.
struct AdresShown {
    QString current;
    QStringList boxes;
    Rows grid;
    QString focus;   // the column of the box with the cursor, "grid", a search box's name, or ""
    QString field;   // the grid's current column
    bool editing = false;   // a cell editor is open
};

// The model's view of one copy.
struct AdresCopy {
    Rows loaded;                               // contacts as stored when they came onto the screen
    QMap<QString, QMap<int, QString>> typed;   // contact ("" the new one) -> column -> text not stored yet
};

class AdresRun {
public:
    explicit AdresRun(ProgramFolder *folders[2]);
    ~AdresRun();
    QString run(QList<Action> &actions, QRandomGenerator *random, int steps);

    static const QStringList kColumns;   // the boxes typed into and compared

private:
    bool reset();
    void open(int copy);
    Rows readRows();
    AdresShown shownBy(int copy) const;
    Action nextAction(QRandomGenerator &random) const;
    void use(int copy);
    void perform(int copy, const Action &a);
    QString step(const Action &a);
    QString check(const Action &a, const QList<Asked> &asked, const QStringList &told, const AdresShown &pre,
                  const AdresShown &post, const Rows &before, const Rows &after);

    ProgramFolder *folders_[2];
    RandomRun::Dialogs dialogs_[2];
    RandomRun::Answers answers_[2];
    QPointer<ruvo::Tadresdefteri> cards_[2];
    AdresCopy copies_[2];
    QSqlDatabase db_;
    Rows model_;
    QStringList log_;
    bool searched_ = false;   // this step's search box changed its text
};

} // namespace RandomRun
