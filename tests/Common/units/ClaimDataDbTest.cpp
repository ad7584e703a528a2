// The claim data classes on the database: save and load round trips, the NULL rules of their saves, and the
// loaders' filters.

#include "CommonRoutines.h"
#include "TAddlProc.h"
#include "TCryptoAPI.h"
#include "THealthcareClaim.h"
#include "THealthcareClaimLine.h"
#include "TProviderDataObject.h"
#include "TReferral.h"
#include "TSecondaryDiag.h"
#include "TestDatabase.h"

#include <algorithm>

using testsupport::TDbTest;

namespace {

// A distinct, valid value for every column, from its position and type; the row version stays the save's own.
template <class T> void FillColumns(T &object)
{
    const auto &columns = T::Columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        const auto &c = columns[i];
        if (c.Name == "RowVersion") continue;
        std::visit(
            [&](auto member) {
                using V = std::decay_t<decltype(object.*member)>;
                if constexpr (std::is_same_v<V, int>) object.*member = 100 + i;
                else if constexpr (std::is_same_v<V, QString>)
                    object.*member = (QString::number(i) + "abcdefghijklmnop").left(c.Width > 0 ? c.Width : 40);
                else if constexpr (std::is_same_v<V, double>) {
                    if (c.Rule == TSendRule::TimeOrNull) object.*member = EncodeTime(6 + i % 12, 15, 0, 0);
                    else if (c.Type == ftDateTime) object.*member = EncodeDateTime(2024, 3, 1 + i % 28, 10, i % 60, 0, 0);
                    else object.*member = 12.5 + i;
                } else if constexpr (std::is_same_v<V, bool>) object.*member = true;
                else if constexpr (std::is_same_v<V, Currency>) object.*member = Currency::FromDouble(12.5 + i);
                else if constexpr (std::is_same_v<V, TEncryptedSSN>) (object.*member).SetPlain("123456789");
                else object.*member = QByteArray("\x00\x01sig", 5);
            },
            c.Field);
    }
}

// Every column of the two objects agrees.
template <class T> void ExpectSameColumns(const T &a, const T &b)
{
    for (const auto &c : T::Columns())
        std::visit([&](auto member) { EXPECT_EQ(a.*member, b.*member) << c.Name.toStdString(); }, c.Field);
}

// The names of the columns of the table's only row that are not NULL (the row version, always set, aside).
QStringList SetColumns(TSQLConnection &conn, const QString &table)
{
    TSQLQuery q(conn);
    q.SQL() << "SELECT * FROM " + table;
    q.Open();
    QStringList set;
    for (int i = 0; i < q.FieldCount(); ++i)
        if (!q.Fields(i).IsNull() && q.Fields(i).FieldName().compare("RowVersion", Qt::CaseInsensitive) != 0)
            set << q.Fields(i).FieldName().toLower();
    return set;
}

class TClaimDataDbTest : public TDbTest
{
protected:
    int AddCode(const QString &code, const QString &desc)
    {
        return Conn().ExecScalar("INSERT INTO CODESET (CodeID, ShortDesc, ICD9Proc) VALUES (:C, :D, '4701') RETURNING CodeSetPK",
                                 {{"C", code}, {"D", desc}}).toInt();
    }
    int AddAdmission(TDateTime admitDate, int admitType)
    {
        return Conn().ExecScalar("INSERT INTO ADMISSION (AdmitDate, AdmitType) VALUES (:D, :T) RETURNING AdmissionPK",
                                 {{"D", DateTimeValue(admitDate)}, {"T", admitType}}).toInt();
    }
};

} // namespace

