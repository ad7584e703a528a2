#include "TfmSurgery.h"

#include "CaremonRoutines.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DateEditText.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDBRadioGroup.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TfmComplicationSelect.h"
#include "TfmLookUpICD9.h"
#include "TfmProcedureSelect.h"
#include "PendingEdits.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool Refuse(const QString &AText, QWidget *AOwner)
{
    MessageDlg(AText, mtError, mbOK, AOwner);
    return false;
}

const char *const NotesOf[][2] = {{"DRAINS", "DRAINSNOTE"},
                                  {"PACKING", "PACKINGNOTE"},
                                  {"SPECIMENS", "SPECIMENSNOTE"},
                                  {"CULTURES", "CULTURESNOTE"},
                                  {"IMPLANTS", "IMPLANTSNOTE"}};

} // namespace

TfmSurgery::TfmSurgery(QWidget *AOwner, int AAdmissionPK) : QWidget(AOwner), FAdmissionPK(AAdmissionPK)
{
    ApplyDesignedFont(this);
    setAttribute(Qt::WA_DeleteOnClose);

    cdsSurgicalLog = new TClientDataSet(MainConnection, this);
    cdsSurgicalLog->SetCommandText("SELECT * FROM tblSURGERYLOG WHERE SURGERYLOGPK=:PK");
    cdsSurgicalLog->SetUpdateTableName("tblSURGERYLOG");
    cdsSurgicalLog->SetKeyFields("SURGERYLOGPK");

    const TDialect d(*MainConnection);
    cdsSurgeries = new TClientDataSet(MainConnection, this);
    // A surgery whose doctors are not (or no longer) known is still listed.
    cdsSurgeries->SetCommandText(
        "SELECT tblSURGERYLOG.SURGERYLOGPK, tblSURGERYLOG.ADMISSIONPK, tblSURGERYLOG.PRIMARYPROCEDURE, "
        + d.Concat({"ATT.LASTORGNAME", "', '", d.IsNull("ATT.FNAME", "''")}) + " Attending, "
        + d.Concat({"OP.LASTORGNAME", "', '", d.IsNull("OP.FNAME", "''")})
        + " Operating FROM tblSURGERYLOG INNER JOIN ADMISSION ON tblSURGERYLOG.ADMISSIONPK=ADMISSION.ADMISSIONPK "
          "LEFT JOIN PROVIDER ATT ON ADMISSION.PROVIDERPK=ATT.PROVIDERPK "
          "LEFT JOIN PROVIDER OP ON OP.PROVIDERPK=tblSURGERYLOG.SURGEON "
          "WHERE tblSURGERYLOG.ADMISSIONPK=:ADMISSIONPK ORDER BY tblSURGERYLOG.SURGERYSTART, tblSURGERYLOG.SURGERYLOGPK");
    cdsSurgeries->AddCalcField("SurgeryDisplay", ftString, 200);
    cdsSurgeries->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("SurgeryDisplay").SetAsString(ds.FieldByName("PRIMARYPROCEDURE").AsString());
    };

    cdsAdm = new TClientDataSet(MainConnection, this);
    cdsAdm->SetCommandText("SELECT ADMISSION.ADMISSIONPK, CODESET.SHORTDESC PrimaryProcedure, ADMISSION.PROVIDERPK AttendingPK, "
                           "ADMISSION.RENDERINGPROVIDERPK OperatingPK, ADMISSION.ADMITDATE AdmitDate FROM ADMISSION "
                           "LEFT JOIN CODESET ON ADMISSION.PRINCIPALPROCEDUREPK=CODESET.CODESETPK "
                           "WHERE ADMISSION.ADMISSIONPK=:PK");

    cdsAdmission = new TClientDataSet(MainConnection, this);
    cdsAdmission->SetCommandText(
        "SELECT PATIENT.FNAME PatientFirstName, PATIENT.PATIENTPK PatientPK, PATIENT.PATIENTID PatientID, "
        + d.Concat({"PATIENT.LNAME", "', '", d.IsNull("PATIENT.FNAME", "''")})
        + " PatientName, PATIENT.DOB DateOfBirth, PATIENT.GENDER Gender, ADMISSION.ADMISSIONPK AdmissionPK, "
          "ADMISSION.ADMITDATE AdmitDate, CODESET.CODEID DiagnosisCode, CODESET.SHORTDESC Diagnosis "
          "FROM ADMISSION INNER JOIN PATIENT ON ADMISSION.PATIENTPK=PATIENT.PATIENTPK "
          "LEFT JOIN CODESET ON ADMISSION.CODESETPK=CODESET.CODESETPK WHERE ADMISSION.ADMISSIONPK=:PK");
    cdsAdmission->AddCalcField("MRN", ftString, 25);
    cdsAdmission->AddCalcField("AcctNo", ftString, 20);
    cdsAdmission->OnCalcFields = [](TClientDataSet &ds) {
        const int admission = ds.FieldByName("AdmissionPK").AsInteger();
        ds.FieldByName("MRN").SetAsString(ds.FieldByName("PatientID").AsString().trimmed() + "-" + QString::number(admission));
        ds.FieldByName("AcctNo").SetAsString(
            MakeRecordNumber(ds.FieldByName("PatientPK").AsInteger(), ds.FieldByName("PatientFirstName").AsString().trimmed(), admission));
    };

    cdsAddlProc = new TClientDataSet(MainConnection, this);
    cdsAddlProc->SetCommandText("SELECT ADDLPROC.ADDLPROCPK, CODESET.SHORTDESC AddlProcedure FROM ADDLPROC, CODESET "
                                "WHERE ADDLPROC.CODESETPK=CODESET.CODESETPK AND ADDLPROC.ADMISSIONPK=:PK "
                                "ORDER BY ADDLPROC.ADDLPROCPK");

    cdsProvider = new TClientDataSet(MainConnection, this);
    cdsProvider->SetCommandText("SELECT PROVIDERPK, LASTORGNAME, FNAME FROM PROVIDER WHERE INTERNAL='T' ORDER BY LASTORGNAME");
    cdsProvider->AddCalcField("PROVIDERNAME", ftString, 110);
    cdsProvider->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PROVIDERNAME")
            .SetAsString(FormatPersonName(ds.FieldByName("LASTORGNAME").AsString().trimmed(),
                                          ds.FieldByName("FNAME").AsString().trimmed(), QString()));
    };

    BuildWindow();
    cdsProvider->Open();
    cbSurgeon->SetListSource(cdsProvider, "PROVIDERPK", "PROVIDERNAME");
    RefreshData();
}

