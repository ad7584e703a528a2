#include "TfmAdmissionsReport.h"

#include "ClientDataSet.h"
#include "TfmDateRangeSelect.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "ReportLayout.h"
#include "ReportPeriods.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TfmLookUpCPT.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The provider's join is added per filtering (by role); %1 is the admission's provider column, %2 the
// procedure condition.
const char *const AdmissionsSql =
    "SELECT ADMISSION.ADMITDATE, ADMISSION.DISCHARGEDATE, CODESET.CODEID, CODESET.SHORTDESC, PATIENT.LNAME,\n"
    "PATIENT.FNAME, PATIENT.DOB, PATIENT.CITY, PATIENT.STATE, PATIENT.POSTCODE, PATIENT.COUNTRY, PATIENT.GENDER,\n"
    "ADMISSION.INSURANCEHISTORYPK AS INSURANCEHISORYPK, INSURANCEHISTORY.INSURANCEPLANPK,\n"
    "PROVIDER.LASTORGNAME AS PROVLNAME, PROVIDER.FNAME AS PROVFNAME, PROVIDER.OPRINS, PROVIDER.OPRCASH,\n"
    "PROVIDER.APRINS, PROVIDER.APRCASH, INSURANCEPLAN.INSURANCEPK, INSURANCE.DESCRIPT AS INSURANCECO\n"
    "FROM ADMISSION\n"
    "JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK\n"
    // a visit without principal procedure or without the provider of the role is listed all the same
    "LEFT JOIN CODESET ON CODESET.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK\n"
    "LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.%1\n"
    "LEFT JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.INSURANCEHISTORYPK\n"
    "LEFT JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK\n"
    "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK\n"
    "WHERE ADMISSION.ADMITTYPE = 1 AND ADMISSION.ADMITDATE >= :FROMDATE AND ADMISSION.ADMITDATE < :TODATE\n"
    "%2"
    "ORDER BY COALESCE(PROVIDER.LASTORGNAME, ''), ADMISSION.ADMITDATE";


} // namespace

TfmAdmissionsReport::TfmAdmissionsReport(QWidget *AOwner)
    : TfmAdmissionsReport(AOwner, "Hospital Admissions Report", "Admissions Report")
{
    FormCreate();
}

