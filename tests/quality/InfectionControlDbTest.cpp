// Infection-control follow-ups and courtesy calls on the demo installation: the admission header, the rights,
// the detail dialogs' checks, sealing and removal by the medical administrator, the call score and outcome.

#include "QualityTestHelpers.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DateEditText.h"
#include "DbError.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TDBRadioGroup.h"
#include "TfmAdmissionProcedureLookUp.h"
#include "TfmInfectionControl.h"
#include "TfmInfectionControlDetail.h"
#include "TfmPhoneSurvey.h"
#include "TfmPhoneSurveyDetail.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

class TInfectionControlDbTest : public TQualityDbTest
{
protected:
    // SIGNED and SIGNEDBY of a follow-up.
    std::pair<QVariant, QString> Seal(int AKey)
    {
        return {Conn().ExecScalar("SELECT SIGNED FROM ICFOLLOWUP WHERE ICFOLLOWUPPK = :K", {{"K", AKey}}),
                Text("SELECT SIGNEDBY FROM ICFOLLOWUP WHERE ICFOLLOWUPPK = :K", {{"K", AKey}})};
    }
};

TEST_F(TInfectionControlDbTest, TheHeaderShowsWhatTheAdmissionHas)
{
    SignIn("QUALITY");
    TfmInfectionControl window(nullptr, 502);
    EXPECT_EQ(window.windowTitle(), "Infection Control");
    EXPECT_EQ(window.lblPatientName->text(), "Whitfield, Margaret");
    EXPECT_EQ(window.lblSurgeon->text(), "Okafor, Daniel");
    // The code with its point, the description right after the colon, 50 characters in all.
    EXPECT_EQ(window.lblPrimaryDiagnosis->text(), QString("M17.11:Unilateral primary osteoarthritis, right knee").left(50));
    EXPECT_TRUE(window.lblPrimaryProcedure->text().startsWith("0SRC0J9: Replace r knee jt w syn sub, cement, open ("));
    EXPECT_FALSE(window.lblPhoneWk->isHidden());
    EXPECT_FALSE(window.lblPhoneWkCaption->font().strikeOut());

    // No surgeon and no admitting diagnosis: only those lines stay empty. This patient may not be called at work.
    Conn().ExecSQL("UPDATE ADMISSION SET RENDERINGPROVIDERPK = NULL, ADMDIAGPK = NULL WHERE ADMISSIONPK = 500");
    window.SetAdmissionPK(500);
    window.RefreshData();
    EXPECT_EQ(window.lblPatientName->text(), "Brennan, Siobhan");
    EXPECT_EQ(window.lblSurgeon->text(), "");
    EXPECT_EQ(window.lblAdmittingDiagnosis->text(), "");
    EXPECT_EQ(window.lblAttending->text(), "Okafor, Daniel");
    EXPECT_TRUE(window.lblPhoneWk->isHidden());
    EXPECT_TRUE(window.lblPhoneWkCaption->font().strikeOut());
    EXPECT_EQ(window.cdsICFollowUp->RecordCount(), 0);
}

