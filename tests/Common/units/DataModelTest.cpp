// The data classes in memory: computed properties, defaults, copies and the look-ups of the lists.

#include "CommonRoutines.h"
#include "DbError.h"
#include "TAdmission.h"
#include "TCaregiver.h"
#include "TEncryptedSSN.h"
#include "TInsuranceHistory.h"
#include "TInsurancePlan.h"
#include "TPatient.h"
#include "TTransaction.h"

#include <gtest/gtest.h>

TEST(Admission, AccountNumberNamesAndTypeTexts)
{
    TAdmission a;
    a.SetPatientPK(1042);
    a.SetAdmissionPK(7781);
    a.SetPatientFirstName("mary");
    a.SetPatientLastName("  Whitfield ");
    EXPECT_EQ(a.AccountNumber(), "1042-MAR-7781");
    a.SetPatientFirstName("Al");
    EXPECT_EQ(a.AccountNumber(), "1042-AL-7781");
    a.SetPatientFirstName("   ");
    EXPECT_EQ(a.AccountNumber(), "1042--7781");
    EXPECT_EQ(a.PatientName(), "Whitfield");               // no first name: no comma
    a.SetPatientFirstName(" Mary");
    EXPECT_EQ(a.PatientName(), "Whitfield,  Mary");        // the first name as held
    EXPECT_EQ(a.PreviousName(), "Whitfield,  Mary");
    a.SetPatientPreviousLastName(" Jones ");
    EXPECT_EQ(a.PreviousName(), "Jones,  Mary");

    const std::pair<int, const char *> types[] = {{0, "Office Visit"}, {1, "Hospital"}, {2, "Pending"}, {-1, "None"}, {3, "None"}};
    for (const auto &[type, text] : types) {
        a.SetAdmitType(type);
        EXPECT_EQ(a.AdmissionTypeDescription(), text) << type;
    }
    const std::pair<const char *, const char *> statuses[] = {
        {"01", "Discharged to Home Or Self Care"}, {"65", "Disch/Trans Psych. Hospital"}, {"30", "Still A Patient"},
        {" 01", "Unknown/Not Entered"}, {"", "Unknown/Not Entered"}, {"99", "Unknown/Not Entered"}};
    for (const auto &[code, text] : statuses) {
        a.SetPatientStatus(code);
        EXPECT_EQ(a.PatientStatusDislay(), text) << code;
    }
}

TEST(Admission, ANewAdmissionHoldsTheUnsetValuesAndACopyDropsTheProcedureNote)
{
    TAdmission a;
    EXPECT_EQ(a.AdmissionPK(), -1);
    EXPECT_EQ(a.AdmissionDate(), -1.0);
    EXPECT_EQ(a.Pregnant(), "F");
    EXPECT_EQ(a.PDPOA(), "T");
    EXPECT_EQ(a.AutoAccident(), "F");
    EXPECT_EQ(a.Copay(), Currency(-1));
    EXPECT_EQ(a.CoInsurance(), -1.0);
    EXPECT_EQ(a.DOB(), -1.0);
    a.SetPrincipalProcedureNote("note");
    a.SetPhysician("Dr Ames");
    a.SetSSN("123456789");
    EXPECT_EQ(a.EnryptedSSN(), "123456789");
    const TAdmission copy(a);
    EXPECT_EQ(copy.Physician(), "Dr Ames");
    EXPECT_EQ(copy.PrincipalProcedureNote(), "");

    TAdmissionList list;
    list.Add(std::make_unique<TAdmission>(a));
    EXPECT_EQ(list.GetAdmission(-1), list.GetLookUpAdmission(0));
    EXPECT_EQ(list.GetAdmission(5), nullptr);
    EXPECT_THROW(list.GetLookUpAdmission(1), EArgumentOutOfRangeException);
}

