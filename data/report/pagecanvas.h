#pragma once
#include "data/report/reportrenderer.h"

#include <QWidget>
#include <functional>

namespace ruvo {

// The designer's live page: the first page of the report as it prints,
// with the boxes of the label fields (or the list's columns) outlined.
// A field is picked by a click, moved by dragging it and resized by
// dragging its lower right corner; a list column is picked by a click on
// it and resized by dragging its right edge. Every label on the page
// shows the same fields, so any label can be used.
class PageCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PageCanvas(QWidget *parent = nullptr);

    void setReport(const ReportTemplate &t, const ReportData &data);
    double scale() const { return scale_; }     // pixels per mm
    void setScale(double scale);
    int selected() const { return selected_; }  // field or column; -1 none
    void setSelected(int index);

    // Where field (or column) `index` of the first label (or the heading
    // row) lies on the canvas, in pixels.
    QRectF itemRect(int index) const;
    // The handle that resizes it.
    QRectF handleRect(int index) const;

signals:
    void picked(int index);
    // A drag in progress; `done` on release.
    void dragged(const ReportTemplate &t, bool done);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    QSize sizeHint() const override;

private:
    QPointF labelOriginAt(QPointF pos) const;   // mm, the label under pos
    QRectF columnRect(int index) const;         // mm

    ReportTemplate t_;
    ReportData data_;
    double scale_ = 3.0;
    int selected_ = -1;
    enum class Drag { None, Move, Resize } drag_ = Drag::None;
    QPointF pressMm_;
    QRectF pressBox_;
    double pressWidth_ = 0;
};

} // namespace ruvo
