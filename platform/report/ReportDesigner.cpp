#include "ReportDesigner.h"

#include "Dialogs.h"
#include "ReportDesignView.h"
#include "ReportInspector.h"
#include "ReportPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char *const ClipboardMime = "application/x-velmora-report-components";
const double ZoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};

// A template with nothing in it yet gets a detail band one can draw into.
TReportTemplate Startable(TReportTemplate t)
{
    bool empty = t.Body.Detail.IsEmpty() && t.Body.Title.IsEmpty() && t.Body.Summary.IsEmpty() && t.Body.Groups.empty() &&
                 t.PageHeader.IsEmpty() && t.PageFooter.IsEmpty();
    if (empty) t.Body.Detail.Height = 10;
    return t;
}

QString PaletteText(TComponentKind kind)
{
    switch (kind) {
    case TComponentKind::Text: return "Field";
    case TComponentKind::SystemVariable: return "System";
    case TComponentKind::CheckBox: return "Check";
    case TComponentKind::SubReport: return "Sub-report";
    default: return TemplateEnumNames<TComponentKind>()[int(kind)];
    }
}

QString PaletteTip(TComponentKind kind)
{
    switch (kind) {
    case TComponentKind::Label: return "Label: a fixed caption";
    case TComponentKind::Text: return "Field: the value of one field of a data pipeline";
    case TComponentKind::Memo: return "Memo: several lines of text, or a memo field";
    case TComponentKind::Variable: return "Variable: a value its OnCalc script computes";
    case TComponentKind::Expression: return "Expression: the value of a script expression";
    case TComponentKind::SystemVariable: return "System variable: page number, page count, print date and time";
    case TComponentKind::Calc: return "Calculation: sum, count, minimum, maximum or average of a field";
    case TComponentKind::Line: return "Line";
    case TComponentKind::Shape: return "Shape: rectangle, rounded rectangle or ellipse";
    case TComponentKind::Image: return "Image: a picture file, or a picture field";
    case TComponentKind::CheckBox: return "Check box, fixed or from a field";
    case TComponentKind::Barcode: return "Barcode (Code 39, Code 128)";
    case TComponentKind::SubReport: return "Sub-report: its own bands over a (linked) data pipeline";
    }
    return {};
}

} // namespace

