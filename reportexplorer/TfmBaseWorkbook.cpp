#include "TfmBaseWorkbook.h"

#include "DataSet.h"
#include "Dialogs.h"
#include "SheetFiles.h"
#include "TdmKestaview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

const char *const SaveFilter = "Excel WorkBook (*.xlsx);;All Files (*.*)";
const char *const OpenFilter = "Excel WorkBook (*.xlsx *.xls);;All Files (*.*)";

QString DocumentsDir() { return kestaview::dmMain ? kestaview::dmMain->MyDocumentsDir() : QString(); }

// The picture of a border preset: the lines it draws on a 3 x 3 cell square.
QIcon BorderIcon(const int APreset[5])
{
    QPixmap pm(24, 24);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    p.drawRect(3, 3, 17, 17);
    p.drawLine(11, 3, 11, 20);
    p.drawLine(3, 11, 20, 11);
    const auto pen = [](int line) { return QPen(Qt::black, line == lsThick ? 3 : 1, line == lsDefault ? Qt::DotLine : Qt::SolidLine); };
    const auto draw = [&](int line, QLine l) {
        if (line < 0) return;
        p.setPen(pen(line));
        p.drawLine(l);
        if (line == lsDouble) p.drawLine(l.translated(l.dx() ? QPoint(0, -2) : QPoint(2, 0)));
    };
    draw(APreset[0], {3, 3, 3, 20});
    draw(APreset[1], {3, 3, 20, 3});
    draw(APreset[2], {20, 3, 20, 20});
    draw(APreset[3], {3, 20, 20, 20});
    draw(APreset[4], {11, 3, 11, 20});
    draw(APreset[4], {3, 11, 20, 11});
    return QIcon(pm);
}

// The tool bar's pictures, drawn: a glyph, or lines for the alignment and sort buttons.
QIcon ToolIcon(const QString &AName)
{
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.6));
    QFont f("DejaVu Sans", 11);
    const auto glyph = [&](const QString &AText, bool ABold = false, bool AItalic = false, bool AUnderline = false) {
        f.setBold(ABold);
        f.setItalic(AItalic);
        f.setUnderline(AUnderline);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, AText);
    };
    const auto bars = [&](int AAlign) {
        for (int i = 0; i < 4; ++i) {
            const int w = i % 2 ? 10 : 16;
            const int x = AAlign == 0 ? 3 : AAlign == 1 ? 11 - w / 2 : 19 - w;
            p.drawLine(x, 5 + i * 4, x + w, 5 + i * 4);
        }
    };
    if (AName == "Bold") glyph("B", true);
    else if (AName == "Italic") glyph("I", false, true);
    else if (AName == "Underline") glyph("U", false, false, true);
    else if (AName == "Left") bars(0);
    else if (AName == "Center") bars(1);
    else if (AName == "Right") bars(2);
    else if (AName == "Sum") glyph(QString(QChar(0x03A3)), true);
    else if (AName == "SortUp") { f.setPointSize(7); glyph("A\nZ"); p.drawLine(18, 4, 18, 18); p.drawLine(15, 15, 18, 18); p.drawLine(21, 15, 18, 18); }
    else if (AName == "SortDown") { f.setPointSize(7); glyph("Z\nA"); p.drawLine(18, 4, 18, 18); p.drawLine(15, 15, 18, 18); p.drawLine(21, 15, 18, 18); }
    else if (AName == "Merge") { p.drawRect(3, 6, 16, 10); p.drawLine(6, 11, 16, 11); p.drawLine(13, 8, 16, 11); p.drawLine(13, 14, 16, 11); }
    else if (AName == "Split") { p.drawRect(3, 6, 16, 10); p.drawLine(11, 6, 11, 16); }
    else if (AName == "Borders") { p.drawRect(3, 3, 16, 16); p.setPen(QPen(Qt::gray, 1, Qt::DotLine)); p.drawLine(11, 3, 11, 19); p.drawLine(3, 11, 19, 11); }
    else if (AName == "Cut") glyph(QString(QChar(0x2702)));
    else if (AName == "Copy") { p.drawRect(3, 3, 11, 12); p.drawRect(8, 7, 11, 12); }
    else if (AName == "Paste") { p.drawRect(4, 4, 14, 16); p.drawRect(8, 2, 6, 4); }
    return QIcon(pm);
}

