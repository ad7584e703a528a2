#include "TfmPhoneSurveyDetail.h"

#include "CaremonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "TDBRadioGroup.h"
#include "TNextPK.h"
#include "TfmPhoneSurvey.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

struct TQuestion
{
    const char *Text;
    const char *Missing;   // empty: the answer is not checked
};

const TQuestion Questions[] = {
    {"Were the staff respectful and courteous?", "You must indicate if staff were courteous."},
    {"Did the staff respect your privacy?", "You must indicate if staff respected the patients privacy."},
    {"Was your pain managed effectively?", "You must indicate if the patients pain was managed effectively."},
    {"Were your needs met within a reasonable time?", "You must indicate if the patients needs were met in a reasonable time."},
    {"Did staff members communicate effectively with one another?", "You must indicate if the staff communicated effectively."},
    {"Were any problems you may have had resolved to your satisfaction?", "You must indicate if the patients problems were resolved."},
    {"Were you given sufficient explanation about the procedure, medications, and teaching materials?",
     "You must indicate if the patients procedures were explained."},
    {"Was the facility clean?", "You must indicate if the facility was clean."},
    {"Overall, were you satisfied with your hospital stay?", "You must indicate if the patient was satisfied."},
    {"Would you return to this facility?", ""},
};

} // namespace

const std::vector<std::pair<QString, QString>> &TfmPhoneSurveyDetail::Outcomes()
{
    static const std::vector<std::pair<QString, QString>> outcomes = {
        {"S", "Spoke To Patient"}, {"A", "Left Message"}, {"N", "No Answer"}, {"D", "Do Not Call (Patient Request)"}};
    return outcomes;
}

TfmPhoneSurveyDetail::TfmPhoneSurveyDetail(QWidget *AOwner, int APhoneSurveyPK, int AAdmissionPK)
    : TfmModalDetail(AOwner), FPhoneSurveyPK(APhoneSurveyPK), FAdmissionPK(AAdmissionPK)
{
    setWindowTitle("Courtesy Phone Call");
    cdsRecord->SetCommandText("SELECT * FROM ADMPHONESURVEY WHERE ADMPHONESURVEYPK=:PK");
    cdsRecord->SetUpdateTableName("ADMPHONESURVEY");
    cdsRecord->SetKeyFields("ADMPHONESURVEYPK");

    auto *layout = new QVBoxLayout(gbModal);
    const QStringList fields = TfmPhoneSurvey::AnswerFields();
    for (int i = 0; i < fields.size(); ++i) {
        auto *answer = new TDBRadioGroup(Questions[i].Text, {"Yes", "No"}, {"1", "0"}, gbModal);
        answer->setObjectName("rg" + fields[i]);
        answer->SetColumns(2);
        answer->Bind(cdsRecord, fields[i]);
        rgAnswers.push_back(answer);
        layout->addWidget(answer);
    }
    memAddlNote = new TDBMemo(gbModal);
    memAddlNote->Bind(cdsRecord, "ADDLNOTE");
    memAddlNote->setMaximumHeight(90);
    cbCallOutcome = new TDBLookupComboBox(gbModal);
    cbCallOutcome->setObjectName("cbCallOutcome");
    for (const auto &[code, text] : Outcomes()) cbCallOutcome->AddItem(text, code);
    cbCallOutcome->Bind(cdsRecord, "CALLOUTCOME");
    auto *form = new QFormLayout;
    form->addRow("Additional Notes", memAddlNote);
    form->addRow("Call Outcome", cbCallOutcome);
    layout->addLayout(form);

    cdsRecord->ParamByName("PK").SetAsInteger(APhoneSurveyPK);
    cdsRecord->Open();
    if (!cdsRecord->IsEmpty()) {
        cdsRecord->Edit();
    } else {
        cdsRecord->Append();
        for (const QString &field : fields) cdsRecord->FieldByName(field).SetAsInteger(0);
    }
}

bool TfmPhoneSurveyDetail::ValidateAndSave()
{
    if (CaremonPhoneSurveyLevel() < 2) {
        ShowPermissionDenied(this);
        return false;
    }
    const QStringList fields = TfmPhoneSurvey::AnswerFields();
    for (int i = 0; i < fields.size(); ++i) {
        if (*Questions[i].Missing && cdsRecord->FieldByName(fields[i]).IsNull()) {
            MessageDlg(Questions[i].Missing, mtError, mbOK, this);
            return false;
        }
    }
    if (cdsRecord->FieldByName("CALLOUTCOME").AsString().trimmed().isEmpty()) {
        MessageDlg("You must select a Call Outcome.", mtError, mbOK, this);
        return false;
    }
    if (cdsRecord->State() == dsBrowse) cdsRecord->Edit();
    cdsRecord->FieldByName("SURVEYED").SetAsDateTime(Now());
    cdsRecord->FieldByName("SURVEYEDBY").SetAsString(SignedInUserName());
    if (cdsRecord->FieldByName("ADMISSIONPK").IsNull()) cdsRecord->FieldByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    if (cdsRecord->FieldByName("ADMPHONESURVEYPK").IsNull())
        cdsRecord->FieldByName("ADMPHONESURVEYPK").SetAsInteger(TNextPK::GetNextAdmissionPhoneSurveyPK());
    return ConfirmApplyUpdates(*cdsRecord);
}
