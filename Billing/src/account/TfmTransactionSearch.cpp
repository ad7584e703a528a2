#include "TfmTransactionSearch.h"

#include "AccountFormat.h"
#include "ClientDataSet.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

bool IsPrepaymentReceipt(bool AHasVisit, const QString &APrepay, const QString &AInvoiceNo)
{
    return !AHasVisit && (APrepay == "T" || AInvoiceNo.trimmed().isEmpty());
}

QString SearchTypeText(int ATransactionType, bool APrepayment)
{
    switch (ATransactionType) {
    case 0: return "Invoice";
    case 1: return "Credit";
    case 2: return APrepayment ? "Pre-Payment" : "Receipt";
    case 3: return "Payment";
    case 4: return "Adjustment";
    case 5: return "Write Off";
    default: return {};
    }
}

std::unique_ptr<TfmTransactionSearch> TfmTransactionSearch::Create(QWidget *AOwner, int APatientPK,
                                                                   int ABillingProviderPK)
{
    TTransactionSearchCriteria criteria;
    {
        TfmTransactionSearchOptions options(nullptr, APatientPK, ABillingProviderPK);
        if (ShowModal(options) != mrOk) return nullptr;
        criteria = options.Criteria();
    }
    std::unique_ptr<TfmTransactionSearch> search(new TfmTransactionSearch(AOwner));
    search->Search(criteria);
    return search;
}

TfmTransactionSearch::TfmTransactionSearch(QWidget *AOwner) : TfmBaseModalForm(AOwner)
{
    setObjectName("fmTransactionSearch");
    setWindowTitle("Transactions");
    gbModal->setTitle("Transactions");
    btnCancel->setText("&Close");

    cdsTransactions = new TClientDataSet(MainConnection, this);
    cdsTransactions->SetKeyFields("TRANSACTIONPK");
    const auto column = [this](const char *name, TFieldType type, const char *caption, bool calculated = false) {
        TField &f = calculated ? cdsTransactions->AddCalcField(name, type, 60) : cdsTransactions->AddField(name, type);
        if (*caption) f.DisplayLabel = caption;
        return &f;
    };
    column("TransDate", ftDateTime, "Trans Date")->DisplayFormat = "ddddd";
    ShowAsDocumentNumber(*column("TRANSACTIONNO", ftString, "Transaction Number"));
    column("DateOfService", ftString, "Date Of Service", true);
    column("TransType", ftString, "", true);
    column("ProviderName", ftString, "Physician");
    column("TransTotal", ftCurrency, "Amount", true);
    column("BillingProviderName", ftString, "Billing Provider");
    column("OriginalInvoice", ftString, "Original Invoice", true);
    column("AdmitDate", ftDateTime, "");
    ShowFirstFieldsOnly(*cdsTransactions, 8);
    cdsTransactions->OnCalcFields = [](TClientDataSet &ds) {
        const bool visit = !ds.FieldByName("ADMISSIONPK").IsNull();
        const int type = ds.FieldByName("TRANSACTIONTYPE").AsInteger();
        const bool prepayment =
            IsPrepaymentReceipt(visit, ds.FieldByName("PREPAY").AsString(), ds.FieldByName("INVOICENO").AsString());
        ds.FieldByName("TransType").SetAsString(SearchTypeText(type, prepayment));
        ds.FieldByName("TransTotal")
            .SetAsCurrency(HeaderAmount(ds.FieldByName("TOTAL"), ds.FieldByName("DISCOUNTAMOUNT"), ds.FieldByName("TAX")));
        if (visit) ds.FieldByName("DateOfService").SetAsString(ShortDateOf(ds.FieldByName("AdmitDate")));
        if (type != 0) ds.FieldByName("OriginalInvoice").SetAsString(DocumentNumberText(ds.FieldByName("INVOICENO").AsString()));
    };

    grdTransactions = new TDBGrid(gbModal);
    grdTransactions->setObjectName("grdTransactions");
    grdTransactions->SetDataSet(cdsTransactions);
    (new QVBoxLayout(gbModal))->addWidget(grdTransactions);
    gbModal->setMinimumSize(860, 380);

    btnNewSearch = DialogButton("&New Search", pnBottom);
    btnNewSearch->setObjectName("btnNewSearch");
    static_cast<QHBoxLayout *>(pnBottom->layout())->insertWidget(0, btnNewSearch);
    connect(btnNewSearch, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnNewSearchClick(); }); });
    connect(grdTransactions, &TDBGrid::RecordActivated, this, [this] { btnOKClick(); });
}

