// Caremonprint: the two infection-control reports rendered on a small fixture through the report engine with the
// demo layouts, the selection dialogs' choices, the exports' rights and the previewer's printing right.

#include "RegistrationTestHelpers.h"

#include "ClientDataSet.h"
#include "LibraryApplication.h"
#include "ReportPreview.h"
#include "TMyPreviewPlugin.h"
#include "TReportLibrary.h"
#include "TfmBaseReportPicker.h"
#include "TfmBaseSelectionForm.h"
#include "TfmInfectionControlByPhysician.h"
#include "TfmInfectionControlSumary.h"
#include "TfmReportPicker.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>

extern "C" int32_t RunSelectedReport(void *AppHandle);

static void InitDemoTemplates() { Q_INIT_RESOURCE(schema); }

using namespace Caremonprint;

namespace {

// Every text of every page the report makes.
QStringList Texts(TfmBaseReportForm &AForm)
{
    QStringList texts;
    const std::shared_ptr<TReportDocument> doc = AForm.rptReport.Generate();
    for (const TReportPage &page : doc->Pages) texts << page.Texts();
    return texts;
}

// The rows of a pipeline as "field=value" lists.
QList<QStringList> Rows(TMemoryPipeline &APipeline)
{
    QList<QStringList> rows;
    const QList<TPipelineField> fields = APipeline.Fields();
    for (APipeline.First(); !APipeline.Eof(); APipeline.Next()) {
        QStringList row;
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].Type == TReportFieldType::DateTime) continue;
            row << fields[i].Name + "=" + APipeline.Value(i).toString();
        }
        rows << row;
    }
    return rows;
}

} // namespace

