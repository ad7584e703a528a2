#include "TfmLineItemEdit.h"

#include "AccountEntryRoutines.h"
#include "AccountRoutines.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

TfmLineItemEdit::TfmLineItemEdit(QWidget *AOwner, int ATransactionPK) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Line Item Edit");
    gbModal->setTitle("Line Item");
    cdsLine = new TClientDataSet(MainConnection, this);
    cdsLine->SetCommandText("SELECT TX.TRANSACTIONPK, TX.ADMISSIONPK, TX.TRANSACTIONDATE, ADMISSION.ADMITDATE, "
                            "ADMISSION.DISCHARGEDATE FROM TX LEFT JOIN ADMISSION ON ADMISSION.ADMISSIONPK = TX.ADMISSIONPK "
                            "WHERE TX.TRANSACTIONPK = :PK");
    cdsLine->SetUpdateTableName("TX");
    cdsLine->SetKeyFields("TRANSACTIONPK");
    cdsLine->ParamByName("PK").SetAsInteger(ATransactionPK);
    cdsLine->Open();
    // Only the date is the dialog's to write.
    for (const char *shown : {"ADMISSIONPK", "ADMITDATE", "DISCHARGEDATE"}) cdsLine->FieldByName(shown).InUpdate = false;

    dtdbTransactionDate = new TDBDateEdit(gbModal);
    dtdbTransactionDate->setObjectName("dtdbTransactionDate");
    dtdbTransactionDate->Bind(cdsLine, "TRANSACTIONDATE");
    auto *form = new QFormLayout(gbModal);
    form->addRow(new QLabel("Transaction Date", gbModal), dtdbTransactionDate);
    if (cdsLine->IsEmpty()) SetDataControlsReadOnly(this, true);
}

bool TfmLineItemEdit::ValidateAndSave()
{
    if (cdsLine->IsEmpty()) return true;
    if (FEnforceTransactionPrivileges && UserRights().Invoice != 2) {
        ShowPermissionDenied(this);
        return false;
    }
    const TField &date = cdsLine->FieldByName("TRANSACTIONDATE");
    if (date.IsNull()) {
        MessageDlg("You must enter a Service Date", mtError, mbOK);
        return false;
    }
    // A line without a visit has no range to keep to.
    const TField &admitted = cdsLine->FieldByName("ADMITDATE");
    const TField &discharged = cdsLine->FieldByName("DISCHARGEDATE");
    if (!admitted.IsNull()) {
        const TDateTime value = date.AsDateTime();
        const TDateTime firstDay = DateOf(admitted.AsDateTime());
        if (discharged.IsNull()) {
            if (value < firstDay) {
                MessageDlg("The Service Date cannot be before " + ShortDateText(admitted.AsDateTime()), mtError, mbOK);
                return false;
            }
        } else if (value < firstDay || value >= IncDay(DateOf(discharged.AsDateTime()))) {
            MessageDlg("The Service Date must fall between " + ShortDateText(admitted.AsDateTime()) + " and "
                           + ShortDateText(discharged.AsDateTime()),
                       mtError, mbOK);
            return false;
        }
    }
    return ConfirmApplyUpdates(*cdsLine);
}

void TfmLineItemEdit::done(int r)
{
    if (r != mrOk && KeepOpenForChanges(*cdsLine)) return;
    TfmBaseModalForm::done(r);
}

bool ShowLineItemEdit(int ATransactionPK)
{
    TfmLineItemEdit dialog(nullptr, ATransactionPK);
    return ShowModal(dialog) == mrOk;
}
