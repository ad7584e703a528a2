// The chart print library and its binding: a missing library, a conversation held twice, the reports' rows and
// their display fields.

#include "ClientDataSet.h"
#include "SharedLibrary.h"
#include "THospitalReport.h"
#include "TfmWardprintReports.h"
#include "ChartNotesTestHelpers.h"

#include <QDir>

using namespace Wardprint;

namespace {

class ChartPrintTest : public TChartNotesDbTest
{
protected:
    void SetUp() override
    {
        TChartNotesDbTest::SetUp();
        AddChartUser(Conn(), 10, "NURSE", {{"PATIENTNOTEACCESS", 2}});
        SignIn("NURSE");
    }
    void AddOrder(const QString &category, const QVariant &verbal, const QString &type, const QString &body, int prn)
    {
        Conn().ExecSQL("INSERT INTO ORDERS (PATIENTPK, ADMISSIONPK, ORDERCATEGORY, VERBAL, ORDERTYPE, ORDERBODY, DRUG, "
                       "DOSE, ROUTE, FREQUENCY, PRN, DRUGORDERCOMMENT, GIVENBY, ONBEHALHOF, ORDERSTAGE) VALUES (:P, :A, "
                       ":C, :V, :T, :B, 'Ancef', '2 g', 'IV', 'Q8', :PRN, 'With food', 'Dr Harlow', 'Dr Adams', 'PREOP')",
                       {{"P", Patient}, {"A", AdmissionPK}, {"C", category},
                        {"V", verbal.isValid() ? TValue(verbal.toInt()) : NullValue(ftInteger)}, {"T", type},
                        {"B", body}, {"PRN", prn}});
    }
};

} // namespace

TEST_F(ChartPrintTest, AMissingLibraryIsReportedAndNothingPrints)
{
    const QString missing = THospitalReport::LibraryPath(QDir(testsupport::TempDir()).filePath("nowhere"));
    bool printed = false;
    EXPECT_FALSE(THospitalReport::RunReport<THospitalReport>(missing, [&](THospitalReport &) { printed = true; }));
    EXPECT_FALSE(printed);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{TSharedLibrary::SystemErrorMessage(ENOENT)});
}

TEST_F(ChartPrintTest, EachPrintoutIsAConversationOfItsOwnAndAMissingLayoutIsReported)
{
    // Twice in a row: loaded, connected, printed, disconnected and unloaded each time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        testsupport::ClearShown();
        int result = -1;
        EXPECT_TRUE(THospitalReport::RunReport<THospitalReport>(THospitalReport::LibraryPath(), [&](THospitalReport &r) {
            result = r.PrintAdmissionNotes(nullptr, AdmissionPK, false);
        }));
        EXPECT_EQ(result, 1);
        // No layout is stored yet, and the nurse may not design one.
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{ReportTemplateMissingText});
    }
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM RPT_ITEM WHERE DESCRIPT = 'Patient Hospital Notes'").toInt(), 1);
    // The host's own connection still works after the library let go of its own.
    EXPECT_EQ(MainConnection->ExecScalar("SELECT COUNT(*) FROM ADMISSION").toInt(), 1);
}

TEST_F(ChartPrintTest, DiagnosisCodesShowTheirPointByTheirTrimmedLength)
{
    struct TCase
    {
        const char *Code;
        const char *Shown;
    };
    for (const TCase &c : {TCase{"R51", "R51: Headache"}, TCase{"R51   ", "R51: Headache"},
                           TCase{"K4090", "K40.90: Headache"}, TCase{" S72001A ", "S72.001A: Headache"}})
        EXPECT_EQ(DiagnosisDisplay(c.Code, "Headache"), c.Shown) << c.Code;
    EXPECT_EQ(NoteText("<p>Seen <b>today</b>.</p>"), "Seen today.");
    EXPECT_EQ(NoteText("plain < text"), "plain < text");
}

TEST_F(ChartPrintTest, TheOrdersReportTakesItsCategoryExactly)
{
    const int procedure = fixture::AddCode(Conn(), "49505", "Hernia repair");
    Conn().ExecSQL("UPDATE ADMISSION SET PRINCIPALPROCEDUREPK = :P", {{"P", procedure}});
    AddOrder("ANESTHESIA", QVariant(), "MEDICATION", QString(), 1);
    AddOrder("PHYSICIAN", 2, "NURSING", "  Ambulate tonight  ", 0);
    struct TCase
    {
        const char *Category;
        const char *ReportName;
        QStringList Shown;
    };
    const std::vector<TCase> cases{
        {"ANESTHESIA", "Anesthesia Orders", {"Ancef   2 g   IV   Q8   PRN\r\nWith food"}},
        {"PHYSICIAN", "Physician Orders", {"Ambulate tonight"}},
        {"anesthesia", "Verbal And Telephone Orders", {"Ambulate tonight"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Category);
        TfmOrdersReport report(nullptr, AdmissionPK, c.Category, QString());
        EXPECT_EQ(report.ReportName(), c.ReportName);
        QStringList shown;
        for (report.cdsOrders->First(); !report.cdsOrders->Eof(); report.cdsOrders->Next())
            shown << report.cdsOrders->FieldByName("ORDERDISPLAY").AsString();
        EXPECT_EQ(shown, c.Shown);
    }
    TfmOrdersReport verbal(nullptr, AdmissionPK, "VERBAL", "ORDERTYPE = 'NURSING'");
    ASSERT_EQ(verbal.cdsOrders->RecordCount(), 1);
    EXPECT_EQ(verbal.cdsOrders->FieldByName("TELEVERBAL").AsString(), "Telephone");
    EXPECT_EQ(verbal.cdsOrders->FieldByName("TAKENBYDISPLAY").AsString(), "Dr Harlow\n\r\n\rOn Behalf Of: Dr Adams");
    EXPECT_EQ(verbal.cdsOrders->FieldByName("PATNAME").AsString(), "Whitfield, Margaret");
    EXPECT_EQ(verbal.cdsOrders->FieldByName("DIAGCODEDISPLAY").AsString(), "J44.9: COPD");
}
