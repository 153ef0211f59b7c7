#pragma once
#include "cases/takvim/takvim.h"
#include "data/context.h"

#include <QDate>
#include <QVector>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace ruvo {

class DateBox;

// "Duruşma Takvimi": the hearings, on-site inspections and interim
// decisions of the case files by month or by week, of all lawyers or of
// one. Each day lists its entries (time, office number, client, court)
// coloured by kind; today is marked; a double click (or Enter) on an entry
// opens the case card on that file. "Takvime Aktar" writes the entries of
// a range of days, of the chosen lawyer, as a calendar file.
class Tdurusmatakvimi : public QWidget {
    Q_OBJECT
public:
    explicit Tdurusmatakvimi(const Context &context, QWidget *parent = nullptr);

    enum class View { Month, Week };

    View view() const { return view_; }
    // The days shown (a week, or the days of a month) and their entries.
    QDate firstDay() const { return first_; }
    QDate lastDay() const { return last_; }
    const QVector<takvim::Entry> &entries() const { return entries_; }
    // The list of one day's entries; null for a day not shown.
    QListWidget *dayList(const QDate &day) const;
    QLabel *dayHeader(const QDate &day) const;
    // "+37 daha" of a day whose entries do not all fit its cell; hidden
    // when they do. Null for a day not shown.
    QPushButton *moreButton(const QDate &day) const;
    // The window with every entry of `day`, as "+N daha" opens it.
    QWidget *openDay(const QDate &day);
    QLabel *title() const { return title_; }
    QComboBox *lawyerBox() const { return lawyer_; }
    QString lawyer() const; // empty: all lawyers
    QToolButton *previousButton() const { return previous_; }
    QToolButton *nextButton() const { return next_; }
    QPushButton *todayButton() const { return today_; }
    QPushButton *monthButton() const { return monthButton_; }
    QPushButton *weekButton() const { return weekButton_; }
    DateBox *exportFrom() const { return exportFrom_; }
    DateBox *exportTo() const { return exportTo_; }
    QPushButton *exportButton() const { return export_; }
    QLabel *note() const { return note_; }

    static QString allLawyers();    // "Tüm Avukatlar"
    static QString noEntries();     // "Seçilen aralıkta aktarılacak kayıt yok"
    static QString badRange();      // "Geçerli bir tarih aralığı giriniz"

    void setVisible(bool visible) override;

public slots:
    void showMonth(const QDate &day); // the month of `day`
    void showWeek(const QDate &day);  // the week (Monday to Sunday) of `day`
    void refresh();
    void takvimeAktar();              // "Takvime Aktar"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Cell {
        QFrame *frame;
        QLabel *header;
        QLabel *count;
        QListWidget *list;
        QPushButton *more;
        QDate day;
    };
    void step(int direction);
    void layoutCells();
    void updateMore(int index);
    void fillLawyers();
    void openEntry(QListWidgetItem *item);
    void tell(const QString &text);

    Context context_;
    View view_ = View::Month;
    QDate anchor_;          // a day of the month or week shown
    QDate first_, last_;
    QVector<takvim::Entry> entries_;
    QVector<Cell> cells_;   // 6 weeks of 7 days; a week view uses the first 7
    QVector<QLabel *> weekdays_;
    QGridLayout *grid_ = nullptr;
    QLabel *title_ = nullptr;
    QComboBox *lawyer_ = nullptr;
    QToolButton *previous_ = nullptr;
    QToolButton *next_ = nullptr;
    QPushButton *today_ = nullptr;
    QPushButton *monthButton_ = nullptr;
    QPushButton *weekButton_ = nullptr;
    DateBox *exportFrom_ = nullptr;
    DateBox *exportTo_ = nullptr;
    QPushButton *export_ = nullptr;
    QLabel *total_ = nullptr;
    QLabel *note_ = nullptr;
    bool shownOnce_ = false;
    bool maximising_ = false;
};

} // namespace ruvo
