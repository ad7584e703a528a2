#include "LedgerprintTestHelpers.h"
#include "ClientDataSet.h"
#include "Demo.h"
#include "ReportLayout.h"
#include "TdmMain.h"
#include "TfmClaimReport.h"
#include "TfmClaimTypes.h"
#include "TfmNewTemplateName.h"
#include "TfmUnsentClaims.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <gtest/gtest.h>

extern "C" int32_t RunTransmissionReport(int32_t TransmisisonPK);
extern "C" int32_t GetUnsentClaims(void *AppHandle, int32_t ClaimType);
extern "C" int32_t PrintClaim(void *AAppHandle, int32_t AClaimPK, int32_t AClaimType);

class ClaimReportsTest : public TLedgerprintDbTest
{
protected:
    // Two payers: Acme with two plans, Zenith with one; one claim per patient.
    int MakeTransmission(const QString &AVersion)
    {
        const int provider = AddProvider("BP1", "Lakeside Surgery");
        const int acmeGold = AddPlan("Acme Health", "Acme Gold");
        const int acmeSilver = Insert("INSURANCEPLAN", "INSURANCEPLANPK",
                                      {{"INSURANCEPK", Conn().ExecScalar("SELECT INSURANCEPK FROM INSURANCEPLAN WHERE "
                                                                         "INSURANCEPLANPK = :P",
                                                                         {{"P", acmeGold}})
                                                           .toInt()},
                                       {"DESCRIPT", "Acme Silver"}});
        const int zenith = AddPlan("Zenith Mutual", "Zenith Basic");
        const int transmission =
            Insert("TRANSMISSION", "TRANSMISSIONPK",
                   {{"VERSIONCODE", AVersion}, {"INT_GROUP_TIME", DateTimeValue(EncodeDateTime(2016, 3, 1, 14, 30, 0, 0))}});
        int n = 0;
        for (const auto &[plan, amount] : std::vector<std::pair<int, double>>{
                 {acmeGold, 100}, {acmeGold, 50}, {acmeSilver, 25.5}, {zenith, 1000}}) {
            const int patient = AddPatient(QString("Pat%1").arg(++n), "Ann");
            const int admission = AddAdmission(patient, EncodeDate(2016, 2, n));
            const int invoice = AddInvoice(admission, patient, provider, QString("INV%1").arg(n), EncodeDate(2016, 2, n),
                                           Currency::FromDouble(amount));
            const int claim = AddClaim(invoice, plan, 0, Currency::FromDouble(amount), true);
            Insert("PCLAIMTRANSMISSION", "PCLAIMTRANSMISSIONPK", {{"PCLAIMPK", claim}, {"TRANSMISSIONPK", transmission}});
        }
        return transmission;
    }
};

TEST_F(ClaimReportsTest, TransmissionReportGroupsByPayerAndPlanWithTotals)
{
    const int transmission = MakeTransmission("004010X098A1");
    const auto texts = CapturePreview();
    EXPECT_EQ(RunTransmissionReport(transmission), 1);
    const QString all = texts->join("|");
    EXPECT_TRUE(texts->contains("Transmission Report"));
    EXPECT_TRUE(texts->contains("Transmission Type: Professional"));
    EXPECT_TRUE(texts->contains("Trasmission Date " + DateTimeText(EncodeDateTime(2016, 3, 1, 14, 30, 0, 0))));
    // Plan totals, payer totals and the grand total.
    EXPECT_TRUE(all.contains("Acme Gold|Service/AdmitDate")) << all.toStdString();
    EXPECT_TRUE(texts->contains("$150.00"));    // Acme Gold
    EXPECT_TRUE(texts->contains("$25.50"));     // Acme Silver
    EXPECT_TRUE(texts->contains("$175.50"));    // Acme Health
    EXPECT_TRUE(texts->contains("$1,000.00"));  // Zenith
    EXPECT_TRUE(texts->contains("$1,175.50"));  // the transmission
    EXPECT_EQ(texts->count("Totoal For"), 2);
    EXPECT_TRUE(texts->contains("Pat1, Ann"));
}

TEST_F(ClaimReportsTest, TransmissionTypeFollowsTheVersionCode)
{
    EXPECT_EQ(TransmissionTypeText("004010X096A1"), "Transmission Type: Institutional");
    EXPECT_EQ(TransmissionTypeText(" 004010X098A1 "), "Transmission Type: Professional");
    EXPECT_EQ(TransmissionTypeText("005010X223A2"), "Transmission Type: Institutional");
    EXPECT_EQ(TransmissionTypeText("005010X222A1"), "Transmission Type: Professional");
    EXPECT_EQ(TransmissionTypeText("XYZ"), "");
}