TEST_F(TClaimDataDbTest, ANewClaimSavesOnlyItsKeyKindAndTypeAndLoadsBackUnset)
{
    EXPECT_EQ(THealthcareClaimList::GetSingleClaim(1), nullptr);
    THealthcareClaim claim;
    claim.Save();
    EXPECT_EQ(claim.HealthcareClaimPK(), 1);
    // The unset claim date is NULL like every other date: no claim row holds 29 December 1899.
    EXPECT_EQ(SetColumns(Conn(), "HealthcareClaim"),
              (QStringList{"healthcareclaimpk", "transactionpk", "insurancepk", "x12type", "claimtype"}));
    EXPECT_EQ(Conn().ExecScalar("SELECT X12Type FROM HealthcareClaim").toInt(), -1);
    EXPECT_EQ(Conn().ExecScalar("SELECT ClaimType FROM HealthcareClaim").toString(), "");

    auto loaded = THealthcareClaimList::GetSingleClaim(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ClaimDate(), 0.0);
    EXPECT_EQ(loaded->ClaimTotal(), 0.0);
    EXPECT_EQ(loaded->PreviousClaim(), 0);
    EXPECT_TRUE(loaded->SbrSSN().isEmpty());
}

TEST_F(TClaimDataDbTest, AClaimRoundTripsEveryColumnAndKeepsItsSSNsEncrypted)
{
    THealthcareClaim claim;
    FillColumns(claim);
    claim.SetHealthcareClaimPK(0);
    claim.SetPreviousClaim(0);
    claim.SetSbrSSN("123456789");
    claim.SetPatientSSN("987654321");
    claim.SetClaimTotal(1.23456);           // money: four decimals
    claim.SetPatientAmountDue(1.23456);     // a float
    claim.Save();
    const int key = claim.HealthcareClaimPK();
    ASSERT_GT(key, 0);
    claim.SetClaimTotal(1.2346);
    EXPECT_EQ(SetColumns(Conn(), "HealthcareClaim").size(), 167);   // all but PreviousClaim

    const QString stored = Conn().ExecScalar("SELECT SbrSSN FROM HealthcareClaim").toString();
    EXPECT_NE(stored, "123456789");
    EXPECT_EQ(DecryptValue(stored), "123456789");

    auto loaded = THealthcareClaimList::GetSingleClaim(key);
    ASSERT_TRUE(loaded);
    ExpectSameColumns(claim, *loaded);

    loaded->SetAttendingLast("CHANGED");
    loaded->Save();   // a second save updates the row
    EXPECT_EQ(loaded->HealthcareClaimPK(), key);
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM HealthcareClaim").toInt(), 1);
    EXPECT_EQ(THealthcareClaimList::GetSingleClaim(key)->AttendingLast(), "CHANGED");

    // A stored SSN that no longer decrypts stops the load instead of coming back empty and being saved over.
    Conn().ExecSQL("UPDATE HealthcareClaim SET PatientSSN = 'not-a-cipher-text'");
    EXPECT_THROW(THealthcareClaimList::GetSingleClaim(key), ECryptoError);
}

TEST_F(TClaimDataDbTest, AClaimSendsBlanksZeroAmountsAndEarlyDatesAsNull)
{
    THealthcareClaim claim;
    claim.SetSbrLastName("   ");        // blank: NULL
    claim.SetPatientLastName(" DOE ");  // sent with its blanks
    claim.SetClaimTotal(0.0);
    claim.SetPatientAmountDue(-3.0);
    claim.SetAdmitDate(2.0);            // midnight, 1 January 1900: NULL
    claim.SetDischargeDate(2.5);        // noon of that day: sent
    claim.SetClaimDate(EncodeDate(2025, 2, 3));
    claim.Save();
    EXPECT_FALSE(Conn().ExecScalar("SELECT SbrLastName FROM HealthcareClaim").isValid());
    EXPECT_FALSE(Conn().ExecScalar("SELECT ClaimTotal FROM HealthcareClaim").isValid());
    EXPECT_FALSE(Conn().ExecScalar("SELECT PatientAmountDue FROM HealthcareClaim").isValid());
    EXPECT_FALSE(Conn().ExecScalar("SELECT AdmitDate FROM HealthcareClaim").isValid());
    auto loaded = THealthcareClaimList::GetSingleClaim(claim.HealthcareClaimPK());
    EXPECT_EQ(loaded->PatientLastName(), " DOE ");
    EXPECT_EQ(loaded->DischargeDate(), 2.5);
    EXPECT_EQ(loaded->ClaimDate(), EncodeDate(2025, 2, 3));
}

