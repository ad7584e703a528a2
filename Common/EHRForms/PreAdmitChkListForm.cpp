#include "PreAdmitChkListForm.h"

#include "ChartTime.h"
#include "FormRoutines.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
TChartLine Pair(const QString &APrefix, const QString &ATest, const QString &ACaption, const QString &AReceivedControl = {})
{
    return {Check(APrefix + ATest + "Ordered", ACaption), Check(APrefix + ATest + "Received", "", AReceivedControl)};
}
} // namespace

TfmPreAdmChkListForm::TfmPreAdmChkListForm(QWidget *AOwner, const TAdmission &AAdmission)
    : TfmChartRecordForm(AOwner, AAdmission, Sheet(), "Pre-Admission Checklist Saved",
                         "Error Saving Pre-Admission Checklist for %s: %s")
{
    setWindowTitle("Pre Admission Checklist");
    lbCompleted = findChild<QLabel *>("lbCompleted");
    lbCompletedDisplay = findChild<QLabel *>("lbCompletedDisplay");
    lbCompletedBy = findChild<QLabel *>("lbCompletedBy");
    lbCompletedByDisplay = findChild<QLabel *>("lbCompletedByDisplay");
    btnCompleted = DialogButton("Mark As Completed", this);
    btnCompleted->setObjectName("btnCompleted");
    auto *completed = findChild<QGroupBox *>("gbCompleted");
    completed->layout()->addWidget(btnCompleted);
    ConnectGuarded(btnCompleted, [this] { btnCompletedClick(); });
    for (auto *edit : findChildren<QLineEdit *>()) edit->setMinimumWidth(120);
    ConfigureCheckListRules(FState);
    LoadFromRecord();
}

