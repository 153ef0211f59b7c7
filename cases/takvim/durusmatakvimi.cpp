#include "cases/takvim/durusmatakvimi.h"

#include "cases/takvim/icalendar.h"
#include "data/dialogs.h"
#include "data/widgets/datebox.h"
#include "data/widgets/windows.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace ruvo {

using takvim::Entry;
using takvim::Kind;

namespace {

constexpr int kWeeks = 6;
const QLocale &turkish()
{
    static const QLocale l(QLocale::Turkish, QLocale::Turkey);
    return l;
}

struct KindStyle {
    QColor mark;
    QColor tint;
};
KindStyle styleOf(Kind kind)
{
    switch (kind) {
    case Kind::Hearing: return {QColor(0x2f, 0x6f, 0xbf), QColor(0xe3, 0xee, 0xfb)};
    case Kind::Inspection: return {QColor(0x2e, 0x8b, 0x57), QColor(0xe2, 0xf3, 0xe8)};
    case Kind::InterimDecision: break;
    }
    return {QColor(0xc7, 0x76, 0x1d), QColor(0xfc, 0xef, 0xdc)};
}

constexpr int kKindRole = Qt::UserRole + 1;

// An entry as a tinted line with a stripe of its kind's colour, as wide as
// the day and cut with "…" where the text is longer.
class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        if (auto *view = qobject_cast<const QAbstractItemView *>(o.widget))
            o.rect.setRight(qMin(o.rect.right(), view->viewport()->width() - 1));
        o.rect.adjust(0, 0, 0, -1); // a gap between entries
        const KindStyle s = styleOf(Kind(index.data(kKindRole).toInt()));
        painter->fillRect(o.rect, s.tint);
        painter->fillRect(QRect(o.rect.left(), o.rect.top(), 4, o.rect.height()), s.mark);
        o.rect.adjust(6, 0, 0, 0);
        QStyledItemDelegate::paint(painter, o, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // No wider than the day: the list lays its items out to its own width.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(qMin(size.width(), 40));
        return size + QSize(0, 2);
    }
};

QString longDay(const QDate &d) { return turkish().toString(d, QStringLiteral("d MMMM yyyy dddd")); }

QString tooltip(const Entry &e)
{
    QStringList lines{QStringLiteral("<b>%1</b> – %2%3")
                          .arg(takvim::kindName(e.kind), longDay(e.date),
                               e.time.isValid() ? QStringLiteral(", ") + e.time.toString(QStringLiteral("HH:mm"))
                                                : QString())};
    auto add = [&lines](const char *caption, const QString &value) {
        if (!value.trimmed().isEmpty())
            lines << QStringLiteral("%1: %2").arg(QString::fromUtf8(caption), value.toHtmlEscaped());
    };
    add("Büro No", e.buroNo);
    add("Müvekkil", e.client);
    add("Mahkeme", e.court);
    add("Esas No", e.esasNo);
    add("Avukat", e.lawyer);
    return lines.join(QStringLiteral("<br>"));
}

QString itemText(const Entry &e, bool week)
{
    const QString time = e.time.isValid() ? e.time.toString(QStringLiteral("HH:mm")) : QString();
    const QString head = time.isEmpty() ? e.buroNo : time + QStringLiteral("  ") + e.buroNo;
    if (week)
        return QStringList{head, e.client, e.court}.join(QLatin1Char('\n'));
    QString text = head + QStringLiteral("  ") + e.client;
    if (!e.court.isEmpty())
        text += QStringLiteral(" · ") + e.court;
    return text;
}

QLabel *swatch(Kind kind, QWidget *parent)
{
    const KindStyle s = styleOf(kind);
    auto *l = new QLabel(takvim::kindName(kind), parent);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; border-left: 6px solid %2; padding: 2px 8px; }")
                         .arg(s.tint.name(), s.mark.name()));
    return l;
}

} // namespace

QString Tdurusmatakvimi::allLawyers() { return QStringLiteral("Tüm Avukatlar"); }
QString Tdurusmatakvimi::noEntries() { return QStringLiteral("Seçilen aralıkta aktarılacak kayıt yok"); }
QString Tdurusmatakvimi::badRange() { return QStringLiteral("Geçerli bir tarih aralığı giriniz"); }

