// Code sets on the database: saves with their NULL rules, the loaders, the bulk save with its key block, deletes,
// the code functions and the ICD-10 links.

#include "CodeSetFixtures.h"
#include "DbError.h"
#include "Procedures.h"
#include "TCodeSet.h"
#include "TCodeSetFunctions.h"
#include "TFileLogger.h"
#include "TICD10Link.h"
#include "TestDatabase.h"

#include <QFile>
#include <map>
#include <set>

using namespace codesetfixtures;
using testsupport::TDbTest;

namespace {

// Adds the code types before each test because the loaders find no row for a code whose type is
// missing. A test may replace the key reservation with a spy, and TearDown registers the real
// procedures again so that the replacement does not reach the next test.
class TCodeSetDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        AddCodeTypes(Conn());
    }
    void TearDown() override
    {
        RegisterKeyProcedures();   // undo the spies
        TDbTest::TearDown();
    }

    // Reads one stored column past the loaders. The result is invalid both for a NULL and for a
    // row that does not exist, so asking for CodeSetPK itself tells whether the row is there.
    QVariant Column(int key, const QString &column)
    {
        return Conn().ExecScalar(QString("SELECT %1 FROM CODESET WHERE CodeSetPK = :K").arg(column), {{"K", key}});
    }

    // Counts the reservations and answers each with `last`.
    int *SpyReservation(int last)
    {
        // The counter is static because the registered lambda and the returned pointer both
        // outlive this call. It also outlives the test, hence the reset on the next line.
        static int calls;
        calls = 0;
        // The procedure answers with the last key of the reserved block, and the caller counts
        // back from it. With two new entries and an answer of 120, the block is 119 and 120.
        RegisterStoredProcedure("dbo.Next_CodesetPK", [last](TProcContext &ctx) {
            ++calls;
            ctx.SetReturnValue(last);
        });
        return &calls;
    }
};

// Builds an entry in memory without saving it. Only the type, code and short description are set,
// so all else keeps its unset value, which the NULL tests rely on.
std::unique_ptr<TCodeSet> NewCode(const QString &code, int type = ctCPT)
{
    auto c = std::make_unique<TCodeSet>();
    c->SetCodeTypePK(type);
    c->SetCodeID(code);
    c->SetShortDesc("desc " + code);
    return c;
}

} // namespace