TEST(Patient, LookUpsInMemoryAndTheAgeOnADate)
{
    TPatientList list;
    auto add = [&](int pk, const char *id, const char *last, const char *first) {
        auto p = std::make_unique<TPatient>();
        p->SetPatientPK(pk);
        p->SetPatientID(id);
        p->SetLastName(last);
        p->SetFirstName(first);
        list.Add(std::move(p));
    };
    add(1, "A100", "Smith", "Ann");
    add(2, "A200", "SMITH", "ann");
    add(3, "A300", "Smith ", "Ann");
    int count = -1;
    EXPECT_EQ(list.GetPatientByName("smith", "ANN", count), list.GetPatient(1));   // the last of the two
    EXPECT_EQ(count, 2);                                                           // "Smith " is not trimmed
    EXPECT_EQ(list.GetPatientByName("Jones", "Ann", count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list.GetPatientByUniqueIdentifier("A200"), list.GetPatient(1));
    EXPECT_EQ(list.GetPatientByUniqueIdentifier("a200"), nullptr);
    EXPECT_EQ(list.GetPatientByUniqueIdentifier(3), list.GetPatient(2));

    TPatient p;
    EXPECT_EQ(p.DOB(), 0.0);
    p.SetDOB(EncodeDate(2015, 6, 20));
    EXPECT_EQ(p.GetAgeOnDate(EncodeDate(2025, 6, 19)), 9);
    EXPECT_EQ(p.GetAgeOnDate(EncodeDate(2025, 6, 20)), 10);
    EXPECT_EQ(p.GetAgeOnDate(EncodeDate(2014, 1, 1)), 0);
    TPatientList copy(list);
    EXPECT_EQ(copy.Count(), 3);
    EXPECT_NE(copy.GetPatient(0), list.GetPatient(0));
}

TEST(DataLists, ExtractTakesOutOnlyTheFirstItemWithTheKey)
{
    TCaregiverList caregivers;
    for (const char *name : {"first", "second", "other"}) {
        auto c = std::make_unique<TCaregiver>();
        c->SetCaregiverPK(QString(name) == "other" ? 9 : 4);
        c->SetLName(name);
        caregivers.Add(std::move(c));
    }
    auto taken = caregivers.Extract(4);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->LName(), "first");
    EXPECT_EQ(caregivers.Count(), 2);
    EXPECT_EQ(caregivers.GetCaregiver(0)->LName(), "second");
    EXPECT_EQ(caregivers.Extract(5), nullptr);
    EXPECT_EQ(caregivers.Count(), 2);

    TInsurancePlanList plans;
    plans.Add(std::make_unique<TInsurancePlan>());
    plans.GetInsurancePlan(0)->SetInsurancePlanPK(3);
    EXPECT_EQ(plans.Extract(2), nullptr);
    EXPECT_TRUE(plans.Extract(3));
    EXPECT_EQ(plans.Count(), 0);

    TInsuranceHistoryList coverages;
    coverages.Add(std::make_unique<TInsuranceHistory>());
    EXPECT_TRUE(coverages.Extract(0));
}

TEST(DataFlags, BooleanPropertiesOverTheirLetters)
{
    TInsurancePlan plan;
    EXPECT_FALSE(plan.Medicare());
    plan.SetMedicare(true);
    EXPECT_TRUE(plan.GetMedicare());
    plan.SetMedicare(false);
    EXPECT_FALSE(TInsurancePlan(plan).Medicare());

    TInsuranceHistory h;
    EXPECT_TRUE(h.AssignBenefits());   // "Y" in a new coverage
    EXPECT_EQ(h.EntityTypeQualifier(), "1");
    EXPECT_EQ(h.EntityIDCode(), "IL");
    EXPECT_EQ(h.HCFA1500Type(), -1);
    EXPECT_EQ(h.HowAcquired(), 1);
    EXPECT_EQ(h.StartDate(), -1.0);
    h.SetAssignBenefits(false);
    h.SetGroupNo("G1");
    h.SetPrimarySSN("123456789");
    EXPECT_FALSE(TInsuranceHistory(h).AssignBenefits());
    h.Clear();
    EXPECT_TRUE(h.AssignBenefits());
    EXPECT_EQ(h.GroupNo(), "");
    EXPECT_EQ(h.PrimarySSN(), "");
}

TEST(Transactions, DocumentNumbersAndRowValues)
{
    EXPECT_EQ(FormatDocumentNo(123), "00000000000000000123");
    EXPECT_EQ(FormatDocumentNo(123).size(), 20);

    TTransaction t;
    EXPECT_EQ(t.TransactionDate(), -1.0);
    EXPECT_EQ(t.AllowedAmount(), -1.0);
    t.SetUnitCost(Currency::FromRaw(125000));   // 12.50
    t.SetUnits(3);
    t.SetDiscountAmount(Currency(-2));
    t.SetTax(Currency::FromRaw(9375));           // 0.9375
    t.SetTotal(Currency(100));
    EXPECT_EQ(t.LineValue(), Currency::FromRaw(375000 - 20000 + 9375));
    EXPECT_EQ(t.HeaderValue(), Currency::FromRaw(1000000 - 20000 + 9375));
    t.SetServiceevEntPK(8);
    EXPECT_EQ(t.ServiceevEntPK(), 8);
}

TEST(EncryptedSSN, OnlyNineDigitsAreEncryptedAndAnUnreadableValueIsKept)
{
    TEncryptedSSN ssn;
    EXPECT_TRUE(ssn.StoredValue(true).IsNull());
    ssn.SetPlain("   ");
    EXPECT_TRUE(ssn.StoredValue(true).IsNull());
    ssn.SetPlain(" 123456789 ");
    const TValue stored = ssn.StoredValue(true);
    EXPECT_EQ(DecryptValue(stored.Data.toString()), "123456789");
    EXPECT_LE(stored.Data.toString().size(), 25);            // fits the parameter and the column
    try {
        ssn.StoredValue(false);                               // untrimmed: ten characters
        FAIL() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.Message(), "Invalid SSN: Is Not 9 Characters.");
    }
    ssn.SetPlain("12345678x");
    EXPECT_THROW(ssn.StoredValue(true), EDatabaseError);

    ssn.Load("not the stored form of anything");
    EXPECT_FALSE(ssn.Readable());
    EXPECT_EQ(ssn.Plain(), "");
    ssn.SetPlain("");                                         // what a window shows and copies back
    EXPECT_EQ(ssn.StoredValue(true).Data.toString(), "not the stored form of anything");
    ssn.SetPlain("987654321");
    EXPECT_TRUE(ssn.Readable());
    EXPECT_EQ(DecryptValue(ssn.StoredValue(true).Data.toString()), "987654321");
}
