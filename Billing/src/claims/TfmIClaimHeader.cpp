#include "TfmIClaimHeader.h"
#include "DateText.h"

#include "BusyCursor.h"
#include "ClaimFormControls.h"
#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Format.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "TCodeSetFunctions.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmCondtionTreatCodeDetail.h"
#include "TfmHospitalClaimLine.h"
#include "TfmLookUpCPT.h"
#include "TfmLookUpICD9.h"
#include "TfmOccurrence.h"
#include "TfmPOA.h"
#include "TfmProcDate.h"
#include "TfmProcedureCodeType.h"
#include "TfmValueCodeDetail.h"
#include "UiKit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

bool EditInstitutionalClaim(int APClaimPK, const QString &AInvoiceNo, bool AICD10)
{
    const int billing = dmMain ? int(dmMain->MySecurity.BillingModule) : 0;
    const int maintain = dmMain ? int(dmMain->MySecurity.DBMaintain) : 0;
    TfmIClaimHeader form(nullptr, APClaimPK, AInvoiceNo, AICD10, billing, maintain);
    return ShowModal(form) == mrOk;
}

namespace {

constexpr int MaxCodes = 12;   // composites of one HI segment
constexpr int DataRole = Qt::UserRole;   // a row's date or amount, kept exactly beside its text

const std::vector<TComboEntry> FacilityTypes = {
    {"1 - Hospital", "1"},         {"2 - Skilled Nursing", "2"}, {"3 - Home Health", "3"},
    {"4 - Christian Science", "4"}, {"5 - Christian Science (Ext. Care)", "5"}, {"6 - Intermediate Care", "6"},
    {"7 - Clinic", "7"},           {"8 - Special Facility", "8"}};

const std::vector<TComboEntry> BillClassifications = {
    {"1 - Hospital Inc Medicare A", "1"},    {"2 - Hospital Medicare B", "2"},
    {"3 - Outpatient", "3"},                 {"4 - Other", "4"},
    {"5 - Intermediate Care Level I", "5"},  {"6 - Intermediate Care Level II", "6"},
    {"7 - Subaccute Inpatient", "7"},        {"8 - Swing Beds", "8"}};

const std::vector<TComboEntry> ClaimFrequencies = {
    {"0 - NonPayment/Zero Claim", "0"},    {"1 - Admit Thru Disch. Claim", "1"}, {"2 - Interim - First Claim", "2"},
    {"3 - Interim - Conitnuing Claim", "3"}, {"4 - Interim - Last Claim", "4"}, {"5 - Late Charges Only", "5"},
    {"7 - Replacement Of Prior Claim", "7"}, {"8 - Void/Cancel Prior Claim", "8"}, {"9 - Final Home Health PPS", "9"}};

const std::vector<TComboEntry> AdmitTypes = {
    {"Emergency", "1"}, {"Urgent", "2"}, {"Elective", "3"}, {"Newborn", "4"}, {"Trauma Center", "5"}};

// The last four rows are the newborn sources and reuse the values 1 to 4.
const std::vector<TComboEntry> AdmitSources = {
    {"Physician Referral", "1"},
    {"Clinic Referral", "2"},
    {"HMO Referral", "3"},
    {"Transfer From Hospital", "4"},
    {"Transfer From Skilled Nurs Fac.", "5"},
    {"Transfer Other Facility", "6"},
    {"Emergency Room", "7"},
    {"Court/Law Enforcement", "8"},
    {"Info Not Avbailable", "9"},
    {"Transfer Crtical Access Hosp.", "A"},
    {"Transfer Other Home Health Agency", "B"},
    {"Readmission Same Home Health Agency", "C"},
    {"Normal Delivery", "1"},
    {"Premature Delivery", "2"},
    {"Sick Baby", "3"},
    {"Extramural Birth", "4"}};
constexpr int FirstNewbornSource = 12;

const std::vector<TComboEntry> PatientStatuses = {
    {"Discharged to Home Or Self Care", "01"},
    {"Disch/Trans Short Term General Hosp.", "02"},
    {"Disch/Trans To Skilled Nursing Facility", "03"},
    {"Disch/Trans Intermediate Care Facility", "04"},
    {"Disch/Trans Other Institution", "05"},
    {"Disch/Trans To Home Health Service", "06"},
    {"Left Against Medical Advice", "07"},
    {"Disch/Trans Home Care IV Provider", "08"},
    {"Admitted Inpatient This Hospital", "09"},
    {"Still A patient", "20"},
    {"Expired At home", "30"},
    {"Expired At Medical Facility", "41"},
    {"Expired - Place Unknown", "42"},
    {"Disch/Trans To Federal Hospital", "43"},
    {"Hospice - Home", "50"},
    {"Hospice - Medical Facility", "51"},
    {"Disch/Trans Within Facility Medicare Swing Bed", "61"},
    {"Disch/Trans To IRF", "62"},
    {"Disch/Trans Medicare LTCH", "63"},
    {"Disch/Trans Medicaid Nursing Facility", "64"},
    {"Disch/Trans Psych. Hospital", "65"}};

const std::vector<TComboEntry> POAChoices = {{"Yes", "Y"},
                                             {"No", "N"},
                                             {"Insufficient Documentation", "U"},
                                             {"Physician Unable To Determine", "W"},
                                             {"Exempt From POA Reporting", "1"}};

const char *const AddlProcSQL =
    "SELECT ADDLPROC.CODESETPK CODESETPK, ADDLPROC.PROCDATE PROCDATE, ADDLPROC.CODEQUALIFIER CODEQUALIFIER, "
    "CODESET.CODEID CODEID, CODESET.SHORTDESC SHORTDESC, CODESET.MOD1 MOD1, CODESET.MOD2 MOD2, CODESET.MOD3 MOD3, "
    "CODESET.MOD4 MOD4, CODESET.ICD9PROC ICD9PROC\nFROM ADDLPROC INNER JOIN CODESET ON "
    "ADDLPROC.CODESETPK=CODESET.CODESETPK\nWHERE ADDLPROC.ADMISSIONPK=:ADMISSIONPK\nORDER BY ADDLPROC.ADDLPROCPK";

const char *const SecondaryDiagSQL =
    "SELECT SECONDARYDIAG.CODESETPK CODESETPK, SECONDARYDIAG.POA POA, SECONDARYDIAG.DIAGTYPE DIAGTYPE, "
    "CODESET.CODEID CODEID, CODESET.SHORTDESC SHORTDESC\nFROM SECONDARYDIAG INNER JOIN CODESET ON "
    "SECONDARYDIAG.CODESETPK=CODESET.CODESETPK\nWHERE SECONDARYDIAG.ADMISSIONPK=:ADMISSIONPK\n"
    "ORDER BY SECONDARYDIAG.SECONDARYDIAGPK";   // the order they were entered, on every engine

// The claim-line grid: the list's lines by row.
class TGridDataSource : public TClaimLinesDataSource
{
public:
    using TClaimLinesDataSource::TClaimLinesDataSource;
    QStringList Captions() const override { return {"PK", "Date", "Code", "Descr", "HCPCS", "Qty", "Amount", "MC"}; }
    QVariant GetValue(int ARecord, int AColumn) const override
    {
        if (ARecord < 0 || ARecord >= GetRecordCount()) return {};
        const TServicePClaim &l = *ClaimLines()->GetServicePClaim(ARecord);
        switch (AColumn) {
        case 0: return l.ServicePClaimPK();
        case 1: return l.ServiceDate() > 0 ? QVariant(ToQDate(l.ServiceDate())) : QVariant();
        case 2: return l.DisplayCode();
        case 3: return l.Description();
        case 4: return l.HCPCS();
        case 5: return l.Quantity();
        case 6: return FormatCurr("$#,##0.00", l.AmtClaimed());
        case 7: return l.MeasurementCode();
        default: return {};
        }
    }
};

// A button edit: a read-only text with a look-up button (also Shift+F1) that runs the handler.
QLineEdit *ButtonEdit(QWidget *AParent, const char *AName, QWidget *AWindow, const std::function<void()> &AClick)
{
    auto *edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    QAction *find = edit->addAction(AWindow->style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                    QLineEdit::TrailingPosition);
    find->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    find->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(find, &QAction::triggered, AWindow, [AClick] { RunGuarded(AClick); });
    return edit;
}

QTreeWidget *ReportList(QWidget *AParent, const char *AName, const QStringList &AColumns)
{
    auto *list = new QTreeWidget(AParent);
    list->setObjectName(AName);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(AColumns);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setMinimumHeight(90);
    return list;
}

QString ShortDate(TDateTime ADate)
{
    return ADate > 2.0 ? DateText(ADate) : QString();
}

// A cell's date as the row keeps it; -1 when the row has none.
TDateTime RowDate(const QTreeWidgetItem *AItem, int AColumn)
{
    const QVariant v = AItem->data(AColumn, DataRole);
    return v.isValid() ? v.toDouble() : -1.0;
}

// The code without its first ".".
QString WithoutPoint(const QString &ACode)
{
    QString code = ACode.trimmed();
    const int point = code.indexOf('.');
    if (point >= 0) code.remove(point, 1);
    return code;
}

// Sets the composite's date only when there is one: a missing date is left out, never 30/12/1899.
void SetCodeDate(THealthCareCodeInfo &ACode, TDateTime ADate)
{
    if (ADate > 2.0) ACode.SetDate(DateOf(ADate));
}

TDateTime CodeDate(const THealthCareCodeInfo &ACode) { return ACode.DateSet() ? ACode.DateFrom() : -1.0; }

double RoundToCent(double AValue) { return double(Round(AValue * 100.0)) / 100.0; }

// Switches the dataset's filter off again whatever happens.
struct TFilterScope
{
    TClientDataSet &Data;
    TFilterScope(TClientDataSet &AData, const QString &AFilter) : Data(AData)
    {
        Data.SetFilter(AFilter);
        Data.SetFiltered(true);
    }
    ~TFilterScope()
    {
        Data.SetFiltered(false);
        Data.SetFilter(QString());
    }
};

} // namespace

