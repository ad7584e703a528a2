// The paper claim forms: template rows and folders, the coverage choice, and the box values of the CMS-1500
// and UB-04 forms computed from stored claims.

#include "AccountTestData.h"
#include "ClientDataSet.h"
#include "TRadioGroup.h"
#include "TfmClaimTypes.h"
#include "TfmHCFA1500.h"
#include "TfmHospitalClaim.h"
#include "TfmNewTemplateName.h"
#include "TfmSelectInsurance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <cmath>
#include <QLineEdit>

static void InitDemoTemplates() { Q_INIT_RESOURCE(schema); }

namespace {

// Every field a template's text boxes print is one the form hands to the report.
void ExpectFieldsKnown(const TReport &report, const TReportBody &body, const QString &inherited)
{
    const QString pipelineName = body.Pipeline.isEmpty() ? inherited : body.Pipeline;
    auto check = [&](const TReportBand &band, auto &&self) -> void {
        for (const TReportComponent &c : band.Components) {
            const QString name = c.Pipeline.isEmpty() ? pipelineName : c.Pipeline;
            if (c.Kind == TComponentKind::SubReport) ExpectFieldsKnown(report, c.SubBody(), name);
            if (c.Field.isEmpty()) continue;
            TReportPipelinePtr pipeline = report.DataPipeline(name);
            ASSERT_NE(pipeline, nullptr) << name.toStdString();
            pipeline->Open();
            EXPECT_GE(pipeline->FieldIndex(c.Field), 0) << c.Field.toStdString();
        }
        for (const TReportBand &child : band.Children) self(child, self);
    };
    check(body.Title, check);
    check(body.Detail, check);
    check(body.Summary, check);
    for (const TReportGroup &g : body.Groups) {
        check(g.Header, check);
        check(g.Footer, check);
    }
    if (inherited == "MainReportData") check(report.Template.PageFooter, check);
}

// The printed forms' grid: 10 characters per inch, 6 lines per inch.
constexpr double GridColumn = 2.54, GridLine = 25.4 / 6;

// Every value lies on the grid, inside the page, and overprints no other.
void ExpectOnTheFormGrid(const TReportDocument &doc, const QString &form)
{
    const auto onGrid = [](double mm, double step) { return std::abs(mm / step - std::round(mm / step)) < 0.001; };
    for (const TReportPage &page : doc.Pages) {
        std::vector<const TDrawOp *> texts;
        for (const TDrawOp &op : page.Ops)
            if (op.Kind == TDrawKind::Text) texts.push_back(&op);
        for (const TDrawOp *op : texts) {
            const QString where = form + " " + op->Component;
            EXPECT_TRUE(onGrid(op->Rect.left(), GridColumn) && onGrid(op->Rect.width(), GridColumn)) << where.toStdString();
            EXPECT_TRUE(onGrid(op->Rect.top(), GridLine)) << where.toStdString() << " at " << op->Rect.top();
            EXPECT_NEAR(op->Rect.height(), GridLine, 0.001) << where.toStdString();
            EXPECT_LE(op->Rect.right(), 215.9 + 0.001) << where.toStdString();
            EXPECT_LE(op->Rect.bottom(), 279.4 + 0.001) << where.toStdString();
        }
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const QRectF both = texts[i]->Rect.intersected(texts[j]->Rect);
                EXPECT_TRUE(both.width() < 0.001 || both.height() < 0.001)
                    << (form + ": " + texts[i]->Component + " overprints " + texts[j]->Component).toStdString();
            }
    }
}

// The line and column (from 1) a component's value starts at on the first page; 0, 0 when it printed nothing.
std::pair<int, int> GridPlace(const TReportDocument &doc, const QString &component, QString *text = nullptr)
{
    for (const TDrawOp &op : doc.Pages.at(0).Ops)
        if (op.Kind == TDrawKind::Text && op.Component == component) {
            if (text) *text = op.Text;
            return {int(std::lround(op.Rect.top() / GridLine)) + 1, int(std::lround(op.Rect.left() / GridColumn)) + 1};
        }
    return {0, 0};
}