TEST_F(TInfectionControlDbTest, ANewFollowUpIsCheckedAndStampedWithTheSignedInUser)
{
    SignIn("QUALITY");
    TfmInfectionControl window(nullptr, 500);
    Rights().CaremonIC = 1;
    testsupport::ClearShown();
    window.btnNew->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});

    Rights().CaremonIC = 2;
    const TDateTime day = Date() - 1;
    OnModalOf<TfmInfectionControlDetail>([&](TfmInfectionControlDetail &d) {
        for (const char *flag : {"SITEINFECTION", "SITECULTURE", "CVLINFECTION", "CVLCULTURE", "PBASPIRATION", "PBPOSTOP", "URINECULTURE"})
            EXPECT_EQ(d.cdsRecord->FieldByName(flag).AsString(), "F") << flag;
        testsupport::ClearShown();
        d.ebDate->clear();
        d.btnOK->click();
        ShowDateInEdit(d.ebDate, day);
        d.ebTime->clear();
        d.btnOK->click();
        d.ebTime->setText("14:30");
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(),
                  (QStringList{"You must enter a Date", "You must enter a Time", "select a procedure by clicking on button"}));
        // The look-up lists the admission's own procedures: its principal one and its additional one.
        OnModalOf<TfmAdmissionProcedureLookUp>([](TfmAdmissionProcedureLookUp &l) {
            EXPECT_EQ(l.cdsProcedures->RecordCount(), 2);
            EXPECT_TRUE(l.cdsProcedures->Locate("CODESETPK", TValue(10)));
            l.btnOK->click();
            return l.result();
        });
        d.beProcedure->Click();
        EXPECT_EQ(d.beProcedure->Text(), "E0114: Crutch underarm pair no wood");
        d.cbSiteCulture->click();
        testsupport::Answer(mrYes);   // "Apply Updates?"
        d.btnOK->click();
        return d.result();
    });
    window.btnNew->click();
    ASSERT_EQ(window.cdsICFollowUp->RecordCount(), 1);
    EXPECT_EQ(window.cdsICFollowUp->FieldByName("CODEID").AsString(), "E0114");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ICFOLLOWUP WHERE ADMISSIONPK = 500 AND CODESETPK = 10 AND SITECULTURE = 'T' "
                    "AND SITEINFECTION = 'F' AND URINECULTURE = 'F' AND CREATEDBY = 'QUALITY' AND LASTCHANGEDBY = 'QUALITY' "
                    "AND SIGNED IS NULL AND FOLLOWUPDATE = :AT",
                    {{"AT", DateTimeValue(day + EncodeTime(14, 30, 0, 0))}}),
              1);

    // A procedure box cleared by hand must be chosen again.
    OnModalOf<TfmInfectionControlDetail>([&](TfmInfectionControlDetail &d) {
        d.beProcedure->SetText("");
        testsupport::ClearShown();
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"select a procedure by clicking on button"});
        EXPECT_EQ(d.CodeSetPK(), -1);
        d.btnCancel->click();   // nothing of the record changed: no question
        return d.result();
    });
    window.btnEdit->click();
}

TEST_F(TInfectionControlDbTest, TheProcedureLookUpOfAnAdmissionWithoutProceduresIsEmpty)
{
    SignIn("QUALITY");
    Conn().ExecSQL("UPDATE ADMISSION SET PRINCIPALPROCEDUREPK = NULL WHERE ADMISSIONPK = 1");
    TfmAdmissionProcedureLookUp lookUp(nullptr, 1);   // no principal and no additional procedure
    EXPECT_EQ(lookUp.cdsProcedures->RecordCount(), 0);
    testsupport::ClearShown();
    lookUp.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a procedure"});
    EXPECT_EQ(lookUp.CodesetPK(), -1);
}

