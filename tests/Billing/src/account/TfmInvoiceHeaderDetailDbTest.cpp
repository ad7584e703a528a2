// The invoice of a visit: lines from the visit's charges, totals, the save's checks and numbering, the prepayment
// link and the billing provider of the invoice's other transactions, all written in one transaction.

#include "AccountTestHelpers.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "RegistrationServices.h"
#include "TDBGrid.h"
#include "TfmDepositTo.h"
#include "TfmInvoiceHeaderDetail.h"
#include "AccountFormat.h"
#include "TfmPrepaymentSelect.h"
#include "TfmRoundingCorrection.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

using testsupport::Answer;
using testsupport::ClearShown;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

class TfmInvoiceHeaderDetailDbTest : public TAccountDialogDbTest
{
protected:
    void SetUp() override
    {
        TAccountDialogDbTest::SetUp();
        Patient = AddPatient();
        const int cpt = Insert("INSERT INTO CODETYPE (CODETYPEID, MODSEPARATOR) VALUES ('CPT', '-') RETURNING CODETYPEPK");
        OfficeBilling = AddBillingProvider("OFF", "Office Billing", 0);
        HospitalBilling = AddBillingProvider("HOS", "Hospital Billing", 1);
        AllBilling = AddBillingProvider("ALL", "All Billing", 2);
        Physician = Insert("INSERT INTO PROVIDER (LASTORGNAME) VALUES ('Hale') RETURNING PROVIDERPK");
        Surgeons = Insert("INSERT INTO PHYSICIANGROUP (CODE, DESCRIPT) VALUES ('SUR', 'Surgeons') RETURNING PHYSICIANGROUPPK");
        Exec("INSERT INTO PHYSICIANGROUP_PROVIDER_LINK (PHYSICIANGROUPPK, PROVIDERPK) VALUES (:G, :P)",
             {{"G", Surgeons}, {"P", Physician}});
        HospitalType = AddInvoiceType("HOSP", "T", "F");
        OfficeType = AddInvoiceType("OFFC", "F", "T");
        AddInvoiceType("OLD", "T", "T", 0);   // inactive: never offered to a new invoice
        Visit = AddAdmission(Patient, Admitted + EncodeTime(9, 30, 0, 0), 1, Physician, HospitalType);
        const int knee = AddCode("27447", "Knee replacement", cpt);
        Exec("UPDATE CODESET SET MOD1 = 'LT', HCPCS = 'H27447' WHERE CODESETPK = :K", {{"K", knee}});
        const int gauze = AddCode("A6402", "Gauze", cpt);
        KneeEvent = AddServiceEvent(Visit, knee, Admitted + EncodeTime(11, 0, 0, 0), Currency(250), 1);
        GauzeEvent = AddServiceEvent(Visit, gauze, Admitted + 1, Currency(25), 2);
        AddServiceEvent(Visit, gauze, Admitted, Currency(99), 1, "T");                        // excluded from claims
        AddServiceEvent(Visit, AddCode("99070", "Supplies", cpt, "T"), Admitted, Currency(7), 1);   // incidental
    }

    std::unique_ptr<TfmInvoiceHeaderDetail> Open(int transactionPK, int admissionPK = 0, int admitType = 1)
    {
        return std::make_unique<TfmInvoiceHeaderDetail>(nullptr, transactionPK, admissionPK ? admissionPK : Visit,
                                                        Patient, admitType, 1);
    }
    static TField &Header(TfmInvoiceHeaderDetail &d, const char *field) { return d.cdsHeader->FieldByName(field); }
    static QStringList Column(TClientDataSet &ds, const char *field)
    {
        QStringList values;
        for (int r = 0; r < ds.RecordCount(); ++r) values << ds.RowDisplayText(r, ds.FieldByName(field).Index());
        return values;
    }
    // A new invoice of the visit with its choices made, saved ("Apply Updates?" answered Yes); its key.
    int SaveNewInvoice(const QString &prepaid = QString())
    {
        auto d = Open(-1);
        if (!prepaid.isEmpty()) Header(*d, "PREPAID").SetAsString(prepaid);
        Answer(mrYes);
        EXPECT_TRUE(d->SaveInvoice()) << ShownTexts().join(" | ").toStdString();
        return Header(*d, "TRANSACTIONPK").AsInteger();
    }
    int AddPrepayment(const QString &number, Currency total, int billingProvider)
    {
        return AddHeader(2, Patient, number, QString(), EncodeDate(2024, 3, 2), total, billingProvider);
    }