// ---------------------------------------------------------------- window

TfmIClaimHeader::TfmIClaimHeader(QWidget *AOwner, int APClaimPK, const QString &AInvoiceNo, bool AICD10,
                                 int ABillingModule, int ADBMaintain)
    : TfmBaseClaimForm(AOwner, APClaimPK, AInvoiceNo, 1, AICD10, ABillingModule, ADBMaintain),
      FClaimCodes(std::make_unique<TCL1>("*", "~", ":")), FValueCodes(std::make_unique<THI>("*", "~", ":")),
      FConditionCodes(std::make_unique<THI>("*", "~", ":")), FTreatmentCodes(std::make_unique<THI>("*", "~", ":")),
      FOccurrenceDates(std::make_unique<THI>("*", "~", ":")), FOccurrenceSpans(std::make_unique<THI>("*", "~", ":")),
      FAdditionalProcs(std::make_unique<THI>("*", "~", ":")), FAdditionalDiags(std::make_unique<THI>("*", "~", ":")),
      FDiagnosis(std::make_unique<THI>("*", "~", ":")), FPrincipalProc(std::make_unique<THI>("*", "~", ":")),
      FPOA(std::make_unique<TK3>("*", "~", ":"))
{
    setObjectName("fmIClaimHeader");
    setWindowTitle("Intitutional Claim Header");
    cdsAddlProc = new TClientDataSet(&Connection(), this);
    cdsAddlProc->setObjectName("cdsAddlProc");
    cdsAddlProc->SetCommandText(AddlProcSQL);
    cdsSecondaryDiagCodes = new TClientDataSet(&Connection(), this);
    cdsSecondaryDiagCodes->setObjectName("cdsSecondaryDiagCodes");
    cdsSecondaryDiagCodes->SetCommandText(SecondaryDiagSQL);
    BuildControls();
    BuildCodesTab();
    pcBaseClaim->setTabText(pcBaseClaim->indexOf(tsMain), "Main Details (F3)");
    pcBaseClaim->setTabText(pcBaseClaim->indexOf(tsProviders), "Providers (F5)");
    FKeys->Bind(Qt::Key_F3, [this] { pcBaseClaim->setCurrentWidget(tsMain); });
    FKeys->Bind(Qt::Key_F4, [this] { pcBaseClaim->setCurrentWidget(tsAdditional); });
    FKeys->Bind(Qt::Key_F5, [this] { pcBaseClaim->setCurrentWidget(tsProviders); });
    FKeys->Bind(Qt::Key_F6, [this] { pcBaseClaim->setCurrentWidget(tsCodes); });

    LoadClaim(FPClaimPK);
    pcBaseClaim->setCurrentWidget(tsMain);
}

TfmIClaimHeader::~TfmIClaimHeader() = default;

