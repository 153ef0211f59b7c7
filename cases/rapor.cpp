#include "cases/rapor.h"
#include "data/report/gridprint.h"

#include "cases/casegrid.h"
#include "data/card/definitions.h"
#include "data/dberror.h"
#include "data/dialogs.h"
#include "data/export/listexport.h"
#include "data/grid/datagrid.h"
#include "data/widgets/lookupbox.h"
#include "data/widgets/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSqlError>
#include <QVBoxLayout>

namespace ruvo {

namespace rapor {

QString statement(bool allFiles)
{
    const QStringList lines = allFiles
        ? QStringList{QStringLiteral("select * from  muvekkil"), QStringLiteral("ORDER BY MUVEKIL1")}
        : QStringList{QStringLiteral("select * from  muvekkil"), QStringLiteral(" WHERE 1=1"),
                      QStringLiteral("AND AVUKAT=:XAVUKAT"), QStringLiteral("AND DOSYA=:XDOSYA"),
                      QStringLiteral("ORDER BY MUVEKIL1")};
    return lines.join(QLatin1Char('\n'));
}

Status run(QSqlQuery &query, bool allFiles, const QString &lawyer, const QString &fileType)
{
    query.setForwardOnly(true);
    if (!query.prepare(statement(allFiles)))
        return dbFailure(query);
    if (!allFiles) {
        query.bindValue(QStringLiteral(":XAVUKAT"), lawyer);
        query.bindValue(QStringLiteral(":XDOSYA"), fileType);
    }
    if (!query.exec())
        return dbFailure(query);
    return {};
}

} // namespace rapor

QString Trapor::noMatch()
{
    return QStringLiteral("İstenilen Kritere Uygun Bilgi  Bulunmadı");
}

Trapor::Trapor(const Context &context, QWidget *parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("rapor"));
    setWindowTitle(QStringLiteral("Rapor"));
    setWindowFlag(Qt::Window, true);

    auto *group = new QGroupBox(QStringLiteral("Rapor"), this);
    lawyer_ = new LookupBox(group);
    lawyer_->setObjectName(QStringLiteral("DBComboBox4"));
    lawyer_->setMinimumWidth(260);
    fileType_ = new LookupBox(group);
    fileType_->setObjectName(QStringLiteral("ComboBox1"));
    fileType_->setMinimumWidth(200);
    secim_ = new QCheckBox(QStringLiteral("Tüm Dosyalar"), group);
    secim_->setObjectName(QStringLiteral("secim"));
    listButton_ = new QPushButton(QStringLiteral("Listele "), group);
    listButton_->setObjectName(QStringLiteral("dxButton1"));
    excelButton_ = new QPushButton(QStringLiteral("Excel / Yaz"), group);
    excelButton_->setObjectName(QStringLiteral("dxButton2"));
    for (QPushButton *b : {listButton_, excelButton_})
        b->setMinimumWidth(110);

    auto labelled = [group](const QString &caption, QWidget *box) {
        auto *column = new QVBoxLayout;
        column->setSpacing(2);
        auto *label = new QLabel(caption, group);
        label->setBuddy(box);
        column->addWidget(label);
        column->addWidget(box);
        return column;
    };
    auto *row = new QHBoxLayout(group);
    row->addLayout(labelled(QStringLiteral("Avukat Adı"), lawyer_));
    row->addLayout(labelled(QStringLiteral("Dosya Türü"), fileType_));
    auto *check = new QVBoxLayout;
    check->addStretch(1);
    check->addWidget(secim_);
    row->addLayout(check);
    row->addSpacing(12);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    auto *pair = new QHBoxLayout;
    pair->addWidget(listButton_);
    pair->addWidget(excelButton_);
    buttons->addLayout(pair);
    row->addLayout(buttons);
    row->addStretch(1);

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("cxGrid1"));
    grid_->setColumns(caseGridColumns(false));
    grid_->setSort(QStringLiteral("MUVEKIL1"));
    grid_->setFilterButtonsShown(true);
    GridPrint::addPrintAction(grid_, this, context_);   // "Yazdır", Ctrl+P

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(grid_, 1);

    // Choosing a lawyer or a file type means a filtered list again.
    for (QComboBox *box : {lawyer_, fileType_})
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
            if (index >= 0)
                secim_->setChecked(false);
        });
    connect(listButton_, &QPushButton::clicked, this, &Trapor::listele);
    connect(excelButton_, &QPushButton::clicked, this, &Trapor::excelYaz);
    closeOnEscape(this);
    resize(1000, 600);
}

void Trapor::setVisible(bool visible)
{
    if (!openMaximised(this, visible, maximising_))
        QWidget::setVisible(visible);
}

void Trapor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        fillLists();
}

void Trapor::fillLists()
{
    const QSqlDatabase db = context_.db();
    const Result<QStringList> lawyers = definitions::avukatlar(db);
    const Result<QStringList> types = definitions::dosyaTurleri(db);
    for (auto [box, list] : {std::pair{lawyer_, &lawyers}, std::pair{fileType_, &types}}) {
        if (!*list) {
            tell(list->message());
            continue;
        }
        const QSignalBlocker block(box);
        const QString shown = box->currentText();
        box->clear();
        box->addItems(list->value());
        box->setCurrentIndex(box->findText(shown));
    }
}

void Trapor::listele()
{
    QSqlQuery query(context_.db());
    const Status s = rapor::run(query, secim_->isChecked(), lawyer_->currentText(), fileType_->currentText());
    if (!s) {
        tell(s.message());
        return;
    }
    grid_->load(query);
    if (grid_->rowCount() == 0)
        tell(noMatch());
}

void Trapor::excelYaz()
{
    if (!context_.dialogs)
        return;
    const QString fileName = context_.dialogs->saveFileName(this, save1Dialog(QStringLiteral("dosyalistesi")));
    if (fileName.isEmpty())
        return;
    const Result<QString> written = ExportListToExcelApp(fileName, *grid_, *context_.dialogs, this, windowTitle());
    if (!written)
        tell(written.message());
}

void Trapor::tell(const QString &text)
{
    if (context_.dialogs)
        context_.dialogs->information(this, text);
}

} // namespace ruvo