TEST_F(TCodeSetDbTest, EveryFieldTravelsThroughTheSaveAndTheLoader)
{
    // This row gives RevenueCodePK 4 something to join to. The loader takes the revenue code from
    // here, so the text set on the entry can be told apart from the joined one.
    Conn().ExecSQL("INSERT INTO REVENUECODE (REVENUECODEPK, CODE) VALUES (4, '0636')");
    TCodeSet c;
    c.SetCodeTypePK(ctDrug);
    c.SetCodeID("00002143380");
    c.SetShortDesc("Drug");
    c.SetLongDesc(" Long text ");
    c.SetProcedureTypePK(3);
    c.SetMod1("A1");
    c.SetMod2("B2");
    c.SetMod3("C3");
    c.SetMod4("D4");
    c.SetTaxRate(7.5);
    c.SetBillingCode("BC");
    c.SetTaxable(true);
    c.SetRevenueCode("stored text");
    c.SetMeasurementCode("ML");
    c.SetChargeCode("CH");
    c.SetPIDQual("P1");
    c.SetIIDQual("I1");
    c.SetCodeRequired("Y");
    // Four decimals are the finest step a Currency holds: it counts ten-thousandths, so 12.3456 is
    // kept as 123456 and comes back unchanged.
    c.SetAWP(Currency::FromDouble(12.3456));
    c.SetXW("X");
    c.SetExportRate("E");
    c.SetCombineRate("C");
    c.SetUB92Desc("UB");
    c.SetICD9Proc("8151");
    c.SetClaimCharge(true);
    c.SetRevenueCodePK(4);
    c.SetNonDiminish("T");
    // Zero is a real count and is stored as such; the unset value is -1.
    c.SetQuantityOnHand(0);
    c.SetInvPar(5);
    c.SetPrefVendPK(9);
    c.SetBarcode("0123");
    c.SetUnitOfMeasure("VL");
    c.SetItemsPerUnit(10);
    c.SetManufacturer("Maker");
    c.SetLastVendorPrice(Currency::FromDouble(0.01));
    c.SetMainRoomLocation("Room");
    c.SetNonRoutine(1);
    c.SetBoxcode("BOX");
    c.SetVendorItem(2);
    c.SetSpecialOrder(3);
    c.SetInstrument(true);
    c.SetShelf("S1");
    c.SetIncidental("N");
    c.SetHCPCS("J1100");
    c.SetCPTEquivalent("99213");
    c.SetICD9Equivalent("8151 0066");
    c.Save();
    ASSERT_GT(c.CodeSetPK(), 0);
    // Two admissions name the code as their principal procedure, which is where the AdmissionCount
    // of 2 checked below comes from.
    Conn().ExecSQL("INSERT INTO ADMISSION (PatientPK, PrincipalProcedurePK) VALUES (1, :K), (2, :K)", {{"K", c.CodeSetPK()}});

    const auto l = TCodesetList::GetSingleCode(c.CodeSetPK());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->CodeTypePK(), ctDrug);
    EXPECT_EQ(l->CodeID(), "00002143380");
    EXPECT_EQ(l->ShortDesc(), "Drug");
    EXPECT_EQ(l->LongDesc(), "Long text");                 // sent trimmed
    EXPECT_EQ(l->ProcedureTypePK(), 3);
    EXPECT_EQ(QStringList({l->Mod1(), l->Mod2(), l->Mod3(), l->Mod4()}), QStringList({"A1", "B2", "C3", "D4"}));
    EXPECT_DOUBLE_EQ(l->TaxRate(), 7.5);
    EXPECT_EQ(l->BillingCode(), "BC");
    EXPECT_TRUE(l->Taxable());
    EXPECT_EQ(l->RevenueCode(), "0636");                   // the joined revenue code, not the stored text
    EXPECT_EQ(Column(c.CodeSetPK(), "RevenueCode").toString(), "stored text");
    EXPECT_EQ(l->MeasurementCode(), "ML");
    EXPECT_EQ(l->ChargeCode(), "CH");
    EXPECT_EQ(l->PIDQual(), "P1");
    EXPECT_EQ(l->IIDQual(), "I1");
    EXPECT_EQ(l->CodeRequired(), "Y");
    EXPECT_EQ(l->AWP(), Currency::FromDouble(12.3456));
    // Joining three one-letter fields into one text makes a swap between them visible, since each
    // holds a different letter.
    EXPECT_EQ(l->XW() + l->ExportRate() + l->CombineRate(), "XEC");
    EXPECT_EQ(l->UB92Desc(), "UB");
    EXPECT_EQ(l->ICD9Proc(), "8151");
    EXPECT_TRUE(l->ClaimCharge());
    EXPECT_EQ(l->RevenueCodePK(), 4);
    EXPECT_EQ(l->NonDiminish(), "T");
    EXPECT_EQ(l->QuantityOnHand(), 0);
    EXPECT_EQ(l->InvPar(), 5);
    EXPECT_EQ(l->PrefVendPK(), 9);
    EXPECT_EQ(l->Barcode(), "0123");
    EXPECT_EQ(l->UnitOfMeasure(), "VL");
    EXPECT_EQ(l->ItemsPerUnit(), 10);
    EXPECT_EQ(l->Manufacturer(), "Maker");
    EXPECT_EQ(l->LastVendorPrice(), Currency::FromDouble(0.01));
    EXPECT_EQ(l->MainRoomLocation(), "Room");
    EXPECT_EQ(l->NonRoutine(), 1);
    EXPECT_EQ(l->Boxcode(), "BOX");
    EXPECT_EQ(l->VendorItem(), 2);
    EXPECT_EQ(l->SpecialOrder(), 3);
    EXPECT_TRUE(l->Instrument());
    // True is stored as -1 in this integer column, unlike Taxable and ClaimCharge, which use the
    // texts "T" and "F".
    EXPECT_EQ(Column(c.CodeSetPK(), "Instrument").toInt(), -1);
    EXPECT_EQ(l->Shelf(), "S1");
    EXPECT_EQ(l->Incidental(), "N");
    EXPECT_EQ(l->HCPCS(), "J1100");
    EXPECT_EQ(l->CPTEquivalent(), "99213");
    EXPECT_EQ(l->ICD9Equivalent(), "8151 0066");
    EXPECT_EQ(l->AdmissionCount(), 2);
    EXPECT_TRUE(l->HasLinks());
    EXPECT_FALSE(l->NewRecord());

    const int key = c.CodeSetPK();
    c.SetShortDesc("Renamed");
    c.Save();                                              // a stored key updates its row
    EXPECT_EQ(c.CodeSetPK(), key);
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM CODESET").toInt(), 1);
    EXPECT_EQ(Column(key, "ShortDesc").toString(), "Renamed");
}

