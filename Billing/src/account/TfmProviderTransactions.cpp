#include "TfmProviderTransactions.h"
#include "DateText.h"
#include "DateEdits.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TdmMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char *const Section = "ProviderTransactions";

int IntSetting(const char *AKey, int ADefault)
{
    bool ok = false;
    const int value = ReadSetting(Section, AKey).toInt(&ok);
    return ok ? value : ADefault;
}

TDateTime DateSetting(const char *APrefix, TDateTime ADefault)
{
    TDateTime date = 0;
    const QString p(APrefix);
    if (TryEncodeDate(IntSetting((p + "Year").toLatin1(), 0), IntSetting((p + "Month").toLatin1(), 0),
                      IntSetting((p + "Day").toLatin1(), 0), date))
        return date;
    return ADefault;
}

void WriteDate(const char *APrefix, TDateTime ADate)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(ADate, year, month, day);
    const QString p(APrefix);
    WriteSetting(Section, p + "Year", QString::number(year));
    WriteSetting(Section, p + "Month", QString::number(month));
    WriteSetting(Section, p + "Day", QString::number(day));
}

const char *const InvoiceSql =
    "SELECT TX.TRANSACTIONPK TRANSACTIONPK, RCPT.TRANSACTIONPK RCPTPK, TX.TRANSACTIONDATE TRANSDATE,\n"
    "TX.TOTAL TOTAL, \nTX.DISCOUNTAMOUNT DISCOUNTAMOUNT, \nTX.TAX TAX,\nTX.INVOICENO INVOICENO,\n"
    "RCPT.TRANSACTIONDATE RCPTDATE,\nRCPT.TOTAL RCPTTOTAL,\nRCPT.INVOICENO RCPTNVOICE,\nRCPT.RECEIPTNO RECEIPTNO,\n"
    "ADMISSION.ADMITDATE,\nADMISSION.PROVIDERPK PROVIDERPK,\nADMISSION.RENDERINGPROVIDERPK RENDERINGPROVIDERPK,\n"
    "PATIENT.LNAME LNAME,\nPATIENT.FNAME FNAME\n"
    "FROM PATIENT, ADMISSION, TX LEFT OUTER JOIN TX RCPT\n  ON TX.INVOICENO = RCPT.INVOICENO\n"
    "  AND RCPT.TRANSACTIONTYPE=2\n  AND RCPT.LINETYPE=0\n"
    "WHERE TX.BILLINGPROVIDERPK=:BILLINGPROVIDERPK\nAND TX.TRANSACTIONDATE >=:FROMDATE\nAND TX.TRANSACTIONDATE < :TODATE\n"
    "AND TX.TRANSACTIONTYPE=0\nAND TX.LINETYPE=0\n"
    "AND ((ADMISSION.PROVIDERPK=:PROVIDERPK) OR (ADMISSION.RENDERINGPROVIDERPK=:PROVIDERPK))\n"
    "AND TX.ADMISSIONPK = ADMISSION.ADMISSIONPK\nAND ADMISSION.PATIENTPK=PATIENT.PATIENTPK\n"
    "ORDER BY TX.TRANSACTIONDATE, TX.TRANSACTIONPK, RCPT.TRANSACTIONPK";

void SetUpInvoiceRows(TClientDataSet &ADataSet)
{
    ADataSet.SetCommandText(InvoiceSql);
    for (const char *money : {"TOTAL", "DISCOUNTAMOUNT", "TAX", "RCPTTOTAL"}) ADataSet.AddField(money, ftCurrency);
    ADataSet.AddCalcField("PatientName", ftString, 100);
    ADataSet.AddCalcField("InvoiceTotal", ftCurrency);
    ADataSet.AddCalcField("SurgeryDate", ftString, 20);
    ADataSet.OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PatientName")
            .SetAsString(FormatPersonName(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString(), QString()));
        ds.FieldByName("InvoiceTotal")
            .SetAsCurrency(ds.FieldByName("TOTAL").AsCurrency() + ds.FieldByName("DISCOUNTAMOUNT").AsCurrency() +
                           ds.FieldByName("TAX").AsCurrency());
        const TField &admitted = ds.FieldByName("ADMITDATE");
        ds.FieldByName("SurgeryDate")
            .SetAsString(admitted.IsNull() ? QString()
                                           : DateText(admitted.AsDateTime()));
    };
}

