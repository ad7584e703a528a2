#include "TfmInfectionControl.h"

#include "CaremonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TfmInfectionControlDetail.h"

#include <QAction>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {
const std::vector<TGridColumn> &FollowUpColumns()
{
    static const std::vector<TGridColumn> columns = {
        {"CODEID", "Code", ftString, 15},           {"SHORTDESC", "Description", ftString, 60},
        {"FOLLOWUPDATE", "Date", ftDateTime},       {"SITEINFECTION", "Site Infec", ftString, 1},
        {"SITECULTURE", "Site Cul", ftString, 1},   {"CVLINFECTION", "CVL Infec.", ftString, 1},
        {"CVLCULTURE", "CVL Cul.", ftString, 1},    {"PBASPIRATION", "Pneumon Aspir", ftString, 1},
        {"PBPOSTOP", "Pneumon PostOp", ftString, 1}, {"URINECULTURE", "Urine Cul", ftString, 1},
        {"Sealed", "Sealed", ftBoolean, 0, true}};
    return columns;
}
} // namespace

TfmInfectionControl::TfmInfectionControl(QWidget *AOwner, int AAdmissionPK) : TfmBaseCaremonForm(AOwner, AAdmissionPK)
{
    setWindowTitle("Infection Control");
    cdsICFollowUp = new TClientDataSet(MainConnection, this);
    cdsICFollowUp->SetCommandText(
        "SELECT ICFOLLOWUP.ICFOLLOWUPPK, ICFOLLOWUP.ADMISSIONPK, ICFOLLOWUP.CODESETPK, ICFOLLOWUP.FOLLOWUPDATE, "
        "ICFOLLOWUP.SITEINFECTION, ICFOLLOWUP.SITECULTURE, ICFOLLOWUP.CVLINFECTION, ICFOLLOWUP.CVLCULTURE, "
        "ICFOLLOWUP.PBASPIRATION, ICFOLLOWUP.PBPOSTOP, ICFOLLOWUP.URINECULTURE, ICFOLLOWUP.COMMENTS, ICFOLLOWUP.SIGNED, "
        "ICFOLLOWUP.SIGNEDBY, ICFOLLOWUP.COUNTERSIGNED, ICFOLLOWUP.COUNTERSIGNEDBY, ICFOLLOWUP.REMOVED, "
        "ICFOLLOWUP.REMOVEDBY, CODESET.CODEID, CODESET.SHORTDESC "
        "FROM ICFOLLOWUP, CODESET WHERE ICFOLLOWUP.CODESETPK=CODESET.CODESETPK AND ICFOLLOWUP.ADMISSIONPK=:ADMISSIONPK "
        "AND ICFOLLOWUP.REMOVEDBY IS NULL ORDER BY ICFOLLOWUP.FOLLOWUPDATE, ICFOLLOWUP.ICFOLLOWUPPK");
    cdsICFollowUp->SetUpdateTableName("ICFOLLOWUP");
    cdsICFollowUp->SetKeyFields("ICFOLLOWUPPK;SIGNED;SIGNEDBY");   // a seal given elsewhere meanwhile refuses the write
    // The grid's columns in their order, the calculated seal among them.
    DeclareColumns(*cdsICFollowUp, FollowUpColumns());
    cdsICFollowUp->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("Sealed").SetAsBoolean(!ds.FieldByName("SIGNED").IsNull());
    };

    auto *group = new QGroupBox("Infection Control", pnDetail);
    cvICFollowUp = new TDBGrid(group);
    cvICFollowUp->setObjectName("cvICFollowUp");
    cvICFollowUp->SetAllowSorting(false);
    ppmiSignAndSeal = new QAction("Sign And Seal", cvICFollowUp);
    ppmiSignAndSealAll = new QAction("Sign And Seal All", cvICFollowUp);
    cvICFollowUp->addAction(ppmiSignAndSeal);
    cvICFollowUp->addAction(ppmiSignAndSealAll);
    cvICFollowUp->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(ppmiSignAndSeal, &QAction::triggered, this, [this] { RunGuarded([this] { SignAndSealClick(); }); });
    connect(ppmiSignAndSealAll, &QAction::triggered, this, [this] { RunGuarded([this] { SignAndSealAllClick(); }); });
    connect(cvICFollowUp, &TDBGrid::RecordActivated, this, [this] { RunGuarded([this] { EditClick(); }); });
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(cvICFollowUp);
    DetailLayout->addWidget(group);

    LoadList();
}

void TfmInfectionControl::RefreshData()
{
    TfmBaseCaremonForm::RefreshData();
    LoadList();
}

