#include "shell/workarea.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ruvo {

void WorkArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient bg(r.topLeft(), r.bottomRight());
    bg.setColorAt(0, QColor(233, 238, 246));
    bg.setColorAt(1, QColor(196, 208, 226));
    p.fillRect(r, bg);

    // Scales of justice, centred.
    const double s = qMin(r.width(), r.height()) / 420.0;
    p.translate(r.center().x(), r.center().y() - 30 * s);
    p.scale(s, s);
    const QColor ink(43, 79, 129, 150);
    p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -120), QPointF(0, 110));        // pillar
    p.drawLine(QPointF(-130, -90), QPointF(130, -90));    // beam
    p.drawLine(QPointF(-60, 115), QPointF(60, 115));      // foot
    p.setBrush(ink);
    p.drawEllipse(QPointF(0, -128), 12, 12);
    p.setPen(QPen(ink, 3));
    for (int side : {-1, 1}) {
        const double x = 130 * side;
        p.drawLine(QPointF(x, -90), QPointF(x - 45, 10));
        p.drawLine(QPointF(x, -90), QPointF(x + 45, 10));
        QPainterPath pan;
        pan.moveTo(x - 55, 10);
        pan.quadTo(x, 70, x + 55, 10);
        pan.closeSubpath();
        p.drawPath(pan);
    }
    p.resetTransform();

    QFont f = font();
    f.setPointSizeF(qMax(14.0, 34 * s));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(43, 79, 129, 180));
    const QRectF text(r.left(), r.center().y() + 130 * s, r.width(), 60 * s + 20);
    p.drawText(text, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Ruvo Vavad"));
    f.setPointSizeF(qMax(9.0, 13 * s));
    f.setBold(false);
    p.setFont(f);
    p.drawText(text.translated(0, 48 * s + 8), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Hukuk Bürosu Dosya Takip Sistemi"));
}

QIcon calculatorIcon()
{
    QPixmap pm(40, 40);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(70, 80, 95));
    p.drawRoundedRect(QRectF(6, 2, 28, 36), 4, 4);
    p.setBrush(QColor(190, 230, 190));
    p.drawRect(QRectF(10, 6, 20, 8));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            p.setBrush(col == 2 ? QColor(240, 150, 60) : QColor(235, 235, 235));
            p.drawRect(QRectF(10 + col * 7.5, 18 + row * 6.5, 5, 4.5));
        }
    return QIcon(pm);
}

} // namespace ruvo
