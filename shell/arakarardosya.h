#pragma once
#include "shell/reminderlist.h"

namespace ruvo {

// The interim-decision reminder list.
class Tarakarardosya : public ReminderList {
    Q_OBJECT
public:
    Tarakarardosya(const Context &context, double earlyWarningDays, QWidget *parent = nullptr)
        : ReminderList(context, ReminderKind::InterimDecision, earlyWarningDays, parent) {}
};

} // namespace ruvo
