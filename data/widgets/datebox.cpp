#include "data/widgets/datebox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

static QIcon calendarIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(200, 40, 40));
    p.setPen(QColor(90, 90, 90));
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3)
            p.drawPoint(x, y);
    return QIcon(pm);
}

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99.99.9999;_"));
    QAction *pick = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Takvim"));
    connect(pick, &QAction::triggered, this, &DateBox::openCalendar);
    connect(this, &QLineEdit::textEdited, this, &DateBox::dateEdited);
}

bool DateBox::isEmptyDate() const
{
    for (const QChar c : text())
        if (c.isDigit())
            return false;
    return true;
}

namespace {

// The date a text stands for, whatever its year.
QDate anyYear(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    const QStringList parts = digits.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return QDate();
    bool dOk = false, mOk = false, yOk = false;
    const int day = parts[0].toInt(&dOk), month = parts[1].toInt(&mOk);
    int year = parts[2].toInt(&yOk);
    if (!dOk || !mOk || !yOk || parts[0].size() > 2 || parts[1].size() > 2)
        return QDate();
    if (parts[2].size() == 2)
        year += 2000;
    else if (parts[2].size() != 4)
        return QDate();
    return QDate(year, month, day); // invalid when out of range
}

bool inRange(const QDate &date)
{
    return date.year() >= DateBox::firstYear && date.year() <= DateBox::lastYear;
}

} // namespace

QDate DateBox::parse(const QString &text)
{
    const QDate d = anyYear(text);
    return d.isValid() && inRange(d) ? d : QDate();
}

QDate DateBox::date() const
{
    if (isEmptyDate())
        return QDate();
    return parse(text());
}

bool DateBox::complete()
{
    if (isEmptyDate())
        return true;
    const QDate d = date();
    if (!d.isValid())
        return false;
    if (d.toString(format()) != text()) {
        setDate(d);
        emit dateEdited();
    }
    return true;
}

QString DateBox::invalidMessage(const QString &field, const QString &text)
{
    if (const QDate d = anyYear(text); d.isValid() && !inRange(d))
        return QStringLiteral("%1 kutusundaki tarih \"%2\": yıl %3 ile %4 arasında olmalıdır.\n"
                              "Lütfen tarihi düzeltiniz ya da boş bırakınız.")
            .arg(field, text, QString::number(firstYear), QString::number(lastYear));
    return QStringLiteral("%1 kutusundaki tarih geçersiz: \"%2\"\nLütfen tarihi düzeltiniz ya da boş bırakınız.")
        .arg(field, text);
}

void DateBox::setDate(const QDate &date)
{
    if (date.isValid())
        setText(date.toString(format()));
    else
        clear();
}

void DateBox::clearDate() { clear(); }

QVariant DateBox::value() const
{
    const QDate d = date();
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

void DateBox::setValue(const QVariant &value) { setDate(value.isNull() ? QDate() : value.toDate()); }

void DateBox::openCalendar()
{
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Takvim"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *calendar = new QCalendarWidget(&dialog);
    calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    calendar->setGridVisible(true);
    calendar->setDateRange(QDate(firstYear, 1, 1), QDate(lastYear, 12, 31));
    calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    layout->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(&dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    QPushButton *empty = buttons->addButton(QStringLiteral("Boş"), QDialogButtonBox::ResetRole);
    buttons->addButton(QStringLiteral("Vazgeç"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    ok->setDefault(true);
    bool cleared = false;
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(empty, &QPushButton::clicked, &dialog, [&] { cleared = true; dialog.accept(); });
    connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setDate(cleared ? QDate() : calendar->selectedDate());
    emit dateEdited();
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        openCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ruvo