class CaremonprintTest : public TRegistrationDbTest
{
protected:
    void SetUp() override
    {
        TRegistrationDbTest::SetUp();
        SetApplicationName("Caremon");
        Rights().CaremonReports1 = 1;
        Rights().CaremonReportHardCopy = 2;
        InitDemoTemplates();
        const int folder = Insert("RPT_FOLDER", "FOLDERPK", {{"DESCRIPT", "One Offs"}, {"PARENTPK", -1}, {"FOLDERTYPE", "ONEOFF"}});
        for (const char *file : {"500-Physician Infection Report", "501-Infection Report Summary"}) {
            QFile layout(QString(":/database/demo/templates/%1.json").arg(file));
            ASSERT_TRUE(layout.open(QIODevice::ReadOnly)) << file;
            Insert("RPT_ITEM", "RPTITEMPK",
                   {{"FOLDERPK", folder}, {"DESCRIPT", QString(file).mid(4)}, {"ITEMTYPE", 2}, {"TEMPLATE", layout.readAll()}});
        }

        Harlow = Doctor("Harlow", "Evelyn");
        Okafor = Doctor("Okafor", "Daniel");
        Adams = Doctor("Adams", "Ruth");
        Chole = Code("47562", "Laparoscopic cholecystectomy");
        Hernia = Code("49505", "Repair inguinal hernia");
        Drain = Code("10060", "Drainage of abscess");
        const TDateTime march = EncodeDate(2024, 3, 1);
        const int lastEvening = Admission("Doe", "Jane", Harlow, EncodeDate(2024, 3, 31) + EncodeTime(18, 30, 0, 0), Chole);
        FollowUp(lastEvening, Drain, {{"SITECULTURE", "T"}, {"PBASPIRATION", "F"}});
        FollowUp(Admission("Late", "Lou", Harlow, EncodeDate(2024, 4, 1), Chole), Chole, {{"SITEINFECTION", "T"}});
        Admission("Quiet", "Quinn", Harlow, march + 9, Hernia);   // no follow-up
        const int okafor = Admission("Roe", "Rick", Okafor, march + 14, Hernia, 2);
        FollowUp(okafor, Hernia, {{"SITEINFECTION", "T"}, {"URINECULTURE", "T"}});
        const int adams = Admission("Poe", "Pat", Adams, march + 19, Chole);
        FollowUp(adams, Chole, {{"PBPOSTOP", "T"}});
        FollowUp(adams, Chole, {{"CVLINFECTION", "T"}, {"REMOVEDBY", "MEDADMIN"}});   // removed: no longer counted
        FollowUp(Admission("Visit", "Vic", Harlow, march + 5, Chole, 1, 0), Chole, {{"CVLCULTURE", "T"}});   // an office visit
    }
    int Doctor(const QString &ALast, const QString &AFirst)
    {
        return Insert("PROVIDER", "PROVIDERPK", {{"LASTORGNAME", ALast}, {"FNAME", AFirst}, {"INTERNAL", "T"}});
    }
    int Code(const QString &ACode, const QString &ADescription)
    {
        return Insert("CODESET", "CODESETPK", {{"CODETYPEPK", 1}, {"CODEID", ACode}, {"SHORTDESC", ADescription}});
    }
    int Admission(const QString &ALast, const QString &AFirst, int AProvider, TDateTime AAdmitted, int AProcedure,
                  int AInvoiceType = 1, int AType = 1)
    {
        const int patient = Insert("PATIENT", "PATIENTPK", {{"LNAME", ALast}, {"FNAME", AFirst}});
        return Insert("ADMISSION", "ADMISSIONPK",
                      {{"PATIENTPK", patient}, {"RENDERINGPROVIDERPK", AProvider}, {"ADMITDATE", DateTimeValue(AAdmitted)},
                       {"PRINCIPALPROCEDUREPK", AProcedure}, {"INVOICETYPEPK", AInvoiceType}, {"ADMITTYPE", AType}});
    }
    void FollowUp(int AAdmission, int ACode, const TParamValues &AFlags)
    {
        TParamValues values = {{"ADMISSIONPK", AAdmission}, {"CODESETPK", ACode}};
        for (const char *flag : {"SITEINFECTION", "SITECULTURE", "CVLINFECTION", "CVLCULTURE", "PBASPIRATION", "PBPOSTOP", "URINECULTURE"}) {
            bool given = false;
            for (const auto &[name, value] : AFlags) given = given || name == flag;
            if (!given) values.push_back({flag, "F"});
        }
        values.insert(values.end(), AFlags.begin(), AFlags.end());
        Insert("ICFOLLOWUP", "ICFOLLOWUPPK", values);
    }
    int Harlow = 0, Okafor = 0, Adams = 0, Chole = 0, Hernia = 0, Drain = 0;
};