TEST_F(TClaimDataDbTest, ClaimLinesRoundTripAndLoadByClaim)
{
    EXPECT_EQ(THealthcareClaimLineList::GetAllForClaim(0), nullptr);
    THealthcareClaimLine line;
    FillColumns(line);
    line.SetHealthcareClaimLinePK(0);
    line.SetHealthcareClaimPK(5);
    line.SetUnits(1.23456);
    line.Save();
    ASSERT_GT(line.HealthcareClaimLinePK(), 0);
    line.SetUnits(1.2346);

    THealthcareClaimLine empty;   // no claim, no number, no amounts: all NULL
    empty.SetHealthcareClaimPK(5);
    empty.Save();
    EXPECT_FALSE(Conn().ExecScalar("SELECT HealthcareClaimLineNo FROM HealthcareClaimLine WHERE HealthcareClaimLinePK = :K",
                                   {{"K", empty.HealthcareClaimLinePK()}}).isValid());

    auto lines = THealthcareClaimLineList::GetAllForClaim(5);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->Count(), 2);
    const THealthcareClaimLine *stored =
        lines->GetHealthcareClaimLine(0)->HealthcareClaimLinePK() == line.HealthcareClaimLinePK() ? lines->GetHealthcareClaimLine(0)
                                                                                                  : lines->GetHealthcareClaimLine(1);
    ExpectSameColumns(line, *stored);
    EXPECT_EQ(THealthcareClaimLineList::GetAllForClaim(6), nullptr);
}

TEST_F(TClaimDataDbTest, AProviderKeepsItsScheduleSignatureAndUnsetValues)
{
    TProviderDataObject fresh;
    fresh.Save();
    EXPECT_EQ(fresh.ProviderPK(), 1);
    EXPECT_EQ(SetColumns(Conn(), "PROVIDER"), (QStringList{"providerpk", "hastemplate", "wbprint"}));
    auto unset = TProviderDataObjectList::GetSingleProvider(1);
    ASSERT_TRUE(unset);
    EXPECT_EQ(unset->MonStart(), -1.0);   // an unset time stays unset, not midnight
    EXPECT_TRUE(unset->Signature().isEmpty());
    unset->Save();
    EXPECT_EQ(SetColumns(Conn(), "PROVIDER").size(), 3);

    TProviderDataObject p;
    FillColumns(p);
    p.SetProviderPK(0);
    p.SetMonStart(0.0);                   // midnight is a time of day
    p.SetAprCash(10.123456);
    p.SetInternal("T");
    p.SetIsActive("T");
    p.Save();
    p.SetAprCash(10.1235);
    auto loaded = TProviderDataObjectList::GetSingleProvider(p.ProviderPK());
    ASSERT_TRUE(loaded);
    ExpectSameColumns(p, *loaded);
    EXPECT_EQ(loaded->Signature(), QByteArray("\x00\x01sig", 5));

    p.SetScheduleColor(0);                // a colour below 1 is NULL
    p.SetMonEnd(UnsetDate);
    p.Save();
    EXPECT_FALSE(Conn().ExecScalar("SELECT ScheduleColor FROM PROVIDER WHERE ProviderPK = 2").isValid());
    EXPECT_FALSE(Conn().ExecScalar("SELECT MonEnd FROM PROVIDER WHERE ProviderPK = 2").isValid());
    EXPECT_TRUE(Conn().ExecScalar("SELECT MonStart FROM PROVIDER WHERE ProviderPK = 2").isValid());
}

