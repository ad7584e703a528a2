#pragma once
// A generated report: pages holding draw operations in millimetres from the paper's top left corner.
// The same pages are painted on the preview, the printer and PDF, and read by the spreadsheet export.

#include "ReportTemplate.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <vector>

class QPainter;

enum class TDrawKind { Text, Line, Rect, RoundRect, Ellipse, Image, CheckBox };

struct TDrawOp
{
    TDrawKind Kind = TDrawKind::Text;
    QRectF Rect;            // mm; a line runs from Rect's top left to its bottom right
    QString Text;
    TReportFont Font;
    THAlign Align = THAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    QColor PenColor = Qt::black;
    double PenWidth = 0;    // points; 0 draws no outline
    TPenStyle PenStyle = TPenStyle::Solid;
    QColor BrushColor;      // invalid: not filled
    QImage Image;
    TImageMode ImageMode = TImageMode::KeepAspect;
    bool Checked = false;
    QVariant Value;         // the value behind a text, for the spreadsheet export
    QString DisplayFormat;  // its pattern
    QString Component;      // the template component (or band) that made it
};

// The outline and fill of a shape component in a rectangle (mm).
TDrawOp ShapeDrawOp(const TReportComponent &shape, const QRectF &rect);

struct TReportPage
{
    int AbsoluteNo = 0;     // 1-based over the document
    int PageNo = 0;         // 1-based within its page set (groups may restart numbering)
    int PageCount = 0;      // pages of its page set
    std::vector<TDrawOp> Ops;

    // Test and search helpers: the text operations whose text equals (or contains) the given text.
    std::vector<const TDrawOp *> FindText(const QString &text, bool contains = false) const;
    QStringList Texts() const;   // in drawing order
};

class TReportDocument
{
public:
    QString DocumentName;
    double PaperWidth = 215.9;   // as oriented
    double PaperHeight = 279.4;
    std::vector<TReportPage> Pages;

    int PageCount() const { return int(Pages.size()); }

    // Paints one page; the painter's origin is the paper's top left corner, dpi the device's resolution.
    static void PaintPage(QPainter &painter, const TReportPage &page, double dpiX, double dpiY);
    // The page as a picture at the given resolution (white paper).
    QImage RenderPage(int index, double dpi) const;

    // Throws EReportError when the file cannot be written.
    void ExportToPdf(const QString &fileName) const;
    // The paper as oriented, without margins: for PDF and the printer.
    QPageLayout PageLayout() const;
    // The pages' texts as a workbook: one column per text position, one row per line of text, numbers and
    // dates as values, A4 paper. Throws EReportError when the file cannot be written.
    void ExportToXlsx(const QString &fileName) const;
};
