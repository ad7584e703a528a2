#include "ReportDesignView.h"

#include "ReportDocument.h"
#include "ReportText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

const char *const TReportDesignView::FieldMimeType = "application/x-velmora-report-field";

namespace {

constexpr int RulerTop = 22;
constexpr int RulerLeft = 30;
constexpr int PadX = 16;
constexpr int PadY = 10;
constexpr int BarH = 18;
constexpr int HandleSize = 6;
constexpr double MinZoom = 0.25, MaxZoom = 4.0;

const QColor Backdrop(160, 164, 170);
const QColor SelectionColor(0, 84, 166);

QString KindName(TComponentKind k) { return TemplateEnumNames<TComponentKind>().value(int(k)); }

// What a component shows while it is designed: its caption, or what will fill it when the report runs.
QString DesignText(const TReportComponent &c)
{
    auto field = [&] { return c.Pipeline.isEmpty() ? c.Field : c.Pipeline + "." + c.Field; };
    switch (c.Kind) {
    case TComponentKind::Label: return c.Text;
    case TComponentKind::Text: return c.Field.isEmpty() ? c.Name : field();
    case TComponentKind::Memo: return c.Field.isEmpty() ? c.Text : field();
    case TComponentKind::Variable: return c.Name;
    case TComponentKind::Expression: return c.Expression.isEmpty() ? c.Name : c.Expression;
    case TComponentKind::SystemVariable: return TemplateEnumNames<TSystemVar>().value(int(c.VarType));
    case TComponentKind::Calc:
        return QString("%1(%2)").arg(TemplateEnumNames<TCalcType>().value(int(c.CalcType)), c.Field.isEmpty() ? "*" : field());
    case TComponentKind::Barcode: return c.Field.isEmpty() ? c.Text : field();
    case TComponentKind::SubReport: {
        const QString pipeline = c.SubBody().Pipeline;
        return QString("SubReport: %1%2").arg(c.Name, pipeline.isEmpty() ? QString() : " (" + pipeline + ")");
    }
    default: return QString();
    }
}

} // namespace

// ---------------------------------------------------------------- ruler

TDesignRuler::TDesignRuler(TReportDesignView *view, Qt::Orientation orientation)
    : QWidget(view), FView(view), FOrientation(orientation)
{
}

void TDesignRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(236, 236, 236));
    const double k = FView->PxPerMm();
    const TReportDesignModel &m = FView->Model();
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    // Ticks every millimetre when there is room, longer ones at 5 and 10 with the number at each centimetre.
    const int minor = k >= 4 ? 1 : k >= 1 ? 5 : 10;
    auto ticks = [&](double origin, double lengthMm, double extent, bool horizontal) {
        const int n = int(std::floor(lengthMm + 1e-6));
        for (int mm = 0; mm <= n; mm += minor) {
            const double pos = origin + mm * k;
            const double len = mm % 10 == 0 ? extent * 0.55 : mm % 5 == 0 ? extent * 0.35 : extent * 0.2;
            p.setPen(QColor(90, 90, 90));
            if (horizontal) p.drawLine(QPointF(pos, extent - len), QPointF(pos, extent));
            else p.drawLine(QPointF(extent - len, pos), QPointF(extent, pos));
            if (mm % 10 == 0 && (k >= 2 || mm % 50 == 0)) {
                const QString label = QString::number(mm);
                if (horizontal) p.drawText(QPointF(pos + 2, 10), label);
                else p.drawText(QRectF(1, pos + 1, extent - 4, 10), Qt::AlignLeft | Qt::AlignTop, label);
            }
        }
    };
    // The selection's extent shows as a band on the ruler.
    auto shade = [&](const QRectF &r) {
        const QColor c(170, 200, 240);
        if (FOrientation == Qt::Horizontal) p.fillRect(QRectF(r.left(), 0, r.width(), height()), c);
        else p.fillRect(QRectF(0, r.top(), width(), r.height()), c);
    };
    for (TCompRef r : m.Selection()) shade(FView->ComponentRect(r));
    if (FOrientation == Qt::Horizontal) {
        ticks(FView->BandRect(0).left(), m.BandWidth(), height(), true);
    } else {
        for (int b = 0; b < int(m.Bands().size()); ++b) {
            const QRectF area = FView->BandRect(b);
            if (area.bottom() < 0 || area.top() > height()) continue;
            p.save();
            p.setClipRect(QRectF(0, area.top(), width(), area.height() + BarH));
            ticks(area.top(), area.height() / k, width(), false);
            p.restore();
            p.fillRect(QRectF(0, area.bottom(), width(), BarH), QColor(214, 214, 214));
        }
    }
    p.setPen(QColor(150, 150, 150));
    if (FOrientation == Qt::Horizontal) p.drawLine(0, height() - 1, width(), height() - 1);
    else p.drawLine(width() - 1, 0, width() - 1, height());
}

