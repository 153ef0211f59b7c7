/*
 * Picks, fills and reads back the cell editors of a GridModel. createEditor prefers a factory
 * registered for the column, then chooses by the field's RowStore kind: a calendar QDateEdit for
 * dates, a QLineEdit for text, times and reals, and Qt's default editor for anything else.
 * setEditorData and setModelData must treat an editor alike: a built-in date edit maps NoDate to
 * and from NULL, and a line edit remembers the text it opened with in a dynamic property, so
 * confirming it unchanged writes nothing. Text the model rejects is passed on through
 * valueRefused.
 */
#include "griddelegate.h"

#include "data/formats.h"
#include "gridmodel.h"

#include "data/widgets/uppercase.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLocale>
#include <QToolTip>

namespace ruvo {

namespace {
const QDate NoDate(1900, 1, 1);   // the date editor shows it blank and stores NULL
const char *const ShownText = "ruvoShownText";   // what a text editor opened with
}

GridDelegate::GridDelegate(GridModel *model, QObject *parent) : QStyledItemDelegate(parent), model_(model) {}

void GridDelegate::setEditorFactory(int column, EditorFactory factory)
{
    // An empty factory removes the column's entry, so the column goes back to the built-in
    // editors.
    if (factory)
        factories_.insert(column, std::move(factory));
    else
        factories_.remove(column);
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto it = factories_.constFind(index.column());
    if (it != factories_.constEnd()) {
        QWidget *editor = (*it)(parent);
        // A factory editor that is a QLineEdit still gets upper-case typing in an upper-case
        // column; other widgets are returned as the factory built them.
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && model_->columns().value(index.column()).upperCase)
            typeInUpperCase(line);
        return editor;
    }
    const int f = model_->fieldOf(index.column());
    // A column whose field the store lacks is edited as text.
    const RowStore::Kind kind = f >= 0 ? model_->store().kind(f) : RowStore::Text;
    if (kind == RowStore::Date) {
        auto *e = new QDateEdit(parent);
        e->setCalendarPopup(true);
        // QDateEdit shows its special value text at its minimum date, so NoDate appears blank and
        // the editor cannot step below it.
        e->setMinimumDate(NoDate);
        e->setSpecialValueText(QStringLiteral(" "));
        e->setDisplayFormat(formats::date());
        return e;
    }
    if (kind == RowStore::Text || kind == RowStore::Time || kind == RowStore::Real) {
        auto *e = new QLineEdit(parent);
        if (model_->columns().value(index.column()).upperCase)
            typeInUpperCase(e);
        return e;
    }
    // Other kinds, integers among them, get QStyledItemDelegate's editor for the EditRole value.
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The factory check leaves a screen's own QDateEdit to the default path, so the NoDate mapping
    // applies only to the built-in date editor.
    if (auto *d = qobject_cast<QDateEdit *>(editor); d && !factories_.contains(index.column())) {
        const QDate v = index.data(Qt::EditRole).toDate();
        // A NULL date opens at NoDate and so shows blank.
        d->setDate(v.isValid() ? v : NoDate);
        return;
    }
    if (auto *l = qobject_cast<QLineEdit *>(editor)) {
        l->setText(index.data(Qt::EditRole).toString());
        // The text is read back after setText, so the stored text is exactly what the editor
        // showed; setModelData compares against it.
        l->setProperty(ShownText, l->text());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *d = qobject_cast<QDateEdit *>(editor); d && !factories_.contains(index.column())) {
        // NoDate goes back as an invalid QVariant, so 1 January 1900 is stored as NULL from this
        // editor.
        model->setData(index, d->date() == NoDate ? QVariant() : QVariant(d->date()), Qt::EditRole);
        return;
    }
    if (auto *l = qobject_cast<QLineEdit *>(editor)) {
        // A cell confirmed as it was shown keeps its value, also what the
        // text does not show (the seconds of a time, digits beyond the format).
        if (l->property(ShownText).isValid() && l->text() == l->property(ShownText).toString())
            return;
        // Writing is skipped when the cell already holds NULL.
        if (l->text().isEmpty()) {
            // An emptied cell holds NULL, as an emptied box on a card does.
            if (!index.data(Qt::EditRole).isNull())
                model->setData(index, QVariant(), Qt::EditRole);
            return;
        }
        // When the model refuses the text the cell keeps its old value and the typed text goes out
        // through valueRefused.
        if (!model->setData(index, l->text(), Qt::EditRole))
            emit valueRefused(index, l->text());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    // Group rows and help events other than tooltips get the default handling.
    if (event->type() != QEvent::ToolTip || !index.isValid() || model_->isGroupRow(index))
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // With 4 pixels of margin on each side a 100-pixel cell has 92 pixels of room, so a text 95
    // pixels wide gets its tooltip.
    const int room = opt.rect.width() - 2 * 4; // the cell's text margins
    if (!text.isEmpty() && opt.fontMetrics.horizontalAdvance(text) > room)
        QToolTip::showText(event->globalPos(), text, view, opt.rect);
    else
        QToolTip::hideText();
    // hideText also removes a tooltip left from a neighbouring cell whose text did not fit.
    return true;
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics fm(option.font);
    // A font 16 pixels high gives rows at least 24 pixels high.
    size.setHeight(qMax(size.height(), fm.height() + 8));
    return size;
}

} // namespace ruvo