// Three kinds of unset value must reach the database as NULL: the -1 of counts and types, the 0 of
// optional keys, and blank text. Text that is not blank is trimmed, so " 59 " is stored as "59".
TEST_F(TCodeSetDbTest, UnsetValuesAreSentAsNull)
{
    auto c = NewCode("99213");
    c->SetMod3(" 59 ");
    c->SetLongDesc("   ");
    // Raw units are ten-thousandths, so 90 is 0.0090. One cent is 100 units; an amount below that
    // is sent as NULL.
    c->SetAWP(Currency::FromRaw(90));               // 0.009: no amount
    c->SetLastVendorPrice(Currency::FromRaw(90));
    c->Save();
    const int key = c->CodeSetPK();
    // Naming the column in the failure message shows which one broke, because all sixteen are
    // checked by the same line.
    for (const char *column : {"ProcedureTypePK", "QuantityOnHand", "InvPar", "ItemsPerUnit", "PrefVendPK", "RevenueCodePK",
                               "Mod1", "Mod2", "Mod4", "LongDesc", "AWP", "LastVendorPrice", "TaxRate", "ClaimCharge",
                               "ICD9Proc", "CPTEquivalent"})
        EXPECT_FALSE(Column(key, column).isValid()) << column;
    EXPECT_EQ(Column(key, "Mod3").toString(), "59");
    EXPECT_EQ(Column(key, "Taxable").toString(), "");     // as held: empty, not NULL
    EXPECT_EQ(Column(key, "Instrument").toInt(), 0);

    // Costs of a cent or more are real: 0.01 to 0.09 survive a save.
    c->SetAWP(Currency::FromDouble(0.01));
    c->SetLastVendorPrice(Currency::FromDouble(0.01));
    c->Save();
    // 0.01 is 100 ten-thousandths, the smallest amount here that counts as a cost, so it is stored
    // and not turned into NULL.
    EXPECT_EQ(Column(key, "AWP").toLongLong(), 100);   // ten-thousandths
    EXPECT_EQ(Column(key, "LastVendorPrice").toLongLong(), 100);

    // A NULL count loads as 0 and is saved back as 0.
    auto loaded = TCodesetList::GetSingleCode(key);
    // Loading loses the difference between "not counted" and "none": the NULL becomes 0 rather
    // than -1, and the next save writes a real 0. ProcedureTypePK also loads as 0, but for this
    // field 0 is sent back as NULL.
    EXPECT_EQ(loaded->QuantityOnHand(), 0);
    EXPECT_EQ(loaded->ProcedureTypePK(), 0);
    loaded->Save();
    EXPECT_EQ(Column(key, "QuantityOnHand").toInt(), 0);
    EXPECT_TRUE(Column(key, "QuantityOnHand").isValid());
    EXPECT_FALSE(Column(key, "ProcedureTypePK").isValid());
}