TEST_F(TInfectionControlDbTest, SignAndSealAllSealsOnlyTheOpenFollowUps)
{
    SignIn("QUALITY");
    TfmInfectionControl window(nullptr, 502);
    ASSERT_EQ(window.cdsICFollowUp->RecordCount(), 2);
    EXPECT_TRUE(window.cdsICFollowUp->FieldByName("Sealed").AsBoolean());
    const auto before = Seal(500);

    // A cancelled or wrong re-authentication seals nothing.
    testsupport::ClearShown();
    AnswerPin("", "");
    window.ppmiSignAndSealAll->trigger();
    AnswerPin("MEDADMIN", "1111");
    window.ppmiSignAndSealAll->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, InvalidPinText, Denied}));
    EXPECT_TRUE(Seal(501).first.isNull());

    AnswerPin("medadmin", " " + AdminPin + " ");
    window.ppmiSignAndSealAll->trigger();
    EXPECT_EQ(Seal(500), before);
    EXPECT_EQ(Seal(501).second, "MEDADMIN");
    EXPECT_FALSE(Seal(501).first.isNull());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MEDICALADMINAPPROVAL WHERE APPROVER = 'MEDADMIN' AND APPROVED = 'T' "
                    "AND USERACTION = 'Sign And Seal All' AND OBJECTNAME = 'ADMISSION' AND OBJECTKEY = 502 "
                    "AND SIGNEDINUSER = 'QUALITY'"),
              1);
    for (window.cdsICFollowUp->First(); !window.cdsICFollowUp->Eof(); window.cdsICFollowUp->Next())
        EXPECT_TRUE(window.cdsICFollowUp->FieldByName("Sealed").AsBoolean());

    // With everything sealed there is nothing to sign and nobody is asked.
    testsupport::ClearShown();
    window.ppmiSignAndSealAll->trigger();
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(TInfectionControlDbTest, SealingTestsOnlyTheReauthenticationRemovingAlsoTheRight)
{
    SignIn("QUALITY");
    Rights().CaremonIC = 1;
    TfmInfectionControl window(nullptr, 502);
    ASSERT_TRUE(window.cdsICFollowUp->Locate("ICFOLLOWUPPK", TValue(501)));
    AnswerPin("MEDADMIN", AdminPin);
    window.ppmiSignAndSeal->trigger();
    EXPECT_EQ(Seal(501).second, "MEDADMIN");

    // A second seal of the same follow-up asks nobody and keeps the first signer and time.
    const auto sealed = Seal(501);
    ASSERT_TRUE(window.cdsICFollowUp->Locate("ICFOLLOWUPPK", TValue(501)));
    testsupport::ClearShown();
    window.ppmiSignAndSeal->trigger();
    EXPECT_TRUE(testsupport::Shown().empty());
    EXPECT_EQ(Seal(501), sealed);

    testsupport::ClearShown();
    window.btnDelete->click();   // CaremonIC 1: refused before anyone is asked
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});

    Rights().CaremonIC = 2;
    ASSERT_TRUE(window.cdsICFollowUp->Locate("ICFOLLOWUPPK", TValue(501)));
    AnswerPin("QUALITY", "4321");   // a PIN, but not a medical administrator's
    window.btnDelete->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ICFOLLOWUP WHERE REMOVEDBY IS NOT NULL"), 0);
    AnswerPin("MEDADMIN", AdminPin);
    window.btnDelete->click();
    EXPECT_EQ(Text("SELECT REMOVEDBY FROM ICFOLLOWUP WHERE ICFOLLOWUPPK = 501"), "MEDADMIN");
    ASSERT_EQ(window.cdsICFollowUp->RecordCount(), 1);
    EXPECT_EQ(window.cdsICFollowUp->FieldByName("ICFOLLOWUPPK").AsInteger(), 500);
    EXPECT_TRUE(window.cdsICFollowUp->FieldByName("Sealed").AsBoolean());
}