// ---------------------------------------------------------------- view

TReportDesignView::TReportDesignView(TReportDesignModel &model, QWidget *parent) : QAbstractScrollArea(parent), FModel(model)
{
    setViewportMargins(RulerLeft, RulerTop, 0, 0);
    FTopRuler = new TDesignRuler(this, Qt::Horizontal);
    FLeftRuler = new TDesignRuler(this, Qt::Vertical);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    FModel.AddListener([this](bool templateChanged) {
        ModelChanged();
        // A component chosen by Tab or from the inspector's list comes into view.
        if (!templateChanged && FDrag == TDrag::None && FModel.Selection().size() == 1) EnsureVisible(ComponentRect(FModel.Selection().front()));
    });
    UpdateScrollBars();
}

double TReportDesignView::Dpi() const
{
    const int dpi = viewport()->logicalDpiX();
    return dpi > 0 ? dpi : 96;
}

double TReportDesignView::PxPerMm() const { return FZoom * Dpi() / 25.4; }

void TReportDesignView::SetZoom(double zoom)
{
    zoom = std::clamp(zoom, MinZoom, MaxZoom);
    if (std::abs(zoom - FZoom) < 1e-9) return;
    FZoom = zoom;
    ModelChanged();
    emit ZoomChanged(FZoom);
}

void TReportDesignView::ZoomToPageWidth()
{
    const double width = viewport()->width() - 2 * PadX;
    SetZoom(width / (FModel.BandWidth() * Dpi() / 25.4));
}

void TReportDesignView::SetTool(std::optional<TComponentKind> kind)
{
    FTool = kind;
    viewport()->setCursor(kind ? Qt::CrossCursor : Qt::ArrowCursor);
}

void TReportDesignView::SetShowGrid(bool show)
{
    FShowGrid = show;
    viewport()->update();
}

void TReportDesignView::Repaint()
{
    viewport()->update();
    FTopRuler->update();
    FLeftRuler->update();
}

void TReportDesignView::ModelChanged()
{
    UpdateScrollBars();
    Repaint();
    if (FDrag == TDrag::None) Status();
}

double TReportDesignView::BandHeightMm(int band) const
{
    if (FDrag == TDrag::BandHeight && FDragStarted && band == FBand) {
        // The bar stops at the lowest component: a band holds what lies on it.
        const double k = PxPerMm();
        return std::max(FModel.BandMinHeight(band), FModel.Snap(FBandHeight + (FCurrent.y() - FPress.y()) / k));
    }
    return FModel.Band(band).Height;
}

QString TReportDesignView::BarCaption(int band) const
{
    const TDesignBand &d = FModel.Bands()[size_t(band)];
    if (d.Id.Kind != TBandKind::Detail || !d.Id.Child.empty()) return d.Caption;
    // The rows the report runs over are shown where they are printed.
    const QString pipeline = FModel.CurrentBody().Pipeline;
    return pipeline.isEmpty() ? d.Caption + ": no data pipeline, printed once" : QString("%1: each row of %2").arg(d.Caption, pipeline);
}

TReportDesignView::TLayout TReportDesignView::Layout() const
{
    TLayout l;
    const double k = PxPerMm();
    double y = PadY;
    for (int b = 0; b < int(FModel.Bands().size()); ++b) {
        l.Top.push_back(y);
        y += BandHeightMm(b) * k + BarH;
    }
    l.Height = y + PadY;
    return l;
}

