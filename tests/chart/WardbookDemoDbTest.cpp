// The chart program's main road on a freshly made demo installation: sign in as the demo nurse, pick an
// admission in the search, open its pre-operative care plan, tick a box, save, reopen and see it.

#include "Demo.h"
#include "ChartTime.h"
#include "DateText.h"
#include "MDIFrame.h"
#include "MediciationReconciliation.h"
#include "PatientMedicalHistory.h"
#include "PerioperativeRiskAssessment.h"
#include "PreAdmitChkListForm.h"
#include "PreOpNursingCare.h"
#include "StandingPhysicianOrdersSheet.h"
#include "ClientDataSet.h"
#include "TDBRichEdit.h"
#include "TfmNoteDetail.h"
#include "TfmProgressNotes.h"
#include "RegistrationTestHelpers.h"
#include "ReportPreview.h"
#include "TfmFaceSheetPrint.h"
#include "TfmFacesheetView.h"
#include "TfmWardbookMain.h"
#include "WardbookProgram.h"
#include "WardbookTestHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

class WardbookDemoDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        FChartDb = std::make_unique<testsupport::TTestDatabase>(TDatabaseKind::PatientData);
        SetDemoPasswordHasher([](const QString &p) { return HashPassword(p, 1000); });
        qputenv("VELMORA_DEMO_PASSWORD", "demo-pass");
        LoadDemoData(Conn());
        LoadDemoData(*FChartDb->Connect(), TDatabaseKind::PatientData);
        qunsetenv("VELMORA_DEMO_PASSWORD");
        SetDemoPasswordHasher(nullptr);
        ResetStartupState();
        // The installation's machine settings name both databases, as the set-up writes them.
        WriteMachineSettingsFor(Db().Profile());
        const TConnectionProfile &chart = FChartDb->Profile();
        WriteMachine("SOFTWARE\\Tolvar\\Velmora\\DBSettings\\PatientDataDB",
                     {{"UserName", chart.UserName},
                      {"Password", chart.Password.isEmpty() ? QString() : Enc(chart.Password)},
                      {"Database", chart.Database},
                      {"Host", SettingsHost(chart)},
                      {"Engine", EngineName(chart.Engine)}});
        ClearConnectionProfiles();   // the program finds both databases through its settings alone
    }
    void TearDown() override
    {
        ResetStartupState();
        TAdmission::SetEarlierForm(false);
        FChartDb.reset();
        TDbTest::TearDown();
    }
    // Signs the demo nurse in and opens the progress notes of the admission; null when either fails.
    static TfmProgressNotes *OpenDemoNotes(TWardbookProgram &program, const QString &account)
    {
        AnswerChartLogin("NURSE", "demo-pass");
        if (!program.Start({})) return nullptr;
        ChooseAdmission(account);
        program.MainWindow()->btnProgressNotes->trigger();
        return dynamic_cast<TfmProgressNotes *>(ActiveMDIChild(program.MainWindow()->mdiArea()));
    }
    std::unique_ptr<testsupport::TTestDatabase> FChartDb;
};

} // namespace