TEST_F(ClaimReportsTest, TransmissionWithoutClaimsPrintsNoValues)
{
    const auto texts = CapturePreview();
    EXPECT_EQ(RunTransmissionReport(999), 1);
    EXPECT_TRUE(texts->contains("Transmission Report"));
    EXPECT_FALSE(texts->join("|").contains("Transmission Type:"));
    EXPECT_TRUE(texts->contains("$0.00"));
}

TEST_F(ClaimReportsTest, UnsentListsOnlyUnsubmittedClaimsOfTheKind)
{
    const int provider = AddProvider("BP1", "Smith", "John");
    const int plan = AddPlan("Acme Health", "Acme Gold");
    const int patient = AddPatient("Doe ", "Jane");
    const int admission = AddAdmission(patient, EncodeDate(2016, 2, 3));
    const int invoice = AddInvoice(admission, patient, provider, "INV1", EncodeDate(2016, 2, 3), Currency(80));
    const int professional = AddClaim(invoice, plan, 0, Currency(80));
    AddClaim(invoice, plan, 0, Currency(70), true);   // sent
    const int voided = AddClaim(invoice, plan, 0, Currency(65));
    Conn().ExecSQL("UPDATE PCLAIM SET VOIDED = 'T' WHERE PCLAIMPK = :K", {{"K", voided}});   // never to be sent
    const int institutional = AddClaim(invoice, plan, 1, Currency(60));

    TfmUnsentClaims form;
    form.SetClaimType(0);
    EXPECT_EQ(form.gbUnsentClaims->title(), "Professional Claims");
    form.LoadClaims();
    ASSERT_EQ(form.cdsClaim->RecordCount(), 1);
    EXPECT_EQ(form.cdsClaim->FieldByName("PCLAIMPK").AsInteger(), professional);
    EXPECT_EQ(form.cdsClaim->FieldByName("PATIENTNAME").AsString(), "Doe, Jane");
    EXPECT_EQ(form.cdsClaim->FieldByName("BillingProvider").AsString(),
              FormatPersonName("Smith", "John", QString()));

    form.SetClaimType(1);
    EXPECT_EQ(form.gbUnsentClaims->title(), "Institutional Claims");
    form.LoadClaims();
    ASSERT_EQ(form.cdsClaim->RecordCount(), 1);
    EXPECT_EQ(form.cdsClaim->FieldByName("PCLAIMPK").AsInteger(), institutional);

    const auto texts = CapturePreview();
    form.btnPrintClick();
    EXPECT_TRUE(texts->contains("Unsent Institutional Claims"));
    EXPECT_TRUE(texts->contains("Doe, Jane"));
    EXPECT_TRUE(texts->contains("$60.00"));
}

TEST_F(ClaimReportsTest, EmptyUnsentListPrintsItsTitleAndTheExportAnswersTheModalResult)
{
    testsupport::OnModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmUnsentClaims &>(d);
        form.LoadClaims();
        EXPECT_EQ(form.cdsClaim->RecordCount(), 0);
        const auto texts = CapturePreview();
        form.btnPrintClick();
        EXPECT_TRUE(texts->contains("Unsent Professional Claims"));
        return int(mrCancel);
    });
    EXPECT_EQ(GetUnsentClaims(nullptr, 0), mrCancel);
}

namespace {

// The texts the start-up log gained since the mark ("<date> <time>: <text>" a line).
QStringList LogLinesSince(qint64 AMark)
{
    QFile log(StartupLogFileName());
    if (!log.open(QIODevice::ReadOnly)) return {};
    log.seek(AMark);
    QStringList lines;
    for (const QString &line : QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts))
        lines << line.mid(line.indexOf(": ") + 2);
    return lines;
}

qint64 LogMark() { return QFileInfo(StartupLogFileName()).size(); }

// The lines the export itself writes (the print form logs its own).
QStringList ChooserLines(QStringList ALines)
{
    ALines.removeIf([](const QString &l) { return !l.startsWith("Claim Types") && !l.startsWith("Exption"); });
    return ALines;
}

} // namespace

class PrintClaimTest : public TLedgerprintDbTest
{
protected:
    void SetUp() override
    {
        TLedgerprintDbTest::SetUp();
        LoadDemoData(Conn());
        Rights().BillingReports = 2;
        Rights().ManageClaimTemplates = 2;
    }
    // A demo claim of the kind with service lines.
    int DemoClaim(int AX12Type)
    {
        return Conn()
            .ExecScalar("SELECT MIN(PCLAIM.PCLAIMPK) FROM PCLAIM INNER JOIN SERVICEPCLAIM ON SERVICEPCLAIM.PCLAIMPK = "
                        "PCLAIM.PCLAIMPK WHERE PCLAIM.X12TYPE = :T",
                        {{"T", AX12Type}})
            .toInt();
    }
};