TEST_F(TCodeSetDbTest, BulkSaveGivesTheNewEntriesOneKeyBlock)
{
    // These rows must exist beforehand because the bulk save updates the entries that already
    // carry a key, and an update that finds no row fails.
    for (int key : {101, 102, 103}) Conn().ExecSQL("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID) VALUES (:K, 1, 'OLD')", {{"K", key}});
    TCodesetList list;
    for (int i = 0; i < 5; ++i) {
        auto c = NewCode(QString("C%1").arg(i));
        // Even positions get existing keys and odd ones get 0, which marks them as new: i = 0, 2,
        // 4 gives 101, 102, 103, while i = 1 and 3 need keys. Old and new entries are mixed so
        // that the save has to sort them out itself.
        c->SetCodeSetPK(i % 2 == 0 ? 101 + i / 2 : 0);
        c->SetTaxable(i == 0);
        list.Add(std::move(c));
    }
    // Two entries need a key, so an answer of 120 gives them 119 and 120 in list order. Entry 1
    // gets 119 and entry 3 gets 120, and the keys already set stay as they are.
    int *reservations = SpyReservation(120);
    list.Save();
    EXPECT_EQ(*reservations, 1);
    EXPECT_EQ(list.GetCodeset(1)->CodeSetPK(), 119);
    EXPECT_EQ(list.GetCodeset(3)->CodeSetPK(), 120);
    EXPECT_EQ(list.GetCodeset(2)->CodeSetPK(), 102);
    EXPECT_EQ(Conn().ExecScalar("SELECT CodeID FROM CODESET WHERE CodeSetPK = 120").toString(), "C3");
    EXPECT_EQ(Conn().ExecScalar("SELECT CodeID FROM CODESET WHERE CodeSetPK = 101").toString(), "C0");
    EXPECT_EQ(Conn().ExecScalar("SELECT Taxable FROM CODESET WHERE CodeSetPK = 101").toString(), "T");
    EXPECT_EQ(Conn().ExecScalar("SELECT Taxable FROM CODESET WHERE CodeSetPK = 119").toString(), "F");
    // ClaimCharge was never set on this entry, yet the bulk save writes "F". A single save of an
    // unset ClaimCharge leaves the column NULL, so the two paths differ for untouched flags.
    EXPECT_EQ(Conn().ExecScalar("SELECT ClaimCharge FROM CODESET WHERE CodeSetPK = 119").toString(), "F");

    // The saved entries are no longer new: saving again updates them and reserves nothing.
    for (const auto &c : list) EXPECT_FALSE(c->NewRecord());
    // The changed text proves that the second save really reaches the row. The row count stays at
    // five: three stored at the start and two added by the first save.
    list.GetCodeset(1)->SetShortDesc("changed");
    list.Save();
    EXPECT_EQ(*reservations, 1);
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM CODESET").toInt(), 5);
    EXPECT_EQ(Conn().ExecScalar("SELECT ShortDesc FROM CODESET WHERE CodeSetPK = 119").toString(), "changed");

    TCodesetList().Save();                                   // nothing to save, no call
    EXPECT_EQ(*reservations, 1);
}