    const TDateTime Admitted = EncodeDate(2024, 3, 10);
    int Patient = 0, OfficeBilling = 0, HospitalBilling = 0, AllBilling = 0, Physician = 0, Surgeons = 0;
    int HospitalType = 0, OfficeType = 0, Visit = 0, KneeEvent = 0, GauzeEvent = 0;
};

} // namespace

TEST_F(TfmInvoiceHeaderDetailDbTest, ANewInvoiceBillsTheVisitsEligibleChargesAndSavesUnderANewNumber)
{
    Rights().InvoiceReSync = 2;
    auto d = Open(-1);
    EXPECT_EQ(d->windowTitle(), "Invoice Header");
    EXPECT_FALSE(d->btnReSync->isHidden());
    // Lines: the visit's charges but the excluded and the incidental one.
    EXPECT_EQ(Column(*d->cdsLines, "ITEM"), (QStringList{"27447-LT:Knee replacement", "A6402:Gauze"}));
    EXPECT_EQ(Column(*d->cdsLines, "HCPCS"), (QStringList{"H27447", ""}));
    EXPECT_EQ(d->cdsLines->FieldByName("TRANSACTIONDATE").AsDateTime(), Admitted);
    // Header: dated on the admission day, the visit's invoice type, its physician's only group, the first billing
    // provider that bills hospital admissions, totals from the lines.
    EXPECT_EQ(Header(*d, "TRANSACTIONDATE").AsDateTime(), Admitted);
    EXPECT_EQ(Header(*d, "INVOICETYPEPK").AsInteger(), HospitalType);
    EXPECT_EQ(Column(*d->cdsInvoiceType, "CODE"), QStringList{"HOSP"});
    EXPECT_EQ(Header(*d, "PHYSICIANGROUPPK").AsInteger(), Surgeons);
    EXPECT_EQ(Column(*d->cdsBillingProvider, "PROVIDERNAME"), (QStringList{"ALL: All Billing", "HOS: Hospital Billing"}));
    EXPECT_EQ(Header(*d, "BILLINGPROVIDERPK").AsInteger(), AllBilling);
    EXPECT_EQ(Header(*d, "TOTAL").AsCurrency(), Currency(300));
    EXPECT_EQ(Header(*d, "TAX").AsCurrency(), Currency(0));
    EXPECT_EQ(Header(*d, "LINETOTAL").AsCurrency(), Currency(300));

    Answer(mrYes);   // "Apply Updates?"
    ASSERT_TRUE(d->SaveInvoice());
    const int key = Header(*d, "TRANSACTIONPK").AsInteger();
    const QString number = TxValue(key, "INVOICENO").toString();
    EXPECT_EQ(number.size(), 20);
    EXPECT_TRUE(number.startsWith("0000000000000000"));
    EXPECT_EQ(TxValue(key, "TRANSACTIONNO").toString(), number);
    EXPECT_EQ(TxMoney(key, "TOTAL"), Currency(300));
    EXPECT_EQ(TxMoney(key, "DISCOUNTAMOUNT"), Currency(0));
    EXPECT_EQ(TxValue(key, "ADDEDBY").toString(), "clerk");
    EXPECT_EQ(TxValue(key, "ADDED").toDouble(), Date());
    EXPECT_EQ(Count("LINETYPE = 1 AND TRANSACTIONTYPE = 0 AND INVOICENO = :N AND TRANSACTIONNO = :N AND ADMISSIONPK = :A "
                    "AND PATIENTPK = :P AND BILLINGPROVIDERPK = :B AND INSURANCEPK = 1",
                    {{"N", number}, {"A", Visit}, {"P", Patient}, {"B", AllBilling}}),
              2);
    EXPECT_EQ(Scalar("SELECT ITEMCODE FROM TX WHERE SERVICEEVENTPK = :E", {{"E", KneeEvent}}).toString(), "27447-LT:Knee replacement");
}