TfmAdmissionsReport::TfmAdmissionsReport(QWidget *AOwner, const QString &AReportName, const QString &ACaption)
    : TfmTemplateReport(AOwner, AReportName, ACaption), FSQL(AdmissionsSql)
{
    cdsAdmissions = NewDataSet(FSQL);
    cdsAdmissions->AddCalcField("PATIENTFULLNAME", ftString, 100);
    cdsAdmissions->AddCalcField("ADMDATE", ftString, 12);
    cdsAdmissions->AddCalcField("AGE", ftInteger);
    cdsAdmissions->AddCalcField("PATGENDER", ftString, 6);
    cdsAdmissions->AddCalcField("Nights", ftInteger);
    cdsAdmissions->AddCalcField("Procedure", ftString, 100);
    cdsAdmissions->AddCalcField("Provider", ftString, 100);
    cdsAdmissions->OnCalcFields = [](TClientDataSet &ds) {
        auto text = [&](const char *f) { return ds.FieldByName(f).AsString(); };
        ds.FieldByName("PATIENTFULLNAME").SetAsString(PatientNameText(text("LNAME"), text("FNAME")));
        const TDateTime admit = ds.FieldByName("ADMITDATE").AsDateTime();
        ds.FieldByName("ADMDATE").SetAsString(ShortDateText(admit));
        if (ds.FieldByName("DOB").IsNull()) ds.FieldByName("AGE").Clear();
        else ds.FieldByName("AGE").SetAsInteger(GetAgeInYears(ds.FieldByName("DOB").AsDateTime(), admit));
        ds.FieldByName("PATGENDER").SetAsString(text("GENDER") == "F" ? "Female" : "Male");
        const TField &discharge = ds.FieldByName("DISCHARGEDATE");
        if (discharge.IsNull()) ds.FieldByName("Nights").Clear();
        else ds.FieldByName("Nights").SetAsInteger(DaysBetween(discharge.AsDateTime(), admit));
        ds.FieldByName("Procedure").SetAsString(ds.FieldByName("CODEID").IsNull() ? QString("No Procedure")
                                                                                  : text("CODEID").trimmed() + ": " + text("SHORTDESC").trimmed());
        const bool provider = !ds.FieldByName("PROVLNAME").IsNull() || !ds.FieldByName("PROVFNAME").IsNull();
        ds.FieldByName("Provider").SetAsString(provider ? PersonName(text("PROVLNAME"), text("PROVFNAME")) : QString("No Physician"));
    };
    cdsSummary = std::make_unique<TReportRows>(QList<TPipelineField>{{"Male", TReportFieldType::Integer},
                                                                     {"Female", TReportFieldType::Integer},
                                                                     {"Insured", TReportFieldType::Integer},
                                                                     {"SelfPay", TReportFieldType::Integer}});
    rptReport.SetDataPipeline("Summary", cdsSummary->Pipeline());

    auto *gbDates = new QGroupBox("Dates", this);
    dtFrom = NewReportDateEdit(Date(), gbDates);
    dtFrom->setObjectName("dtFrom");
    dtTo = NewReportDateEdit(Date(), gbDates);
    dtTo->setObjectName("dtTo");
    btnebCPT = new TButtonEdit(gbDates);
    btnebCPT->setObjectName("btnebCPT");
    btnebCPT->setMinimumWidth(260);
    btnGetAdmissions = new QPushButton("Filter Records", gbDates);
    auto *dates = new QFormLayout(gbDates);
    dates->addRow("From Date", dtFrom);
    dates->addRow("To Date", dtTo);
    dates->addRow("Procedure", btnebCPT);
    FFilterBox = gbDates;
    auto *gbAdmissions = new QGroupBox("Admissions", this);
    grdAdmissions = new TDBGrid(gbAdmissions);
    auto *grid = new QVBoxLayout(gbAdmissions);
    grid->addWidget(grdAdmissions);
    AddControl(gbDates);
    dates->addRow(QString(), btnGetAdmissions);
    AddControl(gbAdmissions);
    SetWindowSize(860, 600);
    connect(btnebCPT, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { btnebCPTButtonClick(); }); });
    connect(btnGetAdmissions, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnGetAdmissionsClick(); }); });
    disconnect(btnEdit, &QPushButton::clicked, nullptr, nullptr);
    connect(btnEdit, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnEditClick(); }); });
}

void TfmAdmissionsReport::FormCreate()
{
    dtFrom->setDate(ToQDate(Date()));
    dtTo->setDate(ToQDate(Date()));
    LoadAdmissions(Date(), Date());
    UpdateSummary();
}

TfmAdmissionsReport::~TfmAdmissionsReport() = default;

void TfmAdmissionsReport::LoadAdmissions(TDateTime AFrom, TDateTime ATo)
{
    cdsAdmissions->Close();
    const bool byProcedure = FCodeSetPK > 0;
    cdsAdmissions->SetCommandText(FSQL.arg(ProviderKeyColumn(), byProcedure ? QString(ProcedureCondition) : QString()));
    cdsAdmissions->ParamByName("FROMDATE").SetAsDateTime(DateOf(AFrom));
    cdsAdmissions->ParamByName("TODATE").SetAsDateTime(RangeEnd(ATo));
    if (byProcedure) BindProcedure(*cdsAdmissions, FCodeSetPK);
    cdsAdmissions->Open();
    cdsAdmissions->SetIndexFieldNames("Provider;ADMITDATE");
    // Reopening makes the read columns anew: the grid shows its columns again.
    ShowGridColumns(grdAdmissions, *cdsAdmissions,
                    {{"Provider", "Provider"}, {"ADMDATE", "Admit Date"}, {"PATIENTFULLNAME", "Patient"}, {"CITY", "City"},
                     {"STATE", "State"}, {"POSTCODE", "Zip Code"}, {"INSURANCECO", "Payer"}});
}