TEST_F(TInfectionControlDbTest, ASealedFollowUpCannotChangeHereOrAfterItWasSealedElsewhere)
{
    SignIn("QUALITY");
    TfmInfectionControl window(nullptr, 502);
    const auto comments = [this](int key) {
        return Text("SELECT COMMENTS FROM ICFOLLOWUP WHERE ICFOLLOWUPPK = :K", {{"K", key}});
    };
    // Sealed when opened: for viewing only; OK asks for no approval and writes nothing.
    const auto sealed = Seal(500);
    const QString before = comments(500);
    ASSERT_TRUE(window.cdsICFollowUp->Locate("ICFOLLOWUPPK", TValue(500)));
    OnModalOf<TfmInfectionControlDetail>([](TfmInfectionControlDetail &d) {
        EXPECT_TRUE(d.Sealed());
        EXPECT_TRUE(d.windowTitle().endsWith(" (Read Only)"));
        EXPECT_EQ(d.beProcedure->Text(), "0SRC0J9: Replace r knee jt w syn sub, cement, open");
        EXPECT_FALSE(d.cbPostOp->isEnabled());
        EXPECT_FALSE(d.memComments->isEnabled());
        EXPECT_TRUE(d.ebDate->isReadOnly());
        EXPECT_FALSE(d.beProcedure->Button()->isEnabled());
        testsupport::ClearShown();
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{SealedFollowUpText});
        EXPECT_NE(d.result(), mrOk);
        d.btnCancel->click();
        return d.result();
    });
    window.btnEdit->click();
    EXPECT_EQ(Seal(500), sealed);
    EXPECT_EQ(comments(500), before);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM MEDICALADMINAPPROVAL WHERE OBJECTNAME = 'ICFOLLOWUP' AND OBJECTKEY = 500"), 0);

    // Open when read, sealed at another workstation before OK: the save is refused and nothing of it written.
    ASSERT_TRUE(window.cdsICFollowUp->Locate("ICFOLLOWUPPK", TValue(501)));
    OnModalOf<TfmInfectionControlDetail>([this](TfmInfectionControlDetail &d) {
        EXPECT_FALSE(d.Sealed());
        d.memComments->setPlainText("typed after the seal");
        Conn().ExecSQL("UPDATE ICFOLLOWUP SET SIGNED = :T, SIGNEDBY = 'MEDADMIN' WHERE ICFOLLOWUPPK = 501",
                       {{"T", DateTimeValue(Now())}});
        testsupport::ClearShown();
        testsupport::Answer(mrYes);   // "Apply Updates?"
        testsupport::Answer(mrOk);    // the refusal
        testsupport::Answer(mrNo);    // reload?
        d.btnOK->click();
        EXPECT_TRUE(testsupport::ShownTexts().join("\n").contains(RecordChangedText));
        EXPECT_NE(d.result(), mrOk);
        d.cdsRecord->Cancel();
        d.cdsRecord->CancelUpdates();
        d.btnCancel->click();
        return d.result();
    });
    window.btnEdit->click();
    EXPECT_EQ(Seal(501).second, "MEDADMIN");
    EXPECT_NE(comments(501), "typed after the seal");

    // "Sign And Seal All" over a list read before another workstation sealed a follow-up keeps that seal.
    Conn().ExecSQL("UPDATE ICFOLLOWUP SET SIGNED = NULL, SIGNEDBY = NULL WHERE ICFOLLOWUPPK = 501");
    window.RefreshData();
    Conn().ExecSQL("UPDATE ICFOLLOWUP SET SIGNED = :T, SIGNEDBY = 'OTHER' WHERE ICFOLLOWUPPK = 501",
                   {{"T", DateTimeValue(EncodeDateTime(2026, 1, 2, 9, 0, 0, 0))}});
    const auto other = Seal(501);
    AnswerPin("MEDADMIN", AdminPin);
    testsupport::ClearShown();
    window.ppmiSignAndSealAll->trigger();
    EXPECT_TRUE(testsupport::ShownTexts().join("\n").contains(RecordChangedText));
    EXPECT_EQ(Seal(501), other);
    EXPECT_EQ(Seal(500), sealed);
}

// ---------------------------------------------------------------- courtesy calls

