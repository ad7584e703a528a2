#include "ReportPreview.h"

#include "Dialogs.h"
#include "Report.h"
#include "ReportIcons.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------- viewer

TReportViewer::TReportViewer(QWidget *parent) : QScrollArea(parent), FLabel(new QLabel)
{
    FLabel->setAlignment(Qt::AlignCenter);
    setWidget(FLabel);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
}

void TReportViewer::SetDocument(const TReportDocument *doc)
{
    FDoc = doc;
    FPage = 0;
    FHighlight = QRectF();
    Render();
}

void TReportViewer::SetPage(int index)
{
    FPage = index;
    FHighlight = QRectF();
    Render();
    verticalScrollBar()->setValue(0);
}

void TReportViewer::SetZoom(TZoomSetting setting, int percent)
{
    FZoomSetting = setting;
    FPercent = std::clamp(percent, 10, 800);
    Render();
}

double TReportViewer::Dpi() const
{
    const double screen = logicalDpiX() > 0 ? logicalDpiX() : 96;
    if (!FDoc) return screen;
    const QSize area = maximumViewportSize() - QSize(24, 24);
    const double byWidth = area.width() / (FDoc->PaperWidth / 25.4);
    const double byHeight = area.height() / (FDoc->PaperHeight / 25.4);
    switch (FZoomSetting) {
    case TZoomSetting::PageWidth: return std::max(10.0, byWidth);
    case TZoomSetting::WholePage: return std::max(10.0, std::min(byWidth, byHeight));
    case TZoomSetting::Percent100: return screen * FPercent / 100.0;
    }
    return screen;
}

double TReportViewer::ZoomPercent() const
{
    const double screen = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return Dpi() / screen * 100.0;
}

void TReportViewer::Render()
{
    if (!FDoc || FDoc->PageCount() == 0) {
        FLabel->setPixmap(QPixmap());
        FLabel->resize(0, 0);
        return;
    }
    const double dpi = Dpi();
    QImage img = FDoc->RenderPage(FPage, dpi);
    if (!FHighlight.isNull()) {
        QPainter p(&img);
        const double k = dpi / 25.4;
        p.fillRect(QRectF(FHighlight.x() * k, FHighlight.y() * k, FHighlight.width() * k, FHighlight.height() * k),
                   QColor(255, 200, 0, 90));
    }
    FLabel->setPixmap(QPixmap::fromImage(img));
    FLabel->resize(img.size());
}

void TReportViewer::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (FZoomSetting != TZoomSetting::Percent100) Render();
}

// ---------------------------------------------------------------- preview

TReportPreview::TReportPreview(QWidget *parent) : QWidget(parent)
{
    FToolBar = new QToolBar(this);
    FViewer = new TReportViewer(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FToolBar);
    layout->addWidget(FViewer, 1);

    auto add = [&](TAction a, const QString &text, TReportIcon icon, auto slot) {
        FActions[a] = FToolBar->addAction(ReportIcon(icon), text);
        connect(FActions[a], &QAction::triggered, this, slot);
    };
    add(paFirst, "First Page", TReportIcon::First, [this] { First(); });
    add(paPrior, "Prior Page", TReportIcon::Prior, [this] { Prior(); });
    FPageEdit = new QLineEdit(this);
    FPageEdit->setMaximumWidth(50);
    FPageEdit->setValidator(new QIntValidator(1, 999999, FPageEdit));
    FToolBar->addWidget(FPageEdit);
    FPageCountLabel = new QLabel(this);
    FToolBar->addWidget(FPageCountLabel);
    connect(FPageEdit, &QLineEdit::returnPressed, this, [this] { GotoPage(FPageEdit->text().toInt()); });
    add(paNext, "Next Page", TReportIcon::Next, [this] { Next(); });
    add(paLast, "Last Page", TReportIcon::Last, [this] { Last(); });
    FToolBar->addSeparator();
    add(paWholePage, "Whole Page", TReportIcon::WholePage, [this] { SetZoomSetting(TZoomSetting::WholePage); });
    add(paPageWidth, "Page Width", TReportIcon::PageWidth, [this] { SetZoomSetting(TZoomSetting::PageWidth); });
    add(paPercent100, "100 %", TReportIcon::ActualSize, [this] { SetZoomPercent(100); });
    FZoomEdit = new QLineEdit(this);
    FZoomEdit->setMaximumWidth(50);
    FZoomEdit->setValidator(new QIntValidator(10, 800, FZoomEdit));
    FToolBar->addWidget(FZoomEdit);
    connect(FZoomEdit, &QLineEdit::returnPressed, this, [this] { SetZoomPercent(FZoomEdit->text().toInt()); });
    FToolBar->addSeparator();
    add(paPrint, "Print", TReportIcon::Print, [this] { Print(); });
    add(paExportPdf, "Save as PDF", TReportIcon::Pdf, [this] { ExportPdf(); });
    add(paExportXlsx, "Save as Excel Workbook", TReportIcon::Workbook, [this] { ExportXlsx(); });
    FToolBar->addSeparator();
    FSearchEdit = new QLineEdit(this);
    FSearchEdit->setPlaceholderText("Find text");
    FSearchEdit->setMaximumWidth(160);
    FToolBar->addWidget(FSearchEdit);
    add(paSearch, "Find", TReportIcon::Find, [this] {
        if (!FSearchEdit->text().isEmpty() && !FindText(FSearchEdit->text()))
            MessageDlg(QString("\"%1\" was not found.").arg(FSearchEdit->text()), mtInformation, mbOK, this);
    });
    connect(FSearchEdit, &QLineEdit::returnPressed, FActions[paSearch], &QAction::trigger);
    FToolBar->addSeparator();
    add(paClose, "Close", TReportIcon::Close, [this] { emit CloseRequested(); });
    setFocusPolicy(Qt::StrongFocus);
    UpdateControls();
}

