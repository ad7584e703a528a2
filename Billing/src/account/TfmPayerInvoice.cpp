#include "TfmPayerInvoice.h"

#include "AccountRoutines.h"
#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "TBillingReports.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TdmMain.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const char *const SettingsSection = "PayerTransaction";

// The visits whose primary coverage belongs to :PAYER, with the patient of that coverage.
const char *const CoveredVisits =
    "FROM TX INNER JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK "
    "INNER JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = ADMISSION.INSURANCEHISTORYPK "
    "INNER JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK ";

const QString TransactionsFrom = QString(CoveredVisits)
                                 + "INNER JOIN PATIENT ON PATIENT.PATIENTPK = INSURANCEHISTORY.PATIENTPK "
                                   "WHERE TX.LINETYPE = 0 AND INSURANCEPLAN.INSURANCEPK = :PAYER "
                                   "AND TX.TRANSACTIONDATE >= :STARTDATE AND TX.TRANSACTIONDATE < :ENDDATE";

const QString LineItemsFrom = QString(CoveredVisits)
                              + "INNER JOIN SERVICEEVENT ON SERVICEEVENT.SERVICEEVENTPK = TX.SERVICEEVENTPK "
                                "INNER JOIN CODESET ON CODESET.CODESETPK = SERVICEEVENT.CODESETPK "
                                "LEFT JOIN CODETYPE ON CODETYPE.CODETYPEPK = CODESET.CODETYPEPK "
                                "WHERE TX.LINETYPE = 1 AND INSURANCEPLAN.INSURANCEPK = :PAYER AND TX.INVOICENO IN "
                                "(SELECT MONTHTX.INVOICENO FROM TX MONTHTX WHERE MONTHTX.TRANSACTIONDATE >= :STARTDATE "
                                "AND MONTHTX.TRANSACTIONDATE < :ENDDATE)";

QString TransactionTypeText(int AType)
{
    static const QStringList names = {"Invoice", "Credit", "Receipt", "Payment", "Adjustment", "Write Off"};
    return AType >= 0 && AType < names.size() ? names[AType] : QString();
}

// The code of a line by its code type: 1 CPT with modifiers, 3 and 7 drugs (NDC 5-4-2), 5 items.
QString LineCodeText(const TClientDataSet &ds)
{
    const int type = ds.FieldByName("CODETYPEPK").AsInteger();
    const QString code = ds.FieldByName("CODEID").AsString();
    const QStringList modifiers = {ds.FieldByName("MOD1").AsString(), ds.FieldByName("MOD2").AsString(),
                                   ds.FieldByName("MOD3").AsString(), ds.FieldByName("MOD4").AsString()};
    switch (type) {
    case 1: return ItemCodeText(0, code, modifiers, ds.FieldByName("MODSEPARATOR").AsString());
    case 3:
    case 7: return ItemCodeText(2, code, modifiers, QString());
    case 5: return code;
    default: return QString();
    }
}

QString LineItemTypeText(int ACodeType)
{
    switch (ACodeType) {
    case 1: return "CPT";
    case 3:
    case 7: return "Drug";
    case 5: return "Item";
    default: return QString();
    }
}

Currency Amount(const TClientDataSet &ds, const char *AField) { return ds.FieldByName(AField).AsCurrency(); }

} // namespace

