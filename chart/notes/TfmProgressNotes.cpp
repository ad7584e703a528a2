#include "TfmProgressNotes.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "LibraryApplication.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "THospitalReport.h"
#include "TfmNoteDetail.h"
#include "TfmPinNnumber.h"
#include "TdmMain.h"
#include "UserRights.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfmProgressNotes *fmProgressNotes = nullptr;
const char *const InsufficientPermissionsText = "Insufficient Permmissions.";
const char *const SealedNoteText = "A sealed note cannot be changed.";

namespace {

const char *const NotesSQL =
    "SELECT PROGRESSNOTEPK, PATIENTPK, ADMISSIONPK, NOTEDATE, NOTE, ADDEDBY, LCK, LCKTIMESTAMP, PROGRESSNOTETYPE, "
    "SIGNEDBY, SIGNEDTIMESTAMP, COUNTERSIGNEDBY, COUNTERSIGNEDTIMESTAMP, ENTRYTIMESTAMP, DOCTORNOTIFIED, ORDERTYPE "
    "FROM PROGRESSNOTE WHERE ADMISSIONPK = :ADMISSIONPK ORDER BY NOTEDATE DESC, PROGRESSNOTETYPE";
// A note is written back only while every column but the note text is as it was read.
const char *const NotesIdentity =
    "PROGRESSNOTEPK;PATIENTPK;ADMISSIONPK;NOTEDATE;ADDEDBY;LCK;LCKTIMESTAMP;PROGRESSNOTETYPE;SIGNEDBY;"
    "SIGNEDTIMESTAMP;COUNTERSIGNEDBY;COUNTERSIGNEDTIMESTAMP;ENTRYTIMESTAMP;DOCTORNOTIFIED;ORDERTYPE";
const char *const ConsultationsSQL =
    "SELECT CONSULTATIONSPK, PATIENTPK, ADMISSIONPK, NOTEDATE, NOTE, ADDEDBY, LCK, LCKTIMESTAMP, CONSULTATIONTYPE, "
    "SIGNEDBY, SIGNEDTIMESTAMP, COUNTERSIGNEDBY, COUNTERSIGNEDTIMESTAMP, ENTRYTIMESTAMP "
    "FROM TBL_CONSULTATIONS WHERE ADMISSIONPK = :ADMISSIONPK ORDER BY NOTEDATE DESC, CONSULTATIONTYPE";
// A consultation is written back only while its seal and signatures are as they were read: one sealed at another
// workstation in the meantime is refused by the statement itself.
const char *const ConsultationsIdentity =
    "CONSULTATIONSPK;LCK;LCKTIMESTAMP;SIGNEDBY;SIGNEDTIMESTAMP;COUNTERSIGNEDBY;COUNTERSIGNEDTIMESTAMP";

TClientDataSet *NoteDataSet(QObject *owner, const char *sql, const char *table, const char *keys, const char *type)
{
    auto *cds = new TClientDataSet(MainConnection, owner);
    cds->SetCommandText(sql);
    cds->SetUpdateTableName(table);
    cds->SetKeyFields(keys);
    const std::vector<TGridColumn> shown{{"Date", "Date", ftString, 20, true},
                                         {"Time", "Time", ftString, 10, true},
                                         {type, "Type", ftString, 100},
                                         {"ADDEDBY", "Added By", ftString, 70},
                                         {"SIGNEDBY", "Signed By", ftString, 100},
                                         {"COUNTERSIGNEDBY", "Countersigned By", ftString, 100}};
    DeclareColumns(*cds, shown);
    cds->OnCalcFields = [](TClientDataSet &ds) {
        const TField &date = ds.FieldByName("NOTEDATE");
        const bool set = !date.IsNull() && date.AsDateTime() >= 2;
        ds.FieldByName("Date").SetAsString(set ? FormatDateTime(LocaleFormatSettings().ShortDateFormat, date.AsDateTime()) : QString());
        ds.FieldByName("Time").SetAsString(set ? FormatDateTime("hh:nn", date.AsDateTime()) : QString());
    };
    return cds;
}

TDateTime NowToMinute()
{
    const TDateTime now = Now();
    return DateOf(now) + TimeToMinute(now);
}

} // namespace