// ---------------------------------------------------------------- building

void TfmSurgery::BuildWindow()
{
    auto *gbSurgeries = new QGroupBox("Surgeries", this);
    lblDOB = new QLabel(gbSurgeries);
    lblGender = new QLabel(gbSurgeries);
    lblDiagnosis = new QLabel(gbSurgeries);
    cbSurgeries = new QComboBox(gbSurgeries);
    cbSurgeries->setObjectName("cbSurgeries");
    cbSurgeries->setMinimumWidth(320);
    btnNew = new QPushButton("New", gbSurgeries);
    btnEdit = new QPushButton("Edit", gbSurgeries);
    lblDiagnosis->setWordWrap(true);
    auto *header = new QHBoxLayout;
    const std::pair<const char *, QLabel *> headerLabels[] = {{"DOB:", lblDOB}, {"Gender:", lblGender}, {"Diagnosis:", lblDiagnosis}};
    for (const auto &[caption, label] : headerLabels) {
        header->addWidget(new QLabel(caption, gbSurgeries));
        header->addWidget(label, label == lblDiagnosis ? 1 : 0);
        header->addSpacing(12);
    }
    auto *choice = new QHBoxLayout;
    choice->addWidget(cbSurgeries, 1);
    choice->addWidget(btnNew);
    choice->addWidget(btnEdit);
    auto *surgeries = new QVBoxLayout(gbSurgeries);
    surgeries->addLayout(header);
    surgeries->addLayout(choice);

    auto *gbDetails = new QGroupBox("Surgery Details", this);
    ebSurgeryDate = NewDateEdit();
    ebSurgeryDate->setObjectName("ebSurgeryDate");
    ebSurgeryStart = NewTimeEdit(gbDetails);
    ebSurgeryEnd = NewTimeEdit(gbDetails);
    ebAnesthesiaStart = NewTimeEdit(gbDetails);
    ebAnesthesiaEnd = NewTimeEdit(gbDetails);
    cbSurgeon = new TDBLookupComboBox(gbDetails);
    cbSurgeon->setObjectName("cbSurgeon");
    cbSurgeon->Bind(cdsSurgicalLog, "SURGEON");
    const auto edit = [this](const char *field, QWidget *parent) {
        auto *e = new TDBEdit(parent);
        e->setObjectName(QString("eb") + field);
        e->Bind(cdsSurgicalLog, field);
        return e;
    };
    const auto check = [this](const QString &caption, const char *field, QWidget *parent) {
        auto *c = new TDBCheckBox(caption, parent);
        c->Bind(cdsSurgicalLog, field);
        c->SetValues("T", "F");
        return c;
    };
    ebAnesthesia = edit("ANESTHESIA", gbDetails);
    ebScrubNurse = edit("SCRUBNURSE", gbDetails);
    ebCirculatorNurse = edit("CIRCULATORNURSE", gbDetails);
    ebAssistant = edit("ASSISTANT", gbDetails);
    ebPostOpDiagnosis = edit("POSTOPDIAGNOSIS", gbDetails);
    ebPostOpDiagnosis->setReadOnly(true);
    btnFindDiagnosis = new QToolButton(gbDetails);
    btnFindDiagnosis->setText("...");
    auto *gbReturn = new QGroupBox("Return", gbDetails);
    cbUnexpectedReturn = check("Unexpected Return", "UNEXPECTEDRETURN", gbReturn);
    cbWithin48Hrs = check("Within 48 Hrs", "UNDER48HRS", gbReturn);
    auto *returns = new QHBoxLayout(gbReturn);
    returns->addWidget(cbUnexpectedReturn);
    returns->addWidget(cbWithin48Hrs);
    cbOutpatient = check("Outpatient", "OUTPATIENT", gbDetails);

    auto *times = new QGridLayout;
    const auto timeRow = [&](int row, const QString &caption, QWidget *w) {
        times->addWidget(new QLabel(caption, gbDetails), row, 0);
        times->addWidget(w, row, 1);
    };
    timeRow(0, "Surgery Date", ebSurgeryDate);
    timeRow(1, "Surgery Start", ebSurgeryStart);
    timeRow(2, "Surgery End", ebSurgeryEnd);
    timeRow(3, "Anesthesia Start", ebAnesthesiaStart);
    timeRow(4, "Anesthesia End", ebAnesthesiaEnd);
    auto *people = new QFormLayout;
    people->addRow("Surgeon", cbSurgeon);
    people->addRow("Anesthesia", ebAnesthesia);
    people->addRow("Scrub Nurse", ebScrubNurse);
    people->addRow("Circulator Nurse", ebCirculatorNurse);
    people->addRow("Assistant", ebAssistant);
    auto *diagnosis = new QHBoxLayout;
    diagnosis->addWidget(ebPostOpDiagnosis, 1);
    diagnosis->addWidget(btnFindDiagnosis);
    people->addRow("Post-Op Diagnosis", diagnosis);
    auto *flags = new QVBoxLayout;
    flags->addWidget(gbReturn);
    flags->addWidget(cbOutpatient);
    flags->addStretch(1);
    auto *details = new QHBoxLayout(gbDetails);
    details->addLayout(times);
    details->addLayout(people, 1);
    details->addLayout(flags);

    const auto radio = [this](const QString &caption, const QStringList &items, const char *field) {
        auto *r = new TDBRadioGroup(caption, items, items, this);
        r->Bind(cdsSurgicalLog, field);
        return r;
    };
    rgAnesthesiaType = radio("Anesthesia Type", {"Local", "MAC", "General", "Spinal", "Epidural", "Block"}, "ANESTHESIATYPE");
    rgAnesthesiaType->SetColumns(2);
    rgSpongeCount = radio("Sponge Count", {"Correct", "Incorrect", "N/A"}, "SPONGECOUNT");
    rgNeedleCount = radio("Needle Count", {"Correct", "Incorrect", "N/A"}, "NEEDLECOUNT");
    rgInstCount = radio("Inst. Count", {"Correct", "Incorrect", "N/A"}, "INSTRUMENTCOUNT");
    auto *counts = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{rgAnesthesiaType, rgSpongeCount, rgNeedleCount, rgInstCount})
        counts->addWidget(w);

    auto *notes = new QGridLayout;
    const char *captions[] = {"Drains", "Packing", "Specimens", "Cultures", "Implants"};
    TDBCheckBox **boxes[] = {&cbDrains, &cbPacking, &cbSpecimens, &cbCultures, &cbImplants};
    TDBEdit **noteEdits[] = {&ebDrainsNote, &ebPackingNote, &ebSpecimensNote, &ebCulturesNote, &ebImplantsNote};
    for (int i = 0; i < 5; ++i) {
        *boxes[i] = check(captions[i], NotesOf[i][0], this);
        *noteEdits[i] = edit(NotesOf[i][1], this);
        notes->addWidget(*boxes[i], i, 0);
        notes->addWidget(*noteEdits[i], i, 1);
    }
    notes->setColumnStretch(1, 1);
    cbWoundClass = new TDBLookupComboBox(this);
    cbWoundClass->setObjectName("cbWoundClass");
    for (const char *c : {"Class I", "Class II", "Class III", "Class IV"}) cbWoundClass->AddItem(c, c);
    cbWoundClass->Bind(cdsSurgicalLog, "WOUNDCLASS");
    auto *wound = new QFormLayout;
    wound->addRow("Wound Classification", cbWoundClass);

    auto *gbLists = new QGroupBox("Procedures And Complications", this);
    auto *split = new QSplitter(gbLists);
    const auto list = [&](const QString &title, TDBGrid *&grid, std::initializer_list<std::pair<QPushButton **, const char *>> buttons) {
        auto *group = new QGroupBox(title, split);
        grid = new TDBGrid(group);
        grid->SetColumns({"Description"});
        grid->SetAllowSorting(false);
        auto *bar = new QHBoxLayout;
        for (auto [button, caption] : buttons) {
            *button = new QPushButton(caption, group);
            bar->addWidget(*button);
        }
        bar->addStretch(1);
        auto *layout = new QVBoxLayout(group);
        layout->addLayout(bar);
        layout->addWidget(grid, 1);
        split->addWidget(group);
    };
    list("Procedures", gProcedures,
         {{&btnAddProcedure, "Add"}, {&btnEditProcedure, "Edit"}, {&btnDeleteProcedure, "Delete"}, {&btnPrimary, "Primary"}});
    list("Complications", gComplications,
         {{&btnAddComplication, "Add"}, {&btnEditComplication, "Edit"}, {&btnDeleteComplication, "Delete"}});
    gProcedures->setObjectName("gProcedures");
    gComplications->setObjectName("gComplications");
    // The primary procedure stands out.
    gProcedures->SetRowStyle([this](int record) {
        TRowStyle style;
        style.Bold = record >= 0 && record < int(cdsProcedures.size()) && cdsProcedures[size_t(record)].Number == 1;
        return style;
    });
    gbLists->setMinimumHeight(200);
    auto *lists = new QVBoxLayout(gbLists);
    lists->addWidget(split);

    lblMRN = new QLabel(this);
    lblAcctNo = new QLabel(this);
    btnSave = new QPushButton("&Save", this);
    btnCancel = new QPushButton("&Cancel", this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("MRN: ", this));
    bottom->addWidget(lblMRN);
    bottom->addSpacing(20);
    bottom->addWidget(new QLabel("Acct #:", this));
    bottom->addWidget(lblAcctNo);
    bottom->addStretch(1);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnCancel);

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(gbSurgeries);
    layout->addWidget(gbDetails);
    layout->addLayout(counts);
    layout->addLayout(notes);
    layout->addLayout(wound);
    layout->addWidget(gbLists, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(scroll, 1);
    outer->addLayout(bottom);

    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnSave, [this] { btnSaveClick(); });
    ConnectGuarded(btnCancel, [this] { btnCancelClick(); });
    ConnectGuarded(btnAddProcedure, [this] { AddProcedureClick(); });
    ConnectGuarded(btnEditProcedure, [this] { EditProcedureClick(); });
    ConnectGuarded(btnDeleteProcedure, [this] { DeleteProcedureClick(); });
    ConnectGuarded(btnPrimary, [this] { PrimaryClick(); });
    ConnectGuarded(btnAddComplication, [this] { AddComplicationClick(); });
    ConnectGuarded(btnEditComplication, [this] { EditComplicationClick(); });
    ConnectGuarded(btnDeleteComplication, [this] { DeleteComplicationClick(); });
    connect(btnFindDiagnosis, &QToolButton::clicked, this, [this] { RunGuarded([this] { FindDiagnosis(); }); });
    connect(cbUnexpectedReturn, &QCheckBox::clicked, this, [this] { RunGuarded([this] { UnexpectedReturnClicked(); }); });
    connect(cbSurgeries, &QComboBox::activated, this, [this] { RunGuarded([this] { SurgeryChosen(); }); });
}

