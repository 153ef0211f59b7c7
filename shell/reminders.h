#pragma once
#include "data/status.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace ruvo {

// The three kinds of date the client reminds of shortly after login.
enum class ReminderKind { Hearing, Inspection, InterimDecision };

struct ReminderInfo {
    const char *statement;   // counting and listing statement, :VADE bound
    const char *windowClass; // list window
    QString title;
    QString header;
};
const ReminderInfo &reminderInfo(ReminderKind kind);

// Today plus the company's early-warning days.
QDate reminderDay(const QDate &today, double earlyWarningDays);

// Whether any case file has a date of this kind on `day` (exact match).
Result<bool> hasReminders(const QSqlDatabase &db, ReminderKind kind, const QDate &day);

} // namespace ruvo
