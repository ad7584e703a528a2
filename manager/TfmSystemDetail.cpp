#include "TfmSystemDetail.h"

#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "TDateTime.h"
#include "PendingEdits.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- time edit

TDBTimeEdit::TDBTimeEdit(QWidget *AParent) : QTimeEdit(AParent)
{
    setDisplayFormat("hh:mm AP");
    connect(this, &QTimeEdit::timeChanged, this, [this](const QTime &t) {
        if (FLoading || FLink.Writing()) return;
        FLink.Write([&](TField &f) { f.SetAsDateTime(FromQTime(t)); });
    });
    DataChange();
}

void TDBTimeEdit::DataChange()
{
    const TField *f = Field();
    FLoading = true;
    setTime(f && !f->IsNull() ? ToQTime(f->AsDateTime()) : QTime(0, 0));
    FLoading = false;
    UpdateReadOnly();
}

void TDBTimeEdit::UpdateReadOnly() { setReadOnly(!FLink.CanModify()); }

// ---------------------------------------------------------------- window

std::function<QString(QWidget *, const QString &)> TfmSystemDetail::SelectDirectory =
    [](QWidget *AParent, const QString &AStart) {
        return QFileDialog::getExistingDirectory(AParent, "Select a directory", AStart);
    };

TfmSystemDetail::TfmSystemDetail(QWidget *AOwner) : QWidget(AOwner)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("System Detail");
    cdsSystem.SetConnection(MainConnection);
    cdsSystem.SetCommandText("SELECT * FROM PRACTICE_SYSTEM");
    cdsSystem.SetUpdateTableName("PRACTICE_SYSTEM");
    cdsSystem.SetKeyFields("PRACTICESYSTEMPK");

    pcSystem = new QTabWidget(this);
    auto *page = new QWidget(pcSystem);
    pcSystem->addTab(page, "System");
    auto *form = new QFormLayout(page);
    edTAXID = AddFieldEdit(form, "Federal Tax ID", &cdsSystem, "TAXID", true);
    edTRUSTDOMAIN = AddFieldEdit(form, "Trusted Domain", &cdsSystem, "TRUSTDOMAIN");
    edSYSTEMCODE = AddFieldEdit(form, "System Code", &cdsSystem, "SYSTEMCODE");
    edDEFFILEDIR = new TDBEdit(page);
    edDEFFILEDIR->setObjectName("edDEFFILEDIR");
    edDEFFILEDIR->Bind(&cdsSystem, "DEFFILEDIR");
    edDEFFILEDIR->SetReadOnly(true);
    btnDefFileDir = new QToolButton(page);
    btnDefFileDir->setText("...");
    auto *folder = new QHBoxLayout;
    folder->addWidget(edDEFFILEDIR, 1);
    folder->addWidget(btnDefFileDir);
    form->addRow(EntryCaption("Default File Directory", true), folder);
    dePERIODSTART = new TDBDateEdit(page);
    dePERIODSTART->Bind(&cdsSystem, "PERIODSTART");
    dePERIODSTART->SetReadOnly(true);
    form->addRow(EntryCaption("Period Start Date", false), dePERIODSTART);
    teSTARTHOUR = new TDBTimeEdit(page);
    teSTARTHOUR->Bind(&cdsSystem, "STARTHOUR");
    form->addRow(EntryCaption("Start Hour", false), teSTARTHOUR);
    teENDHOUR = new TDBTimeEdit(page);
    teENDHOUR->Bind(&cdsSystem, "ENDHOUR");
    form->addRow(EntryCaption("End Hour", false), teENDHOUR);
    edMobileTimeOut = AddFieldEdit(form, "Mobiile App Timout (Mins)", &cdsSystem, "MobileTimeOut");
    cbTRANSONADMIT = new TDBCheckBox("Transaction On Admit", page);
    cbTRANSONADMIT->SetValues("T", "F");
    cbTRANSONADMIT->Bind(&cdsSystem, "TRANSONADMIT");
    form->addRow(cbTRANSONADMIT);
    cbAUTODISCOUNT = new TDBCheckBox("Auto Discount", page);
    cbAUTODISCOUNT->SetValues("T", "F");
    cbAUTODISCOUNT->Bind(&cdsSystem, "AUTODISCOUNT");
    form->addRow(cbAUTODISCOUNT);

    btnSave = DialogButton("&Save", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcSystem, 1);
    layout->addLayout(ButtonRow({}, {btnSave}));
    connect(btnSave, &QPushButton::clicked, this, [this] { RunGuarded([this] { SaveRow(); }); });
    connect(btnDefFileDir, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnDefFileDirClick(); }); });
    OpenRow();
}

void TfmSystemDetail::OpenRow()
{
    if (cdsSystem.Active()) cdsSystem.Refresh();
    else cdsSystem.Open();
    if (!cdsSystem.IsEmpty()) {
        cdsSystem.Edit();
        return;
    }
    int year, month, day;
    DecodeDate(Date(), year, month, day);
    cdsSystem.Append();
    cdsSystem.FieldByName("PRACTICESYSTEMPK").SetAsInteger(1);
    cdsSystem.FieldByName("PERIODSTART").SetAsDateTime(EncodeDate(year, month, 1));
    cdsSystem.FieldByName("KEEPAPPOINTMENTS").SetAsInteger(1);
    cdsSystem.FieldByName("TRANSONADMIT").SetAsString("F");
    cdsSystem.FieldByName("AUTODISCOUNT").SetAsString("F");
}

bool TfmSystemDetail::SaveRow()
{
    if (!CommitPendingEdits(this)) return false;
    if (cdsSystem.FieldByName("TAXID").IsNull()) {
        MessageDlg("You must enter a Tax ID", mtError, mbOK, this);
        return false;
    }
    if (cdsSystem.FieldByName("DEFFILEDIR").IsNull()) {
        MessageDlg("You must enter a Default File Directory", mtError, mbOK, this);
        return false;
    }
    cdsSystem.CheckBrowseMode();
    if (cdsSystem.ApplyUpdates(0) != 0) {
        const QString why = cdsSystem.ApplyErrors().front().Message;
        if (!cdsSystem.IsEmpty()) cdsSystem.Edit();
        throw EDatabaseError(why);
    }
    OpenRow();
    return true;
}

void TfmSystemDetail::btnDefFileDirClick()
{
    const QString folder = SelectDirectory(this, cdsSystem.FieldByName("DEFFILEDIR").AsString());
    if (folder.isEmpty()) return;
    if (cdsSystem.State() == dsBrowse) cdsSystem.Edit();
    cdsSystem.FieldByName("DEFFILEDIR").SetAsString(QDir::toNativeSeparators(folder));
}

void TfmSystemDetail::closeEvent(QCloseEvent *AEvent)
{
    if (KeepOpenForChanges(cdsSystem)) {
        AEvent->ignore();
        return;
    }
    QWidget::closeEvent(AEvent);
}
