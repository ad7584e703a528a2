#include "TfmTextEditor.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "RtfDocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QShowEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

const char *const RichTextFilter = "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT";

namespace {

constexpr double PixelsPerPoint = 4.0 / 3.0;
constexpr int Gutter = 6;

QStringList NameFilters()
{
    return {"Rich Text Files (*.RTF *.rtf)", "Text Files (*.TXT *.txt)"};
}

} // namespace

// The ruler over the text: a bar at each default tab stop and three markers (first-line indent, left indent,
// right indent) that the user drags to set the paragraph's indents.
class TRuler : public QWidget
{
public:
    explicit TRuler(TfmTextEditor *AEditor) : QWidget(AEditor), FEditor(AEditor) { setFixedHeight(26); }

    int FirstLeft = 2, LeftLeft = 2, RightLeft = 0;
    int FDragOfs = 0;
    int FDragging = -1;   // 0 first, 1 left, 2 right

    void Place(double first, double left, double right)
    {
        FirstLeft = int(first * PixelsPerPoint) + 2;
        LeftLeft = int((left + first) * PixelsPerPoint) + 2;
        RightLeft = width() - 6 - int((right + 6) * PixelsPerPoint);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setPen(palette().text().color());
        p.drawLine(Gutter, height() - 10, width() - Gutter, height() - 10);
        for (int x = Gutter; x < width() - Gutter; x += 48) p.drawLine(x, height() - 14, x, height() - 10);
        const auto marker = [&](int left, bool top) {
            const int y = top ? 0 : height() - 9;
            p.drawRect(left, y, 8, 8);
        };
        marker(FirstLeft, true);
        marker(LeftLeft, false);
        marker(RightLeft, false);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        const int x = int(e->position().x());
        const int y = int(e->position().y());
        FDragOfs = 4;
        if (y < 10 && std::abs(x - FirstLeft - 4) <= 6) FDragging = 0;
        else if (std::abs(x - LeftLeft - 4) <= 6) FDragging = 1;
        else if (std::abs(x - RightLeft - 4) <= 6) FDragging = 2;
        else FDragging = -1;
        mouseMoveEvent(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (FDragging < 0) return;
        const int left = int(e->position().x()) - FDragOfs;
        (FDragging == 0 ? FirstLeft : FDragging == 1 ? LeftLeft : RightLeft) = left;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (FDragging < 0) return;
        QTextCursor c = FEditor->reEditor->textCursor();
        QTextBlockFormat f = c.blockFormat();
        const int first = int(f.textIndent());
        if (FDragging == 0) {
            const int newFirst = int((FirstLeft + FDragOfs - 6) / PixelsPerPoint);
            f.setTextIndent(newFirst);
            f.setLeftMargin(TfmTextEditor::LeftIndentForMarker(LeftLeft, FDragOfs, newFirst));
        } else if (FDragging == 1) {
            f.setLeftMargin(TfmTextEditor::LeftIndentForMarker(LeftLeft, FDragOfs, first));
        } else {
            f.setRightMargin(int((width() - RightLeft + FDragOfs - 2) / PixelsPerPoint) - 12);
        }
        c.setBlockFormat(f);
        FDragging = -1;
    }

private:
    TfmTextEditor *FEditor;
};

int TfmTextEditor::LeftIndentForMarker(int AMarkerLeft, int ADragOfs, int AFirstIndent)
{
    return int((AMarkerLeft + ADragOfs - 6) / PixelsPerPoint) - AFirstIndent;
}

TfmTextEditor::TfmTextEditor(QWidget *AOwner) : QDialog(AOwner, FixedDialogFlags | Qt::WindowMaximizeButtonHint)
{
    ApplyDesignedFont(this);
    reEditor = new QTextEdit(this);
    reEditor->setObjectName("reEditor");
    reEditor->setAcceptRichText(true);
    reEditor->installEventFilter(this);
    repreview = new QTextEdit(this);
    repreview->hide();
    pnlDataSetFields = new QWidget(this);
    pnlDataSetFields->hide();
    Ruler = new TRuler(this);

    mmMain = new QMenuBar(this);
    tbMain = new QToolBar(this);
    const auto action = [this](QMenu *menu, const QString &caption, const QString &shortcut, const QString &hint,
                               const std::function<void()> &handler) {
        QAction *a = menu->addAction(caption);
        if (!shortcut.isEmpty()) a->setShortcut(QKeySequence(shortcut));
        a->setStatusTip(hint);
        connect(a, &QAction::triggered, this, [handler] { RunGuarded(handler); });
        return a;
    };
    QMenu *file = mmMain->addMenu("&File");
    miFileNew = action(file, "&New", "Ctrl+N", "Create a new file", [this] { FileNew(); });
    miFileOpen = action(file, "&Open...", "Ctrl+O", "Open an existing file", [this] { FileOpen(); });
    miFileSave = action(file, "&Save", "Ctrl+S", "Save current file", [this] { FileSave(); });
    miFileSaveAs = action(file, "Save &As...", "", "Save current file under a new name", [this] { FileSaveAs(); });
    miFilePrint = action(file, "&Print", "Ctrl+P", "Print current file", [this] { FilePrint(); });
    file->addSeparator();
    miFileExit = action(file, "E&xit", "Alt+X", "Exit this application", [this] { done(mrCancel); });
    QMenu *edit = mmMain->addMenu("&Edit");
    miEditUndo = action(edit, "&Undo", "Ctrl+Z", "Undo the last action", [this] { reEditor->undo(); });
    edit->addSeparator();
    miEditCut = action(edit, "Cu&t", "Ctrl+X", "Delete selected item", [this] { reEditor->cut(); });
    miEditCopy = action(edit, "&Copy", "Ctrl+C", "Copy selected item to clipboard", [this] { reEditor->copy(); });
    miEditPaste = action(edit, "&Paste", "Ctrl+V", "Paste contents of clipboard", [this] { reEditor->paste(); });
    // The clipboard's shortcuts are the text field's own.
    for (QAction *a : {miEditCut, miEditCopy, miEditPaste, miEditUndo}) a->setShortcutContext(Qt::WidgetShortcut);

    tbMain->addAction(miFileNew);
    tbMain->addAction(miFileOpen);
    tbMain->addAction(miFileSave);
    tbMain->addAction(miFilePrint);
    miPrintPreview = tbMain->addAction("Print Preview");
    connect(miPrintPreview, &QAction::triggered, this, [this] { ClearPreview(); });
    tbMain->addSeparator();
    for (QAction *a : {miEditCut, miEditCopy, miEditPaste, miEditUndo}) tbMain->addAction(a);
    tbMain->addSeparator();
    cbFontName = new QFontComboBox(tbMain);
    tbMain->addWidget(cbFontName);
    seFontSize = new QSpinBox(tbMain);
    seFontSize->setRange(0, 100);
    seFontSize->setValue(10);
    tbMain->addWidget(seFontSize);
    const auto toggle = [this](const QString &caption) {
        QAction *a = tbMain->addAction(caption);
        a->setCheckable(true);
        return a;
    };
    btnBold = toggle("Bold");
    btnItalic = toggle("Italic");
    btnUnderline = toggle("Underline");
    tbMain->addSeparator();
    btnLeftAlign = toggle("Left Justify");
    btnCenterAlign = toggle("Center Justify");
    btnRightAlign = toggle("Right Justify");
    tbMain->addSeparator();
    btnBullets = toggle("Bullets");

    const auto charFormat = [this](const std::function<void(QTextCharFormat &)> &set) {
        if (FUpdating) return;
        QTextCharFormat f;
        set(f);
        reEditor->mergeCurrentCharFormat(f);
    };
    connect(cbFontName, &QFontComboBox::currentFontChanged, this,
            [charFormat](const QFont &font) { charFormat([&](QTextCharFormat &f) { f.setFontFamilies({font.family()}); }); });
    connect(seFontSize, &QSpinBox::valueChanged, this, [charFormat](int size) {
        if (size > 0) charFormat([&](QTextCharFormat &f) { f.setFontPointSize(size); });
    });
    connect(btnBold, &QAction::toggled, this,
            [charFormat](bool on) { charFormat([&](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); }); });
    connect(btnItalic, &QAction::toggled, this,
            [charFormat](bool on) { charFormat([&](QTextCharFormat &f) { f.setFontItalic(on); }); });
    connect(btnUnderline, &QAction::toggled, this,
            [charFormat](bool on) { charFormat([&](QTextCharFormat &f) { f.setFontUnderline(on); }); });
    const auto align = [this](QAction *button, Qt::Alignment a) {
        connect(button, &QAction::triggered, this, [this, a] {
            if (FUpdating) return;
            reEditor->setAlignment(a);
            SelectionChange();
        });
    };
    align(btnLeftAlign, Qt::AlignLeft);
    align(btnCenterAlign, Qt::AlignHCenter);
    align(btnRightAlign, Qt::AlignRight);
    connect(btnBullets, &QAction::toggled, this, [this](bool on) {
        if (FUpdating) return;
        QTextCursor c = reEditor->textCursor();
        if (on) {
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            c.createList(lf);
        } else if (QTextList *list = c.currentList()) {
            list->remove(c.block());
            QTextBlockFormat f = c.blockFormat();
            f.setIndent(0);
            c.setBlockFormat(f);
        }
    });

