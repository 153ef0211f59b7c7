#include "gridview.h"
#include "gridmodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLocale>
#include <QPainter>
#include <QTimer>

namespace ruvo {

GridView::GridView(GridModel *model, QWidget *parent)
    : QTreeView(parent), model_(model), pause_(new QTimer(this))
{
    setModel(model);
    setTreePosition(-1);
    setRootIsDecorated(false);   // group rows draw their own arrow
    setIndentation(0);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(false);
    setExpandsOnDoubleClick(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    pause_->setSingleShot(true);
    pause_->setInterval(SearchPauseMs);
    connect(pause_, &QTimer::timeout, this, &GridView::resetSearch);
    connect(model, &QAbstractItemModel::modelReset, this, &GridView::resetSearch);
}

void GridView::resetSearch()
{
    pause_->stop();
    if (search_.isEmpty())
        return;
    search_.clear();
    emit searchTextChanged(search_);
}

int GridView::firstVisibleColumn() const
{
    for (int v = 0; v < header()->count(); ++v) {
        const int l = header()->logicalIndex(v);
        if (!header()->isSectionHidden(l))
            return l;
    }
    return -1;
}

bool GridView::searchFor(const QString &text)
{
    int column = currentIndex().isValid() ? currentIndex().column() : firstVisibleColumn();
    if (column < 0 || text.isEmpty())
        return false;
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString needle = turkish.toLower(text);
    for (int row : model_->viewRows()) {
        const QString value = model_->text(row, column);
        if (value.isEmpty())
            continue;
        if (!turkish.toLower(value.left(needle.size() + 4)).startsWith(needle))
            continue;
        const QModelIndex idx = model_->indexOfSourceRow(row, column);
        if (idx.parent().isValid() && !isExpanded(idx.parent()))
            expand(idx.parent());
        search_ = text;
        searchColumn_ = column;
        setCurrentIndex(idx);
        scrollTo(idx);
        emit searchTextChanged(search_);
        return true;
    }
    return false;
}

bool GridView::moveColumn(int step)
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return false;
    for (int v = header()->visualIndex(cur.column()) + step; v >= 0 && v < header()->count(); v += step) {
        const int l = header()->logicalIndex(v);
        if (header()->isSectionHidden(l))
            continue;
        const QModelIndex next = cur.siblingAtColumn(l);
        setCurrentIndex(next);
        scrollTo(next);
        return true;
    }
    return true;
}

void GridView::keyPressEvent(QKeyEvent *e)
{
    if (state() == EditingState) {
        QTreeView::keyPressEvent(e);
        return;
    }
    const QModelIndex cur = currentIndex();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (model_->isGroupRow(cur))
            setExpanded(cur.siblingAtColumn(0), !isExpanded(cur.siblingAtColumn(0)));
        else if (cur.isValid())
            emit rowActivated(cur);
        e->accept();
        return;
    case Qt::Key_Backspace:
        if (!search_.isEmpty()) {
            const QString shorter = search_.chopped(1);
            if (shorter.isEmpty())
                resetSearch();
            else
                searchFor(shorter);
            pause_->start();
            lastKey_.restart();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (!search_.isEmpty()) {
            resetSearch();
            e->accept();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (plain && cur.isValid() && !model_->isGroupRow(cur)) {
            moveColumn(e->key() == Qt::Key_Left ? -1 : 1);
            e->accept();
            return;
        }
        break;
    default: {
        const QString t = e->text();
        if (incremental_ && plain && !t.isEmpty() && t.at(0).isPrint()) {
            const int column = cur.isValid() ? cur.column() : firstVisibleColumn();
            if (!lastKey_.isValid() || lastKey_.elapsed() > SearchPauseMs || column != searchColumn_)
                resetSearch();
            searchColumn_ = column;
            searchFor(search_ + t);
            lastKey_.restart();
            if (!search_.isEmpty())
                pause_->start();
            e->accept();
            return;
        }
        if (!incremental_ && plain && !t.isEmpty() && t.at(0).isPrint() && (editTriggers() & AnyKeyPressed)
            && cur.isValid()) {
            // Typing edits the current cell, also right after a click on it
            // (which waits a double-click time before it opens the editor):
            // the key never goes to a search that moves to another row.
            QEvent none(QEvent::None);
            edit(cur, CurrentChanged, &none);   // ends that wait; opens nothing
            edit(cur, AnyKeyPressed, e);
            e->accept();
            return;
        }
    }
    }
    QTreeView::keyPressEvent(e);
}

QRect GridView::groupBand(const QRect &row) const
{
    const int first = firstVisibleColumn();
    const int x = qMax(first >= 0 ? header()->sectionViewportPosition(first) : 0, 0);
    return QRect(x, row.top(), viewport()->width() - x, row.height());
}

void GridView::mousePressEvent(QMouseEvent *e)
{
    // A click on a group row's arrow opens or closes the group.
    const QModelIndex i = indexAt(e->position().toPoint());
    if (model_->isGroupRow(i) && e->button() == Qt::LeftButton) {
        const QRect band = groupBand(visualRect(i));
        if (e->position().x() < band.left() + 20) {
            setExpanded(i.siblingAtColumn(0), !isExpanded(i.siblingAtColumn(0)));
            e->accept();
            return;
        }
    }
    QTreeView::mousePressEvent(e);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);   // commits an open editor first
    if (current.column() != searchColumn_)
        resetSearch();
    emit currentIndexChanged(current, previous);
}

void GridView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    if (!model_->isGroupRow(index))
        return;
    // Group rows span the whole width: the value and its count after the
    // expand arrow, on a band of their own.
    const QRect band = groupBand(option.rect);
    const bool selected = selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent());
    const QColor text = palette().color(selected ? QPalette::HighlightedText : QPalette::ButtonText);
    painter->save();
    painter->fillRect(band, selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(band.bottomLeft(), band.bottomRight());
    // The expand arrow: pointing down when open, right when closed.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(text);
    const QPointF c(band.left() + 9.5, band.center().y() + 0.5);
    QPolygonF arrow;
    if (isExpanded(index.siblingAtColumn(0)))
        arrow << QPointF(c.x() - 4, c.y() - 2) << QPointF(c.x() + 4, c.y() - 2) << QPointF(c.x(), c.y() + 3);
    else
        arrow << QPointF(c.x() - 2, c.y() - 4) << QPointF(c.x() - 2, c.y() + 4) << QPointF(c.x() + 3, c.y());
    painter->drawPolygon(arrow);
    QFont f = font();
    f.setBold(true);
    painter->setFont(f);
    painter->setPen(text);
    const QString label = index.data(GridModel::GroupRowRole).toString();
    painter->drawText(band.adjusted(20, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(label, Qt::ElideRight, band.width() - 24));
    painter->restore();
}

} // namespace ruvo
