#include "TAddlProc.h"

#include "X12Text.h"

const TDataColumns<TAddlProc> &TAddlProc::Columns()
{
    using P = TAddlProc;
    static const TDataColumns<P> columns = {
        {"AddlProcPK", ftInteger, &P::FAddlProcPK, TSendRule::KeyOrNull},
        {"RowVersion", ftInteger, &P::FRowVersion, TSendRule::KeyOrNull},
        {"AdmissionPK", ftInteger, &P::FAdmissionPK},
        {"CodesetPK", ftInteger, &P::FCodesetPK},
        {"CodeQualifier", ftString, &P::FCodeQualifier, TSendRule::Value, 3},   // sent also when blank
        {"ProcDate", ftDateTime, &P::FProcedureDate, TSendRule::DateOrNull},
        {"DoneBy", ftInteger, &P::FDoneBy},
        JoinedColumn("Codeset.CodeID", "CodeID", &P::FCode, ftString),
        JoinedColumn("Codeset.ICD9Proc", "ICD9ProcCode", &P::FICD9ProcCode, ftString),
        JoinedColumn("Codeset.ShortDesc", "ShortDesc", &P::FDescription, ftString),
        {"ProcNote", ftString, &P::FProcedureNote, TSendRule::TextOrNull, 255},
    };
    return columns;
}

void TAddlProc::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateAddlProc");
    AddColumnParams(call, *this, Columns());
    FAddlProcPK = call.Execute("@NextAddlProcPK");
    FRowVersion = NextRowVersion(FRowVersion);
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
                                x12::Ccyymmdd(FProcedureDate)},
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
    return SelectList("AddlProc", TAddlProc::Columns())
           << "From AddlProc Inner Join Codeset On AddlProc.CodesetPK=Codeset.CodesetPK ";
}

} // namespace

std::unique_ptr<TAddlProcList> TAddlProcList::GetAllForAdmission(int AAdmissionPK)
{
    return LoadList<TAddlProcList>(SelectText() << "Where AddlProc.AdmissionPK = :AdmissionPK",
                                   {{"AdmissionPK", AAdmissionPK}}, &ReadObject<TAddlProc>);
}

std::unique_ptr<TAddlProcList> TAddlProcList::GetAllForAdmisisonDateRangeAndTypes(TDateTime AAdmitDateFrom,
                                                                                  TDateTime AAdmitDateTo,
                                                                                  const std::vector<int> &ATypes)
{
    TParamValues params;
    QStringList sql = SelectText() << "Inner Join Admission On AddlProc.AdmissionPK=Admission.AdmissionPK ";
    sql << DayRangeCondition("Admission.AdmitDate", AAdmitDateFrom, AAdmitDateTo, params);
    if (!ATypes.empty()) sql << "And Admission.AdmitType In " + KeyListParams("Type", ATypes, params);
    return LoadList<TAddlProcList>(sql, params, &ReadObject<TAddlProc>);
}