TfmPayerInvoice::TfmPayerInvoice(QWidget *AOwner, int AInsurancePK) : TfmBaseModalForm(AOwner), FInsurancePK(AInsurancePK)
{
    setWindowTitle("Payer Invoice");
    gbModal->setTitle("Show Transactions For");
    btnOK->hide();
    btnCancel->setText("&Close");

    // ---- row sets
    cdsTransactions = NewScreenDataSet(this, "SELECT TX.TRANSACTIONPK, TX.TRANSACTIONTYPE, TX.TRANSACTIONNO, ADMISSION.ADMITDATE, "
                                             "TX.TRANSACTIONDATE, TX.TOTAL, TX.TAX, TX.DISCOUNTAMOUNT, TX.BILLINGPROVIDERPK, "
                                             "TX.INVOICENO, PATIENT.LNAME, PATIENT.FNAME "
                                             + TransactionsFrom + " ORDER BY PATIENT.LNAME, PATIENT.FNAME, TX.TRANSACTIONDATE");
    cdsTransactions->AddCalcField("PATIENTNAME", ftString, 110).DisplayLabel = "Patient";
    cdsTransactions->AddCalcField("TRANSTYPE", ftString, 12).DisplayLabel = "TransType";
    cdsTransactions->AddField("TRANSACTIONNO", ftString, 20).DisplayLabel = "Trans No";
    AddDateField(*cdsTransactions, "ADMITDATE", "DOS");
    AddDateField(*cdsTransactions, "TRANSACTIONDATE", "Trans. Date");
    AddMoneyField(*cdsTransactions, "GRANDTOTAL", "GrandTotal", true);
    ShowOnlyFields(*cdsTransactions, {"PATIENTNAME", "TRANSTYPE", "TRANSACTIONNO", "ADMITDATE", "TRANSACTIONDATE", "GRANDTOTAL"});
    cdsTransactions->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PATIENTNAME").SetAsString(ds.FieldByName("LNAME").AsString().trimmed() + ", "
                                                  + ds.FieldByName("FNAME").AsString().trimmed());
        ds.FieldByName("TRANSTYPE").SetAsString(TransactionTypeText(ds.FieldByName("TRANSACTIONTYPE").AsInteger()));
        ds.FieldByName("GRANDTOTAL").SetAsCurrency(Amount(ds, "TOTAL") + Amount(ds, "TAX") + Amount(ds, "DISCOUNTAMOUNT"));
    };

    cdsLineItems = NewScreenDataSet(this, "SELECT TX.TRANSACTIONPK, TX.INVOICENO, TX.UNITCOST, TX.UNITS, TX.DISCOUNTAMOUNT, "
                                          "TX.TAX, CODESET.CODETYPEPK, CODESET.CODEID, CODESET.MOD1, CODESET.MOD2, "
                                          "CODESET.MOD3, CODESET.MOD4, CODETYPE.MODSEPARATOR, CODESET.SHORTDESC "
                                          + LineItemsFrom + " ORDER BY TX.TRANSACTIONPK");
    cdsLineItems->AddCalcField("ITEMTYPE", ftString, 10).DisplayLabel = "Item Type";
    cdsLineItems->AddCalcField("CODEDISPLAY", ftString, 40).DisplayLabel = "Code";
    TField &description = cdsLineItems->AddField("SHORTDESC", ftString, 60);
    description.DisplayLabel = "Description";
    description.DisplayWidth = 30;
    AddMoneyField(*cdsLineItems, "UNITCOST", "Unit Cost");
    cdsLineItems->AddField("UNITS", ftInteger).DisplayLabel = "Quantity";
    AddMoneyField(*cdsLineItems, "LINETOTAL", "Line Total", true);
    ShowOnlyFields(*cdsLineItems, {"ITEMTYPE", "CODEDISPLAY", "SHORTDESC", "UNITCOST", "UNITS", "LINETOTAL"});
    cdsLineItems->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("ITEMTYPE").SetAsString(LineItemTypeText(ds.FieldByName("CODETYPEPK").AsInteger()));
        ds.FieldByName("CODEDISPLAY").SetAsString(LineCodeText(ds));
        ds.FieldByName("LINETOTAL").SetAsCurrency(Amount(ds, "UNITCOST") * int64_t(ds.FieldByName("UNITS").AsInteger())
                                                  + Amount(ds, "DISCOUNTAMOUNT") + Amount(ds, "TAX"));
    };
    cdsLineItems->SetMasterSource(cdsTransactions, "TRANSACTIONNO", "INVOICENO");

    // ---- controls
    cbMonth = new QComboBox(gbModal);
    cbMonth->setObjectName("cbMonth");
    cbMonth->addItems({"January", "February", "March", "April", "May", "June", "July", "August", "September",
                       "October", "November", "December"});
    ebYear = new QLineEdit(gbModal);
    ebYear->setObjectName("ebYear");
    ebYear->setMaxLength(4);
    ebYear->setFixedWidth(60);
    ebYear->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), ebYear));
    ebPayer = new QLineEdit(gbModal);
    ebPayer->setObjectName("ebPayer");
    ebPayer->setReadOnly(true);
    btnFindPayer = NewFieldButton(gbModal, "btnFindPayer", "...");
    btnFindPayer->setToolTip("Find Payer");
    cbdbBillProv = new QComboBox(gbModal);
    cbdbBillProv->setObjectName("cbdbBillProv");
    cbdbBillProv->setMinimumWidth(220);
    lbCount = new QLabel(gbModal);
    lbCount->setObjectName("lbCount");

    auto *criteria = new QGridLayout;
    AddFormRow(criteria, 0, 0, "Month", cbMonth);
    AddFormRow(criteria, 0, 1, "Year", ebYear);
    AddFormRow(criteria, 1, 0, "Payer", ebPayer, btnFindPayer);
    AddFormRow(criteria, 1, 1, "Billing Provider", cbdbBillProv);
    criteria->setColumnStretch(1, 1);
    criteria->setColumnStretch(4, 1);
    criteria->setColumnMinimumWidth(3, 16);

    grdTransactions = new TDBGrid(gbModal);
    grdTransactions->setObjectName("grdTransactions");
    grdTransactions->setMinimumSize(680, 260);
    auto *gbLines = new QGroupBox("Line Items", gbModal);
    grdLineItems = new TDBGrid(gbLines);
    grdLineItems->SetMinimumRows(5);
    grdLineItems->setObjectName("grdLineItems");
    grdLineItems->setMinimumHeight(140);
    auto *linesLayout = new QVBoxLayout(gbLines);
    linesLayout->addWidget(grdLineItems);

    auto *layout = new QVBoxLayout(gbModal);
    layout->addLayout(criteria);
    layout->addWidget(grdTransactions, 2);
    layout->addWidget(gbLines, 1);
    layout->addWidget(lbCount);

    btnPrint = DialogButton("Print", pnBottom);
    btnPrint->setObjectName("btnPrint");
    if (auto *bottom = qobject_cast<QHBoxLayout *>(pnBottom->layout())) bottom->insertWidget(0, btnPrint);

    // ---- the month kept from last time
    const TDateTime today = Date();
    int year, month, day;
    DecodeDate(today, year, month, day);
    const int savedMonth = ReadIntegerSetting(SettingsSection, "Month");
    const int savedYear = ReadIntegerSetting(SettingsSection, "Year");
    if (savedMonth >= 1 && savedMonth <= 12) month = savedMonth;
    if (savedYear >= 1 && savedYear <= 9999) year = savedYear;
    SetStartDate(year, month);
    LoadTransactions();

    // The billing providers with "All", sorted by name.
    std::vector<std::pair<QString, int>> providers{{"All", -1}};
    TClientDataSet list(MainConnection);
    list.SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME FROM BILLINGPROVIDER");
    list.Open();
    for (list.First(); !list.Eof(); list.Next()) {
        QString name = list.FieldByName("LASTORGNAME").AsString().trimmed();
        const QString first = list.FieldByName("FNAME").AsString().trimmed();
        if (!first.isEmpty()) name += ", " + first;
        providers.emplace_back(name, list.FieldByName("BILLINGPROVIDERPK").AsInteger());
    }
    std::stable_sort(providers.begin(), providers.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto &[name, key] : providers) cbdbBillProv->addItem(name, key);
    cbdbBillProv->setCurrentIndex(0);

    grdTransactions->SetDataSet(cdsTransactions);
    grdTransactions->AddFooterSummary(grdTransactions->ColumnOf("GRANDTOTAL"));
    grdTransactions->SetGroupColumn(grdTransactions->ColumnOf("PATIENTNAME"));
    grdTransactions->setColumnHidden(grdTransactions->ColumnOf("PATIENTNAME"), true);
    grdTransactions->ExpandAll();
    grdLineItems->SetDataSet(cdsLineItems);
    ApplyProviderFilter();

    connect(cbMonth, &QComboBox::activated, this, [this] { RunGuarded([this] { cbMonthChange(); }); });
    connect(ebYear, &QLineEdit::textEdited, this, [this] { RunGuarded([this] { ebYearChange(); }); });
    connect(ebYear, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { ebYearExit(); }); });
    connect(btnFindPayer, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnFindPayerClick(); }); });
    connect(cbdbBillProv, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { cbdbBillProvChange(); }); });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        RunGuarded([this] { Print(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier)); });
    });
}