Tdurusmatakvimi::Tdurusmatakvimi(const Context &context, QWidget *parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("durusmatakvimi"));
    setWindowTitle(QStringLiteral("Duruşma Takvimi"));
    setWindowFlag(Qt::Window, true);
    setStyleSheet(QStringLiteral(
        "#takvimBar { background: #2b4f81; } #takvimBar QLabel { color: white; }"
        "QFrame#gun { background: white; border: 1px solid #c8d0dc; }"
        "QFrame#gun[bugun=\"true\"] { border: 2px solid #2b4f81; }"
        "QFrame#gun:disabled { background: #f1f3f6; }"
        "QLabel#gunBasi { padding: 1px 4px; font-weight: bold; color: #2b3a4f; }"
        "QLabel#gunBasi:disabled { color: #a0a8b4; font-weight: normal; }"
        "QLabel#gunBasi[bugun=\"true\"] { background: #2b4f81; color: white; border-radius: 2px; }"
        "QLabel#gunSayisi { color: #6b7686; padding-right: 4px; }"
        "QLabel#haftaGunu { color: #2b3a4f; font-weight: bold; padding: 4px; }"
        "QListWidget { border: none; background: transparent; }"));

    // The bar above: moving between months or weeks, the view, the lawyer.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("takvimBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(10, 6, 10, 6);
    previous_ = new QToolButton(bar);
    previous_->setObjectName(QStringLiteral("onceki"));
    previous_->setArrowType(Qt::LeftArrow);
    previous_->setToolTip(QStringLiteral("Önceki (Page Up)"));
    today_ = new QPushButton(QStringLiteral("Bugün"), bar);
    today_->setObjectName(QStringLiteral("bugun"));
    next_ = new QToolButton(bar);
    next_->setObjectName(QStringLiteral("sonraki"));
    next_->setArrowType(Qt::RightArrow);
    next_->setToolTip(QStringLiteral("Sonraki (Page Down)"));
    title_ = new QLabel(bar);
    title_->setObjectName(QStringLiteral("baslik"));
    QFont big = title_->font();
    big.setPointSize(big.pointSize() + 5);
    big.setBold(true);
    title_->setFont(big);
    title_->setMinimumWidth(300);
    monthButton_ = new QPushButton(QStringLiteral("Ay"), bar);
    monthButton_->setObjectName(QStringLiteral("ay"));
    weekButton_ = new QPushButton(QStringLiteral("Hafta"), bar);
    weekButton_->setObjectName(QStringLiteral("hafta"));
    auto *views = new QButtonGroup(this);
    for (QPushButton *b : {monthButton_, weekButton_}) {
        b->setCheckable(true);
        b->setMinimumWidth(70);
        views->addButton(b);
    }
    monthButton_->setChecked(true);
    lawyer_ = new QComboBox(bar);
    lawyer_->setObjectName(QStringLiteral("avukat"));
    lawyer_->setMinimumWidth(240);
    lawyer_->addItem(allLawyers());
    auto *cikis = new QPushButton(QStringLiteral("Çıkış"), bar);
    cikis->setObjectName(QStringLiteral("cikis"));
    cikis->setMinimumWidth(90);
    barLayout->addWidget(previous_);
    barLayout->addWidget(today_);
    barLayout->addWidget(next_);
    barLayout->addSpacing(16);
    barLayout->addWidget(title_);
    barLayout->addStretch(1);
    barLayout->addWidget(monthButton_);
    barLayout->addWidget(weekButton_);
    barLayout->addSpacing(16);
    auto *lawyerCaption = new QLabel(QStringLiteral("Avukat"), bar);
    lawyerCaption->setBuddy(lawyer_);
    barLayout->addWidget(lawyerCaption);
    barLayout->addWidget(lawyer_);
    barLayout->addSpacing(16);
    barLayout->addWidget(cikis);

    // The days: a row of weekday names above six weeks.
    auto *days = new QWidget(this);
    grid_ = new QGridLayout(days);
    grid_->setContentsMargins(6, 4, 6, 4);
    grid_->setSpacing(3);
    for (int d = 0; d < 7; ++d) {
        auto *name = new QLabel(turkish().dayName(d + 1, QLocale::LongFormat), days);
        name->setObjectName(QStringLiteral("haftaGunu"));
        name->setAlignment(Qt::AlignCenter);
        grid_->addWidget(name, 0, d);
        grid_->setColumnStretch(d, 1);
        weekdays_ << name;
    }
    for (int i = 0; i < kWeeks * 7; ++i) {
        Cell c;
        c.frame = new QFrame(days);
        c.frame->setObjectName(QStringLiteral("gun"));
        auto *v = new QVBoxLayout(c.frame);
        v->setContentsMargins(1, 1, 1, 1);
        v->setSpacing(1);
        auto *head = new QHBoxLayout;
        c.header = new QLabel(c.frame);
        c.header->setObjectName(QStringLiteral("gunBasi"));
        c.count = new QLabel(c.frame);
        c.count->setObjectName(QStringLiteral("gunSayisi"));
        // A day with more entries than its cell shows offers the rest:
        // "+37 daha" opens the day.
        c.more = new QPushButton(c.frame);
        c.more->setObjectName(QStringLiteral("dahaFazla"));
        c.more->setFlat(true);
        c.more->setCursor(Qt::PointingHandCursor);
        c.more->setStyleSheet(QStringLiteral("QPushButton { color: #1d4f91; font-weight: bold; padding: 0 4px; border: none; }"
                                             "QPushButton:hover { text-decoration: underline; }"));
        c.more->hide();
        head->addWidget(c.header);
        head->addStretch(1);
        head->addWidget(c.count);
        head->addWidget(c.more);
        v->addLayout(head);
        c.list = new QListWidget(c.frame);
        c.list->setObjectName(QStringLiteral("gunListesi"));
        c.list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        c.list->setTextElideMode(Qt::ElideRight);
        c.list->setItemDelegate(new EntryDelegate(c.list));
        c.list->setSelectionMode(QAbstractItemView::SingleSelection);
        QFont small = c.list->font();
        small.setPointSizeF(small.pointSizeF() - 1);
        c.list->setFont(small);
        v->addWidget(c.list, 1);
        grid_->addWidget(c.frame, 1 + i / 7, i % 7);
        connect(c.list, &QListWidget::itemActivated, this, &Tdurusmatakvimi::openEntry);
        const int index = cells_.size();
        connect(c.more, &QPushButton::clicked, this, [this, index] { openDay(cells_.at(index).day); });
        connect(c.list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, index] { updateMore(index); });
        c.list->viewport()->installEventFilter(this);
        cells_ << c;
    }

    // The bar below: the legend, the export.
    auto *foot = new QWidget(this);
    auto *footLayout = new QHBoxLayout(foot);
    footLayout->setContentsMargins(10, 4, 10, 8);
    for (Kind k : {Kind::Hearing, Kind::Inspection, Kind::InterimDecision})
        footLayout->addWidget(swatch(k, foot));
    total_ = new QLabel(foot);
    total_->setObjectName(QStringLiteral("toplam"));
    footLayout->addSpacing(12);
    footLayout->addWidget(total_);
    footLayout->addStretch(1);
    note_ = new QLabel(foot);
    note_->setObjectName(QStringLiteral("not"));
    note_->setStyleSheet(QStringLiteral("color: #2e6b3a;"));
    footLayout->addWidget(note_);
    footLayout->addSpacing(12);
    exportFrom_ = new DateBox(foot);
    exportFrom_->setObjectName(QStringLiteral("aktarBaslangic"));
    exportTo_ = new DateBox(foot);
    exportTo_->setObjectName(QStringLiteral("aktarBitis"));
    auto *rangeCaption = new QLabel(QStringLiteral("Aktarılacak günler"), foot);
    rangeCaption->setBuddy(exportFrom_);
    footLayout->addWidget(rangeCaption);
    footLayout->addWidget(exportFrom_);
    footLayout->addWidget(new QLabel(QStringLiteral("–"), foot));
    footLayout->addWidget(exportTo_);
    export_ = new QPushButton(QStringLiteral("Takvime Aktar"), foot);
    export_->setObjectName(QStringLiteral("takvimeAktar"));
    export_->setToolTip(QStringLiteral("Seçilen günlerin kayıtlarını telefon ve bilgisayar takvimlerinin "
                                       "açabildiği bir takvim dosyasına (.ics) yazar"));
    footLayout->addWidget(export_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(days, 1);
    layout->addWidget(foot);

    connect(previous_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(next_, &QToolButton::clicked, this, [this] { step(1); });
    connect(today_, &QPushButton::clicked, this, [this] {
        view_ == View::Month ? showMonth(context_.today()) : showWeek(context_.today());
    });
    // Between month and week the calendar stays on the day the user stands
    // on: the month of a week is that day's month (the month the user came
    // from, until the weeks move on), the week of a month that day's week
    // (today's, the first week after a move to another month).
    connect(monthButton_, &QPushButton::clicked, this, [this] { showMonth(anchor_); });
    connect(weekButton_, &QPushButton::clicked, this, [this] { showWeek(anchor_); });
    connect(lawyer_, qOverload<int>(&QComboBox::activated), this, [this] { refresh(); });
    connect(export_, &QPushButton::clicked, this, &Tdurusmatakvimi::takvimeAktar);
    connect(cikis, &QPushButton::clicked, this, &QWidget::close);
    auto *pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(pageUp, &QShortcut::activated, this, [this] { step(-1); });
    auto *pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    connect(pageDown, &QShortcut::activated, this, [this] { step(1); });
    auto *reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(reload, &QShortcut::activated, this, &Tdurusmatakvimi::refresh);
    closeOnEscape(this);

    anchor_ = context_.today();
    layoutCells();
    resize(1200, 800);
}

void Tdurusmatakvimi::setVisible(bool visible)
{
    if (!openMaximised(this, visible, maximising_))
        QWidget::setVisible(visible);
}

void Tdurusmatakvimi::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_ || event->spontaneous())
        return;
    shownOnce_ = true;
    fillLawyers();
    refresh();
}

