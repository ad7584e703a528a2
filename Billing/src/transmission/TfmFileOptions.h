#pragma once
// "File Options": asks for the folder, the file name and the line breaks of an interchange file before it is
// written. The last folder and name are kept in the user's preferences.

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfmFileOptions : public QDialog
{
    Q_OBJECT
public:
    explicit TfmFileOptions(QWidget *AOwner = nullptr);

    QGroupBox *gbFileOptions;
    QLabel *Label1;
    QLineEdit *ebFileDir;
    QToolButton *btnFileDir;   // the folder button of ebFileDir
    QLabel *Label2;
    QLineEdit *ebFileName;
    QCheckBox *ckbLineBreaks;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Fills the empty boxes from the preferences; ShowFileOptions runs it before the dialog shows.
    void FormShow();
    // The folder the folder picker starts in.
    QString FolderDialogStart() const { return FFolderStart; }

    bool Continue() const { return bContinue; }
    bool LineBreaks() const { return bLineBreaks; }
    QString FileName() const { return sFileName; }

private:
    void ebFileDirButtonClick();
    void btnOKClick();

    bool bContinue = false;
    bool bLineBreaks = false;
    QString sFileName;
    QString FFolderStart;
};

// Shows the dialog modally; true only after OK, with the full path and the line-break choice.
bool ShowFileOptions(QString &AFileName, bool &ALineBreaks);
