#pragma once
#include "data/changelog.h"
#include "data/record.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace ruvo {

// What a clash met while saving or deleting a row is about, in the words of
// the screens: which fields are stored otherwise than the screen shows them
// (by caption, both values as the boxes show them, who stored the value and
// when), and whether the save can go ahead without asking because the other
// user changed only fields this user left alone.
//
// Fields are compared as the screens see them: an empty text and a null
// are the same value.
class ClashReport {
public:
    // `loaded`: the row as the screen opened it (null: opened as new).
    // `onScreen`: what the save would write; for a delete the row as loaded.
    // `stored`: the row as it is stored now (null: there is none).
    ClashReport(const Record *loaded, Record onScreen, const Record *stored);

    // Who changed what, from the change history (changelog::lastChanges).
    void setStamps(const changelog::RowStamps &stamps) { stamps_ = stamps; }
    // "Today" for the times of the texts: a change of today shows its
    // time, an older one its date as well.
    void setToday(const QDate &today) { today_ = today; }

    // Columns (table order) whose stored value differs from the screen's.
    QVector<int> differing() const;
    // Columns another user changed since the row was loaded.
    QVector<int> changedElsewhere() const;
    // The other user's changes and this user's lie in different fields (or
    // agree): the save can keep both. False without a loaded or stored row.
    bool mergeable() const;
    // The row to write when mergeable: as stored, with this user's changes.
    Record merged() const;

    // The lines the clash question shows between what happened and the
    // answers: one per differing field, e.g.
    //   Duruşma Tarihi: ekranda 20.12.2026, kayıtlı 21.12.2026 (AHMET YILMAZ, 14:02)
    // and for a deleted row who deleted it. Where the other user changed
    // only fields this user left alone, a first line says so (mergeNote)
    // and how to keep both. Empty when there is nothing to say.
    QString details() const;
    // After a merge: what the other user changed, kept beside this user's
    // changes ("Duruşma Tarihi AHMET YILMAZ tarafından 14:02'de değiştirildi").
    QString mergeNote() const;

    // "14:02" (today) or "13.12.2026 14:02".
    QString when(const QDateTime &t) const;
    // The Turkish locative ending of a time as it is read out: "14:02" →
    // "'de", "14:30" → "'da", "14:03" → "'te", "14:40" → "'ta".
    static QString atSuffix(const QTime &t);

private:
    // The first line of details() when the two users' changes lie in
    // different fields; empty otherwise.
    QString otherFieldsOnly() const;
    bool same(const Record &a, const Record &b, int column) const;
    QString stampText(int column) const;

    Record onScreen_;
    std::optional<Record> loaded_, stored_;
    changelog::RowStamps stamps_;
    QDate today_ = QDate::currentDate();
};

} // namespace ruvo
