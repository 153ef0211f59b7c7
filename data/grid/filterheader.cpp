/*
 * Draws a small drop-down button inside the right end of each header section and turns a left
 * click on it into filterButtonClicked instead of a sort, move or resize. buttonRectIn places the
 * button a grip margin left of the section edge; buttonRect and paintSection both give it up in
 * sections too narrow to hold it, so what is drawn and what is clickable agree. paintSection draws
 * the normal section in the rest of the rect, then the button, filled with the highlight colour
 * while the model reports FilterActiveRole for the section. The mouse handlers share pressed_: a
 * press on a button records its section and swallows moves, and only a release over that same
 * button emits.
 */
#include "filterheader.h"
#include "gridmodel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace ruvo {

namespace {
constexpr int ButtonWidth = 14;
constexpr int GripMargin = 4;   // keeps the section edge free for resizing
}

FilterHeader::FilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    // QTreeView keeps its first column fixed unless this is set, even with movable sections, so
    // without it the first column could not be moved.
    setFirstSectionMovable(true);
    setHighlightSections(false);
    setSortIndicatorShown(true);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void FilterHeader::setButtonsShown(bool on)
{
    buttons_ = on;
    viewport()->update();
}

QRect FilterHeader::buttonRectIn(const QRect &section) const
{
    const int right = section.right() - GripMargin;
    // For a section at x 100, 80 wide and 24 high: right() is 179, right is 175, and the button
    // spans x 162 to 175 and y 3 to 20.
    return QRect(right - ButtonWidth + 1, section.top() + 3, ButtonWidth, section.height() - 6);
}

QRect FilterHeader::buttonRect(int logicalIndex) const
{
    // An empty rect contains no point, so buttonAt finds no button in hidden sections or while
    // buttons are off.
    if (!buttons_ || isSectionHidden(logicalIndex))
        return {};
    // Built from the viewport position, so the rect follows horizontal scrolling of the header.
    const QRect section(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    // Sections narrower than 26 pixels (14 + 4 + 8) get no button, the same test paintSection
    // makes, so a narrow column draws and clicks as a plain header.
    if (section.width() < ButtonWidth + GripMargin + 8)
        return {};
    return buttonRectIn(section);
}

int FilterHeader::buttonAt(const QPoint &pos) const
{
    const int logical = logicalIndexAt(pos);
    // logicalIndexAt gives -1 past the last section.
    if (logical < 0)
        return -1;
    return buttonRect(logical).contains(pos) ? logical : -1;
}

QSize FilterHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (buttons_)
        s.rwidth() += ButtonWidth + GripMargin;
    return s;
}

void FilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!buttons_ || rect.width() < ButtonWidth + GripMargin + 8) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Background over the whole section, the usual label and sort arrow in
    // what is left of the button.
    QStyleOptionHeader opt;
    // The background is drawn once over the full rect, so the area behind the button matches the
    // rest of the section.
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    painter->save();
    // The base painting gets the rect narrowed by the button and margin, which keeps the label and
    // sort arrow clear of the button.
    QHeaderView::paintSection(painter, rect.adjusted(0, 0, -(ButtonWidth + GripMargin), 0), logicalIndex);
    painter->restore();

    const QRect b = buttonRectIn(rect);
    // Without a model the button is drawn as inactive.
    const bool active = model() && model()->headerData(logicalIndex, orientation(), GridModel::FilterActiveRole).toBool();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor arrow = palette().color(QPalette::ButtonText);
    if (active) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::Highlight));
        // The half-pixel inset puts the antialiased outline on pixel centres.
        painter->drawRoundedRect(QRectF(b).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        arrow = palette().color(QPalette::HighlightedText);
    } else {
        QColor frame = palette().color(QPalette::Mid);
        painter->setPen(frame);
        painter->setBrush(palette().color(QPalette::Button).lighter(104));
        painter->drawRoundedRect(QRectF(b).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
    const QPointF c = QRectF(b).center();
    QPainterPath tri;
    // A down-pointing triangle 7 pixels wide and 4 high, centred on the button.
    tri.moveTo(c.x() - 3.5, c.y() - 1.5);
    tri.lineTo(c.x() + 3.5, c.y() - 1.5);
    tri.lineTo(c.x(), c.y() + 2.5);
    tri.closeSubpath();
    painter->setPen(Qt::NoPen);
    painter->setBrush(arrow);
    painter->drawPath(tri);
    painter->restore();
}

void FilterHeader::mousePressEvent(QMouseEvent *e)
{
    // Only a left press on a button is taken; any other press goes to QHeaderView for sorting,
    // moving or resizing.
    const int b = e->button() == Qt::LeftButton ? buttonAt(e->position().toPoint()) : -1;
    if (b >= 0) {
        pressed_ = b;
        e->accept();
        return;
    }
    pressed_ = -1;
    QHeaderView::mousePressEvent(e);
}

void FilterHeader::mouseMoveEvent(QMouseEvent *e)
{
    // While a button press is held, moves are swallowed so QHeaderView starts no drag or resize.
    if (pressed_ >= 0) {
        e->accept();
        return;
    }
    QHeaderView::mouseMoveEvent(e);
}

void FilterHeader::mouseReleaseEvent(QMouseEvent *e)
{
    if (pressed_ >= 0) {
        const int logical = pressed_;
        pressed_ = -1;
        e->accept();
        // Releasing outside the button, or over another section's button, cancels the click; the
        // bottom-right corner of the button is sent in global coordinates.
        if (buttonAt(e->position().toPoint()) == logical) {
            const QRect r = buttonRect(logical);
            emit filterButtonClicked(logical, viewport()->mapToGlobal(QPoint(r.right(), r.bottom())));
        }
        return;
    }
    QHeaderView::mouseReleaseEvent(e);
}

void FilterHeader::mouseDoubleClickEvent(QMouseEvent *e)
{
    // A double click on a button is kept from QHeaderView, which would otherwise handle it as a
    // double click on the section.
    if (buttonAt(e->position().toPoint()) >= 0) {
        e->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(e);
}

} // namespace ruvo
