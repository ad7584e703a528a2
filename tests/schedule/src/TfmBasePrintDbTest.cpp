#include "Demo.h"
#include "Dialogs.h"
#include "PasswordHash.h"
#include "ReportPreview.h"
#include "ScheduleTestHelpers.h"
#include "TfmBasePrint.h"
#include "TfmFacesheetView.h"
#include "TfmPATWorksheetPrint.h"
#include "TfmPatientEncounters.h"
#include "TfmPatientEventPrint.h"
#include "TfmScheduleReportFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The printouts on a fresh demo installation, rendered to PDF and read back through the report's pages.
class TSchedulePrintoutTest : public TScheduleDbTest
{
protected:
    void SetUp() override
    {
        TScheduleDbTest::SetUp();
        SetDemoPasswordHasher([](const QString &p) { return HashPassword(p, 1000); });
        LoadDemoData(Conn());
        SetDemoPasswordHasher(nullptr);
        SignIn("FRONTDESK");
    }
    // The report's pages written to a PDF file; their texts, all pages in order.
    static QStringList Printed(TfmBaseReportForm &AForm)
    {
        const auto doc = AForm.rptReport.Generate();
        const QString file = testsupport::TempDir() + "/" + AForm.ReportName() + ".pdf";
        doc->ExportToPdf(file);
        EXPECT_GT(QFile(file).size(), 1000);
        QStringList texts;
        for (const TReportPage &page : doc->Pages) texts << page.Texts();
        return texts;
    }
    static QStringList Keys(std::initializer_list<int> AKeys)
    {
        QStringList keys;
        for (int k : AKeys) keys << QString::number(k);
        return keys;
    }
};

} // namespace

TEST_F(TSchedulePrintoutTest, TheDailyScheduleByLocationPrintsTodaysPatientsWithAllergiesAndCurrentAlerts)
{
    TfmBaseLocationPrint print(nullptr, Keys({1, 2, 3}), Keys({1, 2, 4}), Date(), Date());
    EXPECT_EQ(print.ReportName(), "EventsByLocation");
    // Today's single-patient appointments; the provider event and the cancelled ones are not printed.
    ASSERT_EQ(print.Rows.size(), 10);
    EXPECT_EQ(print.Rows[0]["LocationDesc"].toString(), "Exam Room 1");   // by room, then time
    const QVariantMap *quintero = nullptr, *sorensen = nullptr;
    for (const QVariantMap &row : print.Rows) {
        if (row["PatientName"] == "Quintero, Lucia") quintero = &row;
        if (row["PatientName"] == "Sorensen, Nils") sorensen = &row;
    }
    ASSERT_TRUE(quintero && sorensen);
    EXPECT_EQ((*quintero)["Allergies"].toString(), "Latex(Rash)\r\nPenicillin(Hives)\r\n");
    EXPECT_EQ((*quintero)["Alerts"].toString(), "Hard of hearing\r\n");   // the removed alert is left out
    EXPECT_EQ((*quintero)["ProviderName"].toString(), "E Harlow");
    EXPECT_EQ((*quintero)["Age"].toInt(), GetAgeInYears(FromQDate(QDate(1964, 10, 14)), Date()));
    EXPECT_EQ((*sorensen)["Allergies"].toString(), "No Known Drug Allergies \r\n");

    ASSERT_TRUE(print.LoadReportFromTemplate(print.ReportName()));
    const QStringList texts = Printed(print);
    for (const char *shown : {"Daily Schedule by Location", "Operating Room 1", "Quintero, Lucia", "07:30 AM", "Latex(Rash)",
                              "Penicillin(Hives)", "Hard of hearing", "No Known Drug Allergies"})
        EXPECT_TRUE(texts.contains(shown)) << shown << "\n" << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains("Needs interpreter"));
    EXPECT_TRUE(QString(print.QueryText()).contains("ORDER BY SUBLOCATION.DESCRIPT"));
}