TEST_F(TfmInvoiceHeaderDetailDbTest, EdgesOfANewInvoice)
{
    // A visit admitted before the billing period start is invoiced today; one whose charges are all excluded has no
    // lines and totals of 0, and still saves.
    const int early = AddAdmission(Patient, PeriodStart - 3, 0, Physician, OfficeType);
    AddServiceEvent(early, AddCode("A1", "Excluded"), PeriodStart - 3, Currency(10), 1, "T");
    auto d = Open(-1, early, 0);
    EXPECT_EQ(Header(*d, "TRANSACTIONDATE").AsDateTime(), Date());
    EXPECT_EQ(d->cdsLines->RecordCount(), 0);
    EXPECT_EQ(Header(*d, "TOTAL").AsCurrency(), Currency(0));
    EXPECT_EQ(Column(*d->cdsBillingProvider, "PROVIDERNAME"), (QStringList{"ALL: All Billing", "OFF: Office Billing"}));
    EXPECT_EQ(Column(*d->cdsInvoiceType, "CODE"), QStringList{"OFFC"});
    Answer(mrYes);   // dated after the admission day: go on
    Answer(mrYes);   // "Apply Updates?"
    EXPECT_TRUE(d->SaveInvoice());
    EXPECT_EQ(Count("TRANSACTIONTYPE = 0 AND LINETYPE = 0 AND ADMISSIONPK = :A", {{"A", early}}), 1);
    EXPECT_EQ(Count("LINETYPE = 1"), 0);
}

// A second invoice of the visit bills only what no invoice bills yet; the first keeps its lines when re-synced.
TEST_F(TfmInvoiceHeaderDetailDbTest, AServiceAlreadyInvoicedIsNotPulledIntoAnotherInvoiceOfTheVisit)
{
    const int first = SaveNewInvoice();
    const int later = AddServiceEvent(Visit, AddCode("J2405", "Ondansetron"), Admitted + 1, Currency(12), 2);
    auto d = Open(-1);
    EXPECT_EQ(Column(*d->cdsLines, "ITEM"), QStringList{"J2405:Ondansetron"});
    EXPECT_EQ(Header(*d, "TOTAL").AsCurrency(), Currency(24));
    Answer(mrYes);
    ASSERT_TRUE(d->SaveInvoice());
    EXPECT_EQ(Count("LINETYPE = 1 AND SERVICEEVENTPK = :E", {{"E", KneeEvent}}), 1);
    EXPECT_EQ(Count("LINETYPE = 1 AND SERVICEEVENTPK = :E", {{"E", later}}), 1);

    // Re-Sync asked for on purpose: the window names the invoice that bills the service and asks.
    Rights().InvoiceReSync = 2;
    auto again = Open(first);
    const QString second =
        DocumentNumberText(Conn().ExecScalar("SELECT INVOICENO FROM TX WHERE LINETYPE = 1 AND SERVICEEVENTPK = :E",
                                             {{"E", later}}).toString());
    const QString asked = "Another invoice of this visit already bills:\nJ2405:Ondansetron is billed on invoice " + second
                          + "\n\nAdd these services to this invoice as well?";
    Answer(mrNo);
    again->btnReSync->click();
    EXPECT_EQ(ShownTexts().last(), asked);
    EXPECT_EQ(Column(*again->cdsLines, "ITEM"), (QStringList{"27447-LT:Knee replacement", "A6402:Gauze"}));
    Answer(mrYes);
    again->btnReSync->click();
    EXPECT_EQ(Column(*again->cdsLines, "ITEM"),
              (QStringList{"27447-LT:Knee replacement", "A6402:Gauze", "J2405:Ondansetron"}));
}

TEST_F(TfmInvoiceHeaderDetailDbTest, PickingAnotherVisitReplacesTheLinesTypesAndGroups)
{
    const int office = AddAdmission(Patient, EncodeDate(2024, 4, 2), 0, 0, OfficeType);
    AddServiceEvent(office, AddCode("99213", "Office visit"), EncodeDate(2024, 4, 2), Currency(80), 1);
    auto d = Open(-1);
    EXPECT_TRUE(d->btnReSync->isHidden());   // InvoiceReSync is not 2
    Header(*d, "ADMISSIONPK").SetAsInteger(office);   // as the visit list does
    EXPECT_EQ(Column(*d->cdsLines, "ITEM"), QStringList{"99213:Office visit"});
    EXPECT_EQ(Header(*d, "TOTAL").AsCurrency(), Currency(80));
    EXPECT_EQ(Column(*d->cdsInvoiceType, "CODE"), QStringList{"OFFC"});
    EXPECT_EQ(Header(*d, "INVOICETYPEPK").AsInteger(), OfficeType);
    EXPECT_EQ(d->cdsPhysGroup->RecordCount(), 0);
}