struct TGridBox
{
    const char *Component;
    int Line, Column;
};

void ExpectBoxes(const TReportDocument &doc, std::initializer_list<TGridBox> boxes)
{
    for (const auto &b : boxes)
        EXPECT_EQ(GridPlace(doc, b.Component), std::make_pair(b.Line, b.Column)) << b.Component;
}

// Stores a demo layout into the form's template row and loads it.
void LoadDemoTemplate(TfmBaseClaimPrint &form, const QString &file)
{
    QFile layout(":/database/demo/templates/" + file);
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly)) << file.toStdString();
    form.cdsItems->Edit();
    form.cdsItems->FieldByName("TEMPLATE").SetAsBytes(layout.readAll());
    form.cdsItems->Post();
    ASSERT_TRUE(form.LoadReportFromTemplate(form.ReportName()));
}

class TClaimPrintDbTest : public TAccountDbTest
{
protected:
    void SetUp() override
    {
        TAccountDbTest::SetUp();
        Rights().BillingReports = 2;
        Self = Insert("RELATIONSHIP", "RELATIONSHIPPK", {{"EDIID", "18"}, {"DESCRIPT", "Self"}});
        Patient = AddPatient("Smith", "Anna", "A100", {{"MARITAL", 5}, {"GENDER", "F"}});
        Primary = AddCoverage(Patient, "Acme Health", &Payer);
        Secondary = AddCoverage(Patient, "Beta Care");
        Conn().ExecSQL("UPDATE INSURANCEHISTORY SET RELATIONSHIPPK=:R, PRIMARYLAST='Smith', PRIMARYFIRST='Anna'",
                       {{"R", Self}});
        Conn().ExecSQL("UPDATE INSURANCEHISTORY SET PRIMARYLAST='Smith', PRIMARYFIRST='Bob', HCFA1500TYPE=4 "
                       "WHERE INSURANCEHISTORYPK=:K", {{"K", Secondary}});
        Plan = Scalar("SELECT INSURANCEPLANPK FROM INSURANCEHISTORY WHERE INSURANCEHISTORYPK=:K", {{"K", Primary}}).toInt();
        Visit = AddAdmission(Patient, EncodeDateTime(2024, 1, 5, 7, 30, 0, 0), 0,
                             {{"INSURANCEHISTORYPK", Primary}, {"PROVIDERPK", Physician},
                              {"DISCHARGEDATE", DateTimeValue(EncodeDateTime(2024, 1, 8, 14, 0, 0, 0))}});
        Invoice = AddInvoice(Patient, Visit, "00000000000000000123", EncodeDate(2024, 1, 5), Currency(100),
                             {{"BILLINGPROVIDERPK", Provider}});
    }
    int AddClaim(int x12Type, const TParamValues &extra = {})
    {
        return Insert("PCLAIM", "PCLAIMPK",
                      Merged({{"TRANSACTIONPK", Invoice}, {"INSURANCEPLANPK", Plan}, {"X12TYPE", x12Type},
                              {"CLAIMAMOUNT", Currency(250)}, {"PATIENTPAID", Currency(40)}, {"VOIDED", "F"}},
                             extra));
    }
    int AddLine(int claim, int lineNo, const TParamValues &extra = {})
    {
        return Insert("SERVICEPCLAIM", "SERVICEPCLAIMPK",
                      Merged({{"PCLAIMPK", claim}, {"CLAIMLINENO", lineNo},
                              {"SERVICEDATE", DateTimeValue(EncodeDate(2024, 1, 5))}},
                             extra));
    }
    template <typename TForm> std::unique_ptr<TForm> Print(int claim, int reportPK = -1, const QString &name = "Std",
                                                           bool createNew = false, int createFrom = -1)
    {
        return std::make_unique<TForm>(nullptr, reportPK, name, claim, createNew, createFrom, 2);
    }
    void SetSecondary() { Conn().ExecSQL("UPDATE ADMISSION SET SECINSURANCEPK=:S", {{"S", Secondary}}); }