void TfmIClaimHeader::BuildControls()
{
    TClientDataSet *c = cdsPClaim;
    // Type of bill: facility type, bill classification and claim frequency.
    for (const TComboEntry &e : FacilityTypes) cbServiceLocation->addItem(e.Shown, QString(e.Stored));
    cbServiceLocation->setCurrentIndex(-1);
    for (const TComboEntry &e : ClaimFrequencies) cbClaimFrequency->addItem(e.Shown, QString(e.Stored));
    cbClaimFrequency->setCurrentIndex(-1);
    int row = 0;
    QFormLayout::ItemRole role;
    MainDetails->getWidgetPosition(cbServiceLocation, &row, &role);
    cbBillClassification = ValueCombo(tsMain, "cbBillClassification", BillClassifications);
    MainDetails->insertRow(row + 1, "Bill Classification", cbBillClassification);

    const auto dateEdit = [this](const char *name, const char *field) {
        auto *edit = new TDBDateEdit(tsMain);
        edit->setObjectName(name);
        edit->Bind(cdsPClaim, field);
        return edit;
    };
    const auto edit = [this](QWidget *parent, const char *name, const char *field) {
        auto *e = new TDBEdit(parent);
        e->setObjectName(name);
        e->Bind(cdsPClaim, field);
        return e;
    };
    dtdbStatementFrom = dateEdit("dtdbStatementFrom", "STATEMENTFROM");
    MainDetails->addRow("Claim From", dtdbStatementFrom);
    dtdbStatementTo = dateEdit("dtdbStatementTo", "STATEMENTTO");
    MainDetails->addRow("Claim To", dtdbStatementTo);
    ckbICD10 = new QCheckBox("ICD-10", tsMain);
    ckbICD10->setObjectName("ckbICD10");
    connect(ckbICD10, &QCheckBox::clicked, this, [this] { RunGuarded([this] { ckbICD10Click(); }); });
    MainDetails->addRow(ckbICD10);

    // Days, admission codes.
    auto *gbAdmission = new QGroupBox("Admission", tsMain);
    gbAdmission->setObjectName("gbAdmission");
    auto *adm = new QFormLayout(gbAdmission);
    ebdbCoveredDays = edit(gbAdmission, "ebdbCoveredDays", "CA");
    adm->addRow("Cov Days", ebdbCoveredDays);
    ebdbCoinsuredDays = edit(gbAdmission, "ebdbCoinsuredDays", "CD");
    adm->addRow("CoIns Days", ebdbCoinsuredDays);
    ebdbLifetimeReserve = edit(gbAdmission, "ebdbLifetimeReserve", "LA");
    adm->addRow("Lifetime Res", ebdbLifetimeReserve);
    ebdbNonCoveredDays = edit(gbAdmission, "ebdbNonCoveredDays", "NA");
    adm->addRow("Non Cov Days", ebdbNonCoveredDays);
    cbAdmitType = ValueCombo(gbAdmission, "cbAdmitType", AdmitTypes);
    adm->addRow("Admission Type", cbAdmitType);
    cbAdmitSource = ValueCombo(gbAdmission, "cbAdmitSource", AdmitSources);
    adm->addRow("Admission Source", cbAdmitSource);
    cbPatientStatus = ValueCombo(gbAdmission, "cbPatientStatus", PatientStatuses);
    adm->addRow("Patient Status", cbPatientStatus);
    MainTop->addWidget(gbAdmission);

    // Diagnoses and the principal procedure.
    auto *gbDiagnoses = new QGroupBox("Diagnoses", tsMain);
    gbDiagnoses->setObjectName("gbDiagnoses");
    auto *diag = new QFormLayout(gbDiagnoses);
    btnebPrincipalDiag = ButtonEdit(gbDiagnoses, "btnebPrincipalDiag", this, [this] { btnebPrincipalDiagButtonClick(); });
    diag->addRow("Principal Diagnosis", btnebPrincipalDiag);
    cbPOA = ValueCombo(gbDiagnoses, "cbPOA", POAChoices);
    diag->addRow("Present On Admission", cbPOA);
    auto *radioPanel = new QWidget(gbDiagnoses);
    auto *radios = new QHBoxLayout(radioPanel);
    radios->setContentsMargins(0, 0, 0, 0);
    rbAdmDiag = new QRadioButton("Adm Diag /", radioPanel);
    rbAdmDiag->setObjectName("rbAdmDiag");
    rbAdmDiag->setChecked(true);
    rbVisitReason = new QRadioButton("Visit Reas", radioPanel);
    rbVisitReason->setObjectName("rbVisitReason");
    radios->addWidget(rbAdmDiag);
    radios->addWidget(rbVisitReason);
    btnebAdmitDiag = ButtonEdit(gbDiagnoses, "btnebAdmitDiag", this, [this] { btnebAdmitDiagButtonClick(); });
    diag->addRow(radioPanel, btnebAdmitDiag);
    btnebECode = ButtonEdit(gbDiagnoses, "btnebECode", this, [this] { btnebECodeButtonClick(); });
    diag->addRow("Ecode", btnebECode);
    ckbdbExportPrimaryDiagWithAdditional =
        FieldCheck(gbDiagnoses, "Export Primary Diagnosis With Additionals (Outpatient Only)",
                   "ckbdbExportPrimaryDiagWithAdditional", c, "ExportPrimaryDiagWithAdditional", "1", "0");
    diag->addRow(ckbdbExportPrimaryDiagWithAdditional);
    btnebPrincipalProc = ButtonEdit(gbDiagnoses, "btnebPrincipalProc", this, [this] { btnebPrincipalProcButtonClick(); });
    btnebPrincipalProc->setReadOnly(true);
    lbProcType = new QLabel("(ICD9)", gbDiagnoses);
    lbProcType->setObjectName("lbProcType");
    auto *proc = new QHBoxLayout;
    proc->addWidget(btnebPrincipalProc, 1);
    proc->addWidget(lbProcType);
    diag->addRow("Principal Procedure", proc);
    dteProcDate = PlainDateEdit(gbDiagnoses, "dteProcDate");
    diag->addRow("Procedure Date", dteProcDate);
    MainTop->addWidget(gbDiagnoses, 1);

    // The line grid's pop-up menu.
    ppmClaimLines = new QMenu(gServicePClaim);
    ppmClaimLines->setObjectName("ppmClaimLines");
    ppmClaimLines->addAction("New", this, [this] { RunGuarded([this] { ppmiNewClaimLineClick(); }); });
    ppmClaimLines->addAction("Edit", this, [this] { RunGuarded([this] { ppmiEditClaimLineClick(); }); });
    ppmClaimLines->addAction("Delete", this, [this] { RunGuarded([this] { ppmiDeleteClaimLineClick(); }); });
    gServicePClaim->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gServicePClaim, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ppmClaimLines->popup(gServicePClaim->mapToGlobal(p)); });
    connect(gServicePClaim, &TDBGrid::RecordActivated, this, [this] { RunGuarded([this] { ppmiEditClaimLineClick(); }); });
    const auto onMain = [this] { return pcBaseClaim->currentWidget() == tsMain; };
    FKeys->Bind(Qt::Key_Insert, [this] { RunGuarded([this] { ppmiNewClaimLineClick(); }); }, onMain);
    FKeys->Bind(Qt::Key_F2, [this] { RunGuarded([this] { ppmiEditClaimLineClick(); }); }, onMain);
    FKeys->Bind(Qt::Key_Delete, [this] { RunGuarded([this] { ppmiDeleteClaimLineClick(); }); },
                [this, onMain] { return onMain() && gServicePClaim->hasFocus(); });

    // The additional tab: authorisations and the claim's options.
    auto *outer = qobject_cast<QHBoxLayout *>(tsAdditional->layout());
    auto *column = new QWidget(tsAdditional);
    column->setMaximumWidth(560);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(0, 0, 0, 0);
    outer->insertWidget(1, column);
    auto *gbAuth = new QGroupBox("Patient/Provider Authorisations", column);
    gbAuth->setObjectName("gbAuthorisations");
    auto *auth = new QFormLayout(gbAuth);
    AddAuthorisationRows(gbAuth, auth);
    col->addWidget(gbAuth);

    auto *gbAdditional = new QGroupBox("Additional", column);
    gbAdditional->setObjectName("gbAdditional");
    auto *add = new QFormLayout(gbAdditional);
    AddParticipationRow(gbAdditional, add, "ckbParAgree");
    // The blank first item stores nothing.
    AddSpecialProgramRow(gbAdditional, add, "");
    AddDelayReasonRow(gbAdditional, add);
    AddFieldEditRow(gbAdditional, add, ebdbAssignedClaimNo, "Assigned Claim No (BWC)", "ebdbAssignedClaimNo",
                    "ASSIGNEDCLAIMNO");
    AddFieldEditRow(gbAdditional, add, ebdbPayerControlNumber, "PayerControl Number", "ebdbPayerControlNumber",
                    "PayerControlNumber");
    AddFormSettingRow(gbAdditional, add);
    ckbdbPrintPOA = FieldCheck(gbAdditional, "Print Present On Admission Indicators", "ckbdbPrintPOA", c, "PRINTPOA",
                               "T", "F");
    add->addRow(ckbdbPrintPOA);
    ckbdbShowTotal =
        FieldCheck(gbAdditional, "Show Total As A Line Item When Printing", "ckbdbShowTotal", c, "SHOWTOTAL", "T", "F");
    add->addRow(ckbdbShowTotal);
    ckbdbOutpatientProcedureAsLineItem =
        FieldCheck(gbAdditional, "Outpatient Procedure As Line Item", "ckbdbOutpatientProcedureAsLineItem", c,
                   "OutpatientProcedureAsLineItem", "1", "0");
    add->addRow(ckbdbOutpatientProcedureAsLineItem);
    ckbdbExportHCPCS = FieldCheck(gbAdditional, "Export HCPCS", "ckbdbExportHCPCS", c, "ExportHCPCS", "1", "0");
    add->addRow(ckbdbExportHCPCS);
    col->addWidget(gbAdditional);
    col->addStretch();

    lbSupervising.Group->setTitle("Attending Provider");
    lbRendering.Group->setTitle("Operating Provider");
}

void TfmIClaimHeader::BuildCodesTab()
{
    tsCodes = new QWidget;
    tsCodes->setObjectName("tsCodes");
    pcBaseClaim->insertTab(pcBaseClaim->indexOf(tsProviders), tsCodes, "Codes (F6)");
    auto *grid = new QGridLayout(tsCodes);
    // A group with its list and its buttons (each button runs its handler guarded).
    const auto panel = [this, grid](const char *caption, QWidget *list, int row, int column,
                                    std::initializer_list<std::tuple<QPushButton **, const char *, const char *,
                                                                     std::function<void()>>> buttons) {
        auto *box = new QGroupBox(caption, tsCodes);
        auto *layout = new QVBoxLayout(box);
        list->setParent(box);
        layout->addWidget(list);
        QList<QWidget *> row_;
        for (const auto &[field, text, name, handler] : buttons) {
            auto *b = DialogButton(text, box);
            b->setObjectName(name);
            *field = b;
            connect(b, &QPushButton::clicked, this, [handler] { RunGuarded(handler); });
            row_ << b;
        }
        layout->addLayout(ButtonRow(row_, {}));
        grid->addWidget(box, row, column);
    };
    const auto removeCurrent = [](QTreeWidget *list) {
        return [list] { delete list->currentItem(); };
    };
    const auto removeLine = [](QListWidget *list) {
        return [list] { delete list->currentItem(); };
    };
    lvValueCodes = ReportList(tsCodes, "lvValueCodes", {"Code", "Amount"});
    panel("Value Codes", lvValueCodes, 0, 0,
          {{&btnNewValueCode, "New", "btnNewValueCode", [this] { btnNewValueCodeClick(); }},
           {&btnDeleteValueCode, "Delete", "btnDeleteValueCode", removeCurrent(lvValueCodes)},
           {&btnClearValueCodes, "Clear", "btnClearValueCodes", [this] { lvValueCodes->clear(); }}});
    lbConditionCodes = new QListWidget(tsCodes);
    lbConditionCodes->setObjectName("lbConditionCodes");
    panel("Condition Codes", lbConditionCodes, 0, 1,
          {{&btnNewConditionCode, "New", "btnNewConditionCode", [this] { btnNewConditionCodeClick(); }},
           {&btnDeleteConditionCodes, "Delete", "btnDeleteConditionCodes", removeLine(lbConditionCodes)},
           {&btnClearConditionCodes, "Clear", "btnClearConditionCodes", [this] { lbConditionCodes->clear(); }}});
    lbTreatmentCodes = new QListWidget(tsCodes);
    lbTreatmentCodes->setObjectName("lbTreatmentCodes");
    panel("Treatment Codes", lbTreatmentCodes, 0, 2,
          {{&btnNewTreatCode, "New", "btnNewTreatCode", [this] { btnNewTreatCodeClick(); }},
           {&btnDeleteTreatCode, "Delete", "btnDeleteTreatCode", removeLine(lbTreatmentCodes)},
           {&btnClearTreatCode, "Clear", "btnClearTreatCode", [this] { lbTreatmentCodes->clear(); }}});
    lvOccurrenceDates = ReportList(tsCodes, "lvOccurrenceDates", {"Code", "Date"});
    panel("Occurrence Dates", lvOccurrenceDates, 1, 0,
          {{&btnNewOccurrenceDate, "New", "btnNewOccurrenceDate", [this] { btnNewOccurrenceDateClick(); }},
           {&btnDeleteOccurrenceDate, "Delete", "btnDeleteOccurrenceDate", removeCurrent(lvOccurrenceDates)},
           {&btnClearOccurrenceDates, "Clear", "btnClearOccurrenceDates", [this] { lvOccurrenceDates->clear(); }}});
    lvOccurrenceSpans = ReportList(tsCodes, "lvOccurrenceSpans", {"Code", "Date From", "Date To"});
    panel("Occurrence Spans", lvOccurrenceSpans, 1, 1,
          {{&btnNewOcurrenceSpan, "New", "btnNewOcurrenceSpan", [this] { btnNewOcurrenceSpanClick(); }},
           {&btnDeleteOccurrenceSpan, "Delete", "btnDeleteOccurrenceSpan", removeCurrent(lvOccurrenceSpans)},
           {&btnClearOcurrenceSpans, "Clear", "btnClearOcurrenceSpans", [this] { lvOccurrenceSpans->clear(); }}});
    lvAdditionalProc = ReportList(tsCodes, "lvAdditionalProc", {"Procedure", "Date", "Type"});
    panel("Additional Procedures", lvAdditionalProc, 2, 0,
          {{&btnNewProc, "New", "btnNewProc", [this] { btnNewProcClick(); }},
           {&btnDeleteProc, "Delete", "btnDeleteProc", removeCurrent(lvAdditionalProc)}});
    lvAddlDiags = ReportList(tsCodes, "lvAddlDiags", {"Diagnosis Code", "POA"});
    panel("Additional Diagnoses", lvAddlDiags, 2, 1,
          {{&btnNewDiag, "New", "btnNewDiag", [this] { btnNewDiagClick(); }},
           {&btnDeleteDiag, "Delete", "btnDeleteDiag", removeCurrent(lvAddlDiags)}});
}