// ---------------------------------------------------------------- loading

void TfmSurgery::RefreshData()
{
    FLoading = true;
    struct TDone
    {
        bool &Flag;
        ~TDone() { Flag = false; }
    } done{FLoading};
    for (TClientDataSet *ds : {cdsAdm, cdsAdmission, cdsAddlProc}) {
        ds->Close();
        ds->ParamByName("PK").SetAsInteger(FAdmissionPK);
        ds->Open();
    }
    const QString admit = ShortDateText(cdsAdmission->FieldByName("AdmitDate"));
    setWindowTitle("Surgery Log: " + cdsAdmission->FieldByName("PatientName").AsString() + " (" + admit + ")");
    lblDOB->setText(ShortDateText(cdsAdmission->FieldByName("DateOfBirth")));
    lblGender->setText(cdsAdmission->FieldByName("Gender").AsString());
    const QString code = cdsAdmission->FieldByName("DiagnosisCode").AsString();
    lblDiagnosis->setText(code.isEmpty() ? QString() : code + ": " + cdsAdmission->FieldByName("Diagnosis").AsString());
    lblMRN->setText(cdsAdmission->FieldByName("MRN").AsString());
    lblAcctNo->setText(cdsAdmission->FieldByName("AcctNo").AsString());
    if (cdsSurgicalLog->Active()) {
        cdsSurgicalLog->Cancel();
        cdsSurgicalLog->CancelUpdates();
    }
    LoadSurgeryList(-1);
    SetEditMode(false);
}