const TChartSheet &TfmPreAdmChkListForm::Sheet()
{
    static const TChartSheet sheet = WithGroupsBeside({
        "Pre Admission Checklist",
        {{"gbAnesthesia", "Anesthesia",
          {{Check("AnesthesiaLocal", "Local")},
           {Check("AnesthesiaIV", "IV Sedation")},
           {Check("AnesthesiaMAC", "MAC")},
           {Check("AnesthesiaGeneral", "General")},
           {Check("AnesthesiaSpinal", "Spinal")}}},
         {"gbTests", "Tests",
          {{Check("TestNA", "N/A")},
           {Label("Ordered", "lbTestOrdered"), Label("Received", "lbTestReceived")},
           Pair("Test", "CXR", "CXR"),
           Pair("Test", "EKG", "EKG", "ckbTestEKGRecveived"),
           Pair("Test", "MRI", "MRI"),
           Pair("Test", "Other", "Other"),
           {Label("Comments", "lbTestOtherComments"), Edit("TestOtherComments")}}},
         {"gbLabs", "Labs",
          {{Check("LabsNA", "N/A")},
           {Label("Ordered", "lbLabsOrdered"), Label("Received", "lbLabsReceived"), Label("Ordered", "lbLabsOrdered2"),
            Label("Received", "lbLabsReceived2")},
           {Pair("Labs", "CBC", "CBC")[0], Pair("Labs", "CBC", "CBC")[1], Pair("Labs", "A1C", "A1C")[0], Pair("Labs", "A1C", "A1C")[1]},
           {Pair("Labs", "BMP", "BMP")[0], Pair("Labs", "BMP", "BMP")[1], Pair("Labs", "MRSA", "MRSA")[0], Pair("Labs", "MRSA", "MRSA")[1]},
           {Check("LabsMRSANegative", "Negative"), Check("LabsMRSAPositive", "Positive"), Check("LabsMRSAPending", "Pending")},
           {Pair("Labs", "PTINR", "PT/INR")[0], Pair("Labs", "PTINR", "PT/INR")[1], Pair("Labs", "Urinalysis", "Urinalysis")[0],
            Pair("Labs", "Urinalysis", "Urinalysis")[1]},
           {Pair("Labs", "PTT", "PTT")[0], Pair("Labs", "PTT", "PTT")[1], Pair("Labs", "UrineCulture", "Urine Culture")[0],
            Pair("Labs", "UrineCulture", "Urine Culture")[1]},
           Pair("Labs", "Other", "Other"),
           {Label("Comments", "lbLabsOtherComments"), Edit("LabsOtherComments")}}},
         {"gbClearance", "Clearance",
          {{Check("ClearanceNA", "N/A")},
           {Check("ClearanceCardiac", "Cardiac"), Check("ClearancePulmonary", "Pulmonary")},
           {Other("ClearanceMedical", "Medical")},
           {Other("ClearanceOther", "Other")},
           {Check("ClearancePatientInformed", "Patient Informed")},
           {Check("ClearanceReceived", "Received"), Check("ClearanceDocumented", "Documented")},
           {Label("Comments"), Edit("ClearanceComments")}}},
         {"gbNPO", "NPO Status/Patient Instructions",
          {{Check("PatientVerbalizesUnderstanding", "Patient verbalizes understanding of the following:")},
           {Label("Nothing by mouth after midnight")},
           {Label("No smoking or tobacco products of any kind after midnight")},
           {Label("Leave valubales/medications at home (exception: bring inhalers DOS)")},
           {Label("Remove all jewelry/body piercings")},
           {Label("No hair removal of any kind at or near surgical sight")},
           {Label("Bring photo ID and insurance card")}}},
         {"gbAdvancedDirectives", "Advanced Directoves",
          {{Check("AdvancedDirectivesYes", "Yes"), Label("Patient"), Check("AdvancedDirectivesPatientCopyDOS", "Will /"),
            Check("AdvancedDirectivesPatientNoCopyDOS", "Will not", "ckbAdvancedDirectivesPatientnoCopyDOS"),
            Label("bring copy DOS")},
           {Check("AdvancedDirectivesNo", "No"), Check("AdvancedDirectivesCopyRefused", "Copy Refused")},
           {Other("AdvancedDirectivesCopyMailed", "Copy Mailed")},
           {Label("Comments"), Edit("AdvancedDirectivesComments")}}},
         {"gbHP", "History && Physical",
          {{Check("HPYes", "Yes"), Check("HPNoSurgeonNotified", "No, Surgeon Notified")},
           {Check("HPNoSurgeonToProvideDOS", "Surgeon To Provide Day Of Surgery")},
           {Check("HPIntraOpOrders", "Intraop Orders"), Check("HPPhysicianStandingOrders", "Physician Standing Orders")},
           {Check("HPDischargeOrders", "Discharge Orders"), Check("HPAdmissionOrders", "Admission Orders")}}},
         {"gbCompleted", "Completed",
          {{Label("Completed:", "lbCompleted"), Label("", "lbCompletedDisplay")},
           {Label("Completed By:", "lbCompletedBy"), Label("", "lbCompletedByDisplay")}}},
         {"gbComments", "Comments", {{Memo("Comments")}}}}},
        {"gbTests", "gbLabs", "gbClearance", "gbAdvancedDirectives", "gbHP", "gbCompleted"});
    return sheet;
}

void TfmPreAdmChkListForm::LoadFromRecord()
{
    TfmChartRecordForm::LoadFromRecord();
    if (!btnCompleted) return;   // the base's first showing, before this window's rules exist
    RerunCheckListRules(FState);
    RefreshAll();
    const TCheckListLook look = CheckListLook(*FRecord);
    btnSave->setEnabled(look.Editable);
    btnCompleted->setVisible(look.MarkVisible);
    for (QLabel *l : {lbCompleted, lbCompletedDisplay, lbCompletedBy, lbCompletedByDisplay}) l->setVisible(look.CompletionShown);
    if (look.CompletionShown) {
        lbCompletedDisplay->setText(IsDateSet(FRecord->CompletedDate()) ? DateTimeText(UtcToLocal(FRecord->CompletedDate())) : QString());
        lbCompletedByDisplay->setText(FRecord->CompletedBy());
    }
    if (!look.Editable) SetControlsReadOnly();
    FState.SetModified(false);
}

void TfmPreAdmChkListForm::SaveRecord()
{
    if (!FMarking) {
        FRecord->Save();
        return;
    }
    auto completed = CompletedCopy(*FRecord, CurrentUserName, UtcNow());
    completed->Save();
    FRecord = std::move(completed);
}

void TfmPreAdmChkListForm::btnCompletedClick()
{
    FMarking = true;
    struct TDone
    {
        bool &Flag;
        ~TDone() { Flag = false; }
    } done{FMarking};
    btnSaveClick();
    LoadFromRecord();
}
