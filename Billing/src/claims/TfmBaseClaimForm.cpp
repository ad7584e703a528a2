/*
 * Builds the shared dialog for editing one insurance claim and holds the steps its descendants use
 * to load, check and save it. The claim row lives in cdsPClaim, to which many controls are bound;
 * the invoice, charge and coverage sets supply defaults and lookups. Provider details pass through
 * in-memory X12 objects, from PROVIDER rows or stored segment texts to labels and back into claim
 * columns. The service lines sit in a separate in-memory list shown by the grid, with removed
 * lines kept aside. SaveClaimAndLines writes the row, removals and lines in one transaction, after
 * DrawClaimKey and StampClaimLines have set the keys.
 */
#include "TfmBaseClaimForm.h"
#include "DateText.h"

#include "ClaimFormControls.h"
#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "FormRoutines.h"
#include "RegistrationServices.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TFileLogger.h"
#include "TNextPK.h"
#include "UiKit.h"
#include "PendingEdits.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Reads the invoice with the admission data that new claims take their defaults from. The joins
// other than REFERRAL are inner, so an admission without an insurance history, plan, code set,
// location or patient yields no row at all. REFERRAL is left-joined, so its columns are null when
// the admission has none. Its provider is named REFPROVIDERPK because PROVIDERPK is already the
// admission's own provider.
const char *const InvoiceSQL =
    "SELECT TX.TRANSACTIONPK TRANSACTIONPK, TX.TOTAL TOTAL, TX.DISCOUNTAMOUNT DISCOUNTAMOUNT, TX.TAX TAX, "
    "TX.ADMISSIONPK ADMISSIONPK, TX.INVOICENO INVOICENO, INSURANCEHISTORY.ASSIGNBENEFITS ASSIGNBENEFITS, "
    "INSURANCEHISTORY.INFORELEASECODE INFORELEASECODE, INSURANCEHISTORY.SIGNATURESOURCE SIGNATURESOURCE, "
    "INSURANCEHISTORY.INSURANCEPLANPK INSURANCEPLANPK, INSURANCEPLAN.INSURANCEPK INSURANCEPK, PATIENT.PATIENTPK PATIENTPK, "
    "ADMISSION.ADMITDATE ADMITDATE, ADMISSION.PREGNENT PREGNENT, ADMISSION.DISCHARGEDATE DISCHARGEDATE, "
    "ADMISSION.DATEESTDOB DATEESTDOB, ADMISSION.DATELASTPERIOD DATELASTPERIOD, ADMISSION.DATEDISBEGIN DATEDISBEGIN, "
    "ADMISSION.DATEDISEND DATEDISEND, ADMISSION.DATELASTWORK DATELASTWORK, ADMISSION.DATECANWORK DATECANWORK, "
    "ADMISSION.DATEACCIDENT DATEACCIDENT, ADMISSION.DATELASTXRAY DATELASTXRAY, ADMISSION.DATELASTSEEN DATELASTSEEN, "
    "ADMISSION.DATEASSUMEDCARE DATEASSUMEDCARE, ADMISSION.DATERELINQCARE DATERELINQCARE, ADMISSION.DATEONSET DATEONSET, "
    "ADMISSION.DATESIMILARONSET DATESIMILARONSET, ADMISSION.DATEACCUTEMANIFEST DATEACCUTEMANIFEST, "
    "ADMISSION.LOCATIONPK LOCATIONPK, ADMISSION.CODESETPK CODESETPK, ADMISSION.RENDERINGPROVIDERPK RENDERINGPROVIDERPK, "
    "ADMISSION.SUPERVISINGPROVIDERPK SUPERVISINGPROVIDERPK, ADMISSION.PROVIDERPK PROVIDERPK, ADMISSION.ADMDIAGPK ADMDIAGPK, "
    "ADMISSION.ADMDIAGTYPE ADMDIAGTYPE, ADMISSION.ECODEPK ECODEPK, ADMISSION.ADMISSIONSOURCE ADMISSIONSOURCE, "
    "ADMISSION.ADMISSIONTYPE ADMISSIONTYPE, ADMISSION.PATIENTSTATUS PATIENTSTATUS, "
    "ADMISSION.PRINCIPALPROCEDUREPK PRINCIPALPROCEDUREPK, ADMISSION.PRINCIPALPROCDATE PRINCIPALPROCDATE, "
    "ADMISSION.PROCTYPE PROCTYPE, ADMISSION.PDPOA PDPOA, CODESET.CODEID CODEID, CODESET.SHORTDESC SHORTDESC, "
    "CODESET.ICD9PROC ICD9PROC, LOCATION.FACILITYCODE FACILITYCODE, REFERRAL.REFERRALPK REFERRALPK, "
    "REFERRAL.REFERRALTYPE REFERRALTYPE, REFERRAL.REFERRALNUMBER REFERRALNUMBER, REFERRAL.PROVIDERPK REFPROVIDERPK\n"
    "FROM TX, INSURANCEHISTORY, INSURANCEPLAN, PATIENT, CODESET, LOCATION, ADMISSION LEFT JOIN REFERRAL ON "
    "ADMISSION.REFERRALPK=REFERRAL.REFERRALPK\n"
    "WHERE TX.INVOICENO=:INVOICENO AND TX.LINETYPE=:LINETYPE AND TX.TRANSACTIONTYPE=:TRANSACTIONTYPE AND "
    "TX.ADMISSIONPK=ADMISSION.ADMISSIONPK AND ADMISSION.INSURANCEHISTORYPK=INSURANCEHISTORY.INSURANCEHISTORYPK AND "
    "INSURANCEHISTORY.INSURANCEPLANPK=INSURANCEPLAN.INSURANCEPLANPK AND ADMISSION.CODESETPK=CODESET.CODESETPK AND "
    "ADMISSION.LOCATIONPK=LOCATION.LOCATIONPK AND ADMISSION.PATIENTPK=PATIENT.PATIENTPK";

// One row per charge line of the invoice. The revenue code is the one optional join: a procedure
// without one still gives a row, with REVCODE and UB92DESC null. REVCODE comes from the code set's
// revenue code, while RevenueCode is the value stored on the service event itself, so the two can
// differ.
const char *const ChargeLinesSQL =
    "SELECT REVENUECODE.CODE REVCODE, REVENUECODE.DESCRIPT UB92DESC, CODESET.CODEID CODEID, TX.TRANSACTIONPK "
    "TRANSACTIONPK, TX.SERVICEEVENTPK SERVICEEVENTPK, TX.UNITS UNITS, TX.UNITCOST UNITCOST, TX.DISCOUNTAMOUNT "
    "DISCOUNTAMOUNT, TX.TAX TAX, SERVICEEVENT.CODESETPK CODESETPK, SERVICEEVENT.RELATEDTOPRIMARYDIAG "
    "RELATEDTOPRIMARYDIAG, SERVICEEVENT.RELATEDDIAGPK RELATEDDIAGPK, SERVICEEVENT.SERVICEDATE SERVICEDATE, "
    "SERVICEEVENT.RENDERINGPROVIDER RENDERINGPROVIDER, SERVICEEVENT.SUPERVISINGPROVIDER SUPERVISINGPROVIDER, "
    "SERVICEEVENT.SERVICEFACILITY SERVICEFACILITY, SERVICEEVENT.COMPCODE COMPCODE, SERVICEEVENT.ADMISSIONPK "
    "ADMISSIONPK, SERVICEEVENT.LINEITEMTYPE LINEITEMTYPE, SERVICEEVENT.RevenueCode RevenueCode, "
    "ADMISSION.INSURANCEHISTORYPK INSURANCEHISTORYPK, ADMISSION.ADMITDATE ADMITDATE, ADMISSION.DISCHARGEDATE "
    "DISCHARGEDATE, INSURANCEHISTORY.INSURANCEPLANPK INSURANCEPLANPK, INSURANCEPLAN.INSURANCEPK INSURANCEPK, "
    "CODESET.SHORTDESC SHORTDESC, CODESET.BILLINGCODE BILLINGCODE, CODESET.MOD1 MOD1, CODESET.MOD2 MOD2, CODESET.MOD3 "
    "MOD3, CODESET.MOD4 MOD4, CODESET.MEASUREMENTCODE MEASUREMENTCODE, CODESET.CODETYPEPK CODETYPEPK, CODESET.IIDQUAL "
    "IIDQUAL, CODESET.PIDQUAL PIDQUAL, CODESET.CODEREQUIRED CODEREQUIRED, CODETYPE.MODSEPARATOR MODSEPARATOR, "
    "CODETYPE.USEDFOR USEDFOR, CODETYPE.QUALIFIER QUALIFIER, LOCATION.FACILITYCODE FACILITYCODE\n"
    "FROM TX Inner Join SERVICEEVENT On TX.SERVICEEVENTPK=SERVICEEVENT.SERVICEEVENTPK Inner Join ADMISSION On "
    "SERVICEEVENT.ADMISSIONPK=ADMISSION.ADMISSIONPK Inner Join LOCATION On LOCATION.LOCATIONPK=ADMISSION.LOCATIONPK "
    "Inner Join INSURANCEHISTORY On ADMISSION.INSURANCEHISTORYPK=INSURANCEHISTORY.INSURANCEHISTORYPK Inner Join "
    "INSURANCEPLAN On INSURANCEHISTORY.INSURANCEPLANPK=INSURANCEPLAN.INSURANCEPLANPK Inner Join CODESET On "
    "SERVICEEVENT.CODESETPK=CODESET.CODESETPK Inner Join CODETYPE On CODESET.CODETYPEPK=CODETYPE.CODETYPEPK Left Join "
    "REVENUECODE On CODESET.REVENUECODEPK=REVENUECODE.REVENUECODEPK\n"
    "Where TX.INVOICENO=:INVOICENO AND TX.LINETYPE=:LINETYPE AND TX.TRANSACTIONTYPE=:TRANSACTIONTYPE\n"
    // Lines without a revenue code first on every engine, then in the order they were charged.
    "ORDER BY REVENUECODE.CODE NULLS FIRST, TX.TRANSACTIONPK";

// Every coverage period of the patient, ordered by preference and then with the latest start
// first. A plan held in two periods gives two rows with the same INSURANCEPLANPK.
const char *const CoverageSQL =
    "SELECT INSURANCEHISTORY.STARTDATE STARTDATE, INSURANCEHISTORY.ENDDATE ENDDATE, INSURANCEHISTORY.INSURANCEPREFERENCE "
    "INSURANCEPREFERENCE, INSURANCEPLAN.INSURANCEPLANPK INSURANCEPLANPK, INSURANCEPLAN.DESCRIPT DESCRIPT\n"
    "FROM INSURANCEHISTORY, INSURANCEPLAN\nWHERE INSURANCEHISTORY.INSURANCEPLANPK = INSURANCEPLAN.INSURANCEPLANPK AND "
    "INSURANCEHISTORY.PATIENTPK=:PK\nORDER BY INSURANCEHISTORY.INSURANCEPREFERENCE, INSURANCEHISTORY.STARTDATE DESC";

