#pragma once
#include "cases/takvim/takvim.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// Calendar entries as an iCalendar file (RFC 5545) that phone and desktop
// calendars import. One event per entry:
//  - UID from the kind and the office number only, so that importing a
//    later export of the same files updates their events (a moved hearing
//    moves) instead of adding second ones; SEQUENCE grows with the export
//    time for the importers that compare it;
//  - a stored time gives an hour-long event in Istanbul time (DTSTART with
//    TZID and the zone's VTIMEZONE); no time gives an all-day event;
//  - SUMMARY kind and client, LOCATION the court, DESCRIPTION the office,
//    docket and decision numbers, the lawyer and the subject.
namespace ruvo::takvim {

// "durusma-2025%2F123@ruvo-vavad": the kind and the office number, percent-
// encoded where it is not a letter, digit, '-', '.', '_' or '~'.
QString uid(const Entry &entry);

// The calendar file of `entries`; `stamp` is the moment of the export
// (DTSTAMP, LAST-MODIFIED, SEQUENCE). Two entries of one file and kind (an
// office number stored twice) get "-2", "-3"... after the second UID.
QByteArray toICalendar(const QVector<Entry> &entries, const QDateTime &stamp);

// Writes toICalendar() to `path` whole or not at all.
Status writeICalendar(const QString &path, const QVector<Entry> &entries, const QDateTime &stamp);

} // namespace ruvo::takvim