QString Tdurusmatakvimi::lawyer() const
{
    return lawyer_->currentIndex() <= 0 ? QString() : lawyer_->currentText();
}

void Tdurusmatakvimi::fillLawyers()
{
    const Result<QStringList> names = takvim::lawyers(context_.db());
    if (!names) {
        tell(names.message());
        return;
    }
    const QString chosen = lawyer();
    const QSignalBlocker block(lawyer_);
    lawyer_->clear();
    lawyer_->addItem(allLawyers());
    lawyer_->addItems(names.value());
    lawyer_->setCurrentIndex(qMax(0, lawyer_->findText(chosen)));
}

void Tdurusmatakvimi::showMonth(const QDate &day)
{
    view_ = View::Month;
    anchor_ = day;
    monthButton_->setChecked(true);
    layoutCells();
    refresh();
}

void Tdurusmatakvimi::showWeek(const QDate &day)
{
    view_ = View::Week;
    anchor_ = day;
    weekButton_->setChecked(true);
    layoutCells();
    refresh();
}

void Tdurusmatakvimi::step(int direction)
{
    if (view_ == View::Month)
        showMonth(QDate(anchor_.year(), anchor_.month(), 1).addMonths(direction));
    else
        showWeek(anchor_.addDays(7 * direction));
}