// The inner join to SPECIALTY means that a provider without a matching specialty row is not found,
// and LoadProvider then returns false.
const char *const ProviderSQL =
    "SELECT PROVIDER.PROVIDERPK PROVIDERPK, PROVIDER.LASTORGNAME LASTORGNAME, PROVIDER.FNAME FNAME, PROVIDER.MNAME MNAME, "
    "PROVIDER.NAMESUFFIX NAMESUFFIX, PROVIDER.IDCODEQUALIFIER IDCODEQUALIFIER, PROVIDER.IDCODE IDCODE, "
    "PROVIDER.ENTITYTYPEQUALIFIER ENTITYTYPEQUALIFIER, PROVIDER.ADD1 ADD1, PROVIDER.ADD2 ADD2, PROVIDER.CITY CITY, "
    "PROVIDER.STATE STATE, PROVIDER.POSTALCODE POSTALCODE, PROVIDER.BSNUMBER BSNUMBER, PROVIDER.BCNUMBER BCNUMBER, "
    "PROVIDER.MEDICARENUMBER MEDICARENUMBER, PROVIDER.MEDICAIDNUMBER MEDICAIDNUMBER, PROVIDER.UPIN UPIN, "
    "PROVIDER.CHAMPUSNUMBER CHAMPUSNUMBER, PROVIDER.NPI NPI, SPECIALTY.REFERENCEIDQUALIFIER REFERENCEIDQUALIFIER, "
    "SPECIALTY.REFERENCEID REFERENCEID\nFROM PROVIDER, SPECIALTY\n"
    "WHERE PROVIDER.PROVIDERPK=:PROVIDERPK AND PROVIDER.SPECIALTYPK=SPECIALTY.SPECIALTYPK";

// The order matters: ValidateRelatedCauses treats index 0 as the auto accident and asks for a
// state. The codes must stay two characters long, because SetRelatedCauses cuts the stored text in
// steps of that width.
const std::vector<TComboEntry> RelatedCauseCodes = {
    {"Auto Accident", "AA"}, {"Abuse", "AB"}, {"Other Party Responsible", "AP"}, {"Employment", "EM"},
    {"Other Accident", "OA"}};

// The column prefix of each role, in role order.
const char *const RolePrefix[] = {"RENP_", "SUPP_", "REFP_", "ORDP_", "SFL_"};

// Makes an empty, named label for one provider value. The minimum width keeps the value column
// from collapsing while the label has no text.
QLabel *ValueLabel(QWidget *AParent, const QString &AName)
{
    auto *label = new QLabel(AParent);
    label->setObjectName(AName);
    label->setMinimumWidth(140);
    return label;
}

// Shorthand for a field's text, without trimming; callers that test for blank or compare values
// trim it themselves.
QString Text(const TDataSet &AData, const char *AField) { return AData.FieldByName(AField).AsString(); }

} // namespace

// ---------------------------------------------------------------- TClaimLinesDataSource

TClaimLinesDataSource::TClaimLinesDataSource(int APClaimPK, QObject *AParent)
    : QAbstractTableModel(AParent), FClaimLines(TServicePClaimList::GetAllForClaim(APClaimPK))
{
    // GetAllForClaim returns null for a claim without lines. An empty list in its place lets the
    // row count, the total and Add work without a null test.
    if (!FClaimLines) FClaimLines = std::make_unique<TServicePClaimList>();
}

TClaimLinesDataSource::~TClaimLinesDataSource() = default;

// Tells attached views that the rows they know are no longer valid, after the list was changed in
// memory. It reads nothing from the database, so unsaved lines are kept.
void TClaimLinesDataSource::Reload()
{
    beginResetModel();
    endResetModel();
}

// A table has no child rows, so a valid parent index gives 0; otherwise each record is one row.
int TClaimLinesDataSource::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : GetRecordCount(); }

int TClaimLinesDataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Captions().size());
}

// Display and edit roles get the same value from GetValue. Other roles, such as alignment or
// colour, and rows outside the list get an empty variant, which Qt takes as no special value.
QVariant TClaimLinesDataSource::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || index.row() < 0 || index.row() >= GetRecordCount())
        return {};
    return GetValue(index.row(), index.column());
}

QVariant TClaimLinesDataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    const QStringList captions = Captions();
    // The range test keeps a section beyond the captions from indexing outside the list.
    return section >= 0 && section < captions.size() ? captions[section] : QVariant();
}

// ---------------------------------------------------------------- labels

void TProviderLabels::SetVisible(bool AVisible, bool AWithNPI)
{
    // Some labels are null by design: a facility has no first or middle name, the person roles
    // have no address, and only rendering, referring and ordering have a taxonomy label.
    for (QLabel *label : {LastOrgName, FirstName, MiddleName, IDCode, Taxonomy, Address1, Address2, CityStateZip})
        if (label) label->setVisible(AVisible);
    // With AWithNPI false the NPI label keeps whatever visibility it has, even while the other
    // labels are hidden or shown.
    if (NPI && AWithNPI) NPI->setVisible(AVisible);
}

// ---------------------------------------------------------------- window

TfmBaseClaimForm::TfmBaseClaimForm(QWidget *AOwner, int APClaimPK, const QString &AInvoiceNo, int ATransmissionType,
                                   bool AICD10, int ABillingModule, int ADBMaintain)
    : QDialog(AOwner), FPClaimPK(APClaimPK), FInvoiceNo(AInvoiceNo), FTransmissionType(ATransmissionType),
      FICD10(AICD10), FBillingModule(ABillingModule), FDBMaintain(ADBMaintain)
{
    setObjectName("fmBaseClaimForm");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    // The loops and the NPI references are created once and then reused for the life of the
    // window, since Loop() and NPI() dereference them without a null test. The three texts are the
    // X12 element, segment and component separators, which both parsing and building the stored
    // segments depend on.
    for (auto *loop : {&FRenderingProvider, &FSupervisingProvider, &FReferringProvider, &FOrderingProvider,
                       &FServiceFacility})
        *loop = std::make_unique<TX12Provider>("*", "~", ":");
    for (auto *ref : {&FRenderingNPI, &FSupervisingNPI, &FReferringNPI, &FOrderingNPI, &FServiceFacilityNPI})
        *ref = std::make_unique<TREF>("*", "~", ":");

    // Connection() throws when the program has no database connection, so none of the data sets
    // below is created without one. The sets must exist before the tabs are built, because the tab
    // controls bind to them.
    TSQLConnection &conn = Connection();
    cdsPClaim = new TClientDataSet(&conn, this);
    cdsPClaim->setObjectName("cdsPClaim");
    cdsPClaim->SetCommandText("SELECT * FROM PCLAIM WHERE PCLAIMPK=:PK");
    // Names the table that edits are written back to. The other three sets are given no update
    // table, as this class only reads them.
    cdsPClaim->SetUpdateTableName("PCLAIM");
    cdsInvoice = new TClientDataSet(&conn, this);
    cdsInvoice->setObjectName("cdsInvoice");
    cdsInvoice->SetCommandText(InvoiceSQL);
    cdsServiceEvents = new TClientDataSet(&conn, this);
    cdsServiceEvents->setObjectName("cdsServiceEvents");
    cdsServiceEvents->SetCommandText(ChargeLinesSQL);
    // Declares the three money columns of the charge lines as currency fields before the set is
    // opened.
    for (const char *f : {"UNITCOST", "TAX", "DISCOUNTAMOUNT"}) cdsServiceEvents->AddField(f, ftCurrency);
    cdsPatientInsurance = new TClientDataSet(&conn, this);
    cdsPatientInsurance->setObjectName("cdsPatientInsurance");
    cdsPatientInsurance->SetCommandText(CoverageSQL);
    // The calculated text is what the insurance combo shows, so it must be declared before
    // BuildMainTab names PatInsDesc as the display column.
    cdsPatientInsurance->AddCalcField("PatInsDesc", ftString, 100);
    // Builds the caption of one coverage row from preference, plan and period. Preference "P" with
    // plan "Gold" and no end date gives "Primary - Gold (", the start date and "-)"; with an end
    // date the text closes with that date instead. A preference other than P, S or T, null
    // included, is shown as "Other".
    cdsPatientInsurance->OnCalcFields = [](TClientDataSet &ds) {
        const QString pref = ds.FieldByName("INSURANCEPREFERENCE").AsString().trimmed();
        const QString kind = pref == "P" ? "Primary - " : pref == "S" ? "Secondary - " : pref == "T" ? "Tertiary - " : "Other - ";
        const auto shortDate = [&](const char *f) {
            return DateText(ToQDate(ds.FieldByName(f).AsDateTime()));
        };
        const TField &end = ds.FieldByName("ENDDATE");
        ds.FieldByName("PatInsDesc")
            .SetAsString(kind + ds.FieldByName("DESCRIPT").AsString().trimmed() + " (" + shortDate("STARTDATE")
                         + (end.IsNull() ? QString("-)") : "-" + shortDate("ENDDATE") + ")"));
    };

    auto *main = new QVBoxLayout(this);
    pcBaseClaim = new QTabWidget(this);
    pcBaseClaim->setObjectName("pcBaseClaim");
    main->addWidget(pcBaseClaim);
    BuildMainTab();
    BuildAdditionalTab();
    BuildProvidersTab();
    // Fills btnOK and btnCancel through the references passed in and routes both buttons to the
    // handlers of this class.
    FKeys = AddOKCancel(this, main, btnOK, btnCancel, [this] { btnOKClick(); }, [this] { btnCancelClick(); });

    // A claim opened by its key alone (from a transmission) is read with its own invoice.
    if (FInvoiceNo.isEmpty() && FPClaimPK > 0)
        FInvoiceNo = Connection()
                         .ExecScalar("SELECT TX.INVOICENO FROM PCLAIM JOIN TX ON TX.TRANSACTIONPK = PCLAIM.TRANSACTIONPK "
                                     "WHERE PCLAIM.PCLAIMPK = :K",
                                     {{"K", FPClaimPK}})
                         .toString();
    // The invoice has to be open before the next two lines, which take the insurer and the patient
    // from its row.
    OpenInvoice(FInvoiceNo);
    // Kept as the fallback that InsurancePK() returns when the claim row names no plan, or a plan
    // without an insurer; -1 stands for an invoice without one.
    FInsurancePK = cdsInvoice->FieldByName("INSURANCEPK").IsNull() ? -1 : cdsInvoice->FieldByName("INSURANCEPK").AsInteger();
    OpenPatientInsurance(cdsInvoice->FieldByName("PATIENTPK").AsInteger());
    // LoadClaim is the descendant's: the descendant's constructor calls it once this base is built.
}

// The grid is a child widget that Qt deletes only in the base destructor, after this class's
// members are gone. Detaching the model here keeps the grid from holding a pointer to a destroyed
// source.
TfmBaseClaimForm::~TfmBaseClaimForm() { FreeClaimLinesSource(); }

TSQLConnection &TfmBaseClaimForm::Connection() const
{
    // The missing connection is raised as a database error, so handlers for EDatabaseError catch
    // it like a failed query.
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database.");
    return *MainConnection;
}

// ---- rows of the claim options