TEST_F(TSchedulePrintoutTest, TheFilterOffersTheDaysPhysiciansAndRoomsAndGroupingByPhysicianPrintsItsOwnTemplate)
{
    TfmScheduleReportFilter filter(nullptr);
    EXPECT_EQ(filter.FProviderPKs, Keys({1, 3, 2}));   // Harlow, Lindqvist, Okafor
    EXPECT_EQ(filter.clbPhysicians->item(0)->text(), "Evelyn Harlow");
    EXPECT_EQ(filter.FLocationPKs, Keys({4, 1, 2}));   // by description
    filter.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select at least one Physician.");
    TfmScheduleReportFilter::Tick(filter.clbPhysicians, filter.FProviderPKs, 2);
    filter.btnOK->click();
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select at least one Location.");
    TfmScheduleReportFilter::Tick(filter.clbLocations, filter.FLocationPKs, 2);
    filter.cbGroupBy->setCurrentIndex(1);
    filter.btnOK->click();
    ASSERT_EQ(filter.result(), int(mrOk));
    EXPECT_TRUE(filter.FGroupBy);
    EXPECT_EQ(filter.FSelectedProviderPKs, Keys({2}));
    EXPECT_EQ(filter.FDateFrom, Date());
    filter.dtReportDate->setDate(QDate::currentDate().addYears(-5));   // a day without appointments
    EXPECT_EQ(filter.clbPhysicians->count(), 0);

    TfmBasePhysicianPrint print(nullptr, filter.FSelectedProviderPKs, filter.FSelectedLocationPKs, Date(), Date());
    EXPECT_EQ(print.ReportName(), "EventsByPhysician");
    ASSERT_EQ(print.Rows.size(), 3);   // Okafor in room 2 today
    EXPECT_EQ(print.Rows[0]["PatientName"].toString(), "Vasquez, Rafael");
    ASSERT_TRUE(print.LoadReportFromTemplate(print.ReportName()));
    const QStringList texts = Printed(print);
    for (const char *shown : {"Daily Schedule by Physician", "D Okafor", "Vasquez, Rafael", "Sulfa drugs(Nausea)", "Whitcombe, Eleanor"})
        EXPECT_TRUE(texts.contains(shown)) << shown << "\n" << texts.join(" | ").toStdString();

    // Physicians and rooms that never meet: an empty printout.
    TfmBaseLocationPrint nothing(nullptr, Keys({3}), Keys({1}), Date(), Date());
    EXPECT_TRUE(nothing.Rows.isEmpty());
}

TEST_F(TSchedulePrintoutTest, TheAppointmentSheetAndTheFaceSheetShowTheAdmissionWithItsCoverage)
{
    TfmPatientEventPrint sheet(nullptr, 106, 100);   // Quintero's hernia repair today
    TClientDataSet &m = *sheet.cdsMain;
    ASSERT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(m.FieldByName("AccNo").AsString(), "106-LUC-100");
    EXPECT_EQ(m.FieldByName("FormattedAdmDiagCode").AsString(), "K40.90");
    EXPECT_EQ(m.FieldByName("SecondaryPayer").AsString(), "Prairie Mutual Insurance");
    EXPECT_EQ(m.FieldByName("Anesthesiologist").AsString(), "Oskar Brandt");
    EXPECT_EQ(sheet.cdsAppointment->FieldByName("EmergencyContact").AsString(), "Quintero, Mateo");
    EXPECT_EQ(sheet.cdsAppointment->FieldByName("Collections").AsInteger(), 0);
    ASSERT_TRUE(sheet.LoadReportFromTemplate(sheet.ReportName()));
    const QStringList texts = Printed(sheet);
    for (const char *shown : {"Patient Appointment", "Quintero, Lucia", "106-LUC-100", "Operating Room 1", "Oskar Brandt",
                              "Medicare Part B (demo)", "K40.90", "0YQ50ZZ"})
        EXPECT_TRUE(texts.contains(shown)) << shown << "\n" << texts.join(" | ").toStdString();
    // An appointment without an admission that day: the face-sheet part stays empty.
    TfmPatientEventPrint office(nullptr, 113, 0);
    EXPECT_TRUE(office.cdsMain->IsEmpty());
    ASSERT_TRUE(office.LoadReportFromTemplate(office.ReportName()));
    EXPECT_TRUE(Printed(office).contains("Delacroix, Marcel"));

    TfmFacesheetView facesheet(nullptr, 106, 100, 106);
    EXPECT_EQ(facesheet.Shown("PrimaryPayer"), "Medicare Part B (demo)");
    EXPECT_EQ(facesheet.Shown("FormattedAdmDiagCode"), "K40.90");
    EXPECT_EQ(facesheet.Shown("AccNo"), "106-LUC-100");
    EXPECT_TRUE(facesheet.btnPrint->isVisibleTo(&facesheet));   // PrintFaceSheet 2
    facesheet.btnPrint->click();
    EXPECT_EQ(facesheet.result(), int(mrOk));                   // the caller prints
}