TEST_F(TfmInvoiceHeaderDetailDbTest, TheTotalDiscountIsStoredZeroOrNegative)
{
    auto d = Open(-1);
    TField &discount = Header(*d, "DISCOUNTAMOUNT");
    const std::pair<const char *, Currency> cases[] = {{"25", Currency(-25)}, {"-25", Currency(-25)}, {"0", Currency(0)}};
    for (const auto &[typed, stored] : cases) {
        d->ebdbDicount->clear();
        QTest::keyClicks(d->ebdbDicount, typed);
        d->ebdbDicountExit();
        EXPECT_EQ(discount.AsCurrency(), stored) << typed;
    }
    d->ebdbDicount->selectAll();
    QTest::keyClick(d->ebdbDicount, Qt::Key_Backspace);
    d->ebdbDicountExit();
    EXPECT_TRUE(discount.IsNull());
    EXPECT_TRUE(d->ebdbTotalTax->ReadOnly());   // the tax is the lines'
}

TEST_F(TfmInvoiceHeaderDetailDbTest, TheSaveAsksAboutLateAndFutureDatesAndRefusesWhatIsMissingOrLocked)
{
    auto d = Open(-1);
    TField &date = Header(*d, "TRANSACTIONDATE");
    auto save = [&](std::initializer_list<int> answers) {
        ClearShown();
        for (int a : answers) Answer(a);
        return d->SaveInvoice();
    };
    date.SetAsDateTime(Admitted - 1);   // earlier than the admission: no question
    EXPECT_FALSE(save({mrNo}));
    EXPECT_EQ(ShownTexts(), QStringList{"Apply Updates?"});

    date.SetAsDateTime(Admitted + 1);
    EXPECT_FALSE(save({mrNo}));
    EXPECT_EQ(ShownTexts(), QStringList{"Transaction date of " + ShortDate(Admitted + 1) + " is different from admission date of "
                                        + ShortDate(Admitted) + ".\r\n\r\nDo you wish to continue?"});

    const TDateTime tomorrow = Date() + 1;
    date.SetAsDateTime(tomorrow);
    EXPECT_FALSE(save({mrNo}));
    EXPECT_EQ(ShownTexts(), QStringList{"You have selected a transaction date of " + ShortDate(tomorrow)
                                        + ". This is after the current date of " + ShortDate(Date())
                                        + ". Are you sure yopu wish to use this date?"});

    date.SetAsDateTime(PeriodStart - 1);
    EXPECT_FALSE(save({}));
    EXPECT_EQ(ShownTexts(), QStringList{"Transaction date must be after the period start date of " + ShortDate(PeriodStart)});
    Rights().UserID = 1;   // user 1 is not held by the period
    EXPECT_FALSE(save({mrNo}));
    EXPECT_EQ(ShownTexts(), QStringList{"Apply Updates?"});
    Rights().UserID = 5;

    date.SetAsDateTime(Admitted);
    Header(*d, "PHYSICIANGROUPPK").Clear();
    EXPECT_FALSE(save({}));
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a Physician Group"});
    Header(*d, "INVOICETYPEPK").Clear();
    EXPECT_FALSE(save({}));
    Rights().BillingModule = 1;
    EXPECT_FALSE(save({}));
    EXPECT_EQ(ShownTexts(), QStringList{PermissionDeniedText});
    Rights().BillingModule = 2;
    EXPECT_FALSE(save({}));
    EXPECT_EQ(ShownTexts(), QStringList{"You must select an Invoice Type"});
    EXPECT_EQ(Count("1 = 1"), 0);
}

TEST_F(TfmInvoiceHeaderDetailDbTest, AnInvoiceWithoutABillingProviderIsRefused)
{
    // No billing provider bills hospital admissions: the stay's invoice starts without one and is not saved.
    Exec("DELETE FROM BILLINGPROVIDER WHERE X12TYPE <> 0");
    auto d = Open(-1);
    EXPECT_TRUE(d->cdsBillingProvider->IsEmpty());
    EXPECT_TRUE(Header(*d, "BILLINGPROVIDERPK").IsNull());
    ClearShown();
    EXPECT_FALSE(d->SaveInvoice());
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a Billing Provider."});
    EXPECT_EQ(Count("1 = 1"), 0);
}