void TfmSurgery::LoadSurgeryList(int ASelectPK)
{
    cdsSurgeries->Close();
    cdsSurgeries->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    cdsSurgeries->Open();
    cbSurgeries->clear();
    for (cdsSurgeries->First(); !cdsSurgeries->Eof(); cdsSurgeries->Next())
        cbSurgeries->addItem(cdsSurgeries->FieldByName("SurgeryDisplay").AsString(),
                             cdsSurgeries->FieldByName("SURGERYLOGPK").AsInteger());
    if (cdsSurgeries->IsEmpty()) {
        ClearEntries();
        LoadSurgery(-1);
        return;
    }
    const int index = ASelectPK > 0 ? std::max(0, cbSurgeries->findData(ASelectPK)) : 0;
    cbSurgeries->setCurrentIndex(index);
    cdsSurgeries->Locate("SURGERYLOGPK", TValue(cbSurgeries->currentData().toInt()));
    LoadSurgery(cbSurgeries->currentData().toInt());
}

void TfmSurgery::LoadSurgery(int ASurgeryLogPK)
{
    cdsSurgicalLog->Close();
    cdsSurgicalLog->ParamByName("PK").SetAsInteger(ASurgeryLogPK);
    cdsSurgicalLog->Open();
    if (!cdsSurgicalLog->IsEmpty()) {
        const TField &start = cdsSurgicalLog->FieldByName("SURGERYSTART");
        ShowDateInEdit(ebSurgeryDate, start.IsNull() ? 0 : start.AsDateTime());
        const std::pair<QLineEdit *, const char *> times[] = {{ebSurgeryStart, "SURGERYSTART"},
                                                              {ebSurgeryEnd, "SURGERYEND"},
                                                              {ebAnesthesiaStart, "ANESTHESIASTART"},
                                                              {ebAnesthesiaEnd, "ANESTHESIAEND"}};
        for (const auto &[box, field] : times) {
            if (cdsSurgicalLog->FieldByName(field).IsNull()) box->clear();
            else ShowTimeInEdit(box, cdsSurgicalLog->FieldByName(field).AsDateTime());
        }
        // Loading never enables "Within 48 Hrs"; only checking "Unexpected Return" does.
        if (cdsSurgicalLog->FieldByName("UNEXPECTEDRETURN").AsString() == "F") cbWithin48Hrs->setEnabled(false);
    }
    RebuildLists();
}