TfmProgressNotes::TfmProgressNotes(QWidget *AOwner, int AAdmissionPK) : QWidget(AOwner), iAdmissionPK(AAdmissionPK)
{
    ApplyDesignedFont(this);
    setWindowTitle("Progress Notes");
    setAttribute(Qt::WA_DeleteOnClose);
    fmProgressNotes = this;
    iPatientPK = MainConnection->ExecScalar("SELECT PATIENT.PATIENTPK FROM ADMISSION INNER JOIN PATIENT ON "
                                            "PATIENT.PATIENTPK = ADMISSION.PATIENTPK WHERE ADMISSION.ADMISSIONPK = :PK",
                                            {{"PK", AAdmissionPK}})
                     .toInt();

    cdsNotes = NoteDataSet(this, NotesSQL, "PROGRESSNOTE", NotesIdentity, "PROGRESSNOTETYPE");
    cdsConsultations = NoteDataSet(this, ConsultationsSQL, "TBL_CONSULTATIONS", ConsultationsIdentity, "CONSULTATIONTYPE");

    pcNotes = new QTabWidget(this);
    ppmNotes = new QMenu(this);
    miSignAndSeal = ppmNotes->addAction("Sign And Seal");
    miCounterSign = ppmNotes->addAction("Counter Sign");
    connect(miSignAndSeal, &QAction::triggered, this, [this] { RunGuarded([this] { miSignAndSealClick(); }); });
    connect(miCounterSign, &QAction::triggered, this, [this] { RunGuarded([this] { miCounterSignClick(); }); });
    const auto page = [this](const QString &caption, const QString &group, TClientDataSet *data, TDBGrid *&grid) {
        auto *tab = new QWidget(pcNotes);
        auto *box = new QGroupBox(group, tab);
        grid = new TDBGrid(box);
        grid->SetDataSet(data);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &p) { ppmNotes->popup(grid->viewport()->mapToGlobal(p)); });
        (new QVBoxLayout(box))->addWidget(grid);
        (new QVBoxLayout(tab))->addWidget(box);
        pcNotes->addTab(tab, caption);
        return tab;
    };
    tsPhysicianNotes = page("Physician Notes", "Physician Progress Notes", cdsNotes, tvNotes);
    tsConsultation = page("Consultation", "Consultations", cdsConsultations, tvConsultations);
    // The list's row menu belongs to the window as well, so its commands are reachable with the keyboard.
    addActions({miSignAndSeal, miCounterSign});

    btnNew = DialogButton("&New", this);
    btnEdit = DialogButton("&Edit", this);
    btnDelete = DialogButton("&Delete", this);
    btnPrint = DialogButton("&Print", this);
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    ConnectGuarded(btnPrint, [this] { btnPrintClick(CtrlHeld()); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcNotes, 1);
    layout->addLayout(ButtonRow({btnNew, btnEdit, btnDelete, btnPrint}, {}));

    pcNotes->setCurrentWidget(tsPhysicianNotes);
    LoadPage();
    connect(pcNotes, &QTabWidget::currentChanged, this, [this] { RunGuarded([this] { LoadPage(); }); });
}

TfmProgressNotes::~TfmProgressNotes()
{
    if (fmProgressNotes == this) fmProgressNotes = nullptr;
}

bool TfmProgressNotes::ConsultationPage() const { return pcNotes->currentWidget() == tsConsultation; }

TClientDataSet &TfmProgressNotes::PageData() const { return ConsultationPage() ? *cdsConsultations : *cdsNotes; }

void TfmProgressNotes::LoadPage()
{
    TClientDataSet &data = PageData();
    data.ParamByName("ADMISSIONPK").SetAsInteger(iAdmissionPK);
    if (data.Active()) {
        data.CancelUpdates();
        data.Close();
    }
    data.Open();
    ShowColumns(data, {{"Date", "Date"},
                       {"Time", "Time"},
                       {ConsultationPage() ? "CONSULTATIONTYPE" : "PROGRESSNOTETYPE", "Type"},
                       {"ADDEDBY", "Added By"},
                       {"SIGNEDBY", "Signed By"},
                       {"COUNTERSIGNEDBY", "Countersigned By"}});
}

bool TfmProgressNotes::HasRight() const
{
    if (UserRights().PatientNoteAccess >= 2) return true;
    ShowPermissionDenied(const_cast<TfmProgressNotes *>(this));
    return false;
}

bool TfmProgressNotes::HasCurrentRow() const
{
    const TClientDataSet &data = PageData();
    return data.Active() && !data.IsEmpty() && !data.FieldByName(ConsultationPage() ? "CONSULTATIONSPK" : "PROGRESSNOTEPK").IsNull();
}