TEST_F(WardbookDemoDbTest, ANurseOpensAnAdmissionsCarePlanTicksSavesAndSeesItAgain)
{
    AnswerChartLogin("NURSE", "demo-pass");
    TWardbookProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmWardbookMain &main = *program.MainWindow();
    EXPECT_EQ(main.windowTitle(), "Hospital Chart (64 bit)");

    ChooseAdmission("1-MAR-1");
    main.ppmiNursingCarePreOp->trigger();
    auto *plan = dynamic_cast<TfmPreOpNursingCarePlan *>(ActiveMDIChild(main.mdiArea()));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->lbPatientName->text(), "Whitfield, Margaret (F)");
    // The demo's plan of this admission.
    EXPECT_TRUE(plan->CheckBox("LearnPrefVerbal")->isChecked());
    EXPECT_TRUE(plan->CheckBox("PreOpAnxietyOutcomeMet")->isChecked());
    EXPECT_TRUE(plan->TextEdit("PreOpProcedureKnowledgeOtherText")->isEnabled());
    EXPECT_FALSE(plan->CheckBox("LearnPrefAudio")->isChecked());

    plan->CheckBox("LearnPrefAudio")->click();
    plan->CheckBox("PreOpAnxietyOutcomeNotMet")->click();
    main.miSave->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Record Saved"});
    main.miClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.mdiArea()->subWindowList().isEmpty());

    main.ppmiNursingCarePreOp->trigger();
    plan = dynamic_cast<TfmPreOpNursingCarePlan *>(ActiveMDIChild(main.mdiArea()));
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->CheckBox("LearnPrefAudio")->isChecked());
    EXPECT_TRUE(plan->CheckBox("PreOpAnxietyOutcomeNotMet")->isChecked());
    EXPECT_FALSE(plan->CheckBox("PreOpAnxietyOutcomeMet")->isChecked());
    EXPECT_TRUE(plan->CheckBox("LearnPrefVerbal")->isChecked());

    // The same admission's standing orders come from the demo as well.
    main.btnStandingPhysicianOrders->trigger();
    auto *orders = dynamic_cast<TfmStandingPhysicianOrdersSheet *>(ActiveMDIChild(main.mdiArea()));
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->NumberEdit("PostOpObserveHours")->value(), 2);
    EXPECT_TRUE(orders->CheckBox("PostOpLiquidAdvanceToRegular")->isChecked());
}

