// The input-form functions called from a report script, their dialogs answered through the modal seam: what OK,
// Cancel and an error inside the dialog leave in the script's var parameters.

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Demo.h"
#include "Preferences.h"
#include "ReportChoiceDialogs.h"
#include "ReportScriptingFixture.h"
#include "TDataServices.h"
#include "TButtonEdit.h"
#include "TRadioGroup.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmDateRange.h"
#include "TfmLookUpCPT.h"
#include "TfmPatientLookUp.h"
#include "TfmPeriod.h"
#include "TfmSelectEntity.h"
#include "TfmSelectMonth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <stdexcept>

using testsupport::OnModal;

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
QString N(double AValue) { return QString::number(AValue, 'g', 15); }

using THandler = std::function<int(QDialog &)>;

int Cancel(QDialog &ADialog)
{
    ADialog.done(mrCancel);
    return mrCancel;
}

// A pick list shown by a dialog: the row of the key, OK.
THandler Pick(int AKey)
{
    return [AKey](QDialog &d) {
        auto &list = dynamic_cast<TfmSelectEntity &>(d);
        EXPECT_TRUE(list.cdsLookUp->Locate("PK", TValue(AKey)));
        list.btnOK->click();
        return list.result();
    };
}

// A parameter dialog: AFill sets it up, then OK.
template <class TDialog> THandler Fill(std::function<void(TDialog &)> AFill)
{
    return [AFill](QDialog &d) {
        auto &dialog = dynamic_cast<TDialog &>(d);
        AFill(dialog);
        dialog.btnOK->click();
        return dialog.result();
    };
}

class ReportInputFormsDbTest : public scripting::TDemoDbTest
{
protected:
    void SetUp() override
    {
        TDemoDbTest::SetUp();
        RegisterReportScriptFunctions();
    }

    // A script's call of the function. Its var parameters start as 99 (Integer), 'x' (String), 45000 + their index
    // (dates) or true; the inputs are the script texts given by index. The script hands on the result and every var
    // parameter, or, when the call fails, "error", the message and every var parameter.
    static QString CallText(const QString &AName, const QMap<int, QString> &AInputs = {})
    {
        const TraSignature &sig = TraFunctionRegistry::Instance().Find(AName)->Signature;
        QStringList declarations, arguments, values;
        for (int i = 0; i < int(sig.Params.size()); ++i) {
            const TraParamDef &p = sig.Params[size_t(i)];
            if (!p.IsVar()) {
                arguments << AInputs.value(i);
                continue;
            }
            QString start = "true";
            if (p.Type == TraParamType::Integer) start = "99";
            if (p.Type == TraParamType::String) start = "'x'";
            if (p.Type == TraParamType::Date || p.Type == TraParamType::DateTime) start = QString::number(45000 + i);
            declarations << QString("v%1 = {value: %2}").arg(i).arg(start);
            arguments << QString("v%1").arg(i);
            values << QString("v%1.value").arg(i);
        }
        return "(function() {\n" + (declarations.isEmpty() ? QString() : "var " + declarations.join(", ") + ";\n")
               + "try {\n  var ok = " + AName + "(" + arguments.join(", ") + ");\n  Out(JSON.stringify([ok].concat(["
               + values.join(", ") + "])));\n} catch (e) {\n  Out('error ' + e.message + ' ' + JSON.stringify(["
               + values.join(", ") + "]));\n}\n})();\n";
    }
    // Runs the calls in one script (their dialogs in this order); what each handed on.
    static QStringList RunCalls(const QStringList &ACalls)
    {
        scripting::TScriptOut out;
        scripting::RunScript(ACalls.join(QString()));
        return out.Texts;
    }
    static QString RunCall(const QString &AName, const QMap<int, QString> &AInputs = {})
    {
        return RunCalls({CallText(AName, AInputs)}).value(0);
    }
};

struct TCall
{
    const char *Name;
    QMap<int, QString> Inputs;
    int Dialogs;            // how many modal windows a full cancel meets (pick lists shown at creation included)
    QString Cancelled;      // the result and var parameters after Cancel
};

} // namespace