    sbStatus = new QStatusBar(this);
    lbPosition = new QLabel(this);
    lbPosition->setFixedWidth(120);
    lbModified = new QLabel(this);
    lbModified->setFixedWidth(60);
    lbModified->setAlignment(Qt::AlignCenter);
    lbHint = new QLabel(this);
    lbHint->setFixedWidth(50);
    sbStatus->addWidget(lbPosition);
    sbStatus->addWidget(lbModified);
    sbStatus->addWidget(lbHint);

    auto *textColumn = new QVBoxLayout;
    textColumn->setSpacing(0);
    textColumn->addWidget(Ruler);
    textColumn->addWidget(reEditor, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(pnlDataSetFields, 16);
    body->addLayout(textColumn, 84);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(mmMain);
    layout->addWidget(tbMain);
    layout->addLayout(body, 1);
    layout->addWidget(sbStatus);
    resize(900, 640);
    setAcceptDrops(true);

    connect(reEditor, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChange(); });
    connect(reEditor, &QTextEdit::currentCharFormatChanged, this, [this] { SelectionChange(); });
    connect(reEditor->document(), &QTextDocument::modificationChanged, this,
            [this](bool modified) { lbModified->setText(modified ? "Modified" : QString()); });

    QTextCharFormat initial;
    initial.setFontFamilies({reEditor->font().family()});
    initial.setFontPointSize(reEditor->font().pointSizeF() > 0 ? reEditor->font().pointSizeF() : 10);
    reEditor->setCurrentCharFormat(initial);
    SetFileName("Untitled");
    SelectionChange();
}

