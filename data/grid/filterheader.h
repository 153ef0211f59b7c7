#pragma once
#include <QHeaderView>

namespace ruvo {

// Column header with a small drop-down button at the right of every
// section; the button opens the column's value filter. A section whose
// filter is active shows its button highlighted (model header role
// GridModel::FilterActiveRole). Clicking elsewhere in a section sorts.
class FilterHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit FilterHeader(QWidget *parent = nullptr);

    void setButtonsShown(bool on);
    bool buttonsShown() const { return buttons_; }
    QRect buttonRect(int logicalIndex) const;   // in viewport coordinates

signals:
    void filterButtonClicked(int logicalIndex, const QPoint &globalPos);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    QRect buttonRectIn(const QRect &section) const;
    int buttonAt(const QPoint &pos) const;

    bool buttons_ = true;
    int pressed_ = -1;
};

} // namespace ruvo