void TfmBaseClaimForm::AddAuthorisationRows(QWidget *AParent, QFormLayout *AForm)
{
    // The helper creates the controls over cdsPClaim, and only their pointers are copied into the
    // members.
    const TClaimAuthorisationControls c = AddAuthorisationControls(AParent, AForm, cdsPClaim);
    ckbdbProviderSignature = c.ProviderSignature;
    ckbdbPatientAssignedBenifits = c.PatientAssignedBenifits;
    cbdbProviderAcceptCode = c.ProviderAcceptCode;
    cbdbInfoRelease = c.InfoRelease;
    cbdbSignatureSource = c.SignatureSource;
}

// Must have run before ShowStoredClaim or CheckClaimDate, as both use the check box without a null
// test. The box is not bound to a field: the first reads PARTICIPATIONAGREE into it and the second
// writes it back.
void TfmBaseClaimForm::AddParticipationRow(QWidget *AParent, QFormLayout *AForm, const char *AName)
{
    ckbParAgree = new QCheckBox("Participation Aggreement", AParent);
    ckbParAgree->setObjectName(AName);
    AForm->addRow(ckbParAgree);
}

void TfmBaseClaimForm::AddSpecialProgramRow(QWidget *AParent, QFormLayout *AForm, const char *ANone)
{
    // The X12 special program codes (CLM12) behind the captions.
    cbdbSpecialProgramme =
        FieldCombo(AParent, "cbdbSpecialProgramme", cdsPClaim, "SPECIALPROGRAMCODE", SpecialProgramCodes(ANone));
    AForm->addRow("Special Program Code", cbdbSpecialProgramme);
}

void TfmBaseClaimForm::AddDelayReasonRow(QWidget *AParent, QFormLayout *AForm)
{
    // The column stores the codes "1" to "11" as text and never the caption. A caption can be
    // reworded freely, but changing a code would alter what the claims already stored mean.
    cbdbDelayReason = FieldCombo(AParent, "cbdbDelayReason", cdsPClaim, "DELAYREASON",
                                 {{"Unavailable Prof Of Eligibility", "1"}, {"Litigation", "2"},
                                  {"Authorisation Delays", "3"}, {"Delay In Certifying Provider", "4"},
                                  {"Delay In Supplying Billing Forms", "5"}, {"Delay In Delivery Custom Appliances", "6"},
                                  {"Third Party Processing Delay", "7"}, {"Elibility Determination Delay", "8"},
                                  {"Cliam Rejected/Denied Unrelated to Billing Limitaion", "9"},
                                  {"Admin. Delay In Prior Approval", "10"}, {"Other", "11"}});
    AForm->addRow("Deley Reason Code", cbdbDelayReason);
}

// AEdit is a reference to the caller's pointer, so the new edit box ends up in the member that was
// passed. ACaption is the visible text, AName the object name and AField the claim column.
void TfmBaseClaimForm::AddFieldEditRow(QWidget *AParent, QFormLayout *AForm, TDBEdit *&AEdit, const char *ACaption,
                                       const char *AName, const char *AField)
{
    AEdit = new TDBEdit(AParent);
    AEdit->setObjectName(AName);
    AEdit->Bind(cdsPClaim, AField);
    AForm->addRow(ACaption, AEdit);
}

// FORMSETTING holds the number beside each entry, not its caption, so the numbers must stay as
// they are for stored claims to show the right entry.
void TfmBaseClaimForm::AddFormSettingRow(QWidget *AParent, QFormLayout *AForm)
{
    cbdbFormSetting = new TDBLookupComboBox(AParent);
    cbdbFormSetting->setObjectName("cbdbFormSetting");
    cbdbFormSetting->AddItem("BWCC", 1);
    cbdbFormSetting->AddItem("Anthem", 2);
    cbdbFormSetting->Bind(cdsPClaim, "FORMSETTING");
    AForm->addRow("Form Setting", cbdbFormSetting);
}

// ---- loading

bool TfmBaseClaimForm::OpenClaimRow(int APClaimPK)
{
    // The set is closed first so that opening it runs the query again with the new key. The result
    // is false when no claim has that key, and the set is then open but empty.
    TClientDataSet &c = *cdsPClaim;
    c.Close();
    c.ParamByName("PK").SetAsInteger(APClaimPK);
    c.Open();
    return !c.IsEmpty();
}

// Fills the controls that are not bound to a field from the open claim row; the bound ones follow
// the data set by themselves. OpenClaimRow must have found a row before this runs. The provider
// columns are parsed back into the X12 objects, so a later edit starts from the stored state.
void TfmBaseClaimForm::ShowStoredClaim(bool AWithOrdering)
{
    const TClientDataSet &c = *cdsPClaim;
    const auto text = [&](const char *f) { return c.FieldByName(f).AsString(); };
    // Any nonzero value counts as true, which covers the -1 that AppendNewClaim stores. The row's
    // own setting replaces the one given to the constructor.
    FICD10 = c.FieldByName("ICD10").AsInteger() != 0;
    FPClaimPK = c.FieldByName("PCLAIMPK").AsInteger();
    SetRelatedCauses(text("RELATEDCAUSES"));
    // The trim allows for a padded column; CheckClaimDate stores either "P" or null here.
    ckbParAgree->setChecked(text("PARTICIPATIONAGREE").trimmed() == "P");
    if (!c.FieldByName("PANUM").IsNull()) btnebReferral->setText(text("PANUM"));
    ShowRenderingProvider(text("RENP_NM1"), text("RENP_PRV"), text("RENP_REF"), text("RENP_NPI"));
    ShowSupervisingProvider(text("SUPP_NM1"), text("SUPP_REF"), text("SUPP_NPI"));
    ShowReferringProvider(text("REFP_NM1"), text("REFP_PRV"), text("REFP_REF"), text("REFP_NPI"));
    // Without AWithOrdering the ORDP columns are not read at all, and the ordering group keeps its
    // present labels.
    if (AWithOrdering) ShowOrderingProvider(text("ORDP_NM1"), text("ORDP_PRV"), text("ORDP_REF"), text("ORDP_NPI"));
    ShowServiceFacility(text("SFL_NM1"), text("SFL_REF"), text("SFL_N3"), text("SFL_N4"), text("SFL_NPI"));
}

// Starts a new claim row in cdsPClaim, which must be open, and fills it from the invoice row.
// PCLAIMPK stays null here and is drawn by DrawClaimKey, so a claim that is abandoned uses up no
// key.
void TfmBaseClaimForm::AppendNewClaim()
{
    TClientDataSet &c = *cdsPClaim;
    const TClientDataSet &inv = *cdsInvoice;
    c.Append();
    c.FieldByName("CLAIMDATE").SetAsDateTime(Date());
    c.FieldByName("CLAIMTYPE").SetAsString("CH");
    // Copying whole values rather than texts or numbers carries a null over as null instead of as
    // 0 or an empty text.
    c.FieldByName("TRANSACTIONPK").SetValue(inv.FieldByName("TRANSACTIONPK").Value());
    c.FieldByName("INSURANCEPLANPK").SetValue(inv.FieldByName("INSURANCEPLANPK").Value());
    c.FieldByName("PROVIDERSIGNATURE").SetAsString("Y");
    c.FieldByName("PROVIDERACCEPTCODE").SetAsString("A");
    c.FieldByName("VOIDED").SetAsString("F");
    c.FieldByName("THEFT").SetAsString("F");
    c.FieldByName("BENIFITSASSIGNMENT").SetValue(inv.FieldByName("ASSIGNBENEFITS").Value());
    c.FieldByName("INFORELEASECODE").SetValue(inv.FieldByName("INFORELEASECODE").Value());
    c.FieldByName("PATSIGNATURESOURCE").SetValue(inv.FieldByName("SIGNATURESOURCE").Value());
    // True is stored as -1, not 1; code reading the column should test for nonzero, as
    // ShowStoredClaim does.
    c.FieldByName("ICD10").SetAsInteger(FICD10 ? -1 : 0);
}

// Applies the referral of the invoice's admission to a new claim. With AExactlyOne it is taken
// only when the lookup gives a single row; otherwise one row or more is enough and the first one
// is used.
void TfmBaseClaimForm::DefaultReferralFromInvoice(bool AExactlyOne)
{
    const TField &referral = cdsInvoice->FieldByName("REFERRALPK");
    if (referral.IsNull()) return;
    QString number, type;
    int provider = -1;
    const int rows = ReadReferral(referral.AsInteger(), number, type, provider);
    // The last argument keeps the REF and NPI columns untouched when the provider has no such
    // identifier, which suits a new row where they hold nothing yet.
    if (AExactlyOne ? rows == 1 : rows > 0) ApplyReferral(number, type, provider, true);
}

// ---- the line list

int TfmBaseClaimForm::FocusedClaimLine()
{
    const int record = gServicePClaim->FocusedRecord();
    // The record number doubles as the index into the line list, so it is checked against the list
    // before use. A caller that gets -1 only has to stop, because the message has already been
    // shown.
    if (record >= 0 && ClaimLines() && record < ClaimLines()->Count()) return record;
    MessageDlg("You must select a claim line.", mtError, mbOK, this);
    return -1;
}

// Stores a copy, so the caller keeps its own line. On a new claim FPClaimPK may not be drawn yet;
// StampClaimLines sets the final key on each line before the save. The lines source must already
// be set.
void TfmBaseClaimForm::AddClaimLine(const TServicePClaim &ALine)
{
    auto line = std::make_unique<TServicePClaim>(ALine);
    line->SetPClaimPK(FPClaimPK);
    ClaimLines()->Add(std::move(line));
    // Lines are not part of the claim data set, so its change count knows nothing of them. This
    // flag is what makes LinesChanged report an unsaved line.
    ClaimLinesSource()->Dirty = true;
    ClaimLinesSource()->Reload();
}

// Puts an edited copy in the place of the line at ARecord. The copy carries the stored line's key
// and version only if ALine does, since nothing but the claim key is set here.
void TfmBaseClaimForm::ReplaceClaimLine(const TServicePClaim &ALine, int ARecord)
{
    auto line = std::make_unique<TServicePClaim>(ALine);
    line->SetPClaimPK(FPClaimPK);
    ClaimLines()->Update(std::move(line), ARecord);
    ClaimLinesSource()->Dirty = true;
    ClaimLinesSource()->Reload();
    // The reload invalidates the grid's current index, so the focus is put back on the line that
    // was edited.
    gServicePClaim->SetFocusedRecord(ARecord);
}

// ---- checks and stamps of the save

bool TfmBaseClaimForm::RefuseClaim(const QString &AText)
{
    // Always returns false, so a check can show its message and fail in one return statement.
    MessageDlg(AText, mtError, mbOK, this);
    return false;
}

// Besides checking the date, this writes the participation box to the row: "P" when ticked, null
// when not. It does not put the row into edit state itself, and when the date is missing it
// returns before the box is stored.
bool TfmBaseClaimForm::CheckClaimDate()
{
    TClientDataSet &c = *cdsPClaim;
    if (c.FieldByName("CLAIMDATE").IsNull()) return RefuseClaim("You must enter a valid Claim Date.");
    if (ckbParAgree->isChecked()) c.FieldByName("PARTICIPATIONAGREE").SetAsString("P");
    else c.FieldByName("PARTICIPATIONAGREE").Clear();
    return true;
}