// The claim print export: the chooser decides; a cancelled or failing chooser prints nothing and is only logged;
// a stored CMS-1500 template prints the claim; a new UB-04 template opens the designer.
TEST_F(PrintClaimTest, PrintsThroughTheChosenTemplateAndLogsTheChooser)
{
    const int professional = DemoClaim(0), hospital = DemoClaim(1);
    ASSERT_GT(professional, 0);
    ASSERT_GT(hospital, 0);
    const int stored = Conn()
                           .ExecScalar("SELECT MIN(RPTITEMPK) FROM RPT_ITEM INNER JOIN RPT_FOLDER ON "
                                       "RPT_FOLDER.FOLDERPK = RPT_ITEM.FOLDERPK WHERE RPT_FOLDER.FOLDERTYPE = 'PCLAIM'")
                           .toInt();
    ASSERT_GT(stored, 0);
    const QString patient = Conn()
                                .ExecScalar("SELECT PATIENT.LNAME FROM PCLAIM INNER JOIN TX ON TX.TRANSACTIONPK = "
                                            "PCLAIM.TRANSACTIONPK INNER JOIN PATIENT ON PATIENT.PATIENTPK = "
                                            "TX.PATIENTPK WHERE PCLAIM.PCLAIMPK = :K",
                                            {{"K", professional}})
                                .toString();

    // Cancelled: the first line only.
    qint64 mark = LogMark();
    QStringList opened;
    testsupport::OnModal([&](QDialog &d) {
        opened << d.metaObject()->className();
        return int(mrCancel);
    });
    EXPECT_EQ(PrintClaim(nullptr, professional, 0), 1);
    EXPECT_EQ(opened, QStringList{"TfmClaimTypes"});
    EXPECT_EQ(ChooserLines(LogLinesSince(mark)), QStringList{"Claim Types Form Created."});

    // The chooser fails: logged, not shown, nothing printed.
    mark = LogMark();
    testsupport::OnModal([](QDialog &) -> int { throw std::runtime_error("no folder"); });
    EXPECT_EQ(PrintClaim(nullptr, professional, 0), 1);
    EXPECT_EQ(ChooserLines(LogLinesSince(mark)),
              (QStringList{"Claim Types Form Created.", "Exption in Print Claim: no folder"}));
    EXPECT_TRUE(testsupport::ShownTexts().isEmpty());

    // The stored CMS-1500 template prints the claim.
    mark = LogMark();
    testsupport::OnModal([&](QDialog &d) {
        auto &chooser = dynamic_cast<TfmClaimTypes &>(d);
        EXPECT_TRUE(chooser.cdsTemplates->Locate("RPTITEMPK", TValue(stored)));
        chooser.btnOKClick();
        return chooser.result();
    });
    const auto texts = CapturePreview();
    EXPECT_EQ(PrintClaim(nullptr, professional, 0), 1);
    EXPECT_TRUE(texts->join("|").contains(patient, Qt::CaseInsensitive)) << texts->join("|").toStdString();
    EXPECT_EQ(ChooserLines(LogLinesSince(mark)), (QStringList{"Claim Types Form Created.", "Claim Types Form Created "}));

    // A new UB-04 template: named in the chooser, then designed; only the CMS-1500 form logs its creation.
    mark = LogMark();
    QString designer;
    testsupport::OnModal([&](QDialog &d) {
        auto &chooser = dynamic_cast<TfmClaimTypes &>(d);
        chooser.ckbCreateNew->setChecked(true);
        chooser.ckbCreateNewClick();
        chooser.btnOKClick();
        return chooser.result();
    });
    testsupport::OnModal([](QDialog &d) {
        auto &ask = dynamic_cast<TfmNewTemplateName &>(d);
        ask.ebName->setText("New UB");
        ask.btnOKClick();
        return ask.result();
    });
    testsupport::OnModal([&](QDialog &d) {
        designer = d.windowTitle();
        return int(mrCancel);
    });
    EXPECT_EQ(PrintClaim(nullptr, hospital, 1), 1);
    EXPECT_EQ(designer, "Report Editor");
    EXPECT_EQ(ChooserLines(LogLinesSince(mark)), QStringList{"Claim Types Form Created."});
}
