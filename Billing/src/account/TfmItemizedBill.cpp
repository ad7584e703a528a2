#include "TfmItemizedBill.h"
#include "DateText.h"

#include "ClientDataSet.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Preferences.h"
#include "ReportPipeline.h"
#include "TDataServices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const char *const Section = "ItemizedBillTypeSelect";

TReportFieldType ReportType(TFieldType AType)
{
    switch (AType) {
    case ftInteger: return TReportFieldType::Integer;
    case ftCurrency: return TReportFieldType::Currency;
    case ftFloat: return TReportFieldType::Float;
    case ftDateTime: return TReportFieldType::DateTime;
    case ftBoolean: return TReportFieldType::Boolean;
    case ftBlob: return TReportFieldType::Blob;
    case ftMemo: return TReportFieldType::Memo;
    default: return TReportFieldType::String;
    }
}

// The rows of a dataset as the report reads them.
std::shared_ptr<TMemoryPipeline> RowsOf(TClientDataSet &ADataSet)
{
    QList<TPipelineField> fields;
    for (int i = 0; i < ADataSet.FieldCount(); ++i)
        fields << TPipelineField{ADataSet.Fields(i).FieldName(), ReportType(ADataSet.Fields(i).DataType())};
    auto rows = std::make_shared<TMemoryPipeline>(fields);
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        QVector<QVariant> values;
        for (int i = 0; i < ADataSet.FieldCount(); ++i) {
            const TField &f = ADataSet.Fields(i);
            if (f.IsNull()) values << QVariant();
            else if (f.DataType() == ftCurrency || f.DataType() == ftFloat) values << f.AsFloat();
            else if (f.DataType() == ftDateTime) values << ToQDateTime(f.AsDateTime());
            else values << f.Value();
        }
        rows->AppendRow(values);
    }
    ADataSet.First();
    return rows;
}

// Last name; with a first name: last, ", ", first, " ", middle.
QString BillName(const QString &ALast, const QString &AFirst, const QString &AMiddle)
{
    if (AFirst.trimmed().isEmpty()) return ALast;
    return ALast + ", " + AFirst.trimmed() + " " + AMiddle.trimmed();
}

} // namespace

// ---------------------------------------------------------------- options

TfmItemizedBilllType::TfmItemizedBilllType(QWidget *AOWner) : TfmBaseModalForm(AOWner)
{
    setObjectName("fmItemizedBilllType");
    setWindowTitle("Itemized Billl Type");
    gbModal->setTitle("Select Itemized Billl Type");
    rbShowInsurancePaid = new QRadioButton("Show Insurance Paid", gbModal);
    rbShowInsurancePaid->setObjectName("rbShowInsurancePaid");
    rbDoNotShowInsurancePaid = new QRadioButton("Do Not Show Insurance Paid", gbModal);
    rbDoNotShowInsurancePaid->setObjectName("rbDoNotShowInsurancePaid");
    cbUseSecondary = new QCheckBox("Use Secondary Insurance (Secondary Must Be Set on Admission)", gbModal);
    cbUseSecondary->setObjectName("cbUseSecondary");
    auto *layout = new QVBoxLayout(gbModal);
    layout->addWidget(rbShowInsurancePaid);
    layout->addWidget(rbDoNotShowInsurancePaid);
    layout->addWidget(cbUseSecondary);

    cbUseSecondary->setChecked(ReadSetting(Section, "ItemizedBillTypeUseSecondary") == "1");
    if (ReadSetting(Section, "ItemizedBillTypeItemizedBillType") == "1") rbDoNotShowInsurancePaid->setChecked(true);
    else rbShowInsurancePaid->setChecked(true);
}

bool TfmItemizedBilllType::ValidateAndSave()
{
    FShowInsurancePaid = rbShowInsurancePaid->isChecked();
    FUseSecondary = cbUseSecondary->isChecked();
    WriteSetting(Section, "ItemizedBillTypeItemizedBillType", FShowInsurancePaid ? "0" : "1");
    WriteSetting(Section, "ItemizedBillTypeUseSecondary", FUseSecondary ? "1" : "0");
    return true;
}

bool SelectItemizedBillType(bool &AShowInsurancePaid, bool &AUseSecondary)
{
    TfmItemizedBilllType dialog(nullptr);
    if (ShowModal(dialog) != mrOk) return false;
    AShowInsurancePaid = dialog.FShowInsurancePaid;
    AUseSecondary = dialog.FUseSecondary;
    return true;
}