void TfmTextEditor::SetFileName(const QString &AName)
{
    FFileName = AName;
    setWindowTitle(AName);
}

void TfmTextEditor::SetDataSetMode(bool AOn)
{
    FDataSetMode = AOn;
    miFileNew->setVisible(!AOn);
}

void TfmTextEditor::LoadFromParams(const QVariant &) {}

void TfmTextEditor::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (AEvent->spontaneous()) return;
    if (QryParams.isValid() && !QryParams.isNull()) LoadFromParams(QryParams);
    SelectionChange();
    reEditor->setFocus();
}

bool TfmTextEditor::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // A Tab in the text is dropped: the ruler's stops are for the paragraph's indents.
    if (AWatched == reEditor && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Tab)
        return true;
    return QDialog::eventFilter(AWatched, AEvent);
}

bool TfmTextEditor::event(QEvent *AEvent)
{
    // A dialog has no main window to show its menus' hints: its own status bar shows them.
    if (AEvent->type() == QEvent::StatusTip) {
        sbStatus->showMessage(static_cast<QStatusTipEvent *>(AEvent)->tip());
        return true;
    }
    return QDialog::event(AEvent);
}

void TfmTextEditor::SelectionChange()
{
    FUpdating = true;
    const QTextCursor c = reEditor->textCursor();
    const QTextBlockFormat b = c.blockFormat();
    Ruler->Place(b.textIndent(), b.leftMargin(), b.rightMargin());
    const QTextCharFormat f = c.charFormat();
    btnBold->setChecked(f.fontWeight() >= QFont::DemiBold);
    btnItalic->setChecked(f.fontItalic());
    btnUnderline->setChecked(f.fontUnderline());
    btnBullets->setChecked(c.currentList() != nullptr);
    // What the text at the cursor is shown in: its own font where it has one, else the document's, whose size may
    // be given in pixels.
    const QFont shown = f.font().resolve(reEditor->document()->defaultFont());
    const double points = shown.pointSizeF() > 0 ? shown.pointSizeF() : shown.pixelSize() * 72.0 / reEditor->logicalDpiY();
    seFontSize->setValue(qRound(points));
    cbFontName->setCurrentFont(QFont(shown.family()));
    const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
    btnCenterAlign->setChecked(a & Qt::AlignHCenter);
    btnRightAlign->setChecked(bool(a & Qt::AlignRight));
    btnLeftAlign->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
    const int line = c.block().blockNumber();
    const int column = c.position() - c.block().position();
    lbPosition->setText(QString::asprintf("Line: %3d   Col: %3d", line + 1, column + 1));
    FUpdating = false;
}

void TfmTextEditor::FileNew()
{
    SetFileName("Untitled");
    reEditor->clear();
    reEditor->document()->setModified(false);
}