// The keys are handed out before the rows are written, and a failure does not take them back. The
// entry then has a key but no row, so NewRecord, and not a non-zero key, tells that it still has
// to be inserted.
TEST_F(TCodeSetDbTest, AFailedBulkSaveKeepsTheGivenKeysAndWritesNothing)
{
    TCodesetList list;
    list.Add(NewCode("NEW"));
    list.Add(NewCode("GONE"));
    // A key set by the caller makes this entry an update. Row 999 does not exist, so the save
    // throws, and the insert of "NEW" must not remain either.
    list.GetCodeset(1)->SetCodeSetPK(999);                   // no such row to update
    // Only one entry is new, so the block holds a single key and its last key, 50, is also its
    // first.
    SpyReservation(50);
    EXPECT_THROW(list.Save(), EDatabaseError);
    EXPECT_EQ(list.GetCodeset(0)->CodeSetPK(), 50);
    EXPECT_TRUE(list.GetCodeset(0)->NewRecord());
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM CODESET").toInt(), 0);
}

// Runs without a spy, so the registered procedure itself reserves the block. The first key is read
// from the list instead of being assumed; only the distances between the keys are fixed.
TEST_F(TCodeSetDbTest, TheRealReservationHandsOutConsecutiveKeys)
{
    TCodesetList list;
    for (const char *code : {"A", "B", "C"}) list.Add(NewCode(code));
    list.Save();
    const int first = list.GetCodeset(0)->CodeSetPK();
    EXPECT_EQ(list.GetCodeset(1)->CodeSetPK(), first + 1);
    EXPECT_EQ(list.GetCodeset(2)->CodeSetPK(), first + 2);
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM CODESET").toInt(), 3);
    // A key the database assigns later comes after the block.
    auto d = NewCode("D");
    // A single save takes its key from the database, not from the reserved block. The two ways
    // must share one sequence, or this insert could meet a key the bulk save has used.
    d->Save();
    EXPECT_GT(d->CodeSetPK(), first + 2);
}