// ---------------------------------------------------------------- the bills

TfmBaseItemizedBill::TfmBaseItemizedBill(QWidget *AOwner, bool AUseSecondary, int ADesignLevel)
    : TfmBaseReportForm(AOwner, ADesignLevel), FUseSecondary(AUseSecondary)
{
    setWindowTitle("Invoice");
    cdsHeader = new TClientDataSet(MainConnection, this);
    cdsDetail = new TClientDataSet(MainConnection, this);
    cdsInsurance = new TClientDataSet(MainConnection, this);

    TClientDataSet &h = *cdsHeader;
    h.SetCommandText(
        "SELECT TX.TRANSACTIONDATE TRANSDATE, TX.INVOICENO INVOICENO,\nTX.ADMISSIONPK ADMISSIONPK, ADMISSION.ADMITDATE ADMITDATE,\n"
        "TX.TOTAL TOTAL, TX.DISCOUNTAMOUNT DISCOUNTAMOUNT,\nTX.TAX TAX,\n"
        "Coalesce((SELECT SUM(RECEIPT.TOTAL) FROM TX RECEIPT WHERE RECEIPT.INVOICENO=TX.INVOICENO AND "
        "RECEIPT.TRANSACTIONTYPE=2 AND RECEIPT.LINETYPE=0), 0.00) ReceiptTotal,\n"
        // Everything posted against the invoice (receipts, credits, adjustments, write-offs) for the balance due.
        "Coalesce((SELECT SUM(Coalesce(PAID.TOTAL, 0) + Coalesce(PAID.TAX, 0) + Coalesce(PAID.DISCOUNTAMOUNT, 0)) FROM TX PAID "
        "WHERE PAID.INVOICENO=TX.INVOICENO AND PAID.TRANSACTIONTYPE<>0 AND PAID.LINETYPE=0), 0.00) PaidTotal,\n"
        "ADMISSION.DISCHARGEDATE DISCHARGEDATE,\nADMISSION.PATIENTPK PATIENTPK,\n"
        "ADMISSION.INSURANCEHISTORYPK INSURANCEHISTORYPK,\nADMISSION.SECINSURANCEPK SECINSURANCEPK,\n"
        "PATIENT.LNAME LNAME, PATIENT.FNAME FNAME,\nPATIENT.MNAME MNAME,\n"
        "PATIENT.ADD1 ADD1, PATIENT.ADD2 ADD2, PATIENT.CITY CITY,\nPATIENT.STATE STATE, PATIENT.POSTCODE POSTCODE,\n"
        "PATIENT.PATIENTID PATIENTID,\nBILLINGPROVIDER.LASTORGNAME LASTORGNAME,\nBILLINGPROVIDER.FNAME BILLFNAME,\n"
        "BILLINGPROVIDER.MNAME BILLMNAME,\nBILLINGPROVIDER.ADD1 BILLADD1, BILLINGPROVIDER.ADD2 BILLADD2,\n"
        "BILLINGPROVIDER.CITY BILLCITY, BILLINGPROVIDER.STATE BILLSTATE, \nBILLINGPROVIDER.POSTALCODE BILLPOSTALCODE\n"
        "FROM TX, ADMISSION, PATIENT, BILLINGPROVIDER\nWHERE TX.ADMISSIONPK=ADMISSION.ADMISSIONPK\n"
        "AND ADMISSION.PATIENTPK=PATIENT.PATIENTPK\nAND TX.BILLINGPROVIDERPK=BILLINGPROVIDER.BILLINGPROVIDERPK\n"
        "AND TX.INVOICENO=:INVOICENO\nAND TX.LINETYPE=0\nAND TX.TRANSACTIONTYPE=0");
    for (const char *money : {"TOTAL", "DISCOUNTAMOUNT", "TAX", "ReceiptTotal", "PaidTotal"}) h.AddField(money, ftCurrency);
    h.AddCalcField("BILLNAME", ftString, 100);
    h.AddCalcField("PATNAME", ftString, 100);
    h.AddCalcField("InvoiceTotal", ftCurrency);
    h.AddCalcField("BalanceDue", ftCurrency);
    h.AddCalcField("InsuranceAddress", ftString, 500);
    h.AddCalcField("PatientNo", ftString, 80);
    h.AddCalcField("PrimaryNo", ftString, 80);
    h.AddCalcField("PrimaryName", ftString, 122);
    h.OnCalcFields = [this](TClientDataSet &ds) {
        const auto text = [&ds](const char *f) { return ds.FieldByName(f).AsString(); };
        ds.FieldByName("BILLNAME").SetAsString(BillName(text("LASTORGNAME"), text("BILLFNAME"), text("BILLMNAME")).left(100));
        ds.FieldByName("PATNAME").SetAsString(BillName(text("LNAME"), text("FNAME"), text("MNAME")).left(100));
        ds.FieldByName("InvoiceTotal")
            .SetAsCurrency(ds.FieldByName("TOTAL").AsCurrency() + ds.FieldByName("DISCOUNTAMOUNT").AsCurrency() +
                           ds.FieldByName("TAX").AsCurrency());
        ds.FieldByName("BalanceDue").SetAsCurrency(ds.FieldByName("InvoiceTotal").AsCurrency() + ds.FieldByName("PaidTotal").AsCurrency());
        const TField &coverage = ds.FieldByName(FUseSecondary ? "SECINSURANCEPK" : "INSURANCEHISTORYPK");
        if (coverage.IsNull() || coverage.AsInteger() <= 0) return;
        TClientDataSet &ins = *cdsInsurance;
        ins.Close();
        ins.ParamByName("PK").SetAsInteger(coverage.AsInteger());
        ins.Open();
        if (ins.IsEmpty()) return;
        const auto col = [&ins](const char *f) { return ins.FieldByName(f).AsString(); };
        QString address = col("InsuranceCo") + "\r\n" + col("Address1");
        if (!col("Address2").trimmed().isEmpty()) address += "\r\n" + col("Address2");
        address += "\r\n" + col("City") + " " + col("InsState") + " " + col("ZipCode");
        ds.FieldByName("InsuranceAddress").SetAsString(address.left(500));
        ds.FieldByName("PatientNo").SetAsString(col("PatientNo").left(80));
        ds.FieldByName("PrimaryNo").SetAsString(col("PrimaryNo").left(80));
        ds.FieldByName("PrimaryName").SetAsString(col("PrimaryName").left(122));
    };

    TClientDataSet &d = *cdsDetail;
    d.SetCommandText(
        "SELECT TX.INVOICENO INVOICENO, TX.UNITS UNITS, TX.UNITCOST UNITCOST,\nTX.DISCOUNTAMOUNT DISCOUNTAMOUNT, TX.TAX TAX,\n"
        "TX.SERVICEEVENTPK SERVICEEVENTPK,\nTX.ITEMCODE ITEMCODE,\nTX.ITEMDESC ITEMDESC,\n"
        "SERVICEEVENT.CODESETPK CODESETPK,\nSERVICEEVENT.SERVICEDATE SERVICEDATE,\nCODESET.CODEID CODEID, \n"
        "CODESET.SHORTDESC SHORTDESC,\nCODESET.MOD1 MOD1,\nCODESET.MOD2 MOD2,\nCODESET.MOD3 MOD3,\nCODESET.MOD4 MOD4,\n"
        "CODETYPE.MODSEPARATOR MODSEPARATOR,\nREVENUECODE.CODE REVCODE\n"
        "FROM TX, SERVICEEVENT, CODETYPE, CODESET LEFT OUTER JOIN REVENUECODE\n"
        "  ON CODESET.REVENUECODEPK=REVENUECODE.REVENUECODEPK\n"
        "WHERE TX.SERVICEEVENTPK=SERVICEEVENT.SERVICEEVENTPK\nAND SERVICEEVENT.CODESETPK=CODESET.CODESETPK\n"
        "AND CODESET.CODETYPEPK=CODETYPE.CODETYPEPK\nAND TX.INVOICENO=:INVOICENO\nAND TX.TRANSACTIONTYPE=0\n"
        "AND TX.LINETYPE=1\nORDER BY REVCODE");
    for (const char *money : {"UNITCOST", "DISCOUNTAMOUNT", "TAX"}) d.AddField(money, ftCurrency);
    d.AddField("UNITS", ftFloat);
    d.AddCalcField("strDate", ftString, 14);
    d.AddCalcField("CODEDISPALY", ftString, 20);
    d.AddCalcField("LINETOTAL", ftCurrency);
    d.OnCalcFields = [](TClientDataSet &ds) {
        const auto trimmed = [&ds](const char *f) { return ds.FieldByName(f).AsString().trimmed(); };
        QString code = trimmed("CODEID");
        for (const char *mod : {"MOD1", "MOD2", "MOD3", "MOD4"})
            if (!trimmed(mod).isEmpty()) code += trimmed("MODSEPARATOR") + trimmed(mod);
        ds.FieldByName("CODEDISPALY").SetAsString(code.left(20));
        ds.FieldByName("LINETOTAL")
            .SetAsCurrency(ds.FieldByName("UNITCOST").AsCurrency() * ds.FieldByName("UNITS").AsFloat() +
                           ds.FieldByName("DISCOUNTAMOUNT").AsCurrency() + ds.FieldByName("TAX").AsCurrency());
        const TField &date = ds.FieldByName("SERVICEDATE");
        ds.FieldByName("strDate").SetAsString(
            date.IsNull() ? QString() : DateText(date.AsDateTime()));
    };

    cdsInsurance->SetCommandText(
        "SELECT INSURANCE.DESCRIPT InsuranceCo,\nINSURANCEPLAN.ADD1 Address1, \nINSURANCEPLAN.ADD2 Address2, \n"
        "INSURANCEPLAN.CITY City, \nINSURANCEPLAN.STATE InsState,\nINSURANCEPLAN.POSTCODE ZipCode,\n"
        "INSURANCEHISTORY.PATIENTNO PatientNo,\nINSURANCEHISTORY.PRIMARYID PrimaryNo,\n" +
        TDialect(*MainConnection).Concat({"INSURANCEHISTORY.PRIMARYLAST", "', '", "INSURANCEHISTORY.PRIMARYFIRST"}) +
        " PrimaryName\nFROM INSURANCE, INSURANCEPLAN, INSURANCEHISTORY\n"
        "WHERE INSURANCEPLAN.INSURANCEPK=INSURANCE.INSURANCEPK\n"
        "AND INSURANCEPLAN.INSURANCEPLANPK=INSURANCEHISTORY.INSURANCEPLANPK\n"
        "AND INSURANCEHISTORY.INSURANCEHISTORYPK=:PK");
}