    int Self = 0, Patient = 0, Primary = 0, Secondary = 0, Payer = 0, Plan = 0, Visit = 0, Invoice = 0;
};

TEST_F(TClaimPrintDbTest, ProfessionalFormGroupsLinesAndFillsBoxes)
{
    const int claim = AddClaim(0, {{"RELATEDCAUSES", "AA::OA:OH"},
                                   {"DIAGCODES", "HI*ABK:R05*ABF:J189~"},
                                   {"PROVIDERACCEPTCODE", "A"}});
    for (int line = 1; line <= 7; ++line)
        AddLine(claim, line, {{"PROCEDUREID", line == 7 ? ":G0121:RT" : "HC:99213:25"}, {"DIAGPRECEDENCE", line == 2 ? "2" : ""}});
    auto form = Print<TfmHCFA1500>(claim);
    TClientDataSet &ds = *form->cdsClaim;
    ASSERT_EQ(ds.RecordCount(), 7);
    ds.SetIndexFieldNames("CLAIMLINENO");
    QList<int> groups;
    for (ds.First(); !ds.Eof(); ds.Next()) groups << ds.FieldByName("RptLineGroup").AsInteger();
    EXPECT_EQ(groups, (QList<int>{0, 0, 0, 0, 0, 1, 1}));
    ds.First();
    EXPECT_EQ(ds.FieldByName("AutoAccidentYes").AsString(), "X");
    EXPECT_EQ(ds.FieldByName("WorkAccidentNo").AsString(), "X");
    EXPECT_EQ(ds.FieldByName("OtherAccidentYes").AsString(), "X");
    EXPECT_EQ(ds.FieldByName("AccidentState").AsString(), "OH");
    EXPECT_EQ(ds.FieldByName("ICDIndicator").AsString(), "0");
    EXPECT_EQ(ds.FieldByName("Diag2").AsString(), "J18.9");
    EXPECT_EQ(ds.FieldByName("ProcCode").AsString(), "99213");
    EXPECT_EQ(ds.FieldByName("Mod1").AsString(), "25");
    EXPECT_EQ(ds.FieldByName("ProcDiag").AsString(), "R05");
    EXPECT_EQ(ds.FieldByName("ClaimBal").AsCurrency(), Currency(210));
    EXPECT_EQ(ds.FieldByName("AssignYes").AsString(), "X");
    EXPECT_EQ(ds.FieldByName("RelateSelf").AsString(), "X");
    EXPECT_EQ(ds.FieldByName("PatientFemale").AsString(), "X");
    EXPECT_EQ(ds.FieldByName("HospFromDate").AsString(), "01 05 24");
    EXPECT_EQ(ds.FieldByName("BirthDate").AsString(), "");   // no date of birth: printed empty, not 1899
    EXPECT_EQ(ds.FieldByName("ServiceFacilityCityState").AsString(), "");   // no facility address, no lone comma
    ds.Next();
    EXPECT_EQ(ds.FieldByName("ProcDiag").AsString(), "J189");
    // A code stored without its qualifier is still split at its separators.
    ds.Last();
    EXPECT_EQ(ds.FieldByName("ProcCode").AsString(), "G0121");
    EXPECT_EQ(ds.FieldByName("Mod1").AsString(), "RT");
    // The template row was made in the professional folder, without a layout yet.
    EXPECT_EQ(Count("RPT_FOLDER", "FOLDERTYPE='PCLAIM'"), 1);
    EXPECT_EQ(Count("RPT_ITEM", "DESCRIPT='Std' AND ITEMTYPE=2"), 1);
    EXPECT_FALSE(form->LoadReportFromTemplate(form->ReportName()));
}