TEST_F(CaremonprintTest, ThePhysicianReportListsTheRangesAdmissionsWithTheirFindings)
{
    TfmInfectionControlByPhysician report(nullptr, Harlow, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    EXPECT_EQ(report.ReportName(), "Physician Infection Report");
    ASSERT_TRUE(report.LoadReportFromTemplate(report.ReportName()));
    // The evening of the last day is in, the first moment of the next day out, newest first; an admission without a
    // follow-up is listed with its principal procedure; an office visit is not a hospital admission.
    ASSERT_EQ(report.cdsInfections->RecordCount(), 2);
    EXPECT_EQ(report.cdsInfections->FieldByName("ProcCode").AsString(), "10060");
    EXPECT_EQ(report.cdsInfections->FieldByName("ProcDesc").AsString(), "Drainage of abscess");
    EXPECT_TRUE(report.cdsInfections->FieldByName("bSiteCulture").AsBoolean());
    EXPECT_FALSE(report.cdsInfections->FieldByName("bPBAspiration").AsBoolean());
    report.cdsInfections->Next();
    EXPECT_EQ(report.cdsInfections->FieldByName("ProcCode").AsString(), "49505");
    // An ICD-10-PCS procedure keeps all seven characters.
    Conn().ExecSQL("UPDATE CODESET SET CODEID = '0SRC0J9' WHERE CODESETPK = :K", {{"K", Hernia}});
    report.cdsInfections->Refresh();
    report.cdsInfections->Last();
    EXPECT_EQ(report.cdsInfections->FieldByName("ProcCode").AsString(), "0SRC0J9");
    report.cdsInfections->First();
    report.cdsInfections->Next();
    EXPECT_EQ(report.cdsInfections->FieldByName("ProcDesc").AsString(), "Repair inguinal hernia");
    EXPECT_FALSE(report.cdsInfections->FieldByName("bSiteInfection").AsBoolean());

    const QStringList texts = Texts(report);
    EXPECT_TRUE(texts.contains("Harlow, Evelyn"));
    EXPECT_TRUE(texts.contains(FormatShortDate(EncodeDate(2024, 3, 31))));   // the range's end as given
    EXPECT_TRUE(texts.contains("Doe, Jane (" + FormatShortDate(EncodeDate(2024, 3, 31)) + ")"));
    EXPECT_TRUE(texts.contains("Quiet, Quinn (" + FormatShortDate(EncodeDate(2024, 3, 10)) + ")"));
    EXPECT_FALSE(texts.join("|").contains("Late, Lou"));
    EXPECT_TRUE(texts.contains("Totals"));
    // The totals: one site culture, nothing else (the admission without a follow-up counts for nothing).
    const QList<QStringList> totals = Rows(*report.cdsTotals);
    ASSERT_EQ(totals.size(), 1);
    EXPECT_EQ(totals.first(), (QStringList{"TotalSiteInfections=0", "TotalSiteCulture=1", "TotalCVLInfection=0",
                                           "TotalCVLCulture=0", "TotalUrineCulture=0", "TotalPBPostOp=0",
                                           "TotalPBAspiration=0"}));
}

TEST_F(CaremonprintTest, TheSummaryCountsEachPhysiciansFindings)
{
    const TDateTime from = EncodeDate(2024, 3, 1), to = EncodeDate(2024, 3, 31);
    TfmInfectionControlSumary all(nullptr, from, to, 0, 0);
    EXPECT_EQ(all.ReportName(), "Infection Report Summary");
    const QList<QStringList> rows = Rows(*all.cdsInfectionControlSummary);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"Provider=Adams, Ruth", "SiteInfections=0", "SiteCultures=0", "CVLInfections=0",
                                    "CVLCultures=0", "UrineCultures=0", "PBPostOps=1", "PBAspirations=0"}));
    EXPECT_EQ(rows[1], (QStringList{"Provider=Harlow, Evelyn", "SiteInfections=0", "SiteCultures=1", "CVLInfections=0",
                                    "CVLCultures=0", "UrineCultures=0", "PBPostOps=0", "PBAspirations=0"}));
    EXPECT_EQ(rows[2], (QStringList{"Provider=Okafor, Daniel", "SiteInfections=1", "SiteCultures=0", "CVLInfections=0",
                                    "CVLCultures=0", "UrineCultures=1", "PBPostOps=0", "PBAspirations=0"}));
    const QStringList texts = Texts(all);
    EXPECT_LT(texts.indexOf("Adams, Ruth"), texts.indexOf("Harlow, Evelyn"));
    EXPECT_TRUE(texts.contains("Infection Control Summary"));
    EXPECT_TRUE(texts.contains("03/01/2024"));

    // One physician, one invoice type.
    TfmInfectionControlSumary okafor(nullptr, from, to, Okafor, 0);
    EXPECT_EQ(Rows(*okafor.cdsInfectionControlSummary).size(), 1);
    TfmInfectionControlSumary selfPay(nullptr, from, to, 0, 2);
    ASSERT_EQ(Rows(*selfPay.cdsInfectionControlSummary).size(), 1);
    EXPECT_EQ(Rows(*selfPay.cdsInfectionControlSummary).first().first(), "Provider=Okafor, Daniel");

    // A period without follow-ups: one empty row.
    TfmInfectionControlSumary none(nullptr, EncodeDate(2020, 1, 1), EncodeDate(2020, 1, 31), 0, 0);
    EXPECT_EQ(Rows(*none.cdsInfectionControlSummary),
              (QList<QStringList>{{"Provider=", "SiteInfections=0", "SiteCultures=0", "CVLInfections=0", "CVLCultures=0",
                                   "UrineCultures=0", "PBPostOps=0", "PBAspirations=0"}}));
    EXPECT_FALSE(Texts(none).isEmpty());
}