TEST_F(TSchedulePrintoutTest, ThePATWorksheetsOfTheDayPrintFromTheDemoTemplate)
{
    TfmPATWorksheetReport report(nullptr, Date(), 153, 151, "PAT Worksheet", 0);
    ASSERT_TRUE(report.LoadReportFromTemplate(report.ReportName()));
    const QStringList texts = Printed(report);
    for (const char *shown : {"Pre-Admission Testing Worksheet", "Quintero, Lucia", "106-LUC-100", "Latex, Penicillin",
                              "Lisinopril, Aspirin", "Brandt", "Bring the list of home medications."})
        EXPECT_TRUE(texts.contains(shown)) << shown << "\n" << texts.join(" | ").toStdString();
}

TEST_F(TSchedulePrintoutTest, ANewPATTemplateNeedsTheDesignRightBeforeAnythingIsStored)
{
    FMain->MySecurity.EditWristbandTemplate = 2;
    FMain->MySecurity.ReportAccess = 1;
    const QVariant before = Value("SELECT COUNT(*) FROM RPT_ITEM");
    TfmPATWorksheetPrint chooser(nullptr);
    ASSERT_TRUE(chooser.pnOptions->isVisibleTo(&chooser));
    for (QCheckBox *option : {chooser.ckbCreateNew, chooser.ckbEdit}) {
        option->click();
        testsupport::ClearShown();
        chooser.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{QString("Cannot Edit Report: ") + PermissionDeniedText});
        EXPECT_NE(chooser.result(), int(mrOk));
        option->click();
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RPT_ITEM"), before);
}

TEST_F(TSchedulePrintoutTest, EncountersAreListedNewestFirstAndFilteredByPhysician)
{
    Conn().ExecSQL("INSERT INTO PATIENTENCOUNTER (PATIENTPK, ENCOUNTERTYPEPK, ENCOUNTERDATE, CONTACTMETHOD, ENCOUNTERNOTE, "
                   "ADDEDBY, PROVIDERPK) VALUES (106, 1, :D1, 0, NULL, 'FRONTDESK', 1), (106, 2, :D2, 0, NULL, 'FRONTDESK', NULL)",
                   {{"D1", Stamp("2026-01-05 00:00")}, {"D2", Stamp("2026-02-05 00:00")}});
    TfmPatientEncounters list(nullptr, 106, 100);
    EXPECT_EQ(list.windowTitle(), "Patient Encounters - Quintero, Lucia (106-LUC-100)");
    EXPECT_EQ(list.cdsEncounters->RecordCount(), 2);
    EXPECT_EQ(list.cdsEncounters->FieldByName("DESCRIPT").AsString(), "Surgery");   // the newest
    EXPECT_EQ(list.cbPhysician->itemText(0), "[All]");
    EXPECT_EQ(list.cbPhysician->itemText(1), "Evelyn Harlow");   // admitted with her
    list.cbPhysician->setCurrentIndex(1);
    EXPECT_EQ(list.cdsEncounters->RecordCount(), 1);
    list.cbPhysician->setCurrentIndex(0);
    EXPECT_EQ(list.cdsEncounters->RecordCount(), 2);
    // Deleting needs a medical administrator's sign-in.
    AnswerLogin("");
    list.btnDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), Denied);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PATIENTENCOUNTER WHERE PATIENTPK = 106").toInt(), 2);
}