QString TfmSurgery::OperatingName() const
{
    if (!cdsSurgeries->Active() || cdsSurgeries->IsEmpty()) return {};
    return cdsSurgeries->FieldByName("Operating").AsString();
}

void TfmSurgery::RebuildLists()
{
    cdsProcedures.clear();
    cdsComplications.clear();
    // A new surgery not yet saved is no stored row, but its slots are there all the same.
    if (cdsSurgicalLog->Active() && (!cdsSurgicalLog->IsEmpty() || cdsSurgicalLog->State() == dsInsert)) {
        const TSurgerySlots slotSet = TSurgerySlots::Read(*cdsSurgicalLog);
        for (int n = 1; n <= SurgerySlotCount; ++n) {
            const TProcedureSlot &p = slotSet.Procedures[size_t(n - 1)];
            if (p.Empty()) continue;
            // Without a performer the primary procedure is the surgeon's.
            cdsProcedures.push_back({n, p.Description, n == 1 && p.DoneBy.isEmpty() ? OperatingName() : p.DoneBy});
        }
        for (int n = 1; n <= SurgerySlotCount; ++n) {
            const TComplicationSlot &c = slotSet.Complications[size_t(n - 1)];
            if (!c.Empty()) cdsComplications.push_back({n, c.ComplicationPK, c.Description});
        }
    }
    ShowLists();
}

void TfmSurgery::ShowLists()
{
    gProcedures->ClearRows();
    for (const TProcedureRow &row : cdsProcedures) gProcedures->AddRow({row.Description}, row.Number);
    gComplications->ClearRows();
    for (const TComplicationRow &row : cdsComplications) gComplications->AddRow({row.Description}, row.Number);
}

void TfmSurgery::ClearEntries()
{
    for (QLineEdit *box : {ebSurgeryDate, ebSurgeryStart, ebSurgeryEnd, ebAnesthesiaStart, ebAnesthesiaEnd}) box->clear();
    cbSurgeon->setCurrentIndex(-1);
}

