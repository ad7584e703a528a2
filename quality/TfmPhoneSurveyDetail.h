#pragma once
// "Courtesy Phone Call": one call after an admission's stay: ten questions answered "Yes" (1) or "No" (0),
// additional notes and the call's outcome. A new call starts with every answer "No". OK needs CaremonPhoneSurvey 2,
// an answer to each of the first nine questions and an outcome; each save stamps the call with the time and the
// signed-in user.

#include "TfmModalDetail.h"

#include <utility>
#include <vector>

class TDBLookupComboBox;
class TDBMemo;
class TDBRadioGroup;

class TfmPhoneSurveyDetail : public TfmModalDetail
{
    Q_OBJECT
public:
    TfmPhoneSurveyDetail(QWidget *AOwner, int APhoneSurveyPK, int AAdmissionPK);

    std::vector<TDBRadioGroup *> rgAnswers;   // in the order of TfmPhoneSurvey::AnswerFields
    TDBMemo *memAddlNote;
    TDBLookupComboBox *cbCallOutcome;

    // The call outcomes: code and text, in the list's order.
    static const std::vector<std::pair<QString, QString>> &Outcomes();

protected:
    bool ValidateAndSave() override;

private:
    int FPhoneSurveyPK;
    int FAdmissionPK;
};