// ---------------------------------------------------------------- loading

void TfmIClaimHeader::LoadClaim(int APClaimPK)
{
    if (OpenClaimRow(APClaimPK)) StoredClaim();
    else NewClaim();
}

void TfmIClaimHeader::StoredClaim()
{
    TClientDataSet &c = *cdsPClaim;
    const auto text = [&](const char *f) { return c.FieldByName(f).AsString(); };
    // Fixed-width columns come back padded.
    const auto parse = [&](TX12DataSegment &segment, const char *f) { segment.SetDataSegment(text(f).trimmed()); };
    FEditing = true;
    ShowStoredClaim(false);
    ckbICD10->setChecked(FICD10);
    ShowServiceLocation(text("SERVICELOCATION"));
    ckbClaimNote->setChecked(!c.FieldByName("CLAIMNOTE").IsNull());
    ckbPaperwork->setChecked(!c.FieldByName("REPORTTYPE").IsNull());
    // The indicators first: the diagnoses' load halves read them.
    parse(*FPOA, "POA");
    parse(*FDiagnosis, "DIAGCODES");
    ShowDiagnoses();
    parse(*FPrincipalProc, "PRINCIPALPROC");
    ShowPrincipalProcedure();
    parse(*FClaimCodes, "CLAIMCODES");
    ShowClaimCodes();
    parse(*FValueCodes, "VALUECODES");
    ShowValueCodes();
    parse(*FConditionCodes, "CONDITIONCODES");
    ShowConditionCodes();
    parse(*FTreatmentCodes, "TREATMENTCODES");
    ShowTreatmentCodes();
    parse(*FOccurrenceDates, "OCCURRENCEDATE");
    ShowOccurrenceDates();
    parse(*FOccurrenceSpans, "OCCURRENCESPAN");
    ShowOccurrenceSpans();
    parse(*FAdditionalProcs, "OTHERPROC");
    ShowAdditionalProcedures();
    parse(*FAdditionalDiags, "OTHERDIAGS");
    ShowAdditionalDiagnoses();
    LoadClaimLines(FPClaimPK);
    c.Edit();
    if (c.FieldByName("PRINTPOA").IsNull()) c.FieldByName("PRINTPOA").SetAsString("F");
}

void TfmIClaimHeader::NewClaim()
{
    TClientDataSet &c = *cdsPClaim;
    const TClientDataSet &inv = *cdsInvoice;
    const auto field = [&](const char *f) -> const TField & { return inv.FieldByName(f); };
    AppendNewClaim();
    FEditing = false;
    c.FieldByName("PRINTPOA").SetAsString("F");
    c.FieldByName("X12TYPE").SetAsInteger(1);
    // Off: the principal procedure's extra line has no revenue code, and a claim with it is refused.
    c.FieldByName("OutpatientProcedureAsLineItem").SetAsInteger(0);
    c.FieldByName("ADMITDATE").SetValue(field("ADMITDATE").Value());
    c.FieldByName("DISCHARGEDATE").SetValue(field("DISCHARGEDATE").Value());
    // An admission without a discharge date leaves the statement period open (NULL), not at 30/12/1899.
    if (!field("ADMITDATE").IsNull())
        c.FieldByName("STATEMENTFROM").SetAsDateTime(DateOf(field("ADMITDATE").AsDateTime()));
    if (!field("DISCHARGEDATE").IsNull())
        c.FieldByName("STATEMENTTO").SetAsDateTime(DateOf(field("DISCHARGEDATE").AsDateTime()));
    c.FieldByName("SHOWTOTAL").SetAsString(ReadSetting("IClaimHeader", "ShowTotal") == "F" ? "F" : "T");
    ckbICD10->setChecked(FICD10);

    const int admission = field("ADMISSIONPK").AsInteger();
    DefaultDiagnosesFromAdmission();
    ShowDiagnoses();
    DefaultPrincipalProcedureFromAdmission();
    ShowPrincipalProcedure();
    DefaultClaimCodesFromAdmission();
    ShowClaimCodes();
    DefaultAdditionalProceduresFromAdmission(admission);
    ShowAdditionalProcedures();
    DefaultAdditionalDiagnosesFromAdmission(admission);
    ShowAdditionalDiagnoses();

    DefaultReferralFromInvoice(false);
    DefaultProvidersFromInvoice("PROVIDERPK");
    OpenServiceEvents(field("INVOICENO").AsString());
    LoadClaimLines(-1);
    c.FieldByName("CLAIMAMOUNT").SetAsCurrency(BuildClaimLinesFromCharges());
}

void TfmIClaimHeader::LoadClaimLines(int APClaimPK)
{
    const TBusyCursor busy;
    SetClaimLinesSource(std::make_unique<TGridDataSource>(APClaimPK));
    gServicePClaim->setColumnHidden(0, true);
    gServicePClaim->setColumnHidden(7, true);
}

// ---- defaults of a new claim

void TfmIClaimHeader::DefaultClaimCodesFromAdmission()
{
    const TClientDataSet &inv = *cdsInvoice;
    FClaimCodes->SetAdmissionType(inv.FieldByName("ADMISSIONTYPE").AsString().trimmed());
    FClaimCodes->SetAdmissionSource(inv.FieldByName("ADMISSIONSOURCE").AsString().trimmed());
    FClaimCodes->SetPatientStatus(inv.FieldByName("PATIENTSTATUS").AsString().trimmed());
}

void TfmIClaimHeader::OpenAdditionalProcedures(int AAdmissionPK)
{
    TClientDataSet &ds = *cdsAddlProc;
    ds.Close();
    ds.ParamByName("ADMISSIONPK").SetAsInteger(AAdmissionPK);
    ds.Open();
    ds.First();
}