void TfmSurgery::SetEditMode(bool AEditing)
{
    FEditing = AEditing;
    // The assistant, the wound class and the return flag belong to the modes too: in read-only mode nothing can
    // be typed that could not be saved.
    for (TDataAwareControl *c : std::initializer_list<TDataAwareControl *>{
             cbSurgeon, ebAnesthesia, ebScrubNurse, ebCirculatorNurse, ebAssistant, cbUnexpectedReturn, cbWithin48Hrs,
             cbOutpatient, rgAnesthesiaType, rgSpongeCount, rgNeedleCount, rgInstCount, cbDrains, cbPacking, cbSpecimens,
             cbCultures, cbImplants, ebDrainsNote, ebPackingNote, ebSpecimensNote, ebCulturesNote, ebImplantsNote,
             cbWoundClass})
        c->SetReadOnly(!AEditing);
    for (QLineEdit *box : {ebSurgeryDate, ebSurgeryStart, ebSurgeryEnd, ebAnesthesiaStart, ebAnesthesiaEnd})
        box->setReadOnly(!AEditing);
    for (QWidget *w : std::initializer_list<QWidget *>{btnSave, btnCancel, btnAddProcedure, btnEditProcedure,
                                                       btnDeleteProcedure, btnPrimary, btnAddComplication,
                                                       btnEditComplication, btnDeleteComplication, btnFindDiagnosis})
        w->setEnabled(AEditing);
}

// ---------------------------------------------------------------- leaving a surgery

bool TfmSurgery::RecordBusy() const
{
    if (!cdsSurgicalLog->Active()) return false;
    return cdsSurgicalLog->State() == dsEdit || cdsSurgicalLog->State() == dsInsert || cdsSurgicalLog->ChangeCount() > 0;
}

void TfmSurgery::DropEdits()
{
    if (!cdsSurgicalLog->Active()) return;
    cdsSurgicalLog->Cancel();
    cdsSurgicalLog->CancelUpdates();
}

bool TfmSurgery::ConfirmLeave(const QString &AQuestion)
{
    if (!RecordBusy()) return true;
    if (MessageDlg(AQuestion, mtConfirmation, mbYesNo, this) != mrYes) return false;
    DropEdits();
    SetEditMode(false);
    return true;
}

bool TfmSurgery::CanMoveOn() { return ConfirmLeave("Discard changes?"); }

void TfmSurgery::closeEvent(QCloseEvent *AEvent)
{
    if (!ConfirmLeave(DiscardChangesText)) {
        AEvent->ignore();
        return;
    }
    QWidget::closeEvent(AEvent);
}

// ---------------------------------------------------------------- commands

void TfmSurgery::SurgeryChosen()
{
    const int chosen = cbSurgeries->currentData().toInt();
    if (cdsSurgicalLog->Active() && !cdsSurgicalLog->IsEmpty() && !cdsSurgicalLog->FieldByName("SURGERYLOGPK").IsNull()
        && cdsSurgicalLog->FieldByName("SURGERYLOGPK").AsInteger() == chosen && !RecordBusy())
        return;
    if (!CanMoveOn()) {
        // The edited surgery stays chosen.
        const TField &key = cdsSurgicalLog->FieldByName("SURGERYLOGPK");
        cbSurgeries->setCurrentIndex(key.IsNull() ? -1 : cbSurgeries->findData(key.AsInteger()));
        return;
    }
    cdsSurgeries->Locate("SURGERYLOGPK", TValue(chosen));
    LoadSurgery(chosen);
    SetEditMode(false);
}

void TfmSurgery::btnNewClick()
{
    if (CaremonICLevel() != 2) return ShowPermissionDenied(this);
    if (!CanMoveOn()) return;
    cdsSurgicalLog->Close();
    cdsSurgicalLog->ParamByName("PK").SetAsInteger(-1);
    cdsSurgicalLog->Open();
    cdsSurgicalLog->Append();
    cdsSurgicalLog->FieldByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    const QString primary = cdsAdm->FieldByName("PrimaryProcedure").AsString().left(50);
    if (!primary.isEmpty()) cdsSurgicalLog->FieldByName("PRIMARYPROCEDURE").SetAsString(primary);
    if (!cdsAdm->FieldByName("OperatingPK").IsNull())
        cdsSurgicalLog->FieldByName("SURGEON").SetAsInteger(cdsAdm->FieldByName("OperatingPK").AsInteger());
    cdsSurgicalLog->FieldByName("UNEXPECTEDRETURN").SetAsString("F");
    cdsSurgicalLog->FieldByName("UNDER48HRS").SetAsString("F");
    cbWithin48Hrs->setEnabled(false);
    int slot = 2;
    for (cdsAddlProc->First(); !cdsAddlProc->Eof() && slot <= SurgerySlotCount; cdsAddlProc->Next(), ++slot)
        cdsSurgicalLog->FieldByName(TSurgerySlots::ProcedureColumn(slot))
            .SetAsString(cdsAddlProc->FieldByName("AddlProcedure").AsString().left(50));
    ShowDateInEdit(ebSurgeryDate, DateOf(cdsAdm->FieldByName("AdmitDate").AsDateTime()));
    RebuildLists();
    cbSurgeries->setCurrentIndex(-1);
    SetEditMode(true);
}

