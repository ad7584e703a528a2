#include "TfmMergeTo.h"

#include "AccountEntryRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "SQLQuery.h"
#include "TDataServices.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TfmMergeTo::TfmMergeTo(QWidget *AOwner, int APatientPK, int AAdmissionPK) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Merge To");
    gbModal->setTitle("Select Admisison");
    lbExplanation = new QLabel("The Admission you wish to delete has notes or patient documents with  associated with it. "
                               "These mus be moved to another Admission for this patient. Please select an Admission to "
                               "move them to:",
                               gbModal);
    lbExplanation->setWordWrap(true);
    lbAdmissions = new QListWidget(gbModal);
    lbAdmissions->setObjectName("lbAdmissions");
    lbAdmissions->setMinimumSize(360, 180);
    auto *layout = new QVBoxLayout(gbModal);
    layout->addWidget(lbExplanation);
    layout->addWidget(lbAdmissions, 1);

    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT ADMISSION.ADMISSIONPK, ADMISSION.ADMITDATE, ADMISSION.ADMITTYPE, PROVIDER.FNAME, PROVIDER.LASTORGNAME "
             "FROM ADMISSION LEFT JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
             "WHERE ADMISSION.PATIENTPK = :PATIENTPK AND ADMISSION.ADMISSIONPK <> :ADMISSIONPK "
             "ORDER BY ADMISSION.ADMITDATE DESC");
    q.ParamByName("PATIENTPK").SetAsInteger(APatientPK);
    q.ParamByName("ADMISSIONPK").SetAsInteger(AAdmissionPK);
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString text = ShortDateText(q.FieldByName("ADMITDATE").AsDateTime()) + " "
                             + q.FieldByName("FNAME").AsString() + " " + q.FieldByName("LASTORGNAME").AsString() + " ("
                             + (q.FieldByName("ADMITTYPE").AsInteger() == 0 ? "Office" : "Hospital") + ")";
        auto *item = new QListWidgetItem(text, lbAdmissions);
        item->setData(Qt::UserRole, q.FieldByName("ADMISSIONPK").AsInteger());
    }
    if (lbAdmissions->count() == 0) {
        auto *none = new QListWidgetItem("No Admissions Found", lbAdmissions);
        none->setData(Qt::UserRole, -1);
    } else {
        lbAdmissions->setCurrentRow(0);
    }
}

bool TfmMergeTo::ValidateAndSave()
{
    const QListWidgetItem *item = lbAdmissions->currentItem();
    // "No Admissions Found" is no visit to move anything to.
    if (!item || !item->isSelected() || item->data(Qt::UserRole).toInt() <= 0) {
        MessageDlg("You must select an Admission", mtError, mbOK, this);
        return false;
    }
    FMergeToAdmissionPK = item->data(Qt::UserRole).toInt();
    return true;
}

bool SelectMergeTarget(int APatientPK, int AAdmissionPK, int &AMergeToAdmissionPK)
{
    TfmMergeTo dialog(nullptr, APatientPK, AAdmissionPK);
    if (ShowModal(dialog) != mrOk) return false;
    AMergeToAdmissionPK = dialog.MergeToAdmissionPK();
    return true;
}