TReportDesigner::TReportDesigner(TReport &report, QWidget *parent) : QDialog(parent), FReport(report)
{
    setWindowTitle("Report Editor");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1200, 820);
    FModel.Load(Startable(report.Template));

    const TFieldProvider provider = [this](const QString &name) { return PipelineFields(name); };
    DesignView = new TReportDesignView(FModel, this);
    Inspector = new TReportInspector(FModel, this);
    Inspector->SetFieldLister([this](const QString &pipeline) { return FieldNames(pipeline); });
    Inspector->SetPipelineLister([this] { return AllPipelines(); });
    DataTree = new TFieldTree(this);
    DataPage = new TDataPage(FModel, provider, report.DataPipelineNames(), this);
    CodePage = new TCodePage(FModel, this);
    BuildActions();

    Pages = new QTabWidget(this);
    Pages->tabBar()->setChangeCurrentOnDrag(true);   // a field dragged from the data page can reach a band
    auto *design = new QWidget(this);
    BuildDesignPage(design);
    Pages->addTab(design, "Design");
    Pages->addTab(DataPage, "Data");
    Pages->addTab(CodePage, "Code");
    auto *previewPage = new QWidget(this);
    Preview = new TReportPreview(previewPage);
    Preview->SetCanPrint(true);
    PreviewError = new QLabel(previewPage);
    PreviewError->setWordWrap(true);
    PreviewError->setStyleSheet("color: darkred; padding: 6px");
    PreviewError->hide();
    auto *pl = new QVBoxLayout(previewPage);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(PreviewError);
    pl->addWidget(Preview, 1);
    Pages->addTab(previewPage, "Preview");
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    FPositionLabel = new QLabel(StatusBar);
    FModifiedLabel = new QLabel(StatusBar);
    StatusBar->addPermanentWidget(FPositionLabel);
    StatusBar->addPermanentWidget(FModifiedLabel);

    auto *bar = new QMenuBar(this);
    QMenu *file = bar->addMenu("&File");
    file->addAction(actSave);
    file->addSeparator();
    file->addAction(actClose);
    QMenu *edit = bar->addMenu("&Edit");
    edit->addActions({actUndo, actRedo});
    edit->addSeparator();
    edit->addActions({actCut, actCopy, actPaste, actDelete, actSelectAll});
    edit->addSeparator();
    edit->addActions({actBringToFront, actSendToBack});
    QMenu *rep = bar->addMenu("&Report");
    rep->addActions({actPageHeader, actTitle, actSummary, actPageFooter});
    rep->addSeparator();
    rep->addActions({actAddGroup, actDeleteGroup, actAddChild, actDeleteChild});
    QMenu *view = bar->addMenu("&View");
    view->addActions({actGrid, actSnap});
    QMenu *gridSize = view->addMenu("Grid &Size");
    auto *gridGroup = new QActionGroup(this);
    for (double mm : {0.5, 1.0, 2.0, 2.5, 5.0}) {
        QAction *a = gridSize->addAction(QString("%1 mm").arg(mm));
        a->setCheckable(true);
        a->setChecked(mm == FModel.GridSize);
        gridGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, mm] { FModel.GridSize = mm; DesignView->viewport()->update(); });
    }
    view->addSeparator();
    view->addActions({actZoomIn, actZoomOut, actZoom100, actZoomWidth});
    QMenu *align = bar->addMenu("&Align");
    for (auto &[kind, a] : AlignActions) align->addAction(a);
    QMenu *size = bar->addMenu("&Size");
    for (auto &[kind, a] : SizeActions) size->addAction(a);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setMenuBar(bar);
    layout->addWidget(Pages, 1);
    layout->addWidget(StatusBar);

    FContextMenu = new QMenu(this);
    FContextMenu->addActions({actCut, actCopy, actPaste, actDelete});
    FContextMenu->addSeparator();
    FContextMenu->addActions({actBringToFront, actSendToBack});
    FContextMenu->addSeparator();
    FContextMenu->addActions({actAddChild, actDeleteChild, actDeleteGroup});

    connect(Pages, &QTabWidget::currentChanged, this, &TReportDesigner::PageChanged);
    connect(Preview, &TReportPreview::CloseRequested, this, [this] { Pages->setCurrentIndex(pgDesign); });
    connect(DesignView, &TReportDesignView::StatusText, StatusBar, [this](const QString &t) { StatusBar->showMessage(t); });
    connect(DesignView, &TReportDesignView::ToolDone, this, [this] { PointerAction->setChecked(true); });
    connect(DesignView, &TReportDesignView::ContextMenu, this, &TReportDesigner::ShowContextMenu);
    connect(DesignView, &TReportDesignView::ZoomChanged, this, [this] { UpdateZoomBox(); });
    connect(DesignView, &TReportDesignView::MousePosition, FPositionLabel, &QLabel::setText);
    connect(DesignView, &TReportDesignView::EditText, this, [this](TCompRef ref) {
        const TReportComponent &c = FModel.Component(ref);
        const bool expression = c.Kind == TComponentKind::Expression;
        const QString prop = expression ? "Expression" : "Text";
        QString text = FModel.ComponentProperty(ref, prop).toString();
        const QStringList insertables =
            expression ? ExpressionInsertables(AllPipelines(), [this](const QString &pipeline) { return FieldNames(pipeline); })
                       : QStringList();
        if (EditLongText(this, QString("%1.%2").arg(c.Name, prop), text,
                         expression ? ExpressionSyntaxError : std::function<QString(const QString &)>(), insertables) &&
            !FModel.SetComponentProperty(ref, prop, text))
            MessageDlg(FModel.LastError(), mtError, mbOK, this);
    });
    connect(DataPage, &TDataPage::FieldsChanged, this, [this] {
        FFieldCache.clear();
        FillDataTree();
    });
    FModel.AddListener([this](bool changed) {
        UpdateActions();
        if (changed) {
            UpdateBodies();
            FModifiedLabel->setText(FModel.Modified() ? "Modified" : QString());
        }
    });
    FillDataTree();
    UpdateBodies();
    UpdateActions();
    DesignView->setFocus();
}

