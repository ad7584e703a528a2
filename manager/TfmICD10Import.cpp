#include "TfmICD10Import.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "ICD10Codes.h"
#include "PatientFormRoutines.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TSecurityControl.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfmICD10Import::TfmICD10Import(QWidget *AOwner, int ASecurity)
    : QDialog(AOwner, FixedDialogFlags), FSecurity(ASecurity)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Import ICD10");

    ebFile = new QLineEdit(this);
    ebFile->setObjectName("ebFile");
    btnFile = new QToolButton(this);
    btnFile->setText("...");
    auto *file = new QHBoxLayout;
    file->addWidget(new QLabel("File", this));
    file->addWidget(ebFile, 1);
    file->addWidget(btnFile);
    lbProgress = new QLabel(this);
    lbProgress->setObjectName("lbProgress");
    lbProgress->hide();
    btnImport = DialogButton("Import", this);
    btnCancel = DialogButton("Cancel", this);
    btnCancel->hide();
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(file);
    layout->addWidget(lbProgress);
    layout->addStretch(1);
    layout->addLayout(ButtonRow({btnImport}, {btnCancel, btnClose}));
    resize(520, 150);

    connect(btnFile, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnFileClick(); }); });
    ConnectGuarded(btnImport, [this] { btnImportClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { FCancelRequested = true; });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrClose); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, [this] { reject(); });
}

void TfmICD10Import::btnFileClick()
{
    QString name;
    if (ChooseFileToOpen(this, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*", QFileInfo(ebFile->text().trimmed()).path(), name))
        ebFile->setText(name);
}

void TfmICD10Import::btnImportClick()
{
    if (FImporting || !CheckAccess(FSecurity, anEdit, this)) return;
    const QString path = ebFile->text().trimmed();
    if (!QFileInfo(path).isFile()) {
        MessageDlg("Impoert File Does not Exist.", mtError, mbOK, this);
        return;
    }
    TICD10CodeFile codes;
    try {
        const TBusyCursor busy;
        codes = ReadICD10CodeFile(path);
    } catch (const EICD10FileError &e) {
        MessageDlg(e.Message(), mtError, mbOK, this);
        return;
    }
    {
        const TBusyCursor busy;
        SetImporting(true);
        const std::unique_ptr<TfmICD10Import, void (*)(TfmICD10Import *)> stop(this, [](TfmICD10Import *f) { f->SetImporting(false); });
        FLastResult = ImportICD10Codes(*MainConnection, codes, [this](int n) { return Progress(n); });
    }
    MessageDlg(ICD10ImportReport(FLastResult), FLastResult.Cancelled ? mtWarning : mtInformation, mbOK, this);
}

bool TfmICD10Import::Progress(int AImported)
{
    lbProgress->setText(QString("%1 Records Imported").arg(AImported));
    QCoreApplication::processEvents();
    return !FCancelRequested;
}

void TfmICD10Import::SetImporting(bool AImporting)
{
    FImporting = AImporting;
    FCancelRequested = false;
    lbProgress->setText(QString());
    lbProgress->setVisible(AImporting);
    btnCancel->setVisible(AImporting);
    for (QWidget *w : {static_cast<QWidget *>(ebFile), static_cast<QWidget *>(btnFile), static_cast<QWidget *>(btnImport),
                       static_cast<QWidget *>(btnClose)})
        w->setEnabled(!AImporting);
}

void TfmICD10Import::reject()
{
    // Closing while the import runs cancels it; the window closes afterwards by Close.
    if (FImporting) FCancelRequested = true;
    else done(mrClose);
}