TEST_F(TClaimPrintDbTest, SecondaryCoverageReplacesPayerAndSubscriberOnEveryLine)
{
    SetSecondary();
    const int claim = AddClaim(0);
    AddLine(claim, 1);
    AddLine(claim, 2);
    testsupport::OnModal([](QDialog &d) {
        auto &dialog = dynamic_cast<TfmSelectInsurance &>(d);
        EXPECT_EQ(dialog.rgInsType->Items(), (QStringList{"Primary(Acme Health)", "Secondary(Beta Care)"}));
        dialog.rgInsType->SetItemIndex(1);
        dialog.btnOKClick();
        return mrOk;
    });
    auto form = Print<TfmHCFA1500>(claim);
    EXPECT_EQ(form->SelectedInsurance(), Secondary);
    TClientDataSet &ds = *form->cdsClaim;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        EXPECT_EQ(ds.FieldByName("BILLINGNAME").AsString(), "Beta Care");
        EXPECT_EQ(ds.FieldByName("SubscriberName").AsString(), "Smith, Bob");
        EXPECT_EQ(ds.FieldByName("TypeGRP").AsString(), "X");
    }
    // Nothing of the copy reaches the database.
    EXPECT_EQ(Scalar("SELECT INSURANCEHISTORYPK FROM ADMISSION WHERE ADMISSIONPK=:K", {{"K", Visit}}).toInt(), Primary);

    // Closed without OK: the primary coverage, no copy.
    testsupport::OnModal([](QDialog &) { return mrCancel; });
    auto primary = Print<TfmHCFA1500>(claim, -1, "Std");
    EXPECT_EQ(primary->SelectedInsurance(), Primary);
    EXPECT_EQ(primary->cdsClaim->FieldByName("BILLINGNAME").AsString(), "Acme Health");
}

TEST_F(TClaimPrintDbTest, NewTemplateCopiesTheBaseLayoutOrFailsWithoutWriting)
{
    const int claim = AddClaim(0);
    AddLine(claim, 1);
    auto base = Print<TfmHCFA1500>(claim, -1, "Base");
    base->cdsItems->Edit();
    base->cdsItems->FieldByName("TEMPLATE").SetAsBytes(base->rptReport.SaveTemplate());
    base->cdsItems->Post();
    const int baseKey = base->cdsItems->FieldByName("RPTITEMPK").AsInteger();

    auto copy = Print<TfmHCFA1500>(claim, -1, "Copy", true, baseKey);
    EXPECT_TRUE(copy->LoadReportFromTemplate(copy->ReportName()));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RPT_ITEM WHERE DESCRIPT='Copy' AND TEMPLATE IS NOT NULL").toInt(), 1);

    const int before = Count("RPT_ITEM", "1=1");
    EXPECT_THROW(Print<TfmHCFA1500>(claim, -1, "Bad", true, 99999), std::exception);
    EXPECT_EQ(Count("RPT_ITEM", "1=1"), before);

    // An existing template is used as it is.
    auto again = Print<TfmHCFA1500>(claim, baseKey, "Base");
    EXPECT_EQ(Count("RPT_ITEM", "1=1"), before);
    EXPECT_TRUE(again->LoadReportFromTemplate(again->ReportName()));
}

