#include "TICD10Link.h"

#include "CommonRoutines.h"

QString TICD10Link::DisplayCode() const
{
    // JoinNonEmpty trims its first part; the code itself keeps its blanks.
    return FCodeID + JoinNonEmpty(QString(), FMod1, FMod2, FMod3, FMod4, "-");
}

void TICD10Link::Save()
{
    TProcedureCall call("PatientData_UpdateICD10Link");
    call.Add("@ICD10LinkPK", FICD10LinkPK).Add("@ICD10PK", FICD10PK).Add("@CPTPK", FCPTPK);
    FICD10LinkPK = call.Execute("@NextICD10LinkPK");
}

void TICD10LinkList::Save()
{
    if (Count() == 0) return;
    TTableValue table("ICD10Link_Type", {"ICD10LinkPK", "ICD10CodesetPK", "CPTCodesetPK"});
    for (const auto &l : *this) table.AddRow({KeyOrNull(l->ICD10LinkPK()), l->ICD10PK(), l->CPTPK()});
    TProcedureCall("dbo.Demographics_ICD10Link_Upsert").AddTable("@Links", table).Execute();
}

namespace {

std::unique_ptr<TICD10Link> ReadLink(TSQLQuery &q)
{
    auto l = std::make_unique<TICD10Link>();
    l->SetICD10LinkPK(q.Fields(0).AsInteger());
    l->SetICD10PK(q.Fields(1).AsInteger());
    l->SetCPTPK(q.Fields(2).AsInteger());
    l->SetCodeID(q.Fields(3).AsString());
    l->SetShortDesc(q.Fields(4).AsString());
    l->SetMod1(q.Fields(5).AsString());
    l->SetMod2(q.Fields(6).AsString());
    l->SetMod3(q.Fields(7).AsString());
    l->SetMod4(q.Fields(8).AsString());
    const std::pair<int, void (TICD10Link::*)(const Currency &)> fees[] = {
        {9, &TICD10Link::SetBaseFee},
        {10, &TICD10Link::SetMinuteCharge},
        {11, &TICD10Link::SetInsuranceFee},
        {12, &TICD10Link::SetInsuranceMinuteCharge},
    };
    for (const auto &[column, set] : fees)
        if (!q.Fields(column).IsNull()) ((*l).*set)(q.Fields(column).AsCurrency());
    return l;
}

std::unique_ptr<TICD10LinkList> Load(const QStringList &AWhere, const TParamValues &AParams)
{
    const QStringList sql = QStringList{
        "Select ICD10Link.ICD10LinkPK, ICD10Link.ICD10PK, ICD10Link.CPTPK, Codeset.CodeID, Codeset.ShortDesc,",
        "  Codeset.Mod1, Codeset.Mod2, Codeset.Mod3, Codeset.Mod4, Item.BaseFee, Item.MinuteCharge,",
        "  Item.InsuranceFee, Item.InsuranceMinuteCharge",
        "From ICD10Link",
        "Inner Join Codeset On Codeset.CodesetPK=ICD10Link.CPTPK",
        "Left Join Item On Codeset.CodesetPK=Item.CodesetPK",
    } + AWhere;
    return LoadList<TICD10LinkList>(sql, AParams, &ReadLink);
}

} // namespace

std::unique_ptr<TICD10LinkList> TICD10LinkList::GetAll() { return Load({}, {}); }

std::unique_ptr<TICD10LinkList> TICD10LinkList::GetAllForCPT(int ACodesetPK)
{
    return Load({"Where ICD10Link.CPTPK = :PK"}, {{"PK", ACodesetPK}});
}

std::unique_ptr<TICD10LinkList> TICD10LinkList::GetAllForICD10(int ACodesetPK)
{
    return Load({"Where ICD10Link.ICD10PK = :PK"}, {{"PK", ACodesetPK}});
}
