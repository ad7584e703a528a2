#include "TfmPrepaymentSelect.h"

#include "AccountRoutines.h"
#include "ClientDataSet.h"
#include "Dialogs.h"
#include "TDBGrid.h"
#include "TDataServices.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {
// The unapplied prepayments of :PATIENTPK for :BILLINGPROVIDERPK.
const char *const OpenPrepayments = "FROM TX WHERE TX.TRANSACTIONTYPE = 2 AND TX.LINETYPE = 0 "
                                    "AND TX.PATIENTPK = :PATIENTPK AND TX.BILLINGPROVIDERPK = :BILLINGPROVIDERPK "
                                    "AND COALESCE(TX.INVOICENO, '') = '' AND COALESCE(TX.ADJUSTMENTNO, '') = '' "
                                    "AND TX.ADMISSIONPK IS NULL";
} // namespace

int CountOpenPrepayments(int APatientPK, int ABillingProviderPK)
{
    return MainConnection
        ->ExecScalar(QString("SELECT COUNT(*) ") + OpenPrepayments,
                     {{"PATIENTPK", APatientPK}, {"BILLINGPROVIDERPK", ABillingProviderPK}})
        .toInt();
}

TfmPrepaymentSelect::TfmPrepaymentSelect(QWidget *AOwner, int ABillingProviderPK, int APatientPK)
    : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Prepayment Select");
    gbModal->setTitle("Prepayments");
    cdsPrepayments = new TClientDataSet(MainConnection, this);
    cdsPrepayments->SetCommandText(QString("SELECT TX.TRANSACTIONDATE, TX.TOTAL, TX.TRANSACTIONPK, TX.TRANSACTIONNO ")
                                   + OpenPrepayments + " ORDER BY TX.TRANSACTIONDATE DESC");
    AddDateField(*cdsPrepayments, "TRANSACTIONDATE", "Date");
    AddMoneyField(*cdsPrepayments, "TOTAL", "Total");
    cdsPrepayments->AddField("TRANSACTIONPK", ftInteger).Visible = false;
    cdsPrepayments->AddField("TRANSACTIONNO", ftString, 20).Visible = false;
    cdsPrepayments->ParamByName("PATIENTPK").SetAsInteger(APatientPK);
    cdsPrepayments->ParamByName("BILLINGPROVIDERPK").SetAsInteger(ABillingProviderPK);
    cdsPrepayments->Open();

    grdPrepayments = new TDBGrid(gbModal);
    grdPrepayments->setObjectName("grdPrepayments");
    grdPrepayments->SetDataSet(cdsPrepayments);
    grdPrepayments->setMinimumSize(320, 220);
    auto *layout = new QVBoxLayout(gbModal);
    layout->addWidget(grdPrepayments);
}

bool TfmPrepaymentSelect::ValidateAndSave()
{
    if (cdsPrepayments->IsEmpty() || cdsPrepayments->FieldByName("TRANSACTIONPK").IsNull()) {
        MessageDlg("You must select a Receipt.", mtError, mbOK);
        return false;
    }
    FTransactionPK = cdsPrepayments->FieldByName("TRANSACTIONPK").AsInteger();
    FTransactionNo = cdsPrepayments->FieldByName("TRANSACTIONNO").AsString();
    return true;
}