TEST_F(TClaimPrintDbTest, InstitutionalFormComputesBoxesAndTotalLine)
{
    Insert("REVENUECODE", "REVENUECODEPK", {{"CODE", "0250"}, {"DESCRIPT", "Pharmacy"}});
    const int claim = AddClaim(1, {{"SHOWTOTAL", "T"}, {"PRINTPOA", "T"}, {"POA", "K3*POAYN~"},
                                   {"SERVICELOCATION", "13:A:1"}, {"CLAIMCODES", "CL1*1*7*01~"},
                                   {"DIAGCODES", "HI*ABK:R0512*ABJ:R05~"}, {"OTHERDIAGS", "HI*ABF:J189~"},
                                   {"OCCURRENCESPAN", "HI*BI:70:RD8:20240101-20240103*BI:71:RD8:20240104-20240106~"},
                                   {"SUPP_NM1", "NM1*71*1*House*Greg****XX*1234567893~"}});
    AddLine(claim, 1, {{"REVENUECODE", "0250"}, {"BUNDLEDITEM", "T"}, {"HCPCS", "J1234"}, {"PROCEDUREID", ":J1234"}});
    AddLine(claim, 2, {{"REVENUECODE", "0120"}, {"UNITCOST", Currency(900)}, {"QUANTITY", 2},
                       {"TAXAMOUNT", Currency(5)}});
    auto form = Print<TfmHospitalClaim>(claim);
    TClientDataSet &c = *form->cdsClaim;
    ASSERT_EQ(c.RecordCount(), 1);
    EXPECT_EQ(c.FieldByName("TypeOfBill").AsString(), "131");
    EXPECT_EQ(c.FieldByName("MaritalStatus").AsString(), "U");
    EXPECT_EQ(c.FieldByName("AdmitType").AsString(), "1");
    EXPECT_EQ(c.FieldByName("PatientStatus").AsString(), "01");
    EXPECT_EQ(c.FieldByName("AdmitHour").AsString(), "07");
    EXPECT_EQ(c.FieldByName("DischargeHour").AsString(), "14");
    // Codes are padded to seven characters before the indicator.
    EXPECT_EQ(c.FieldByName("PrincipalDiag").AsString(), "R05.12 Y");
    EXPECT_EQ(c.FieldByName("Diag2").AsString(), "J18.9  N");
    EXPECT_EQ(c.FieldByName("SpanFrom2").AsString(), "010424");
    EXPECT_EQ(c.FieldByName("SpanTo2").AsString(), "010624");
    EXPECT_EQ(c.FieldByName("ProcCodeMethod").AsString(), "9");
    EXPECT_EQ(c.FieldByName("PrimaryProc").AsString(), "");
    EXPECT_EQ(c.FieldByName("Attending").AsString(), "House, Greg");
    EXPECT_EQ(c.FieldByName("MRN").AsString(), QString("%1-ANN-%2").arg(Patient).arg(Visit));

    // The lines by revenue code, the 0001 total line last as the form requires.
    TClientDataSet &l = *form->cdsClaimLines;
    ASSERT_EQ(l.RecordCount(), 3);
    l.First();
    EXPECT_EQ(l.FieldByName("HCRT").AsString(), "900.00");
    EXPECT_EQ(l.FieldByName("TotalCost").AsCurrency(), Currency(1805));
    l.Next();
    EXPECT_EQ(l.FieldByName("HCRT").AsString(), "J1234");
    EXPECT_EQ(l.FieldByName("Descr").AsString(), "Pharmacy");
    l.Next();
    EXPECT_EQ(l.FieldByName("REVENUECODE").AsString(), "0001");
    EXPECT_EQ(l.FieldByName("Descr").AsString(), "TOTAL CHARGE");
    EXPECT_EQ(l.FieldByName("AMTCLAIMED").AsCurrency(), Currency(250));
    EXPECT_EQ(l.FieldByName("PrintDate").AsString(), "010824");
    EXPECT_EQ(Count("SERVICEPCLAIM", "PCLAIMPK=:K", {{"K", claim}}), 2);
    EXPECT_EQ(Count("RPT_FOLDER", "FOLDERTYPE='ICLAIM'"), 1);
}

