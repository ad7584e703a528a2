// Report scripts: events, calculated values, registered functions, errors with their line.
#include "ReportFixtures.h"
#include "ReportFunctions.h"
#include "ReportScript.h"

#include <QApplication>
#include <QProgressDialog>

using namespace fixtures;

namespace {

TReport Rows(int n)
{
    TReport r;
    r.SetFormatSettings(InvariantFormatSettings());
    r.Template.Body.Pipeline = "MainReportData";
    r.Template.Body.Detail = Band("Detail", 6, {Field("dbName", "NAME", 0, 0), Field("dbAmount", "AMOUNT", 50, 0)});
    r.Template.Body.Summary = Band("Summary", 6, {Calc("calcTotal", "AMOUNT", TCalcType::Sum, TResetOn::Report, {}, 50, 0, "0.00")});
    r.SetDataPipeline("MainReportData", GroupedRows({"A"}, n));
    return r;
}

// Registers a function for the length of a test.
class TRegistered
{
public:
    TRegistered(const QString &signature, const QString &category, TraLambdaFunction::TBody body)
        : FName(TraSignature::Parse(signature).Name)
    {
        raRegisterFunction(FName, std::make_shared<TraLambdaFunction>(signature, category, std::move(body)));
    }
    ~TRegistered() { TraFunctionRegistry::Instance().Unregister(FName); }

private:
    QString FName;
};

TEST(ReportScripts, AnEventHidesABandOrAComponent)
{
    TReport r = Rows(5);
    r.Template.Body.Detail.Events["BeforePrint"] = "Detail.Visible = MainReportData.AMOUNT % 2 == 1;\n"
                                                   "dbAmount.Visible = MainReportData['NAME'] != 'A-3';";
    const auto doc = r.Generate();
    const TReportPage &p = doc->Pages[0];
    EXPECT_EQ(p.Texts(), QStringList({"A-1", "1", "A-3", "A-5", "5", "15.00"}));
    // Hidden bands take no room; hidden records still count in the sums.
    EXPECT_DOUBLE_EQ(Op(p, "A-3").Rect.top(), 6.35 + 6);
    EXPECT_DOUBLE_EQ(Op(p, "A-5").Rect.top(), 6.35 + 12);
}

TEST(ReportScripts, CalculatedFieldsVariablesAndExpressions)
{
    TReport r = Rows(4);
    TReportGroup g;
    g.Name = "grpPair";
    g.BreakExpression = "Math.floor((MainReportData.AMOUNT - 1) / 2)";   // records 1-2 and 3-4
    TReportComponent run = Label("varRun", {}, 0, 0);
    run.Kind = TComponentKind::Variable;
    run.DataType = TReportFieldType::Currency;
    run.ResetOn = TResetOn::Group;
    run.ResetGroup = "grpPair";
    run.DisplayFormat = "0.00";
    run.Events["OnCalc"] = "Value = Value + MainReportData.AMOUNT;";
    g.Footer = Band("PairFooter", 6, {run});
    r.Template.Body.Groups.push_back(g);

    TReportComponent line = Label("varLine", {}, 100, 0);
    line.Kind = TComponentKind::Variable;
    line.DataType = TReportFieldType::Float;
    line.DisplayFormat = "#,0.00";
    line.Events["OnCalc"] = "Value = MainReportData.AMOUNT * 2.5;";
    r.Template.Body.Detail.Components.push_back(line);
    TReportComponent expr = Label("exprLabel", {}, 150, 0);
    expr.Kind = TComponentKind::Expression;
    expr.Expression = "'#' + MainReportData.NAME.toLowerCase() + ' p' + Report.PageNo";
    r.Template.Body.Detail.Components.push_back(expr);
    r.Template.Body.Detail.Events["BeforePrint"] = "dbName.Font.Bold = MainReportData.AMOUNT > 3;";

    const auto doc = r.Generate();
    const TReportPage &p = doc->Pages[0];
    EXPECT_EQ(p.Texts(), QStringList({"A-1", "1", "2.50", "#a-1 p1", "A-2", "2", "5.00", "#a-2 p1", "3.00", "A-3", "3",
                                      "7.50", "#a-3 p1", "A-4", "4", "10.00", "#a-4 p1", "7.00", "10.00"}));
    EXPECT_FALSE(Op(p, "A-3").Font.Bold);
    EXPECT_TRUE(Op(p, "A-4").Font.Bold);
    EXPECT_EQ(Op(p, "7.00").Value.value<Currency>(), Currency(7));
}

TEST(ReportScripts, RegisteredFunctionsTakeVarParametersAsObjects)
{
    QVariant seenFrom;
    TRegistered reg("function SelectDateRange(var ADateFrom, ADateTo: TDate): Boolean;", "User Input Forms", [&](TraParamList &p) {
        p.GetParamValue(0, seenFrom);
        p.SetParamValue(0, EncodeDate(2024, 1, 1));
        p.SetParamValue(1, EncodeDate(2024, 1, 31));
        p.SetParamValue(2, true);
    });
    TRegistered reg2("function GetInvoiceType(var AInvoiceTypePK: Integer; var ACode: String; var ADescription: String): Boolean;",
                     "User Functions", [](TraParamList &p) {
                         int pk;
                         p.GetParamValue(0, pk);
                         p.SetParamValue(0, pk + 1);
                         p.SetParamValue(1, "IN");
                         p.SetParamValue(2, QString("Inpatient"));
                         p.SetParamValue(3, true);
                     });
    TReport r = Rows(1);
    r.Template.Parameters.push_back({"FROMDATE", TReportFieldType::Date, {}});
    r.Template.Events["BeforeGenerate"] =
        "var from = {value: 45000}, to = {value: 0};\n"
        "if (SelectDateRange(from, to)) { Report.Parameters.FROMDATE = from.value; Report.Parameters.TODATE = to.value; }\n"
        "var pk = {value: 6.6}, code = {value: null}, text = {}; \n"
        "GetInvoiceType(pk, code, text);\n"
        "Report.Parameters.TYPE = pk.value + ' ' + code.value + ' ' + text.value;";
    r.Template.Body.Title = Band("Title", 6, {Label("lblRange", {}, 0, 0, 80), Label("lblType", {}, 100, 0)});
    r.Template.Body.Title.Events["BeforePrint"] =
        "lblRange.Text = FormatDateTime('mm/dd/yyyy', Report.Parameters.FROMDATE) + ' - ' +\n"
        "  FormatDateTime('mm/dd/yyyy', Report.Parameters.TODATE);\n"
        "lblType.Caption = Report.Parameters.TYPE;";
    const auto doc = r.Generate();
    EXPECT_EQ(seenFrom.toDouble(), 45000.0);   // the function read what the script passed in
    EXPECT_TRUE(Has(doc->Pages[0], "01/01/2024 - 01/31/2024")) << doc->Pages[0].Texts().join("|").toStdString();
    EXPECT_TRUE(Has(doc->Pages[0], "8 IN Inpatient"));   // 6.6 became the Integer 7
    EXPECT_EQ(r.Parameters().value("FROMDATE"), QVariant());   // the program's own values are untouched

    const auto *f = TraFunctionRegistry::Instance().Find("selectdaterange");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Category(), "User Input Forms");
    EXPECT_TRUE(TraFunctionRegistry::Instance().Categories().contains("User Functions"));
}