void TReportDesignView::UpdateScrollBars()
{
    const TLayout l = Layout();
    const int contentW = int(FModel.BandWidth() * PxPerMm()) + 2 * PadX;
    const int contentH = int(l.Height) + 40;
    horizontalScrollBar()->setRange(0, std::max(0, contentW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, contentH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

void TReportDesignView::EnsureVisible(const QRectF &r)
{
    const QRectF vp = viewport()->rect();
    if (vp.intersects(r)) return;   // never while it is being clicked or dragged
    if (r.left() < vp.left() || r.right() > vp.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(r.left() - vp.left()) - 2 * PadX);
    if (r.top() < vp.top() || r.bottom() > vp.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + int(r.top() - vp.top()) - 2 * PadY);
}

QPoint TReportDesignView::ContentOffset() const { return {horizontalScrollBar()->value(), verticalScrollBar()->value()}; }

QRectF TReportDesignView::BandRect(int band) const
{
    if (band < 0 || band >= int(FModel.Bands().size())) return {};
    const QPoint off = ContentOffset();
    const double k = PxPerMm();
    return QRectF(PadX - off.x(), Layout().Top[size_t(band)] - off.y(), FModel.BandWidth() * k, BandHeightMm(band) * k);
}

QRectF TReportDesignView::BandBarRect(int band) const
{
    const QRectF area = BandRect(band);
    return QRectF(area.left(), area.bottom(), area.width(), BarH);
}

QPointF TReportDesignView::ViewToBand(int band, QPointF viewPos) const
{
    const QRectF area = BandRect(band);
    const double k = PxPerMm();
    return QPointF((viewPos.x() - area.left()) / k, (viewPos.y() - area.top()) / k);
}

int TReportDesignView::BandAt(QPointF viewPos, bool *onBar) const
{
    if (onBar) *onBar = false;
    for (int b = 0; b < int(FModel.Bands().size()); ++b) {
        const QRectF area = BandRect(b);
        if (viewPos.x() < area.left() || viewPos.x() > area.right()) continue;
        if (viewPos.y() >= area.top() && viewPos.y() < area.bottom()) return b;
        if (viewPos.y() >= area.bottom() && viewPos.y() < area.bottom() + BarH) {
            if (onBar) *onBar = true;
            return b;
        }
    }
    return -1;
}

QRectF TReportDesignView::ComponentRect(TCompRef ref) const
{
    const double k = PxPerMm();
    QRectF mm = FModel.Bounds(ref);
    if (FDragStarted && FDrag == TDrag::Move && FModel.IsSelected(ref)) mm.translate(DragDelta());
    if (FDragStarted && FDrag == TDrag::Resize && ref == FPressed) mm = ResizedBounds();
    const QPointF origin = BandRect(ref.Band).topLeft();
    return QRectF(origin.x() + mm.x() * k, origin.y() + mm.y() * k, mm.width() * k, mm.height() * k);
}

TCompRef TReportDesignView::ComponentAt(QPointF viewPos) const
{
    // Later bands and later components paint over earlier ones.
    for (int b = int(FModel.Bands().size()) - 1; b >= 0; --b) {
        const QRectF area = BandRect(b);
        if (viewPos.y() < area.top() || viewPos.y() >= area.bottom()) continue;
        const auto &comps = FModel.Band(b).Components;
        for (int i = int(comps.size()) - 1; i >= 0; --i)
            if (ComponentRect({b, i}).adjusted(-2, -2, 2, 2).contains(viewPos)) return {b, i};
    }
    return {};
}

std::vector<QRectF> TReportDesignView::Handles(const QRectF &r)
{
    // Clockwise from the top left corner.
    const QPointF pts[] = {r.topLeft(), {r.center().x(), r.top()}, r.topRight(), {r.right(), r.center().y()},
                           r.bottomRight(), {r.center().x(), r.bottom()}, r.bottomLeft(), {r.left(), r.center().y()}};
    std::vector<QRectF> h;
    for (const QPointF &p : pts) h.emplace_back(p.x() - HandleSize / 2.0, p.y() - HandleSize / 2.0, HandleSize, HandleSize);
    return h;
}

int TReportDesignView::HandleAt(QPointF viewPos) const
{
    if (FModel.Selection().size() != 1) return -1;
    const auto handles = Handles(ComponentRect(FModel.Selection().front()));
    for (int i = 0; i < int(handles.size()); ++i)
        if (handles[size_t(i)].adjusted(-2, -2, 2, 2).contains(viewPos)) return i;
    return -1;
}

QPointF TReportDesignView::DragDelta() const
{
    const double k = PxPerMm();
    const QPointF raw = (FCurrent - FPress) / k;
    const double left = FModel.Snap(FPressedBounds.left() + raw.x());
    const double top = FModel.Snap(FPressedBounds.top() + raw.y());
    return {left - FPressedBounds.left(), top - FPressedBounds.top()};
}

QRectF TReportDesignView::ResizedBounds() const
{
    const double k = PxPerMm();
    const QPointF d = (FCurrent - FPress) / k;
    double l = FPressedBounds.left(), t = FPressedBounds.top(), r = FPressedBounds.right(), b = FPressedBounds.bottom();
    const int h = FHandle;
    if (h == 0 || h == 6 || h == 7) l = std::min(r, FModel.Snap(l + d.x()));
    if (h == 2 || h == 3 || h == 4) r = std::max(l, FModel.Snap(r + d.x()));
    if (h == 0 || h == 1 || h == 2) t = std::min(b, std::max(0.0, FModel.Snap(t + d.y())));
    if (h == 4 || h == 5 || h == 6) b = std::max(t, FModel.Snap(b + d.y()));
    return QRectF(QPointF(l, t), QPointF(r, b));
}

QRectF TReportDesignView::CreateRect() const { return QRectF(FPress, FCurrent).normalized(); }

// ---------------------------------------------------------------- painting

const QImage &TReportDesignView::Picture(const QString &fileName)
{
    auto it = FPictures.find(fileName);
    if (it == FPictures.end()) it = FPictures.insert(fileName, QFileInfo(fileName).isFile() ? QImage(fileName) : QImage());
    return it.value();
}

void TReportDesignView::PaintComponent(QPainter &p, const TReportComponent &c, QPointF bandOrigin, bool ghost)
{
    std::vector<TDrawOp> ops;
    TDrawOp base;
    base.Rect = QRectF(c.Left, c.Top, c.Width, c.Height);
    base.Font = c.Font;
    base.Align = c.Align;
    base.VAlign = c.VAlign;
    auto placeholder = [&](const QString &caption) {
        TDrawOp box = base;
        box.Kind = TDrawKind::Rect;
        box.PenWidth = 0.5;
        box.PenColor = QColor(150, 150, 150);
        box.BrushColor = QColor(235, 238, 242);
        ops.push_back(box);
        TDrawOp text = base;
        text.Text = caption;
        text.Font = TReportFont();
        text.Font.Size = 8;
        text.Font.Color = QColor(90, 90, 90);
        text.Align = THAlign::Center;
        text.VAlign = TVAlign::Middle;
        ops.push_back(text);
    };
    switch (c.Kind) {
    case TComponentKind::Line: {
        TDrawOp op = base;
        op.Kind = TDrawKind::Line;
        op.PenWidth = std::max(c.PenWidth, 0.1);
        op.PenColor = c.PenColor;
        op.PenStyle = c.PenStyle;
        const QRectF r = base.Rect;
        const bool vertical = c.LinePosition == TLinePosition::Left || c.LinePosition == TLinePosition::Right;
        const double x = c.LinePosition == TLinePosition::Right ? r.right() : r.left();
        const double y = c.LinePosition == TLinePosition::Bottom ? r.bottom() : r.top();
        op.Rect = vertical ? QRectF(QPointF(x, r.top()), QPointF(x, r.bottom())) : QRectF(QPointF(r.left(), y), QPointF(r.right(), y));
        ops.push_back(op);
        break;
    }
    case TComponentKind::Shape:
        ops.push_back(ShapeDrawOp(c, base.Rect));
        break;
    case TComponentKind::Image: {
        const QImage &img = c.Field.isEmpty() ? Picture(c.FileName) : QImage();
        if (img.isNull()) {
            placeholder(c.Field.isEmpty() ? (c.FileName.isEmpty() ? QString("Image") : QFileInfo(c.FileName).fileName()) : c.Field);
        } else {
            TDrawOp op = base;
            op.Kind = TDrawKind::Image;
            op.Image = img;
            op.ImageMode = c.ImageMode;
            ops.push_back(op);
        }
        break;
    }
    case TComponentKind::CheckBox: {
        TDrawOp op = base;
        op.Kind = TDrawKind::CheckBox;
        op.Checked = c.Field.isEmpty() ? c.Checked : true;
        op.PenColor = c.Font.Color;
        ops.push_back(op);
        break;
    }
    case TComponentKind::Barcode: {
        const QString data = DesignText(c);
        std::vector<int> widths;
        try {
            widths = barcode::Encode(c.BarcodeType, c.Field.isEmpty() ? data : QString("12345678"));
        } catch (const EReportError &) {
            placeholder(data);
            break;
        }
        int modules = 0;
        for (int w : widths) modules += w;
        const double textH = c.ShowText ? reporttext::LineHeight(c.Font) : 0;
        const double unit = c.Width / std::max(1, modules);
        double x = c.Left;
        for (size_t i = 0; i < widths.size(); x += widths[i] * unit, ++i) {
            if (i % 2) continue;
            TDrawOp bar = base;
            bar.Kind = TDrawKind::Rect;
            bar.Rect = QRectF(x, c.Top, widths[i] * unit, std::max(0.0, c.Height - textH));
            bar.BrushColor = Qt::black;
            ops.push_back(bar);
        }
        if (c.ShowText) {
            TDrawOp text = base;
            text.Rect = QRectF(c.Left, c.Top + c.Height - textH, c.Width, textH);
            text.Text = data;
            text.Align = THAlign::Center;
            ops.push_back(text);
        }
        break;
    }
    case TComponentKind::SubReport:
        placeholder(DesignText(c));
        break;
    default: {
        if (c.BackColor.isValid()) {
            TDrawOp bg = base;
            bg.Kind = TDrawKind::Rect;
            bg.BrushColor = c.BackColor;
            ops.push_back(bg);
        }
        const QString text = DesignText(c);
        const bool multiline = c.Kind == TComponentKind::Memo || c.WordWrap;
        if (!multiline) {
            TDrawOp op = base;
            op.Text = text;
            ops.push_back(op);
            break;
        }
        const double lineH = reporttext::LineHeight(c.Font);
        const QStringList lines = reporttext::WrapText(text, c.Font, c.Width, c.WordWrap);
        for (int i = 0; i < lines.size() && i * lineH < c.Height + 1e-6; ++i) {
            TDrawOp op = base;
            op.Rect = QRectF(c.Left, c.Top + i * lineH, c.Width, lineH);
            op.Text = lines[i];
            op.VAlign = TVAlign::Top;
            ops.push_back(op);
        }
        break;
    }
    }
    TReportPage page;
    page.Ops = std::move(ops);
    p.save();
    if (!c.Visible || ghost) p.setOpacity(ghost ? 0.35 : 0.45);
    p.translate(bandOrigin);
    p.scale(FZoom, FZoom);
    TReportDocument::PaintPage(p, page, Dpi(), Dpi());
    p.restore();
}

void TReportDesignView::PaintHandles(QPainter &p, const QRectF &r, bool anchor)
{
    p.setPen(QPen(SelectionColor, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(anchor ? SelectionColor : QColor(128, 128, 128));
    const bool single = FModel.Selection().size() == 1;
    const auto handles = Handles(r);
    for (size_t i = 0; i < handles.size(); ++i)
        if (single || i % 2 == 0) p.drawRect(handles[i]);   // several: corners only, for showing, not sizing
    p.setBrush(Qt::NoBrush);
}

void TReportDesignView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Backdrop);
    const double k = PxPerMm();
    const bool bandSelected = FModel.InspectTarget() == TInspectTarget::Band;
    const QRectF visible = viewport()->rect();
    for (int b = 0; b < int(FModel.Bands().size()); ++b) {
        const QRectF area = BandRect(b);
        const QRectF bar = BandBarRect(b);
        if (bar.bottom() < 0 || area.top() > visible.bottom()) continue;
        p.fillRect(area, Qt::white);
        if (FShowGrid && FModel.GridSize > 0) {
            double step = FModel.GridSize;
            while (step * k < 6) step *= 2;
            // Only the dots that can be seen: at a high zoom a band holds tens of thousands.
            const QRectF shown = area.intersected(visible);
            auto first = [&](double from) { return std::max(0.0, std::floor(from / k / step) * step); };
            QPolygonF dots;
            for (double y = first(shown.top() - area.top()); y * k <= shown.bottom() - area.top() + 1e-6; y += step)
                for (double x = first(shown.left() - area.left()); x * k <= shown.right() - area.left() + 1e-6; x += step)
                    dots << QPointF(area.left() + x * k, area.top() + y * k);
            p.setPen(QColor(185, 190, 200));
            p.drawPoints(dots);
        }
        p.save();
        // Only the band's own height clips: what reaches into the page's margins shows, as it prints.
        p.setClipRect(QRectF(visible.left(), area.top(), visible.width(), area.height()));
        const auto &comps = FModel.Band(b).Components;
        for (int i = 0; i < int(comps.size()); ++i) {
            const bool moving = FDragStarted && FDrag == TDrag::Move && FModel.IsSelected({b, i});
            PaintComponent(p, comps[size_t(i)], area.topLeft(), moving);
            p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
            p.drawRect(ComponentRect({b, i}));
        }
        p.restore();
        // The bar: caption, and the grip that sizes the band.
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        const bool selected = bandSelected && FModel.SelectedBand() == b;
        g.setColorAt(0, selected ? QColor(190, 210, 240) : QColor(232, 232, 232));
        g.setColorAt(1, selected ? QColor(150, 180, 225) : QColor(200, 200, 200));
        p.fillRect(bar, g);
        p.setPen(QColor(120, 120, 120));
        p.drawLine(bar.topLeft(), bar.topRight());
        QFont f = font();
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(Qt::black);
        const QString caption = QString::fromUtf8("\u25B2 ") + BarCaption(b);
        p.drawText(bar.adjusted(6 + 12 * FModel.Bands()[size_t(b)].Depth, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption);
    }
    // What is being moved, at its new place.
    if (FDragStarted && FDrag == TDrag::Move) {
        const QPointF d = DragDelta() * k;
        for (TCompRef r : FModel.Selection()) PaintComponent(p, FModel.Component(r), BandRect(r.Band).topLeft() + d, false);
    }
    for (size_t i = 0; i < FModel.Selection().size(); ++i) PaintHandles(p, ComponentRect(FModel.Selection()[i]), i == 0);
    if (FDragStarted && (FDrag == TDrag::Rubber || FDrag == TDrag::Create)) {
        p.setPen(QPen(SelectionColor, 1, Qt::DashLine));
        p.setBrush(QColor(0, 84, 166, FDrag == TDrag::Rubber ? 30 : 0));
        p.drawRect(CreateRect());
    }
}

void TReportDesignView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QRect vp = viewport()->geometry();
    FTopRuler->setGeometry(vp.left(), vp.top() - RulerTop, vp.width(), RulerTop);
    FLeftRuler->setGeometry(vp.left() - RulerLeft, vp.top(), RulerLeft, vp.height());
    UpdateScrollBars();
}

void TReportDesignView::scrollContentsBy(int, int)
{
    Repaint();
}

// ---------------------------------------------------------------- mouse

void TReportDesignView::mousePressEvent(QMouseEvent *event)
{
    setFocus();
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    FPress = FCurrent = event->position();
    FDragStarted = false;
    const bool extend = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    bool onBar = false;
    const int band = BandAt(FPress, &onBar);
    if (FTool) {
        FBand = onBar ? -1 : band;
        FDrag = FBand >= 0 ? TDrag::Create : TDrag::None;
        return;
    }
    if (band >= 0 && onBar) {
        FDrag = TDrag::BandHeight;
        FBand = band;
        FBandHeight = FModel.Band(band).Height;
        FModel.SelectBand(band);
        return;
    }
    const int handle = HandleAt(FPress);
    if (handle >= 0 && !extend) {
        FDrag = TDrag::Resize;
        FHandle = handle;
        FPressed = FModel.Selection().front();
        FPressedBounds = FModel.Bounds(FPressed);
        return;
    }
    const TCompRef hit = ComponentAt(FPress);
    if (hit.Valid()) {
        if (extend) FModel.ToggleSelected(hit);
        else if (!FModel.IsSelected(hit)) FModel.Select(hit);
        if (!FModel.IsSelected(hit)) {
            FDrag = TDrag::None;
            return;
        }
        FDrag = TDrag::Move;
        FPressed = hit;
        FPressedBounds = FModel.Bounds(hit);
        return;
    }
    FDrag = TDrag::Rubber;
    FRubberBase = extend ? FModel.Selection() : std::vector<TCompRef>();
    if (!extend) {
        if (band >= 0) FModel.SelectBand(band);
        else FModel.SelectReport();
    }
}

void TReportDesignView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    if (FDrag == TDrag::None) {
        bool onBar = false;
        const int band = BandAt(pos, &onBar);
        Qt::CursorShape shape = FTool ? Qt::CrossCursor : Qt::ArrowCursor;
        if (!FTool && band >= 0 && onBar) shape = Qt::SizeVerCursor;
        else if (!FTool) {
            static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
                                                     Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
            const int h = HandleAt(pos);
            if (h >= 0) shape = shapes[h];
            else if (ComponentAt(pos).Valid()) shape = Qt::SizeAllCursor;
        }
        viewport()->setCursor(shape);
        if (band >= 0 && !onBar) {
            const QPointF mm = ViewToBand(band, pos);
            emit MousePosition(QString("%1   %2, %3 mm").arg(FModel.Bands()[size_t(band)].Caption).arg(mm.x(), 0, 'f', 1).arg(mm.y(), 0, 'f', 1));
        } else {
            emit MousePosition(QString());
        }
        return;
    }
    FCurrent = pos;
    if (!FDragStarted && (FCurrent - FPress).manhattanLength() < QApplication::startDragDistance()) return;
    FDragStarted = true;
    Repaint();
    Status();
}

void TReportDesignView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || FDrag == TDrag::None) return;
    FCurrent = event->position();
    FinishDrag(FCurrent);
}

