#include "TfmSCIPProtocol.h"

#include "CaremonRoutines.h"
#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TfmSCIPBase.h"
#include "TfmSCIPFloor.h"
#include "TfmSCIPOR.h"
#include "TfmSCIPPACU.h"
#include "TfmSCIPPreOp.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum TShow { shText, shTime, shDate, shDateTime, shYesNo, shYesNoNA };

struct TProtocolRow
{
    const char *Caption;
    const char *Field;
    TShow Show;
};

struct TCategory
{
    const char *Caption;
    std::vector<TProtocolRow> Rows;
};

const std::vector<TCategory> &Categories()
{
    static const std::vector<TCategory> categories = {
        {"Admission Details",
         {{"Patient Name", "PatientName", shText},
          {"Date of Surgery", "DateOfSurgery", shDate},
          {"Procedure", "PrimaryProcedure", shText},
          {"Physician", "Physician", shText},
          {"MRN", "MRN", shText}}},
        {"PreOp",
         {{"MRSA", "PreOpMSRA", shText},
          {"PreOp Temperature", "PreOpTemp", shText},
          {"Current A1C Results", "PreOpA1CResults", shText},
          {"Ancef (Cefazolin) 1 gm IV", "PreOpDrug01TimeGiven", shTime},
          {"Ancef (Cefazolin) 2 gm IV", "PreOpDrug02TimeGiven", shTime},
          {"Cleocin (clindamycin) 600 mg IVPB", "PreOpDrug03TimeGiven", shTime},
          {"Cleocin (clindamycin) 900 mg IVPB", "PreOpDrug04TimeGiven", shTime},
          {"Vancomycin 1 gram IVPB", "PreOpDrug05TimeGiven", shTime},
          {"Gentamicin 100 mg IVPB", "PreOpDrug06TimeGiven", shTime},
          {"Levaquin 500mg IVPB", "PreOpDrug07TimeGiven", shTime},
          {"Was the patient on beta blocker prior to surgery?", "PreOpBetaBlocker", shYesNo},
          {"Did the patient take ordered beta blocker WITHIN 24 HOURS OF surgery", "PreOpBetaBlocker24hrs", shYesNoNA},
          {"Did the patient have 2 or more risk factors (CAD, HTN or diabetic)?", "PreOpRiskFactorsX2", shYesNo},
          {"Diabetic preop blood sugar ", "PreOpDiabeticPreOpBloodSugar", shText},
          {"Coverage given ", "PreOpCoverageGiven", shText},
          {"Was the patient ordered DVT/VTE prophylaxis?", "PreOpOrderedProhylaxis", shYesNo},
          {"         TEDHose", "PreOpTEDHose", shYesNo},
          {"         SCDs", "PreOpSCDs", shYesNo},
          {"         Mediciation", "PreOpMedication", shYesNo},
          {"Is a pregnancy test required for patient? ", "PreOpPregancyTestRequired", shYesNo},
          {"Was a pregnancy test performed on patient? ", "PreOpPregancyTestDone", shYesNo}}},
        {"OR",
         {{"Antibiotic Redosed", "ORAntibioticRedosed", shTime},
          {"Intraop temperature (if over 60 minutes) ", "ORItraOpTemp", shText},
          {"Incision or Start Time", "ORIncisionStartTime", shTime},
          {"Warming method used (if applicable) ", "ORWarmingMethod", shText},
          {"Foot pumps or SCD\u2019s", "ORFootPumpSCD", shText},
          {"If patient did not take beta blocker, did they get re-dosed ", "ORBetaBlockerRedosed", shYesNoNA},
          {"Foley", "ORFoley", shYesNo},
          {"          Time Inserted", "ORFoleyInserted", shTime}}},
        {"PACU",
         {{"Post-op temperature: ", "PACUPostOpTemp", shText},
          {"Warming method used (if applicable) ", "PACUWarmingMethod", shText},
          {"Post-op blood sugar", "PACUPostOpBlodoSugar", shText},
          {"Coverage given ", "PACUCoverage", shText},
          {"Discharge temperature if postop temp was less than 97 degrees ", "PACUDischargeTemp", shText}}},
        {"Floor",
         {{"If inpatient, was antibiotic discontinued within 24 hours?", "FloorAntibioticDisc24Hrs", shYesNo},
          {"          If no, what was it changed to ?", "FloorAntibioticChangedTo", shText},
          {"Was the patient ordered DVT/VTE prophylaxis?", "FloorOrderedDVTVTE", shYesNo},
          {"  If so, what?", "FloorDVTVTE", shText},
          {"          If yes, did we comply?", "FloorOrderedDVTVTEComply", shYesNo},
          {"MSRA Results", "FloorMSRA", shText},
          {"If MRSA results pending did result come before patient was discharged? ", "FloorMSRABeforeDischarge", shYesNoNA},
          {"Was MRSA protocol followed? ", "FloorMSRAFollowed", shYesNoNA},
          {"Did the patient have a Foley? ", "FloorFoley", shYesNo},
          {"          When was it removed?", "FloorFoleyRemoved", shDateTime}}},
    };
    return categories;
}

