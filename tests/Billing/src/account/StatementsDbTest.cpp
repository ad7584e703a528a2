// The statement run, its period and message dialogs.

#include "AccountTestData.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TfmPeriodSelect.h"
#include "TfmStatementMessages.h"
#include "TfmStatements.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>

namespace {

class TStatementsDbTest : public TAccountDbTest
{
protected:
    const TDateTime January = EncodeDate(2024, 1, 1);

    // The patient's ageing row for January.
    void AddBalance(int patient, Currency current, Currency bal30 = Currency(0), Currency bal120 = Currency(0))
    {
        Insert("PATIENTBALANCE", "PATIENTBALANCEPK",
               {{"PATIENTPK", patient}, {"BILLINGPROVIDERPK", Provider}, {"PERIODSTARTDATE", DateTimeValue(January)},
                {"BALCURRENT", current}, {"BAL30", bal30}, {"BAL120", bal120}});
    }
    // A patient with a balance and one invoice of a visit, dated `date`.
    int AddOwingPatient(const QString &last, TDateTime date, Currency total, int admitType = 0, int *admission = nullptr)
    {
        const int patient = AddPatient(last, "Ann", last.left(3));
        AddBalance(patient, total);
        const int visit = AddAdmission(patient, date, admitType);
        if (admission) *admission = visit;
        AddInvoice(patient, visit, Number(++FInvoices), date, total);
        return patient;
    }
    QStringList Lines(TfmStatements &run)
    {
        QStringList lines;
        TClientDataSet &s = *run.cdsStatements;
        for (s.First(); !s.Eof(); s.Next())
            lines << s.FieldByName("PATNAME").AsString() + "|" + s.FieldByName("SERVICES").AsString() + "|" +
                         QString::number(double(s.FieldByName("AMOUNTOWED").AsCurrency().Raw()) / 10000, 'f', 4);
        return lines;
    }
    int FInvoices = 0;
};

} // namespace

TEST_F(TStatementsDbTest, PeriodArithmeticAndBalanceFilters)
{
    EXPECT_EQ(TfmStatements::PeriodEnding(January), EncodeDate(2024, 1, 31));
    EXPECT_EQ(TfmStatements::CutOff(January), EncodeDate(2024, 2, 1));
    EXPECT_EQ(TfmStatements::PeriodEnding(EncodeDate(2024, 2, 1)), EncodeDate(2024, 2, 29));
    EXPECT_EQ(TfmStatements::BalanceFilterSql(120), "AND (COALESCE(PATIENTBALANCE.BAL120,0)) > 0.00 ");
    EXPECT_EQ(TfmStatements::BalanceFilterSql(7), TfmStatements::BalanceFilterSql(0));
    EXPECT_TRUE(TfmStatements::BalanceFilterSql(0).contains("BALCURRENT"));
    EXPECT_FALSE(TfmStatements::BalanceFilterSql(30).contains("BALCURRENT"));
}

TEST_F(TStatementsDbTest, GeneratesOneLinePerOpenInvoiceOfTheMonth)
{
    // Counted up to the last minute of the month, not after it.
    AddOwingPatient("Adams", EncodeDateTime(2024, 1, 31, 23, 59, 0, 0), Currency(100));
    AddOwingPatient("Baker", EncodeDate(2024, 2, 1), Currency(100));
    // Open amounts of exactly a cent give no line; a little more does.
    const int cent = AddOwingPatient("Cole", EncodeDate(2024, 1, 5), Currency(50));
    AddTx(2, cent, Number(3), EncodeDate(2024, 1, 6), -Currency(50) + Currency::FromRaw(100));
    const int more = AddOwingPatient("Dunn", EncodeDate(2024, 1, 5), Currency(50));
    AddTx(2, more, Number(4), EncodeDate(2024, 1, 6), -Currency(50) + Currency::FromRaw(101));
    // A hospital stay and a surgical office visit.
    AddOwingPatient("Eves", EncodeDate(2024, 1, 7), Currency(70), 1);
    const int surgical = Insert("LOCATION", "LOCATIONPK", {{"DESCRIPT", "Surgery"}, {"FACILITYCODE", "21"}});
    const int fox = AddPatient("Fox", "Ann", "FOX");
    AddBalance(fox, Currency(30));
    AddInvoice(fox, AddAdmission(fox, EncodeDate(2024, 1, 8), 0, {{"LOCATIONPK", surgical}}), Number(10),
               EncodeDate(2024, 1, 8), Currency(30));
    // The receipt of February does not reduce January's amount owed.
    const int gray = AddOwingPatient("Gray", EncodeDate(2024, 1, 9), Currency(80));
    AddTx(2, gray, Number(6), EncodeDate(2024, 2, 2), -Currency(80));
    // Prepayments come with the patient's first line; a patient with only prepayments gets nothing.
    AddTx(2, gray, QString(), EncodeDate(2023, 12, 1), -Currency(15));
    const int prepaidOnly = AddPatient("Hale", "Ann", "HAL");
    AddBalance(prepaidOnly, Currency(10));
    AddTx(2, prepaidOnly, QString(), EncodeDate(2024, 1, 2), -Currency(10));

    TfmStatements run(nullptr, Provider, January, -1, 0);
    EXPECT_EQ(Lines(run), QStringList({"Adams, Ann|Office Visit|100.0000", "Dunn, Ann|Office Visit|0.0101",
                                       "Eves, Ann|Hospital Services|70.0000",
                                       "Fox, Ann|Physician Services/Surgical Services|30.0000", "Gray, Ann|Prepayment|-15.0000",
                                       "Gray, Ann|Office Visit|80.0000"}));
    EXPECT_EQ(run.gbStaementDetails->title(), "Statements (Records Found = 6)");
    EXPECT_TRUE(run.btnSave->isEnabled());
    TClientDataSet &s = *run.cdsStatements;
    s.First();
    EXPECT_TRUE(s.FieldByName("PATIENTSTATEMENTPK").IsNull());
    EXPECT_EQ(s.FieldByName("PERIODENDING").AsDateTime(), EncodeDate(2024, 1, 31));
    EXPECT_EQ(s.FieldByName("DATEOFSERVICE").AsDateTime(), EncodeDate(2024, 1, 31));
    EXPECT_EQ(s.FieldByName("NOPRINT").AsString(), "F");
    EXPECT_EQ(s.FieldByName("BPNAME").AsString(), "Main Clinic");
    EXPECT_EQ(s.FieldByName("BALANCECURRENT").AsCurrency(), Currency(100));
}