// The format-cells dialog: font, size, styles and alignment of the range's first cell, applied to all of it.
class TFormatCellsDialog : public QDialog
{
public:
    TFormatCellsDialog(QWidget *AOwner, const TCellStyle &AStyle) : QDialog(AOwner)
    {
        setWindowTitle("Format Cells");
        auto *form = new QFormLayout(this);
        Font = new QFontComboBox(this);
        Font->setCurrentFont(QFont(AStyle.FontName));
        Size = new QSpinBox(this);
        Size->setRange(1, 409);
        Size->setValue(AStyle.FontSize);
        Align = new QComboBox(this);
        Align->addItems({"General", "Left", "Center", "Right", "Fill", "Justify"});
        Align->setCurrentIndex(AStyle.Align);
        form->addRow("Font", Font);
        form->addRow("Size", Size);
        const char *names[] = {"Bold", "Italic", "Underline", "Strikeout"};
        for (int i = 0; i < 4; ++i) {
            Styles[i] = new QCheckBox(names[i], this);
            Styles[i]->setChecked(AStyle.FontStyles & (1u << i));
            form->addRow(QString(), Styles[i]);
        }
        form->addRow("Horizontal", Align);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(mrOk); });
        connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(mrCancel); });
    }
    QFontComboBox *Font;
    QSpinBox *Size;
    QComboBox *Align;
    QCheckBox *Styles[4];
};

} // namespace

const int TfmBaseWorkbook::BorderPresets[12][5] = {
    {lsDefault, lsDefault, lsDefault, lsDefault, lsDefault}, {-1, -1, -1, lsDouble, -1}, {-1, lsThin, -1, lsThick, -1},
    {-1, -1, -1, lsThin, -1},  {-1, -1, -1, lsThick, -1},      {lsThin, lsThin, lsThin, lsThin, lsThin},
    {lsThin, -1, -1, -1, -1},  {-1, lsThin, -1, lsThin, -1},   {lsThin, lsThin, lsThin, lsThin, -1},
    {-1, -1, lsThin, -1, -1},  {-1, lsThin, -1, lsDouble, -1}, {lsThick, lsThick, lsThick, lsThick, -1}};

// ---------------------------------------------------------------------------------------------------------------

