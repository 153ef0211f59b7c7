#pragma once
#include "randomrun.h"
#include "loginfixture.h"

#include <QSqlDatabase>
#include <memory>

namespace ruvo {
class ListScreen;
}

// Seeded random actions on two copies of a listing edited in place, on one
// database, checked after every step against a small model: see
// tst_randomactions.cpp.
namespace RandomRun {

// One listing edited in place, under test.
struct ListingKind {
    QString table, keyColumn;
    QStringList columns;       // cells typed into and compared
    QStringList searchBoxes;   // pattern boxes
    QStringList rows;          // stored at the start, as CardKind::rows
    std::function<ruvo::ListScreen *(const ruvo::Context &)> make;
    // Faults still being mended that runs pass over for now, each dropped
    // from here once its mend is in: "search" (a search after typing into
    // a row shows the row as it was read before the typing was stored, and
    // drops an edit kept after "Vazgeç").
    QStringList passedOver;
};

// The model's view of one copy of a listing.
struct ListCopy {
    Rows loaded;                               // rows as stored when they came onto the grid
    QMap<QString, QMap<int, QString>> typed;   // key -> column index -> typed text not stored yet
};

// Runs one action list on two copies of a listing and checks every step.
class ListRun {
public:
    ListRun(const ListingKind &kind, ProgramFolder *folders[2]);
    ~ListRun();
    QString run(QList<Action> &actions, QRandomGenerator *random, int steps);

private:
    bool reset();
    Rows readRows();
    Rows gridRows(int copy) const;
    QString currentKey(int copy) const;
    Action nextAction(QRandomGenerator &random) const;
    void use(int copy);
    void settle(int copy);
    void perform(int copy, const Action &a);
    QString step(const Action &a);
    QString check(const Action &a, const QList<Asked> &asked, const Rows &pre, const Rows &post, bool reloaded,
                  const Rows &before, const Rows &after);

    ListingKind kind_;
    ProgramFolder *folders_[2];
    RandomRun::Dialogs dialogs_[2];
    RandomRun::Answers answers_[2];
    std::unique_ptr<ruvo::ListScreen> lists_[2];
    ListCopy copies_[2];
    int loads_[2] = {0, 0};
    QSqlDatabase db_;
    Rows model_;
    QStringList log_;
};


} // namespace RandomRun