TEST_F(CaremonprintTest, SelectionDialogsGiveWholeMonthsQuartersAndYears)
{
    struct TCase
    {
        int Year, Index;   // month 0-11 or quarter 0-3
        TDateTime Start, End;
    };
    const TCase months[] = {{2024, 1, EncodeDate(2024, 2, 1), EncodeDate(2024, 2, 29)},
                            {2023, 11, EncodeDate(2023, 12, 1), EncodeDate(2023, 12, 31)},
                            {2023, 1, EncodeDate(2023, 2, 1), EncodeDate(2023, 2, 28)}};
    for (const TCase &c : months) {
        TfmSelectPhysicianMonth dlg;
        EXPECT_EQ(dlg.cbdbProvider->currentText(), "All");
        dlg.spYear->setValue(c.Year);
        dlg.cbMonth->setCurrentIndex(c.Index);
        dlg.btnOK->click();
        ASSERT_EQ(dlg.result(), int(mrOk));
        EXPECT_EQ(dlg.StartDate(), c.Start);
        EXPECT_EQ(dlg.EndDate(), c.End);
        EXPECT_EQ(dlg.ProviderPK(), 0);
    }
    const TCase quarters[] = {{2024, 0, EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 31)},
                              {2024, 1, EncodeDate(2024, 4, 1), EncodeDate(2024, 6, 30)},
                              {2024, 3, EncodeDate(2024, 10, 1), EncodeDate(2024, 12, 31)}};
    for (const TCase &c : quarters) {
        TfmSelectPhysicianQuater dlg;
        EXPECT_EQ(dlg.cbQuater->currentIndex(), (MonthOf(Date()) - 1) / 3);
        dlg.spYear->setValue(c.Year);
        dlg.cbQuater->setCurrentIndex(c.Index);
        dlg.cbdbProvider->setCurrentIndex(dlg.cbdbProvider->findData(Okafor));
        dlg.btnOK->click();
        EXPECT_EQ(dlg.StartDate(), c.Start);
        EXPECT_EQ(dlg.EndDate(), c.End);
        EXPECT_EQ(dlg.Quater(), c.Index + 1);
        EXPECT_EQ(dlg.ProviderPK(), Okafor);
    }
    TfmSelectPhysicianYear year;
    EXPECT_EQ(year.spYear->value(), YearOf(Date()));
    year.spYear->setValue(2024);
    year.btnOK->click();
    EXPECT_EQ(year.StartDate(), EncodeDate(2024, 1, 1));
    EXPECT_EQ(year.EndDate(), EncodeDate(2024, 12, 31));

    TfmBillingTypeSelect type;
    EXPECT_EQ(type.cbdbInvoiceType->currentText(), "[All]");
    type.btnOK->click();
    EXPECT_EQ(type.InvoiceTypePK(), 0);
}