TFeatureModifyForm::TFeatureModifyForm(QWidget *AOwner) : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setFont(QFont("Calibri", 11));
    auto *layout = new QVBoxLayout(this);
    auto *gpPanel = new QGroupBox(this);
    auto *panel = new QVBoxLayout(gpPanel);
    rbShiftCol = new QRadioButton(gpPanel);
    rbShiftRw = new QRadioButton(gpPanel);
    rbRw = new QRadioButton(gpPanel);
    rbCol = new QRadioButton(gpPanel);
    for (QRadioButton *rb : {rbShiftCol, rbShiftRw, rbRw, rbCol}) panel->addWidget(rb);
    rbShiftCol->setChecked(true);
    layout->addWidget(gpPanel);
    auto *row = new QHBoxLayout;
    auto *btnOk = new QPushButton("OK", this);
    auto *btnCancel = new QPushButton("Cancel", this);
    btnOk->setDefault(true);
    row->addWidget(btnOk);
    row->addWidget(btnCancel);
    layout->addLayout(row);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        FShift = rbShiftCol->isChecked() ? msShiftCol : rbShiftRw->isChecked() ? msShiftRow : rbRw->isChecked() ? msAllRow : msAllCol;
        done(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

bool TFeatureModifyForm::Execute(int AModifySheet)
{
    const bool insert = AModifySheet == 1;
    setWindowTitle(insert ? "Insert" : "Delete");
    rbShiftCol->setText(insert ? "Shift cells right" : "Shift cells left");
    rbShiftRw->setText("Shift cells top");
    rbRw->setText("Entire row");
    rbCol->setText("Entire column");
    return ShowModal(*this) == mrOk;
}

// ---------------------------------------------------------------------------------------------------------------

TfmBaseWorkbook::TfmBaseWorkbook(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FBook(std::make_unique<TSheetBook>())
{
    setFont(QFont("Calibri", 11));
    FSummaryItemHeight = 10;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tbWorkbook = new QToolBar(this);
    layout->addWidget(tbWorkbook);

    auto *pnCell = new QWidget(this);
    auto *cellRow = new QHBoxLayout(pnCell);
    cellRow->setContentsMargins(2, 2, 2, 2);
    pnCellRect = new QLabel("A1", pnCell);
    pnCellRect->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnCellRect->setMinimumWidth(90);
    pnCellText = new QLabel("Cell text = ", pnCell);
    edtCellEdit = new QLineEdit(pnCell);
    edtCellEdit->setReadOnly(true);   // a display: typing changes nothing in the book
    cellRow->addWidget(pnCellRect);
    cellRow->addWidget(pnCellText);
    cellRow->addWidget(edtCellEdit, 1);
    layout->addWidget(pnCell);

    WorkBook = new TSheetView(*FBook, this);
    layout->addWidget(WorkBook, 1);
    sbWorkBook = new QStatusBar(this);
    sbPanel = new QLabel(sbWorkBook);
    sbPanel->setMinimumWidth(800);
    sbWorkBook->addWidget(sbPanel);
    layout->addWidget(sbWorkBook);

    AskOpenFile = [this] { return QFileDialog::getOpenFileName(this, "Open", DocumentsDir(), OpenFilter); };
    AskSaveFile = [this] {
        QString name = QFileDialog::getSaveFileName(this, "Save As", ProposedSaveFile(), SaveFilter);
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += ".xlsx";
        return name;
    };
    BuildToolBar();
    BuildContextMenu();
    connect(WorkBook, &TSheetView::SelectionChanged, this, &TfmBaseWorkbook::WorkBookSetSelection);
    resize(883, 495 + 80);
    if (const QScreen *screen = QApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
    WorkBookSetSelection();
}

TfmBaseWorkbook::~TfmBaseWorkbook() { FBook->OnChange = nullptr; }

void TfmBaseWorkbook::Guarded(const std::function<void()> &ACommand)
{
    try {
        ACommand();
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, this);
    }
}

void TfmBaseWorkbook::BuildToolBar()
{
    const auto add = [this](const QString &caption, const QString &hint, const char *name, std::function<void()> handler) {
        QAction *a = tbWorkbook->addAction(caption);
        a->setObjectName(name);
        a->setToolTip(hint);
        connect(a, &QAction::triggered, this, [this, handler] { Guarded(handler); });
        return a;
    };
    const auto toggle = [this](const QString &caption, const QString &hint, const char *name, std::function<void(bool)> handler) {
        QAction *a = tbWorkbook->addAction(caption);
        a->setObjectName(name);
        a->setToolTip(hint);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, handler](bool on) { Guarded([&] { handler(on); }); });
        return a;
    };
    // A button with a drop-down menu.
    const auto dropDown = [this](QAction *AAction, QMenu *AMenu) {
        AAction->setMenu(AMenu);
        if (auto *button = qobject_cast<QToolButton *>(tbWorkbook->widgetForAction(AAction)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    };
    btnOpen = add("Open", "Load From File", "btnOpen", [this] { btnOpenClick(); });
    btnSave = add("Save", "Save To File", "btnSave", [this] { btnSaveClick(); });
    btnCut = add("Cut", "Cut", "btnCut", [this] { CutClick(); });
    btnCopy = add("Copy", "Copy", "btnCopy", [this] { CopyClick(); });
    btnPaste = add("Paste", "Paste", "btnPaste", [this] { PasteClick(); });
    tbWorkbook->addSeparator();
    cbFontName = new QFontComboBox(tbWorkbook);
    cbFontName->setObjectName("cbFontName");
    tbWorkbook->addWidget(cbFontName);
    cbFontSize = new QComboBox(tbWorkbook);
    cbFontSize->setObjectName("cbFontSize");
    cbFontSize->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) cbFontSize->addItem(QString::number(s));
    cbFontSize->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), cbFontSize));
    tbWorkbook->addWidget(cbFontSize);
    connect(cbFontName, &QFontComboBox::textActivated, this, [this](const QString &t) { Guarded([&] { FontNameChange(t); }); });
    connect(cbFontSize, &QComboBox::textActivated, this, [this](const QString &t) { Guarded([&] { FontSizeChange(t); }); });
    tbWorkbook->addSeparator();
    btnBold = toggle("Bold", "Bold", "btnBold", [this](bool on) { StyleClick(fsBold, on); });
    btnItalic = toggle("Italic", "Itialic", "btnItalic", [this](bool on) { StyleClick(fsItalic, on); });
    btnUnderline = toggle("Underline", "Underline", "btnUnderline", [this](bool on) { StyleClick(fsUnderline, on); });
    auto *justify = new QActionGroup(this);
    btnLeftJustify = toggle("Left Justify", "Left Justify", "btnLeftJustify", [this](bool) { AlignClick(haLEFT); });
    btnCenterJustify = toggle("Center Justify", "Center Justify", "btnCenterJustify", [this](bool) { AlignClick(haCENTER); });
    btnRightJustify = toggle("Right Justify", "Right Justify", "btnRightJustify", [this](bool) { AlignClick(haRIGHT); });
    for (QAction *a : {btnLeftJustify, btnCenterJustify, btnRightJustify}) justify->addAction(a);
    btnLeftJustify->setChecked(true);
    tbWorkbook->addSeparator();
    btnMerge = add("Merge", "Merge Cells", "btnMerge", [this] { MergeClick(); });
    btnSplit = add("Split", "Split Cells", "btnSplit", [this] { SplitClick(); });
    tbWorkbook->addSeparator();
    btnSum = add("Sum", "Sum", "btnSum", [this] { InsertSummaryFormula("SUM"); });
    pmSummary = new QMenu(this);
    for (const auto &[caption, fn] : {std::pair{"Sum", "SUM"}, {"Average", "AVERAGE"}, {"Count", "COUNT"}, {"Max", "MAX"}, {"Min", "MIN"}}) {
        const QString function = fn;
        connect(pmSummary->addAction(caption), &QAction::triggered, this, [this, function] { Guarded([&] { InsertSummaryFormula(function); }); });
    }
    dropDown(btnSum, pmSummary);
    btnSortAscending = add("Sort Ascending", "Sort Ascending", "btnSortAscending", [this] { SortClick(true); });
    btnSortDescending = add("Sort Descending", "Sort Descending", "btnSortDescending", [this] { SortClick(false); });
    tbWorkbook->addSeparator();
    btnBorders = add("Borders", "Borders", "btnBorders", [this] {
        if (auto *button = qobject_cast<QToolButton *>(tbWorkbook->widgetForAction(btnBorders))) button->showMenu();
    });
    pmBorders = new QMenu(this);
    auto *palette = new QWidget(pmBorders);
    auto *grid = new QGridLayout(palette);
    grid->setSpacing(1);
    for (int i = 0; i < 12; ++i) {
        auto *b = new QToolButton(palette);
        b->setObjectName(QString("Border%1").arg(i));
        b->setIcon(BorderIcon(BorderPresets[i]));
        b->setAutoRaise(true);
        grid->addWidget(b, i % 3, i / 3);   // four columns of three
        connect(b, &QToolButton::clicked, this, [this, i] {
            pmBorders->close();
            Guarded([&] { ApplyBorderPreset(i); });
        });
    }
    auto *paletteAction = new QWidgetAction(pmBorders);
    paletteAction->setDefaultWidget(palette);
    pmBorders->addAction(paletteAction);
    dropDown(btnBorders, pmBorders);
    tbWorkbook->addSeparator();
    btnUndo = add("Undo", "Undo", "btnUndo", [this] { UndoClick(1); });
    pmUndo = new QMenu(this);
    connect(pmUndo, &QMenu::aboutToShow, this, [this] { BuildHistoryMenu(pmUndo, false); });
    dropDown(btnUndo, pmUndo);
    btnRedo = add("Redo", "Redo", "btnRedo", [this] { RedoClick(1); });
    pmRedo = new QMenu(this);
    connect(pmRedo, &QMenu::aboutToShow, this, [this] { BuildHistoryMenu(pmRedo, true); });
    dropDown(btnRedo, pmRedo);
    tbWorkbook->addSeparator();
    btnClose = add("Close", "Close", "btnClose", [this] { done(mrClose); });

    // Pictures only; the captions stay the actions' texts and the hints their tool tips.
    const QStyle *st = style();
    btnOpen->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    btnSave->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    btnUndo->setIcon(st->standardIcon(QStyle::SP_ArrowBack));
    btnRedo->setIcon(st->standardIcon(QStyle::SP_ArrowForward));
    btnClose->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
    const std::pair<QAction *, const char *> drawn[] = {
        {btnCut, "Cut"}, {btnCopy, "Copy"}, {btnPaste, "Paste"}, {btnBold, "Bold"}, {btnItalic, "Italic"},
        {btnUnderline, "Underline"}, {btnLeftJustify, "Left"}, {btnCenterJustify, "Center"}, {btnRightJustify, "Right"},
        {btnMerge, "Merge"}, {btnSplit, "Split"}, {btnSum, "Sum"}, {btnSortAscending, "SortUp"},
        {btnSortDescending, "SortDown"}, {btnBorders, "Borders"}};
    for (const auto &[action, picture] : drawn) action->setIcon(ToolIcon(picture));
    tbWorkbook->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbWorkbook->setIconSize(QSize(20, 20));
    cbFontName->setMaximumWidth(140);
}