void TfmSurgery::btnEditClick()
{
    if (CaremonICLevel() != 2) return ShowPermissionDenied(this);
    if (!cdsSurgicalLog->Active() || cdsSurgicalLog->IsEmpty() || cdsSurgicalLog->FieldByName("SURGERYLOGPK").IsNull())
        return;
    if (cdsSurgicalLog->State() == dsBrowse) cdsSurgicalLog->Edit();
    SetEditMode(true);
}

void TfmSurgery::UnexpectedReturnClicked()
{
    if (cbUnexpectedReturn->isChecked()) {
        cbWithin48Hrs->setEnabled(true);
        return;
    }
    if (cdsSurgicalLog->State() == dsEdit || cdsSurgicalLog->State() == dsInsert)
        cdsSurgicalLog->FieldByName("UNDER48HRS").SetAsString("F");
    cbWithin48Hrs->setEnabled(false);
}

void TfmSurgery::FindDiagnosis()
{
    if (!FEditing) return;
    TfmLookUpICD9 lookUp(this, 0);
    if (ShowModal(lookUp) != mrOk) return;
    if (cdsSurgicalLog->State() == dsBrowse) cdsSurgicalLog->Edit();
    cdsSurgicalLog->FieldByName("POSTOPDIAGNOSIS").SetAsString(lookUp.Description().left(50));
}

QString TfmSurgery::PerformerChoices() const
{
    return JoinDelimited({OperatingName(), cdsSurgicalLog->Active() ? cdsSurgicalLog->FieldByName("ASSISTANT").AsString() : QString()});
}

int TfmSurgery::FocusedSlot(const TDBGrid *AGrid) const
{
    const int record = AGrid->FocusedRecord();
    return record < 0 ? 0 : AGrid->RecordKey(record).toInt();
}

template <class F> void TfmSurgery::ChangeSlots(F AChange)
{
    if (cdsSurgicalLog->State() != dsEdit && cdsSurgicalLog->State() != dsInsert) return;
    TSurgerySlots slotSet = TSurgerySlots::Read(*cdsSurgicalLog);
    if (!AChange(slotSet)) return;
    slotSet.Write(*cdsSurgicalLog);
    RebuildLists();
}

void TfmSurgery::AddProcedureClick()
{
    ChangeSlots([this](TSurgerySlots &slotSet) {
        if (slotSet.ProcedureCount() >= SurgerySlotCount) return Refuse("A Maximum of 10 procedures Can Be Entered.", this);
        TfmProcedureSelect select(this, QString(), QString(), PerformerChoices());
        if (ShowModal(select) != mrOk) return false;
        return slotSet.AddProcedure(select.SelectedProcedure().left(50), select.DoneBy().left(100));
    });
}

void TfmSurgery::EditProcedureClick()
{
    const int slot = FocusedSlot(gProcedures);
    if (slot <= 0) return;
    ChangeSlots([&](TSurgerySlots &slotSet) {
        TProcedureSlot &p = slotSet.Procedures[size_t(slot - 1)];
        TfmProcedureSelect select(this, p.Description, p.DoneBy, PerformerChoices());
        if (ShowModal(select) != mrOk) return false;
        p = {select.SelectedProcedure().left(50), select.DoneBy().left(100)};
        return true;
    });
}

void TfmSurgery::DeleteProcedureClick()
{
    const int slot = FocusedSlot(gProcedures);
    if (slot <= 0) return;
    ChangeSlots([slot](TSurgerySlots &slotSet) {
        slotSet.DeleteProcedure(slot);
        return true;
    });
}

void TfmSurgery::PrimaryClick()
{
    const int slot = FocusedSlot(gProcedures);
    if (slot <= 1) return;
    ChangeSlots([slot](TSurgerySlots &slotSet) {
        slotSet.MakePrimary(slot);
        return true;
    });
}

