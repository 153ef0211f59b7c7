#include "shell/reminderlist.h"

#include "data/dberror.h"
#include "data/dialogs.h"
#include "data/grid/datagrid.h"
#include "data/report/gridprint.h"
#include "data/widgets/windows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace ruvo {

QVector<GridColumn> ReminderList::columns(ReminderKind kind)
{
    QVector<GridColumn> c{{"BURONO", "Büro No"}, {"AVUKAT", "Avukat"}, {"MUVEKIL1", "Müvekil 1"},
                          {"ACIKLAMA", "Açıklama"}, {"MAHKEME", "Mahkeme"}};
    if (kind == ReminderKind::InterimDecision)
        c.append(GridColumn{"ARAKARARTARIHI", "Ara Karar Tarihi"});
    c += QVector<GridColumn>{
        {"DURUSMATARIHI", "Dur.Tarihi"}, {"ESASNO", "Esas No"}, {"DURUSMASAATI", "Dur.Saati"},
        {"KESIFTARIHI", "Kes.Tarihi"}, {"KESIFSAATI", "Kesif Saati"}, {"KONUSU", "Konu"}, {"DOSYA", "Dosya"},
        {"MUVEKILDURUMU", "Müvekil Durumu"}, {"MUVEKIL1ADRES", "Müvekil 1  Adresi"},
        {"MUVEKIL1SEMT", "Müvekil 1  Semt"}, {"MUVEKIL2ADRES", "Müvekil 2  Adresi"}, {"MUVEKIL2", "Müvekil 2"},
        {"MUVEKIL2SEMT", "Müvekil 2  Semt"}, {"MUVEKIL2TELEFON", "Müvekil 2  Telefon"}, {"MUVEKIL3", "Müvekil 3"},
        {"MUVEKIL3ADRES", "Müvekil 3  Adresi"}, {"MUVEKIL1TELEFON", "Müvekil 1 Tel"},
        {"MUVEKIL3SEMT", "Müvekil 3  Semt"}, {"MUVEKIL3TELEFON", "Müvekil 3  Tel."}, {"KARSI1", "Karşı 1"},
        {"KARSI1ADRES", "Karşı 1 Adres"}, {"KARSI1SEMT", "Karşı 1 Semt"}, {"KARSI2ADRES", "Karşı 2 Adres"},
        {"KARSI1TELEFON", "Karşı 1 Telefon"}, {"KARSI2", "Karşı 2"}, {"KARSI2SEMT", "Karşı 2 Semt"},
        {"KARSI2TELEFON", "Karşı 2 Telefon"}, {"KARSI3", "Karşı 3"}, {"KARSI3ADRES", "Karşı 3 Adres"},
        {"KARSI3SEMT", "Karşı 3 Semt"}, {"KARSI3TELEFON", "Karşı 3 Telefon"}, {"VEKIL1", "Vekil 1"},
        {"VEKIL1ADRES", "Vekil 1 Adres"}, {"VEKIL1SEMT", "Vekil 1 Semt"}, {"VEKIL1TELEFON", "Vekil 1 Telefon"},
        {"VEKIL2", "Vekil 2"}, {"VEKIL2ADRES", "Vekil 2 Adres"}, {"VEKIL2SEMT", "Vekil 2 Semt"},
        {"VEKIL2TELEFON", "Vekil 2 Telefon"}, {"VEKIL3", "Vekil 3"}, {"VEKIL3ADRES", "Vekil 3 Adres"},
        {"VEKIL3SEMT", "Vekil 3 Semt"}, {"VEKIL3TELEFON", "Vekil 3 Telefon"}, {"KARARNO", "Karar No"},
        {"KARARTARIHI", "Karar Tarihi"}, {"DAVATARIHI", "Dava Tarihi"}};
    return c;
}

ReminderList::ReminderList(const Context &context, ReminderKind kind, double earlyWarningDays, QWidget *parent)
    : QWidget(parent, Qt::Window), context_(context), kind_(kind), days_(earlyWarningDays)
{
    const ReminderInfo &info = reminderInfo(kind);
    setObjectName(QString::fromLatin1(info.windowClass).mid(1));
    setWindowTitle(info.title);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *band = new QWidget(this);
    band->setObjectName("headerBand");
    band->setStyleSheet("#headerBand { background: #2b4f81; } #headerBand QLabel { color: white; }");
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(12, 8, 12, 8);
    header_ = new QLabel(info.header, band);
    QFont f = header_->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    header_->setFont(f);
    // Which day the list reminds of, since the lists look alike.
    day_ = new QLabel(QStringLiteral("Hatırlatma günü: %1")
                          .arg(QLocale(QLocale::Turkish).toString(reminderDay(context_.today(), days_),
                                                                 QStringLiteral("d MMMM yyyy, dddd"))),
                      band);
    day_->setObjectName(QStringLiteral("reminderDay"));
    cikis_ = new QPushButton(QStringLiteral("Çıkış"), band);
    cikis_->setMinimumWidth(90);
    bandLayout->addWidget(header_);
    bandLayout->addSpacing(24);
    bandLayout->addWidget(day_, 1);
    bandLayout->addWidget(cikis_);
    layout->addWidget(band);

    grid_ = new DataGrid(this);
    grid_->setColumns(columns(kind));
    grid_->setEditable(false);
    grid_->setIncrementalSearch(true);
    grid_->setFilterButtonsShown(true);
    grid_->setSort(QStringLiteral("MUVEKIL1"), Qt::AscendingOrder);
    layout->addWidget(grid_, 1);
    GridPrint::addPrintAction(grid_, this, context_, [this] { return header_->text() + QStringLiteral(" — ") + day_->text(); });

    auto *footer = new QWidget(this);
    footer->setFixedHeight(22);
    layout->addWidget(footer);

    connect(cikis_, &QPushButton::clicked, this, &QWidget::close);
    closeOnEscape(this);
    resize(1000, 520);
}

void ReminderList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_ || event->spontaneous())
        return;
    shownOnce_ = true;
    centerOnScreen(this);
    // The three lists open at about the same moment: each a step further
    // down and right, so that none hides another completely.
    const int step = 36 * int(kind_);
    move(pos() + QPoint(step, step) - QPoint(36, 36));
    refresh();
}

void ReminderList::refresh()
{
    QSqlQuery taksit(context_.db());
    taksit.setForwardOnly(true);
    taksit.prepare(QString::fromLatin1(reminderInfo(kind_).statement));
    taksit.bindValue(QStringLiteral(":VADE"), reminderDay(context_.today(), days_));
    if (!taksit.exec()) {
        context_.dialogs->information(this, dbFailure(taksit).message());
        return;
    }
    grid_->load(taksit);
}

} // namespace ruvo