void TfmIClaimHeader::DefaultAdditionalProceduresFromAdmission(int AAdmissionPK)
{
    FAdditionalProcs->Reset();
    OpenAdditionalProcedures(AAdmissionPK);
    TClientDataSet &ds = *cdsAddlProc;
    for (int i = 0; !ds.Eof(); ds.Next(), ++i) {
        if (i >= MaxCodes) continue;
        THealthCareCodeInfo &code = FAdditionalProcs->Code(i + 1);
        const QString qualifier = ds.FieldByName("CODEQUALIFIER").AsString().trimmed();
        code.SetDateFormat("D8");
        code.SetCodeListQulifier(qualifier);
        code.SetCode(ds.FieldByName(qualifier == "BO" || qualifier == "BBQ" ? "CODEID" : "ICD9PROC").AsString().trimmed());
        if (!ds.FieldByName("PROCDATE").IsNull()) SetCodeDate(code, ds.FieldByName("PROCDATE").AsDateTime());
    }
}

void TfmIClaimHeader::DefaultAdditionalDiagnosesFromAdmission(int AAdmissionPK)
{
    FAdditionalDiags->Reset();
    TClientDataSet &ds = *cdsSecondaryDiagCodes;
    ds.ParamByName("ADMISSIONPK").SetAsInteger(AAdmissionPK);
    if (ds.Active()) ds.Refresh();
    else ds.Open();
    QString indicators = FPOA->Data();
    int i = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++i) {
        const QString poa = ds.FieldByName("POA").AsString().trimmed();
        indicators += poa.isEmpty() ? QString("U") : poa.left(1);
        if (i >= MaxCodes) continue;
        THealthCareCodeInfo &code = FAdditionalDiags->Code(i + 1);
        code.SetCodeListQulifier(ds.FieldByName("DIAGTYPE").AsString().trimmed());
        code.SetCode(ds.FieldByName("CODEID").AsString().trimmed());
    }
    FPOA->SetData(indicators);
}

void TfmIClaimHeader::DefaultDiagnosesFromAdmission()
{
    const TClientDataSet &inv = *cdsInvoice;
    const auto diagnosis = [&](const char *f) {
        QString description;
        return WithoutPoint(TCodeSetFunctions::GetDiagnosisCode(inv.FieldByName(f).AsInteger(), description));
    };
    FDiagnosis->Reset();
    FDiagnosis->Code1.SetCodeListQulifier(FICD10 ? "ABK" : "BK");
    FDiagnosis->Code1.SetCode(diagnosis("CODESETPK"));
    // A missing (or blank) indicator stands as "U", so each later indicator keeps its place.
    const QString poa = inv.FieldByName("PDPOA").AsString().trimmed();
    FPOA->SetData("POA" + (poa.isEmpty() ? QString("U") : poa.left(1)));
    FDiagnosis->Code2.SetCodeListQulifier(inv.FieldByName("ADMDIAGTYPE").AsString().trimmed());
    FDiagnosis->Code2.SetCode(diagnosis("ADMDIAGPK"));
    if (!inv.FieldByName("ECODEPK").IsNull()) {
        FDiagnosis->Code3.SetCodeListQulifier(FICD10 ? "ABN" : "BN");
        FDiagnosis->Code3.SetCode(diagnosis("ECODEPK"));
    }
}

void TfmIClaimHeader::DefaultPrincipalProcedureFromAdmission()
{
    const TClientDataSet &inv = *cdsInvoice;
    const int key = inv.FieldByName("PRINCIPALPROCEDUREPK").AsInteger();
    THealthCareCodeInfo &code = FPrincipalProc->Code1;
    FPrincipalProc->Reset();
    QString description;
    if (FICD10) {
        code.SetCodeListQulifier("BBR");
        code.SetCode(GetCodeWithModifiers(key, description));
    } else if (inv.FieldByName("PROCTYPE").AsString().trimmed() == "BK") {
        code.SetCodeListQulifier("BK");
        code.SetCode(WithoutPoint(TCodeSetFunctions::GetICD9FromCPT(key, true)));
    } else {
        code.SetCodeListQulifier("BP");
        code.SetCode(GetCodeWithModifiers(key, description));
    }
    code.SetDateFormat("D8");
    if (!inv.FieldByName("PRINCIPALPROCDATE").IsNull()) SetCodeDate(code, inv.FieldByName("PRINCIPALPROCDATE").AsDateTime());
}

// ---- type of bill and admission codes

void TfmIClaimHeader::ShowServiceLocation(const QString &AValue)
{
    ChooseValue(cbServiceLocation, AValue.mid(0, 1));
    ChooseValue(cbBillClassification, AValue.mid(1, 1));
    ChooseValue(cbClaimFrequency, AValue.mid(5, 1));
}

QString TfmIClaimHeader::GetServiceLocation() const
{
    return ChosenValue(cbServiceLocation) + ChosenValue(cbBillClassification) + ":A:" + ChosenValue(cbClaimFrequency);
}

void TfmIClaimHeader::ShowClaimCodes()
{
    const QString type = FClaimCodes->AdmissionType().trimmed();
    const QString source = FClaimCodes->AdmissionSource().trimmed();
    ChooseValue(cbAdmitType, type);
    if (type != "4") {
        ChooseValue(cbAdmitSource, source);
    } else {
        const int newborn = QStringList{"1", "2", "3", "4"}.indexOf(source);
        if (newborn >= 0) cbAdmitSource->setCurrentIndex(FirstNewbornSource + newborn);
        else cbAdmitType->setCurrentIndex(-1);
    }
    ChooseValue(cbPatientStatus, FClaimCodes->PatientStatus().trimmed());
}

void TfmIClaimHeader::StoreClaimCodes()
{
    FClaimCodes->SetAdmissionType(ChosenValue(cbAdmitType));
    FClaimCodes->SetAdmissionSource(ChosenValue(cbAdmitSource));
    FClaimCodes->SetPatientStatus(ChosenValue(cbPatientStatus));
}

// ---- list groups

void TfmIClaimHeader::AddValueCodeRow(const QString &ACode, double AAmount)
{
    auto *item = new QTreeWidgetItem(lvValueCodes, {ACode, "$" + FormatFloat("#0.00", AAmount)});
    item->setData(1, DataRole, AAmount);
}

void TfmIClaimHeader::AddOccurrenceDateRow(const QString &ACode, TDateTime ADate)
{
    auto *item = new QTreeWidgetItem(lvOccurrenceDates, {ACode, ShortDate(ADate)});
    if (ADate > 2.0) item->setData(1, DataRole, double(DateOf(ADate)));
}

void TfmIClaimHeader::AddOccurrenceSpanRow(const QString &ACode, TDateTime AFrom, TDateTime ATo)
{
    auto *item = new QTreeWidgetItem(lvOccurrenceSpans, {ACode, ShortDate(AFrom), ShortDate(ATo)});
    if (AFrom > 2.0) item->setData(1, DataRole, double(DateOf(AFrom)));
    if (ATo > 2.0) item->setData(2, DataRole, double(DateOf(ATo)));
}

void TfmIClaimHeader::ShowValueCodes()
{
    lvValueCodes->clear();
    for (int i = 1; i <= MaxCodes; ++i)
        if (!FValueCodes->Code(i).Code().trimmed().isEmpty())
            AddValueCodeRow(FValueCodes->Code(i).Code(), FValueCodes->Code(i).Amount());
}

void TfmIClaimHeader::StoreValueCodes()
{
    FValueCodes->Reset();
    for (int i = 1; i <= std::min(MaxCodes, lvValueCodes->topLevelItemCount()); ++i) {
        const QTreeWidgetItem *row = lvValueCodes->topLevelItem(i - 1);
        THealthCareCodeInfo &code = FValueCodes->Code(i);
        code.SetCodeListQulifier("BE");
        code.SetCode(row->text(0));
        code.SetAmount(row->data(1, DataRole).toDouble());
    }
}

namespace {
void ShowLines(QListWidget *AList, const THI &ASegment)
{
    AList->clear();
    for (int i = 1; i <= MaxCodes; ++i)
        if (!ASegment.Code(i).Code().trimmed().isEmpty()) AList->addItem(ASegment.Code(i).Code());
}

void StoreLines(THI &ASegment, const QListWidget *AList, const QString &AQualifier)
{
    ASegment.Reset();
    for (int i = 1; i <= std::min(MaxCodes, AList->count()); ++i) {
        ASegment.Code(i).SetCodeListQulifier(AQualifier);
        ASegment.Code(i).SetCode(AList->item(i - 1)->text());
    }
}
} // namespace

void TfmIClaimHeader::ShowConditionCodes() { ShowLines(lbConditionCodes, *FConditionCodes); }
void TfmIClaimHeader::StoreConditionCodes() { StoreLines(*FConditionCodes, lbConditionCodes, "BG"); }
void TfmIClaimHeader::ShowTreatmentCodes() { ShowLines(lbTreatmentCodes, *FTreatmentCodes); }
void TfmIClaimHeader::StoreTreatmentCodes() { StoreLines(*FTreatmentCodes, lbTreatmentCodes, "TC"); }