void TfmSurgery::AddComplicationClick()
{
    ChangeSlots([this](TSurgerySlots &slotSet) {
        if (slotSet.ComplicationCount() >= SurgerySlotCount) return Refuse("A maximum of 10 complications can be entered.", this);
        TfmComplicationSelect select(this, -1);
        if (ShowModal(select) != mrOk) return false;
        return slotSet.AddComplication(select.ComplicationPK(), select.ComplicationDescription().left(50));
    });
}

void TfmSurgery::EditComplicationClick()
{
    const int slot = FocusedSlot(gComplications);
    if (slot <= 0) return;
    ChangeSlots([&](TSurgerySlots &slotSet) {
        TComplicationSlot &c = slotSet.Complications[size_t(slot - 1)];
        TfmComplicationSelect select(this, c.ComplicationPK);
        if (ShowModal(select) != mrOk) return false;
        c = {select.ComplicationPK(), select.ComplicationDescription().left(50)};
        return true;
    });
}

void TfmSurgery::DeleteComplicationClick()
{
    const int slot = FocusedSlot(gComplications);
    if (slot <= 0) return;
    ChangeSlots([slot](TSurgerySlots &slotSet) {
        slotSet.DeleteComplication(slot);
        return true;
    });
}

void TfmSurgery::btnSaveClick()
{
    if (!CommitPendingEdits(this)) return;
    if (!FEditing) return;
    if (CaremonICLevel() != 2) return ShowPermissionDenied(this);
    if (cdsSurgicalLog->FieldByName("SURGEON").IsNull()) return (void)Refuse("You must select a surgeon", this);
    TDateTime date = 0, start = 0, end = 0, anesthesiaStart = 0, anesthesiaEnd = 0;
    if (!DateFromEdit(ebSurgeryDate, date)) return (void)Refuse("You must select a surgery date.", this);
    if (!TimeFromEdit(ebSurgeryStart, start)) return (void)Refuse("You must select a time in.", this);
    if (!TimeFromEdit(ebSurgeryEnd, end)) return (void)Refuse("You must select a time out.", this);
    if (!TimeFromEdit(ebAnesthesiaStart, anesthesiaStart)) return (void)Refuse("You must select an anesthesia start time.", this);
    if (!TimeFromEdit(ebAnesthesiaEnd, anesthesiaEnd)) return (void)Refuse("You must select an anesthesia end time.", this);
    if (cdsSurgicalLog->State() == dsBrowse) cdsSurgicalLog->Edit();
    cdsSurgicalLog->FieldByName("SURGERYSTART").SetAsDateTime(SurgeryMoment(date, start));
    cdsSurgicalLog->FieldByName("SURGERYEND").SetAsDateTime(SurgeryMoment(date, end, &start));
    cdsSurgicalLog->FieldByName("ANESTHESIASTART").SetAsDateTime(SurgeryMoment(date, anesthesiaStart));
    cdsSurgicalLog->FieldByName("ANESTHESIAEND").SetAsDateTime(SurgeryMoment(date, anesthesiaEnd, &anesthesiaStart));
    if (cdsSurgicalLog->FieldByName("SURGERYLOGPK").IsNull())
        cdsSurgicalLog->FieldByName("SURGERYLOGPK").SetAsInteger(TNextPK::GetNextSurgeryLogPK());
    // The lists go back to the record: each row to its slot, the primary with its performer as shown.
    TSurgerySlots slotSet;
    for (const TProcedureRow &row : cdsProcedures) slotSet.Procedures[size_t(row.Number - 1)] = {row.Description, row.DoneBy};
    int n = 0;
    for (const TComplicationRow &row : cdsComplications)
        if (row.ComplicationPK > 0) slotSet.Complications[size_t(n++)] = {row.ComplicationPK, row.Description};
    slotSet.Write(*cdsSurgicalLog);
    const int key = cdsSurgicalLog->FieldByName("SURGERYLOGPK").AsInteger();
    if (!ConfirmApplyUpdates(*cdsSurgicalLog)) return;
    SetEditMode(false);
    LoadSurgeryList(key);
}

void TfmSurgery::btnCancelClick()
{
    if (!FEditing) return;
    TCloseAction action = caFree;
    if (ConfirmCancelChanges(*cdsSurgicalLog, action)) return;   // the user keeps the edits
    DropEdits();
    // The surgery shown before is shown again; without one the first of the list, or nothing.
    const int shown = cbSurgeries->currentIndex() >= 0 ? cbSurgeries->currentData().toInt() : -1;
    ClearEntries();
    SetEditMode(false);
    if (shown > 0) {
        LoadSurgery(shown);
    } else if (cbSurgeries->count() > 0) {
        cbSurgeries->setCurrentIndex(0);
        cdsSurgeries->First();
        LoadSurgery(cbSurgeries->currentData().toInt());
    } else {
        LoadSurgery(-1);
    }
}