TEST_F(WardbookDemoDbTest, ANursePreparesAnAdmissionForSurgery)
{
    AnswerChartLogin("NURSE", "demo-pass");
    TWardbookProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmWardbookMain &main = *program.MainWindow();
    main.show();
    ChooseAdmission("1-MAR-1");
    auto front = [&] { return ActiveMDIChild(main.mdiArea()); };
    // The dates stored before, as the database holds them, to be found unchanged at the end.
    auto chart = FChartDb->Connect();
    const auto storedDates = [&] {
        QStringList dates;
        for (int key : {200, 201, 202})
            dates << chart->ExecScalar("SELECT LastDose FROM MedReconcile WHERE MedReconcilePK = :K", {{"K", key}}).toString();
        for (const char *column : {"CardiologistLastVisit", "ChildBirth"})
            dates << chart->ExecScalar(QString("SELECT %1 FROM MedicalHistory").arg(column)).toString();
        return dates;
    };
    const QStringList before = storedDates();
    const auto localDay = [&](const QString &sql) { return ToQDate(UtcToLocal(chart->ExecScalar(sql).toDouble())); };
    // Typed as a nurse of this machine's locale types: its short form, with a two-digit year.
    const QDate lastDose = QDate::currentDate().addDays(-1), pregnancy = QDate::currentDate().addDays(120);
    const auto typed = [](const QDate &d) { return QLocale().toString(d, QLocale::ShortFormat); };

    // The demo's medications: three stored rows, then rows to type into.
    main.btnMedReconcilliation->trigger();
    auto *meds = dynamic_cast<TfmMediciationReconciliation *>(front());
    ASSERT_TRUE(meds);
    EXPECT_EQ(meds->Source().rowCount(), MedGridRows);
    EXPECT_EQ(meds->Source().Item(1).DrugName(), "Metformin");
    EXPECT_TRUE(meds->ckbPatientMedList->isChecked());
    meds->Source().setData(meds->Source().index(3, mcTradename), "Atorvastatin");
    for (auto [column, value] : {std::pair{mcDose, "20 mg"}, {mcRoute, "PO"}, {mcFrequency, "Nightly"}})
        meds->Source().setData(meds->Source().index(3, column), value);
    // The last dose typed into its cell and still open when Ctrl+S is pressed.
    meds->gMedReconcile->setCurrentIndex(meds->gMedReconcile->model()->index(3, mcLastDoseDate));
    meds->gMedReconcile->edit(meds->gMedReconcile->currentIndex());
    auto *cell = qobject_cast<QLineEdit *>(meds->focusWidget());
    ASSERT_TRUE(cell);
    cell->selectAll();
    QTest::keyClicks(cell, typed(lastDose));
    ASSERT_EQ(main.miSave->shortcut(), QKeySequence(QKeySequence::Save));
    main.miSave->trigger();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Records Saved");
    EXPECT_GT(meds->Source().Item(3).MedReconcilePK(), 0);

    // The medical history with the patient's allergies and earlier surgeries.
    main.btnMedHistory->trigger();
    auto *history = dynamic_cast<TfmPatientMedicalHistory *>(front());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->ebAllergies->text(), "Penicillin (Hives), Sulfa drugs");
    EXPECT_EQ(history->ebSurgeries->text(), "Appendectomy (1998), Cesarean section (Spring 2004)");
    EXPECT_TRUE(history->findChild<QCheckBox *>("ckbLatexAllergy")->isChecked());
    EXPECT_TRUE(history->CheckBox("TobaccoStopped")->isChecked());
    EXPECT_FALSE(history->TextEdit("CardiologistLastVisit")->text().isEmpty());
    history->CheckBox("SleepApnea")->click();
    history->TextEdit("Pregnancy")->setText(typed(pregnancy));
    for (int i = 0; i < 3; ++i) main.miSave->trigger();   // saved again as shown, three times
    EXPECT_EQ(testsupport::ShownTexts().last(), "Medical History Saved");
    EXPECT_EQ(history->TextEdit("Pregnancy")->text(), DateText(pregnancy));

    // The risk assessment: the stored tourniquet score, the cardiac group not applicable.
    main.ppmiPerioperative->trigger();
    auto *risk = dynamic_cast<TfmPerioperativeRiskAssessment *>(front());
    ASSERT_TRUE(risk);
    EXPECT_EQ(risk->findChild<QLabel *>("lbTotalScore")->text(), "4");
    EXPECT_TRUE(risk->CheckBox("CardiacNA")->isChecked());
    risk->CheckBox("TourniquetAgeOver60")->click();
    EXPECT_EQ(risk->findChild<QLabel *>("lbTotalScore")->text(), "6");
    risk->btnSave->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Peripoerative Risk Assessment Saved");

    // The checklist, completed.
    main.btnPreAdmCheckList->trigger();
    auto *checklist = dynamic_cast<TfmPreAdmChkListForm *>(front());
    ASSERT_TRUE(checklist);
    EXPECT_TRUE(checklist->CheckBox("AnesthesiaGeneral")->isChecked());
    EXPECT_FALSE(checklist->CheckBox("ClearanceCardiac")->isEnabled());
    checklist->CheckBox("LabsA1CReceived")->click();
    checklist->btnCompleted->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Pre-Admission Checklist Saved");
    EXPECT_EQ(checklist->lbCompletedByDisplay->text(), "NURSE");
    EXPECT_FALSE(checklist->btnSave->isEnabled());

    // Every date entered is in the database as the day it was typed, and the stored ones are as they were.
    main.btnMedReconcilliation->trigger();
    main.miSave->trigger();
    EXPECT_EQ(localDay("SELECT LastDose FROM MedReconcile WHERE DrugName = 'Atorvastatin'"), lastDose);
    EXPECT_EQ(localDay("SELECT Pregnancy FROM MedicalHistory"), pregnancy);
    EXPECT_EQ(storedDates(), before);
}

TEST_F(WardbookDemoDbTest, EveryCommandOfTheMainWindowAnswers)
{
    AnswerChartLogin("NURSE", "demo-pass");
    TWardbookProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmWardbookMain &main = *program.MainWindow();
    main.show();
    testsupport::ExpectEveryActionAnswers(testsupport::TriggerEveryAction(main));
}

