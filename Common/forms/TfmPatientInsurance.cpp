/*
 * Lists one patient's INSURANCEHISTORY rows with their plan and payer, either to pick one or just
 * to maintain them. The constructor prepares and opens cdsRecords, New and Edit go through the
 * detail dialog and reread the list after OK, and AcceptRecord stores the current key for the
 * caller. SelectPatientInsuranceWindow wraps this in one modal call.
 */
#include "TfmPatientInsurance.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "GridDataSets.h"
#include "TDBGrid.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmPatientInsuranceDetail.h"

#include <QGroupBox>
#include <QPushButton>

TfmPatientInsurance::TfmPatientInsurance(QWidget *AOwner, bool AEditing, int ASecurity, int APatientPK, int AFormMode)
    : TfmSingleRecordSelect(AOwner, AEditing, ASecurity), FPatientPK(APatientPK)
{
    setWindowTitle("Patient Insurance");
    gbRecords->setTitle("Patient Insurance");
    if (AFormMode != 0) {
        btnOK->hide();
        btnCancel->setText("&Close");
    }
    // These are inner joins, so a history row without a matching plan, or whose plan has no
    // matching payer, does not appear.
    cdsRecords->SetCommandText(
        "SELECT INSURANCEHISTORY.INSURANCEPLANPK, INSURANCEHISTORY.PATIENTPK, INSURANCEPLAN.INSURANCEPK, "
        "INSURANCEHISTORY.GROUPNAME, INSURANCEPLAN.DESCRIPT INSURANCEPLANDESCRIPT, INSURANCE.DESCRIPT INSURANCECO, "
        "INSURANCEHISTORY.STARTDATE, INSURANCEHISTORY.ENDDATE, INSURANCEHISTORY.GROUPNO, INSURANCEHISTORY.PATIENTNO, "
        "INSURANCEHISTORY.INSURANCEHISTORYPK "
        "FROM INSURANCEHISTORY, INSURANCEPLAN, INSURANCE "
        "WHERE INSURANCEHISTORY.INSURANCEPLANPK=INSURANCEPLAN.INSURANCEPLANPK "
        "AND INSURANCEPLAN.INSURANCEPK = INSURANCE.INSURANCEPK AND INSURANCEHISTORY.PATIENTPK=:PK");
    // The select spans three tables; naming the table and its key directs updates to the history
    // row alone, not to the plan or payer.
    cdsRecords->SetUpdateTableName("INSURANCEHISTORY");
    cdsRecords->SetKeyFields("INSURANCEHISTORYPK");
    cdsRecords->ParamByName("PK").SetAsInteger(APatientPK);
    // Assigned before the dataset is opened, so that it runs on that opening. The key is not among
    // the captioned columns, yet EditRecord and AcceptRecord still read it from the dataset.
    cdsRecords->AfterOpen = [](TClientDataSet &ds) {
        ShowOnlyFields(ds, {{"INSURANCEPLANDESCRIPT", "Plan"},
                            {"INSURANCECO", "Payer"},
                            {"STARTDATE", "Start Date"},
                            {"ENDDATE", "End Date"},
                            {"GROUPNO", "Group No"},
                            {"PATIENTNO", "Patient No"}});
    };
    OpenLaidOut(*cdsRecords);
}

void TfmPatientInsurance::NewRecord()
{
    TfmPatientInsuranceDetail detail(this, -1, FPatientPK);
    if (ShowModal(detail) == mrOk) cdsRecords->Refresh();
}

void TfmPatientInsurance::EditRecord()
{
    if (cdsRecords->IsEmpty()) return;
    TfmPatientInsuranceDetail detail(this, cdsRecords->FieldByName("INSURANCEHISTORYPK").AsInteger(), FPatientPK,
                                     !CanModify());
    if (ShowModal(detail) == mrOk) cdsRecords->Refresh();
}

// Accepts even when the list is empty or the key is null; FPK then keeps the value it had.
bool TfmPatientInsurance::AcceptRecord()
{
    if (!cdsRecords->IsEmpty() && !cdsRecords->FieldByName("INSURANCEHISTORYPK").IsNull())
        FPK = cdsRecords->FieldByName("INSURANCEHISTORYPK").AsInteger();
    return true;
}

int SelectPatientInsuranceWindow(int APatientPK, int AFormMode)
{
    // Without the main data module the security level falls to 0.
    const int level = dmMain ? int(dmMain->MySecurity.BillingModule) : 0;
    TfmPatientInsurance list(nullptr, true, level, APatientPK, AFormMode);
    return ShowModal(list) == mrOk ? list.RecordPK() : -1;
}