TReportDesigner::~TReportDesigner()
{
    // The windows go while the model they write into still exists (closing moves the focus, and an editor
    // that loses it writes its value).
    hide();
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void TReportDesigner::BuildActions()
{
    auto make = [this](const QString &text, QKeySequence key, auto slot, bool viewOnly = false) {
        auto *a = new QAction(text, this);
        if (!key.isEmpty()) a->setShortcut(key);
        // Editing keys belong to the design surface, so text fields keep their own Ctrl+C, Delete ...
        if (viewOnly) {
            a->setShortcutContext(Qt::WidgetShortcut);
            DesignView->addAction(a);
        } else {
            addAction(a);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    actSave = make("&Save", QKeySequence::Save, [this] { Save(); });
    actClose = make("&Close", QKeySequence(), [this] { done(mrClose); });
    actUndo = make("&Undo", QKeySequence::Undo, [this] { CommitEdits(); FModel.Undo(); }, true);
    actRedo = make("&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { CommitEdits(); FModel.Redo(); }, true);
    // Undo and redo work on the data and code pages as on the design surface; a text field keeps its own.
    for (QAction *a : {actUndo, actRedo}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        DataPage->addAction(a);
        CodePage->addAction(a);
    }
    actCut = make("Cu&t", QKeySequence::Cut, [this] {
        actCopy->trigger();
        FModel.DeleteSelection();
    }, true);
    actCopy = make("&Copy", QKeySequence::Copy, [this] {
        if (FModel.Selection().empty()) return;
        auto *data = new QMimeData;
        data->setData(ClipboardMime, FModel.CopySelection());
        QApplication::clipboard()->setMimeData(data);
        UpdateActions();
    }, true);
    actPaste = make("&Paste", QKeySequence::Paste, [this] {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        if (data && data->hasFormat(ClipboardMime)) FModel.Paste(data->data(ClipboardMime), TargetBand());
    }, true);
    actDelete = make("&Delete", QKeySequence::Delete, [this] { FModel.DeleteSelection(); }, true);
    actSelectAll = make("Select &All", QKeySequence::SelectAll, [this] { FModel.SelectAll(); }, true);
    actBringToFront = make("Bring to &Front", QKeySequence(), [this] { FModel.BringToFront(); });
    actSendToBack = make("Send to &Back", QKeySequence(), [this] { FModel.SendToBack(); });

    auto bandToggle = [&](const QString &text, TBandKind kind) {
        QAction *a = make(text, QKeySequence(), [this, kind](bool on) {
            if (on || FModel.Band(FModel.FindBand({kind, -1, {}})).Components.empty() ||
                MessageDlg("The band and the components on it will be removed.", mtConfirmation, mbOKCancel, this) == mrOk)
                FModel.SetBandShown(kind, on);
            UpdateActions();
        });
        a->setCheckable(true);
        return a;
    };
    actPageHeader = bandToggle("Page &Header", TBandKind::PageHeader);
    actTitle = bandToggle("&Title", TBandKind::Title);
    actSummary = bandToggle("&Summary", TBandKind::Summary);
    actPageFooter = bandToggle("Page &Footer", TBandKind::PageFooter);
    actAddGroup = make("Add &Group...", QKeySequence(), [this] {
        QInputDialog dlg(this);
        dlg.setWindowTitle("Add Group");
        const bool data = !FModel.CurrentBody().Pipeline.isEmpty();
        dlg.setLabelText(data ? QString("Break on the field of %1:").arg(FModel.CurrentBody().Pipeline)
                              : QString("Break on the field (its pipeline becomes the rows the detail band prints):"));
        dlg.setComboBoxItems(GroupFieldChoices());
        dlg.setComboBoxEditable(true);
        while (ShowModal(dlg) == mrOk)
            if (AddGroup(dlg.textValue())) break;
    });
    actDeleteGroup = make("Delete G&roup", QKeySequence(), [this] {
        const int band = FModel.SelectedBand();
        if (band < 0) return;
        const TBandId id = FModel.Bands()[size_t(band)].Id;
        if (id.Group < 0 || !id.Child.empty()) return;
        if (MessageDlg("Delete the group with its header and footer bands?", mtConfirmation, mbOKCancel, this) == mrOk) FModel.DeleteGroup(id.Group);
    });
    actAddChild = make("Add &Child Band", QKeySequence(), [this] { FModel.AddChildBand(FModel.SelectedBand()); });
    actDeleteChild = make("Delete Child Band", QKeySequence(), [this] {
        if (FModel.Band(FModel.SelectedBand()).Components.empty() ||
            MessageDlg("The band and the components on it will be removed.", mtConfirmation, mbOKCancel, this) == mrOk)
            FModel.DeleteChildBand(FModel.SelectedBand());
    });

    actGrid = make("Show &Grid", QKeySequence(), [this](bool on) { DesignView->SetShowGrid(on); });
    actGrid->setCheckable(true);
    actGrid->setChecked(true);
    actSnap = make("S&nap to Grid", QKeySequence(), [this](bool on) { FModel.SnapToGrid = on; });
    actSnap->setCheckable(true);
    actSnap->setChecked(FModel.SnapToGrid);
    actZoomIn = make("Zoom &In", QKeySequence::ZoomIn, [this] { DesignView->SetZoom(DesignView->Zoom() * 1.25); UpdateZoomBox(); });
    actZoomOut = make("Zoom &Out", QKeySequence::ZoomOut, [this] { DesignView->SetZoom(DesignView->Zoom() * 0.8); UpdateZoomBox(); });
    actZoom100 = make("&Actual Size", QKeySequence(), [this] { DesignView->SetZoom(1.0); UpdateZoomBox(); });
    actZoomWidth = make("Page &Width", QKeySequence(), [this] { DesignView->ZoomToPageWidth(); UpdateZoomBox(); });

    const std::pair<TAlignKind, const char *> aligns[] = {
        {TAlignKind::Lefts, "Align &Left Edges"}, {TAlignKind::HCenters, "Align Horizontal &Centers"},
        {TAlignKind::Rights, "Align &Right Edges"}, {TAlignKind::Tops, "Align &Tops"},
        {TAlignKind::VCenters, "Align &Vertical Centers"}, {TAlignKind::Bottoms, "Align &Bottoms"},
        {TAlignKind::CenterInBand, "Center in &Band"}, {TAlignKind::SpaceHorizontally, "Space Equally &Horizontally"},
        {TAlignKind::SpaceVertically, "Space Equally V&ertically"}};
    for (const auto &[kind, text] : aligns) AlignActions[kind] = make(text, QKeySequence(), [this, kind] { FModel.Align(kind); });
    const std::pair<TSizeKind, const char *> sizes[] = {
        {TSizeKind::GrowWidth, "Grow to Largest &Width"}, {TSizeKind::ShrinkWidth, "Shrink to Smallest W&idth"},
        {TSizeKind::GrowHeight, "Grow to Largest &Height"}, {TSizeKind::ShrinkHeight, "Shrink to Smallest H&eight"}};
    for (const auto &[kind, text] : sizes) SizeActions[kind] = make(text, QKeySequence(), [this, kind] { FModel.Size(kind); });

    FPaletteGroup = new QActionGroup(this);
    PointerAction = new QAction("Select", this);
    PointerAction->setCheckable(true);
    PointerAction->setChecked(true);
    PointerAction->setToolTip("Select, move and size components");
    FPaletteGroup->addAction(PointerAction);
    connect(PointerAction, &QAction::triggered, this, [this] { DesignView->SetTool(std::nullopt); });
    for (int k = 0; k <= int(TComponentKind::SubReport); ++k) {
        const auto kind = TComponentKind(k);
        auto *a = new QAction(PaletteText(kind), this);
        a->setCheckable(true);
        a->setToolTip(PaletteTip(kind) + " (click or drag on a band; Shift keeps the tool)");
        FPaletteGroup->addAction(a);
        PaletteActions[kind] = a;
        connect(a, &QAction::triggered, this, [this, kind] {
            DesignView->SetTool(kind);
            DesignView->setFocus();
        });
    }
}

void TReportDesigner::BuildDesignPage(QWidget *page)
{
    FPalette = new QToolBar(page);
    FPalette->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FPalette->addAction(PointerAction);
    FPalette->addSeparator();
    for (auto &[kind, a] : PaletteActions) FPalette->addAction(a);

    auto *tools = new QToolBar(page);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addActions({actUndo, actRedo});
    tools->addSeparator();
    const std::pair<TAlignKind, const char *> shortAlign[] = {{TAlignKind::Lefts, "Lefts"}, {TAlignKind::HCenters, "Centers"},
                                                              {TAlignKind::Rights, "Rights"}, {TAlignKind::Tops, "Tops"},
                                                              {TAlignKind::VCenters, "Middles"}, {TAlignKind::Bottoms, "Bottoms"}};
    for (const auto &[kind, text] : shortAlign) {
        QAction *a = tools->addAction(text);
        a->setToolTip(AlignActions[kind]->text().remove('&'));
        connect(a, &QAction::triggered, AlignActions[kind], &QAction::trigger);
    }
    tools->addSeparator();
    BodyBox = new QComboBox(page);
    BodyBox->setToolTip("The report, or a sub-report whose bands are designed");
    BodyBox->setMinimumContentsLength(14);
    tools->addWidget(new QLabel(" Design: ", page));
    tools->addWidget(BodyBox);
    tools->addSeparator();
    ZoomBox = new QComboBox(page);
    ZoomBox->setEditable(true);
    for (double z : ZoomSteps) ZoomBox->addItem(QString("%1%").arg(int(z * 100)));
    ZoomBox->addItem("Page Width");
    tools->addWidget(new QLabel(" Zoom: ", page));
    tools->addWidget(ZoomBox);
    connect(ZoomBox, &QComboBox::textActivated, this, [this](const QString &text) {
        if (text == "Page Width") DesignView->ZoomToPageWidth();
        else {
            bool ok = false;
            const double z = QString(text).remove('%').trimmed().toDouble(&ok);
            if (ok && z > 0) DesignView->SetZoom(z / 100);
        }
        UpdateZoomBox();
        DesignView->setFocus();
    });
    connect(BodyBox, &QComboBox::activated, this, [this](int index) {
        FModel.SetCurrentSubReport(BodyBox->itemData(index).toString());
        DesignView->setFocus();
    });

    auto *left = new QWidget(page);
    auto *ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(new QLabel("Data (drag fields onto a band)", left));
    ll->addWidget(DataTree);
    auto *split = new QSplitter(Qt::Horizontal, page);
    split->addWidget(left);
    split->addWidget(DesignView);
    split->addWidget(Inspector);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 760, 280});
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FPalette);
    layout->addWidget(tools);
    layout->addWidget(split, 1);
    UpdateZoomBox();
}

void TReportDesigner::UpdateZoomBox() { ZoomBox->setEditText(QString("%1%").arg(qRound(DesignView->Zoom() * 100))); }

void TReportDesigner::UpdateBodies()
{
    const QSignalBlocker block(BodyBox);
    BodyBox->clear();
    BodyBox->addItem("Report", QString());
    for (const QString &name : FModel.SubReportNames()) BodyBox->addItem(name, name);
    BodyBox->setCurrentIndex(std::max(0, BodyBox->findData(FModel.CurrentSubReport())));
}

void TReportDesigner::UpdateActions()
{
    const bool sel = !FModel.Selection().empty();
    actUndo->setEnabled(FModel.CanUndo());
    actRedo->setEnabled(FModel.CanRedo());
    for (QAction *a : {actCut, actCopy, actDelete, actBringToFront, actSendToBack}) a->setEnabled(sel);
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    actPaste->setEnabled(clip && clip->hasFormat(ClipboardMime));
    for (auto &[kind, a] : AlignActions) {
        const bool spacing = kind == TAlignKind::SpaceHorizontally || kind == TAlignKind::SpaceVertically;
        a->setEnabled(kind == TAlignKind::CenterInBand ? sel : FModel.Selection().size() >= (spacing ? 3u : 2u));
    }
    for (auto &[kind, a] : SizeActions) a->setEnabled(FModel.Selection().size() >= 2);
    const bool main = FModel.CurrentSubReport().isEmpty();
    const std::pair<QAction *, TBandKind> toggles[] = {{actPageHeader, TBandKind::PageHeader}, {actTitle, TBandKind::Title},
                                                       {actSummary, TBandKind::Summary}, {actPageFooter, TBandKind::PageFooter}};
    for (const auto &[a, kind] : toggles) {
        const QSignalBlocker block(a);
        a->setChecked(FModel.HasBand(kind));
    }
    actPageHeader->setEnabled(main);
    actPageFooter->setEnabled(main);
    const int band = FModel.SelectedBand();
    const TBandId *id = band >= 0 ? &FModel.Bands()[size_t(band)].Id : nullptr;
    actAddChild->setEnabled(id);
    actDeleteChild->setEnabled(id && !id->Child.empty());
    actDeleteGroup->setEnabled(id && id->Group >= 0 && id->Child.empty());
    actSave->setEnabled(true);
}

QStringList TReportDesigner::GroupFieldChoices()
{
    QStringList choices;
    const QString body = FModel.CurrentBody().Pipeline;
    if (!body.isEmpty()) {
        for (const auto &f : PipelineFields(body).Fields) choices << f.Name;
        return choices;
    }
    for (const QString &pipeline : AllPipelines())
        for (const auto &f : PipelineFields(pipeline).Fields) choices << pipeline + "." + f.Name;
    return choices;
}

bool TReportDesigner::AddGroup(const QString &choice)
{
    QString field = choice.trimmed();
    QString pipeline = FModel.CurrentBody().Pipeline;
    if (pipeline.isEmpty()) {
        const int dot = int(field.indexOf('.'));
        if (dot <= 0) {
            MessageDlg("Choose the field as Pipeline.FIELD: the detail band has no data pipeline yet, and the group's pipeline "
                       "becomes it.",
                       mtError, mbOK, this);
            return false;
        }
        pipeline = field.left(dot);
        field = field.mid(dot + 1);
        if (!AllPipelines().contains(pipeline, Qt::CaseInsensitive)) {
            MessageDlg(QString("There is no data pipeline %1.").arg(pipeline), mtError, mbOK, this);
            return false;
        }
    }
    if (field.isEmpty()) {
        MessageDlg("Choose the field the group breaks on.", mtError, mbOK, this);
        return false;
    }
    // Fields that cannot be listed now (no connection) are taken as typed.
    const TFieldList fields = PipelineFields(pipeline);
    if (!fields.Fields.isEmpty()) {
        bool known = false;
        for (auto &f : fields.Fields)
            if (f.Name.compare(field, Qt::CaseInsensitive) == 0) {
                known = true;
                field = f.Name;
            }
        if (!known) {
            MessageDlg(QString("The pipeline %1 has no field %2.").arg(pipeline, field), mtError, mbOK, this);
            return false;
        }
    }
    FModel.AddGroup(field, pipeline);
    return true;
}

QStringList TReportDesigner::AllPipelines() const
{
    QStringList names = FModel.PipelineNames();
    for (const QString &name : FReport.DataPipelineNames())
        if (!FModel.Template().FindPipeline(name)) names << name;
    return names;
}

void TReportDesigner::FillDataTree()
{
    DataTree->Fill(AllPipelines(), [this](const QString &name) { return PipelineFields(name); }, true);
    DataPage->RefreshFields();
}

QStringList TReportDesigner::FieldNames(const QString &pipeline)
{
    QStringList names;
    for (const auto &f : PipelineFields(pipeline).Fields) names << f.Name;
    return names;
}

TFieldList TReportDesigner::PipelineFields(const QString &pipeline)
{
    if (pipeline.isEmpty()) return {};
    const TPipelineDef *def = FModel.Template().FindPipeline(pipeline);
    const bool sql = def && def->Source == TPipelineSource::Sql;
    const QString key = pipeline.toUpper() + '\n' + (sql ? def->Sql : QString());
    const auto cached = FFieldCache.find(key);
    if (cached != FFieldCache.end()) return cached->second;
    TFieldList out;
    try {
        if (sql) {
            const QSqlDatabase db = FReport.Connection();
            if (def->Sql.trimmed().isEmpty()) out.Error = "The pipeline has no SQL yet.";
            else if (!db.isValid() || !db.isOpen()) out.Error = "There is no database connection to read the query's fields from.";
            else out.Fields = TSqlPipeline(std::make_shared<TReportQueryConnection>(db), def->Sql, def->Name).DescribeFields();
        } else if (const TReportPipelinePtr rows = FReport.DataPipeline(pipeline)) {
            rows->Open();
            out.Fields = rows->Fields();
        } else {
            out.Error = "The program hands these rows to the report when it runs.";
        }
    } catch (const EReportError &e) {
        out.Error = e.Message();
    }
    FFieldCache[key] = out;
    return out;
}

int TReportDesigner::TargetBand() const
{
    if (!FModel.Selection().empty()) return FModel.Selection().front().Band;
    if (FModel.SelectedBand() >= 0) return FModel.SelectedBand();
    return FModel.DetailBand();
}

void TReportDesigner::ShowContextMenu(const QPoint &globalPos)
{
    UpdateActions();
    FContextMenu->popup(globalPos);
}

void TReportDesigner::CommitEdits()
{
    // An editor left by a key or a click elsewhere has written already; this catches Save and page changes.
    if (QWidget *focus = QApplication::focusWidget()) {
        if (Inspector->isAncestorOf(focus)) DesignView->setFocus();
    }
    DataPage->CommitEdits();
    CodePage->CommitEdits();
}

void TReportDesigner::PageChanged(int index)
{
    CommitEdits();
    if (index == pgPreview) RefreshPreview();
    if (index == pgDesign) {
        FFieldCache.clear();
        FillDataTree();
        DesignView->setFocus();
        const QStringList warnings = FModel.Template().DesignWarnings();
        if (!warnings.isEmpty()) StatusBar->showMessage(warnings.front());
    }
}

bool TReportDesigner::RefreshPreview()
{
    CommitEdits();
    TReport report = FReport;
    report.Template = FModel.Template();
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        std::shared_ptr<const TReportDocument> doc = report.Generate();
        QApplication::restoreOverrideCursor();
        Preview->SetDocument(doc);
        Preview->SetZoomSetting(FModel.Template().PreviewZoom);
        const QStringList warnings = report.Template.DesignWarnings();
        PreviewError->setVisible(doc->PageCount() == 0 || !warnings.isEmpty());
        PreviewError->setText(doc->PageCount() == 0 ? NoDataText : warnings.join('\n'));
        if (!warnings.isEmpty()) StatusBar->showMessage(warnings.front());
        return true;
    } catch (const EReportError &e) {
        QApplication::restoreOverrideCursor();
        Preview->SetDocument(nullptr);
        PreviewError->setText(e.Message());
        PreviewError->show();
        return false;
    }
}

bool TReportDesigner::Save()
{
    CommitEdits();
    const TReportTemplate t = FModel.Template();
    if (FStore) {
        try {
            FStore->SaveTemplate(FStore->TemplateName(), t.ToJson());
        } catch (const std::exception &e) {
            MessageDlg(QString("The report could not be saved.\n%1").arg(QString::fromUtf8(e.what())), mtError, mbOK, this);
            return false;
        }
    }
    FReport.Template = t;
    FModel.SetUnmodified();
    FModifiedLabel->clear();
    StatusBar->showMessage("Saved.", 3000);
    return true;
}

void TReportDesigner::done(int result)
{
    CommitEdits();
    if (FModel.Modified()) {
        switch (MessageDlg("Save changes to the report?", mtConfirmation, mbYesNoCancel, this)) {
        case mrYes:
            if (!Save()) return;
            break;
        case mrNo:
            break;
        default:
            return;
        }
    }
    QDialog::done(result);
}
