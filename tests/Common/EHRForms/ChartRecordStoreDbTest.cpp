// The chart record store: every record class round-trips through its procedure on both engines, one row per
// admission whatever the keys sent, NULL for unset dates, and whole lists through table-valued parameters.

#include "ChartTestHelpers.h"
#include "DbError.h"
#include "MedicalHistory.h"
#include "PreAdmissionCheckList.h"
#include "RiskAssesment.h"
#include "NursingCarePlanDischarge.h"
#include "NursingCarePlanPeriOp.h"
#include "NursingCarePlanPostOp.h"
#include "NursingCarePlanPreOp.h"
#include "PatientAllergy.h"
#include "StandingPhysicianOrders.h"

namespace {

class ChartRecordStoreDbTest : public TChartDbTest
{
protected:
    // A value for every column the window or the save writes, distinct per column: flags alternate (so a
    // column read into its neighbour shows), texts fill their width with the column's name, integers count.
    // The row version is the save's own (compared below: the record holds the stored one after each save).
    template <class T> void FillEveryColumn(T &record, int seed)
    {
        int i = seed;
        for (const auto &c : T::Columns()) {
            ++i;
            if (c.Name == T::Columns().front().Name || c.Name == "RowVersion" || c.Rule == TSendRule::NotSent || c.Send) continue;
            if (c.Name == "PatientPK") SetChartValue(record, c.Name, Patient);
            else if (c.Name == "AdmissionPK") SetChartValue(record, c.Name, AdmissionPK);
            else if (c.Type == ftBoolean) SetChartValue(record, c.Name, i % 2 == 0);
            else if (c.Type == ftInteger) SetChartValue(record, c.Name, 1000 + i);
            else if (c.Type == ftDateTime) SetChartValue(record, c.Name, EncodeDateTime(2026, 1, 2, 3, 4, 0, 0) + i);
            else SetChartValue(record, c.Name, (c.Name + QString::number(i) + QString(255, 'x')).left(c.Width ? c.Width : 300));
        }
    }
    template <class T> void ExpectSameColumns(const T &stored, const T &expected, const char *what)
    {
        for (const auto &c : T::Columns()) {
            if (c.Rule == TSendRule::NotSent || c.Send) continue;
            EXPECT_EQ(ChartValue(stored, c.Name), ChartValue(expected, c.Name)) << what << " " << c.Name.toStdString();
        }
    }
    // Saves a new record with every column filled, reads it back, then saves it again changed: one row, the
    // same key, the second values.
    template <class TList> void RoundTrip(const char *what)
    {
        using T = typename TList::TItem;
        T record;
        FillEveryColumn(record, 0);
        record.Save();
        const int key = ChartValue(record, T::Columns().front().Name).toInt();
        ASSERT_GT(key, 0) << what;
        auto list = TList::GetAllForAdmission(AdmissionPK);
        ASSERT_TRUE(list) << what;
        ASSERT_EQ(list->Count(), 1) << what;
        ExpectSameColumns(*list->Get(0), record, what);
        if (HasChartColumn<T>("CreatedBy")) {
            EXPECT_EQ(ChartValue(*list->Get(0), "CreatedBy").toString(), "NURSE") << what;
            EXPECT_GT(ChartValue(*list->Get(0), "Created").toDouble(), EncodeDate(2020, 1, 1)) << what;
        }

        T changed(*list->Get(0));
        FillEveryColumn(changed, 1);
        CurrentUserName = "SECOND";
        changed.Save();
        EXPECT_EQ(ChartValue(changed, T::Columns().front().Name).toInt(), key) << what;
        auto single = TList::GetSingle(key);
        ASSERT_TRUE(single) << what;
        ExpectSameColumns(*single, changed, what);
        // The creator stays the first one.
        if (HasChartColumn<T>("CreatedBy")) {
            EXPECT_EQ(ChartValue(*single, "CreatedBy").toString(), "NURSE") << what;
        }
        EXPECT_EQ(ChartRows(T::ChartTable().Table), 1) << what;
        CurrentUserName = "NURSE";
    }
};

} // namespace

TEST_F(ChartRecordStoreDbTest, EveryRecordClassRoundTripsEachOfItsColumns)
{
    RoundTrip<TNursingCarePlanPreOpList>("pre-op");
    RoundTrip<TNursingCarePlanPeriOpList>("perioperative");
    RoundTrip<TNursingCarePlanPostOpList>("post-op");
    RoundTrip<TNursingCarePlanDischargeList>("discharge");
    RoundTrip<TStandingPhysicianOrdersList>("standing orders");
    RoundTrip<TMedicalHistoryList>("medical history");
    RoundTrip<TTourniquetRiskAssesmentList>("tourniquet risk");
    RoundTrip<TCardiacRiskAssesmentList>("cardiac risk");
    RoundTrip<TPreAdmissionCheckListList>("pre-admission checklist");
}