TfmPayerInvoice::~TfmPayerInvoice()
{
    int year, month, day;
    DecodeDate(FStartDate, year, month, day);
    WriteIntegerSetting(SettingsSection, "Month", month);
    WriteIntegerSetting(SettingsSection, "Year", year);
}

void TfmPayerInvoice::SetStartDate(int AYear, int AMonth)
{
    FStartDate = EncodeDate(AYear, AMonth, 1);
    cbMonth->setCurrentIndex(AMonth - 1);
    ebYear->setText(QString::number(AYear));
}

int TfmPayerInvoice::BillingProviderPK() const
{
    return cbdbBillProv->currentIndex() < 0 ? -1 : cbdbBillProv->currentData().toInt();
}

void TfmPayerInvoice::LoadTransactions()
{
    ebPayer->setText(MainConnection->ExecScalar("SELECT DESCRIPT FROM INSURANCE WHERE INSURANCEPK = :PK", {{"PK", FInsurancePK}})
                         .toString());
    const TDateTime end = IncMonth(FStartDate, 1);
    const TParamValues range{{"PAYER", FInsurancePK}, {"STARTDATE", DateTimeValue(FStartDate)}, {"ENDDATE", DateTimeValue(end)}};
    for (TClientDataSet *ds : {cdsTransactions, cdsLineItems}) {
        ds->Close();
        for (const auto &[name, value] : range) ds->ParamByName(name).SetValue(value);
    }
    cdsTransactions->Open();
    cdsLineItems->Open();
    FLineItemCount = MainConnection->ExecScalar("SELECT COUNT(*) " + LineItemsFrom, range).toInt();
    ShowCount();
}