bool TfmProgressNotes::ApprovedBy(const QString &AAction, QString &AApprover)
{
    const bool consultation = ConsultationPage();
    const TClientDataSet &data = PageData();
    const TMedicalAdminAction action{AAction, consultation ? "TBL_CONSULTATIONS" : "PROGRESSNOTE",
                                     data.FieldByName(consultation ? "CONSULTATIONSPK" : "PROGRESSNOTEPK").AsInteger()};
    if (AskMedicalAdminPin(AApprover, action, this)) return true;
    MessageDlg(InsufficientPermissionsText, mtError, mbOK, this);
    return false;
}

void TfmProgressNotes::btnNewClick()
{
    if (!HasRight()) return;
    const bool written = ConsultationPage() ? ShowConsultationDetail(true, iPatientPK, iAdmissionPK, "STANDARD")
                                            : ShowProgressNoteDetail(true, iPatientPK, iAdmissionPK, "PHYSICIAN");
    // The new row takes its key from the database: read it so the row's commands can act on it.
    if (written) LoadPage();
}

void TfmProgressNotes::btnEditClick()
{
    if (!HasRight() || !HasCurrentRow()) return;
    if (PageData().FieldByName("LCK").AsInteger() != 0) {
        MessageDlg(SealedNoteText, mtError, mbOK, this);
        return;
    }
    QString approver;
    if (!ApprovedBy("Edit", approver)) return;
    ConsultationPage() ? ShowConsultationDetail(false, iPatientPK, iAdmissionPK, "STANDARD")
                       : ShowProgressNoteDetail(false, iPatientPK, iAdmissionPK, "PHYSICIAN");
}

void TfmProgressNotes::btnDeleteClick()
{
    if (!HasRight() || !HasCurrentRow()) return;
    QString approver;
    if (!ApprovedBy("Delete", approver)) return;
    ConfirmDeleteRecord(PageData());
}

void TfmProgressNotes::WriteSignature(const QString &AText)
{
    TClientDataSet &data = PageData();
    data.Post();
    if (data.ApplyUpdates(-1) == 0) {
        MessageDlg(AText, mtInformation, mbOK, this);
        return;
    }
    MessageDlg("Record updated by another user.", mtError, mbOK, this);
    data.CancelUpdates();
    LoadPage();
}

void TfmProgressNotes::miSignAndSealClick()
{
    if (!HasRight() || !HasCurrentRow()) return;
    TClientDataSet &data = PageData();
    // A seal keeps its first signer and time.
    if (data.FieldByName("LCK").AsInteger() != 0) {
        MessageDlg(SealedNoteText, mtError, mbOK, this);
        return;
    }
    data.Edit();
    data.FieldByName("LCK").SetAsInteger(-1);
    data.FieldByName("SIGNEDTIMESTAMP").SetAsDateTime(NowToMinute());
    data.FieldByName("SIGNEDBY").SetAsString(CurrentUserName.left(100));
    WriteSignature("Record sealed.");
}

void TfmProgressNotes::miCounterSignClick()
{
    if (!HasRight() || !HasCurrentRow()) return;
    TClientDataSet &data = PageData();
    if (data.FieldByName("LCK").AsInteger() == 0) {
        MessageDlg("Record must be sealed first.", mtError, mbOK, this);
        return;
    }
    QString approver;
    if (!ApprovedBy("Counter Sign", approver)) return;
    data.Edit();
    data.FieldByName("COUNTERSIGNEDTIMESTAMP").SetAsDateTime(NowToMinute());
    data.FieldByName("COUNTERSIGNEDBY").SetAsString(approver.left(100));
    if (!ConsultationPage()) data.FieldByName("LCK").SetAsInteger(-1);
    WriteSignature("Record countersigned.");
}

void TfmProgressNotes::btnPrintClick(bool AEdit)
{
    // The designer opens only for a user with the design right.
    if (AEdit && UserRights().ReportAccess != 2) {
        MessageDlg("Cannot Edit Report: Permission Denied. Insuficient Privileges.", mtError, mbOK, this);
        AEdit = false;
    }
    const bool consultations = ConsultationPage();
    THospitalReport::RunReport<THospitalReport>(THospitalReport::LibraryPath(), [&](THospitalReport &r) {
        if (consultations) r.PrintConsultantNotes(window(), iAdmissionPK, AEdit);
        else r.PrintAdmissionNotes(window(), iAdmissionPK, AEdit);
    });
}
