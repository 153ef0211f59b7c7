#pragma once
#include "data/dialogs.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <algorithm>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

// Pieces of the seeded random-action tests: one user action as data (so a
// run can be printed, replayed and shortened), and the dialog seam that
// answers each question with a seeded choice and records what was asked.
namespace RandomRun {

// One user action on one of the screens. `answers` are the choices given to
// the questions the action brought up, in order (filled while it first
// runs, replayed afterwards).
struct Action {
    int copy = 0;        // 0: the first copy ("A"), 1: the other user ("B")
    QString kind;        // "type", "key", "click", "Enter", "Tab", "F2", ...
    QString target;      // a column, a row number
    QString text;        // what is typed
    QVector<int> answers;

    // "A type MAHKEME=ÇAB ?Evet,Hayır"
    QString toString() const;
    static Action parse(const QString &text);
};
QString toString(const QList<Action> &actions);    // one action a line
QList<Action> parse(const QString &text);           // lines, or actions split by ";"

// The questions' answers by index, as `answers` holds them.
enum YesNo { Yes = 0, No = 1, Cancel = 2 };          // Cancel only where offered
enum Clash { Overwrite = 0, Reload = 1, Vazgec = 2 };

struct Asked {
    enum Kind { YesNo, YesNoCancel, Clash } kind;
    QString text;
    int answer;
    ruvo::ClashAction action = ruvo::ClashAction::Save;
    QString toString() const;
};

// Answers every question from `next` (which returns an index below the
// number of choices) and records questions and messages.
class Dialogs : public ruvo::Dialogs {
public:
    std::function<int(int choices)> next;
    QList<Asked> asked;
    QStringList messages;

    void information(QWidget *, const QString &text, const QString & = QString()) override { messages << text; }
    bool question(QWidget *, const QString &, const QString &text, ruvo::Answer = ruvo::Answer::Yes) override
    {
        const int a = next(2);
        asked << Asked{Asked::YesNo, text, a};
        return a == Yes;
    }
    ruvo::Answer questionWithCancel(QWidget *, const QString &, const QString &text) override
    {
        const int a = next(3);
        asked << Asked{Asked::YesNoCancel, text, a};
        return a == Yes ? ruvo::Answer::Yes : a == No ? ruvo::Answer::No : ruvo::Answer::Cancel;
    }
    ruvo::ClashAnswer clashQuestion(QWidget *, const QString &, const QString &text,
                                    ruvo::ClashAction action) override
    {
        const int a = next(3);
        asked << Asked{Asked::Clash, text, a, action};
        return a == Overwrite ? ruvo::ClashAnswer::Overwrite
               : a == Reload  ? ruvo::ClashAnswer::Reload
                              : ruvo::ClashAnswer::Cancel;
    }
    QString saveFileName(QWidget *, const ruvo::SaveDialogSpec &) override { return QString(); }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return QString(); }
    bool openDocument(const QString &) override { return false; }
    void printPreview(QWidget *, const ruvo::PrintJob &) override {}
};

// The answers of an action: the recorded ones first, then seeded choices
// (replaying a shortened list: the first choice, "Evet"/"Üzerine Yaz",
// is never made up; a missing answer is the last choice, the safe one).
class Answers {
public:
    void start(Action *action, QRandomGenerator *random)
    {
        action_ = action;
        random_ = random;
        used_ = 0;
    }
    int next(int choices)
    {
        int a;
        if (used_ < action_->answers.size())
            a = std::min(action_->answers[used_], choices - 1);
        else if (random_)
            a = int(random_->bounded(choices));
        else
            a = choices - 1;
        if (used_ >= action_->answers.size())
            action_->answers << a;
        ++used_;
        return a;
    }

private:
    Action *action_ = nullptr;
    QRandomGenerator *random_ = nullptr;
    int used_ = 0;
};

// Stored rows: key -> the compared columns' values as text (NULL as "").
using Rows = QMap<QString, QStringList>;
Rows readRows(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QStringList &columns);
// Empties `table` and stores `rows`, each "key=value|value|..." in the
// order of `columns` (an empty value stays NULL); false after a failed test.
bool storeRows(const QSqlDatabase &db, const QString &table, const QString &keyColumn, const QStringList &columns,
               const QStringList &rows);
QString join(const QStringList &values);   // "a|b|c"
QString describeRows(const Rows &rows);    // "1=a|b; 2=c|d"
// 1 to `most` upper-case letters, Turkish ones among them.
QString letters(QRandomGenerator &random, int most);

// Typed text may go after a question whose answer lets it go: stored or
// dropped ("Evet", "Hayır"; a delete; "Üzerine Yaz", "Yeniden Yükle"), never
// after "Vazgeç" or a "Hayır" that keeps it.
bool dropAnswered(const QList<Asked> &asked);

// The seeds of a run beside the fixed ones: RUVO_RANDOM_SEED (one, or
// several split by ","), else `fresh` taken from the clock.
QList<quint32> freshSeeds(int fresh);

} // namespace RandomRun
