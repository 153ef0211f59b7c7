#pragma once
#include "shell/reminderlist.h"

namespace ruvo {

// The hearing reminder list.
class Tgecikmistaksitler : public ReminderList {
    Q_OBJECT
public:
    Tgecikmistaksitler(const Context &context, double earlyWarningDays, QWidget *parent = nullptr)
        : ReminderList(context, ReminderKind::Hearing, earlyWarningDays, parent) {}
};

} // namespace ruvo