// Dates the cells, marks today and the days outside the month, and names
// the range in the title.
void Tdurusmatakvimi::layoutCells()
{
    const bool month = view_ == View::Month;
    if (month) {
        first_ = QDate(anchor_.year(), anchor_.month(), 1);
        last_ = first_.addMonths(1).addDays(-1);
    } else {
        first_ = anchor_.addDays(1 - anchor_.dayOfWeek());
        last_ = first_.addDays(6);
    }
    const QDate start = first_.addDays(1 - first_.dayOfWeek());
    const QDate today = context_.today();
    // Only the weeks that hold a day of the month.
    const int weeks = month ? int(start.daysTo(last_) / 7 + 1) : 1;
    for (int i = 0; i < cells_.size(); ++i) {
        Cell &c = cells_[i];
        c.day = start.addDays(i);
        const bool shown = i < weeks * 7;
        c.frame->setVisible(shown);
        const bool inRange = c.day >= first_ && c.day <= last_;
        c.frame->setEnabled(inRange);
        c.list->clear();
        c.count->clear();
        c.header->setText(c.day.day() == 1 || (!month && i == 0) || (month && i == 0)
                              ? turkish().toString(c.day, QStringLiteral("d MMMM"))
                              : QString::number(c.day.day()));
        const bool isToday = c.day == today;
        for (QWidget *w : {static_cast<QWidget *>(c.frame), static_cast<QWidget *>(c.header)}) {
            if (w->property("bugun").toBool() != isToday) {
                w->setProperty("bugun", isToday);
                w->style()->unpolish(w);
                w->style()->polish(w);
            }
        }
        c.header->setToolTip(isToday ? QStringLiteral("Bugün") : QString());
        c.list->setUniformItemSizes(month);
        c.list->setWordWrap(!month);
    }
    for (int w = 0; w < kWeeks; ++w)
        grid_->setRowStretch(1 + w, w < weeks ? 1 : 0);
    title_->setText(month ? turkish().toString(first_, QStringLiteral("MMMM yyyy"))
                    : first_.month() == last_.month()
                        ? QStringLiteral("%1 – %2").arg(first_.day()).arg(turkish().toString(last_, QStringLiteral("d MMMM yyyy")))
                    : first_.year() == last_.year()
                        ? QStringLiteral("%1 – %2").arg(turkish().toString(first_, QStringLiteral("d MMMM")),
                                                        turkish().toString(last_, QStringLiteral("d MMMM yyyy")))
                        : QStringLiteral("%1 – %2").arg(turkish().toString(first_, QStringLiteral("d MMMM yyyy")),
                                                        turkish().toString(last_, QStringLiteral("d MMMM yyyy"))));
    exportFrom_->setDate(first_);
    exportTo_->setDate(last_);
}

