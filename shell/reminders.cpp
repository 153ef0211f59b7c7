#include "shell/reminders.h"

#include "cases/muvekkil.h"
#include "data/dberror.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ruvo {

const ReminderInfo &reminderInfo(ReminderKind kind)
{
    static const ReminderInfo hearing{muvekkil::sql::hearingReminder, "Tgecikmistaksitler",
                                      QStringLiteral("Duruşma Sorgu"), QStringLiteral("Duruşması Olan Dosyalar")};
    static const ReminderInfo inspection{muvekkil::sql::inspectionReminder, "Tkesiftarihi",
                                         QStringLiteral("Keşif Tarihi Sorgu"),
                                         QStringLiteral("Keşif  Yapılacak Dosyalar")};
    static const ReminderInfo interim{muvekkil::sql::interimReminder, "Tarakarardosya",
                                      QStringLiteral("Duruşma Sorgu"),
                                      QStringLiteral("Ara Karar Tarihi Olan Dosyalar")};
    switch (kind) {
    case ReminderKind::Hearing: return hearing;
    case ReminderKind::Inspection: return inspection;
    case ReminderKind::InterimDecision: break;
    }
    return interim;
}

QDate reminderDay(const QDate &today, double earlyWarningDays)
{
    return today.addDays(qint64(earlyWarningDays));
}

Result<bool> hasReminders(const QSqlDatabase &db, ReminderKind kind, const QDate &day)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(reminderInfo(kind).statement)))
        return dbFailure(q);
    q.bindValue(QStringLiteral(":VADE"), day);
    if (!q.exec())
        return dbFailure(q);
    return q.next();
}

} // namespace ruvo