TEST_F(TfmInvoiceHeaderDetailDbTest, ARoundingCorrectionSurvivesReopeningTheInvoiceWithOK)
{
    const int key = SaveNewInvoice();
    {
        TfmRoundingCorrection correction(nullptr, key);
        correction.ebTotal->setText("299.99");
        correction.btnOK->click();
        ASSERT_EQ(correction.result(), int(mrOk));
    }
    {
        // Opened and confirmed without touching a line: the corrected total stays.
        auto d = Open(key);
        EXPECT_EQ(Header(*d, "TOTAL").AsCurrency(), Currency::FromRaw(2999900));
        Answer(mrYes);
        ASSERT_TRUE(d->SaveInvoice());
        EXPECT_EQ(TxMoney(key, "TOTAL"), Currency::FromRaw(2999900));
    }
    // A line changed in the dialog brings the totals back to the lines.
    auto d = Open(key);
    d->cdsLines->First();
    d->cdsLines->Edit();
    d->cdsLines->FieldByName("DISCOUNTAMOUNT").SetAsCurrency(Currency(-10));
    Answer(mrYes);
    ASSERT_TRUE(d->SaveInvoice());
    EXPECT_EQ(TxMoney(key, "TOTAL"), Currency(290));
}

TEST_F(TfmInvoiceHeaderDetailDbTest, APrepaymentLargerThanTheInvoiceIsRefusedAndOneThatFitsIsApplied)
{
    const int big = AddPrepayment("R500", Currency(-500), AllBilling);
    const int fits = AddPrepayment("R300", Currency(-300), AllBilling);
    Exec("UPDATE TX SET TRANSACTIONDATE = :D WHERE TRANSACTIONPK = :K", {{"D", DateTimeValue(EncodeDate(2024, 3, 5))}, {"K", big}});
    auto d = Open(-1);
    EXPECT_FALSE(d->lbPrePay->isHidden());
    Header(*d, "BILLINGPROVIDERPK").SetAsInteger(HospitalBilling);   // none for this provider
    EXPECT_TRUE(d->lbPrePay->isHidden());
    Header(*d, "BILLINGPROVIDERPK").SetAsInteger(AllBilling);

    Header(*d, "PREPAID").SetAsString("R500");
    EXPECT_FALSE(d->SaveInvoice());
    EXPECT_EQ(ShownTexts(),
              QStringList{"Invoice Total  exceeds prepayment total of " + QLocale().currencySymbol() + "500.00"});

    OnModal([&](QDialog &dialog) {
        auto &select = dynamic_cast<TfmPrepaymentSelect &>(dialog);
        EXPECT_EQ(select.cdsPrepayments->RecordCount(), 2);
        EXPECT_EQ(select.cdsPrepayments->FieldByName("TRANSACTIONPK").AsInteger(), big);   // newest first
        select.cdsPrepayments->Next();
        select.btnOK->click();
        return select.result();
    });
    d->btnFindPrepayment->click();
    EXPECT_EQ(Header(*d, "PREPAID").AsString(), "R300");
    Answer(mrYes);
    ASSERT_TRUE(d->SaveInvoice());
    EXPECT_EQ(TxValue(fits, "INVOICENO").toString(), Header(*d, "INVOICENO").AsString());
    EXPECT_EQ(TxValue(fits, "ADMISSIONPK").toInt(), Visit);
    EXPECT_FALSE(TxValue(big, "INVOICENO").isValid());

    ClearShown();
    TfmPrepaymentSelect none(nullptr, OfficeBilling, Patient);
    none.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"You must select a Receipt."});
    EXPECT_EQ(none.result(), 0);
}

TEST_F(TfmInvoiceHeaderDetailDbTest, APrepaymentAppliedToAnotherInvoiceIsRefusedBeforeAnythingIsWritten)
{
    const int other = AddPatient("Bell", "Ann", "P-2");
    AddHeader(2, other, "R300", "00000000000000000077", PeriodStart, Currency(-300));
    auto d = Open(-1);
    Header(*d, "PREPAID").SetAsString("R300");
    EXPECT_FALSE(d->SaveInvoice());
    EXPECT_EQ(ShownTexts(), QStringList{"Prepayment No. used by invoice 00000000000000000077 for patient Bell, Ann (P-2)"});
    EXPECT_EQ(Count("TRANSACTIONTYPE = 0"), 0);
}