void TfmBaseItemizedBill::LoadInvoice(const QString &AInvoiceNo)
{
    for (TClientDataSet *ds : {cdsHeader, cdsDetail}) {
        ds->ParamByName("INVOICENO").SetAsString(AInvoiceNo);
        if (ds->Active()) ds->Refresh();
        else ds->Open();
    }
    SetReportPipeline(RowsOf(*cdsHeader));
    pldbTransDetail = RowsOf(*cdsDetail);
    rptReport.SetDataPipeline("pldbTransDetail", pldbTransDetail);
}

void TfmBaseItemizedBill::Open(const QString &AReportName, const QString &AInvoiceNo)
{
    FReportName = AReportName;
    LoadInvoice(AInvoiceNo);
    OpenTemplateItem(GetOneOffFolder(), FReportName);
}

TfmItemizedBill::TfmItemizedBill(QWidget *AOwner, bool AUseSecondary, const QString &AInvoiceNo, int ADesignLevel)
    : TfmBaseItemizedBill(AOwner, AUseSecondary, ADesignLevel)
{
    Open("ItemizedBill", AInvoiceNo);
}

TfmItemizedBillRcpt::TfmItemizedBillRcpt(QWidget *AOwner, bool AUseSecondary, const QString &AInvoiceNo, int ADesignLevel)
    : TfmBaseItemizedBill(AOwner, AUseSecondary, ADesignLevel)
{
    Open("ItemizedBillRcpt", AInvoiceNo);
}

std::unique_ptr<TfmBaseReportForm> CreateItemizedBill(bool AShowInsurancePaid, bool AUseSecondary,
                                                      const QString &AInvoiceNo, int ADesignLevel)
{
    if (AShowInsurancePaid) return std::make_unique<TfmItemizedBillRcpt>(nullptr, AUseSecondary, AInvoiceNo, ADesignLevel);
    return std::make_unique<TfmItemizedBill>(nullptr, AUseSecondary, AInvoiceNo, ADesignLevel);
}