void TfmBaseWorkbook::BuildContextMenu()
{
    ppmSpreadSheet = new QMenu(this);
    const auto item = [this](QMenu *menu, const QString &caption, std::function<void()> handler) {
        connect(menu->addAction(caption), &QAction::triggered, this, [this, handler] { Guarded(handler); });
    };
    item(ppmSpreadSheet, "Cut", [this] { CutClick(); });
    item(ppmSpreadSheet, "Copy", [this] { CopyClick(); });
    item(ppmSpreadSheet, "Paste", [this] { PasteClick(); });
    ppmSpreadSheet->addSeparator();
    item(ppmSpreadSheet, "Merge Cells", [this] { MergeClick(); });
    item(ppmSpreadSheet, "Split Cells", [this] { SplitClick(); });
    ppmSpreadSheet->addSeparator();
    item(ppmSpreadSheet, "Insert...", [this] { InsertClick(); });
    item(ppmSpreadSheet, "Delete...", [this] { DeleteClick(); });
    ppmSpreadSheet->addSeparator();
    QMenu *cols = ppmSpreadSheet->addMenu("Cols");
    item(cols, "Hide", [this] { HideCols(true); });
    item(cols, "Show", [this] { HideCols(false); });
    QMenu *rows = ppmSpreadSheet->addMenu("Rows");
    item(rows, "Hide", [this] { HideRows(true); });
    item(rows, "Show", [this] { HideRows(false); });
    item(ppmSpreadSheet, "Show", [this] { HideRows(false); HideCols(false); });
    item(ppmSpreadSheet, "Hide", [this] { HideRows(true); HideCols(true); });
    item(ppmSpreadSheet, "Fromat Cells...", [this] { FormatCellsClick(); });
    QTableView *grid = WorkBook->Grid();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &p) { ppmSpreadSheet->popup(grid->viewport()->mapToGlobal(p)); });
}