TEST_F(TfmInvoiceHeaderDetailDbTest, ReopenedInvoiceFreesAnUnnamedPrepaymentAndMovesItsTransactionsToTheNewProvider)
{
    const int prepayment = AddPrepayment("R300", Currency(-300), AllBilling);
    const int key = SaveNewInvoice("R300");
    const QString number = TxValue(key, "INVOICENO").toString();
    const int credit = AddHeader(1, Patient, "C1", number, Admitted, Currency(-10), AllBilling);
    Exec("UPDATE SERVICEEVENT SET EXCLUDEFROMCLAIM = 'T' WHERE SERVICEEVENTPK = :E", {{"E", KneeEvent}});

    auto d = Open(key);
    EXPECT_EQ(d->windowTitle(), "Transaction Detail - " + number);
    EXPECT_TRUE(d->dtdbTransactionDate->ReadOnly());
    // A line of a charge excluded since still loads, without its code.
    EXPECT_EQ(Column(*d->cdsLines, "ITEM"), (QStringList{"", "A6402:Gauze"}));
    Header(*d, "PREPAID").Clear();
    Header(*d, "BILLINGPROVIDERPK").SetAsInteger(HospitalBilling);
    Answer(mrYes);
    ASSERT_TRUE(d->SaveInvoice());
    EXPECT_FALSE(TxValue(prepayment, "INVOICENO").isValid());
    EXPECT_FALSE(TxValue(prepayment, "ADMISSIONPK").isValid());
    EXPECT_EQ(TxValue(credit, "BILLINGPROVIDERPK").toInt(), HospitalBilling);
    EXPECT_EQ(TxValue(key, "LASTUPDATEDBY").toString(), "clerk");
    EXPECT_EQ(Count("LINETYPE = 1 AND INVOICENO = :N AND BILLINGPROVIDERPK = :B", {{"N", number}, {"B", HospitalBilling}}), 2);
}

TEST_F(TfmInvoiceHeaderDetailDbTest, AFailedSaveWritesNothingAndTheNextTryWritesEverything)
{
    const int prepayment = AddPrepayment("R300", Currency(-300), AllBilling);
    auto d = Open(-1);
    Header(*d, "PREPAID").SetAsString("R300");
    // A line whose key is taken: its insert fails after the header and the prepayment link were written.
    d->cdsLines->Last();
    d->cdsLines->Edit();
    d->cdsLines->FieldByName("TRANSACTIONPK").SetAsInteger(prepayment);
    d->cdsLines->Post();
    Answer(mrYes);
    EXPECT_FALSE(d->SaveInvoice());
    EXPECT_EQ(ShownTexts().size(), 2);   // "Apply Updates?" and the database's refusal
    EXPECT_EQ(Count("TRANSACTIONTYPE = 0"), 0);
    EXPECT_FALSE(TxValue(prepayment, "INVOICENO").isValid());
    EXPECT_EQ(d->cdsHeader->State(), dsEdit);

    d->cdsLines->Edit();
    d->cdsLines->FieldByName("TRANSACTIONPK").Clear();
    d->cdsLines->Post();
    Answer(mrYes);
    ASSERT_TRUE(d->SaveInvoice());
    EXPECT_EQ(Count("TRANSACTIONTYPE = 0 AND LINETYPE = 0"), 1);
    EXPECT_EQ(Count("TRANSACTIONTYPE = 0 AND LINETYPE = 1"), 2);
    EXPECT_EQ(TxValue(prepayment, "INVOICENO").toString(), Header(*d, "INVOICENO").AsString());
}

TEST_F(TfmInvoiceHeaderDetailDbTest, AnInvoiceBeforeThePeriodStartIsReadOnlyForAllButUser1)
{
    const int key = SaveNewInvoice();
    Exec("UPDATE TX SET TRANSACTIONDATE = :D WHERE TRANSACTIONPK = :K", {{"D", DateTimeValue(PeriodStart - 1)}, {"K", key}});
    Rights().InvoiceReSync = 2;
    ClearShown();
    auto d = Open(key);
    EXPECT_TRUE(d->ReadOnlyInvoice());
    EXPECT_TRUE(d->btnReSync->isHidden());
    EXPECT_FALSE(d->grdLines->Editable());
    EXPECT_TRUE(d->SaveInvoice());   // closes without writing
    d->btnCancel->click();                     // and without a question
    EXPECT_TRUE(ShownTexts().isEmpty());

    Rights().UserID = 1;
    EXPECT_FALSE(Open(key)->ReadOnlyInvoice());
}