void TfmTransactionSearch::Search(const TTransactionSearchCriteria &ACriteria)
{
    FCriteria = ACriteria;
    const TDialect d(*MainConnection);
    QStringList sql;
    sql << "SELECT TX.TRANSACTIONPK TRANSACTIONPK, "
        << "TX.DISCOUNTAMOUNT DISCOUNTAMOUNT, "
        << "TX.TAX TAX, TX.TOTAL TOTAL, "
        << "TX.TRANSACTIONNO TRANSACTIONNO, "
        << "TX.INVOICENO INVOICENO, "
        << "TX.PREPAY PREPAY, "
        << "TX.TRANSACTIONTYPE TRANSACTIONTYPE, "
        << "TX.TRANSACTIONDATE TransDate, "
        << "TX.PATIENTPK PatientPK, "
        << "TX.ADMISSIONPK ADMISSIONPK, "
        << "BILLINGPROVIDER.BILLINGPROVIDERID BillingProviderName, "
        << "CASE WHEN TX.ADMISSIONPK IS NULL THEN NULL"
        << "  ELSE (SELECT VISIT.ADMITDATE FROM ADMISSION VISIT WHERE VISIT.ADMISSIONPK=TX.ADMISSIONPK) END AdmitDate, "
        << "CASE WHEN TX.ADMISSIONPK IS NULL THEN NULL"
        << "  ELSE (SELECT " + d.Concat({"PROVIDER.LASTORGNAME", "', '", "PROVIDER.FNAME"})
               + " FROM ADMISSION VISIT, PROVIDER"
        << "    WHERE VISIT.ADMISSIONPK=TX.ADMISSIONPK AND PROVIDER.PROVIDERPK=VISIT.PROVIDERPK) END ProviderName";
    sql << (FCriteria.SearchDateOfService ? "FROM TX, ADMISSION, BILLINGPROVIDER " : "FROM TX, BILLINGPROVIDER ");
    sql << "WHERE TX.LINETYPE=0 "
        << "AND TX.PATIENTPK=:PATIENTPK "
        << "AND TX.BILLINGPROVIDERPK=BILLINGPROVIDER.BILLINGPROVIDERPK ";
    if (FCriteria.SearchTransactionDate) sql << "AND TX.TRANSACTIONDATE=:TRANSDATE ";
    if (FCriteria.SearchDateOfService)
        sql << "AND ADMISSION.ADMISSIONPK=TX.ADMISSIONPK "
            << "AND ADMISSION.ADMITDATE>=:DOSFROM "
            << "AND ADMISSION.ADMITDATE<:DOSTO ";
    if (FCriteria.SearchBillingProvider) sql << "AND TX.BILLINGPROVIDERPK=:BILLINGPROVIDERPK ";
    if (!FCriteria.InvoiceNo.isEmpty()) sql << "AND TX.INVOICENO=:INVOICENO ";
    sql << "ORDER BY TX.INVOICENO, TX.TRANSACTIONDATE ";

    cdsTransactions->Close();
    cdsTransactions->SetCommandText(sql.join('\n'));
    cdsTransactions->ParamByName("PATIENTPK").SetAsInteger(FCriteria.PatientPK);
    if (FCriteria.SearchTransactionDate) cdsTransactions->ParamByName("TRANSDATE").SetAsDateTime(FCriteria.TransactionDate);
    if (FCriteria.SearchDateOfService) {
        cdsTransactions->ParamByName("DOSFROM").SetAsDateTime(FCriteria.DateOfService);
        cdsTransactions->ParamByName("DOSTO").SetAsDateTime(FCriteria.DateOfService + 1.0);
    }
    if (FCriteria.SearchBillingProvider)
        cdsTransactions->ParamByName("BILLINGPROVIDERPK").SetAsInteger(FCriteria.BillingProviderPK);
    if (!FCriteria.InvoiceNo.isEmpty()) cdsTransactions->ParamByName("INVOICENO").SetAsString(FCriteria.InvoiceNo);
    cdsTransactions->Open();
}

void TfmTransactionSearch::btnNewSearchClick()
{
    FTransactionPK = -1;
    TfmTransactionSearchOptions options(nullptr, FCriteria.PatientPK, -1);
    if (ShowModal(options) == mrOk) Search(options.Criteria());
}

bool TfmTransactionSearch::ValidateAndSave()
{
    if (cdsTransactions->IsEmpty() || grdTransactions->FocusedRecord() < 0) {
        MessageDlg("You must select a transaction.", mtError, mbOK, this);
        return false;
    }
    FTransactionPK = cdsTransactions->FieldByName("TRANSACTIONPK").AsInteger();
    FPatientPK = cdsTransactions->FieldByName("PatientPK").AsInteger();
    FTransactionType = cdsTransactions->FieldByName("TRANSACTIONTYPE").AsInteger();
    FTransactionNo = cdsTransactions->FieldByName("TRANSACTIONNO").AsString();
    FInvoiceNo = cdsTransactions->FieldByName("INVOICENO").AsString();
    return true;
}

bool RunTransactionSearch(int APatientPK, int ABillingProviderPK, TFoundTransaction &AFound)
{
    const std::unique_ptr<TfmTransactionSearch> search = TfmTransactionSearch::Create(nullptr, APatientPK, ABillingProviderPK);
    if (!search || ShowModal(*search) != mrOk) return false;
    AFound = {search->TransactionPK(), search->PatientPK(), search->TransactionType(), search->TransactionNo(),
              search->InvoiceNo()};
    return true;
}