TEST_F(TInfectionControlDbTest, CallsAreScoredAndANewOneNeedsItsOutcome)
{
    SignIn("QUALITY");
    TfmPhoneSurvey window(nullptr, 502);
    EXPECT_EQ(window.windowTitle(), "Phone Survey");
    ASSERT_EQ(window.cdsPhoneSurvey->RecordCount(), 1);
    EXPECT_EQ(window.cdsPhoneSurvey->FieldByName("Score").AsInteger(), 9);
    EXPECT_EQ(window.cdsPhoneSurvey->FieldByName("Outcome").AsString(), "Spoke To Patient");
    // The notes show as text, five lines of them.
    Conn().ExecSQL("UPDATE ADMPHONESURVEY SET ADDLNOTE = :N WHERE ADMPHONESURVEYPK = 500",
                   {{"N", TValue(ftBlob, QByteArray("Line 1\nLine 2\nLine 3\nLine 4\nLine 5\nLine 6"))}});
    window.RefreshData();
    EXPECT_EQ(window.cvPhoneSurvey->DisplayText(0, window.cvPhoneSurvey->ColumnOf("ADDLNOTE")), "Line 1\nLine 2\nLine 3\nLine 4\nLine 5");

    OnModalOf<TfmPhoneSurveyDetail>([](TfmPhoneSurveyDetail &d) {
        EXPECT_EQ(d.windowTitle(), "Courtesy Phone Call");
        for (TDBRadioGroup *answer : d.rgAnswers) EXPECT_EQ(answer->ItemIndex(), 1);   // "No"
        testsupport::ClearShown();
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a Call Outcome."});
        d.cbCallOutcome->setCurrentIndex(d.cbCallOutcome->findText("Left Message"));
        emit d.cbCallOutcome->activated(d.cbCallOutcome->currentIndex());
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    window.btnNew->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ADMPHONESURVEY WHERE ADMISSIONPK = 502 AND CALLOUTCOME = 'A' "
                    "AND SURVEYEDBY = 'QUALITY' AND COURTEOUS = 0 AND WOULDRETURN = 0"),
              1);
    ASSERT_EQ(window.cdsPhoneSurvey->RecordCount(), 2);
    window.cdsPhoneSurvey->Last();
    EXPECT_EQ(window.cdsPhoneSurvey->FieldByName("Score").AsInteger(), 0);

    // Every answer "Yes" scores 10; an outcome code of another program shows no text.
    OnModalOf<TfmPhoneSurveyDetail>([](TfmPhoneSurveyDetail &d) {
        for (TDBRadioGroup *answer : d.rgAnswers) answer->Button(0)->click();
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    window.btnEdit->click();
    window.cdsPhoneSurvey->Last();
    EXPECT_EQ(window.cdsPhoneSurvey->FieldByName("Score").AsInteger(), 10);
    Conn().ExecSQL("UPDATE ADMPHONESURVEY SET CALLOUTCOME = 'X', PRIVACY = NULL WHERE ADMPHONESURVEYPK = 500");
    window.RefreshData();
    window.cdsPhoneSurvey->First();
    EXPECT_EQ(window.cdsPhoneSurvey->FieldByName("Outcome").AsString(), "");

    // A stored call without an answer stops at that question.
    OnModalOf<TfmPhoneSurveyDetail>([](TfmPhoneSurveyDetail &d) {
        testsupport::ClearShown();
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must indicate if staff respected the patients privacy."});
        d.btnCancel->click();
        return d.result();
    });
    window.btnEdit->click();
}

TEST_F(TInfectionControlDbTest, CallsNeedTheCallRightToChange)
{
    SignIn("QUALITY");
    Rights().CaremonPhoneSurvey = 1;
    TfmPhoneSurvey window(nullptr, 502);
    testsupport::ClearShown();
    window.btnNew->click();
    window.btnDelete->click();
    OnModalOf<TfmPhoneSurveyDetail>([](TfmPhoneSurveyDetail &d) {
        d.btnOK->click();
        d.btnCancel->click();
        return d.result();
    });
    window.btnEdit->click();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, Denied, Denied}));

    Rights().CaremonPhoneSurvey = 2;
    testsupport::Answer(mrYes);   // "Are you sure you wish to delete this record?"
    window.btnDelete->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ADMPHONESURVEY WHERE ADMISSIONPK = 502"), 0);
    EXPECT_EQ(window.cdsPhoneSurvey->RecordCount(), 0);
}