void Tdurusmatakvimi::refresh()
{
    entries_.clear();
    for (Cell &c : cells_) {
        c.list->clear();
        c.count->clear();
    }
    total_->clear();
    const Result<QVector<Entry>> found = takvim::entries(context_.db(), first_, last_, lawyer());
    if (!found) {
        tell(found.message());
        return;
    }
    entries_ = found.value();
    const bool week = view_ == View::Week;
    const QDate start = cells_.first().day;
    QVector<int> perDay(cells_.size(), 0);
    for (Cell &c : cells_)
        c.list->setUpdatesEnabled(false);
    for (const Entry &e : qAsConst(entries_)) {
        const qint64 i = start.daysTo(e.date);
        if (i < 0 || i >= cells_.size())
            continue;
        auto *item = new QListWidgetItem(itemText(e, week));
        item->setData(Qt::UserRole, e.buroNo);
        item->setData(kKindRole, int(e.kind));
        item->setToolTip(tooltip(e));
        cells_[i].list->addItem(item);
        ++perDay[i];
    }
    for (int i = 0; i < cells_.size(); ++i) {
        cells_[i].count->setText(perDay[i] ? QString::number(perDay[i]) : QString());
        cells_[i].count->setToolTip(perDay[i] ? QStringLiteral("%1 kayıt").arg(perDay[i]) : QString());
        cells_[i].list->setUpdatesEnabled(true);
        updateMore(i);
    }
    int counts[3] = {};
    for (const Entry &e : qAsConst(entries_))
        ++counts[int(e.kind)];
    total_->setText(QStringLiteral("%1 duruşma, %2 keşif, %3 ara karar")
                        .arg(counts[0]).arg(counts[1]).arg(counts[2]));
}

// How many entries of a day lie below what its list shows: "+N daha".
void Tdurusmatakvimi::updateMore(int index)
{
    Cell &c = cells_[index];
    int below = 0;
    const int height = c.list->viewport()->height();
    for (int row = c.list->count() - 1; row >= 0; --row) {
        if (c.list->visualItemRect(c.list->item(row)).bottom() < height)
            break;
        ++below;
    }
    c.more->setText(QStringLiteral("+%1 daha").arg(below));
    c.more->setToolTip(QStringLiteral("%1 kaydın hepsi").arg(c.list->count()));
    c.more->setVisible(below > 0);
    c.count->setVisible(below == 0);
}