TEST_F(ReportInputFormsDbTest, CancelWritesTheCancelValuesOfEveryInputForm)
{
    const QString today = N(Date());
    // The period start is 1 April 2024: the restricted data period ends on the last day of the period before.
    const QString lastPeriodDay = N(D(2024, 3, 31));
    const TCall calls[] = {
        {"SelectPatient", {}, 1, R"([false,-1,"","",""])"},
        {"SelectProvider", {}, 1, R"([false,-1,"","",""])"},
        {"SelectProviderDateRange", {}, 2, R"([false,-1,"","","",45004,45005])"},
        {"SelectBillingProvider", {}, 1, R"([false,-1,"","",""])"},
        {"SelectBillingProviderDateRange", {}, 2, R"([false,-1,"","","",45004,45005])"},
        {"SelectBillingProviderPeriod", {}, 2, R"([false,-1,"","","",45004])"},
        {"SelectBillingProviderPayers", {}, 2, R"([false,-1,"","","","",45005])"},
        {"SelectInvoiceTypePeriod", {}, 1, R"([false,-1,"",-1,"",45004])"},
        {"SelectDateRange", {}, 1, "[false,45000,45001]"},   // the script's own dates stay
        {"SelectCPT", {{4, "true"}}, 1, R"([false,-1,"","",""])"},
        {"SelectCPTDateRange", {{6, "false"}}, 2, R"([false,45000,45001,-1,"","",""])"},
        {"SelectPayerDateRange", {}, 1, "[false," + today + "," + today + R"(,-1,"",-1,""])"},
        {"SelectBillingProviderPayer", {}, 1, R"([false,-1,"",-1,""])"},
        {"SelectCPTLocationDataRange", {{8, "true"}}, 2, R"([false,45000,45001,-1,-1,"","","",""])"},
        {"RestrictDataToPeriod", {{0, "0"}}, 1, "[false," + lastPeriodDay + "]"},   // copied whatever the result
        {"SelectInvoiceTypeDateRange", {}, 1, R"([false,45000,45001,""])"},
        {"GetAdmissionIndicator", {}, 1, "[false,-1]"},
        {"GetInvoiceType", {}, 1, R"([false,-1,"",""])"},
        {"SelectLocationDateRange", {}, 1, R"([false,-1,"",0,0])"},
        {"GetCPTAndDateRange", {}, 2, R"([false,-1,"",45002,45003,-1,"","",true])"},
        {"GetYear", {}, 1, "[false,99,45001,45002]"},
        {"GetBillingProviderYear", {}, 1, R"([false,99,45001,45002,-1,""])"},
        {"GetBillingProviderPeriodRange", {}, 2, R"([false,-1,"",45002,45003,45004])"},
        {"SelectBillingProviderPhysicianPeriod", {}, 2, R"([false,-1,"",45002,-1,""])"},
        {"SelectBillingProviderPhysicianDateRange", {{0, "false"}}, 3, R"([false,-1,"",45003,45004,-1,""])"},
        {"SelectCPTPayerDateRange", {}, 1, R"([false,-1,"",-1,"",45004,45005,-1,"",""])"},
        {"SelectCPTPayerGroupDateRange", {}, 1, R"([false,-1,"","",45003,45004,-1,"",""])"},
        {"SelectBillProvinvoicetypeDateRange", {}, 2, R"([false,-1,"",-1,"",45004,45005])"},
        {"SelectInsurancePlan", {}, 1, R"([false,-1,"",-1,"",-1,"",45006,45007])"},
        {"SelectPeriod", {}, 1, "[false,45000,45001]"},
        // Copied from the dialog whatever the result: nothing was picked or checked yet.
        {"SelectBillProvPeriodExcludeBefore", {}, 2, R"([false,-1,"",0,0,0])"},
    };
    QStringList script;
    for (const TCall &c : calls) {
        for (int i = 0; i < c.Dialogs; ++i) OnModal(Cancel);
        script << CallText(c.Name, c.Inputs);
    }
    const QStringList results = RunCalls(script);
    ASSERT_EQ(results.size(), int(std::size(calls)));
    for (size_t i = 0; i < std::size(calls); ++i) EXPECT_EQ(results[int(i)], calls[i].Cancelled) << calls[i].Name;
    testsupport::Answer(mrNo);
    EXPECT_EQ(RunCall("GetUserChoice", {{0, "'Print totals?'"}}), "[false]");
}