void TfmIClaimHeader::ShowOccurrenceDates()
{
    lvOccurrenceDates->clear();
    for (int i = 1; i <= MaxCodes; ++i) {
        const THealthCareCodeInfo &code = FOccurrenceDates->Code(i);
        if (!code.Code().trimmed().isEmpty()) AddOccurrenceDateRow(code.Code(), CodeDate(code));
    }
}

void TfmIClaimHeader::StoreOccurrenceDates()
{
    FOccurrenceDates->Reset();
    for (int i = 1; i <= std::min(MaxCodes, lvOccurrenceDates->topLevelItemCount()); ++i) {
        const QTreeWidgetItem *row = lvOccurrenceDates->topLevelItem(i - 1);
        THealthCareCodeInfo &code = FOccurrenceDates->Code(i);
        code.SetDateFormat("D8");
        code.SetCodeListQulifier("BH");
        code.SetCode(row->text(0));
        SetCodeDate(code, RowDate(row, 1));
    }
}

void TfmIClaimHeader::ShowOccurrenceSpans()
{
    lvOccurrenceSpans->clear();
    for (int i = 1; i <= MaxCodes; ++i) {
        const THealthCareCodeInfo &code = FOccurrenceSpans->Code(i);
        if (code.Code().trimmed().isEmpty()) continue;
        AddOccurrenceSpanRow(code.Code(), CodeDate(code), code.DateToSet() ? code.DateTo() : -1.0);
    }
}

void TfmIClaimHeader::StoreOccurrenceSpans()
{
    FOccurrenceSpans->Reset();
    for (int i = 1; i <= std::min(MaxCodes, lvOccurrenceSpans->topLevelItemCount()); ++i) {
        const QTreeWidgetItem *row = lvOccurrenceSpans->topLevelItem(i - 1);
        THealthCareCodeInfo &code = FOccurrenceSpans->Code(i);
        code.SetDateFormat("RD8");
        code.SetCodeListQulifier("BI");
        code.SetCode(row->text(0));
        SetCodeDate(code, RowDate(row, 1));
        if (RowDate(row, 2) > 2.0) code.SetDateTo(DateOf(RowDate(row, 2)));
    }
}

// ---- diagnoses and present-on-admission

namespace {
// An ICD-9 diagnosis shows as three characters, ".", and the next two; ICD-10 codes show as stored.
QString DiagnosisDisplay(const QString &ACode, bool AICD10)
{
    const QString code = ACode.trimmed();
    if (code.isEmpty() || AICD10) return code;
    return code.left(3) + "." + code.mid(3, 2);
}
} // namespace

void TfmIClaimHeader::ShowDiagnoses()
{
    btnebPrincipalDiag->setText(DiagnosisDisplay(FDiagnosis->Code1.Code(), FICD10));
    ChooseValue(cbPOA, FPOA->Data().mid(3, 1));
    const QString admitQualifier = FDiagnosis->Code2.CodeListQulifier().trimmed();
    if (admitQualifier == "ZZ" || admitQualifier == "APR") rbVisitReason->setChecked(true);
    else rbAdmDiag->setChecked(true);
    btnebAdmitDiag->setText(DiagnosisDisplay(FDiagnosis->Code2.Code(), FICD10));
    btnebECode->setText(DiagnosisDisplay(FDiagnosis->Code3.Code(), FICD10));
}

void TfmIClaimHeader::StoreDiagnoses()
{
    FDiagnosis->Reset();
    FPOA->Reset();
    // A principal without an indicator keeps its place with "U", so the additional diagnoses' indicators are
    // never read as the principal's.
    QString poa = "POA" + (cbPOA->currentIndex() >= 0 ? ChosenValue(cbPOA) : QString("U"));
    if (!btnebPrincipalDiag->text().trimmed().isEmpty()) {
        FDiagnosis->Code1.SetCodeListQulifier(FICD10 ? "ABK" : "BK");
        FDiagnosis->Code1.SetCode(WithoutPoint(btnebPrincipalDiag->text()));
    }
    if (!btnebAdmitDiag->text().trimmed().isEmpty()
        && cdsPClaim->FieldByName("ExportPrimaryDiagWithAdditional").AsInteger() == 0) {
        const bool visit = rbVisitReason->isChecked();
        FDiagnosis->Code2.SetCodeListQulifier(visit ? (FICD10 ? "APR" : "ZZ") : (FICD10 ? "ABJ" : "BJ"));
        FDiagnosis->Code2.SetCode(WithoutPoint(btnebAdmitDiag->text()));
    }
    if (!btnebECode->text().trimmed().isEmpty()) {
        FDiagnosis->Code3.SetCodeListQulifier(FICD10 ? "ABN" : "BN");
        FDiagnosis->Code3.SetCode(WithoutPoint(btnebECode->text()));
    }
    FPOA->SetData(poa);
}

void TfmIClaimHeader::AddDiagnosisRow(const QString &ACode, const QString &APOA)
{
    new QTreeWidgetItem(lvAddlDiags, {ACode, APOA});
}

void TfmIClaimHeader::ShowAdditionalDiagnoses()
{
    QString indicators = FPOA->Data().mid(4);
    if (indicators.endsWith('Z')) indicators.chop(1);
    lvAddlDiags->clear();
    for (int i = 1; i <= MaxCodes; ++i) {
        const QString code = FAdditionalDiags->Code(i).Code();
        if (code.trimmed().isEmpty()) continue;
        AddDiagnosisRow(DiagnosisDisplay(code, FICD10), indicators.isEmpty() ? QString("U") : indicators.left(1));
        indicators.remove(0, 1);
    }
}

void TfmIClaimHeader::StoreAdditionalDiagnoses()
{
    FAdditionalDiags->Reset();
    const QString qualifier = FICD10 ? "ABF" : "BF";
    QString poa = FPOA->Data();
    for (int i = 1; i <= std::min(MaxCodes, lvAddlDiags->topLevelItemCount()); ++i) {
        const QTreeWidgetItem *row = lvAddlDiags->topLevelItem(i - 1);
        FAdditionalDiags->Code(i).SetCodeListQulifier(qualifier);
        FAdditionalDiags->Code(i).SetCode(WithoutPoint(row->text(0)));
        const QString indicator = row->text(1).trimmed();
        poa += indicator.isEmpty() ? QString("U") : indicator.left(1);
    }
    FPOA->SetData(poa);
}

// ---- procedures

void TfmIClaimHeader::ShowPrincipalProcedure()
{
    const THealthCareCodeInfo &code = FPrincipalProc->Code1;
    btnebPrincipalProc->setText(code.Code());
    const QString qualifier = code.CodeListQulifier().trimmed();
    lbProcType->setText(qualifier == "BP" ? "CPT" : qualifier == "BBR" ? "ICD10" : "ICD9");
    SetEditDate(dteProcDate, CodeDate(code));
}

void TfmIClaimHeader::StorePrincipalProcedure()
{
    FPrincipalProc->Reset();
    // A principal procedure without a code is not stored (nor sent).
    if (btnebPrincipalProc->text().trimmed().isEmpty()) return;
    THealthCareCodeInfo &code = FPrincipalProc->Code1;
    code.SetCode(btnebPrincipalProc->text());
    const QString type = lbProcType->text().trimmed();
    code.SetCodeListQulifier(type == "ICD9" ? "BR" : type == "ICD10" ? "BBR" : "BP");
    code.SetDateFormat("D8");
    SetCodeDate(code, EditDate(dteProcDate));
}

void TfmIClaimHeader::AddProcedureRow(const QString &ACode, TDateTime ADate, const QString &AType)
{
    auto *item = new QTreeWidgetItem(lvAdditionalProc, {ACode, ShortDate(ADate), AType});
    if (ADate > 2.0) item->setData(1, DataRole, double(DateOf(ADate)));
}

void TfmIClaimHeader::ShowAdditionalProcedures()
{
    lvAdditionalProc->clear();
    for (int i = 1; i <= MaxCodes; ++i) {
        const THealthCareCodeInfo &code = FAdditionalProcs->Code(i);
        if (code.Code().trimmed().isEmpty()) continue;
        const QString qualifier = code.CodeListQulifier().trimmed();
        AddProcedureRow(code.Code(), CodeDate(code), qualifier == "BQ" ? "ICD9" : qualifier == "BBQ" ? "ICD10" : "CPT");
    }
}

