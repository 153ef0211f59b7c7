#include "data/report/pagecanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace ruvo {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr double kHandle = 7;      // pixels
constexpr double kMinMm = 2;

double snap(double mm) { return std::round(mm * 2) / 2; }   // half millimetres

} // namespace

PageCanvas::PageCanvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void PageCanvas::setReport(const ReportTemplate &t, const ReportData &data)
{
    t_ = t;
    data_ = data;
    const int count = t_.kind == ReportTemplate::Labels ? int(t_.fields.size()) : int(t_.listColumns.size());
    if (selected_ >= count)
        selected_ = count - 1;
    updateGeometry();
    resize(sizeHint());
    update();
}

void PageCanvas::setScale(double scale)
{
    scale_ = scale;
    updateGeometry();
    resize(sizeHint());
    update();
}

void PageCanvas::setSelected(int index)
{
    selected_ = index;
    update();
}

QSize PageCanvas::sizeHint() const
{
    const QSizeF page = t_.pageSizeMm() * scale_;
    return {int(page.width()) + 1, int(page.height()) + 1};
}

QRectF PageCanvas::columnRect(int index) const
{
    double x = t_.margins.left();
    for (int i = 0; i < index; ++i)
        x += t_.listColumns[i].width;
    const double titleHeight = t_.title.isEmpty() ? 0 : t_.titleSize * kMmPerPoint * 2;
    return {x, t_.margins.top() + titleHeight, t_.listColumns.value(index).width, t_.lineHeight};
}

QRectF PageCanvas::itemRect(int index) const
{
    QRectF mm;
    if (t_.kind == ReportTemplate::Labels) {
        if (index < 0 || index >= t_.fields.size())
            return {};
        mm = t_.fields[index].box.translated(t_.labelOrigin(0));
    } else {
        if (index < 0 || index >= t_.listColumns.size())
            return {};
        mm = columnRect(index);
    }
    return {mm.x() * scale_, mm.y() * scale_, mm.width() * scale_, mm.height() * scale_};
}

QRectF PageCanvas::handleRect(int index) const
{
    const QRectF r = itemRect(index);
    if (r.isNull())
        return {};
    if (t_.kind == ReportTemplate::List)
        return {r.right() - kHandle / 2, r.top(), kHandle, r.height()};
    return {r.right() - kHandle / 2, r.bottom() - kHandle / 2, kHandle, kHandle};
}

QPointF PageCanvas::labelOriginAt(QPointF pos) const
{
    const QPointF mm = pos / scale_;
    const double stepX = t_.labelSize.width() + t_.horizontalGap;
    const double stepY = t_.labelSize.height() + t_.verticalGap;
    const int c = qBound(0, int(std::floor((mm.x() - t_.margins.left()) / stepX)), qMax(0, t_.columns - 1));
    const int r = qBound(0, int(std::floor((mm.y() - t_.margins.top()) / stepY)), qMax(0, t_.rows - 1));
    return t_.labelOrigin(r * t_.columns + c);
}

void PageCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    const QRectF page(QPointF(0, 0), t_.pageSizeMm() * scale_);
    p.fillRect(page, Qt::white);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The page as it prints, filled with the rows at hand.
    const ReportRenderer renderer(t_, data_);
    if (t_.kind == ReportTemplate::Labels) {
        QPen cell(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine);
        p.setPen(cell);
        for (int i = 0; i < t_.labelsPerPage(); ++i)
            p.drawRect(QRectF(t_.labelOrigin(i) * scale_, t_.labelSize * scale_));
        if (data_.rowCount() > 0)
            renderer.paintPage(p, 0, scale_);
    } else {
        ReportRenderer sample = renderer;
        if (data_.rowCount() == 0)
            sample = ReportRenderer(t_, ReportData(QStringList(), {QStringList()}));
        sample.paintPage(p, 0, scale_);
    }

    // The designed boxes.
    const int count = t_.kind == ReportTemplate::Labels ? int(t_.fields.size()) : int(t_.listColumns.size());
    for (int i = 0; i < count; ++i) {
        const bool on = i == selected_;
        p.setPen(QPen(on ? QColor(0x1e, 0x66, 0xd0) : QColor(0x6f, 0xa8, 0xf0), on ? 2 : 1,
                      on ? Qt::SolidLine : Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(itemRect(i));
        if (on) {
            p.fillRect(handleRect(i), QColor(0x1e, 0x66, 0xd0));
        }
    }
}

void PageCanvas::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPointF pos = e->position();
    const int count = t_.kind == ReportTemplate::Labels ? int(t_.fields.size()) : int(t_.listColumns.size());
    // Positions inside any label count as positions inside the first one.
    QPointF probe = pos;
    if (t_.kind == ReportTemplate::Labels)
        probe = pos - (labelOriginAt(pos) - t_.labelOrigin(0)) * scale_;
    drag_ = Drag::None;
    if (selected_ >= 0 && handleRect(selected_).contains(probe)) {
        drag_ = Drag::Resize;
    } else {
        int hit = -1;
        for (int i = count - 1; i >= 0 && hit < 0; --i)   // the topmost box first
            if (itemRect(i).contains(probe))
                hit = i;
        if (hit != selected_) {
            selected_ = hit;
            emit picked(hit);
            update();
        }
        if (hit >= 0 && t_.kind == ReportTemplate::Labels)
            drag_ = Drag::Move;
    }
    pressMm_ = pos / scale_;
    if (selected_ >= 0) {
        if (t_.kind == ReportTemplate::Labels)
            pressBox_ = t_.fields[selected_].box;
        else
            pressWidth_ = t_.listColumns[selected_].width;
    }
}

void PageCanvas::mouseMoveEvent(QMouseEvent *e)
{
    if (drag_ == Drag::None || selected_ < 0) {
        const bool overHandle = selected_ >= 0 && handleRect(selected_).contains(e->position());
        setCursor(overHandle ? (t_.kind == ReportTemplate::List ? Qt::SizeHorCursor : Qt::SizeFDiagCursor)
                             : Qt::ArrowCursor);
        return;
    }
    const QPointF d = e->position() / scale_ - pressMm_;
    if (t_.kind == ReportTemplate::Labels) {
        ReportField &f = t_.fields[selected_];
        const QSizeF label = t_.labelSize;
        if (drag_ == Drag::Move) {
            f.box.moveTo(qBound(0.0, snap(pressBox_.x() + d.x()), qMax(0.0, label.width() - f.box.width())),
                         qBound(0.0, snap(pressBox_.y() + d.y()), qMax(0.0, label.height() - f.box.height())));
        } else {
            f.box.setWidth(qBound(kMinMm, snap(pressBox_.width() + d.x()), label.width() - f.box.x()));
            f.box.setHeight(qBound(kMinMm, snap(pressBox_.height() + d.y()), label.height() - f.box.y()));
        }
    } else {
        t_.listColumns[selected_].width = qMax(5.0, snap(pressWidth_ + d.x()));
    }
    update();
    emit dragged(t_, false);
}

void PageCanvas::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || drag_ == Drag::None)
        return;
    drag_ = Drag::None;
    emit dragged(t_, true);
}

} // namespace ruvo