QString Shown(const TField &AField, TShow AShow)
{
    switch (AShow) {
    case shYesNo: return AnswerText(AField, false);
    case shYesNoNA: return AnswerText(AField, true);
    default: break;
    }
    if (AField.IsNull()) return {};
    switch (AShow) {
    case shTime: return FormatDateTime("hh:nn", AField.AsDateTime(), LocaleFormatSettings());
    case shDate: return FormatShortDate(AField.AsDateTime());
    case shDateTime: return FormatDateTime("ddddd hh:nn", AField.AsDateTime(), LocaleFormatSettings());
    default: return AField.AsString();
    }
}

// "<last>, <first>[ <middle>]" and "<code>: <description>", built in the query as the view shows them.
QString NameColumns(const TDialect &d)
{
    return d.Concat({"PATIENT.LNAME", "', '", d.IsNull("PATIENT.FNAME", "''"), "' '", d.IsNull("PATIENT.MNAME", "''")})
           + " PatientName, " + d.Concat({"CODESET.CODEID", "': '", d.IsNull("CODESET.SHORTDESC", "''")}) + " PrimaryProcedure";
}

} // namespace

TfmSCIPProtocol::TfmSCIPProtocol(QWidget *AOwner, int AAdmissionPK) : QWidget(AOwner), FAdmissionPK(AAdmissionPK)
{
    ApplyDesignedFont(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("SCIP Protocol");
    const TDialect d(*MainConnection);
    cdsAdmission = new TClientDataSet(MainConnection, this);
    // The admission is found with or without a principal procedure; its protocol by the admission (one at most).
    cdsAdmission->SetCommandText("SELECT ADMISSION.ADMISSIONPK, ADMISSION.PATIENTPK, ADMISSION.ADMITDATE, PATIENT.FNAME, "
                                 + NameColumns(d)
                                 + ", (SELECT MIN(SCIPProtocol.SCIPProtocolPK) FROM SCIPProtocol "
                                   "WHERE SCIPProtocol.AdmissionPK=ADMISSION.ADMISSIONPK) SCIPProtocolPK "
                                   "FROM ADMISSION INNER JOIN PATIENT ON ADMISSION.PATIENTPK=PATIENT.PATIENTPK "
                                   "LEFT JOIN CODESET ON ADMISSION.PRINCIPALPROCEDUREPK=CODESET.CODESETPK "
                                   "WHERE ADMISSION.ADMISSIONPK=:PK");
    cdsSCIPProtocol = new TClientDataSet(MainConnection, this);
    cdsSCIPProtocol->SetCommandText(
        "SELECT SCIPProtocol.*, ADMISSION.PATIENTPK, ADMISSION.ADMITDATE DateOfSurgery, PATIENT.FNAME PatientFirstName, "
        + NameColumns(d) + ", " + d.Concat({d.IsNull("PROVIDER.FNAME", "''"), "' '", d.IsNull("PROVIDER.LASTORGNAME", "''")})
        + " Physician FROM SCIPProtocol INNER JOIN ADMISSION ON SCIPProtocol.AdmissionPK=ADMISSION.ADMISSIONPK "
          "INNER JOIN PATIENT ON ADMISSION.PATIENTPK=PATIENT.PATIENTPK "
          "LEFT JOIN CODESET ON ADMISSION.PRINCIPALPROCEDUREPK=CODESET.CODESETPK "
          "LEFT JOIN PROVIDER ON ADMISSION.PROVIDERPK=PROVIDER.PROVIDERPK WHERE SCIPProtocol.SCIPProtocolPK=:PK");
    cdsSCIPProtocol->AddCalcField("MRN", ftString, 25);
    cdsSCIPProtocol->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("MRN").SetAsString(MakeRecordNumber(ds.FieldByName("PATIENTPK").AsInteger(),
                                                           ds.FieldByName("PatientFirstName").AsString().trimmed(),
                                                           ds.FieldByName("AdmissionPK").AsInteger()));
    };

    vgSCIP = new QTreeWidget(this);
    vgSCIP->setObjectName("vgSCIP");
    vgSCIP->setColumnCount(2);
    vgSCIP->setHeaderHidden(true);
    vgSCIP->setRootIsDecorated(false);
    vgSCIP->setSelectionMode(QAbstractItemView::SingleSelection);
    vgSCIP->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (const TCategory &category : Categories()) {
        auto *top = new QTreeWidgetItem(vgSCIP, {category.Caption});
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        top->setFirstColumnSpanned(true);
        for (const TProtocolRow &row : category.Rows) new QTreeWidgetItem(top, {row.Caption, QString()});
        top->setExpanded(true);
    }

    btnPreOp = new QPushButton("PreOp", this);
    btnOR = new QPushButton("OR", this);
    btnPACU = new QPushButton("PACU", this);
    btnFloor = new QPushButton("Floor", this);
    btnHistory = new QPushButton("Update History", this);
    for (QPushButton *b : {btnOR, btnPACU, btnFloor, btnHistory}) b->setEnabled(false);
    ConnectGuarded(btnPreOp, [this] { btnPreOpClick(); });
    for (QPushButton *b : {btnOR, btnPACU, btnFloor}) ConnectGuarded(b, [this, b] { btnSectionClick(b); });
    ConnectGuarded(btnHistory, [this] { btnHistoryClick(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(vgSCIP, 1);
    layout->addLayout(ButtonRow({btnPreOp, btnOR, btnPACU, btnFloor}, {btnHistory}));

    LoadAdmission();
    LoadProtocol();
    btnHistory->setVisible(ViewAccessLogLevel() == 2);
}

void TfmSCIPProtocol::LoadAdmission()
{
    cdsAdmission->Close();
    cdsAdmission->ParamByName("PK").SetAsInteger(FAdmissionPK);
    cdsAdmission->Open();
    if (cdsAdmission->IsEmpty()) return;
    FSCIPProtocolPK = cdsAdmission->FieldByName("SCIPProtocolPK").AsInteger();
    for (QPushButton *b : {btnOR, btnPACU, btnFloor, btnHistory}) b->setEnabled(FSCIPProtocolPK > 0);
}

void TfmSCIPProtocol::LoadProtocol()
{
    cdsSCIPProtocol->Close();
    cdsSCIPProtocol->ParamByName("PK").SetAsInteger(FSCIPProtocolPK);
    cdsSCIPProtocol->Open();
    const bool found = !cdsSCIPProtocol->IsEmpty();
    const std::vector<TCategory> &categories = Categories();
    for (int c = 0; c < int(categories.size()); ++c) {
        QTreeWidgetItem *top = vgSCIP->topLevelItem(c);
        for (int r = 0; r < int(categories[size_t(c)].Rows.size()); ++r) {
            const TProtocolRow &row = categories[size_t(c)].Rows[size_t(r)];
            top->child(r)->setText(1, found ? Shown(cdsSCIPProtocol->FieldByName(row.Field), row.Show) : QString());
        }
    }
}

QString TfmSCIPProtocol::RowValue(const QString &ACategory, const QString &ACaption) const
{
    for (int c = 0; c < vgSCIP->topLevelItemCount(); ++c) {
        QTreeWidgetItem *top = vgSCIP->topLevelItem(c);
        if (top->text(0) != ACategory) continue;
        for (int r = 0; r < top->childCount(); ++r)
            if (top->child(r)->text(0) == ACaption) return top->child(r)->text(1);
    }
    return {};
}

void TfmSCIPProtocol::btnPreOpClick()
{
    if (CaremonICLevel() != 2) return ShowPermissionDenied(this);
    TfmSCIPPreOp section(this, FSCIPProtocolPK > 0 ? FSCIPProtocolPK : -1, FAdmissionPK);
    if (ShowModal(section) != mrOk) return;
    LoadAdmission();
    LoadProtocol();
}

void TfmSCIPProtocol::btnSectionClick(QPushButton *AButton)
{
    if (CaremonICLevel() != 2) return ShowPermissionDenied(this);
    if (FSCIPProtocolPK <= 0) return;
    std::unique_ptr<TfmSCIPBase> section;
    if (AButton == btnOR) section = std::make_unique<TfmSCIPOR>(this, FSCIPProtocolPK, FAdmissionPK);
    else if (AButton == btnPACU) section = std::make_unique<TfmSCIPPACU>(this, FSCIPProtocolPK, FAdmissionPK);
    else section = std::make_unique<TfmSCIPFloor>(this, FSCIPProtocolPK, FAdmissionPK);
    if (ShowModal(*section) == mrOk) LoadProtocol();
}

void TfmSCIPProtocol::btnHistoryClick()
{
    if (FSCIPProtocolPK <= 0) return;
    TfmSCIPProtocolHistory history(this, false, 1, FSCIPProtocolPK);
    ShowModal(history);
}

TfmSCIPProtocolHistory::TfmSCIPProtocolHistory(QWidget *AOwner, bool AEditing, int ASecurity, int ASCIPProtocolPK)
    : TfmSingleRecordSelect(AOwner, AEditing, ASecurity)
{
    setWindowTitle("SCIP Protocol History");
    gbRecords->setTitle("Records");
    btnOK->setVisible(false);
    btnCancel->setText("&Close");
    cdsRecords->SetCommandText("SELECT Section, UpdateType, UserName, Updated FROM SCIPProtocolHistory "
                               "WHERE SCIPProtocolPK=:PK ORDER BY Section, Updated DESC");
    cdsRecords->AddCalcField("UserAction", ftString, 10);
    cdsRecords->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("UserAction").SetAsString(ds.FieldByName("UpdateType").AsInteger() == 0 ? "Add" : "Edit");
    };
    cdsRecords->ParamByName("PK").SetAsInteger(ASCIPProtocolPK);
    cdsRecords->Open();
    cdsRecords->FieldByName("Updated").DisplayFormat = "ddddd hh:nn";
    ShowColumns(*cdsRecords, {{"Section", "Section"}, {"UserAction", "User Action"}, {"UserName", "UserName"}, {"Updated", "Updated"}});
    gRecords->SetDataSet(cdsRecords);
    gRecords->SetAllowSorting(false);
}