TEST(ReportScripts, ArgumentsAreCheckedAgainstTheSignature)
{
    TRegistered reg("function ConcatName(const ALastOrgName, AFirstName, AMiddleName: String): String;", "User Functions",
                    [](TraParamList &p) {
                        QString a, b, c;
                        p.GetParamValue(0, a);
                        p.GetParamValue(1, b);
                        p.GetParamValue(2, c);
                        p.SetParamValue(3, a + "," + b + "," + c);
                    });
    TRegistered reg2("function GetAdmissionIndicator(var AIndicator: Integer): Boolean;", "User Input Forms",
                     [](TraParamList &p) { p.SetParamValue(1, true); });
    struct TCase { QString Script; QString Error; };
    const TCase cases[] = {
        {"lblOut.Text = ConcatName('Doe', null, 5);", {}},
        {"ConcatName('Doe', 'Jane');", "ConcatName takes 3 argument(s), 2 given."},
        {"GetAdmissionIndicator(3);", "GetAdmissionIndicator: AIndicator is a var parameter; pass an object such as {value: ...}."},
        {"GetAdmissionIndicator({value: 'x'});", "GetAdmissionIndicator: AIndicator must be an Integer."},
        {"ConcatName('a', undefined, 'c');", "ConcatName: AFirstName has no value."},
        {"NoSuchFunction();", "ReferenceError: NoSuchFunction is not defined"},
    };
    for (const auto &c : cases) {
        TReport r = Rows(1);
        r.Template.Body.Title = Band("Title", 6, {Label("lblOut", {}, 0, 0)});
        r.Template.Body.Title.Events["BeforePrint"] = "var x = 1;\n" + c.Script;
        if (c.Error.isEmpty()) {
            const auto doc = r.Generate();
            EXPECT_TRUE(Has(doc->Pages[0], "Doe,,5"));
            continue;
        }
        try {
            r.Generate();
            ADD_FAILURE() << "no error for " << c.Script.toStdString();
        } catch (const EReportScriptError &e) {
            EXPECT_EQ(e.ScriptMessage(), c.Error) << c.Script.toStdString();
            EXPECT_EQ(e.Line(), 2) << c.Script.toStdString();
            EXPECT_EQ(e.Source(), "Title.BeforePrint");
        }
    }
}