TEST_F(TClaimPrintDbTest, ChooserListsTheKindsTemplatesAndChecksTheChoice)
{
    Rights().ManageClaimTemplates = 1;
    TfmClaimTypes viewer(nullptr, 1, 1);
    EXPECT_EQ(Count("RPT_FOLDER", "FOLDERTYPE IN ('PCLAIM','ICLAIM')"), 2);
    EXPECT_FALSE(viewer.pnEditOptions->isVisibleTo(&viewer));
    EXPECT_FALSE(viewer.ppmTemplatesPopup());
    EXPECT_EQ(viewer.cbdbClaimType->currentText(), "Hospital Claims");
    viewer.btnOKClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{SelectTemplateText});

    const int hospital = Scalar("SELECT FOLDERPK FROM RPT_FOLDER WHERE FOLDERTYPE='ICLAIM'").toInt();
    const int professional = Scalar("SELECT FOLDERPK FROM RPT_FOLDER WHERE FOLDERTYPE='PCLAIM'").toInt();
    const int ub = Insert("RPT_ITEM", "RPTITEMPK", {{"FOLDERPK", hospital}, {"DESCRIPT", "UB"}, {"ITEMTYPE", 2}});
    Insert("RPT_ITEM", "RPTITEMPK", {{"FOLDERPK", professional}, {"DESCRIPT", "HCFA"}, {"ITEMTYPE", 2}});

    TfmClaimTypes chooser(nullptr, 1, 2);
    EXPECT_EQ(chooser.cdsTemplates->RecordCount(), 1);
    chooser.ckbCreateNew->setChecked(true);
    chooser.ckbCreateNewClick();
    chooser.ckbStartWith->setChecked(true);
    testsupport::OnModal([](QDialog &d) {
        auto &ask = dynamic_cast<TfmNewTemplateName &>(d);
        ask.ebName->setText("   ");
        ask.btnOKClick();   // refused, stays open
        ask.ebName->setText(" Mine ");
        ask.btnOKClick();
        return d.result();
    });
    chooser.btnOKClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), EnterTemplateNameText);
    EXPECT_TRUE(chooser.CreateNew());
    EXPECT_TRUE(chooser.UseSelected());
    EXPECT_EQ(chooser.SelectedTemplate(), ub);
    EXPECT_EQ(chooser.ReportName(), "Mine");

    // Rename to the same name writes nothing; Delete asks first.
    testsupport::OnModal([](QDialog &) { return mrCancel; });
    chooser.miRenameClick();
    EXPECT_EQ(Count("RPT_ITEM", "DESCRIPT='UB'"), 1);
    testsupport::Answer(mrYes);
    chooser.ppmiDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Delete Claim Template UB?");
    EXPECT_EQ(Count("RPT_ITEM", "RPTITEMPK=:K", {{"K", ub}}), 0);
}

TEST_F(TClaimPrintDbTest, DemoTemplatesPrintTheFormsFields)
{
    InitDemoTemplates();
    const int professional = AddClaim(0);
    AddLine(professional, 1, {{"PROCEDUREID", "HC:99213"}});
    const int institutional = AddClaim(1, {{"SHOWTOTAL", "T"}});
    AddLine(institutional, 1, {{"REVENUECODE", "0250"}});
    struct Case { QString file; std::function<std::unique_ptr<TfmBaseClaimPrint>()> make; };
    for (const Case &c : {Case{"1-CMS1500.json", [&] { return std::unique_ptr<TfmBaseClaimPrint>(Print<TfmHCFA1500>(professional)); }},
                          Case{"2-UB04.json", [&] { return std::unique_ptr<TfmBaseClaimPrint>(Print<TfmHospitalClaim>(institutional)); }}}) {
        auto form = c.make();
        ASSERT_NO_FATAL_FAILURE(LoadDemoTemplate(*form, c.file));
        ExpectFieldsKnown(form->rptReport, form->rptReport.Template.Body, "MainReportData");
        const auto document = form->rptReport.Generate();
        EXPECT_GE(document->PageCount(), 1) << c.file.toStdString();
    }
}