void TfmIClaimHeader::StoreAdditionalProcedures()
{
    FAdditionalProcs->Reset();
    for (int i = 1; i <= std::min(MaxCodes, lvAdditionalProc->topLevelItemCount()); ++i) {
        const QTreeWidgetItem *row = lvAdditionalProc->topLevelItem(i - 1);
        THealthCareCodeInfo &code = FAdditionalProcs->Code(i);
        const QString type = row->text(2).trimmed();
        code.SetCodeListQulifier(type == "CPT" ? "BO" : type == "ICD10" ? "BBQ" : "BQ");
        code.SetCode(row->text(0));
        code.SetDateFormat("D8");
        SetCodeDate(code, RowDate(row, 1));
    }
}

// ---------------------------------------------------------------- claim lines from the charges

Currency TfmIClaimHeader::BuildClaimLinesFromCharges()
{
    int lineNo = AddGroupedType5Lines(1);
    lineNo = AddGroupedType3Lines(lineNo);
    AddProcedureLines(lineNo);
    ClaimLinesSource()->Dirty = true;
    ClaimLinesSource()->Reload();
    return GetClaimLinesTotal();
}

int TfmIClaimHeader::AddGroupedType5Lines(int ALineNo) { return GroupLines(ALineNo, 5); }

int TfmIClaimHeader::AddGroupedType3Lines(int ALineNo) { return GroupLines(ALineNo, 3); }

int TfmIClaimHeader::GroupLines(int ALineNo, int ACodeType)
{
    TClientDataSet &ev = *cdsServiceEvents;
    TFilterScope filter(ev, QString("CODETYPEPK=%1").arg(ACodeType));
    ev.First();
    if (ev.Eof()) return ALineNo;
    const auto text = [&](const char *f) { return ev.FieldByName(f).AsString(); };
    const auto money = [&](const char *f) { return ev.FieldByName(f).AsCurrency().ToDouble(); };
    int lineNo = ALineNo;
    int units = 0;
    double amount = 0, tax = 0;
    QString revCode = text("REVCODE");
    double unitCost = money("UNITCOST");
    // Values that are not sums come from the group's last charge.
    TDateTime admitted = -1.0;
    QString measurement, description;
    const auto addLine = [&] {
        auto line = std::make_unique<TServicePClaim>();
        line->SetPClaimPK(FPClaimPK);
        line->SetClaimLineNo(lineNo++);
        line->SetServiceDate(admitted > 0 ? DateOf(admitted) : UnsetDate);
        line->SetQuantity(units);
        line->SetUnitCost(Currency::FromDouble(units == 0 ? 0.0 : RoundToCent(amount / units)));
        line->SetTaxAmount(Currency::FromDouble(tax));
        line->SetAmtClaimed(Currency::FromDouble(amount));
        line->SetMeasurementCode(ACodeType == 5 && measurement == "MJ" ? QString("UN") : measurement);
        line->SetRevenueCode(revCode);
        line->SetBundledItem("T");
        line->SetBundleDesc(description);
        ClaimLines()->Add(std::move(line));
    };
    for (; !ev.Eof(); ev.Next()) {
        const QString code = text("REVCODE");
        const double cost = money("UNITCOST");
        bool closes = code != revCode;
        // Room and board (0190 to 0210) bills each rate on its own line.
        if (!closes && ACodeType == 5 && code >= "0190" && code <= "0210")
            closes = RoundToCent(cost) != RoundToCent(unitCost);
        if (closes) {
            addLine();
            units = 0;
            amount = tax = 0;
            revCode = code;
        }
        unitCost = cost;
        const int u = ev.FieldByName("UNITS").AsInteger();
        units += u;
        amount += u * cost + money("DISCOUNTAMOUNT");
        tax += money("TAX");
        admitted = ev.FieldByName("ADMITDATE").IsNull() ? -1.0 : ev.FieldByName("ADMITDATE").AsDateTime();
        measurement = text("MEASUREMENTCODE").trimmed();
        description = text("UB92DESC");
    }
    addLine();
    return lineNo;
}

int TfmIClaimHeader::AddProcedureLines(int ALineNo)
{
    TClientDataSet &ev = *cdsServiceEvents;
    TFilterScope filter(ev, "CODETYPEPK=1");
    const auto text = [&](const char *f) { return ev.FieldByName(f).AsString(); };
    int lineNo = ALineNo;
    TServiceCode procedure(":");
    for (ev.First(); !ev.Eof(); ev.Next()) {
        auto line = std::make_unique<TServicePClaim>();
        line->SetPClaimPK(FPClaimPK);
        line->SetClaimLineNo(lineNo++);
        line->SetServiceDate(ev.FieldByName("SERVICEDATE").IsNull() ? UnsetDate : ev.FieldByName("SERVICEDATE").AsDateTime());
        line->SetServiceEventPK(ev.FieldByName("SERVICEEVENTPK").AsInteger());
        const int units = ev.FieldByName("UNITS").AsInteger();
        const Currency cost = ev.FieldByName("UNITCOST").AsCurrency();
        line->SetQuantity(units);
        line->SetUnitCost(cost);
        line->SetTaxAmount(ev.FieldByName("TAX").AsCurrency());
        line->SetAmtClaimed(Currency::FromDouble(units * cost.ToDouble() + ev.FieldByName("DISCOUNTAMOUNT").AsCurrency().ToDouble()
                                                 + ev.FieldByName("TAX").AsCurrency().ToDouble()));
        const QString measurement = text("MEASUREMENTCODE").trimmed();
        line->SetMeasurementCode(measurement == "MJ" ? QString("UN") : measurement);
        line->SetRevenueCode(text("RevenueCode").trimmed().isEmpty() ? text("REVCODE") : text("RevenueCode"));
        line->SetBundleDesc(text("SHORTDESC"));
        line->SetBundledItem("F");
        procedure.Reset();
        procedure.SetCode(text("CODEID").trimmed());
        for (int m = 1; m <= 4; ++m) procedure.SetModifier(m, text(qPrintable(QString("MOD%1").arg(m))).trimmed());
        line->SetProcedureID(procedure.CompundElement());
        line->SetProcedureCode(text("CODEID").trimmed());
        ClaimLines()->Add(std::move(line));
    }
    return lineNo;
}

// ---------------------------------------------------------------- claim-line menu

void TfmIClaimHeader::ClaimAmountFromLines()
{
    EditRow();
    cdsPClaim->FieldByName("CLAIMAMOUNT").SetAsCurrency(GetClaimLinesTotal());
}

void TfmIClaimHeader::ppmiNewClaimLineClick()
{
    const TField &admitted = cdsInvoice->FieldByName("ADMITDATE");
    {
        TfmHospitalClaimLine dlg(nullptr, nullptr, admitted.IsNull() ? UnsetDate : admitted.AsDateTime());
        if (ShowModal(dlg) == mrOk) AddClaimLine(*dlg.ClaimLine());
    }
    ClaimAmountFromLines();
}

void TfmIClaimHeader::ppmiEditClaimLineClick()
{
    const int record = FocusedClaimLine();
    if (record < 0) return;
    const TField &admitted = cdsInvoice->FieldByName("ADMITDATE");
    {
        TfmHospitalClaimLine dlg(nullptr, ClaimLines()->GetServicePClaim(record),
                                 admitted.IsNull() ? UnsetDate : admitted.AsDateTime());
        if (ShowModal(dlg) == mrOk) ReplaceClaimLine(*dlg.ClaimLine(), record);
    }
    ClaimAmountFromLines();
}

void TfmIClaimHeader::ppmiDeleteClaimLineClick()
{
    if (RemoveClaimLine(gServicePClaim->FocusedRecord())) ClaimAmountFromLines();
}

void TfmIClaimHeader::ckbICD10Click()
{
    const TDataSetState state = cdsPClaim->State();
    if (state != dsEdit && state != dsInsert) {
        ckbICD10->setChecked(FICD10);
        return;
    }
    FICD10 = ckbICD10->isChecked();
    cdsPClaim->FieldByName("ICD10").SetAsInteger(FICD10 ? 11 : 0);
}

// ---------------------------------------------------------------- code panels' buttons

void TfmIClaimHeader::btnNewValueCodeClick()
{
    QString code;
    double amount = 0;
    if (GetValueCode(code, amount)) AddValueCodeRow(code, amount);
}

void TfmIClaimHeader::btnNewConditionCodeClick()
{
    QString code;
    if (GetConditionTreatCode(code)) lbConditionCodes->addItem(code);
}

void TfmIClaimHeader::btnNewTreatCodeClick()
{
    QString code;
    if (GetConditionTreatCode(code)) lbTreatmentCodes->addItem(code);
}