void TReportPreview::SetDocument(std::shared_ptr<const TReportDocument> doc)
{
    FDoc = std::move(doc);
    FViewer->SetDocument(FDoc.get());
    FFoundPage = 0;
    FFoundOp = -1;
    FPrinted = false;
    UpdateControls();
}

int TReportPreview::CurrentPage() const { return FDoc && FDoc->PageCount() > 0 ? FViewer->Page() + 1 : 0; }

void TReportPreview::GotoPage(int page)
{
    if (!FDoc || FDoc->PageCount() == 0) return;
    page = std::clamp(page, 1, FDoc->PageCount());
    if (page != CurrentPage()) FViewer->SetPage(page - 1);
    UpdateControls();
}

void TReportPreview::Last()
{
    if (FDoc) GotoPage(FDoc->PageCount());
}

void TReportPreview::SetZoomSetting(TZoomSetting setting)
{
    FViewer->SetZoom(setting, 100);
    UpdateControls();
}

void TReportPreview::SetZoomPercent(int percent)
{
    FViewer->SetZoom(TZoomSetting::Percent100, percent);
    UpdateControls();
}

void TReportPreview::SetCanPrint(bool canPrint)
{
    FCanPrint = canPrint;
    FActions[paPrint]->setVisible(canPrint);
    FActions[paExportPdf]->setVisible(canPrint);   // a PDF is a printout by another road
    UpdateControls();
}

void TReportPreview::UpdateControls()
{
    const int count = FDoc ? FDoc->PageCount() : 0;
    const int page = CurrentPage();
    FPageEdit->setText(QString::number(page));
    FPageCountLabel->setText(QString(" of %1 ").arg(count));
    FZoomEdit->setText(QString::number(qRound(FViewer->ZoomPercent())));
    FActions[paFirst]->setEnabled(page > 1);
    FActions[paPrior]->setEnabled(page > 1);
    FActions[paNext]->setEnabled(page < count);
    FActions[paLast]->setEnabled(page < count);
    FActions[paPrint]->setEnabled(FCanPrint && count > 0);
    FActions[paExportPdf]->setEnabled(FCanPrint && count > 0);
    FActions[paExportXlsx]->setEnabled(count > 0);
    emit PageChanged(page, count);
}

bool TReportPreview::Print()
{
    if (!FCanPrint || !FDoc) return false;
    try {
        if (!PrintDocument(*FDoc, true, this)) return false;
        FPrinted = true;
        return true;
    } catch (const EReportError &e) {
        MessageDlg(e.Message(), mtError, mbOK, this);
        return false;
    }
}

bool TReportPreview::ExportPdf()
{
    if (!FCanPrint) return false;
    // A PDF counts as printed (it can go to the payer); a workbook of the texts does not.
    const bool saved = ExportFile("Save as PDF", "pdf", "PDF Files (*.pdf)",
                                  [](const TReportDocument &doc, const QString &file) { doc.ExportToPdf(file); });
    if (saved) FPrinted = true;
    return saved;
}

bool TReportPreview::ExportXlsx()
{
    return ExportFile("Save as Excel Workbook", "xlsx", "Excel Workbooks (*.xlsx)",
                      [](const TReportDocument &doc, const QString &file) { doc.ExportToXlsx(file); });
}