// ---- filling

void TfmBaseWorkbook::WriteCellText(int APage, int ACol, int ARow, const QString &AText)
{
    const TSheetCell *a1 = FBook->Cell(APage, 0, 0);
    FBook->RawSetText(APage, ARow, ACol, AText, a1 ? a1->Style : 0);
}

void TfmBaseWorkbook::WriteFieldNames(int APage, int ARow, const TDataSet &ADataSet)
{
    for (int i = 0; i < ADataSet.FieldCount(); ++i) WriteCellText(APage, i, ARow, ADataSet.Fields(i).FieldName());
    WorkBook->Refresh();
}

void TfmBaseWorkbook::WriteCellNumber(int APage, int ACol, int ARow, double AValue)
{
    const TSheetCell *a1 = FBook->Cell(APage, 0, 0);
    FBook->RawSetNumber(APage, ARow, ACol, AValue, a1 ? a1->Style : 0);
}

void TfmBaseWorkbook::WriteCellMoney(int APage, int ACol, int ARow, Currency AValue)
{
    WriteCellNumber(APage, ACol, ARow, AValue.ToDouble());
}

// Money and counts go in as numbers and dates as dates, so the book's sums and a saved file compute with them; a
// NULL stays empty.
void TfmBaseWorkbook::WriteFieldValues(int APage, int ARow, const TDataSet &ADataSet)
{
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        const TField &f = ADataSet.Fields(i);
        switch (f.IsNull() ? ftUnknown : f.DataType()) {
        case ftCurrency: WriteCellMoney(APage, i, ARow, f.AsCurrency()); break;
        case ftInteger: WriteCellNumber(APage, i, ARow, f.AsInteger()); break;
        case ftFloat: WriteCellNumber(APage, i, ARow, f.AsFloat()); break;
        case ftDateTime: {
            // A date stays a date in the book and in a saved workbook (its serial is the field's day count).
            const TSheetCell *a1 = FBook->Cell(APage, 0, 0);
            FBook->RawSetDate(APage, ARow, i, SerialDate(f.AsDateTime()), a1 ? a1->Style : 0);
            break;
        }
        default: WriteCellText(APage, i, ARow, f.AsString()); break;
        }
    }
}

