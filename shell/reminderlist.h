#pragma once
#include "data/context.h"
#include "data/grid/gridcolumn.h"
#include "shell/reminders.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace ruvo {

class DataGrid;

// A read-only list of the case files whose date of one kind falls on the
// reminder day, which its header names. Opens about the centre, the three
// kinds cascaded, as a window of its own; Esc closes it.
class ReminderList : public QWidget {
    Q_OBJECT
public:
    ReminderList(const Context &context, ReminderKind kind, double earlyWarningDays, QWidget *parent = nullptr);

    ReminderKind kind() const { return kind_; }
    DataGrid *grid() const { return grid_; }
    QPushButton *cikis() const { return cikis_; }
    // The grid's columns for a kind, in order.
    static QVector<GridColumn> columns(ReminderKind kind);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    Context context_;
    ReminderKind kind_;
    double days_;
    DataGrid *grid_;
    QLabel *header_;
    QLabel *day_;
    QPushButton *cikis_;
    bool shownOnce_ = false;
};

} // namespace ruvo