TEST_F(TStatementsDbTest, AnInvoiceWithoutAVisitIsOwedLikeAnyOther)
{
    // A sale of non-claim items: the patient owes $20.00 and gets a statement line dated by the invoice.
    const int patient = AddPatient("Ives", "Ann", "IVE");
    AddBalance(patient, Currency(20));
    AddInvoice(patient, 0, Number(1), EncodeDate(2024, 1, 12), Currency(25));
    AddTx(2, patient, Number(1), EncodeDate(2024, 1, 13), -Currency(5));

    TfmStatements run(nullptr, Provider, January, -1, 0);
    EXPECT_EQ(Lines(run), QStringList({"Ives, Ann|Office Visit|20.0000"}));
    EXPECT_EQ(run.cdsStatements->FieldByName("DATEOFSERVICE").AsDateTime(), EncodeDate(2024, 1, 12));
}

TEST_F(TStatementsDbTest, BalanceFilterAndStoredPatients)
{
    const int current = AddPatient("Current", "Only", "CUR");
    AddBalance(current, Currency(40));
    AddInvoice(current, AddAdmission(current, EncodeDate(2024, 1, 3)), Number(1), EncodeDate(2024, 1, 3), Currency(40));
    const int old = AddPatient("Old", "Debt", "OLD");
    AddBalance(old, Currency(0), Currency(0), Currency(25));
    AddInvoice(old, AddAdmission(old, EncodeDate(2023, 8, 3)), Number(2), EncodeDate(2023, 8, 3), Currency(25));
    AddInvoice(old, AddAdmission(old, EncodeDate(2023, 9, 3)), Number(3), EncodeDate(2023, 9, 3), Currency(5));

    {
        TfmStatements run(nullptr, Provider, January, -1, 120);
        // every open invoice of a new patient gets its line
        EXPECT_EQ(Lines(run), QStringList({"Old, Debt|Office Visit|25.0000", "Old, Debt|Office Visit|5.0000"}));
        EXPECT_TRUE(run.SaveStatements());
        EXPECT_EQ(testsupport::ShownTexts().last(), "Statements Saved");
        EXPECT_FALSE(run.btnSave->isEnabled());
    }
    EXPECT_EQ(Count("PATIENTSTATEMENT", "PATIENTSTATEMENTPK IS NOT NULL AND PATIENTPK=:P", {{"P", old}}), 2);

    // The stored lines show again with their keys; their patient gets no new lines.
    AddInvoice(old, AddAdmission(old, EncodeDate(2024, 1, 9)), Number(4), EncodeDate(2024, 1, 9), Currency(9));
    TfmStatements again(nullptr, Provider, January, -1, 0);
    EXPECT_EQ(Lines(again), QStringList({"Current, Only|Office Visit|40.0000", "Old, Debt|Office Visit|25.0000",
                                         "Old, Debt|Office Visit|5.0000"}));
    again.cdsStatements->Locate("PATNAME", QString("Old, Debt"));
    EXPECT_FALSE(again.cdsStatements->FieldByName("PATIENTSTATEMENTPK").IsNull());
}

