#pragma once
// The preview: a page viewer with its tool bar (pages, zoom, print, PDF and workbook export, text search), and the
// previewer window that shows it. Programs may register their own previewer window class (derived from
// TReportPreviewForm) for every preview of the process, and put the default back later.

#include "ReportDocument.h"

#include <QDialog>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;

class TReportViewer : public QScrollArea
{
    Q_OBJECT
public:
    explicit TReportViewer(QWidget *parent = nullptr);
    void SetDocument(const TReportDocument *doc);
    void SetPage(int index);   // 0-based
    int Page() const { return FPage; }
    void SetZoom(TZoomSetting setting, int percent = 100);
    TZoomSetting ZoomSetting() const { return FZoomSetting; }
    double ZoomPercent() const;   // the zoom in effect
    void SetHighlight(const QRectF &mm) { FHighlight = mm; Render(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Render();
    double Dpi() const;
    const TReportDocument *FDoc = nullptr;
    int FPage = 0;
    TZoomSetting FZoomSetting = TZoomSetting::PageWidth;
    int FPercent = 100;
    QLabel *FLabel;
    QRectF FHighlight;
};

class TReportPreview : public QWidget
{
    Q_OBJECT
public:
    enum TAction { paFirst, paPrior, paNext, paLast, paPrint, paWholePage, paPageWidth, paPercent100, paExportPdf,
                   paSearch, paClose, paExportXlsx, paCount };

    explicit TReportPreview(QWidget *parent = nullptr);

    void SetDocument(std::shared_ptr<const TReportDocument> doc);
    const TReportDocument *Document() const { return FDoc.get(); }

    int CurrentPage() const;   // 1-based; 0 without pages
    void GotoPage(int page);   // 1-based, clamped
    void First() { GotoPage(1); }
    void Prior() { GotoPage(CurrentPage() - 1); }
    void Next() { GotoPage(CurrentPage() + 1); }
    void Last();
    void SetZoomSetting(TZoomSetting setting);
    void SetZoomPercent(int percent);
    TReportViewer *Viewer() const { return FViewer; }

    bool CanPrint() const { return FCanPrint; }
    void SetCanPrint(bool canPrint);
    bool Print();       // the print dialog, then the printer; errors are shown
    bool ExportPdf();   // a save dialog, then the file; errors are shown
    bool ExportXlsx();  // the same for an Excel workbook of the pages' texts
    // Whether the pages left the preview (printed or saved as PDF) since the document was set.
    bool Printed() const { return FPrinted; }
    // Finds the text from the page after the last find (case-insensitive); false when it is nowhere.
    bool FindText(const QString &text);

    QToolBar *ToolBar() const { return FToolBar; }
    QAction *Action(TAction a) const { return FActions[a]; }
    QLineEdit *PageEdit() const { return FPageEdit; }
    QLineEdit *ZoomEdit() const { return FZoomEdit; }
    QLineEdit *SearchEdit() const { return FSearchEdit; }

    // The preview's keys: Esc closes, Page Up and Page Down turn pages, Ctrl with Home / Page Up goes to the
    // first page and with End / Page Down to the last; arrows scroll. True when the key was used.
    bool HandleKey(QKeyEvent *event);

signals:
    void CloseRequested();
    void PageChanged(int page, int count);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateControls();
    bool ExportFile(const QString &caption, const QString &suffix, const QString &filter,
                    const std::function<void(const TReportDocument &, const QString &)> &write);
    std::shared_ptr<const TReportDocument> FDoc;
    TReportViewer *FViewer;
    QToolBar *FToolBar;
    QAction *FActions[paCount];
    QLineEdit *FPageEdit, *FZoomEdit, *FSearchEdit;
    QLabel *FPageCountLabel;
    bool FCanPrint = true;
    bool FPrinted = false;
    int FFoundPage = 0;
    int FFoundOp = -1;
};

class TReportPreviewForm : public QDialog
{
    Q_OBJECT
public:
    explicit TReportPreviewForm(QWidget *parent = nullptr);
    // Hands the pages to the viewer; the caption becomes the document's name when it has one.
    virtual void Init(std::shared_ptr<const TReportDocument> doc, TZoomSetting zoom);
    TReportPreview *Preview() const { return FPreview; }
    QStatusBar *StatusBar() const { return FStatusBar; }
    bool CanPrint() const;
    void SetCanPrint(bool canPrint);
    bool Printed() const { return FPreview->Printed(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TReportPreview *FPreview;
    QStatusBar *FStatusBar;
    QLabel *FStatusPanel;
};

using TPreviewFormClass = std::function<std::unique_ptr<TReportPreviewForm>()>;
// The previewer window class every preview of the process uses; an empty one restores the engine's own.
void RegisterPreviewFormClass(TPreviewFormClass formClass);
TPreviewFormClass PreviewFormClass();
std::unique_ptr<TReportPreviewForm> CreatePreviewForm();