TEST_F(ChartRecordStoreDbTest, AnAdmissionWithoutARowLoadsNothingAndASecondNewRecordIsRefused)
{
    EXPECT_EQ(TNursingCarePlanPostOpList::GetAllForAdmission(AdmissionPK), nullptr);
    EXPECT_EQ(TNursingCarePlanPostOpList::GetSingle(1), nullptr);

    TNursingCarePlanPostOp first;
    first.SetPatientPK(Patient);
    first.SetAdmissionPK(AdmissionPK);
    first.SetComfortOther(true);
    first.Save();
    // Another workstation's first save of the same admission is a conflict: the first nurse's row stands.
    TNursingCarePlanPostOp second;
    second.SetPatientPK(Patient);
    second.SetAdmissionPK(AdmissionPK);
    second.SetFallRiskOther(true);
    EXPECT_THROW(second.Save(), ERecordChanged);
    EXPECT_EQ(second.NursingCarePlanPostOpPK(), 0);
    EXPECT_EQ(ChartRows("NursingCarePlanPostOp"), 1);
    auto stored = TNursingCarePlanPostOpList::GetAllForAdmission(AdmissionPK);
    EXPECT_TRUE(stored->Get(0)->ComfortOther());
    EXPECT_FALSE(stored->Get(0)->FallRiskOther());
}

TEST_F(ChartRecordStoreDbTest, UnsetDatesAreStoredNullAndNullColumnsReadAsZeroFalseAndEmpty)
{
    TStandingPhysicianOrders orders;
    orders.SetPatientPK(Patient);
    orders.SetAdmissionPK(AdmissionPK);
    ASSERT_EQ(orders.PreOpAnesthesiaProtocolInitiated(), -1.0);
    orders.Save();
    EXPECT_TRUE(ChartConn().ExecScalar("SELECT PreOpAnesthesiaProtocolInitiated FROM StandingPhysicianOrders").isNull());
    orders.SetPreOpAnesthesiaProtocolInitiated(1.5);   // before 1 January 1900: unset as well
    orders.Save();
    EXPECT_TRUE(ChartConn().ExecScalar("SELECT PreOpAnesthesiaProtocolInitiated FROM StandingPhysicianOrders").isNull());

    ChartConn().ExecSQL("INSERT INTO NursingCarePlanDischarge (PatientPK, AdmissionPK) VALUES (:P, :A)",
                        {{"P", Patient}, {"A", AdmissionPK}});
    auto plan = TNursingCarePlanDischargeList::GetAllForAdmission(AdmissionPK);
    ASSERT_TRUE(plan);
    const TNursingCarePlanDischarge &d = *plan->Get(0);
    EXPECT_EQ(d.Created(), 0.0);
    EXPECT_EQ(d.CreatedBy(), "");
    EXPECT_FALSE(d.FallRiskOther());
    EXPECT_EQ(d.FallRiskOtherText(), "");
    EXPECT_EQ(TStandingPhysicianOrdersList::GetAllForAdmission(AdmissionPK)->Get(0)->PreOpAnesthesiaProtocolInitiated(), 0.0);
}

TEST_F(ChartRecordStoreDbTest, AFailedSaveKeepsTheKeyAndWritesNothing)
{
    TNursingCarePlanPreOp plan;
    plan.SetPatientPK(Patient);
    plan.SetAdmissionPK(AdmissionPK);
    RefuseWrites("NursingCarePlanPreOp");
    EXPECT_THROW(plan.Save(), EDatabaseError);
    EXPECT_EQ(plan.NursingCarePlanPreOpPK(), 0);
    EXPECT_EQ(ChartRows("NursingCarePlanPreOp"), 0);
    DropRefusal();
    plan.Save();
    EXPECT_GT(plan.NursingCarePlanPreOpPK(), 0);
}

