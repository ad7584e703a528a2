#pragma once
// The design surface: the bands of the body being designed stacked as on the page, each with the bar below it
// that drags its height; rulers in millimetres along the top and down each band. The mouse places, selects
// (click, Shift/Ctrl click, rubber band), moves and resizes components, snapping to the grid; the arrow keys
// move the selection by a grid step (Ctrl: by a screen pixel) and, with Shift, size it. Fields dragged from a
// data list land as field components. Every change goes through the model, so it can be undone.

#include "ReportDesignModel.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <optional>

class TReportDesignView;

class TDesignRuler : public QWidget
{
    Q_OBJECT
public:
    TDesignRuler(TReportDesignView *view, Qt::Orientation orientation);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TReportDesignView *FView;
    Qt::Orientation FOrientation;
};

class TReportDesignView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // The mime type of a field dragged from a field list: "pipeline\tfield\ttype name".
    static const char *const FieldMimeType;

    explicit TReportDesignView(TReportDesignModel &model, QWidget *parent = nullptr);

    TReportDesignModel &Model() const { return FModel; }

    double Zoom() const { return FZoom; }
    void SetZoom(double zoom);   // 1.0 = actual size
    void ZoomToPageWidth();
    // The kind the next click places; none for the pointer.
    void SetTool(std::optional<TComponentKind> kind);
    std::optional<TComponentKind> Tool() const { return FTool; }
    bool ShowGrid() const { return FShowGrid; }
    void SetShowGrid(bool show);

    // Geometry in viewport pixels, for painting, rulers and tests.
    double PxPerMm() const;
    QRectF BandRect(int band) const;      // the band's area
    QRectF BandBarRect(int band) const;   // the bar below it
    QRectF ComponentRect(TCompRef ref) const;
    QPointF ViewToBand(int band, QPointF viewPos) const;   // mm within the band
    int BandAt(QPointF viewPos, bool *onBar = nullptr) const;   // -1 outside every band
    TCompRef ComponentAt(QPointF viewPos) const;                // the topmost one
    QPoint ContentOffset() const;
    // What a band's bar says: its caption, and for a detail band which rows it prints.
    QString BarCaption(int band) const;
    void EnsureVisible(const QRectF &viewRect);   // scrolls it into view when none of it shows

signals:
    void ToolDone();                        // a component was placed with the tool
    void StatusText(const QString &text);   // position and size while working
    void ContextMenu(const QPoint &globalPos);
    void ZoomChanged(double zoom);
    void MousePosition(const QString &text);   // where the mouse is: band and millimetres
    void EditText(TCompRef ref);               // a double click on a component that shows text

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TDesignRuler;
    enum class TDrag { None, Move, Resize, BandHeight, Rubber, Create };
    struct TLayout
    {
        std::vector<double> Top;   // content pixels of each band's area
        double Height = 0;         // of the whole stack
    };
    TLayout Layout() const;
    double BandHeightMm(int band) const;
    double Dpi() const;
    void ModelChanged();
    void Repaint();   // the surface and both rulers
    void UpdateScrollBars();
    int HandleAt(QPointF viewPos) const;   // of the single selected component; -1 when none
    static std::vector<QRectF> Handles(const QRectF &r);
    QPointF DragDelta() const;             // mm, snapped, of a move
    QRectF ResizedBounds() const;          // mm, of a resize
    QRectF CreateRect() const;             // view pixels, of a create drag
    void FinishDrag(QPointF pos);
    void PaintComponent(QPainter &p, const TReportComponent &c, QPointF bandOrigin, bool ghost);
    void PaintHandles(QPainter &p, const QRectF &r, bool anchor);
    void Status();
    const QImage &Picture(const QString &fileName);

    TReportDesignModel &FModel;
    TDesignRuler *FTopRuler, *FLeftRuler;
    double FZoom = 1.0;
    bool FShowGrid = true;
    std::optional<TComponentKind> FTool;

    TDrag FDrag = TDrag::None;
    bool FDragStarted = false;   // moved beyond the drag distance
    QPointF FPress, FCurrent;    // view pixels
    TCompRef FPressed;           // the component under the press (move, resize)
    QRectF FPressedBounds;       // its bounds at the press
    int FHandle = -1;
    int FBand = -1;              // band of a height drag or create drag
    double FBandHeight = 0;      // at the press
    std::vector<TCompRef> FRubberBase;   // selection kept by a Shift rubber band
    QHash<QString, QImage> FPictures;
};
