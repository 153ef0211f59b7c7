#pragma once
#include "shell/reminderlist.h"

namespace ruvo {

// The inspection reminder list.
class Tkesiftarihi : public ReminderList {
    Q_OBJECT
public:
    Tkesiftarihi(const Context &context, double earlyWarningDays, QWidget *parent = nullptr)
        : ReminderList(context, ReminderKind::Inspection, earlyWarningDays, parent) {}
};

} // namespace ruvo
