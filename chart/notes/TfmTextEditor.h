#pragma once
// A formatted-text editor window: a rich-text field under a ruler with indent markers, a menu and tool bar of
// file, clipboard, font, style, alignment and bullet commands, and a status bar ("Line: %3d   Col: %3d",
// "Modified"). In file mode it opens, saves and prints RTF and text files; a descendant that attaches a record
// (dataset mode) hides New and has Save ask "Close Editor?", storing the text itself.
//
//   TfmTextEditor editor(nullptr);
//   ShowModal(editor);

#include <QDialog>
#include <QVariant>

class QAction;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenuBar;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTextEdit;
class QToolBar;
class QToolButton;
class TRuler;

class TfmTextEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfmTextEditor(QWidget *AOwner);

    QTextEdit *reEditor;
    QTextEdit *repreview;
    QWidget *pnlDataSetFields;
    TRuler *Ruler;
    QMenuBar *mmMain;
    QToolBar *tbMain;
    QStatusBar *sbStatus;
    QLabel *lbPosition, *lbModified, *lbHint;
    QAction *miFileNew, *miFileOpen, *miFileSave, *miFileSaveAs, *miFilePrint, *miFileExit;
    QAction *miEditUndo, *miEditCut, *miEditCopy, *miEditPaste, *miPrintPreview;
    QFontComboBox *cbFontName;
    QSpinBox *seFontSize;
    QAction *btnBold, *btnItalic, *btnUnderline, *btnLeftAlign, *btnCenterAlign, *btnRightAlign, *btnBullets;

    QString FileName() const { return FFileName; }
    bool Continue() const { return bContinue; }
    // Dataset mode: a record is attached and Save closes the window after asking.
    bool DataSetMode() const { return FDataSetMode; }
    QVariant QryParams;

    void FileNew();
    void FileOpen();
    // Opens the file (RTF by its content, otherwise plain text). False when it could not be read; the user was told.
    bool OpenFile(const QString &AFileName, bool AReadOnly = false);
    void FileSave();
    // Saves to the file: RTF unless its name ends in .txt. Throws what the file system says.
    void SaveToFile(const QString &AFileName);
    bool FileSaveAs();
    void FilePrint();
    void ClearPreview();
    void SelectionChange();
    // The left indent of the paragraph after dragging the left marker to AMarkerLeft (pixels).
    static int LeftIndentForMarker(int AMarkerLeft, int ADragOfs, int AFirstIndent);

protected:
    virtual bool SaveDocument();
    virtual void LoadFromParams(const QVariant &AParams);
    void SetDataSetMode(bool AOn);
    void SetFileName(const QString &AName);
    // The closing check of file mode: true when the window may close.
    bool CheckFileSave();
    void done(int AResult) override;
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    bool event(QEvent *AEvent) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;

    QString FFileName;
    bool FUpdating = false;
    bool bContinue = false;
    bool FDataSetMode = false;
    bool FClosing = false;
};

extern const char *const RichTextFilter;   // "Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT"