void TfmInfectionControl::LoadList()
{
    cdsICFollowUp->Close();
    cdsICFollowUp->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    cdsICFollowUp->Open();
    for (const char *joined : {"CODEID", "SHORTDESC"}) {
        cdsICFollowUp->FieldByName(joined).InUpdate = false;
        cdsICFollowUp->FieldByName(joined).ReadOnly = true;
    }
    cdsICFollowUp->FieldByName("FOLLOWUPDATE").DisplayFormat = "ddddd hh:nn";
    ShowColumns(*cdsICFollowUp, FollowUpColumns());
    cvICFollowUp->SetDataSet(cdsICFollowUp);
    for (const char *flag : {"SITEINFECTION", "SITECULTURE", "CVLINFECTION", "CVLCULTURE", "PBASPIRATION", "PBPOSTOP",
                             "URINECULTURE"})
        cvICFollowUp->SetCheckColumn(cvICFollowUp->ColumnOf(flag), "T", "F");
    cdsICFollowUp->First();
}

void TfmInfectionControl::NewClick()
{
    if (CaremonICLevel() < 2) return ShowPermissionDenied(this);
    OpenDetail<TfmInfectionControlDetail>(-1);
}

void TfmInfectionControl::EditClick()
{
    if (cdsICFollowUp->IsEmpty()) return;
    // Anyone may look; the dialog's OK tests the right to change.
    OpenDetail<TfmInfectionControlDetail>(cdsICFollowUp->FieldByName("ICFOLLOWUPPK").AsInteger());
}

void TfmInfectionControl::DeleteClick()
{
    if (CaremonICLevel() < 2) return ShowPermissionDenied(this);
    if (cdsICFollowUp->IsEmpty()) return;
    QString approver;
    bool admin = false;
    AskMedicalAdminLogin(approver, admin, {"Remove", "ICFOLLOWUP", cdsICFollowUp->FieldByName("ICFOLLOWUPPK").AsInteger()},
                         this);
    if (!admin) return ShowPermissionDenied(this);
    Stamp("REMOVED", "REMOVEDBY", approver, false);
}

void TfmInfectionControl::SignAndSealClick()
{
    if (cdsICFollowUp->IsEmpty()) return;
    // A seal is never stamped again: its signer and time stay as first given.
    if (!cdsICFollowUp->FieldByName("SIGNED").IsNull()) return;
    QString approver;
    bool admin = false;
    AskMedicalAdminLogin(approver, admin,
                         {"Sign And Seal", "ICFOLLOWUP", cdsICFollowUp->FieldByName("ICFOLLOWUPPK").AsInteger()}, this);
    if (!admin) return ShowPermissionDenied(this);
    Stamp("SIGNED", "SIGNEDBY", approver, false);
}

void TfmInfectionControl::SignAndSealAllClick()
{
    if (cdsICFollowUp->IsEmpty()) return;
    // Follow-ups sealed before keep their seal: only the open ones are signed now.
    bool open = false;
    for (int row = 0; row < cdsICFollowUp->RecordCount() && !open; ++row)
        open = cdsICFollowUp->RowValue(row, cdsICFollowUp->FieldByName("SIGNED").Index()).isNull();
    if (!open) return;
    QString approver;
    bool admin = false;
    AskMedicalAdminLogin(approver, admin, {"Sign And Seal All", "ADMISSION", FAdmissionPK}, this);
    if (!admin) return ShowPermissionDenied(this);
    Stamp("SIGNED", "SIGNEDBY", approver, true);
}

void TfmInfectionControl::Stamp(const QString &ATimeField, const QString &AUserField, const QString &AUserName, bool AAll)
{
    const auto stamp = [&] {
        cdsICFollowUp->Edit();
        cdsICFollowUp->FieldByName(ATimeField).SetAsDateTime(Now());
        cdsICFollowUp->FieldByName(AUserField).SetAsString(AUserName);
        cdsICFollowUp->Post();
    };
    if (AAll) {
        struct TQuiet
        {
            TClientDataSet &DataSet;
            ~TQuiet() { DataSet.EnableControls(); }
        } quiet{*cdsICFollowUp};
        cdsICFollowUp->DisableControls();
        for (cdsICFollowUp->First(); !cdsICFollowUp->Eof(); cdsICFollowUp->Next())
            if (cdsICFollowUp->FieldByName("SIGNED").IsNull()) stamp();
    } else {
        stamp();
    }
    ApplyOrDrop(*cdsICFollowUp);
    RefreshData();
}