void ShowOnly(TClientDataSet &ADataSet, const std::vector<std::pair<const char *, const char *>> &AFields)
{
    for (int i = 0; i < ADataSet.FieldCount(); ++i) ADataSet.Fields(i).Visible = false;
    for (const auto &[field, caption] : AFields) {
        ADataSet.FieldByName(field).Visible = true;
        ADataSet.FieldByName(field).DisplayLabel = caption;
    }
}

} // namespace

TfmProviderTransactions *TfmProviderTransactions::Create(QWidget *AOwner, int AProviderPK)
{
    int physician = AProviderPK > 0 ? AProviderPK : IntSetting("ProviderPK", -1);
    if (physician <= 0) physician = SelectPhysician(0, true);
    if (physician <= 0) return nullptr;
    return new TfmProviderTransactions(AOwner, physician);
}

TfmProviderTransactions::TfmProviderTransactions(QWidget *AOwner, int AProviderPK) : QWidget(AOwner)
{
    setObjectName("fmProviderTransactions");
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Physician Transactions");

    gbFilters = new QGroupBox("Filters", this);
    beProvider = new TButtonEdit(gbFilters);
    beProvider->setObjectName("beProvider");
    deFrom = new TDateEdit(gbFilters);
    deFrom->setObjectName("deFrom");
    deFrom->setCalendarPopup(true);
    deTo = new TDateEdit(gbFilters);
    deTo->setObjectName("deTo");
    deTo->setCalendarPopup(true);
    lcbBillingProvider = new QComboBox(gbFilters);
    lcbBillingProvider->setObjectName("lcbBillingProvider");
    lcbBillingProvider->setMinimumWidth(220);
    btnGetRecords = new QPushButton("Get Records", gbFilters);
    btnGetRecords->setObjectName("btnGetRecords");
    auto *filters = new QGridLayout(gbFilters);
    filters->addWidget(new QLabel("Provider", gbFilters), 0, 0);
    filters->addWidget(beProvider, 0, 1);
    filters->addWidget(new QLabel("From", gbFilters), 0, 2);
    filters->addWidget(deFrom, 0, 3);
    filters->addWidget(new QLabel("To", gbFilters), 0, 4);
    filters->addWidget(deTo, 0, 5);
    filters->addWidget(new QLabel("Billing Provider", gbFilters), 1, 0);
    filters->addWidget(lcbBillingProvider, 1, 1);
    filters->addWidget(btnGetRecords, 1, 5);
    filters->setColumnStretch(6, 1);

    gbInvoices = new QGroupBox("Invoices && Receipts", this);
    gbInvoices->setTitle("Invoices & Receipts");
    tvInvoices = new TDBGrid(gbInvoices);
    tvInvoices->setObjectName("tvInvoices");
    cvReceipts = new TDBGrid(gbInvoices);
    cvReceipts->setObjectName("cvReceipts");
    auto *grids = new QVBoxLayout(gbInvoices);
    grids->addWidget(new QLabel("Invoices", gbInvoices));
    grids->addWidget(tvInvoices, 2);
    grids->addWidget(cvReceipts, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbFilters);
    layout->addWidget(gbInvoices, 1);
    connect(btnGetRecords, &QPushButton::clicked, this, [this] { RunGuarded([this] { LoadInvoices(); }); });
    connect(beProvider, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { PickPhysician(); }); });

    cdsPhysician = new TClientDataSet(MainConnection, this);
    cdsPhysician->SetCommandText("SELECT  PROVIDERPK, PROVIDERID, LASTORGNAME, FNAME, MNAME\nFROM PROVIDER \nWHERE PROVIDERPK=:PK");
    cdsBillingProviders = new TClientDataSet(MainConnection, this);
    cdsBillingProviders->SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME \nFROM BILLINGPROVIDER\nORDER BY LASTORGNAME");
    cdsBillingProviders->Open();
    for (cdsBillingProviders->First(); !cdsBillingProviders->Eof(); cdsBillingProviders->Next())
        lcbBillingProvider->addItem(FormatPersonName(cdsBillingProviders->FieldByName("LASTORGNAME").AsString(),
                                                     cdsBillingProviders->FieldByName("FNAME").AsString(), QString()),
                                    cdsBillingProviders->FieldByName("BILLINGPROVIDERPK").AsInteger());

    cdsInvoices = new TClientDataSet(MainConnection, this);
    SetUpInvoiceRows(*cdsInvoices);
    cdsReceipts = new TClientDataSet(MainConnection, this);
    SetUpInvoiceRows(*cdsReceipts);

    LoadPhysician(AProviderPK);
    const TDateTime periodStart = dmMain->PeriodStart();
    SetDates(DateSetting("From", IncMonth(periodStart, -3)), DateSetting("To", periodStart - 1));
    const int billingProvider = IntSetting("BillingProvider", -1);
    const int index = billingProvider > 0 ? lcbBillingProvider->findData(billingProvider) : 0;
    lcbBillingProvider->setCurrentIndex(index >= 0 ? index : (lcbBillingProvider->count() > 0 ? 0 : -1));
    LoadInvoices();
}