TEST(ReportScripts, AScriptErrorStopsTheReportWithItsMessageAndLine)
{
    TRegistered reg("function GetLastDayOfMonth(AYear, AMonth: Integer): TDateTime;", "User Functions", [](TraParamList &p) {
        int month;
        p.GetParamValue(1, month);
        if (month < 1 || month > 12) throw EReportError("Month Out Of Range");
        p.SetParamValue(2, 0.0);
    });
    struct TCase { QString Script; int Line; QString Message; };
    const TCase cases[] = {
        {"var a = 1;\nvar b = 2;\nundefinedThing.x = 3;", 3, "ReferenceError: undefinedThing is not defined"},
        {"var a = 1;\nGetLastDayOfMonth(2024, 13);", 2, "Month Out Of Range"},
        {"var a = 1;\n\nvar = 2;", 3, "SyntaxError: Expected token `identifier'"},
        {"\n\n\nthrow new Error('stop here');", 4, "stop here"},
        {"throw 'plain text';", 0, "plain text"},
        {"MainReportData.NOPE;", 1, "The pipeline MainReportData has no field NOPE."},
    };
    for (const auto &c : cases) {
        TReport r = Rows(3);
        r.Template.Body.Detail.Events["BeforePrint"] = c.Script;
        try {
            r.Generate();
            ADD_FAILURE() << "no error for " << c.Script.toStdString();
        } catch (const EReportScriptError &e) {
            EXPECT_EQ(e.Line(), c.Line) << c.Script.toStdString();
            EXPECT_EQ(e.ScriptMessage(), c.Message) << c.Script.toStdString();
            EXPECT_EQ(e.Source(), "Detail.BeforePrint");
        }
    }
    TReport r = Rows(1);
    r.Template.Body.Detail.Events["BeforePrint"] = "var a = 1;\nvar b = 2;\nundefinedThing.x = 3;";
    try {
        r.Print();
        ADD_FAILURE();
    } catch (const EReportError &e) {
        EXPECT_EQ(e.Message(), "Script error in Detail.BeforePrint, line 3: ReferenceError: undefinedThing is not defined");
    }
}

TEST(ReportScripts, PageCountNeedsTwoPassesAndGlobalsStartAfreshInEach)
{
    TReport r = Rows(60);
    r.Template.GlobalScript = "var printed = 0;";
    r.Template.Body.Detail.Events["AfterPrint"] = "printed++;";
    TReportComponent count = Label("exprCount", {}, 0, 0);
    count.Kind = TComponentKind::Expression;
    count.Expression = "'printed ' + printed + ' on ' + Report.PageCount + ' pages' + (Report.SecondPass ? '' : ' (first pass)')";
    r.Template.Body.Summary.Components.push_back(count);
    const auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 2);
    EXPECT_TRUE(Has(doc->Pages[1], "printed 60 on 2 pages")) << doc->Pages[1].Texts().join("|").toStdString();
}

