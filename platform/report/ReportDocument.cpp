#include "ReportDocument.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

TDrawOp ShapeDrawOp(const TReportComponent &shape, const QRectF &rect)
{
    TDrawOp op;
    op.Kind = shape.Shape == TShapeKind::Ellipse ? TDrawKind::Ellipse : shape.Shape == TShapeKind::RoundRect ? TDrawKind::RoundRect : TDrawKind::Rect;
    op.Rect = rect;
    op.PenWidth = shape.PenWidth;
    op.PenColor = shape.PenColor;
    op.PenStyle = shape.PenStyle;
    op.BrushColor = shape.BrushColor;
    return op;
}

std::vector<const TDrawOp *> TReportPage::FindText(const QString &text, bool contains) const
{
    std::vector<const TDrawOp *> found;
    for (const TDrawOp &op : Ops)
        if (op.Kind == TDrawKind::Text && (contains ? op.Text.contains(text) : op.Text == text)) found.push_back(&op);
    return found;
}

QStringList TReportPage::Texts() const
{
    QStringList l;
    for (const TDrawOp &op : Ops)
        if (op.Kind == TDrawKind::Text) l << op.Text;
    return l;
}

namespace {

Qt::PenStyle QtPenStyle(TPenStyle s)
{
    switch (s) {
    case TPenStyle::Dash: return Qt::DashLine;
    case TPenStyle::Dot: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

QPen MakePen(const TDrawOp &op, double dpi)
{
    if (op.PenWidth <= 0) return Qt::NoPen;
    QPen pen(op.PenColor);
    pen.setWidthF(op.PenWidth * dpi / 72.0);
    pen.setStyle(QtPenStyle(op.PenStyle));
    return pen;
}

int TextFlags(const TDrawOp &op)
{
    int f = Qt::TextSingleLine;
    f |= op.Align == THAlign::Center ? Qt::AlignHCenter : op.Align == THAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
    f |= op.VAlign == TVAlign::Middle ? Qt::AlignVCenter : op.VAlign == TVAlign::Bottom ? Qt::AlignBottom : Qt::AlignTop;
    return f;
}

} // namespace

void TReportDocument::PaintPage(QPainter &painter, const TReportPage &page, double dpiX, double dpiY)
{
    const double kx = dpiX / 25.4, ky = dpiY / 25.4;
    auto px = [&](const QRectF &r) { return QRectF(r.x() * kx, r.y() * ky, r.width() * kx, r.height() * ky); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TDrawOp &op : page.Ops) {
        const QRectF r = px(op.Rect);
        switch (op.Kind) {
        case TDrawKind::Text: {
            if (op.BrushColor.isValid()) painter.fillRect(r, op.BrushColor);
            QFont f = op.Font.ToQFont();
            painter.setFont(f);
            painter.setPen(op.Font.Color);
            painter.drawText(r, TextFlags(op), op.Text);
            break;
        }
        case TDrawKind::Line: {
            QPen pen = MakePen(op, dpiY);
            if (pen.style() == Qt::NoPen) pen = QPen(op.PenColor, 0);
            painter.setPen(pen);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case TDrawKind::Rect:
        case TDrawKind::RoundRect:
        case TDrawKind::Ellipse: {
            painter.setPen(MakePen(op, dpiY));
            painter.setBrush(op.BrushColor.isValid() ? QBrush(op.BrushColor) : QBrush(Qt::NoBrush));
            if (op.Kind == TDrawKind::Rect) painter.drawRect(r);
            else if (op.Kind == TDrawKind::Ellipse) painter.drawEllipse(r);
            else {
                const double radius = std::min(r.width(), r.height()) / 8;
                painter.drawRoundedRect(r, radius, radius);
            }
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case TDrawKind::Image: {
            if (op.Image.isNull()) break;
            QRectF target = r;
            if (op.ImageMode == TImageMode::KeepAspect) {
                QSizeF s = QSizeF(op.Image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(), s.height());
            } else if (op.ImageMode == TImageMode::Actual) {
                // A picture's own size at 96 dots per inch, clipped to its frame.
                target = QRectF(r.topLeft(), QSizeF(op.Image.width() * dpiX / 96.0, op.Image.height() * dpiY / 96.0));
                painter.save();
                painter.setClipRect(r);
                painter.drawImage(target, op.Image);
                painter.restore();
                break;
            }
            painter.drawImage(target, op.Image);
            break;
        }
        case TDrawKind::CheckBox: {
            const double side = std::min(r.width(), r.height());
            const QRectF box(r.x(), r.y(), side, side);
            QPen pen(op.PenColor);
            pen.setWidthF(std::max(1.0, 0.75 * dpiY / 72.0));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            if (op.Checked) {
                const QRectF in = box.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
                painter.drawLine(in.topLeft(), in.bottomRight());
                painter.drawLine(in.topRight(), in.bottomLeft());
            }
            break;
        }
        }
    }
    painter.restore();
}

QImage TReportDocument::RenderPage(int index, double dpi) const
{
    const int w = std::max(1, int(PaperWidth / 25.4 * dpi + 0.5));
    const int h = std::max(1, int(PaperHeight / 25.4 * dpi + 0.5));
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    const int dpm = int(dpi / 0.0254 + 0.5);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    if (index >= 0 && index < PageCount()) {
        QPainter p(&img);
        PaintPage(p, Pages[size_t(index)], dpi, dpi);
    }
    return img;
}

void TReportDocument::ExportToPdf(const QString &fileName) const
{
    QPdfWriter writer(fileName);
    writer.setPageLayout(PageLayout());
    writer.setResolution(600);
    writer.setTitle(DocumentName);
    writer.setCreator("Velmora");
    QPainter painter;
    if (!painter.begin(&writer)) throw EReportError(QString("The file %1 could not be written.").arg(fileName));
    for (size_t i = 0; i < Pages.size(); ++i) {
        if (i > 0) writer.newPage();
        PaintPage(painter, Pages[i], writer.resolution(), writer.resolution());
    }
    painter.end();
    if (!QFileInfo(fileName).isFile()) throw EReportError(QString("The file %1 could not be written.").arg(fileName));
}

QPageLayout TReportDocument::PageLayout() const
{
    const bool landscape = PaperWidth > PaperHeight;
    const QSizeF portrait = landscape ? QSizeF(PaperHeight, PaperWidth) : QSizeF(PaperWidth, PaperHeight);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