void TfmBaseWorkbook::WriteRowText(int APage, int ARow, const QString &AText) { WriteCellText(APage, 0, ARow, AText); }

int TfmBaseWorkbook::AddSheet(const QString &ACaption)
{
    const int page = FBook->AddSheet(ACaption);
    return page;
}

void TfmBaseWorkbook::SetSheetCaption(int APage, const QString &ACaption) { FBook->RenameSheet(APage, ACaption); }

void TfmBaseWorkbook::SetStatusText(const QString &AText) { sbPanel->setText(AText); }

// ---- files

bool TfmBaseWorkbook::MayDiscardEdits()
{
    return !FBook->Modified() || MessageDlg("Discard changes to record?", mtConfirmation, mbYesNo, this) == mrYes;
}

void TfmBaseWorkbook::done(int AResult)
{
    if (!MayDiscardEdits()) return;   // every way of closing comes here
    QDialog::done(AResult);
}

void TfmBaseWorkbook::btnOpenClick()
{
    if (!MayDiscardEdits()) return;
    const QString file = AskOpenFile();
    if (file.isEmpty()) return;
    LoadSheetFile(*FBook, file);
    FBook->SetUnmodified();
    FFileName = file;
    WorkBook->SetActiveSheet(0);
}

QString TfmBaseWorkbook::ProposedSaveFile() const
{
    if (!FFileName.isEmpty()) {
        const QFileInfo last(FFileName);   // an opened .xls is saved as a workbook beside it
        return last.dir().filePath(last.completeBaseName() + ".xlsx");
    }
    QString name = windowTitle();
    for (QChar &c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20) c = ' ';
    name = name.simplified();
    return QDir(DocumentsDir()).filePath((name.isEmpty() ? QString("Workbook") : name) + ".xlsx");
}

