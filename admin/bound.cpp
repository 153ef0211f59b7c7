#include "admin/bound.h"

#include "admin/dataset.h"
#include "data/widgets/characterlimit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

namespace {
int widthOf(const DataSet *set, const QString &column)
{
    const ColumnDesc *c = set->desc().column(column);
    return c && c->width > 0 ? c->width : 0;
}
} // namespace

QAction *addCommand(QWidget *window, QMenu *menu, const QString &text, const QKeySequence &key)
{
    QAction *a = menu->addAction(text);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        window->addAction(a);
    }
    return a;
}

bool isEnterKey(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

QList<QPushButton *> layOutScreen(QWidget *screen, QLayout *boxes, const QStringList &buttons, QWidget *list)
{
    auto *outer = new QVBoxLayout(screen);
    auto *top = new QHBoxLayout;
    auto *column = new QVBoxLayout;
    QList<QPushButton *> made;
    for (const QString &caption : buttons) {
        auto *b = new QPushButton(caption, screen);
        b->setObjectName(QStringLiteral("dxButton%1").arg(made.size() + 1));
        b->setMinimumSize(110, 32);
        b->setAutoDefault(false);
        column->addWidget(b);
        made << b;
    }
    column->addStretch(1);
    top->addLayout(boxes, 1);
    top->addSpacing(12);
    top->addLayout(column);
    outer->addLayout(top);
    outer->addWidget(list, 1);
    return made;
}

QLabel *addNote(QWidget *screen)
{
    auto *note = new QLabel(screen);
    note->setObjectName(QStringLiteral("durum"));
    note->setStyleSheet(QStringLiteral("color: #1d4f2a; padding-left: 4px;"));
    screen->layout()->addWidget(note);
    return note;
}

QString savedNote(const QString &what)
{
    return QStringLiteral("%1 kaydedildi, %2").arg(what, QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void maskPassword(QLineEdit *box)
{
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
}

void bindText(DataSet *set, const QString &column, QLineEdit *box)
{
    CharacterLimit::apply(box, widthOf(set, column));
    auto show = [set, column, box] {
        const QString value = set->text(column);
        if (box->text() != value)
            box->setText(value);
    };
    QObject::connect(set, &DataSet::currentChanged, box, show);
    QObject::connect(box, &QLineEdit::textEdited, set, [set, column](const QString &text) { set->setValue(column, text); });
    show();
}

void bindChoice(DataSet *set, const QString &column, QComboBox *box)
{
    if (box->lineEdit())
        CharacterLimit::apply(box->lineEdit(), widthOf(set, column));
    auto show = [set, column, box] {
        const QString value = set->text(column);
        if (box->currentText() != value) {
            const QSignalBlocker block(box);
            const int i = box->findText(value);
            box->setCurrentIndex(i);
            if (box->isEditable())
                box->setEditText(value);
        }
    };
    QObject::connect(set, &DataSet::currentChanged, box, show);
    auto write = [set, column, box] {
        if (set->text(column) != box->currentText())
            set->setValue(column, box->currentText());
    };
    QObject::connect(box, &QComboBox::activated, set, write);
    if (box->lineEdit())
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, set, write);
    show();
}

const QVector<GridColumn> &userListColumns()
{
    static const QVector<GridColumn> columns{
        {"SIRKOD", "Şirket Kodu"}, {"KODU", "Kullanıcı Kodu"}, {"ADI", "Kullanıcı Adı"}};
    return columns;
}

DataSetModel::DataSetModel(DataSet *set, QVector<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), set_(set), columns_(std::move(columns))
{
    connect(set_, &DataSet::rowsReset, this, [this] { beginResetModel(); endResetModel(); });
    connect(set_, &DataSet::currentChanged, this, [this] {
        if (set_->hasCurrent())
            emit dataChanged(index(set_->currentIndex(), 0), index(set_->currentIndex(), columnCount() - 1));
    });
}

int DataSetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : set_->count(); }
int DataSetModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= set_->count() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    return set_->row(index.row()).text(QLatin1String(columns_.at(index.column()).column));
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columns_.size())
        return QString::fromUtf8(columns_.at(section).caption);
    return QAbstractTableModel::headerData(section, orientation, role);
}

DataSetGrid::DataSetGrid(DataSet *set, QVector<GridColumn> columns, QWidget *parent)
    : QTableView(parent), set_(set)
{
    setModel(new DataSetModel(set, std::move(columns), this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    connect(set_, &DataSet::currentChanged, this, &DataSetGrid::follow);
    connect(set_, &DataSet::rowsReset, this, [this] {
        resizeColumnsToContents();
        follow();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { rowChosen(current.row()); });
    follow();
}

void DataSetGrid::follow()
{
    following_ = true;
    if (set_->hasCurrent())
        setCurrentIndex(model()->index(set_->currentIndex(), std::max(0, currentIndex().column())));
    else
        clearSelection();
    following_ = false;
}

void DataSetGrid::rowChosen(int row)
{
    if (following_ || row < 0 || row == set_->currentIndex())
        return;
    const Status status = set_->moveTo(row);
    if (!status) {
        follow();
        if (!status.message().isEmpty()) // empty: the user has answered a question already
            emit refused(status.message());
    }
}

void DataSetGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // The press chose the row already (and was asked about leaving the
    // current one); the release only reports the click.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid())
        emit picked();
}

void DataSetGrid::keyReleaseEvent(QKeyEvent *event)
{
    QTableView::keyReleaseEvent(event);
    emit picked();
}

} // namespace ruvo