void TfmAdmissionsReport::UpdateSummary()
{
    const int rows = cdsAdmissions->RecordCount();
    FNumberFemale = FNumberInsured = 0;
    const int gender = cdsAdmissions->FieldByName("GENDER").Index();
    const int payer = cdsAdmissions->FieldByName("INSURANCECO").Index();
    for (int r = 0; r < rows; ++r) {
        if (cdsAdmissions->RowValue(r, gender).toString() == "F") ++FNumberFemale;
        const QVariant p = cdsAdmissions->RowValue(r, payer);
        if (p.isValid() && !p.isNull()) ++FNumberInsured;
    }
    FNumberMale = rows - FNumberFemale;
    FNumberSelfPay = rows - FNumberInsured;
    cdsSummary->Clear();
    cdsSummary->Append({{"Male", FNumberMale}, {"Female", FNumberFemale}, {"Insured", FNumberInsured}, {"SelfPay", FNumberSelfPay}});
}

void TfmAdmissionsReport::btnGetAdmissionsClick()
{
    LoadAdmissions(FromQDate(dtFrom->date()), FromQDate(dtTo->date()));
    UpdateSummary();
}

void TfmAdmissionsReport::btnebCPTButtonClick()
{
    TfmLookUpCPT lookUp(this, 0);
    if (ShowModal(lookUp) != mrOk || lookUp.CodeSetPK() <= 0) return;
    FCodeSetPK = lookUp.CodeSetPK();
    btnebCPT->SetText(lookUp.Code() + ": " + lookUp.Description());
}

void TfmAdmissionsReport::btnEditClick()
{
    if (DesignLevel() < 2) {
        ShowPermissionDenied(this);
        return;
    }
    EditReport();
}

// ---------------------------------------------------------------- reimbursement

TfmAdmissionReimbursment::TfmAdmissionReimbursment(QWidget *AOwner)
    : TfmAdmissionsReport(AOwner, "Admission Reimbursment", "Admission Reimbursment")
{
    cbRole = new QComboBox(FFilterBox);
    cbRole->setObjectName("cbRole");
    cbRole->addItems({"Admititng Provider", "Operating Provider"});
    cbRole->setCurrentIndex(0);
    if (auto *form = qobject_cast<QFormLayout *>(FFilterBox->layout())) form->insertRow(3, "Provider Role", cbRole);
    cdsAdmissions->AddCalcField("Reimbursment", ftCurrency);
    auto base = cdsAdmissions->OnCalcFields;
    cdsAdmissions->OnCalcFields = [this, base](TClientDataSet &ds) {
        base(ds);
        const bool selfPay = ds.FieldByName("INSURANCEHISORYPK").IsNull();
        const char *column = FRole == 0 ? (selfPay ? "APRCASH" : "APRINS") : (selfPay ? "OPRCASH" : "OPRINS");
        const TField &amount = ds.FieldByName(column);
        ds.FieldByName("Reimbursment").SetAsCurrency(amount.IsNull() ? Currency() : Currency::FromDouble(amount.AsFloat()));
    };
    FormCreate();
}

void TfmAdmissionReimbursment::btnGetAdmissionsClick()
{
    FRole = cbRole->currentIndex() < 0 ? 0 : cbRole->currentIndex();
    TfmAdmissionsReport::btnGetAdmissionsClick();
}

QString TfmAdmissionReimbursment::ProviderKeyColumn() const { return FRole == 1 ? "PROVIDERPK" : "RENDERINGPROVIDERPK"; }