TEST(ReportScripts, RowSetsHandedInAreReachableByName)
{
    auto counts = std::make_shared<TMemoryPipeline>(QList<TPipelineField>{{"Male", TReportFieldType::Integer}, {"Female", TReportFieldType::Integer}});
    counts->AppendRow({3, 4});
    TReport r = Rows(2);
    r.SetDataPipeline("Counts", counts);
    r.SetDataPipeline("Summary", counts);   // the template's band of that name wins
    TReportComponent expr = Label("exprCounts", {}, 0, 0);
    expr.Kind = TComponentKind::Expression;
    expr.Expression = "Counts.Male + '/' + Counts.FieldValue('female') + ' of ' + MainReportData.RecordCount + ' ' + Summary.Name";
    r.Template.Body.Title = Band("Title", 6, {expr});
    EXPECT_TRUE(Has(r.Generate()->Pages[0], "3/4 of 2 Summary"));
}

// Records the parameter values a query would be run with.
class TParamProbe : public TMemoryPipeline
{
public:
    TParamProbe() : TMemoryPipeline({{"X", TReportFieldType::Integer}}) { AppendRow({1}); }
    QStringList ParamNames() const override { return {"FROMDATE", "TODATE"}; }
    void SetParamValue(const QString &name, const QVariant &value) override { Values[name] = value; }
    QVariantMap Values;
};

TEST(ReportScripts, ParametersKeepTheirTypeUnlessAScriptChangesThem)
{
    auto probe = std::make_shared<TParamProbe>();
    TReport r;
    r.Template.Body.Pipeline = "Probe";
    r.Template.Body.Detail = Band("Detail", 5, {Field("dbX", "X", 0, 0)});
    r.Template.Parameters.push_back({"TODATE", TReportFieldType::Date, {}});
    r.Template.Events["BeforeGenerate"] = "var seen = Report.Parameters.FROMDATE;\nReport.Parameters.TODATE = seen + 30;";
    r.SetDataPipeline("Probe", probe);
    r.SetParameter("FROMDATE", QDate(2024, 3, 1));
    r.Generate();
    EXPECT_EQ(probe->Values["FROMDATE"], QVariant(QDate(2024, 3, 1)));
    EXPECT_EQ(probe->Values["TODATE"], QVariant(QDateTime(QDate(2024, 3, 31), QTime(0, 0))));   // declared a date
}

TEST(ReportFunctions, SignaturesParse)
{
    const TraSignature s = TraSignature::Parse(
        "function SelectBillProvinvoicetypeDateRange(var ABillingProviderPK: Integer; var ABPFullName: String; var "
        "AInvoiceTypePK: Integer; var AInvoiceTypeDesc: String; var AFrom: TDateTime; var ATo: TDateTime ): Boolean;");
    EXPECT_EQ(s.Name, "SelectBillProvinvoicetypeDateRange");
    ASSERT_EQ(s.Params.size(), 6u);
    EXPECT_EQ(s.Params[4].Name, "AFrom");
    EXPECT_EQ(s.Params[4].Type, TraParamType::DateTime);
    EXPECT_TRUE(s.Params[5].IsVar());
    EXPECT_EQ(s.ResultType, TraParamType::Boolean);

    const TraSignature g = TraSignature::Parse("function GetRptCode: String;");
    EXPECT_TRUE(g.Params.empty());
    EXPECT_EQ(g.ResultType, TraParamType::String);
    const TraSignature c = TraSignature::Parse("function ExportToExcell(const ASQL, ATitle, ADateRange: String): Boolean;");
    ASSERT_EQ(c.Params.size(), 3u);
    EXPECT_EQ(c.Params[2].Kind, TraParamKind::Const);
    EXPECT_EQ(TraSignature::Parse("procedure Log(S: String)").IsFunction, false);

    const std::pair<QString, QString> bad[] = {
        {"function F(A: Widget): Boolean;", "unknown type Widget"},
        {"function F(A): Boolean;", "\":\" expected"},
        {"F(A: Integer): Boolean;", "\"function\" or \"procedure\" expected"},
        {"function F(A: Integer; A: String): Boolean;", "parameter A is declared twice"},
        {"function F: ;", "a type expected"},
        {"function F(A: Integer) extra", "\":\" expected"},
        {"function F(A: Integer; ): Boolean;", "a parameter name expected"},
        {"function F(A: Integer: Boolean;", "\")\" expected"},
    };
    for (const auto &[text, reason] : bad) {
        try {
            TraSignature::Parse(text);
            ADD_FAILURE() << text.toStdString();
        } catch (const EReportError &e) {
            EXPECT_EQ(e.Message(), QString("The function declaration \"%1\" is not valid: %2.").arg(text, reason));
        }
    }
    EXPECT_THROW(TraSignature::Parse("function F(A: Integer) = 1;"), EReportError);   // not a declaration's character
    // A registration must declare the name it is registered under.
    EXPECT_THROW(raRegisterFunction("Other", std::make_shared<TraLambdaFunction>("function F: Integer;", "X", [](TraParamList &) {})),
                 EReportError);
}