bool TfmTextEditor::CheckFileSave()
{
    if (FDataSetMode || !reEditor->document()->isModified()) return true;
    const int answer = MessageDlg(QString("Save changes to %1?").arg(FFileName), mtConfirmation, mbYesNoCancel, this);
    if (answer == mrCancel) return false;
    if (answer == mrYes) {
        SaveDocument();
        return !reEditor->document()->isModified();
    }
    return true;
}

void TfmTextEditor::FileOpen()
{
    if (!CheckFileSave()) return;
    QFileDialog dialog(this, "Open");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFilters());
    dialog.setDirectory(QCoreApplication::applicationDirPath());
    // The platform's own dialog has no read-only choice: this one carries it below its fields.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto *readOnly = new QCheckBox("Open as read-only", &dialog);
    readOnly->setObjectName("ckReadOnly");
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) grid->addWidget(readOnly, grid->rowCount(), 0, 1, -1);
    if (ShowModal(dialog) != mrOk || dialog.selectedFiles().isEmpty()) return;
    OpenFile(dialog.selectedFiles().constFirst(), readOnly->isChecked());
}

bool TfmTextEditor::OpenFile(const QString &AFileName, bool AReadOnly)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageDlg(QString("Cannot open %1: %2").arg(AFileName, file.errorString()), mtError, mbOK, this);
        return false;
    }
    const QByteArray data = file.readAll();
    if (LooksLikeRtf(data)) {
        QTextDocument doc;
        const TRtfReadResult result = ReadRtf(data, doc);
        reEditor->setDocument(doc.clone(reEditor));
        connect(reEditor->document(), &QTextDocument::modificationChanged, this,
                [this](bool modified) { lbModified->setText(modified ? "Modified" : QString()); });
        if (!result.Complete) MessageDlg(result.Message, mtWarning, mbOK, this);
        if (!result.NotKept.isEmpty()) sbStatus->showMessage(result.NotKept);   // once, until the next hint
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(data);
        if (utf8.hasError()) text = QString::fromLatin1(data);
        reEditor->setPlainText(text);
    }
    SetFileName(AFileName);
    reEditor->setReadOnly(AReadOnly);
    reEditor->setFocus();
    reEditor->document()->setModified(false);
    return true;
}

void TfmTextEditor::SaveToFile(const QString &AFileName)
{
    const QByteArray data = AFileName.endsWith(".txt", Qt::CaseInsensitive) ? reEditor->toPlainText().toUtf8()
                                                                            : WriteRtf(*reEditor->document());
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw std::runtime_error(QString("Cannot save %1: %2").arg(AFileName, file.errorString()).toStdString());
    reEditor->document()->setModified(false);
    lbModified->clear();
}

bool TfmTextEditor::SaveDocument()
{
    if (FDataSetMode) return MessageDlg("Close Editor?", mtConfirmation, mbYesNo, this) == mrYes;
    if (FFileName != "Untitled") SaveToFile(FFileName);
    else FileSaveAs();
    return false;
}

void TfmTextEditor::FileSave()
{
    if (SaveDocument()) {
        bContinue = true;
        FClosing = true;
        done(mrOk);
    }
}

bool TfmTextEditor::FileSaveAs()
{
    QFileDialog dialog(this, "Save As");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(NameFilters());
    dialog.setDefaultSuffix("rtf");
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(QCoreApplication::applicationDirPath());
    if (ShowModal(dialog) != mrOk || dialog.selectedFiles().isEmpty()) return false;
    const QString name = dialog.selectedFiles().constFirst();
    if (QFileInfo::exists(name) &&
        MessageDlg(QString("OK to overwrite %1").arg(name), mtConfirmation, mbYesNoCancel, this) != mrYes)
        return false;
    SaveToFile(name);
    SetFileName(name);
    return true;
}

void TfmTextEditor::FilePrint()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (ShowModal(dialog) != mrOk) return;
    printer.setDocName(FFileName);
    reEditor->document()->print(&printer);
}

void TfmTextEditor::dragEnterEvent(QDragEnterEvent *AEvent)
{
    if (AEvent->mimeData()->hasUrls()) AEvent->acceptProposedAction();
}

void TfmTextEditor::dropEvent(QDropEvent *AEvent)
{
    // Only the first dropped file counts.
    const QList<QUrl> urls = AEvent->mimeData()->urls();
    AEvent->acceptProposedAction();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return;
    RunGuarded([&] {
        if (CheckFileSave()) OpenFile(urls.front().toLocalFile());
    });
}

void TfmTextEditor::ClearPreview() { repreview->clear(); }

void TfmTextEditor::done(int AResult)
{
    if (!FClosing && !CheckFileSave()) return;
    FClosing = false;
    QDialog::done(AResult);
}
