#include "ReportIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor Ink(64, 64, 64);
const QColor Arrow(42, 111, 176);
const QColor Paper(255, 255, 255);

// A sheet of paper with a folded corner, in a 24 by 24 grid.
void Sheet(QPainter &p, const QRectF &r)
{
    QPainterPath path;
    const double fold = std::min(r.width(), r.height()) * 0.3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void Triangle(QPainter &p, double tipX, double baseX)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Arrow);
    p.drawPolygon(QPolygonF{{tipX, 12}, {baseX, 5}, {baseX, 19}});
}

void Label(QPainter &p, const QRectF &r, const QString &text, const QColor &back)
{
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(r, 1.5, 1.5);
    QFont f("Sans");
    f.setPixelSize(int(r.height() * 0.8));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

void Draw(QPainter &p, TReportIcon icon)
{
    switch (icon) {
    case TReportIcon::First:
        Triangle(p, 8, 18);
        p.fillRect(QRectF(5, 5, 2.5, 14), Arrow);
        break;
    case TReportIcon::Prior: Triangle(p, 7, 17); break;
    case TReportIcon::Next: Triangle(p, 17, 7); break;
    case TReportIcon::Last:
        Triangle(p, 16, 6);
        p.fillRect(QRectF(16.5, 5, 2.5, 14), Arrow);
        break;
    case TReportIcon::WholePage:
        p.setPen(QPen(Arrow, 1.2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3, 1.5, 18, 21));
        Sheet(p, QRectF(6.5, 4, 11, 16));
        break;
    case TReportIcon::PageWidth: {
        Sheet(p, QRectF(3, 3, 18, 18));
        p.setPen(QPen(Arrow, 1.6));
        p.drawLine(QPointF(5.5, 13), QPointF(18.5, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(Arrow);
        p.drawPolygon(QPolygonF{{4, 13}, {8, 10}, {8, 16}});
        p.drawPolygon(QPolygonF{{20, 13}, {16, 10}, {16, 16}});
        break;
    }
    case TReportIcon::ActualSize:
        Sheet(p, QRectF(4, 2, 16, 20));
        Label(p, QRectF(5, 9, 14, 8), "1:1", Arrow);
        break;
    case TReportIcon::Print:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Paper);
        p.drawRect(QRectF(7, 2.5, 10, 7));                        // paper going in
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(QRectF(3, 9, 18, 9), 1.5, 1.5);          // the printer
        p.setBrush(Paper);
        p.drawRect(QRectF(7, 15, 10, 6.5));                       // the printed page
        p.setPen(QPen(Ink, 0.8));
        p.drawLine(QPointF(9, 17.5), QPointF(15, 17.5));
        p.drawLine(QPointF(9, 19.5), QPointF(14, 19.5));
        p.fillRect(QRectF(17.5, 11, 2, 1.5), QColor(60, 170, 60));
        break;
    case TReportIcon::Pdf:
        Sheet(p, QRectF(4, 2, 16, 20));
        Label(p, QRectF(2.5, 12, 15, 7.5), "PDF", QColor(200, 40, 40));
        break;
    case TReportIcon::Workbook: {
        Sheet(p, QRectF(4, 2, 16, 20));
        p.setPen(QPen(QColor(30, 120, 60), 1));
        for (double y : {8.0, 11.5, 15.0, 18.5}) p.drawLine(QPointF(6.5, y), QPointF(17.5, y));
        for (double x : {6.5, 10.5, 14.0, 17.5}) p.drawLine(QPointF(x, 8), QPointF(x, 18.5));
        p.fillRect(QRectF(6.5, 8, 11, 3.5), QColor(30, 120, 60, 90));
        break;
    }
    case TReportIcon::Find:
        p.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        p.setPen(QPen(Ink, 1.6));
        p.setBrush(QColor(220, 235, 250));
        p.drawEllipse(QPointF(10, 10), 6, 6);
        break;
    case TReportIcon::Close:
        p.setPen(QPen(QColor(170, 40, 40), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
}

} // namespace

QIcon ReportIcon(TReportIcon icon)
{
    QIcon result;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(size / 24.0, size / 24.0);
        Draw(p, icon);
        p.end();
        result.addPixmap(pm);
    }
    return result;
}
