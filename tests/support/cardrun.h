#pragma once
#include "randomrun.h"
#include "loginfixture.h"

#include <QSqlDatabase>
#include <memory>

namespace ruvo {
class CardBase;
}

// Seeded random actions on two copies of a key-box card (the second one
// "the other user") on one database, checked after every step against a
// small model: see tst_randomactions.cpp.
namespace RandomRun {

// One kind of key-box card under test.
struct CardKind {
    QString table, keyColumn;
    QStringList columns;     // boxes typed into and compared (line boxes)
    QString choice;          // a pick-only drop-down, changed with Down and Up
    QStringList keys;        // keys typed into the key box
    QString noun;            // how the card's notes name a row
    QStringList rows;        // stored at the start: key=value of each column, "|" between columns
    std::function<ruvo::CardBase *(const ruvo::Context &)> make;
    // Faults still being mended that runs pass over for now, each dropped
    // from here once its mend is in: "vazgeç" (a delete going on after
    // "Vazgeç" to the question about unsaved changes), "silindi" (a delete
    // that removed no row noted as done), "typed key" (a typed number
    // stored over another note), "row list" (moving into the card's row
    // list with unsaved typing does not ask).
    QStringList passedOver;
    QStringList compared() const { return choice.isEmpty() ? columns : QStringList{choice} + columns; }
};

// What one copy of the card shows.
struct Shown {
    QString key;
    QStringList values;
};

// The model's view of one copy: the record the program last put on the
// card, and what the user typed over it since.
struct CopyModel {
    QString key;               // empty: no stored or new key on the card
    QStringList loaded;        // the row as stored when it came onto the card (empty texts: none)
    QStringList shown;         // the boxes as the program filled them
    QMap<int, QString> typed;  // column index -> typed text that differs from `shown`
};

// Runs one action list on two copies of a card and checks every step.
class CardRun {
public:
    CardRun(const CardKind &kind, ProgramFolder *folders[2]);
    ~CardRun();

    // Runs `actions` (replayed) and, with `random`, adds new ones up to
    // `steps`. Returns the first fault found, empty when none.
    QString run(QList<Action> &actions, QRandomGenerator *random, int steps);

private:
    bool reset();
    Rows readRows();
    Shown shownBy(int copy) const;
    QWidget *boxOf(int copy, const QString &target) const;
    Action nextAction(QRandomGenerator &random) const;
    void use(int copy);
    void perform(int copy, const Action &a);
    QString step(const Action &a, bool typing);
    QString check(const Action &a, bool typing, const QList<Asked> &asked, const Shown &pre, const Shown &post,
                  const Rows &before, const Rows &after);
    QString noteProblem(const QString &note, const Rows &before, const Rows &after) const;
    QStringList emptyRow() const { return QStringList(kind_.compared().size(), QString()); }

    CardKind kind_;
    ProgramFolder *folders_[2];
    RandomRun::Dialogs dialogs_[2];
    RandomRun::Answers answers_[2];
    std::unique_ptr<ruvo::CardBase> cards_[2];
    CopyModel copies_[2];
    QSqlDatabase db_;
    Rows model_;
    QStringList log_;
};


} // namespace RandomRun