TEST_F(TfmInvoiceHeaderDetailDbTest, ClosingAsksBeforeUnsavedLinesAreDropped)
{
    auto d = Open(-1);
    Answer(mrNo);
    d->btnCancel->click();
    EXPECT_EQ(ShownTexts(), QStringList{"Discard changes to record?"});
    EXPECT_EQ(d->result(), 0);   // still open
    Answer(mrYes);
    d->btnCancel->click();
    EXPECT_EQ(d->result(), int(mrCancel));
    EXPECT_EQ(Count("1 = 1"), 0);

    const int key = SaveNewInvoice();
    ClearShown();
    auto unchanged = Open(key);
    unchanged->btnCancel->click();
    EXPECT_TRUE(ShownTexts().isEmpty());
}

TEST_F(TfmInvoiceHeaderDetailDbTest, ThePlusButtonsReadTheirListsAgain)
{
    auto d = Open(-1);
    const auto oldTypes = ShowInvoiceTypes;
    const auto oldGroups = ShowPhysicianGroups;
    ShowInvoiceTypes = [&](int mode) {
        EXPECT_EQ(mode, 1);
        AddInvoiceType("HOS2", "T", "F");
    };
    ShowPhysicianGroups = [&](int physician) {
        EXPECT_EQ(physician, Physician);
        const int g = Insert("INSERT INTO PHYSICIANGROUP (CODE, DESCRIPT) VALUES ('ANE', 'Anesthesia') RETURNING PHYSICIANGROUPPK");
        Exec("INSERT INTO PHYSICIANGROUP_PROVIDER_LINK (PHYSICIANGROUPPK, PROVIDERPK) VALUES (:G, :P)", {{"G", g}, {"P", physician}});
    };
    d->btnAddInvoiceType->click();
    d->btnAddPhysGroup->click();
    ShowInvoiceTypes = oldTypes;
    ShowPhysicianGroups = oldGroups;
    EXPECT_EQ(Column(*d->cdsInvoiceType, "CODE"), (QStringList{"HOS2", "HOSP"}));
    EXPECT_EQ(Column(*d->cdsPhysGroup, "DESCRIPT"), (QStringList{"Anesthesia", "Surgeons"}));

    OnModal([&](QDialog &dialog) {
        EXPECT_NE(dynamic_cast<TfmDepositTo *>(&dialog), nullptr);
        Exec("INSERT INTO DEPOSITTO (CODE, DESCRIPT) VALUES ('BANK', 'First Bank')");
        return int(mrCancel);
    });
    d->btnAddDepositTo->click();
    EXPECT_EQ(Column(*d->cdsDepositTo, "DESCRIPT"), QStringList{"First Bank"});

    Header(*d, "ADMISSIONPK").Clear();
    ClearShown();
    d->btnAddPhysGroup->click();
    EXPECT_EQ(ShownTexts(), QStringList{"You must forst select an Admission."});
}

TEST_F(TfmInvoiceHeaderDetailDbTest, GridAndListKeys)
{
    auto d = Open(-1);
    d->grdLines->setCurrentIndex(d->grdLines->model()->index(0, d->grdLines->ColumnOf("TRANSACTIONDATE")));
    QTest::keyClick(d->grdLines, Qt::Key_Delete);   // empties the date of service
    EXPECT_TRUE(d->cdsLines->FieldByName("TRANSACTIONDATE").IsNull());
    EXPECT_EQ(d->cdsLines->RecordCount(), 2);
    d->miDeleteLine->trigger();                       // the grid's pop-up "Delete"
    EXPECT_EQ(d->cdsLines->RecordCount(), 1);

    Header(*d, "PAYTOPROVIDERPK").SetAsInteger(OfficeBilling);
    QTest::keyClick(d->cbdbPayToProvider, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(Header(*d, "PAYTOPROVIDERPK").IsNull());
}