void TfmBaseWorkbook::btnSaveClick()
{
    const QString file = AskSaveFile();
    if (file.isEmpty()) return;
    SaveWorkbook(file);
}

bool TfmBaseWorkbook::SaveWorkbook(const QString &AFileName)
{
    QProgressDialog progress("Saving " + QFileInfo(AFileName).fileName(), "Cancel", 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    progress.setAutoReset(false);
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool saved = SaveXlsx(*FBook, AFileName, [&](qint64 done, qint64 total) {
            progress.setValue(total ? int(done * 100 / total) : 100);
            QApplication::processEvents();
            return !progress.wasCanceled();
        });
        QApplication::restoreOverrideCursor();
        if (saved) {
            FBook->SetUnmodified();
            FFileName = AFileName;
        }
        return saved;
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, this);
        return false;
    }
}

// ---- editing

void TfmBaseWorkbook::CopyClick() { QApplication::clipboard()->setText(FBook->CopyText(Page(), Sel())); }

void TfmBaseWorkbook::CutClick()
{
    CopyClick();
    FBook->ClearRange(Page(), Sel(), "Cut");
}

void TfmBaseWorkbook::PasteClick()
{
    const TSheetRange s = Sel();
    FBook->PasteText(Page(), s.Top, s.Left, QApplication::clipboard()->text());
}

void TfmBaseWorkbook::ApplyCellFormat(const TSheetBook::TFormatChange &AChange)
{
    FBook->ApplyCellFormat(Page(), Sel(), AChange);
}

void TfmBaseWorkbook::FontNameChange(const QString &AName)
{
    if (FFollowing) return;
    ApplyCellFormat({&AName});
    WorkBook->Grid()->setFocus();
}

void TfmBaseWorkbook::FontSizeChange(const QString &AText)
{
    if (FFollowing) return;
    bool ok = false;
    const int size = AText.toInt(&ok);
    if (!ok || size <= 0) return;   // not a whole number: ignored
    ApplyCellFormat({nullptr, size});
    WorkBook->Grid()->setFocus();
}

void TfmBaseWorkbook::StyleClick(TFontStyle AStyle, bool ADown)
{
    TSheetBook::TFormatChange change;
    (ADown ? change.SetStyles : change.ClearStyles) = AStyle;
    ApplyCellFormat(change);
}

void TfmBaseWorkbook::AlignClick(THorzAlign AAlign) { ApplyCellFormat({nullptr, 0, AAlign}); }
void TfmBaseWorkbook::MergeClick() { FBook->MergeCells(Page(), Sel()); }
void TfmBaseWorkbook::SplitClick() { FBook->SplitCells(Page(), Sel()); }
void TfmBaseWorkbook::InsertSummaryFormula(const QString &AFunction) { FBook->InsertSummaryFormula(Page(), Sel(), AFunction); }
void TfmBaseWorkbook::SortClick(bool AAscending) { FBook->SortRange(Page(), Sel(), AAscending); }

void TfmBaseWorkbook::ApplyBorderPreset(int APreset)
{
    if (APreset < 0 || APreset > 11) return;
    const int *p = BorderPresets[APreset];
    FBook->SetBorders(Page(), Sel(), p[0], p[1], p[2], p[3], p[4]);
}

void TfmBaseWorkbook::UndoClick(int ACount) { FBook->Undo(ACount); }
void TfmBaseWorkbook::RedoClick(int ACount) { FBook->Redo(ACount); }