TEST_F(TClaimPrintDbTest, DemoTemplatesLayEveryValueInItsBoxOfThePrintedForm)
{
    InitDemoTemplates();
    Conn().ExecSQL("UPDATE PATIENT SET ADD1='12 Orchard Lane', CITY='Springfield', STATE='IL', POSTCODE='62704', "
                   "DOB=:D", {{"D", DateTimeValue(EncodeDate(1948, 3, 14))}});
    Conn().ExecSQL("UPDATE BILLINGPROVIDER SET ADD1='100 Main Street', CITY='Springfield', STATE='IL', "
                   "POSTALCODE='62701', NPI='1234567893', IDCODE='123456789'");
    Conn().ExecSQL("UPDATE INSURANCEHISTORY SET HCFA1500TYPE=4, PRIMARYID='LHP77120034' WHERE INSURANCEHISTORYPK=:K",
                   {{"K", Primary}});
    const int professional = AddClaim(0, {{"DIAGCODES", "HI*ABK:M1711*ABF:I10*ABF:E119*ABF:Z01818~"},
                                          {"PROVIDERACCEPTCODE", "A"}, {"RELATEDCAUSES", "AA::OA:OH"},
                                          {"INFORELEASECODE", "Y"}, {"BENIFITSASSIGNMENT", "Y"},
                                          {"RENP_NM1", "NM1*82*1*House*Greg****XX*1000000004~"},
                                          {"SFL_NM1", "NM1*77*2*Main Campus*****XX*1234567893~"},
                                          {"SFL_N3", "N3*100 Main Street~"}, {"SFL_N4", "N4*Springfield*IL*62701~"}});
    for (int line = 1; line <= 7; ++line)
        AddLine(professional, line, {{"PROCEDUREID", "HC:27447:LT:RT:59:76"}, {"AMTCLAIMED", Currency(1150)},
                                     {"QUANTITY", 1}, {"POS", "24"}, {"HCFAPOINTER", "ABCD"}});
    const int institutional = AddClaim(1, {{"SHOWTOTAL", "T"}, {"SERVICELOCATION", "13:A:1"},
                                           {"CLAIMCODES", "CL1*3*1*01~"}, {"DIAGCODES", "HI*ABK:M1711*ABJ:M1711~"},
                                           {"OTHERDIAGS", "HI*ABF:I10*ABF:E119~"}, {"PRINTPOA", "T"}, {"POA", "K3*POAYNY~"},
                                           {"SUPP_NM1", "NM1*71*1*House*Greg****XX*1000000004~"},
                                           {"SUPP_NPI", "REF*XX*1000000004~"}, {"OCCURRENCEDATE", "HI*BH:11:D8:20240101~"}, {"VALUECODES", "HI*BE:80:3~"}});
    for (int line = 1; line <= 22; ++line)
        AddLine(institutional, line, {{"REVENUECODE", QString("0%1").arg(250 + line)}, {"BUNDLEDITEM", "T"},
                                      {"BUNDLEDESC", "Operating room, extended"}, {"HCPCS", "27447"},
                                      {"QUANTITY", 1}, {"UNITCOST", Currency(100)}, {"AMTCLAIMED", Currency(100)}});

    // CMS-1500: two pages (lines 1-5 and 6-7), each laid out on the form.
    auto cms = Print<TfmHCFA1500>(professional);
    ASSERT_NO_FATAL_FAILURE(LoadDemoTemplate(*cms, "1-CMS1500.json"));
    const auto cmsDoc = cms->rptReport.Generate();
    ASSERT_EQ(cmsDoc->PageCount(), 2);
    ExpectOnTheFormGrid(*cmsDoc, "CMS-1500");
    QString shown;
    ExpectBoxes(*cmsDoc, {
        {"dbBILLINGNAME", 2, 41},  {"dbTypeGRP", 8, 31},          {"dbPRIMARYID", 8, 50},   {"dbPatientName", 10, 1},
        {"dbBirthDate", 10, 31},   {"dbPatientFemale", 10, 47},   {"dbRelateSelf", 12, 33}, {"dbAutoAccidentYes", 22, 35},
        {"dbAccidentState", 22, 45}, {"dbDiag1", 38, 3},          {"dbDiag4", 38, 42},      {"dbSrvDate", 44, 1},
        {"dbProcCode", 44, 25},    {"dbMod4", 44, 42},            {"dbHCFAPOINTER", 44, 45}, {"dbAMTCLAIMED", 44, 50},
        {"dbAttendingNPI", 44, 68}, {"dbBox25", 56, 1},           {"dbCLAIMAMOUNT", 56, 52}, {"dbBillingProviderName", 58, 50},
        {"dbBox33a", 61, 51},      {"exBox12", 29, 7},           {"exBox13", 29, 56},      {"dbServiceFacilityCityState", 60, 23},
    });
    GridPlace(*cmsDoc, "exBox13", &shown);
    EXPECT_EQ(shown, "SIGNATURE ON FILE");
    GridPlace(*cmsDoc, "dbServiceFacilityCityState", &shown);
    EXPECT_EQ(shown, "Springfield, IL 62701");
    // Five service lines on the first page, two lines apart; the second page carries the form's header again.
    int lines = 0;
    for (const TDrawOp &op : cmsDoc->Pages[0].Ops) lines += op.Component == "dbProcCode";
    EXPECT_EQ(lines, 5);
    EXPECT_FALSE(cmsDoc->Pages[1].FindText("Smith, Anna").empty());
    GridPlace(*cmsDoc, "dbAMTCLAIMED", &shown);
    EXPECT_EQ(shown, "1150.00");

    // UB-04: 22 lines and the 0001 total line last, on line 23 of the form's line area.
    auto ub = Print<TfmHospitalClaim>(institutional);
    ASSERT_NO_FATAL_FAILURE(LoadDemoTemplate(*ub, "2-UB04.json"));
    const auto ubDoc = ub->rptReport.Generate();
    ASSERT_EQ(ubDoc->PageCount(), 1);
    ExpectOnTheFormGrid(*ubDoc, "UB-04");
    ExpectBoxes(*ubDoc, {
        {"dbBPLASTORGNAME", 1, 1}, {"dbTypeOfBill", 2, 79}, {"dbPatientName", 6, 3}, {"dbBirthDate", 8, 1},
        {"dbOccurrenceCode1", 10, 1}, {"dbValueCode1", 13, 44}, {"dbREVENUECODE", 18, 1}, {"dbBILLINGPROVIDERNPI", 41, 69},
        {"dbBILLINGNAME", 42, 1}, {"dbCLAIMAMOUNT", 42, 56}, {"dbPrincipalDiag", 53, 2}, {"dbAttendingNPI", 56, 60},
        {"exAttendingLast", 57, 54}, {"exAttendingFirst", 57, 71},
    });
    QStringList codes;
    int last = 0;
    for (const TDrawOp &op : ubDoc->Pages[0].Ops)
        if (op.Component == "dbREVENUECODE") {
            codes << op.Text;
            last = int(std::lround(op.Rect.top() / GridLine)) + 1;
        }
    ASSERT_EQ(codes.size(), 23);
    EXPECT_EQ(codes.first(), "0251");
    EXPECT_EQ(codes.last(), "0001");
    EXPECT_EQ(last, 40);
    EXPECT_FALSE(ubDoc->Pages[0].FindText("131").empty());
    GridPlace(*ubDoc, "exAttendingLast", &shown);
    EXPECT_EQ(shown, "House");
}

} // namespace