void TReportDesignView::FinishDrag(QPointF)
{
    const TDrag drag = FDrag;
    const bool started = FDragStarted;
    const double k = PxPerMm();
    switch (drag) {
    case TDrag::Move:
        if (started) {
            const QPointF d = DragDelta();
            const TLayout l = Layout();
            const int bands = int(FModel.Bands().size());
            std::vector<TReportDesignModel::TMove> moves;
            for (TCompRef r : FModel.Selection()) {
                const QRectF b = FModel.Bounds(r);
                // The band it lands in is the one under its new top edge.
                const double y = l.Top[size_t(r.Band)] + (b.top() + d.y()) * k;
                int target = 0;
                while (target + 1 < bands && y >= l.Top[size_t(target + 1)]) ++target;
                double top = target == r.Band ? b.top() + d.y() : FModel.Snap((y - l.Top[size_t(target)]) / k);
                const double bandH = FModel.Band(target).Height;
                top = std::clamp(top, 0.0, std::max(0.0, bandH - std::min(b.height(), bandH)));
                moves.push_back({r, target, QPointF(std::max(0.0, b.left() + d.x()), top)});
            }
            FDrag = TDrag::None;
            FDragStarted = false;
            FModel.MoveComponents(moves);
        }
        break;
    case TDrag::Resize:
        if (started) {
            const QRectF r = ResizedBounds();
            FDrag = TDrag::None;
            FDragStarted = false;
            FModel.SetBounds(FPressed, r);
        }
        break;
    case TDrag::BandHeight:
        if (started) {
            const double h = BandHeightMm(FBand);
            FDrag = TDrag::None;
            FDragStarted = false;
            FModel.SetBandHeight(FBand, h);
        }
        break;
    case TDrag::Rubber:
        if (started) {
            const QRectF area = CreateRect();
            std::vector<TCompRef> sel = FRubberBase;
            for (int b = 0; b < int(FModel.Bands().size()); ++b)
                for (int i = 0; i < int(FModel.Band(b).Components.size()); ++i)
                    if (area.intersects(ComponentRect({b, i})) && std::find(sel.begin(), sel.end(), TCompRef{b, i}) == sel.end())
                        sel.push_back({b, i});
            FDrag = TDrag::None;
            FDragStarted = false;
            FModel.SetSelection(sel);
        }
        break;
    case TDrag::Create: {
        const QRectF r = CreateRect();
        FDrag = TDrag::None;
        FDragStarted = false;
        if (FBand >= 0 && FTool) {
            const QPointF at = ViewToBand(FBand, r.topLeft());
            QSizeF size;
            if (started && r.width() > 4 && r.height() > 4)
                size = QSizeF(std::max(FModel.GridSize, FModel.Snap(r.width() / k)), std::max(FModel.GridSize, FModel.Snap(r.height() / k)));
            FModel.AddComponent(*FTool, FBand, QPointF(std::max(0.0, FModel.Snap(at.x())), std::max(0.0, FModel.Snap(at.y()))), size);
            if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier)) SetTool(std::nullopt);   // Shift keeps the tool
            emit ToolDone();
        }
        break;
    }
    case TDrag::None:
        break;
    }
    FDrag = TDrag::None;
    FDragStarted = false;
    Repaint();
    Status();
}

