#pragma once
#include <QWidget>

namespace ruvo {

// The picture that fills the main window's work area: drawn, so it
// stretches to any size.
class WorkArea : public QWidget {
public:
    explicit WorkArea(QWidget *parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Small pictures of the main window, drawn rather than shipped.
QIcon calculatorIcon();

} // namespace ruvo