TEST_F(CaremonprintTest, TheDateRangeNeedsAPhysicianAndRemembersItsDates)
{
    {
        TfmSelectPhysicianDateRange dlg;
        EXPECT_EQ(dlg.cbdbProvider->currentIndex(), -1);
        EXPECT_EQ(dlg.dteFrom->date(), QDate::currentDate());
        testsupport::ClearShown();
        dlg.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must select a Physician"});
        dlg.dteFrom->setDate(QDate(2024, 3, 1));
        dlg.dteTo->setDate(QDate(2024, 3, 31));
        dlg.btnCancel->click();
    }
    TfmSelectPhysicianDateRange again;
    EXPECT_EQ(again.dteFrom->date(), QDate(2024, 3, 1));
    EXPECT_EQ(again.dteTo->date(), QDate(2024, 3, 31));
    again.cbdbProvider->setCurrentIndex(again.cbdbProvider->findData(Harlow));
    again.btnOK->click();
    EXPECT_EQ(again.ProviderPK(), Harlow);
    EXPECT_EQ(again.DateTo(), EncodeDate(2024, 3, 31));
}

TEST_F(CaremonprintTest, RunSelectedReportNeedsTheReportsRight)
{
    Rights().CaremonReports1 = 0;
    testsupport::ClearShown();
    EXPECT_EQ(RunSelectedReport(nullptr), 0);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{PermissionDenied});

    // With it the picker comes; cancelled, nothing else does.
    Rights().CaremonReports1 = 1;
    OnModalOf<TfmBaseReportPicker>([](TfmBaseReportPicker &picker) {
        EXPECT_EQ(picker.windowTitle(), "Report Selection");
        EXPECT_EQ(picker.cbReports->count(), 4);
        EXPECT_EQ(picker.cbReports->itemText(2), "Quaterly Infection Control Summary");
        picker.btnCancel->click();
        return picker.result();
    });
    EXPECT_EQ(RunSelectedReport(nullptr), 0);
    EXPECT_EQ(ApplicationHandle(), nullptr);

    // The monthly summary: the month asked first; cancelled, no billing type and no report.
    OnModalOf<TfmBaseReportPicker>([](TfmBaseReportPicker &picker) {
        picker.cbReports->setCurrentIndex(1);
        picker.btnOK->click();
        return picker.result();
    });
    OnModalOf<TfmSelectPhysicianMonth>([](TfmSelectPhysicianMonth &month) {
        month.btnCancel->click();
        return month.result();
    });
    EXPECT_EQ(RunSelectedReport(nullptr), 0);
}

TEST_F(CaremonprintTest, WithoutATemplateOrTheDesignRightNothingPrints)
{
    Conn().ExecSQL("UPDATE RPT_ITEM SET TEMPLATE = NULL");
    TfmInfectionControlByPhysician report(nullptr, Harlow, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31));
    testsupport::ClearShown();
    EndTemplateReport(report, true);   // the designer asked for by a user without the design right
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{ReportTemplateMissingText});
}

TEST_F(CaremonprintTest, ThePreviewPrintsOnlyForTheHardCopyRight)
{
    for (int level : {1, 2}) {
        Rights().CaremonReportHardCopy = level;
        const std::unique_ptr<TReportPreviewForm> preview = CreatePreviewForm();
        ASSERT_NE(dynamic_cast<TMyPreviewPlugin *>(preview.get()), nullptr);
        EXPECT_EQ(preview->CanPrint(), level == 2);
        EXPECT_EQ(preview->Preview()->Action(TReportPreview::paPrint)->isVisible(), level == 2);
        EXPECT_EQ(preview->Preview()->Action(TReportPreview::paExportPdf)->isVisible(), level == 2);
    }
}

TEST_F(CaremonprintTest, TheQualityProgramFindsTheLibrarysExportsBesideIt)
{
    class TProbe : public TReportLibrary
    {
    public:
        using TReportLibrary::TReportLibrary;
        bool Has(const char *AName) { return FindExport(AName) != nullptr; }
    };
    TProbe library(TReportLibrary::LibraryPathIn("Caremonprint", QCoreApplication::applicationDirPath()));
    ASSERT_TRUE(library.LibraryLoaded()) << library.ErrorMessage().toStdString();
    for (const char *name : {"DBConnect", "DBDisconnect", "RunSelectedReport"}) EXPECT_TRUE(library.Has(name)) << name;
}