bool TReportPreview::ExportFile(const QString &caption, const QString &suffix, const QString &filter,
                                const std::function<void(const TReportDocument &, const QString &)> &write)
{
    if (!FDoc) return false;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString name = FDoc->DocumentName.isEmpty() ? QString("Report") : FDoc->DocumentName;
    QFileDialog dialog(this, caption, folder + "/" + name + "." + suffix, filter + ";;All Files (*.*)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (ShowModal(dialog) != mrOk || dialog.selectedFiles().isEmpty()) return false;
    try {
        write(*FDoc, dialog.selectedFiles().first());
        return true;
    } catch (const EReportError &e) {
        MessageDlg(e.Message(), mtError, mbOK, this);
        return false;
    }
}

bool TReportPreview::FindText(const QString &text)
{
    if (!FDoc || FDoc->PageCount() == 0 || text.isEmpty()) return false;
    const int pages = FDoc->PageCount();
    int page = FFoundOp < 0 ? FViewer->Page() : FFoundPage;
    int from = FFoundOp + 1;
    for (int n = 0; n <= pages; ++n, page = (page + 1) % pages, from = 0) {
        const auto &ops = FDoc->Pages[size_t(page)].Ops;
        for (int i = from; i < int(ops.size()); ++i)
            if (ops[size_t(i)].Kind == TDrawKind::Text && ops[size_t(i)].Text.contains(text, Qt::CaseInsensitive)) {
                FFoundPage = page;
                FFoundOp = i;
                GotoPage(page + 1);
                FViewer->SetHighlight(ops[size_t(i)].Rect);
                return true;
            }
    }
    FFoundOp = -1;
    return false;
}

bool TReportPreview::HandleKey(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    QScrollBar *v = FViewer->verticalScrollBar();
    QScrollBar *h = FViewer->horizontalScrollBar();
    switch (event->key()) {
    case Qt::Key_Escape: emit CloseRequested(); return true;
    case Qt::Key_PageUp: ctrl ? First() : Prior(); return true;
    case Qt::Key_PageDown: ctrl ? Last() : Next(); return true;
    case Qt::Key_Home: if (ctrl) { First(); return true; } v->setValue(v->minimum()); return true;
    case Qt::Key_End: if (ctrl) { Last(); return true; } v->setValue(v->maximum()); return true;
    case Qt::Key_Up: v->setValue(v->value() - v->singleStep()); return true;
    case Qt::Key_Down: v->setValue(v->value() + v->singleStep()); return true;
    case Qt::Key_Left: h->setValue(h->value() - h->singleStep()); return true;
    case Qt::Key_Right: h->setValue(h->value() + h->singleStep()); return true;
    default: return false;
    }
}

void TReportPreview::keyPressEvent(QKeyEvent *event)
{
    if (!HandleKey(event)) QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- previewer window

TReportPreviewForm::TReportPreviewForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Print Preview");
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    FPreview = new TReportPreview(this);
    FStatusBar = new QStatusBar(this);
    FStatusPanel = new QLabel(FStatusBar);
    FStatusPanel->setFixedWidth(275);
    FStatusBar->addWidget(FStatusPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FPreview, 1);
    layout->addWidget(FStatusBar);
    connect(FPreview, &TReportPreview::CloseRequested, this, &QDialog::accept);
    connect(FPreview, &TReportPreview::PageChanged, this,
            [this](int page, int count) { FStatusPanel->setText(QString("Page %1 of %2").arg(page).arg(count)); });
    resize(900, 1000);
}

void TReportPreviewForm::Init(std::shared_ptr<const TReportDocument> doc, TZoomSetting zoom)
{
    if (doc && !doc->DocumentName.isEmpty()) setWindowTitle(doc->DocumentName);
    FPreview->SetDocument(std::move(doc));
    FPreview->SetZoomSetting(zoom);
}

bool TReportPreviewForm::CanPrint() const { return FPreview->CanPrint(); }

void TReportPreviewForm::SetCanPrint(bool canPrint) { FPreview->SetCanPrint(canPrint); }

void TReportPreviewForm::keyPressEvent(QKeyEvent *event)
{
    // Every key goes to the preview first (Esc closes through it).
    if (!FPreview->HandleKey(event)) QDialog::keyPressEvent(event);
}

namespace {
TPreviewFormClass &FormClass()
{
    static TPreviewFormClass c;
    return c;
}
} // namespace

void RegisterPreviewFormClass(TPreviewFormClass formClass) { FormClass() = std::move(formClass); }

TPreviewFormClass PreviewFormClass() { return FormClass(); }

std::unique_ptr<TReportPreviewForm> CreatePreviewForm()
{
    if (FormClass()) return FormClass()();
    return std::make_unique<TReportPreviewForm>(QApplication::activeWindow());
}