TEST_F(ReportInputFormsDbTest, AnErrorInTheDialogWritesNoVarParameter)
{
    const TCall calls[] = {
        {"SelectPatient", {}}, {"SelectProvider", {}}, {"SelectProviderDateRange", {}}, {"SelectBillingProvider", {}},
        {"SelectBillingProviderDateRange", {}}, {"SelectBillingProviderPeriod", {}}, {"SelectBillingProviderPayers", {}},
        {"SelectInvoiceTypePeriod", {}}, {"SelectDateRange", {}}, {"SelectCPT", {{4, "false"}}},
        {"SelectCPTDateRange", {{6, "true"}}}, {"SelectPayerDateRange", {}}, {"SelectBillingProviderPayer", {}},
        {"SelectCPTLocationDataRange", {{8, "false"}}}, {"RestrictDataToPeriod", {{0, "2023"}}},
        {"SelectInvoiceTypeDateRange", {}}, {"GetAdmissionIndicator", {}}, {"GetInvoiceType", {}},
        {"SelectLocationDateRange", {}}, {"GetCPTAndDateRange", {}}, {"GetYear", {}}, {"GetBillingProviderYear", {}},
        {"GetBillingProviderPeriodRange", {}}, {"SelectBillingProviderPhysicianPeriod", {}},
        {"SelectBillingProviderPhysicianDateRange", {{0, "false"}}}, {"SelectCPTPayerDateRange", {}},
        {"SelectCPTPayerGroupDateRange", {}}, {"SelectBillProvinvoicetypeDateRange", {}}, {"SelectInsurancePlan", {}},
        {"SelectPeriod", {}}, {"SelectBillProvPeriodExcludeBefore", {}},
    };
    QStringList script;
    for (const TCall &c : calls) {
        // The first window fails, whether the dialog itself or the pick list it opens while it is created.
        OnModal([](QDialog &) -> int { throw std::runtime_error("The list could not be read."); });
        script << CallText(c.Name, c.Inputs);
    }
    const QStringList results = RunCalls(script);
    ASSERT_EQ(results.size(), int(std::size(calls)));
    for (size_t i = 0; i < std::size(calls); ++i) {
        const QString &result = results[int(i)];
        EXPECT_TRUE(result.startsWith("error The list could not be read. [")) << calls[i].Name << ": " << result.toStdString();
        EXPECT_FALSE(result.contains("-1") || result.contains("\"\"") || result.contains("false"))
            << calls[i].Name << ": " << result.toStdString();
    }
    // A failing list query, too, leaves the script's values alone.
    Conn().ExecSQL("DROP TABLE INVOICETYPE");
    EXPECT_TRUE(RunCall("SelectInvoiceTypeDateRange").endsWith(R"( [45000,45001,"x"])"));
}