TEST_F(TStatementsDbTest, StatementMessageGoesToEverySavedLineOfThePatient)
{
    Rights().DBMaintain = 2;
    const int patient = AddOwingPatient("Adams", EncodeDate(2024, 1, 3), Currency(10));
    AddInvoice(patient, AddAdmission(patient, EncodeDate(2024, 1, 4)), Number(50), EncodeDate(2024, 1, 4), Currency(20));
    AddOwingPatient("Baker", EncodeDate(2024, 1, 5), Currency(30));
    const int message = Insert("STATEMENTMESSAGE", "STATEMENTMESSAGEPK",
                               {{"DESCRIPT", "Overdue"}, {"MESSAGETEXT", QByteArray("<b>Please pay</b>")}});

    TfmStatements run(nullptr, Provider, January, -1, 0);
    // An unsaved line: nothing opens.
    run.ppmiStatementMessageClick();
    ASSERT_TRUE(run.SaveStatements());
    run.cdsStatements->First();
    testsupport::OnModal([&](QDialog &dialog) {
        auto &list = dynamic_cast<TfmStatementMessages &>(dialog);
        EXPECT_TRUE(list.cdsRecords->Locate("STATEMENTMESSAGEPK", message));
        list.btnOKClick();
        return int(mrOk);
    });
    run.ppmiStatementMessageClick();
    EXPECT_TRUE(run.btnSave->isEnabled());
    ASSERT_TRUE(run.SaveStatements());
    EXPECT_EQ(Count("PATIENTSTATEMENT", "PATIENTPK=:P AND STATEMENTMESSAGE IS NOT NULL", {{"P", patient}}), 2);
    EXPECT_EQ(Count("PATIENTSTATEMENT", "STATEMENTMESSAGE IS NULL"), 1);
    EXPECT_EQ(Scalar("SELECT STATEMENTMESSAGE FROM PATIENTSTATEMENT WHERE PATIENTPK=:P", {{"P", patient}}).toByteArray(),
              QByteArray("<b>Please pay</b>"));
}

TEST_F(TStatementsDbTest, PeriodDialogs)
{
    {
        TfmPeriodSelect period(nullptr, EncodeDate(2018, 3, 15));
        EXPECT_EQ(period.cbMonth->currentText(), "March");
        EXPECT_EQ(period.spYear->value(), 2018);
        period.btnOKClick();
        EXPECT_EQ(period.FPeriodStart, EncodeDate(2018, 3, 1));
        EXPECT_EQ(period.result(), mrOk);
    }
    WriteSetting("StatementPeriodSelect", "BalanceFilter", "3");
    {
        TfmStatementPeriodSelect period(nullptr, January);
        EXPECT_EQ(period.cbBalances->currentText(), "90 Days");
        period.btnOKClick();
        EXPECT_EQ(period.FShowBalance, 90);
    }
    {
        TfmStatementPeriodSelect period(nullptr, January);
        period.cbBalances->setCurrentIndex(4);
        period.btnCancelClick();
        EXPECT_EQ(period.FPeriodStart, January);
    }
    // Cancel stores the filter shown as well.
    EXPECT_EQ(ReadSetting("StatementPeriodSelect", "BalanceFilter"), "4");
}

TEST_F(TStatementsDbTest, MessagesNeedLevelTwoToChange)
{
    const int message = Insert("STATEMENTMESSAGE", "STATEMENTMESSAGEPK", {{"DESCRIPT", "Thanks"}, {"MESSAGETEXT", QByteArray("Thank you")}});
    {
        TfmStatementMessages list(nullptr, true, 1);
        list.btnNewClick();
        list.btnDeleteClick();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList({"Permission Denied. Insuficient Privileges.",
                                                          "Permission Denied. Insuficient Privileges."}));
        EXPECT_EQ(list.cdsRecords->FieldByName("Message").AsString(), "Thank you");
        // viewed read-only
        testsupport::OnModal([](QDialog &dialog) {
            EXPECT_FALSE(dynamic_cast<TfmStatementMessageDetail &>(dialog).btnOK->isEnabled());
            return int(mrCancel);
        });
        list.btnEditClick();
        list.btnOKClick();
        EXPECT_EQ(list.RecordPK(), message);
    }
    {
        TfmStatementMessageDetail detail(nullptr, -1, false);
        detail.ebDescription->setText("   ");
        detail.ebDescription->textEdited("   ");
        detail.btnOKClick();
        EXPECT_EQ(testsupport::ShownTexts().last(), "You must enter a Description");
        detail.ebDescription->textEdited("Overdue");
        detail.reMessage->setPlainText("Please pay");
        testsupport::Answer(mrYes);
        detail.btnOKClick();
        EXPECT_EQ(detail.result(), mrOk);
        EXPECT_EQ(StatementMessagePlainText(
                      Scalar("SELECT MESSAGETEXT FROM STATEMENTMESSAGE WHERE STATEMENTMESSAGEPK=:K", {{"K", detail.NewRecordPK()}})
                          .toByteArray()),
                  "Please pay");
    }
    TfmStatementMessages empty(nullptr, false, 2);
    Conn().ExecSQL("DELETE FROM STATEMENTMESSAGE");
    empty.cdsRecords->Refresh();
    empty.btnOKClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "You must select a message");
}