TEST_F(ChartRecordStoreDbTest, AListIsUpsertedInOneCallAndKeepsItsCreators)
{
    const int other = fixture::AddPatient(Conn(), "P2", "Navarro", "Luis");
    TPatientAllergyList list;
    for (const char *allergy : {"Penicillin", "Latex"}) {
        auto a = std::make_unique<TPatientAllergy>();
        a->SetPatientPK(Patient);
        a->SetAllergy(allergy);
        a->SetAlert(true);
        list.Add(std::move(a));
    }
    list.Get(1)->SetReaction("   ");   // a blank reaction is stored NULL
    EXPECT_EQ(list.Save(), 2);
    EXPECT_EQ(TPatientAllergyList::GetAllForPatient(other), nullptr);
    auto stored = TPatientAllergyList::GetAllForPatient(Patient);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->Count(), 2);
    EXPECT_EQ(stored->Get(0)->Allergy(), "Penicillin");
    EXPECT_TRUE(ChartConn().ExecScalar("SELECT Reaction FROM PatientAllergy WHERE Allergy = 'Latex'").isNull());
    EXPECT_TRUE(ChartConn().ExecScalar("SELECT Removed FROM PatientAllergy WHERE Allergy = 'Latex'").isNull());

    // The stored rows change, a new one joins: three rows, the first creator kept on the changed ones.
    CurrentUserName = "SECOND";
    stored->Get(0)->SetReaction("Hives");
    stored->Get(1)->SetRemoved(EncodeDate(2026, 2, 1));
    auto added = std::make_unique<TPatientAllergy>();
    added->SetPatientPK(Patient);
    added->SetAllergy("Iodine");
    stored->Add(std::move(added));
    EXPECT_EQ(stored->Save(), 3);
    auto again = TPatientAllergyList::GetAllForPatient(Patient);
    ASSERT_EQ(again->Count(), 3);
    EXPECT_EQ(again->Get(0)->Reaction(), "Hives");
    EXPECT_EQ(again->Get(0)->CreatedBy(), "NURSE");
    EXPECT_EQ(again->Get(1)->Removed(), EncodeDate(2026, 2, 1));
    EXPECT_EQ(again->Get(2)->CreatedBy(), "SECOND");
    EXPECT_GT(again->Get(2)->Created(), 2.0);

    // An empty list still reaches the procedure, and changes nothing.
    EXPECT_EQ(TPatientAllergyList().Save(), 0);
    EXPECT_EQ(ChartRows("PatientAllergy"), 3);
}

TEST_F(ChartRecordStoreDbTest, TheOtherPatientDataProceduresWriteTheirTables)
{
    auto call = [](const QString &name) { return TProcedureCall(name, PatientDataDefinition); };
    // Allergy flags by patient, read as the return value.
    auto flag = [&](const char *which) {
        TProcedureCall get = call(QString("PatientData_GetPatient%1").arg(which));
        get.Add("@PatientPK", Patient).Execute();
        return get.ReturnValue();
    };
    EXPECT_EQ(flag("HasLatexAllergy"), 0);
    call("PatientData_SetPatientHasLatexAllergy").Add("@PatientPK", Patient).Add("@UserName", "NURSE", 50)
        .Add("@HasLatexAllergy", true).Execute();
    call("PatientData_SetPatientHasNoAllergies").Add("@PatientPK", Patient).Add("@UserName", "NURSE", 50)
        .Add("@HasNoAllergies", false).Execute();
    EXPECT_EQ(flag("HasLatexAllergy"), 1);
    EXPECT_EQ(flag("HasNoAllergies"), 0);
    EXPECT_EQ(ChartRows("PatientAllergyFlags"), 1);

    // An order-sheet template with a line; deleting the template takes its lines.
    const int templ = call("PatientData_UpdateOrderSheetTemplate").Add("@OrderSheetTemplatePK", KeyOrNull(0))
                          .Add("@Code", "KNEE", 10).Add("@Descript", "Knee arthroscopy", 50)
                          .Execute("@NextOrderSheetTemplatePK");
    ASSERT_GT(templ, 0);
    call("PatientData_UpdateOrderSheetTemplateItem").Add("@OrderSheetTemplateItemPK", KeyOrNull(0))
        .Add("@OrderSheetTemplatePK", templ).Add("@ItemText", "Ancef", 150).Add("@HasAmount", true)
        .Add("@AmountUnits", "g", 5).Execute("@NextOrderSheetTemplateItemPK");
    call("PatientData_DeleteOrderSheetTemplate").Add("@OrderSheetTemplatePK", templ).Execute();
    EXPECT_EQ(ChartRows("OrderSheetTemplate"), 0);
    EXPECT_EQ(ChartRows("OrderSheetTemplateItem"), 0);

    // An intra-operative sheet with its lines: the lines take the new sheet's key.
    TTableValue items("IntraOpOrderSheetItemTable_Type", {"IntraOpOrderSheetItemPK", "IntraOpOrderSheetPK", "Selected",
                                                          "DescriptionText", "HasUnits", "UnitValue", "UnitDescript"});
    items.AddRow({NullValue(ftInteger), TValue(0), TValue(true), TValue("Ancef"), TValue(true), TValue("2"), TValue("g")});
    const int sheet = call("PatientData_UpdateIntraOpOrderSheetWithItems").Add("@IntraOpOrderSheetPK", 0)
                          .Add("@PatientPK", Patient).Add("@AdmissionPK", AdmissionPK).AddTable("@Items", items)
                          .Execute("@NextIntraOpOrderSheetPK");
    ASSERT_GT(sheet, 0);
    EXPECT_EQ(ChartConn().ExecScalar("SELECT IntraOpOrderSheetPK FROM IntraOpOrderSheetItem").toInt(), sheet);
}