TEST_F(ReportInputFormsDbTest, OKCopiesTheDialogsAnswersIntoTheVarParameters)
{
    struct TCase
    {
        const char *Name;
        QMap<int, QString> Inputs;
        std::vector<THandler> Handlers;
        QString Answered;
    };
    const QString bp = "\"Velmora Demo Surgical Center\"";
    const std::vector<TCase> cases = {
        {"SelectPatient", {},
         {Fill<TfmPatientLookUp>([](TfmPatientLookUp &f) {
             f.rgSearch->SetItemIndex(1);
             f.rgSearchClick();
             f.SearchBox()->setText("Navar");
             f.LookUp();
         })},
         R"([true,2,"Navarro","Luis","Navarro, Luis"])"},
        {"SelectBillingProviderDateRange", {},
         {Pick(1), Fill<TfmBillingProviderDateRange>([](TfmBillingProviderDateRange &f) {
              SetDateEditValue(f.dtFrom, D(2025, 1, 1));
              SetDateEditValue(f.dtTo, D(2025, 1, 31));
          })},
         "[true,1," + bp + ",\"\"," + bp + "," + N(D(2025, 1, 1)) + "," + N(D(2025, 1, 31)) + "]"},
        {"SelectProviderDateRange", {}, {Pick(2), Fill<TfmProviderDateRange>([](TfmProviderDateRange &) {})},
         R"([true,2,"Okafor","Daniel","Okafor, Daniel",)" + N(D(2025, 1, 1)) + "," + N(D(2025, 1, 31)) + "]"},
        {"SelectCPT", {{4, "true"}},
         {[](QDialog &d) {
             auto &search = dynamic_cast<TfmLookUpCPT &>(d);
             search.btnAll->click();
             return search.result();
         }},
         R"([true,0,"","",""])"},
        {"SelectBillingProviderPayers", {},
         {Pick(1), Fill<TfmBillingProviderPeriodPayers>([](TfmBillingProviderPeriodPayers &f) {
              f.btnAdd->click();   // the two pick lists that follow
              f.btnAdd->click();
          }),
          Pick(2), Pick(4)},
         "[true,1," + bp + ",\"\"," + bp + ",\"2,4\"," + N(D(2024, 3, 1)) + "]"},
        {"SelectPayerDateRange", {},
         {Fill<TfmPayerDateRange>([](TfmPayerDateRange &f) {
             f.cbdbBillingProvider->setCurrentIndex(0);
             f.cbPayer->SetPayerKey(3);
         })},
         "[true," + N(D(2025, 1, 1)) + "," + N(D(2025, 1, 31)) + ",3,\"Lakeside Health Plan\",1," + bp + "]"},
        {"RestrictDataToPeriod", {{0, "2023"}},
         {Fill<TfmRestrictData>([](TfmRestrictData &f) { f.cbMonth->setCurrentIndex(11); })},
         "[true," + N(D(2023, 12, 31)) + "]"},
        {"SelectInvoiceTypeDateRange", {},
         {Fill<TfmInvoiceTypeDateRange>([](TfmInvoiceTypeDateRange &f) {
             f.clInvoiceType->item(1)->setCheckState(Qt::Checked);
             f.clInvoiceType->item(2)->setCheckState(Qt::Checked);
         })},
         "[true," + N(D(2025, 1, 1)) + "," + N(D(2025, 1, 31)) + ",\"1,2\"]"},
        {"GetAdmissionIndicator", {}, {Fill<TfmAdmissionIndicator>([](TfmAdmissionIndicator &f) { f.cbIndicator->setCurrentIndex(2); })},
         "[true,2]"},
        {"GetInvoiceType", {}, {Fill<TfmSelectInvoiceType>([](TfmSelectInvoiceType &f) { f.cbdbInvoiceType->setCurrentIndex(1); })},
         R"([true,2,"SELF","Self Pay Invoice"])"},
        {"GetYear", {}, {Fill<TfmSelectYear>([](TfmSelectYear &f) { f.spYear->setValue(2024); })},
         "[true,2024," + N(D(2024, 1, 1)) + "," + N(D(2024, 12, 31)) + "]"},
        {"SelectPeriod", {},
         {Fill<TfmSelectMonth>([](TfmSelectMonth &f) {
             f.cbMonth->setCurrentIndex(1);
             f.speYear->setValue(2024);
         })},
         "[true," + N(D(2024, 2, 1)) + "," + N(D(2024, 2, 29)) + "]"},
        {"GetCPTAndDateRange", {},
         {Pick(1), Fill<TfmCPTFilter>([](TfmCPTFilter &f) {
              f.ckbPartial->click();
              f.btnebCPTCode->Edit()->setText(" A45 ");
          })},
         "[true,1," + bp + "," + N(D(2025, 1, 1)) + "," + N(D(2025, 1, 31)) + R"(,-1,"A45","",true])"},
        {"SelectBillProvPeriodExcludeBefore", {},
         {Pick(1), Fill<TfmBillingProviderPeriodExcludeBefore>([](TfmBillingProviderPeriodExcludeBefore &f) {
              f.ckbdbExclude->click();
              SetDateEditValue(f.ebdtBefore, D(2024, 3, 15));
          })},
         "[true,1," + bp + "," + N(D(2024, 3, 31)) + "," + N(D(2024, 3, 15)) + "," + N(D(2024, 3, 31)) + "]"},
        {"SelectInsurancePlan", {},
         {Fill<TfmInsurancePlanSelect>([](TfmInsurancePlanSelect &f) {
              f.btnebBillingProviderButtonClick();
              f.btnebPayerButtonClick();
          }),
          Pick(1), Pick(3)},
         "[true,1," + bp + R"(,3,"Lakeside Health Plan",4,"Lakeside HMO",)" + N(D(2025, 1, 1)) + "," + N(D(2025, 1, 31)) + "]"},
    };
    // All in one script: a dialog's own pick lists come right after it in the queue.
    QStringList script;
    for (const TCase &c : cases) {
        for (const THandler &h : c.Handlers) OnModal(h);
        script << CallText(c.Name, c.Inputs);
    }
    const QStringList results = RunCalls(script);
    ASSERT_EQ(results.size(), int(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(results[int(i)], cases[i].Answered) << cases[i].Name;
    testsupport::Answer(mrYes);
    EXPECT_EQ(RunCall("GetUserChoice", {{0, "'Print totals?'"}}), "[true]");
    EXPECT_EQ(testsupport::ShownTexts().last(), "Print totals?");
}

TEST_F(ReportInputFormsDbTest, ThePeriodStartAndTheBillingProviderListComeFromTheDatabase)
{
    EXPECT_EQ(scripting::Call("GetCurrentPeriodStart", {}).toDouble(), D(2024, 4, 1));
    Conn().ExecSQL("UPDATE PRACTICE_SYSTEM SET PERIODSTART = NULL");
    EXPECT_EQ(scripting::Call("GetCurrentPeriodStart", {}).toDouble(), -1.0);
    EXPECT_EQ(scripting::Call("BalanceAge", {D(2025, 11, 20)}).toInt(), 0);   // measured against December 1899

    EXPECT_EQ(scripting::Call("GetBillingProviderList", {1}).toString(), "1");   // no sub-providers: itself
    EXPECT_EQ(scripting::Call("GetBillingProviderList", {77}).toString(), "");
    Conn().ExecSQL("INSERT INTO BILLINGPROVIDER (BILLINGPROVIDERPK, PARENTPROVIDER, BILLINGPROVIDERID, LASTORGNAME) "
                   "VALUES (40, 1, 'EAST', 'East Wing'), (41, 1, 'WEST', 'West Wing'), (42, 40, 'SUB', 'Not Direct')");
    QStringList keys = scripting::Call("GetBillingProviderList", {1}).toString().split(',');
    keys.sort();
    EXPECT_EQ(keys, QStringList({"1", "40", "41"}));
}
