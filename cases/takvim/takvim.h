#pragma once
#include "data/status.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

// The dated events of the case files for the hearing calendar and its
// calendar-file export: hearings (DURUSMATARIHI, DURUSMASAATI), on-site
// inspections (KESIFTARIHI, KESIFSAATI) and interim decisions
// (ARAKARARTARIHI, no time).
namespace ruvo::takvim {

enum class Kind { Hearing, Inspection, InterimDecision };

struct Entry {
    Kind kind = Kind::Hearing;
    QDate date;
    QTime time;        // null where none is stored
    QString buroNo;
    QString client;    // MUVEKIL1
    QString court;     // MAHKEME
    QString lawyer;    // AVUKAT
    QString esasNo;
    QString kararNo;
    QString subject;   // KONUSU
};

// "Duruşma", "Keşif", "Ara Karar"
QString kindName(Kind kind);
// The date column of a kind.
QString dateColumn(Kind kind);

// The statement that reads the entries of one kind between :BASLANGIC and
// :BITIS (both included), with `AVUKAT=:AVUKAT` when `withLawyer`. Each
// one is a range on its own indexed date column.
QString statement(Kind kind, bool withLawyer);

// Every entry from `from` to `to` (both included), of one lawyer or, when
// `lawyer` is empty, of all; ordered by date, then time (entries without a
// time first), office number and kind.
Result<QVector<Entry>> entries(const QSqlDatabase &db, const QDate &from, const QDate &to,
                               const QString &lawyer = QString());

// The lawyers to filter by: the names of table `avukat` and every other
// name that case files carry, sorted.
Result<QStringList> lawyers(const QSqlDatabase &db);

} // namespace ruvo::takvim