void TReportDesignView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const TCompRef hit = ComponentAt(event->position());
    if (!hit.Valid()) return;
    switch (FModel.Component(hit).Kind) {
    case TComponentKind::SubReport: FModel.SetCurrentSubReport(FModel.Component(hit).Name); break;
    case TComponentKind::Label:
    case TComponentKind::Memo:
    case TComponentKind::Barcode:
    case TComponentKind::Expression: emit EditText(hit); break;
    default: break;
    }
}

void TReportDesignView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // The point under the mouse stays where it is.
        const QPointF at = event->position();
        const QPointF content = (at + ContentOffset()) / FZoom;
        SetZoom(FZoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
        horizontalScrollBar()->setValue(qRound(content.x() * FZoom - at.x()));
        verticalScrollBar()->setValue(qRound(content.y() * FZoom - at.y()));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void TReportDesignView::contextMenuEvent(QContextMenuEvent *event)
{
    const QPointF pos = event->pos();   // viewport coordinates, as every viewport event
    const TCompRef hit = ComponentAt(pos);
    if (hit.Valid() && !FModel.IsSelected(hit)) FModel.Select(hit);
    else if (!hit.Valid()) {
        const int band = BandAt(pos);
        if (band >= 0) FModel.SelectBand(band);
    }
    emit ContextMenu(event->globalPos());
}

// ---------------------------------------------------------------- keys

void TReportDesignView::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        if (FDrag != TDrag::None) {
            FDrag = TDrag::None;
            FDragStarted = false;
            viewport()->update();
        } else if (FTool) {
            SetTool(std::nullopt);
            emit ToolDone();
        } else if (!FModel.Selection().empty()) {
            FModel.SelectBand(FModel.Selection().front().Band);
        } else {
            FModel.SelectReport();
        }
        return;
    }
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && !FModel.Selection().empty()) {
        const bool fine = event->modifiers() & Qt::ControlModifier;
        const bool size = event->modifiers() & Qt::ShiftModifier;
        const double pixel = 1.0 / PxPerMm();
        const double step = fine || !FModel.SnapToGrid || FModel.GridSize <= 0 ? pixel : FModel.GridSize;
        const double dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        const double dy = key == Qt::Key_Up ? -step : key == Qt::Key_Down ? step : 0;
        if (size) FModel.ResizeSelection(dx, dy);
        else FModel.MoveSelection(dx, dy);
        return;
    }
    if (key == Qt::Key_Delete && !FModel.Selection().empty()) {
        FModel.DeleteSelection();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool TReportDesignView::focusNextPrevChild(bool next)
{
    // Tab walks through the components of the body in band order.
    std::vector<TCompRef> all;
    for (int b = 0; b < int(FModel.Bands().size()); ++b)
        for (int i = 0; i < int(FModel.Band(b).Components.size()); ++i) all.push_back({b, i});
    if (all.empty()) return QAbstractScrollArea::focusNextPrevChild(next);
    int at = -1;
    if (!FModel.Selection().empty()) at = int(std::find(all.begin(), all.end(), FModel.Selection().front()) - all.begin());
    const int n = int(all.size());
    at = at < 0 || at >= n ? (next ? 0 : n - 1) : (at + (next ? 1 : -1) + n) % n;
    FModel.Select(all[size_t(at)]);
    return true;
}

// ---------------------------------------------------------------- fields dropped from a data list

void TReportDesignView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(FieldMimeType)) event->acceptProposedAction();
}

