#include "TfmPhoneSurvey.h"

#include "CaremonRoutines.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "PatientFormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TfmPhoneSurveyDetail.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QVBoxLayout>

const QStringList &TfmPhoneSurvey::AnswerFields()
{
    static const QStringList fields = {"COURTEOUS",        "PRIVACY",      "PAINMANAGED",   "NEEDSMET",  "STAFFCOMMUNICATE",
                                       "PROBLEMSRESOLVED", "EXPLANATIONS", "FACILITYCLEAN", "SATISFIED", "WOULDRETURN"};
    return fields;
}

QString TfmPhoneSurvey::OutcomeText(const QString &ACode)
{
    for (const auto &[code, text] : TfmPhoneSurveyDetail::Outcomes())
        if (ACode == code) return text;
    return {};
}

TfmPhoneSurvey::TfmPhoneSurvey(QWidget *AOwner, int AAdmissionPK) : TfmBaseCaremonForm(AOwner, AAdmissionPK)
{
    setWindowTitle("Phone Survey");
    cdsPhoneSurvey = new TClientDataSet(MainConnection, this);
    cdsPhoneSurvey->SetCommandText(
        "SELECT ADMPHONESURVEYPK, ADMISSIONPK, SURVEYED, SURVEYEDBY, " + AnswerFields().join(", ")
        + ", ADDLNOTE, CALLOUTCOME FROM ADMPHONESURVEY WHERE ADMISSIONPK=:ADMISSIONPK ORDER BY ADMPHONESURVEY.SURVEYED");
    cdsPhoneSurvey->SetUpdateTableName("ADMPHONESURVEY");
    cdsPhoneSurvey->SetKeyFields("ADMPHONESURVEYPK");
    cdsPhoneSurvey->AddCalcField("Score", ftInteger);
    cdsPhoneSurvey->AddCalcField("Outcome", ftString, 30);
    cdsPhoneSurvey->OnCalcFields = [](TClientDataSet &ds) {
        int score = 0;
        for (const QString &answer : AnswerFields()) score += ds.FieldByName(answer).AsInteger();
        ds.FieldByName("Score").SetAsInteger(score);
        ds.FieldByName("Outcome").SetAsString(OutcomeText(ds.FieldByName("CALLOUTCOME").AsString()));
    };

    auto *group = new QGroupBox("Phone Survys", pnDetail);
    cvPhoneSurvey = new TDBGrid(group);
    cvPhoneSurvey->setObjectName("cvPhoneSurvey");
    cvPhoneSurvey->SetAllowSorting(false);
    cvPhoneSurvey->setWordWrap(true);
    connect(cvPhoneSurvey, &TDBGrid::RecordActivated, this, [this] { RunGuarded([this] { EditClick(); }); });
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(cvPhoneSurvey);
    DetailLayout->addWidget(group);

    LoadList();
}

void TfmPhoneSurvey::RefreshData()
{
    TfmBaseCaremonForm::RefreshData();
    LoadList();
}

void TfmPhoneSurvey::LoadList()
{
    cdsPhoneSurvey->Close();
    cdsPhoneSurvey->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    cdsPhoneSurvey->Open();
    cdsPhoneSurvey->FieldByName("SURVEYED").DisplayFormat = "ddddd hh:nn";
    // The notes are text: the grid shows their first five lines.
    cdsPhoneSurvey->FieldByName("ADDLNOTE").OnGetText = [](const TField &f) {
        return NoteText(f.AsBytes()).split('\n').mid(0, 5).join('\n');
    };
    ShowColumns(*cdsPhoneSurvey, {{"SURVEYED", "Called"},
                                  {"SURVEYEDBY", "Called By"},
                                  {"Score", "Score"},
                                  {"ADDLNOTE", "Notes"},
                                  {"Outcome", "Outcome"}});
    cvPhoneSurvey->SetDataSet(cdsPhoneSurvey);
    // The notes show up to five lines.
    cvPhoneSurvey->verticalHeader()->setDefaultSectionSize(cvPhoneSurvey->fontMetrics().lineSpacing() * 5 + 6);
    cdsPhoneSurvey->First();
}

void TfmPhoneSurvey::NewClick()
{
    if (CaremonPhoneSurveyLevel() < 2) return ShowPermissionDenied(this);
    OpenDetail<TfmPhoneSurveyDetail>(-1);
}

void TfmPhoneSurvey::EditClick()
{
    if (cdsPhoneSurvey->IsEmpty()) return;
    OpenDetail<TfmPhoneSurveyDetail>(cdsPhoneSurvey->FieldByName("ADMPHONESURVEYPK").AsInteger());
}

void TfmPhoneSurvey::DeleteClick()
{
    if (CaremonPhoneSurveyLevel() < 2) return ShowPermissionDenied(this);
    if (cdsPhoneSurvey->IsEmpty()) return;
    ConfirmDeleteRecord(*cdsPhoneSurvey);
}