void TfmPayerInvoice::ShowCount()
{
    lbCount->setText(QString::number(cdsTransactions->RecordCount()) + " Trantractions, " + QString::number(FLineItemCount)
                     + " Line Items");
}

void TfmPayerInvoice::ApplyProviderFilter()
{
    const int provider = BillingProviderPK();
    cdsTransactions->SetFiltered(false);
    if (provider > 0) {
        cdsTransactions->SetFilter("BILLINGPROVIDERPK = " + QString::number(provider));
        cdsTransactions->SetFiltered(true);
    }
    ShowCount();
}

void TfmPayerInvoice::cbMonthChange()
{
    int year, month, day;
    DecodeDate(FStartDate, year, month, day);
    SetStartDate(year, cbMonth->currentIndex() + 1);
    LoadTransactions();
}

void TfmPayerInvoice::ebYearChange()
{
    const QString text = ebYear->text().trimmed();
    if (text.length() != 4) return;
    SetStartDate(text.toInt(), cbMonth->currentIndex() + 1);
    LoadTransactions();
}

void TfmPayerInvoice::ebYearExit()
{
    if (ebYear->text().trimmed().length() == 4) return;
    int year, month, day;
    DecodeDate(FStartDate, year, month, day);
    ebYear->setText(QString::number(year));
}

void TfmPayerInvoice::btnFindPayerClick()
{
    const int payer = SelectPayer(0, false);
    if (payer == -1) return;
    FInsurancePK = payer;
    LoadTransactions();
}

void TfmPayerInvoice::cbdbBillProvChange() { ApplyProviderFilter(); }

void TfmPayerInvoice::Print(bool ADesign)
{
    const int rights = int(UserRights().BillingReports);
    if (!CheckAccess(rights, anOpen, this)) return;
    const int provider = BillingProviderPK();
    if (provider < 1) {
        MessageDlg("You must select a Billing Provider", mtError, mbOK, this);
        return;
    }
    const bool design = ADesign && rights == 2;
    const TSQLTimeStamp start = MakeSQLTimeStamp(FStartDate);
    const TSQLTimeStamp end = MakeSQLTimeStamp(IncMonth(FStartDate, 1));
    void *const window = static_cast<QWidget *>(this);
    const int payer = FInsurancePK;
    TBillingReports::RunReport(
        [&](TBillingReports &r) { r.PrintPayerInvoiceSummary(window, start, end, payer, provider, design); }, FReportsFolder);
}

void ShowPayerInvoice(int AInsurancePK, const QString &AReportsFolder)
{
    RunGuarded([&] {
        TfmPayerInvoice dialog(nullptr, AInsurancePK);
        dialog.SetReportsFolder(AReportsFolder);
        ShowModal(dialog);
    });
}