TEST_F(TCodeSetDbTest, LoadersSelectByTypeTextAndLink)
{
    const int cpt = AddCode(Conn(), {.Type = ctCPT, .Code = "99213", .Desc = "Visit"});
    // This CPT code and the first PCS code below share ICD9Proc 8154. That field alone makes the
    // CPT code pass the filtered GetAllCPT(true) and leads from the procedure text to the PCS
    // code.
    const int cptProc = AddCode(Conn(), {.Type = ctCPT, .Code = "27447", .Desc = "Knee", .ICD9Proc = "8154"});
    const int padded = AddCode(Conn(), {.Type = ctCPT, .Code = " J1100 ", .Desc = "Dex"});
    const int icd9 = AddCode(Conn(), {.Type = ctICD9, .Code = "4019", .Desc = "HTN"});
    const int icd10 = AddCode(Conn(), {.Type = ctICD10, .Code = "I10", .Desc = "HTN"});
    const int pcs = AddCode(Conn(), {.Type = ctICD10PCS, .Code = "0SRC0J9", .Desc = "Knee", .ICD9Proc = "8154"});
    AddCode(Conn(), {.Type = ctICD10PCS, .Code = "0DJD8ZZ", .Desc = "Scope"});
    // The ICD-10 side comes first and the older code second. The second PCS code gets no link, so
    // a loader that ignored the link table would return it too.
    AddLink(Conn(), pcs, cptProc);
    AddLink(Conn(), icd10, icd9);

    // Turns a loader's result into a set of keys, so the checks do not depend on the order of the
    // rows. A null result becomes an empty set; where null itself matters, the test compares the
    // pointer directly.
    auto keys = [](const std::unique_ptr<TCodesetList> &list) {
        std::set<int> k;
        if (list)
            for (const auto &c : *list) k.insert(c->CodeSetPK());
        return k;
    };
    EXPECT_EQ(keys(TCodesetList::GetAllCPT(false)), (std::set<int>{cpt, cptProc, padded}));
    EXPECT_EQ(keys(TCodesetList::GetAllCPT(true)), (std::set<int>{cptProc}));
    EXPECT_EQ(keys(TCodesetList::GetAllICD9()), (std::set<int>{icd9}));
    EXPECT_EQ(keys(TCodesetList::GetAllICD10Diagnostic()), (std::set<int>{icd10}));
    EXPECT_EQ(TCodesetList::GetAllICD10PCS()->Count(), 2);
    EXPECT_EQ(keys(TCodesetList::GetAllCodesForID("J1100")), (std::set<int>{padded}));   // stored blanks trimmed
    EXPECT_EQ(TCodesetList::GetAllCodesForID("J1100 "), nullptr);                       // the text is not
    // Here the search text is trimmed, unlike the text given to GetAllCodesForID, where a trailing
    // blank means no match.
    EXPECT_EQ(keys(TCodesetList::GetAllICD10PCSFromICD9Proc(" 8154 ")), (std::set<int>{pcs}));
    EXPECT_EQ(keys(TCodesetList::GetAllICD10PCSFromCPT(cptProc)), (std::set<int>{pcs}));
    EXPECT_EQ(keys(TCodesetList::GetAllICD10DiagnosticFromICD9(icd9)), (std::set<int>{icd10}));
    EXPECT_EQ(TCodesetList::GetAllICD10PCSFromCPT(cpt), nullptr);
    EXPECT_EQ(TCodesetList::GetSingleCode(9999), nullptr);

    // The linked loaders log their SQL text.
    TFileLogger::CloseLog();
    QFile log(TFileLogger::LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The text is compared letter for letter, so a change of case or spacing in the loader's SQL
    // fails this check even when the query still works.
    EXPECT_TRUE(log.readAll().contains("Inner Join ICD10Link On ICD10Link.ICD10PK = Codeset.CodesetPK"));
}

// Rows that only describe the code, its price and its ICD-10 links, go with it. A row that uses
// the code, such as an admission, stops the delete with an exception and the code stays.
TEST_F(TCodeSetDbTest, DeleteTakesTheCodesOwnRowsAndRefusesACodeInUse)
{
    // The base fee makes the fixture add a price row for the code; the ITEM count of 0 below shows
    // that the delete removed it.
    const int cpt = AddCode(Conn(), {.Type = ctCPT, .Code = "27447", .Desc = "Knee", .BaseFee = 100.0});
    const int pcs = AddCode(Conn(), {.Type = ctICD10PCS, .Code = "0SRC0J9", .Desc = "Knee"});
    const int used = AddCode(Conn(), {.Type = ctICD10, .Code = "M1711", .Desc = "OA"});
    AddLink(Conn(), pcs, cpt);
    Conn().ExecSQL("INSERT INTO ADMISSION (PatientPK, CodesetPK) VALUES (1, :K)", {{"K", used}});

    auto code = TCodesetList::GetSingleCode(cpt);
    code->Delete();
    EXPECT_FALSE(Column(cpt, "CodeSetPK").isValid());
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM ITEM").toInt(), 0);
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM ICD10Link").toInt(), 0);

    auto inUse = TCodesetList::GetSingleCode(used);
    EXPECT_THROW(inUse->Delete(), EDatabaseError);
    EXPECT_TRUE(Column(used, "CodeSetPK").isValid());
}

// Writes the one field for entries that are already stored, which is why each entry is saved, and
// so has its key, before it joins the list. The text is trimmed on the way, and blank text clears
// the column to NULL.
TEST_F(TCodeSetDbTest, SaveICD9ProcsWritesTheCodesOntoTheirRows)
{
    TCodesetList list;
    for (const char *code : {"A", "B"}) {
        auto c = NewCode(code);
        c->Save();
        list.Add(std::move(c));
    }
    list.GetCodeset(0)->SetICD9Proc(" 8151 ");
    list.GetCodeset(1)->SetICD9Proc("  ");
    list.SaveICD9Procs();
    EXPECT_EQ(Column(list.GetCodeset(0)->CodeSetPK(), "ICD9Proc").toString(), "8151");
    EXPECT_FALSE(Column(list.GetCodeset(1)->CodeSetPK(), "ICD9Proc").isValid());
}

TEST_F(TCodeSetDbTest, CodeFunctionsGiveTheDisplayForms)
{
    Conn().ExecSQL("INSERT INTO REVENUECODE (REVENUECODEPK, CODE) VALUES (1, '0250 ')");
    // Mod2 is left out between Mod1 and Mod3, so the expected "99213-25-59" shows that an empty
    // modifier adds no dash. The blanks around code and description show which functions trim.
    const int visit = AddCode(Conn(), {.Type = ctCPT, .Code = " 99213 ", .Desc = " Office visit ", .Mod1 = "25", .Mod3 = "59", .ICD9Proc = "8151"});
    const int drug = AddCode(Conn(), {.Type = ctDrug, .Code = "00002143380", .Desc = "Drug", .Mod1 = "25"});
    const int shortNdc = AddCode(Conn(), {.Type = ctDrug, .Code = "123456789", .Desc = "Short"});
    const int dx = AddCode(Conn(), {.Type = ctICD10, .Code = "A011", .Desc = "Paratyphoid"});
    const int dx3 = AddCode(Conn(), {.Type = ctICD10, .Code = "E11", .Desc = "Diabetes"});
    const int twoDigit = AddCode(Conn(), {.Type = ctCPT, .Code = "11111", .Desc = "x", .ICD9Proc = "45"});
    Conn().ExecSQL("UPDATE CODESET SET RevenueCodePK = 1 WHERE CodeSetPK = :K", {{"K", drug}});

    // Starting with a text shows that the functions overwrite the description. For an unknown key
    // they clear it, so no description of an earlier code is left behind.
    QString d = "stale";
    EXPECT_EQ(TCodeSetFunctions::GetProcedureCode(visit, d), "99213-25-59");
    EXPECT_EQ(d, "Office visit");
    // The drug has modifier 25, but modifiers are not appended to a drug code.
    EXPECT_EQ(TCodeSetFunctions::GetProcedureCode(drug, d), "00002143380");
    EXPECT_EQ(TCodeSetFunctions::GetProcedureCode(9999, d), "");
    EXPECT_EQ(d, "");

    // The dot goes after the second digit, so 8151 becomes 81.51. A two-digit code has nothing to
    // follow the dot and stays "45".
    EXPECT_EQ(TCodeSetFunctions::GetICD9FromCPT(visit, true), "81.51");
    EXPECT_EQ(TCodeSetFunctions::GetICD9FromCPT(visit, false), "8151");
    EXPECT_EQ(TCodeSetFunctions::GetICD9FromCPT(twoDigit, true), "45");
    EXPECT_EQ(TCodeSetFunctions::GetICD9FromCPT(QString("99213"), true), "81.51");
    EXPECT_EQ(TCodeSetFunctions::GetICD9FromCPT(QString("00000"), true), "");

    // Diagnosis codes take their dot after the third character: A011 becomes A01.1, and the
    // three-character E11 gets none.
    EXPECT_EQ(TCodeSetFunctions::GetDiagnosisCode(dx, d), "A01.1");
    EXPECT_EQ(d, "Paratyphoid");
    EXPECT_EQ(TCodeSetFunctions::GetDiagnosisCode(dx3, d), "E11");
    EXPECT_EQ(TCodeSetFunctions::GetDiagnosisCode(visit, d), " 99213 ");   // not a diagnosis: as stored

    // The digits are cut into groups of five, four and two. With only nine digits the last group
    // is empty but its dash stays, which gives "12345-6789-".
    EXPECT_EQ(TCodeSetFunctions::GetNDC(drug, d), "00002-1433-80");
    EXPECT_EQ(TCodeSetFunctions::GetNDC(shortNdc, d), "12345-6789-");
    EXPECT_EQ(TCodeSetFunctions::GetRevenueCode(drug), "0250 ");
    EXPECT_EQ(TCodeSetFunctions::GetRevenueCode(visit), "");

    EXPECT_EQ(GetCodeWithModifiers(visit, d), "99213-25-59");
    EXPECT_EQ(GetFormattedNDC(drug, d), "00002-1433-80");
    EXPECT_EQ(d, "Drug");
    // Gives the trimmed code without its modifiers, in contrast to GetCodeWithModifiers above.
    EXPECT_EQ(GetCodeAndDescription(visit, d), "99213");
    EXPECT_EQ(d, "Office visit");
    Conn().ExecSQL("UPDATE CODESET SET CodeTypePK = 77 WHERE CodeSetPK = :K", {{"K", drug}});   // no such type: no row
    EXPECT_EQ(GetFormattedNDC(drug, d), "");
    EXPECT_EQ(d, "");
    EXPECT_EQ(GetCodeAndDescription(9999, d), "");
}

TEST_F(TCodeSetDbTest, ICD10LinksSaveAndLoadWithTheLinkedCodesFees)
{
    const int pcs = AddCode(Conn(), {.Type = ctICD10PCS, .Code = "0DJD8ZZ", .Desc = "Scope"});
    const int priced = AddCode(Conn(), {.Type = ctCPT, .Code = "G0105", .Desc = "Screen", .Mod2 = "59", .BaseFee = 12.5});
    const int unpriced = AddCode(Conn(), {.Type = ctCPT, .Code = "G0121", .Desc = "Screen"});
    // The text "null" gives a price row whose fee is NULL, while the code above has no price row
    // at all. Both must load as NoFee, so that a missing price is not mistaken for a price of
    // zero.
    const int nullFee = AddCode(Conn(), {.Type = ctCPT, .Code = "G0122", .Desc = "Screen", .BaseFee = "null"});

    TICD10Link single;
    single.SetICD10PK(pcs);
    single.SetCPTPK(priced);
    single.Save();
    // A single save reads the new key back; the bulk save below leaves it at 0, so its entries
    // must be loaded again to get their keys.
    EXPECT_GT(single.ICD10LinkPK(), 0);

    TICD10LinkList bulk;
    for (int cpt : {unpriced, nullFee}) {
        auto l = std::make_unique<TICD10Link>();
        l->SetICD10PK(pcs);
        l->SetCPTPK(cpt);
        bulk.Add(std::move(l));
    }
    bulk.Save();
    EXPECT_EQ(bulk.GetICD10Link(0)->ICD10LinkPK(), 0);       // nothing read back
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM ICD10Link WHERE ICD10PK = :K", {{"K", pcs}}).toInt(), 3);

    auto links = TICD10LinkList::GetAllForICD10(pcs);
    ASSERT_TRUE(links);
    ASSERT_EQ(links->Count(), 3);
    std::map<int, const TICD10Link *> byCpt;
    // Indexing by CPT key frees the checks from the order of the rows. The map only borrows the
    // pointers, so links has to stay alive while it is used.
    for (const auto &l : *links) byCpt[l->CPTPK()] = l.get();
    EXPECT_EQ(byCpt[priced]->DisplayCode(), "G0105-59");
    EXPECT_EQ(byCpt[priced]->BaseFee(), Currency::FromDouble(12.5));
    EXPECT_EQ(byCpt[priced]->MinuteCharge(), TICD10Link::NoFee);   // NULL column
    EXPECT_EQ(byCpt[unpriced]->BaseFee(), TICD10Link::NoFee);      // no price row
    EXPECT_EQ(byCpt[nullFee]->BaseFee(), TICD10Link::NoFee);
    EXPECT_EQ(TICD10LinkList::GetAllForCPT(priced)->Count(), 1);
    // The PCS code stands on the ICD-10 side of its links, so looking it up as a CPT key finds
    // nothing and gives null.
    EXPECT_EQ(TICD10LinkList::GetAllForCPT(pcs), nullptr);
    EXPECT_EQ(TICD10LinkList::GetAll()->Count(), 3);
}