void TReportDesignView::dragMoveEvent(QDragMoveEvent *event)
{
    bool onBar = false;
    const QPointF pos = event->position();
    if (event->mimeData()->hasFormat(FieldMimeType) && BandAt(pos, &onBar) >= 0 && !onBar) event->acceptProposedAction();
    else event->ignore();
}

void TReportDesignView::dropEvent(QDropEvent *event)
{
    const QStringList parts = QString::fromUtf8(event->mimeData()->data(FieldMimeType)).split('\t');
    const QPointF pos = event->position();
    bool onBar = false;
    const int band = BandAt(pos, &onBar);
    if (parts.size() < 2 || band < 0 || onBar) {
        event->ignore();
        return;
    }
    const QPointF at = ViewToBand(band, pos);
    FModel.AddField(band, parts[0], parts[1], FieldTypeFromName(parts.value(2)),
                    QPointF(std::max(0.0, FModel.Snap(at.x())), std::max(0.0, FModel.Snap(at.y()))));
    event->acceptProposedAction();
    setFocus();
}

// ---------------------------------------------------------------- status

void TReportDesignView::Status()
{
    auto mm = [](double v) { return QString::number(v, 'f', 2); };
    QString text;
    if (FDragStarted && FDrag == TDrag::BandHeight) {
        text = QString("%1: height %2 mm").arg(FModel.Bands()[size_t(FBand)].Caption, mm(BandHeightMm(FBand)));
    } else if (FModel.Selection().size() == 1 || (FDragStarted && (FDrag == TDrag::Move || FDrag == TDrag::Resize))) {
        const TCompRef r = FDrag == TDrag::None ? FModel.Selection().front() : FPressed;
        QRectF b = FModel.Bounds(r);
        if (FDragStarted && FDrag == TDrag::Move) b.translate(DragDelta());
        if (FDragStarted && FDrag == TDrag::Resize) b = ResizedBounds();
        text = QString("%1 (%2)   Left %3   Top %4   Width %5   Height %6 mm")
                   .arg(FModel.Component(r).Name, KindName(FModel.Component(r).Kind), mm(b.left()), mm(b.top()), mm(b.width()), mm(b.height()));
    } else if (FModel.Selection().size() > 1) {
        text = QString("%1 components selected").arg(FModel.Selection().size());
    } else if (FModel.InspectTarget() == TInspectTarget::Band) {
        text = QString("%1: height %2 mm").arg(FModel.Bands()[size_t(FModel.SelectedBand())].Caption, mm(FModel.Band(FModel.SelectedBand()).Height));
    }
    emit StatusText(text);
}