TEST_F(TClaimDataDbTest, ProviderLoadersFilterOnActiveAndInternalOnly)
{
    EXPECT_EQ(TProviderDataObjectList::GetAll(0, false), nullptr);
    struct { const char *Internal; const char *Active; } rows[] = {{"T", "T"}, {"T", "F"}, {"F", "T"}, {"", ""}};
    for (const auto &r : rows) {
        TProviderDataObject p;
        p.SetInternal(r.Internal);
        p.SetIsActive(r.Active);
        p.Save();
    }
    EXPECT_EQ(TProviderDataObjectList::GetAll(0, false)->Count(), 4);
    EXPECT_EQ(TProviderDataObjectList::GetAll(3, false)->Count(), 4);   // the key does not narrow it
    EXPECT_EQ(TProviderDataObjectList::GetAll(1, true)->Count(), 2);
    EXPECT_EQ(TProviderDataObjectList::GetAllInternal(false)->Count(), 2);
    auto active = TProviderDataObjectList::GetAllInternal(true);
    ASSERT_EQ(active->Count(), 1);
    EXPECT_EQ(active->GetProvider(0)->ProviderPK(), 1);
    EXPECT_EQ(TProviderDataObjectList::GetSingleProvider(9), nullptr);
}

TEST_F(TClaimDataDbTest, AReferralSavesWithKeyZeroAndLoadsNullColumnsAsUnset)
{
    TReferral r;
    r.SetReferralDate(0.0);
    r.SetReferralType("G1");
    r.Save();
    EXPECT_EQ(r.ReferralPK(), 1);
    EXPECT_EQ(SetColumns(Conn(), "REFERRAL"), (QStringList{"referralpk", "referraltype"}));
    auto loaded = TReferralList::GetSingleRecord(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->InsurancePK(), 0);
    EXPECT_EQ(loaded->ReferralDate(), 0.0);
    EXPECT_EQ(loaded->ReferralNumber(), "");

    TReferral full;
    FillColumns(full);
    full.SetReferralPK(0);
    full.Save();
    EXPECT_EQ(full.ReferralPK(), 2);
    ExpectSameColumns(full, *TReferralList::GetSingleRecord(2));
    EXPECT_EQ(TReferralList::GetSingleRecord(3), nullptr);
}

TEST_F(TClaimDataDbTest, SecondaryDiagnosesKeepTheirPOACodeAndJoinTheirCodes)
{
    const int admission = AddAdmission(EncodeDate(2025, 1, 14), 1);
    const int code = AddCode("E119", "Type 2 diabetes");
    EXPECT_EQ(TSecondaryDiagList::GetAllForAdmission(admission), nullptr);

    TSecondaryDiag d;
    d.SetAdmissionPK(admission);
    d.SetCodeSetPK(code);
    d.SetDiagType("ABF");
    d.SetPOA("U");
    d.Save();
    EXPECT_EQ(d.SecondaryDiagPK(), 1);
    auto list = TSecondaryDiagList::GetAllForAdmission(admission);
    ASSERT_TRUE(list);
    const TSecondaryDiag &loaded = *list->GetLookUpDiag(0);
    EXPECT_EQ(loaded.Code(), "E119");
    EXPECT_EQ(loaded.Description(), "Type 2 diabetes");
    EXPECT_EQ(loaded.POA(), "U");
    EXPECT_EQ(list->GetX12(), "HI*ABF:E119:::::::U~");

    TSecondaryDiag again(loaded);   // saved back as held, not as "N"
    again.Save();
    EXPECT_EQ(again.SecondaryDiagPK(), 1);
    EXPECT_EQ(Conn().ExecScalar("SELECT POA FROM SECONDARYDIAG").toString(), "U");

    TSecondaryDiag blank;           // no code-set row: left out by the join
    blank.SetAdmissionPK(admission);
    blank.SetPOA(" ");
    blank.Save();
    EXPECT_FALSE(Conn().ExecScalar("SELECT POA FROM SECONDARYDIAG WHERE SecondaryDiagPK = 2").isValid());
    EXPECT_EQ(TSecondaryDiagList::GetAllForAdmission(admission)->Count(), 1);
}