TfmProviderTransactions::~TfmProviderTransactions()
{
    WriteSetting(Section, "ProviderPK", QString::number(FProviderPK));
    WriteSetting(Section, "BillingProvider", QString::number(BillingProviderPK()));
    WriteDate("From", FromQDate(deFrom->date()));
    WriteDate("To", FromQDate(deTo->date()));
    WriteSetting("MainForm", "OpenForm", "PR");
}

int TfmProviderTransactions::BillingProviderPK() const
{
    const QVariant key = lcbBillingProvider->currentData();
    return key.isValid() ? key.toInt() : -1;
}

void TfmProviderTransactions::SetDates(TDateTime AFrom, TDateTime ATo)
{
    deFrom->setDate(ToQDate(AFrom));
    deTo->setDate(ToQDate(ATo));
}

void TfmProviderTransactions::LoadPhysician(int AProviderPK)
{
    cdsPhysician->Close();
    cdsPhysician->ParamByName("PK").SetAsInteger(AProviderPK);
    cdsPhysician->Open();
    if (cdsPhysician->IsEmpty()) return;
    beProvider->SetText(FormatPersonName(cdsPhysician->FieldByName("LASTORGNAME").AsString(),
                                         cdsPhysician->FieldByName("FNAME").AsString(), QString()));
    FProviderPK = cdsPhysician->FieldByName("PROVIDERPK").AsInteger();
}

void TfmProviderTransactions::PickPhysician()
{
    const int physician = SelectPhysician(0, true);
    FProviderPK = physician;
    if (physician > 0) LoadPhysician(physician);
}

void TfmProviderTransactions::LoadInvoices()
{
    for (TClientDataSet *ds : {cdsInvoices, cdsReceipts}) {
        ds->Close();
        ds->ParamByName("BILLINGPROVIDERPK").SetAsInteger(BillingProviderPK());
        ds->ParamByName("PROVIDERPK").SetAsInteger(FProviderPK);
        ds->ParamByName("FROMDATE").SetAsDateTime(FromQDate(deFrom->date()));
        ds->ParamByName("TODATE").SetAsDateTime(FromQDate(deTo->date()));
    }
    cdsInvoices->Open();
    cdsReceipts->SetMasterSource(cdsInvoices, "INVOICENO");
    cdsReceipts->Open();
    ShowOnly(*cdsInvoices, {{"TRANSDATE", "Invoice Date"}, {"InvoiceTotal", "Invoice Total"}});
    ShowOnly(*cdsReceipts, {{"PatientName", "Patient"}, {"SurgeryDate", "Surgery Date"}, {"RCPTDATE", "Receipt Date"},
                            {"RCPTTOTAL", "Receipt Total"}});
    tvInvoices->SetDataSet(cdsInvoices);
    cvReceipts->SetDataSet(cdsReceipts);
}