void TfmIClaimHeader::btnNewOcurrenceSpanClick()
{
    QString code;
    TDateTime from = 0, to = 0;
    if (GetOccurrenceSpan(code, from, to)) AddOccurrenceSpanRow(code, from, to);
}

void TfmIClaimHeader::btnNewOccurrenceDateClick()
{
    QString code;
    TDateTime date = 0;
    if (GetOccurrenceDate(code, date)) AddOccurrenceDateRow(code, date);
}

bool TfmIClaimHeader::PickProcedure(QString &ACode, TDateTime &ADate, QString &AType)
{
    int key = -1;
    if (FICD10) {
        AType = "ICD10";
        TCodeChoice choice;
        if (!PickICD10Procedure(choice)) return false;
        key = choice.CodeSetPK;
    } else {
        AType = GetProcedureCodeType();
        if (AType.isEmpty()) return false;
        TfmLookUpCPT lookUp(nullptr, 0);
        if (ShowModal(lookUp) != mrOk) return false;
        key = lookUp.CodeSetPK();
    }
    if (key <= 0) return false;
    QString description;
    const QString code = GetCodeWithModifiers(key, description);
    QString shown = code;
    if (AType == "ICD9") {
        shown = TCodeSetFunctions::GetICD9FromCPT(key, true);
        if (shown.trimmed().isEmpty()) {
            MessageDlg("The CPT Code selected does not have a corresponfing ICD9 Surgical Code listed.", mtError, mbOK,
                       this);
            return false;
        }
    }
    const TField &admitted = cdsPClaim->FieldByName("ADMITDATE");
    ADate = admitted.IsNull() ? UnsetDate : DateOf(admitted.AsDateTime());
    if (!ChooseProcedureDate(shown + ": " + description, ADate)) return false;
    ACode = AType == "ICD9" ? WithoutPoint(shown) : code;
    return true;
}

void TfmIClaimHeader::btnNewProcClick()
{
    QString code, type;
    TDateTime date = 0;
    if (PickProcedure(code, date, type)) AddProcedureRow(code, date, type);
}

void TfmIClaimHeader::btnebPrincipalProcButtonClick()
{
    QString code, type;
    TDateTime date = 0;
    if (!PickProcedure(code, date, type)) return;
    btnebPrincipalProc->setText(code);
    lbProcType->setText(type);
    SetEditDate(dteProcDate, date);
}

bool TfmIClaimHeader::PickDiagnosis(int &ACodeSetPK, QString &ACode)
{
    if (FICD10) {
        TCodeChoice choice;
        if (!PickICD10Diagnosis(choice)) return false;
        ACodeSetPK = choice.CodeSetPK;
        ACode = WithoutPoint(choice.Code);
        return true;
    }
    TfmLookUpICD9 lookUp(nullptr, 0);
    if (ShowModal(lookUp) != mrOk) return false;
    ACodeSetPK = lookUp.CodeSetPK();
    ACode = lookUp.FormattedCode();
    return true;
}

void TfmIClaimHeader::btnebPrincipalDiagButtonClick()
{
    int key = -1;
    QString code;
    if (PickDiagnosis(key, code)) btnebPrincipalDiag->setText(code);
}

void TfmIClaimHeader::btnebAdmitDiagButtonClick()
{
    int key = -1;
    QString code;
    if (PickDiagnosis(key, code)) btnebAdmitDiag->setText(code);
}

void TfmIClaimHeader::btnebECodeButtonClick()
{
    int key = -1;
    QString code;
    if (PickDiagnosis(key, code)) btnebECode->setText(code);
}

void TfmIClaimHeader::btnNewDiagClick()
{
    if (FBillingModule < 2) {
        ShowPermissionDenied(this);
        return;
    }
    int key = -1;
    QString code;
    const bool picked = PickDiagnosis(key, code);
    // The indicator is asked also after a cancelled pick; only both answers add a row.
    TfmPOA dlg;
    const bool answered = ShowModal(dlg) == mrOk;
    if (!picked || !answered || key <= 0) return;
    QString description;
    AddDiagnosisRow(TCodeSetFunctions::GetDiagnosisCode(key, description), dlg.POA());
}

// ---------------------------------------------------------------- saving

bool TfmIClaimHeader::ValidateClaim()
{
    TClientDataSet &c = *cdsPClaim;
    const auto refuse = [this](const QString &text) { return RefuseClaim(text); };
    const auto differs = [](Currency a, Currency b) { return std::llabs((a - b).Raw()) > 90; };
    EditRow();
    const TClientDataSet &inv = *cdsInvoice;
    const Currency invoiceTotal = inv.IsEmpty() ? Currency()
                                                : inv.FieldByName("TOTAL").AsCurrency()
                                                      + inv.FieldByName("DISCOUNTAMOUNT").AsCurrency()
                                                      + inv.FieldByName("TAX").AsCurrency();
    const Currency claimAmount = c.FieldByName("CLAIMAMOUNT").AsCurrency();
    if (differs(invoiceTotal, claimAmount)
        && MessageDlg("The claim total is $" + FormatCurr("#0.00", claimAmount) + ". The original invoice total is $"
                          + FormatCurr("#0.00", invoiceTotal) + ". Do you wish to continue?",
                      mtConfirmation, mbYes | mbNo, this)
               != mrYes)
        return false;
    if (!CheckClaimDate()) return false;
    if (cbServiceLocation->currentIndex() < 0) return refuse("You must select a Facility Type.");
    if (cbBillClassification->currentIndex() < 0) return refuse("You must select a Bill Classification.");
    if (cbBillClassification->currentIndex() == 2 && rbAdmDiag->isChecked())
        return refuse("Outpatient claims cannot have an Admitting Diagnosis. You must select a Visit Reason.");
    if (!CheckClaimTypeAndFrequency()) return false;
    c.FieldByName("SERVICELOCATION").SetAsString(GetServiceLocation());
    if (!StoreRelatedCauses()) return false;
    StoreDiagnoses();
    if (!FDiagnosis->ContainsData()) return refuse("You must enter a Principal and Admitting Diagnosis.");
    c.FieldByName("DIAGCODES").SetAsString(FDiagnosis->DataSegment());
    // A coded principal procedure is sent with its date: a missing one is asked for, never made up.
    if (!btnebPrincipalProc->text().trimmed().isEmpty() && EditDate(dteProcDate) < 0)
        return refuse("You must enter a Procedure Date for the Principal Procedure.");
    StorePrincipalProcedure();
    WriteSegmentColumn("PRINCIPALPROC", *FPrincipalProc);
    // Every additional procedure is sent with its date: a missing one is asked for, never made up.
    for (int i = 0; i < lvAdditionalProc->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lvAdditionalProc->topLevelItem(i);
        if (RowDate(row, 1) < 0)
            return refuse(QString("You must enter a Procedure Date for the Additional Procedure %1.").arg(row->text(0)));
    }
    StoreAdditionalProcedures();
    WriteSegmentColumn("OTHERPROC", *FAdditionalProcs);
    StoreAdditionalDiagnoses();
    WriteSegmentColumn("OTHERDIAGS", *FAdditionalDiags);
    FPOA->SetData(FPOA->Data() + "Z");
    c.FieldByName("POA").SetAsString(FPOA->DataSegment());
    StoreValueCodes();
    WriteSegmentColumn("VALUECODES", *FValueCodes);
    StoreTreatmentCodes();
    WriteSegmentColumn("TREATMENTCODES", *FTreatmentCodes);
    StoreConditionCodes();
    WriteSegmentColumn("CONDITIONCODES", *FConditionCodes);
    StoreOccurrenceDates();
    WriteSegmentColumn("OCCURRENCEDATE", *FOccurrenceDates);
    StoreOccurrenceSpans();
    WriteSegmentColumn("OCCURRENCESPAN", *FOccurrenceSpans);
    StoreClaimCodes();
    WriteSegmentColumn("CLAIMCODES", *FClaimCodes);
    DrawClaimKey();
    const Currency linesTotal = GetClaimLinesTotal();
    if (differs(linesTotal, claimAmount)
        && MessageDlg("The claim total is $" + FormatCurr("#0.00", claimAmount) + ". The claim lines are $"
                          + FormatCurr("#0.00", linesTotal) + ". Do you wish to continue?",
                      mtConfirmation, mbYes | mbNo, this)
               != mrYes)
        return false;
    StampClaimLines(ChosenValue(cbServiceLocation));
    if (SaveClaimAndLines()) done(mrOk);
    return false;
}
