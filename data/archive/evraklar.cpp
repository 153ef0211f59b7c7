/*
 * A group box that shows one record's attachment list and runs the archive operations on it. Each
 * EvrakKind factory fixes a kind folder, the labels, and whether selecting a line opens it. The
 * list widget holds the only copy of the names: each action reads names() from it, lets an archive
 * function change that copy, then refills the widget through fill() and emits changed() so the
 * card can store the list when it saves. The Place is built anew for every action, so the key is
 * taken as it stands at that moment.
 */
#include "data/archive/evraklar.h"

#include "data/dialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruvo {

EvrakKind EvrakKind::caseFile()
{
    // Of the four kinds, only this one passes false for opening on selection, so its lines open
    // only through the open button.
    return {archive::kDosyalar, QStringLiteral("Evraklar"), QStringLiteral("Dosya Ekle"),
            QStringLiteral("Seçili Veka  Aç"), QStringLiteral("Vekalet Sil"), false};
}

EvrakKind EvrakKind::powerOfAttorney()
{
    return {archive::kVekalet, QStringLiteral("Arşiv"), QStringLiteral("Vekalet Ekle"),
            QStringLiteral("Seçili Vekaleti  Aç"), QStringLiteral("Vekalet Sil"), true};
}

EvrakKind EvrakKind::feeContract()
{
    return {archive::kSozlesme, QStringLiteral("Arşiv"), QStringLiteral("Sözleşme Ekle"),
            QStringLiteral("Seçili Sözleşme Aç"), QStringLiteral("Sözleşme Sil"), true};
}

EvrakKind EvrakKind::promissoryNote()
{
    return {archive::kSenet, QStringLiteral("Arşiv"), QStringLiteral("Senet Ekle"),
            QStringLiteral("Seçili Senet Aç"), QStringLiteral("Senet Sil"), true};
}

Evraklar::Evraklar(const EvrakKind &kind, Dialogs *dialogs, QWidget *parent)
    : QGroupBox(kind.title, parent), kind_(kind), dialogs_(dialogs),
      list_(new QListWidget(this)),
      attach_(new QPushButton(kind.attachText, this)),
      open_(new QPushButton(kind.openText, this)),
      remove_(new QPushButton(kind.removeText, this))
{
    list_->setObjectName(QStringLiteral("ListBox1"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sits on the viewport because that is where the list's mouse presses arrive.
    list_->viewport()->installEventFilter(this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(attach_);
    buttons->addWidget(open_);
    buttons->addWidget(remove_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    connect(attach_, &QPushButton::clicked, this, &Evraklar::attach);
    connect(open_, &QPushButton::clicked, this, &Evraklar::openSelected);
    connect(remove_, &QPushButton::clicked, this, &Evraklar::removeSelected);
    // Selection, not the current line: a list that gets the focus makes its
    // first line current without selecting it, and that must open nothing.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Evraklar::onSelectionChanged);
    connect(list_, &QListWidget::itemClicked, this, &Evraklar::onItemClicked);
}

void Evraklar::setNames(const QStringList &names)
{
    // -1 leaves no line current, so loading a record selects and opens nothing.
    fill(names, -1);
}

QString Evraklar::removeQuestion(const QString &name)
{
    return QStringLiteral("\"%1\" belgesi arşivden silinsin mi?").arg(name);
}

QStringList Evraklar::names() const
{
    QStringList names;
    for (int i = 0; i < list_->count(); ++i)
        names << list_->item(i)->text();
    return names;
}

bool Evraklar::allowRecordDeletion()
{
    const Status status = archive::checkDeletable(names());
    if (status)
        return true;
    tell(status.message());
    list_->setFocus();
    return false;
}

void Evraklar::attach()
{
    const archive::Place where = place();
    // The folder comes first, so that a wrong root or key is reported before
    // the user goes looking for a file.
    if (const Result<QString> folder = archive::prepareFolder(where); !folder) {
        tell(folder.message());
        return;
    }
    // An empty path ends the action without a message.
    const QString source = dialogs_->openFileName(this, QString(), QString(), QString());
    if (source.isEmpty())
        return;
    // Works on a copy, so the widget is untouched when attach fails. The new name goes at the end,
    // so the selected row index stays valid for fill().
    QStringList names = this->names();
    if (const Result<QString> stored = archive::attach(where, names, source); !stored) {
        tell(stored.message());
        return;
    }
    fill(names, selectedRow());
    emit changed();
}

void Evraklar::openSelected()
{
    const int row = selectedRow();
    if (row < 0) {
        tell(archive::text::selectToOpen);
        list_->setFocus();
        return;
    }
    openRow(row);
}

void Evraklar::openRow(int row)
{
    if (const Status status = archive::open(place(), list_->item(row)->text(), *dialogs_); !status)
        tell(status.message());
}

void Evraklar::removeSelected()
{
    if (list_->count() == 0)
        return;
    const int row = selectedRow();
    if (row < 0) {
        tell(archive::text::selectToRemove);
        list_->setFocus();
        return;
    }
    // Removing deletes the file from the archive at once: asked first,
    // naming the document, with "Hayır" as the default answer.
    if (!dialogs_->question(this, QStringLiteral("Dikkat"), removeQuestion(list_->item(row)->text()),
                            Answer::No))
        return;
    QStringList names = this->names();
    if (const Status status = archive::remove(place(), names, row); !status) {
        tell(status.message());
        return;
    }
    // Rows after the removed one shift up, so no line is left selected.
    fill(names, -1);
    emit changed();
}

bool Evraklar::eventFilter(QObject *watched, QEvent *event)
{
    // Remember the line before a click moves the selection: a click on the
    // line that is already selected opens it too.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress)
        rowAtPress_ = selectedRow();
    // The press is always passed on, so it still moves the selection after the row has been
    // recorded.
    return QGroupBox::eventFilter(watched, event);
}

archive::Place Evraklar::place() const
{
    // Without a key callback the key is empty, and checkKey refuses it with its own message.
    return {root_, kind_.folder, key_ ? key_() : QString()};
}

int Evraklar::selectedRow() const
{
    QListWidgetItem *item = list_->currentItem();
    // -1 unless the current line is also selected.
    return item && item->isSelected() ? list_->row(item) : -1;
}

void Evraklar::fill(const QStringList &names, int current)
{
    // filling_ stops the selection changes caused by clear() and setCurrentRow() from opening a
    // document through onSelectionChanged.
    filling_ = true;
    list_->clear();
    list_->addItems(names);
    // A row past the new end becomes -1. In single selection, making a row current also selects
    // it.
    list_->setCurrentRow(current < list_->count() ? current : -1);
    filling_ = false;
}

void Evraklar::tell(const QString &text)
{
    dialogs_->information(this, text);
}

void Evraklar::onSelectionChanged()
{
    if (!kind_.openOnSelect || filling_)
        return;
    if (const int row = selectedRow(); row >= 0)
        openRow(row);
}

void Evraklar::onItemClicked(QListWidgetItem *item)
{
    const int row = list_->row(item);
    // A click on a different line has already opened it through the selection change, and
    // rowAtPress_ then differs, so it is not opened twice. A click on the line selected before the
    // press opens it here.
    if (kind_.openOnSelect && row == rowAtPress_)
        openRow(row);
}

} // namespace ruvo