bool Tdurusmatakvimi::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        for (int i = 0; i < cells_.size(); ++i)
            if (cells_.at(i).list->viewport() == watched)
                updateMore(i);
    return QWidget::eventFilter(watched, event);
}

QPushButton *Tdurusmatakvimi::moreButton(const QDate &day) const
{
    for (const Cell &c : cells_)
        if (c.day == day && c.frame->isVisibleTo(this))
            return c.more;
    return nullptr;
}

// Every entry of one day in a window of its own, on three lines each as in
// the week; Enter or a double click opens the case card as in the calendar.
QWidget *Tdurusmatakvimi::openDay(const QDate &day)
{
    auto *window = new QWidget(this, Qt::Window);
    window->setObjectName(QStringLiteral("gunPenceresi"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    QVector<const Entry *> ofDay;
    for (const Entry &e : qAsConst(entries_))
        if (e.date == day)
            ofDay << &e;
    window->setWindowTitle(QStringLiteral("%1 – %2 kayıt")
                               .arg(turkish().toString(day, QStringLiteral("d MMMM yyyy dddd")))
                               .arg(ofDay.size()));
    auto *list = new QListWidget(window);
    list->setObjectName(QStringLiteral("gunListesi"));
    list->setItemDelegate(new EntryDelegate(list));
    list->setWordWrap(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const Entry *e : ofDay) {
        auto *item = new QListWidgetItem(itemText(*e, true));
        item->setData(Qt::UserRole, e->buroNo);
        item->setData(kKindRole, int(e->kind));
        item->setToolTip(tooltip(*e));
        list->addItem(item);
    }
    connect(list, &QListWidget::itemActivated, this, &Tdurusmatakvimi::openEntry);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(list);
    closeOnEscape(window);
    window->resize(520, 600);
    window->show();
    list->setFocus();
    if (list->count() > 0)
        list->setCurrentRow(0);
    return window;
}

QListWidget *Tdurusmatakvimi::dayList(const QDate &day) const
{
    for (const Cell &c : cells_)
        if (c.day == day && c.frame->isVisibleTo(this) && c.frame->isEnabled())
            return c.list;
    return nullptr;
}

QLabel *Tdurusmatakvimi::dayHeader(const QDate &day) const
{
    for (const Cell &c : cells_)
        if (c.day == day && c.frame->isVisibleTo(this))
            return c.header;
    return nullptr;
}

void Tdurusmatakvimi::openEntry(QListWidgetItem *item)
{
    if (item && context_.openCaseFile)
        context_.openCaseFile(item->data(Qt::UserRole).toString());
}

void Tdurusmatakvimi::takvimeAktar()
{
    note_->clear();
    const QDate from = exportFrom_->date();
    const QDate to = exportTo_->date();
    if (!from.isValid() || !to.isValid() || to < from) {
        tell(badRange());
        return;
    }
    const Result<QVector<Entry>> found = takvim::entries(context_.db(), from, to, lawyer());
    if (!found) {
        tell(found.message());
        return;
    }
    if (found->isEmpty()) {
        tell(noEntries());
        return;
    }
    if (!context_.dialogs)
        return;
    SaveDialogSpec spec;
    spec.title = QStringLiteral("Takvime Aktar");
    spec.defaultName = QStringLiteral("durusma-takvimi-%1-%2")
                           .arg(from.toString(QStringLiteral("yyyyMMdd")), to.toString(QStringLiteral("yyyyMMdd")));
    spec.filter = QStringLiteral("Takvim dosyası (*.ics)");
    spec.defaultSuffix = QStringLiteral("ics");
    const QString fileName = context_.dialogs->saveFileName(this, spec);
    if (fileName.isEmpty())
        return;
    const Status written = takvim::writeICalendar(fileName, found.value(), QDateTime::currentDateTimeUtc());
    if (!written) {
        tell(written.message());
        return;
    }
    note_->setText(QStringLiteral("%1 kayıt aktarıldı").arg(found->size()));
    note_->setToolTip(fileName);
}

void Tdurusmatakvimi::tell(const QString &text)
{
    if (context_.dialogs)
        context_.dialogs->information(this, text);
}

} // namespace ruvo
