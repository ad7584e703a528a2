#include "TAddlProc.h"

#include "Format.h"
#include "X12Text.h"

void TAddlProc::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateAddlProc");
    call.Add("@AddlProcPK", KeyOrNull(FAddlProcPK))
        .Add("@AdmissionPK", FAdmissionPK)
        .Add("@CodesetPK", FCodesetPK)
        .Add("@ProcDate", DateOrNull(FProcedureDate))
        .Add("@CodeQualifier", TextValue(FCodeQualifier), 3)   // sent also when blank
        .Add("@ProcNote", TextOrNull(FProcedureNote), 255)
        .Add("@DoneBy", FDoneBy);
    FAddlProcPK = call.Execute("@NextAddlProcPK");
}

namespace {
QString MissingDateMessage(const QStringList &codes)
{
    return codes.size() == 1 ? QString("Additional procedure %1 has no procedure date.").arg(codes[0])
                             : QString("Additional procedures %1 have no procedure date.").arg(codes.join(", "));
}
} // namespace

QString TAddlProc::X12Composite() const
{
    if (!IsDateSet(FProcedureDate)) throw EX12Error(MissingDateMessage({FCode}));
    return x12::JoinComponents({x12::StoredElement(FCodeQualifier), x12::StoredElement(FCode), "D8",
                                FormatDateTime("yyyymmdd", FProcedureDate)},
                               ":");
}

std::unique_ptr<TAddlProcList> TAddlProcList::GetForAdmission(int AAdmissionPK) const
{
    return CopyWhere(*this, [&](const TAddlProc &item) { return item.AdmissionPK() == AAdmissionPK; });
}

QString TAddlProcList::GetX12() const
{
    // Every procedure that lacks its date is named at once, so the user mends them in one go.
    QStringList undated;
    for (const auto &item : *this)
        if (!IsDateSet(item->ProcedureDate())) undated << item->Code();
    if (!undated.isEmpty()) throw EX12Error(MissingDateMessage(undated));
    QStringList composites;
    for (const auto &item : *this) composites << item->X12Composite();
    return x12::StoredHISegment(composites, "additional procedures");
}

namespace {

QStringList SelectText()
{
    return {"Select AddlProc.AddlProcPK AddlProcPK, ",
            "AddlProc.AdmissionPK AdmissionPK, ",
            "AddlProc.CodesetPK CodesetPK, ",
            "AddlProc.CodeQualifier CodeQualifier, ",
            "AddlProc.ProcDate ProcDate, ",
            "AddlProc.DoneBy DoneBy, ",
            "Codeset.CodeID CodeID, ",
            "Codeset.ICD9Proc ICD9ProcCode, ",
            "Codeset.ShortDesc ShortDesc, ",
            "AddlProc.ProcNote ProcNote ",
            "From AddlProc Inner Join Codeset On AddlProc.CodesetPK=Codeset.CodesetPK "};
}

std::unique_ptr<TAddlProc> ReadProc(TSQLQuery &q)
{
    auto p = std::make_unique<TAddlProc>();
    p->SetAddlProcPK(q.Fields(0).AsInteger());
    p->SetAdmissionPK(q.Fields(1).AsInteger());
    p->SetCodesetPK(q.Fields(2).AsInteger());
    p->SetCodeQualifier(q.Fields(3).AsString());
    p->SetProcedureDate(q.Fields(4).AsDateTime());
    p->SetDoneBy(q.Fields(5).AsInteger());
    p->SetCode(q.Fields(6).AsString());
    p->SetICD9ProcCode(q.Fields(7).AsString());
    p->SetDescription(q.Fields(8).AsString());
    p->SetProcedureNote(q.Fields(9).AsString());
    return p;
}

} // namespace

std::unique_ptr<TAddlProcList> TAddlProcList::GetAllForAdmission(int AAdmissionPK)
{
    return LoadList<TAddlProcList>(SelectText() << "Where AddlProc.AdmissionPK = :AdmissionPK",
                                   {{"AdmissionPK", AAdmissionPK}}, &ReadProc);
}

std::unique_ptr<TAddlProcList> TAddlProcList::GetAllForAdmisisonDateRangeAndTypes(TDateTime AAdmitDateFrom,
                                                                                  TDateTime AAdmitDateTo,
                                                                                  const std::vector<int> &ATypes)
{
    TParamValues params;
    QStringList sql = SelectText() << "Inner Join Admission On AddlProc.AdmissionPK=Admission.AdmissionPK ";
    sql << DayRangeCondition("Admission.AdmitDate", AAdmitDateFrom, AAdmitDateTo, params);
    if (!ATypes.empty()) sql << "And Admission.AdmitType In " + KeyListParams("Type", ATypes, params);
    return LoadList<TAddlProcList>(sql, params, &ReadProc);
}