TEST_F(WardbookDemoDbTest, ANurseWritesAndSealsAProgressNoteOfTheAdmission)
{
    TWardbookProgram program;
    TfmProgressNotes *notes = OpenDemoNotes(program, "3-SIO-500");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->cdsNotes->RecordCount(), 2);   // the demo's notes of this admission

    testsupport::OnModal([](QDialog &d) {
        auto &editor = dynamic_cast<TfmProgressNoteDetail &>(d);
        editor.reNote->setPlainText("Discharge teaching done; patient verbalised understanding.");
        testsupport::Answer(mrYes);
        editor.btnOKClick();
        return editor.result();
    });
    notes->btnNew->click();
    ASSERT_EQ(notes->cdsNotes->RecordCount(), 3);
    for (notes->cdsNotes->First(); !notes->cdsNotes->Eof(); notes->cdsNotes->Next())
        if (notes->cdsNotes->FieldByName("NOTE").AsString().contains("Discharge teaching")) break;
    ASSERT_FALSE(notes->cdsNotes->Eof());
    testsupport::ClearShown();
    notes->miSignAndSeal->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Record sealed."});
    EXPECT_EQ(notes->cdsNotes->FieldByName("SIGNEDBY").AsString(), "NURSE");
    EXPECT_EQ(notes->cdsNotes->FieldByName("LCK").AsInteger(), -1);
}

namespace {
// The text of a PDF file, as a reader of the paper sees it.
QString PdfText(const QString &file)
{
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The report's preview: its pages saved as a PDF file, then closed.
void SavePreviewAsPdf(const QString &pdf)
{
    OnModalOf<TReportPreviewForm>([pdf](TReportPreviewForm &preview) {
        OnModalOf<QFileDialog>([pdf](QFileDialog &save) {
            save.selectFile(pdf);
            return int(mrOk);
        });
        EXPECT_TRUE(preview.Preview()->ExportPdf());
        return int(mrCancel);
    });
}
} // namespace

TEST_F(WardbookDemoDbTest, TheNotesPrintThroughTheChartPrintLibraryAndTheFaceSheetPrints)
{
    TWardbookProgram program;
    TfmProgressNotes *notes = OpenDemoNotes(program, "3-SIO-500");
    ASSERT_TRUE(notes);

    const QString notesPdf = QDir(testsupport::TempDir()).filePath("notes.pdf");
    SavePreviewAsPdf(notesPdf);
    notes->btnPrintClick(false);
    const QString printed = PdfText(notesPdf);
    EXPECT_TRUE(printed.contains("Progress Notes")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Brennan, Siobhan")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Post-operative check: vital signs stable")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("<p>"));

    // The consultations' page prints the consultant notes.
    notes->pcNotes->setCurrentWidget(notes->tsConsultation);
    const QString consultPdf = QDir(testsupport::TempDir()).filePath("consult.pdf");
    SavePreviewAsPdf(consultPdf);
    notes->btnPrintClick(false);
    EXPECT_TRUE(PdfText(consultPdf).contains("Cardiology consultation"));

    // The face sheet: the view's Print, then the stored layout.
    const auto admission = TAdmissionList::GetSingleAdmission(program.MainWindow()->AdmissionPK());
    ASSERT_TRUE(admission);
    // The nurse holds the print right: the view's Print; the layout has her ZIP code, weight and allergy.
    OnModalOf<TfmFacesheetView>([](TfmFacesheetView &view) {
        EXPECT_TRUE(view.btnPrint->isVisibleTo(&view));
        view.btnPrint->click();
        return view.result();
    });
    const QString facePdf = QDir(testsupport::TempDir()).filePath("face.pdf");
    SavePreviewAsPdf(facePdf);
    FaceSheetFlow(*admission);
    const QString face = PdfText(facePdf);
    EXPECT_TRUE(face.contains("Face Sheet")) << face.toStdString();
    EXPECT_TRUE(face.contains("Brennan, Siobhan")) << face.toStdString();
    EXPECT_TRUE(face.contains(admission->AccountNumber())) << face.toStdString();
    for (const char *shown : {"62563", "142", "Codeine(Nausea)"}) EXPECT_TRUE(face.contains(shown)) << shown;
}