TEST_F(TClaimDataDbTest, AdditionalProceduresSendTheirQualifierAlwaysAndTheirDateWhenSet)
{
    const int admission = AddAdmission(EncodeDate(2025, 1, 14), 1);
    const int code = AddCode("0DTJ4ZZ", "Resection of appendix");
    TAddlProc p;
    p.SetAdmissionPK(admission);
    p.SetCodesetPK(code);
    p.SetProcedureDate(0.0);
    p.Save();
    EXPECT_EQ(SetColumns(Conn(), "ADDLPROC"), (QStringList{"addlprocpk", "admissionpk", "codesetpk", "codequalifier", "doneby"}));
    EXPECT_EQ(Conn().ExecScalar("SELECT CodeQualifier FROM ADDLPROC").toString(), "");

    p.SetCodeQualifier("BBQ");
    p.SetProcedureDate(EncodeDateTime(2025, 1, 14, 9, 30, 0, 0));
    p.SetProcedureNote("laparoscopic");
    p.SetDoneBy(4);
    p.Save();
    auto list = TAddlProcList::GetAllForAdmission(admission);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1);
    const TAddlProc &loaded = *list->GetLookUpProc(0);
    EXPECT_EQ(loaded.AddlProcPK(), p.AddlProcPK());
    EXPECT_EQ(loaded.Code(), "0DTJ4ZZ");
    EXPECT_EQ(loaded.ICD9ProcCode(), "4701");
    EXPECT_EQ(loaded.Description(), "Resection of appendix");
    EXPECT_EQ(loaded.ProcedureDate(), EncodeDateTime(2025, 1, 14, 9, 30, 0, 0));
    EXPECT_EQ(loaded.ProcedureNote(), "laparoscopic");
    EXPECT_EQ(loaded.DoneBy(), 4);
    EXPECT_EQ(list->GetX12(), "HI*BBQ:0DTJ4ZZ:D8:20250114~");
}

TEST_F(TClaimDataDbTest, DateRangeLoadersCoverWholeDaysAndTheChosenAdmissionTypes)
{
    const int code = AddCode("I10", "Hypertension");
    const int early = AddAdmission(EncodeDateTime(2025, 1, 13, 23, 59, 0, 0), 1);
    const int first = AddAdmission(EncodeDate(2025, 1, 14), 1);
    const int late = AddAdmission(EncodeDateTime(2025, 1, 14, 23, 59, 0, 0), 0);
    const int outpatient = AddAdmission(EncodeDateTime(2025, 1, 15, 8, 0, 0, 0), 2);
    const int after = AddAdmission(EncodeDate(2025, 1, 16), 1);
    for (int admission : {early, first, late, outpatient, after}) {
        TSecondaryDiag d;
        d.SetAdmissionPK(admission);
        d.SetCodeSetPK(code);
        d.Save();
        TAddlProc p;
        p.SetAdmissionPK(admission);
        p.SetCodesetPK(code);
        p.Save();
    }
    auto admissions = [](const auto &list) {
        std::vector<int> keys;
        if (list)
            for (const auto &item : *list) keys.push_back(item->AdmissionPK());
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    // From and to on the same day cover that day, whatever times of day they carry.
    const TDateTime day = EncodeDateTime(2025, 1, 14, 15, 0, 0, 0);
    EXPECT_EQ(admissions(TSecondaryDiagList::GetAllForAdmisisonDateRangeAndTypes(day, day, {})),
              (std::vector<int>{first, late}));
    EXPECT_EQ(admissions(TSecondaryDiagList::GetAllForAdmisisonDateRangeAndTypes(day, day + 1, {1})),
              (std::vector<int>{first}));
    EXPECT_EQ(admissions(TAddlProcList::GetAllForAdmisisonDateRangeAndTypes(day, day + 1, {0, 2})),
              (std::vector<int>{late, outpatient}));
    EXPECT_EQ(admissions(TAddlProcList::GetAllForAdmisisonDateRangeAndTypes(day - 1, day + 2, {})),
              (std::vector<int>{early, first, late, outpatient, after}));
    EXPECT_EQ(TSecondaryDiagList::GetAllForAdmisisonDateRangeAndTypes(day + 10, day + 11, {}), nullptr);
    EXPECT_EQ(TAddlProcList::GetAllForAdmisisonDateRangeAndTypes(day, day, {5}), nullptr);
}