void TfmBaseWorkbook::BuildHistoryMenu(QMenu *AMenu, bool ARedo)
{
    AMenu->clear();
    const QStringList actions = ARedo ? FBook->RedoList() : FBook->UndoList();
    const QString summary = ARedo ? "Redo %1 Actions" : "Undo %1 Actions";
    QList<QAction *> lines;
    for (int k = 0; k < actions.size(); ++k) {
        QAction *a = AMenu->addAction(actions[k]);
        lines << a;
        connect(a, &QAction::triggered, this, [this, ARedo, k] { Guarded([&] { ARedo ? RedoClick(k + 1) : UndoClick(k + 1); }); });
    }
    // The summary line: how many actions pointing at a line would undo (redo); clicking it does nothing.
    QAction *summaryLine = AMenu->addAction(summary.arg(actions.size()));
    summaryLine->setObjectName("SummaryLine");
    summaryLine->setEnabled(false);
    for (int k = 0; k < lines.size(); ++k)
        connect(lines[k], &QAction::hovered, summaryLine, [summaryLine, summary, k] { summaryLine->setText(summary.arg(k + 1)); });
}

void TfmBaseWorkbook::InsertClick()
{
    TFeatureModifyForm form(this);
    form.move((x() + width()) / 2, (y() + height()) / 2);
    if (form.Execute(1)) FBook->InsertCells(Page(), Sel(), form.ModifyShift());
}

void TfmBaseWorkbook::DeleteClick()
{
    TFeatureModifyForm form(this);
    form.move((x() + width()) / 2, (y() + height()) / 2);
    if (form.Execute(0)) FBook->DeleteCells(Page(), Sel(), form.ModifyShift());
}

void TfmBaseWorkbook::HideCols(bool AHide)
{
    const TSheetRange s = Sel();
    FBook->SetColsHidden(Page(), s.Left, s.Right, AHide);
}

void TfmBaseWorkbook::HideRows(bool AHide)
{
    const TSheetRange s = Sel();
    FBook->SetRowsHidden(Page(), s.Top, s.Bottom, AHide);
}

void TfmBaseWorkbook::FormatCellsClick()
{
    const TSheetRange s = Sel();
    const TCellStyle &style = FBook->CellStyle(Page(), s.Top, s.Left);
    TFormatCellsDialog dialog(this, style);
    if (ShowModal(dialog) != mrOk) return;
    const QString font = dialog.Font->currentFont().family();
    TSheetBook::TFormatChange change{&font, dialog.Size->value(), dialog.Align->currentIndex()};
    for (int i = 0; i < 4; ++i) (dialog.Styles[i]->isChecked() ? change.SetStyles : change.ClearStyles) |= 1u << i;
    ApplyCellFormat(change);
}

void TfmBaseWorkbook::WorkBookSetSelection()
{
    if (FBook->SheetCount() == 0) return;
    FFollowing = true;
    const TSheetRange s = Sel();
    const int page = Page();
    switch (FBook->DisplayAlign(page, s.Top, s.Left)) {
    case dtaCENTER: btnCenterJustify->setChecked(true); break;
    case dtaRIGHT: btnRightJustify->setChecked(true); break;
    default: btnLeftJustify->setChecked(true); break;
    }
    const TCellStyle &style = FBook->CellStyle(page, s.Top, s.Left);
    btnBold->setChecked(style.FontStyles & fsBold);
    btnItalic->setChecked(style.FontStyles & fsItalic);
    btnUnderline->setChecked(style.FontStyles & fsUnderline);
    edtCellEdit->setText(FBook->DisplayText(page, s.Top, s.Left));
    const int font = cbFontName->findText(style.FontName);
    cbFontName->setCurrentIndex(font);
    cbFontSize->setCurrentText(QString::number(style.FontSize));
    pnCellRect->setText(FBook->RangeReference(s, " x "));
    FFollowing = false;
}