// A stored procedure composite is split at its ":", wherever the code starts: with or without its qualifier.
TEST_F(TClaimPrintDbTest, ProcedureCompositesSplitAtTheirColon)
{
    const int professional = AddClaim(0, {{"DIAGCODES", "HI*ABK:R05~"}});
    AddLine(professional, 1, {{"PROCEDUREID", ":G0121"}});
    AddLine(professional, 2, {{"PROCEDUREID", "HC:G0121:33"}});
    auto form = Print<TfmHCFA1500>(professional);
    TClientDataSet &ds = *form->cdsClaim;
    ds.SetIndexFieldNames("CLAIMLINENO");
    QStringList codes;
    for (ds.First(); !ds.Eof(); ds.Next()) codes << ds.FieldByName("ProcCode").AsString() + "/" + ds.FieldByName("Mod1").AsString();
    EXPECT_EQ(codes, (QStringList{"G0121/", "G0121/33"}));

    const int institutional = AddClaim(1, {{"SERVICELOCATION", "13:A:1"}, {"DIAGCODES", "HI*ABK:R05~"}});
    AddLine(institutional, 1, {{"REVENUECODE", "0360"}, {"PROCEDUREID", ":G0121"}});
    auto hospital = Print<TfmHospitalClaim>(institutional);
    TClientDataSet &l = *hospital->cdsClaimLines;
    bool found = false;
    for (l.First(); !l.Eof(); l.Next())
        if (l.FieldByName("REVENUECODE").AsString() == "0360") {
            found = true;
            EXPECT_EQ(l.FieldByName("HCRT").AsString(), "G0121");
            EXPECT_EQ(l.FieldByName("CodeDisplay").AsString(), "G0121");
        }
    EXPECT_TRUE(found);
}