TEST(ReportFunctions, ValuesConvertToTheDeclaredTypes)
{
    struct TCase { QVariant In; TraParamType Type; bool Ok; QVariant Out; };
    const TCase cases[] = {
        {2.5, TraParamType::Integer, true, 2},   // halves to even, as the language's Round
        {3.5, TraParamType::Integer, true, 4},
        {2.9, TraParamType::Integer, true, 3},   // rounded, not truncated
        {-2.5, TraParamType::Integer, true, -2},
        {QString("7"), TraParamType::Integer, false, {}},
        {1e12, TraParamType::Integer, false, {}},
        {QVariant(), TraParamType::String, true, QString()},
        {12.5, TraParamType::String, true, QString("12.5")},
        {QDateTime(QDate(2024, 3, 5), QTime(12, 0)), TraParamType::DateTime, true, EncodeDate(2024, 3, 5) + 0.5},
        {QString("x"), TraParamType::Date, false, {}},
        {0.0, TraParamType::Boolean, true, false},
        {1.25, TraParamType::Currency, true, QVariant::fromValue(Currency::FromDouble(1.25))},
    };
    for (const auto &c : cases) {
        QVariant out;
        EXPECT_EQ(ConvertParamValue(c.In, c.Type, out), c.Ok) << c.In.toString().toStdString();
        if (c.Ok) {
            EXPECT_EQ(out, c.Out) << c.In.toString().toStdString();
        }
    }
}

} // namespace

TEST(ReportScripts, SyntaxIsCheckedAtTheLineOfTheFault)
{
    struct TCase { QString Code; bool Expression; QString Error; };
    const TCase cases[] = {
        {"var a = 1;\nDetail.Visible = ;\nvar c = 3;", false, "Line 2: SyntaxError: Expected token `numeric literal'"},
        {"var a = 1;\nif (a {", false, "Line 2: SyntaxError: Expected token `)'"},
        {"var a = 1;\nvar b = 2;\nfoo(", false, "Line 3: SyntaxError: Unexpected token `}'"},   // at the end: its last line
        {"MainReportData.AMOUNT *", true, "Line 1: SyntaxError: Expected token `numeric literal'"},
        {"1 +\n2 +\n(3", true, "Line 3: SyntaxError: Expected token `,'"},
        {"MainReportData.AMOUNT * 2", true, ""},
        {"return 1;", false, ""},
    };
    for (const auto &c : cases) EXPECT_EQ(ScriptSyntaxError(c.Code, c.Expression), c.Error) << c.Code.toStdString();
    // Running reports the same line.
    TReport r = Rows(1);
    r.Template.Body.Detail.Events["BeforePrint"] = "var a = 1;\nvar b = 2;\nfoo(";
    try {
        r.Generate();
        ADD_FAILURE();
    } catch (const EReportScriptError &e) {
        EXPECT_EQ(e.Line(), 3);
    }
}

TEST(ReportScripts, ALongReportShowsItsProgressAndCancelStopsItQuietly)
{
    // The clerk presses Cancel while the rows go by (a registered function stands in for the click).
    int cancelledAt = 0;
    TRegistered reg("procedure PressCancel(ARow: Integer);", "User Functions", [&](TraParamList &p) {
        int row = 0;
        p.GetParamValue(0, row);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(w); progress && w->objectName() == "ReportProgress") {
                progress->cancel();
                cancelledAt = row;
            }
    });
    TReport r = Rows(300);
    r.Template.Body.Detail.Events["BeforePrint"] = "if (MainReportData.AMOUNT == 150) PressCancel(MainReportData.AMOUNT);";
    EXPECT_EQ(r.Preview(), int(mrCancel));   // no preview window comes up
    EXPECT_EQ(cancelledAt, 150);
    EXPECT_EQ(GenerateError(r), "The report was cancelled.");
}