bool TfmBaseClaimForm::CheckClaimTypeAndFrequency()
{
    const TClientDataSet &c = *cdsPClaim;
    if (c.FieldByName("CLAIMTYPE").IsNull()) return RefuseClaim("You must select a Claim Type.");
    // Frequency "7" marks a replacement claim, which must name the claim it replaces; a number
    // made only of blanks counts as missing. Other frequencies pass without one.
    if (ChosenValue(cbClaimFrequency) == "7" && c.FieldByName("PayerControlNumber").AsString().trimmed().isEmpty())
        return RefuseClaim("You must enter a Payer Control Number on a replacement claim. This can be found in the "
                           "electronic claim reports.");
    return true;
}

// Checks the cause codes first and then stores them joined in one column. No causes are stored as
// null rather than as an empty text.
bool TfmBaseClaimForm::StoreRelatedCauses()
{
    if (!ValidateRelatedCauses()) return false;
    const QString causes = GetRelatedCauses();
    TField &f = cdsPClaim->FieldByName("RELATEDCAUSES");
    if (causes.isEmpty()) f.Clear();
    else f.SetAsString(causes);
    return true;
}

// Gives a new claim its key just before the save. A row that already has one keeps it, so a second
// try after a failed save does not draw another. It must run before StampClaimLines, which copies
// FPClaimPK into the lines.
void TfmBaseClaimForm::DrawClaimKey()
{
    TClientDataSet &c = *cdsPClaim;
    if (c.FieldByName("PCLAIMPK").IsNull()) {
        const int key = TNextPK::GetNextPClaimPK();
        c.FieldByName("PCLAIMPK").SetAsInteger(key);
        c.FieldByName("CLAIMID").SetAsInteger(key);
    }
    FPClaimPK = c.FieldByName("PCLAIMPK").AsInteger();
    // Turns missing amounts into zero and leaves stored ones alone, so later sums on the claim
    // need not deal with null.
    for (const char *f : {"REMITTED", "WRITEOFF"})
        if (c.FieldByName(f).IsNull()) c.FieldByName(f).SetAsCurrency(Currency());
}

// Overwrites the claim key and the place of service on each line, so a value set on a single line
// earlier does not survive. The lines source must be set.
void TfmBaseClaimForm::StampClaimLines(const QString &APlaceOfService)
{
    for (int i = 0; i < ClaimLines()->Count(); ++i) {
        ClaimLines()->GetServicePClaim(i)->SetPClaimPK(FPClaimPK);
        ClaimLines()->GetServicePClaim(i)->SetPOS(APlaceOfService);
    }
}

void TfmBaseClaimForm::BuildMainTab()
{
    tsMain = new QWidget;
    tsMain->setObjectName("tsMain");
    pcBaseClaim->addTab(tsMain, "Main Details");
    auto *layout = new QVBoxLayout(tsMain);
    MainTop = new QHBoxLayout;
    layout->addLayout(MainTop);
    MainDetails = new QFormLayout;
    MainTop->addLayout(MainDetails);
    // The two small helpers create a control, name it and bind it to a claim column, so edits go
    // straight into cdsPClaim.
    const auto dateEdit = [this](const char *name, const char *field) {
        auto *edit = new TDBDateEdit(tsMain);
        edit->setObjectName(name);
        edit->Bind(cdsPClaim, field);
        return edit;
    };
    const auto edit = [this](const char *name, const char *field) {
        auto *e = new TDBEdit(tsMain);
        e->setObjectName(name);
        e->Bind(cdsPClaim, field);
        return e;
    };
    dtdbClaimDate = dateEdit("dtdbClaimDate", "CLAIMDATE");
    MainDetails->addRow("Claim Date", dtdbClaimDate);
    dtdbSubmitDate = dateEdit("dtdbSubmitDate", "SUBMITDATE");
    // The submit date is shown but cannot be typed in here.
    dtdbSubmitDate->SetReadOnly(true);
    MainDetails->addRow("Submit Date", dtdbSubmitDate);
    cbdbPatientInsurance = new TDBLookupComboBox(tsMain);
    cbdbPatientInsurance->setObjectName("cbdbPatientInsurance");
    // The list shows the calculated coverage text, while the claim column gets the plan key of the
    // chosen row.
    cbdbPatientInsurance->SetListSource(cdsPatientInsurance, "INSURANCEPLANPK", "PatInsDesc");
    cbdbPatientInsurance->Bind(cdsPClaim, "INSURANCEPLANPK");
    MainDetails->addRow("Insurance", cbdbPatientInsurance);
    ebdbClaimAmount = edit("ebdbClaimAmount", "CLAIMAMOUNT");
    MainDetails->addRow("Claim Amount", ebdbClaimAmount);
    // This box and the claim frequency below start without entries and without a bound column, so
    // their choice does not reach cdsPClaim by itself. CheckClaimTypeAndFrequency, for example,
    // asks the frequency box for its value.
    cbServiceLocation = new QComboBox(tsMain);
    cbServiceLocation->setObjectName("cbServiceLocation");
    MainDetails->addRow("Facility Code/Service Location", cbServiceLocation);
    cbClaimFrequency = new QComboBox(tsMain);
    cbClaimFrequency->setObjectName("cbClaimFrequency");
    MainDetails->addRow("Claim Frequency", cbClaimFrequency);
    cbdbClaimType = new TDBLookupComboBox(tsMain);
    cbdbClaimType->setObjectName("cbdbClaimType");
    cbdbClaimType->AddItem("Chargeable", "CH");
    cbdbClaimType->AddItem("Reporting", "RP");
    cbdbClaimType->Bind(cdsPClaim, "CLAIMTYPE");
    MainDetails->addRow("Claim Type", cbdbClaimType);
    btnebReferral = new QLineEdit(tsMain);
    btnebReferral->setObjectName("btnebReferral");
    // Typing is blocked because the number belongs together with a type and a referring provider,
    // which ApplyReferral sets in one go.
    btnebReferral->setReadOnly(true);
    QAction *find = btnebReferral->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                             QLineEdit::TrailingPosition);
    // Shift+F1 opens the search from anywhere in this window, not only while the field has the
    // focus.
    find->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    find->setShortcutContext(Qt::WindowShortcut);
    // The handler queries the database and may throw, and Qt does not support exceptions passing
    // out of a slot, so the call goes through RunGuarded.
    connect(find, &QAction::triggered, this, [this] { RunGuarded([this] { btnebReferralButtonClick(); }); });
    MainDetails->addRow("Prior Authorisation/Referral No", btnebReferral);
    dtdbAdmitDate = dateEdit("dtdbAdmitDate", "ADMITDATE");
    MainDetails->addRow("Admit Date", dtdbAdmitDate);
    dtdbDischargeDate = dateEdit("dtdbDischargeDate", "DISCHARGEDATE");
    MainDetails->addRow("Discharge Date", dtdbDischargeDate);
    ebdbPatientPaid = edit("ebdbPatientPaid", "PATIENTPAID");
    MainDetails->addRow("Patient Paid", ebdbPatientPaid);
    ebdbPurchasedServices = edit("ebdbPurchasedServices", "PURCHASEDSERVICEAMOUNT");
    MainDetails->addRow("Total Purchaased Services", ebdbPurchasedServices);

    gbClaimLines = new QGroupBox("Claim Lines", tsMain);
    gbClaimLines->setObjectName("gbClaimLines");
    auto *lines = new QVBoxLayout(gbClaimLines);
    // The grid starts without a model; SetClaimLinesSource attaches one once the claim's lines are
    // known.
    gServicePClaim = new TDBGrid(gbClaimLines);
    gServicePClaim->SetMinimumRows(5);
    gServicePClaim->setObjectName("gServicePClaim");
    lines->addWidget(gServicePClaim);
    layout->addWidget(gbClaimLines, 1);
    gServicePClaim->setMinimumHeight(140);
}

void TfmBaseClaimForm::BuildAdditionalTab()
{
    tsAdditional = new QWidget;
    tsAdditional->setObjectName("tsAdditional");
    pcBaseClaim->addTab(tsAdditional, "Additional (F4)");
    auto *outer = new QHBoxLayout(tsAdditional);
    auto *column = new QWidget(tsAdditional);
    // The width limit, with the stretch beside it, keeps the fields from spreading over a wide
    // window.
    column->setMaximumWidth(560);
    outer->addWidget(column);
    outer->addStretch();
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *gbCauses = new QGroupBox("Related Causes", tsAdditional);
    gbCauses->setObjectName("gbRelatedCauses");
    auto *causes = new QFormLayout(gbCauses);
    // The three codes, the state and the country share the single column RELATEDCAUSES and
    // therefore cannot be bound. SetRelatedCauses splits the stored text over them and
    // GetRelatedCauses joins it again.
    cbCode1 = ValueCombo(gbCauses, "cbCode1", RelatedCauseCodes);
    causes->addRow("Code 1", cbCode1);
    cbCode2 = ValueCombo(gbCauses, "cbCode2", RelatedCauseCodes);
    causes->addRow("Code 2", cbCode2);
    cbCode3 = ValueCombo(gbCauses, "cbCode3", RelatedCauseCodes);
    causes->addRow("Code 3", cbCode3);
    ebState = new QLineEdit(gbCauses);
    ebState->setObjectName("ebState");
    // Two characters is also the width SetRelatedCauses reads back for the state. The country may
    // be longer because it is the last part and is taken whole.
    ebState->setMaxLength(2);
    causes->addRow("State", ebState);
    ebCountry = new QLineEdit(gbCauses);
    ebCountry->setObjectName("ebCountry");
    ebCountry->setMaxLength(3);
    causes->addRow("Country", ebCountry);
    dtdbAccidentDate = new TDBDateEdit(gbCauses);
    dtdbAccidentDate->setObjectName("dtdbAccidentDate");
    dtdbAccidentDate->Bind(cdsPClaim, "DATEACCIDENT");
    causes->addRow("Accident Date", dtdbAccidentDate);
    layout->addWidget(gbCauses);

    // Creates a lookup box with fixed entries; each entry's stored code, not its caption, goes
    // into the bound column.
    const auto combo = [this](QWidget *parent, const char *name, const char *field, const std::vector<TComboEntry> &items) {
        auto *box = new TDBLookupComboBox(parent);
        box->setObjectName(name);
        for (const TComboEntry &e : items) box->AddItem(e.Shown, e.Stored);
        box->Bind(cdsPClaim, field);
        return box;
    };
    auto *gbNote = new QGroupBox(tsAdditional);
    auto *note = new QFormLayout(gbNote);
    // This box and ckbPaperwork are not bound to a column, unlike the fields below them, so
    // ticking one changes nothing in the claim row.
    ckbClaimNote = new QCheckBox("Claim Note", gbNote);
    ckbClaimNote->setObjectName("ckbClaimNote");
    note->addRow(ckbClaimNote);
    cbdbNoteType = combo(gbNote, "cbdbNoteType", "CLAIMNOTEREFCODE", ClaimNoteTypes());
    note->addRow("Note Type", cbdbNoteType);
    ebdbNote = new TDBEdit(gbNote);
    ebdbNote->setObjectName("ebdbNote");
    ebdbNote->Bind(cdsPClaim, "CLAIMNOTE");
    note->addRow("Note", ebdbNote);
    layout->addWidget(gbNote);

    auto *gbPaperwork = new QGroupBox(tsAdditional);
    auto *paper = new QFormLayout(gbPaperwork);
    ckbPaperwork = new QCheckBox("Claim Supplamental Information", gbPaperwork);
    ckbPaperwork->setObjectName("ckbPaperwork");
    paper->addRow(ckbPaperwork);
    // One X12 attachment report type per caption.
    cbdbReportType = combo(gbPaperwork, "cbdbReportType", "REPORTTYPE",
                           {{"Admission Summary", "AS"}, {"Physician Order", "B3"}, {"Referral Form", "B4"},
                            {"Certification", "CT"}, {"Dental Models", "DA"}, {"Diagnostic Report", "DG"},
                            {"Discharge Summary", "DS"}, {"Explanation Of Benifits", "EB"}, {"Models", "MT"},
                            {"Nursin Note", "MN"}, {"Operative Notes", "OB"}, {"Support Data For Claim", "OZ"},
                            {"Physical Therapy Notes", "PN"}, {"Prosthetic Orthotic Certification", "PO"},
                            {"Physical Therapy Certification", "PZ"}, {"Radiology Films", "RB"},
                            {"Radiology Reports", "RR"}, {"Report Of Tests/Analasys Report", "RT"}});
    paper->addRow("Report Type", cbdbReportType);
    cbdbReportTrans = combo(gbPaperwork, "cbdbReportTrans", "REPORTTRANS",
                            {{"Available On Request at Provider Site", "AA"}, {"Mail", "BM"}, {"Electronic Only", "EL"},
                             {"Email", "EM"}, {"Fax", "FX"}});
    paper->addRow("Report Transmission Type", cbdbReportTrans);
    cbdbRepIDCodeQual = combo(gbPaperwork, "cbdbRepIDCodeQual", "REPIDCODEQUAL", {{"Attachment Control Number", "AC"}});
    paper->addRow("ID Code Qualifier", cbdbRepIDCodeQual);
    ebdbReportIDCode = new TDBEdit(gbPaperwork);
    ebdbReportIDCode->setObjectName("ebdbReportIDCode");
    ebdbReportIDCode->Bind(cdsPClaim, "REPORTIDCODE");
    paper->addRow("ID Code", ebdbReportIDCode);
    layout->addWidget(gbPaperwork);
    layout->addStretch();
}

