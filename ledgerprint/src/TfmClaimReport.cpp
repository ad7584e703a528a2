#include "TfmClaimReport.h"

#include "ClientDataSet.h"
#include "ReportLayout.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"

namespace {

TReportTemplate TransmissionLayout()
{
    TReportTemplate t = FixedReport("Transmission Report", "pplClaim");
    TReportBand &header = t.PageHeader;
    header.Height = 24;
    AddLabel(header, "lbTitle", "Transmission Report", 0, 2, 203, 14, true).Align = THAlign::Center;
    AddLabel(header, "lbTime", "", 0, 12, 120);
    AddLabel(header, "lbType", "", 0, 18, 120);

    TReportGroup &payer = AddGroup(t.Body, "grpPayer", "INSDESCRIPT");
    payer.KeepTogether = true;
    payer.NewPageThreshold = 25.4;
    payer.Header.Height = 8;
    AddField(payer.Header, "dbPayer", "INSDESCRIPT", 0, 1, 120).Font.Bold = true;
    payer.Footer.Height = 9;
    AddLabel(payer.Footer, "lbPayerTotal", "Totoal For", 60, 2, 20, 10, true);
    AddField(payer.Footer, "dbPayerTotalName", "INSDESCRIPT", 80, 2, 80).Font.Bold = true;
    AddSum(payer.Footer, "sumPayer", "AMTCLAIMED", 165, 2, 35, "grpPayer");

    TReportGroup &plan = AddGroup(t.Body, "grpPlan", "INSURANCEPLANPK");
    plan.Header.Height = 14;
    AddField(plan.Header, "dbPlan", "INSPLANDESCRIPT", 5, 1, 120).Font.Bold = true;
    AddLabel(plan.Header, "lbDateCaption", "Service/AdmitDate", 10, 8, 40, 10, true);
    AddLabel(plan.Header, "lbPatientCaption", "Patient", 55, 8, 80, 10, true);
    AddLabel(plan.Header, "lbAmountCaption", "Amount", 165, 8, 35, 10, true).Align = THAlign::Right;
    plan.Footer.Height = 8;
    AddLabel(plan.Footer, "lbPlanTotal", "Total", 130, 1, 30, 10, true);
    AddSum(plan.Footer, "sumPlan", "AMTCLAIMED", 165, 1, 35, "grpPlan");

    TReportBand &detail = t.Body.Detail;
    detail.Height = 5.5;
    AddField(detail, "dbAdmitDate", "ADMITDATE", 10, 0, 40, "ddddd");
    AddField(detail, "dbPatName", "PATNAME", 55, 0, 100);
    AddMoney(detail, "dbAmount", "AMTCLAIMED", 165, 0, 35);

    t.Body.Summary.Height = 10;
    AddLabel(t.Body.Summary, "lbTransmissionTotal", "Transmission Total", 110, 3, 50, 10, true);
    AddSum(t.Body.Summary, "sumTransmission", "AMTCLAIMED", 165, 3, 35);

    t.PageFooter.Height = 8;
    AddPageNumber(t.PageFooter, 2);
    return t;
}

} // namespace

QString TransmissionTypeText(const QString &AVersionCode)
{
    const QString code = AVersionCode.trimmed();
    // The 005010 guides (X223 institutional, X222 professional) read as their 004010 forerunners.
    if (code == "004010X096A1" || code.startsWith("005010X223")) return "Transmission Type: Institutional";
    if (code == "004010X098A1" || code.startsWith("005010X222")) return "Transmission Type: Professional";
    return QString();
}

TfmClaimReport::TfmClaimReport(QWidget *AOwner) : QDialog(AOwner)
{
    cdsClaim = new TClientDataSet(MainConnection, this);
    cdsClaim->SetCommandText(
        "SELECT TRANSMISSION.TRANSMISSIONPK, TRANSMISSION.VERSIONCODE, TRANSMISSION.INT_GROUP_TIME, PCLAIM.PCLAIMPK, "
        "PCLAIM.CLAIMAMOUNT AS AMTCLAIMED, PCLAIM.TRANSACTIONPK, PCLAIM.INSURANCEPLANPK, TX.INVOICENO, TX.TOTAL, "
        "TX.ADMISSIONPK, ADMISSION.ADMITDATE, ADMISSION.PATIENTPK, PATIENT.LNAME, PATIENT.FNAME, "
        "INSURANCEPLAN.INSURANCEPK, INSURANCEPLAN.DESCRIPT AS INSPLANDESCRIPT, INSURANCE.DESCRIPT AS INSDESCRIPT "
        "FROM TRANSMISSION "
        "JOIN PCLAIMTRANSMISSION ON PCLAIMTRANSMISSION.TRANSMISSIONPK = TRANSMISSION.TRANSMISSIONPK "
        "JOIN PCLAIM ON PCLAIM.PCLAIMPK = PCLAIMTRANSMISSION.PCLAIMPK "
        "JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = PCLAIM.INSURANCEPLANPK "
        "JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK "
        "JOIN TX ON TX.TRANSACTIONPK = PCLAIM.TRANSACTIONPK "
        "JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK "
        "JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
        "WHERE TRANSMISSION.TRANSMISSIONPK = :TRANSMISSIONPK "
        "ORDER BY INSURANCEPLAN.INSURANCEPK, PCLAIM.INSURANCEPLANPK, PATIENT.LNAME");
    cdsClaim->AddField("INT_GROUP_TIME", ftDateTime);
    cdsClaim->AddField("ADMITDATE", ftDateTime);
    cdsClaim->AddField("AMTCLAIMED", ftCurrency);
    cdsClaim->AddField("TOTAL", ftCurrency);
    cdsClaim->AddCalcField("PATNAME", ftString, 110);
    cdsClaim->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PATNAME").SetAsString(
            PatientNameText(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString()));
    };
    rptTransmission.Template = TransmissionLayout();
    if (MainConnection) rptTransmission.SetConnection(MainConnection->Database());
    rptTransmission.SetDataPipeline("pplClaim", std::make_shared<TDataSetPipeline>(*cdsClaim));
}

TfmClaimReport::~TfmClaimReport() = default;

void TfmClaimReport::UpdateHeader()
{
    QString time, type;
    if (cdsClaim->Active() && !cdsClaim->IsEmpty()) {
        cdsClaim->First();
        if (!cdsClaim->FieldByName("INT_GROUP_TIME").IsNull())
            time = DateTimeText(cdsClaim->FieldByName("INT_GROUP_TIME").AsDateTime());
        type = TransmissionTypeText(cdsClaim->FieldByName("VERSIONCODE").AsString());
    }
    SetLabelText(rptTransmission.Template, "lbTime", "Trasmission Date " + time);
    SetLabelText(rptTransmission.Template, "lbType", type);
}

void TfmClaimReport::PrintTransmission(int ATransmissionPK)
{
    cdsClaim->ParamByName("TRANSMISSIONPK").SetAsInteger(ATransmissionPK);
    if (cdsClaim->Active()) cdsClaim->Refresh();
    else cdsClaim->Open();
    cdsClaim->First();
    UpdateHeader();
    rptTransmission.Print();
}