void TfmBaseClaimForm::BuildProvidersTab()
{
    tsProviders = new QWidget;
    tsProviders->setObjectName("tsProviders");
    pcBaseClaim->addTab(tsProviders, "Providers");
    auto *grid = new QGridLayout(tsProviders);
    // Builds the group of one role and stores its labels in the given structure. A facility gets
    // address lines in place of first and middle name, and the taxonomy label is made only on
    // request. Labels that are not made stay null, and that is how ShowProviderLabels knows what
    // to fill. Object names join the group's name and the part, as in "gbRenderingNPI".
    const auto group = [this](TProviderLabels &l, const QString &caption, const QString &name, bool facility,
                              bool taxonomy) {
        l.Group = new QGroupBox(caption, tsProviders);
        l.Group->setObjectName(name);
        auto *form = new QFormLayout(l.Group);
        l.LastOrgName = ValueLabel(l.Group, name + "LastOrgName");
        form->addRow(facility ? "Name" : "Last/Org Name", l.LastOrgName);
        if (facility) {
            l.Address1 = ValueLabel(l.Group, name + "Address1");
            form->addRow("Address 1", l.Address1);
            l.Address2 = ValueLabel(l.Group, name + "Address2");
            form->addRow("Address 2", l.Address2);
            l.CityStateZip = ValueLabel(l.Group, name + "CityStateZip");
            form->addRow("City, State Zip", l.CityStateZip);
        } else {
            l.FirstName = ValueLabel(l.Group, name + "FirstName");
            form->addRow("First Name", l.FirstName);
            l.MiddleName = ValueLabel(l.Group, name + "MiddleName");
            form->addRow("Middle Name", l.MiddleName);
        }
        l.IDCode = ValueLabel(l.Group, name + "IDCode");
        form->addRow("ID Code", l.IDCode);
        if (taxonomy) {
            l.Taxonomy = ValueLabel(l.Group, name + "Taxonomy");
            form->addRow("Taxonomy Code", l.Taxonomy);
        }
        l.NPI = ValueLabel(l.Group, name + "NPI");
        form->addRow("NPI", l.NPI);
        return form;
    };
    const auto button = [this](QFormLayout *form, const QString &caption, const char *name, void (TfmBaseClaimForm::*handler)()) {
        auto *b = new QPushButton(caption, tsProviders);
        b->setObjectName(name);
        // One lambda serves all buttons by calling the handler through a member pointer, again
        // inside RunGuarded so that a database error does not leave the slot.
        connect(b, &QPushButton::clicked, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
        form->addRow(b);
        return b;
    };
    // Taxonomy is asked for with rendering, referring and ordering, the same roles whose specialty
    // segment LoadProvider fills and WriteProviderColumns stores.
    QFormLayout *f = group(lbRendering, "Rendering Provider", "gbRendering", false, true);
    btnSelectRenderingProvider = button(f, "Select", "btnSelectRenderingProvider", &TfmBaseClaimForm::btnSelectRenderingProviderClick);
    grid->addWidget(lbRendering.Group, 0, 0);
    f = group(lbSupervising, "Supervising Provider", "gbSupervising", false, false);
    btnSelectSupervisingProvider = button(f, "Select", "btnSelectSupervisingProvider", &TfmBaseClaimForm::btnSelectSupervisingProviderClick);
    btnClearSuppProv = button(f, "Clear", "btnClearSuppProv", &TfmBaseClaimForm::btnClearSuppProvClick);
    grid->addWidget(lbSupervising.Group, 0, 1);
    f = group(lbReferring, "Referring Provider", "gbReferring", false, true);
    btnSelectReferringProvider = button(f, "Select Provider", "btnSelectReferringProvider", &TfmBaseClaimForm::btnSelectReferringProviderClick);
    btnSelectReferringPhysician = button(f, "Select Physician", "btnSelectReferringPhysician", &TfmBaseClaimForm::btnSelectReferringPhysicianClick);
    grid->addWidget(lbReferring.Group, 0, 2);
    f = group(lbOrdering, "Ordering Provider", "gbOrdering", false, true);
    btnSelectOrderingProvider = button(f, "Select Provider", "btnSelectOrderingProvider", &TfmBaseClaimForm::btnSelectOrderingProviderClick);
    btnSelectorderingPhysician = button(f, "Select Physician", "btnSelectorderingPhysician", &TfmBaseClaimForm::btnSelectorderingPhysicianClick);
    grid->addWidget(lbOrdering.Group, 1, 0);
    f = group(lbFacility, "Service Facility", "gbFacility", true, false);
    btnSelectServiceFacility = button(f, "Select", "btnSelectServiceFacility", &TfmBaseClaimForm::btnSelectServiceFacilityClick);
    grid->addWidget(lbFacility.Group, 1, 1);
    // The empty third row takes the spare height, so the groups stay together at the top.
    grid->setRowStretch(2, 1);
}

// ---- data sets

void TfmBaseClaimForm::OpenInvoice(const QString &AInvoiceNo)
{
    // Closing first makes the next Open run the query with the new parameters. LINETYPE 0 selects
    // the invoice's own row, whereas OpenServiceEvents passes 1 for its charge lines; the
    // transaction type is 0 in both.
    TClientDataSet &ds = *cdsInvoice;
    ds.Close();
    ds.ParamByName("INVOICENO").SetAsString(AInvoiceNo);
    ds.ParamByName("LINETYPE").SetAsInteger(0);
    ds.ParamByName("TRANSACTIONTYPE").SetAsInteger(0);
    ds.Open();
}

void TfmBaseClaimForm::OpenServiceEvents(const QString &AInvoiceNo)
{
    TClientDataSet &ds = *cdsServiceEvents;
    ds.Close();
    ds.ParamByName("INVOICENO").SetAsString(AInvoiceNo);
    ds.ParamByName("LINETYPE").SetAsInteger(1);
    ds.ParamByName("TRANSACTIONTYPE").SetAsInteger(0);
    ds.Open();
}

void TfmBaseClaimForm::OpenPatientInsurance(int APatientPK)
{
    // Loads the coverage rows behind the insurance combo. InsuranceValidOn searches the same set
    // and reports false while it is closed.
    TClientDataSet &ds = *cdsPatientInsurance;
    ds.Close();
    ds.ParamByName("PK").SetAsInteger(APatientPK);
    ds.Open();
}

QString TfmBaseClaimForm::GetProviderIDType(int AInsurancePK)
{
    TSQLQuery q(Connection());
    q.SetSQL("SELECT PROVIDERIDTYPE FROM INSURANCE WHERE INSURANCEPK = :INSURANCEPK");
    q.ParamByName("INSURANCEPK").SetAsInteger(AInsurancePK);
    q.Open();
    // An unknown insurer gives an empty text. The trim is needed because FillSecondaryID compares
    // the result exactly with codes such as "1A".
    return q.Eof() ? QString() : q.FieldByName("PROVIDERIDTYPE").AsString().trimmed();
}

// ---- providers

TX12Provider &TfmBaseClaimForm::Loop(TRole ARole)
{
    // The order must match TRole, as it must in NPI(), Labels() and RolePrefix. A new role has to
    // be added to all four at the same position, because the index is not checked.
    TX12Provider *const loops[] = {FRenderingProvider.get(), FSupervisingProvider.get(), FReferringProvider.get(),
                                   FOrderingProvider.get(), FServiceFacility.get()};
    return *loops[ARole];
}

TREF &TfmBaseClaimForm::NPI(TRole ARole)
{
    TREF *const refs[] = {FRenderingNPI.get(), FSupervisingNPI.get(), FReferringNPI.get(), FOrderingNPI.get(),
                          FServiceFacilityNPI.get()};
    return *refs[ARole];
}

TProviderLabels &TfmBaseClaimForm::Labels(TRole ARole)
{
    TProviderLabels *const labels[] = {&lbRendering, &lbSupervising, &lbReferring, &lbOrdering, &lbFacility};
    return *labels[ARole];
}

// Chooses the identifier the insurer wants for this provider. Type "1C" takes MEDICARENUMBER from
// the provider row and sets the qualifier "1C" with that number. A type outside the six is looked
// up in INSURANCEPROVIDERREF, where a complete REF segment is stored for the pair of provider and
// insurer.
void TfmBaseClaimForm::FillSecondaryID(int AInsurancePK, int AProviderPK, TREF &AREF, const TDataSet &AProvider)
{
    const QString idType = GetProviderIDType(AInsurancePK);
    // The object is reused between providers, so without the reset the previous provider's
    // identifier would remain when nothing is found below.
    AREF.Reset();
    static const std::pair<const char *, const char *> numbers[] = {{"1A", "BCNUMBER"}, {"1B", "BSNUMBER"},
                                                                    {"1C", "MEDICARENUMBER"}, {"1D", "MEDICAIDNUMBER"},
                                                                    {"1G", "UPIN"}, {"1H", "CHAMPUSNUMBER"}};
    for (const auto &[type, column] : numbers)
        if (idType == type) {
            // A qualifier without a number is no identifier: the REF stays empty.
            if (!Text(AProvider, column).trimmed().isEmpty()) {
                AREF.SetReferenceIDQaulifier(idType);
                AREF.SetReferenceID(Text(AProvider, column));
            }
            // A known type ends the search even when the number is blank; the stored segments are
            // not tried as a substitute.
            return;
        }
    TSQLQuery q(Connection());
    q.SetSQL("SELECT * FROM INSURANCEPROVIDERREF WHERE PROVIDERPK=:PROVIDERPK AND INSURANCEPK=:INSURANCEPK");
    q.ParamByName("PROVIDERPK").SetAsInteger(AProviderPK);
    q.ParamByName("INSURANCEPK").SetAsInteger(AInsurancePK);
    q.Open();
    if (!q.Eof() && !q.FieldByName("X12REF").AsString().trimmed().isEmpty())
        AREF.SetDataSegment(q.FieldByName("X12REF").AsString().trimmed());
}

// Reads a provider into the role's X12 objects and refreshes its labels, without touching the
// claim row; callers write the columns afterwards. False means that no provider row was found, in
// which case the objects keep their earlier content. AInsurancePK matters only for the secondary
// identifier.
bool TfmBaseClaimForm::LoadProvider(TRole ARole, int AProviderPK, int AInsurancePK)
{
    TProviderLabels &labels = Labels(ARole);
    labels.SetVisible(false);
    TX12Provider &loop = Loop(ARole);
    TSQLQuery q(Connection());
    q.SetSQL(ProviderSQL);
    q.ParamByName("PROVIDERPK").SetAsInteger(AProviderPK);
    q.Open();
    const bool found = !q.Eof();
    if (found) {
        TNM1 &nm1 = loop.ProviderName;
        // The codes of the rendering and supervising roles depend on the kind of claim: 0 is
        // professional and 1 institutional. With another transmission type both roles keep the
        // codes their objects already hold. Referring, ordering and facility use one code in
        // either case.
        const bool professional = FTransmissionType == 0, institutional = FTransmissionType == 1;
        switch (ARole) {
        case rlRendering:
            if (professional || institutional) {
                nm1.SetEntityIDCode(professional ? "82" : "72");
                loop.Specialty.SetProviderCode(professional ? "PE" : "OP");
            }
            break;
        case rlSupervising:
            if (professional || institutional) nm1.SetEntityIDCode(professional ? "DQ" : "71");
            break;
        case rlReferring:
            nm1.SetEntityIDCode("DN");
            loop.Specialty.SetProviderCode("RF");
            break;
        case rlOrdering:
            nm1.SetEntityIDCode("DK");
            loop.Specialty.SetProviderCode("OR");
            break;
        case rlFacility: nm1.SetEntityIDCode("77"); break;
        }
        nm1.SetEntityTypeQualifier(Text(q, "ENTITYTYPEQUALIFIER"));
        nm1.SetLastOrgName(Text(q, "LASTORGNAME"));
        // A facility is named by its organisation name alone, so the person's name parts are left
        // out for it.
        if (ARole != rlFacility) {
            nm1.SetFirstName(Text(q, "FNAME"));
            nm1.SetMiddleName(Text(q, "MNAME"));
            nm1.SetNameSuffix(Text(q, "NAMESUFFIX"));
        }
        // A provider without a stored identifier is named by its NPI.
        const bool byNPI = Text(q, "IDCODE").trimmed().isEmpty() && !Text(q, "NPI").trimmed().isEmpty();
        // With a blank IDCODE and the NPI 1234567893, the name segment gets the qualifier "XX" and
        // that number. When both are blank, the stored qualifier and code are used as they are.
        nm1.SetIDCodeQualifier(byNPI ? QString("XX") : Text(q, "IDCODEQUALIFIER"));
        nm1.SetIDCode(byNPI ? Text(q, "NPI").trimmed() : Text(q, "IDCODE"));
        if (ARole == rlRendering || ARole == rlReferring || ARole == rlOrdering) {
            loop.Specialty.SetReferenceIDQaulifier(Text(q, "REFERENCEIDQUALIFIER"));
            loop.Specialty.SetRefrenceID(Text(q, "REFERENCEID"));
        }
        if (ARole == rlFacility) {
            loop.Address.SetAddressLine1(Text(q, "ADD1"));
            loop.Address.SetAddressLine2(Text(q, "ADD2"));
            loop.CityStateZip.SetCity(Text(q, "CITY"));
            loop.CityStateZip.SetState(Text(q, "STATE"));
            loop.CityStateZip.SetPostCode(Text(q, "POSTALCODE"));
        }
        // The provider query must still stand on its row here, because the numbers are read from
        // it. The close therefore comes only after this call and the NPI below.
        FillSecondaryID(AInsurancePK, AProviderPK, loop.SecondaryID, q);
        TREF &npi = NPI(ARole);
        // Without the reset a provider lacking an NPI would keep the number of the one chosen
        // before.
        npi.Reset();
        if (!Text(q, "NPI").trimmed().isEmpty()) {
            npi.SetReferenceIDQaulifier("XX");
            npi.SetReferenceID(Text(q, "NPI"));
        }
    }
    q.Close();
    // Runs whether or not a row was found, so the labels always show what the objects hold at this
    // point.
    ShowProviderLabels(ARole);
    labels.SetVisible(true);
    return found;
}

// Copies the role's X12 objects into its labels. Missing labels are skipped, and Address1 stands
// for all three address labels since they are created together.
void TfmBaseClaimForm::ShowProviderLabels(TRole ARole)
{
    TProviderLabels &l = Labels(ARole);
    TX12Provider &loop = Loop(ARole);
    TREF &npi = NPI(ARole);
    l.LastOrgName->setText(loop.ProviderName.LastOrgName());
    if (l.FirstName) l.FirstName->setText(loop.ProviderName.FirstName());
    if (l.MiddleName) l.MiddleName->setText(loop.ProviderName.MiddleName());
    l.IDCode->setText(loop.ProviderName.IDCode());
    // The taxonomy and the NPI are shown only when their segment holds data; otherwise the label
    // is emptied, so nothing of an earlier provider stays visible.
    if (l.Taxonomy) l.Taxonomy->setText(loop.Specialty.ContainsData() ? loop.Specialty.RefrenceID() : QString());
    l.NPI->setText(npi.ContainsData() ? npi.ReferenceID() : QString());
    if (l.Address1) {
        l.Address1->setText(loop.Address.AddressLine1());
        l.Address2->setText(loop.Address.AddressLine2());
        l.CityStateZip->setText(loop.CityStateZip.City() + ", " + loop.CityStateZip.State() + ", "
                                + loop.CityStateZip.PostCode());
    }
}

// This and the next four methods only fix the role; LoadProvider does the work, and its result
// tells whether the provider was found.
bool TfmBaseClaimForm::LoadRenderingProvider(int AProviderPK, int AInsurancePK)
{
    return LoadProvider(rlRendering, AProviderPK, AInsurancePK);
}
bool TfmBaseClaimForm::LoadSupervisingProvider(int AProviderPK, int AInsurancePK)
{
    return LoadProvider(rlSupervising, AProviderPK, AInsurancePK);
}
bool TfmBaseClaimForm::LoadReferringProvider(int AProviderPK, int AInsurancePK)
{
    return LoadProvider(rlReferring, AProviderPK, AInsurancePK);
}
bool TfmBaseClaimForm::LoadOrderingProvider(int AProviderPK, int AInsurancePK)
{
    return LoadProvider(rlOrdering, AProviderPK, AInsurancePK);
}
bool TfmBaseClaimForm::LoadServiceFacility(int AProviderPK, int AInsurancePK)
{
    return LoadProvider(rlFacility, AProviderPK, AInsurancePK);
}

namespace {
// Stored texts of fixed-width columns come back padded.
void Parse(TX12DataSegment &ASegment, const QString &AText) { ASegment.SetDataSegment(AText.trimmed()); }
} // namespace

// The counterpart of WriteProviderColumns: parses the stored segment texts of a role into its X12
// objects and shows them when they are complete. A false result leaves the labels hidden, although
// the objects have already been given the texts.
bool TfmBaseClaimForm::ShowStoredProvider(TRole ARole, const QString &ANM1, const QString &APRV, const QString &AREF,
                                          const QString &AN3, const QString &AN4, const QString &ANPI)
{
    TProviderLabels &labels = Labels(ARole);
    TX12Provider &loop = Loop(ARole);
    const bool withPRV = ARole == rlRendering || ARole == rlReferring || ARole == rlOrdering;
    // For the supervising role the NPI label is left out of the hiding, so it keeps its visibility
    // even when nothing is shown.
    labels.SetVisible(false, ARole != rlSupervising);
    Parse(loop.ProviderName, ANM1);
    if (withPRV) Parse(loop.Specialty, APRV);
    Parse(loop.SecondaryID, AREF);
    if (ARole == rlFacility) {
        Parse(loop.Address, AN3);
        Parse(loop.CityStateZip, AN4);
    }
    Parse(NPI(ARole), ANPI);
    // A name is enough for rendering and supervising. Referring and ordering also need a specialty
    // segment, and a facility needs both address segments. An ordering provider with a stored name
    // but no specialty is therefore not shown.
    bool shown = loop.ProviderName.ContainsData();
    if (ARole == rlReferring || ARole == rlOrdering) shown = shown && loop.Specialty.ContainsData();
    if (ARole == rlFacility) shown = shown && loop.Address.ContainsData() && loop.CityStateZip.ContainsData();
    if (!shown) return false;
    ShowProviderLabels(ARole);
    labels.SetVisible(true);
    return true;
}

bool TfmBaseClaimForm::ShowRenderingProvider(const QString &ANM1, const QString &APRV, const QString &AREF,
                                             const QString &ANPI)
{
    return ShowStoredProvider(rlRendering, ANM1, APRV, AREF, {}, {}, ANPI);
}

// This role has no specialty column, so an empty text is passed and ShowStoredProvider does not
// parse it.
bool TfmBaseClaimForm::ShowSupervisingProvider(const QString &ANM1, const QString &AREF, const QString &ANPI)
{
    return ShowStoredProvider(rlSupervising, ANM1, {}, AREF, {}, {}, ANPI);
}

bool TfmBaseClaimForm::ShowReferringProvider(const QString &ANM1, const QString &APRV, const QString &AREF,
                                             const QString &ANPI)
{
    return ShowStoredProvider(rlReferring, ANM1, APRV, AREF, {}, {}, ANPI);
}

bool TfmBaseClaimForm::ShowOrderingProvider(const QString &ANM1, const QString &APRV, const QString &AREF,
                                            const QString &ANPI)
{
    return ShowStoredProvider(rlOrdering, ANM1, APRV, AREF, {}, {}, ANPI);
}

// The one role that passes address texts; the specialty is left empty because a facility has none.
bool TfmBaseClaimForm::ShowServiceFacility(const QString &ANM1, const QString &AREF, const QString &AN3,
                                           const QString &AN4, const QString &ANPI)
{
    return ShowStoredProvider(rlFacility, ANM1, {}, AREF, AN3, AN4, ANPI);
}

// Empties the objects and labels only. The claim columns keep their texts until
// btnClearSuppProvClick clears them.
void TfmBaseClaimForm::ClearSupervisingProvider()
{
    FSupervisingProvider->ProviderName.Reset();
    FSupervisingProvider->SecondaryID.Reset();
    FSupervisingNPI->Reset();
    ShowProviderLabels(rlSupervising);
}

// Stores a segment's text, or deals with an empty one: by default the column is cleared, and with
// ALeaveEmpty it keeps its value. Clearing matters when a provider is replaced, since the old
// identifier would otherwise stay beside the new name.
void TfmBaseClaimForm::WriteSegmentColumn(const QString &AColumn, TX12DataSegment &ASegment, bool ALeaveEmpty)
{
    TClientDataSet &c = *cdsPClaim;
    // Only a row at rest is put into edit state. A row already being edited or newly appended is
    // left in its state.
    if (c.State() == dsBrowse) c.Edit();
    if (ASegment.ContainsData()) c.FieldByName(AColumn).SetAsString(ASegment.DataSegment());
    else if (!ALeaveEmpty) c.FieldByName(AColumn).Clear();
}

// Stores all segments of a role after a provider was picked. The prefix and the segment name form
// the column, so "RENP_" and "NM1" give RENP_NM1. The REF and NPI columns are cleared when the new
// provider has none.
void TfmBaseClaimForm::WriteProviderColumns(TRole ARole)
{
    TClientDataSet &c = *cdsPClaim;
    if (c.State() == dsBrowse) c.Edit();
    TX12Provider &loop = Loop(ARole);
    const QString prefix = RolePrefix[ARole];
    c.FieldByName(prefix + "NM1").SetAsString(loop.ProviderName.DataSegment());
    if (ARole == rlRendering || ARole == rlReferring || ARole == rlOrdering)
        c.FieldByName(prefix + "PRV").SetAsString(loop.Specialty.DataSegment());
    if (ARole == rlFacility) {
        c.FieldByName("SFL_N3").SetAsString(loop.Address.DataSegment());
        c.FieldByName("SFL_N4").SetAsString(loop.CityStateZip.DataSegment());
    }
    WriteSegmentColumn(prefix + "REF", loop.SecondaryID);
    WriteSegmentColumn(prefix + "NPI", NPI(ARole));
}

// Finds the insurer of the plan now set on the claim, which the user may have changed since the
// invoice was made. The invoice's insurer is used when the claim set is closed, the plan is null
// or the plan has no insurer. It runs a query on each call with a plan.
int TfmBaseClaimForm::InsurancePK() const
{
    const TField &plan = cdsPClaim->FieldByName("INSURANCEPLANPK");
    if (!cdsPClaim->Active() || plan.IsNull()) return FInsurancePK;
    const QVariant payer = Connection().ExecScalar("SELECT INSURANCEPK FROM INSURANCEPLAN WHERE INSURANCEPLANPK = :PLAN",
                                                   {{"PLAN", plan.AsInteger()}});
    return payer.isNull() ? FInsurancePK : payer.toInt();
}

// A key of 0 or less changes nothing, so a selection without a result is harmless. The columns are
// written only when the provider was found; otherwise the claim would be given the objects'
// earlier content.
void TfmBaseClaimForm::PickProvider(TRole ARole, int AProviderPK)
{
    if (AProviderPK > 0 && LoadProvider(ARole, AProviderPK, InsurancePK())) WriteProviderColumns(ARole);
}

void TfmBaseClaimForm::btnSelectRenderingProviderClick()
{
    PickProvider(rlRendering, SelectPhysician(0, FDBMaintain != 2));
}

void TfmBaseClaimForm::btnSelectSupervisingProviderClick()
{
    PickProvider(rlSupervising, SelectPhysician(0, FDBMaintain != 2));
}

void TfmBaseClaimForm::btnSelectReferringProviderClick()
{
    int filter = 0;
    PickProvider(rlReferring, SelectProvider(0, filter));
}

void TfmBaseClaimForm::btnSelectReferringPhysicianClick()
{
    PickProvider(rlReferring, SelectPhysician(0, FDBMaintain != 2));
}

void TfmBaseClaimForm::btnSelectOrderingProviderClick()
{
    int filter = 0;
    PickProvider(rlOrdering, SelectProvider(0, filter));
}

void TfmBaseClaimForm::btnSelectorderingPhysicianClick()
{
    PickProvider(rlOrdering, SelectPhysician(0, FDBMaintain != 2));
}

void TfmBaseClaimForm::btnSelectServiceFacilityClick() { PickProvider(rlFacility, SelectServiceFacility(0)); }

// Both sides have to be cleared: the objects for what is shown, and the three columns for what is
// saved.
void TfmBaseClaimForm::btnClearSuppProvClick()
{
    ClearSupervisingProvider();
    TClientDataSet &c = *cdsPClaim;
    if (c.State() == dsBrowse) c.Edit();
    for (const char *f : {"SUPP_NM1", "SUPP_REF", "SUPP_NPI"}) c.FieldByName(f).Clear();
}

// ---- referral

bool TfmBaseClaimForm::GetReferral(int AReferralPK, QString &ANumber, QString &AType, int &AProviderPK)
{
    // When no referral is found the three output arguments keep the values the caller gave them.
    return ReadReferral(AReferralPK, ANumber, AType, AProviderPK) > 0;
}

// Returns the number of rows, while the outputs come from the first one; two rows give 2 with the
// values of the first. The count is what lets DefaultReferralFromInvoice insist on exactly one. A
// referral without a provider gives the provider key -1.
int TfmBaseClaimForm::ReadReferral(int AReferralPK, QString &ANumber, QString &AType, int &AProviderPK)
{
    TSQLQuery q(Connection());
    q.SetSQL("SELECT REFERRALNUMBER, REFERRALTYPE, PROVIDERPK FROM REFERRAL WHERE REFERRALPK=:REFERRALPK");
    q.ParamByName("REFERRALPK").SetAsInteger(AReferralPK);
    q.Open();
    if (q.Eof()) return 0;
    ANumber = q.FieldByName("REFERRALNUMBER").AsString();
    AType = q.FieldByName("REFERRALTYPE").AsString();
    AProviderPK = q.FieldByName("PROVIDERPK").IsNull() ? -1 : q.FieldByName("PROVIDERPK").AsInteger();
    int rows = 0;
    for (; !q.Eof(); q.Next()) ++rows;
    return rows;
}

int TfmBaseClaimForm::SelectReferral(int APatientPK)
{
    // The leading colons call the free function; without them the member of the same name would be
    // looked up instead.
    const int key = ::SelectReferral(true, FBillingModule, APatientPK);
    // Takes back one override cursor after the search window; Qt ignores the call when none is
    // set.
    QApplication::restoreOverrideCursor();
    return key;
}

// Puts a referral's number and type on the claim and makes its provider the referring one.
// ALeaveEmpty is passed on for the REF and NPI columns: true when filling a new claim, false when
// the user replaces a referral, so that old identifiers are removed.
void TfmBaseClaimForm::ApplyReferral(const QString &ANumber, const QString &AType, int AProviderPK, bool ALeaveEmpty)
{
    TClientDataSet &c = *cdsPClaim;
    if (c.State() == dsBrowse) c.Edit();
    c.FieldByName("PANUM").SetAsString(ANumber);
    c.FieldByName("PATYPE").SetAsString(AType);
    btnebReferral->setText(ANumber);
    LoadReferringProvider(AProviderPK, cdsInvoice->FieldByName("INSURANCEPK").AsInteger());
    // A referral without a provider, marked by -1, clears the four stored provider columns, so the
    // claim does not keep the provider of an earlier referral.
    if (AProviderPK == -1) {
        for (const char *f : {"REFP_NM1", "REFP_PRV", "REFP_REF", "REFP_NPI"}) c.FieldByName(f).Clear();
        return;
    }
    c.FieldByName("REFP_NM1").SetAsString(FReferringProvider->ProviderName.DataSegment());
    c.FieldByName("REFP_PRV").SetAsString(FReferringProvider->Specialty.DataSegment());
    WriteSegmentColumn("REFP_REF", FReferringProvider->SecondaryID, ALeaveEmpty);
    WriteSegmentColumn("REFP_NPI", *FReferringNPI, ALeaveEmpty);
}

// Fills the rendering and supervising providers of a new claim from the invoice. ASupervisingKey
// names the invoice column that holds the supervising provider's key, for example
// SUPERVISINGPROVIDERPK. A null key skips that role. The name columns are written before any call
// that starts an edit, so the row must already be in insert or edit state, as AppendNewClaim
// leaves it.
void TfmBaseClaimForm::DefaultProvidersFromInvoice(const char *ASupervisingKey)
{
    TClientDataSet &c = *cdsPClaim;
    const TClientDataSet &inv = *cdsInvoice;
    const int insurance = inv.FieldByName("INSURANCEPK").AsInteger();
    if (!inv.FieldByName("RENDERINGPROVIDERPK").IsNull()) {
        LoadRenderingProvider(inv.FieldByName("RENDERINGPROVIDERPK").AsInteger(), insurance);
        c.FieldByName("RENP_NM1").SetAsString(FRenderingProvider->ProviderName.DataSegment());
        c.FieldByName("RENP_PRV").SetAsString(FRenderingProvider->Specialty.DataSegment());
        WriteSegmentColumn("RENP_REF", FRenderingProvider->SecondaryID, true);
        WriteSegmentColumn("RENP_NPI", *FRenderingNPI, true);
    }
    if (!inv.FieldByName(ASupervisingKey).IsNull()) {
        LoadSupervisingProvider(inv.FieldByName(ASupervisingKey).AsInteger(), insurance);
        c.FieldByName("SUPP_NM1").SetAsString(FSupervisingProvider->ProviderName.DataSegment());
        WriteSegmentColumn("SUPP_REF", FSupervisingProvider->SecondaryID, true);
        WriteSegmentColumn("SUPP_NPI", *FSupervisingNPI, true);
    }
}

void TfmBaseClaimForm::btnebReferralButtonClick()
{
    const int key = SelectReferral(cdsInvoice->FieldByName("PATIENTPK").AsInteger());
    TClientDataSet &c = *cdsPClaim;
    // Without a chosen referral the number and type are taken off the claim row, while the
    // referring provider columns stay as they are.
    if (key <= 0) {
        if (c.State() == dsBrowse) c.Edit();
        c.FieldByName("PANUM").Clear();
        c.FieldByName("PATYPE").Clear();
        return;
    }
    QString number, type;
    int provider = -1;
    if (GetReferral(key, number, type, provider)) ApplyReferral(number, type, provider, false);
}

// ---- related causes

bool TfmBaseClaimForm::ValidateRelatedCauses()
{
    // An index below 0 means nothing is chosen. The codes must be filled from the first on,
    // because GetRelatedCauses stores nothing at all when code 1 is empty.
    const bool c1 = cbCode1->currentIndex() >= 0, c2 = cbCode2->currentIndex() >= 0, c3 = cbCode3->currentIndex() >= 0;
    if (c3 && (!c1 || !c2)) {
        MessageDlg("Related Causes Codes 1 and 2 must be selected.", mtError, mbOK, this);
        return false;
    }
    if (c2 && !c1) {
        MessageDlg("Related Causes Code 1 must be selected.", mtError, mbOK, this);
        return false;
    }
    // Index 0 is the auto accident. If none of the three boxes shows it the state is optional;
    // otherwise at least two characters are required.
    if (cbCode1->currentIndex() != 0 && cbCode2->currentIndex() != 0 && cbCode3->currentIndex() != 0) return true;
    if (ebState->text().trimmed().length() < 2) {
        MessageDlg("You must enter a state for an automobile accident.", mtError, mbOK, this);
        return false;
    }
    return true;
}

// Joins the five parts with colons and keeps the empty ones, so each part can be found by its
// position. An auto accident in OH, USA, with no other codes gives "AA:::OH:USA". Without a first
// code the result is empty, even if a state or country is entered.
QString TfmBaseClaimForm::GetRelatedCauses() const
{
    if (cbCode1->currentIndex() < 0) return QString();
    return QStringList{ChosenValue(cbCode1), ChosenValue(cbCode2), ChosenValue(cbCode3), ebState->text().trimmed(),
                       ebCountry->text().trimmed()}
        .join(':');
}

// Splits what GetRelatedCauses joined. For "AA:::OH:USA" the first code is "AA" and "::OH:USA"
// remains; two leading colons skip codes 2 and 3, "OH" becomes the state and "USA" is left for the
// country. The fixed steps of three characters work because each filled code and the state are two
// characters followed by a colon.
void TfmBaseClaimForm::SetRelatedCauses(const QString &AText)
{
    // A colon within the first two characters means there is no complete first code; the text is
    // then ignored and the controls stay as they are.
    if (AText.left(2).contains(':')) return;
    ChooseValue(cbCode1, AText.left(2));
    QString rest = AText.mid(3);
    QComboBox *const codes[] = {cbCode2, cbCode3};
    for (int part = 0; part < 3; ++part) {
        if (rest.startsWith(':')) {
            rest = rest.mid(1);
            continue;
        }
        const QString value = rest.left(2);
        if (part < 2) ChooseValue(codes[part], value);
        else ebState->setText(value);
        rest = rest.mid(3);
    }
    if (!rest.trimmed().isEmpty()) ebCountry->setText(rest.trimmed());
}

// Tells whether the claim's plan covers the patient on a date; a claim without a plan, or with one
// not among the patient's coverages, is not covered. The search moves the current row of
// cdsPatientInsurance, and the dates are read from that row.
bool TfmBaseClaimForm::InsuranceValidOn(TDateTime ADate)
{
    TClientDataSet &cov = *cdsPatientInsurance;
    const TField &plan = cdsPClaim->FieldByName("INSURANCEPLANPK");
    if (plan.IsNull() || !cov.Active() || !cov.Locate("INSURANCEPLANPK", TValue(plan.AsInteger()))) return false;
    const TDateTime start = cov.FieldByName("STARTDATE").AsDateTime();
    if (cov.FieldByName("ENDDATE").IsNull()) return ADate >= start;
    // Adding one day makes the whole end date count. With an end date of 100.0, the value 100.6 on
    // that afternoon is still covered and 101.0, the next midnight, is not. A missing end date
    // leaves the period open.
    return start <= ADate && ADate < cov.FieldByName("ENDDATE").AsDateTime() + 1.0;
}

// ---- lines

Currency TfmBaseClaimForm::GetClaimLinesTotal() const
{
    // Adds up the lines in memory, unsaved changes included; without a lines source the total is
    // zero.
    return FClaimLinesSource ? FClaimLinesSource->ClaimLines()->Total() : Currency();
}

// Null until SetClaimLinesSource has been given a source. RemoveClaimLine and FocusedClaimLine
// test for that, whereas adding, replacing, stamping and saving rely on it being set.
TServicePClaimList *TfmBaseClaimForm::ClaimLines() const
{
    return FClaimLinesSource ? FClaimLinesSource->ClaimLines() : nullptr;
}

// Takes ownership of the new source and shows it in the grid. The removed lines remembered so far
// belong to the previous list, so they are dropped; otherwise the next save would delete rows the
// user never removed from this one.
void TfmBaseClaimForm::SetClaimLinesSource(std::unique_ptr<TClaimLinesDataSource> ASource)
{
    FreeClaimLinesSource();
    FDeletedLines.clear();
    FClaimLinesSource = std::move(ASource);
    if (FClaimLinesSource) gServicePClaim->SetSourceModel(FClaimLinesSource.get());
}

void TfmBaseClaimForm::FreeClaimLinesSource()
{
    if (!FClaimLinesSource) return;
    // The grid lets go of the model before it is destroyed, so it never points to a freed object.
    gServicePClaim->SetSourceModel(nullptr);
    FClaimLinesSource.reset();
}

// Reopens the row for editing, unless it is being edited already. SaveClaimAndLines uses it when
// the window stays open after a refused or failed save.
void TfmBaseClaimForm::EditRow()
{
    if (cdsPClaim->State() == dsBrowse) cdsPClaim->Edit();
}

// Covers what the claim data set's change count cannot see: edited lines and lines waiting to be
// deleted.
bool TfmBaseClaimForm::LinesChanged() const
{
    return (FClaimLinesSource && FClaimLinesSource->Dirty) || !FDeletedLines.empty();
}

// Removes a line from the list after asking, while its stored row is deleted only by
// SaveClaimAndLines. Cancelling the window therefore leaves the database unchanged. False means
// that the index was outside the list or the user declined.
bool TfmBaseClaimForm::RemoveClaimLine(int ARecord)
{
    if (!ClaimLines() || ARecord < 0 || ARecord >= ClaimLines()->Count()) return false;
    if (MessageDlg(ConfirmDeleteText, mtConfirmation, mbYes | mbNo, this) != mrYes) return false;
    const TServicePClaim &line = *ClaimLines()->GetServicePClaim(ARecord);
    // The copy must be made before Remove, which destroys the line that the reference points to. A
    // line with key 0 was never stored, so there is no row to delete later.
    if (line.ServicePClaimPK() > 0) FDeletedLines.push_back(line);
    ClaimLines()->Remove(ARecord);
    FClaimLinesSource->Dirty = true;
    FClaimLinesSource->Reload();
    return true;
}

// Saves the claim after an optional question and returns true only when everything was committed.
// On any other result the window keeps its edits, or shows the stored claim if the user asked for
// that. The lines source must be set, and the claim key must already be on the row and on the
// lines.
bool TfmBaseClaimForm::SaveClaimAndLines()
{
    TClientDataSet &c = *cdsPClaim;
    CheckConnection();
    // The open edit is finished first, so that the change count below includes what was just
    // entered.
    c.CheckBrowseMode();
    if ((c.ChangeCount() > 0 || LinesChanged())
        && MessageDlg(ApplyUpdatesText, mtConfirmation, mbYes | mbNo, this) != mrYes) {
        // The user declined: the row goes back to edit state, and nothing has been written or
        // lost.
        EditRow();
        return false;
    }
    QString error;
    bool changedElsewhere = false;   // the claim or one of its lines was changed by another user since it was read
    {
        // The claim row, the removed lines and the lines land together or not at all.
        TDBTransaction tx(Connection());
        try {
            // The claim row goes first, so that a new claim exists before lines refer to it. A
            // result above 0 means that the row was not accepted; the first error is kept, and the
            // lines are not attempted.
            if (c.ApplyUpdates(0) > 0) {
                error = c.ApplyErrors().empty() ? QString() : c.ApplyErrors().front().Message;
                changedElsewhere = !c.ApplyErrors().empty() && c.ApplyErrors().front().Changed;
            } else {
                // Removed rows are deleted before the remaining lines are written, all inside the
                // open transaction.
                for (const TServicePClaim &removed : FDeletedLines) removed.Delete();
                ClaimLines()->Save();
                tx.Commit();
                // The list and the flag are reset only after the commit. If the save fails
                // earlier, both still describe the unsaved work and the next try repeats it.
                FDeletedLines.clear();
                FClaimLinesSource->Dirty = false;
                return true;
            }
        } catch (const ERecordChanged &e) {
            // Handlers are tried in order, so a change by another user is recognised here before
            // the general database handler can take it. That choice decides whether a reload is
            // offered below.
            error = e.Message();
            changedElsewhere = true;
        } catch (const EDatabaseError &e) {
            error = e.Message();
        }
    }
    // The transaction has ended with its block, so none stays open while a message waits for the
    // user.
    EditRow();
    TFileLogger::Error(error);
    const QString text =
        error.isEmpty() ? QString("The claim could not be saved.") : "The claim could not be saved.\n" + error;
    if (!changedElsewhere) {
        MessageDlg(text, mtError, mbOK, this);
        return false;
    }
    // Another user's save stands; the edits here stay unless the user takes the stored claim instead.
    if (AskReloadChanged(text, this)) {
        // The pending edits and the removed lines are dropped before the claim is read again;
        // otherwise they would be applied to the fresh copy. The method still returns false, so
        // the user can look at the reloaded claim before saving.
        c.Cancel();
        c.CancelUpdates();
        FDeletedLines.clear();
        LoadClaim(FPClaimPK);
    }
    return false;
}

// Qt sends Escape and the window's close button through here too, so those ways out ask about
// unsaved work just as Cancel does. Returning without the base call keeps the dialog open. A
// result of mrOk skips the questions.
void TfmBaseClaimForm::done(int r)
{
    if (r != mrOk) {
        TClientDataSet &c = *cdsPClaim;
        // Changed lines need their own question, since the data set does not know about them; a
        // yes also discards the edits of the claim row, so the user is asked once. With unchanged
        // lines KeepOpenForChanges decides for the row alone.
        if (LinesChanged()) {
            if (MessageDlg(DiscardChangesText, mtConfirmation, mbYes | mbNo, this) != mrYes) return;
            c.Cancel();
            c.CancelUpdates();
        } else if (KeepOpenForChanges(c)) {
            return;
        }
    }
    QDialog::done(r);
}

// ---- buttons

void TfmBaseClaimForm::btnOKClick()
{
    // An editor may still hold input that has not reached its field, so this comes before any
    // check reads the row; a false result leaves the window open.
    if (!CommitPendingEdits(this)) return;
    // A billing level below 2 may look at the claim but not store it, so the refusal comes before
    // validation starts.
    if (FBillingModule < 2) {
        ShowPermissionDenied(this);
        return;
    }
    // The window closes only when ValidateClaim agrees; after a refusal it stays open with the
    // entries intact.
    if (ValidateClaim()) done(mrOk);
}

// Passing through done() rather than closing directly is what brings up the question about unsaved
// changes.
void TfmBaseClaimForm::btnCancelClick() { done(mrCancel); }
