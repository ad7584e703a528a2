#include "TSecondaryDiag.h"

#include "X12Text.h"

void TSecondaryDiag::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateSecondaryDiag");
    call.Add("@SecondaryDiagPK", KeyOrNull(FSecondaryDiagPK))
        .Add("@AdmissionPK", FAdmissionPK)
        .Add("@CodesetPK", FCodeSetPK)
        .Add("@Diagtype", TextOrNull(FDiagType), 3)
        .Add("@POA", TextOrNull(FPOA), 1);
    FSecondaryDiagPK = call.Execute("@NextSecondaryDiagPK");
}

QString TSecondaryDiag::X12Composite() const
{
    const QString poa = FPOA == "1" ? QString() : x12::StoredElement(FPOA);
    return x12::JoinComponents({x12::StoredElement(FDiagType), x12::StoredElement(FCode), "", "", "", "", "", "", poa},
                               ":");
}

std::unique_ptr<TSecondaryDiagList> TSecondaryDiagList::GetForAdmission(int AAdmissionPK) const
{
    return CopyWhere(*this, [&](const TSecondaryDiag &item) { return item.AdmissionPK() == AAdmissionPK; });
}

QString TSecondaryDiagList::GetX12() const
{
    QStringList composites;
    for (const auto &item : *this) composites << item->X12Composite();
    return x12::StoredHISegment(composites, "secondary diagnoses");
}

namespace {

QStringList SelectText()
{
    return {"Select SecondaryDiag.SecondaryDiagPK SecondaryDiagPK, ",
            "SecondaryDiag.AdmissionPK AdmissionPK, ",
            "SecondaryDiag.CodeSetPK CodeSetPK, ",
            "CodeSet.CodeID CodeID, ",
            "CodeSet.ShortDesc ShortDesc, ",
            "SecondaryDiag.DiagType DiagType, ",
            "SecondaryDiag.POA POA ",
            "From SecondaryDiag Inner Join CodeSet on SecondaryDiag.CodeSetPK=CodeSet.CodeSetPK "};
}

std::unique_ptr<TSecondaryDiag> ReadDiag(TSQLQuery &q)
{
    auto d = std::make_unique<TSecondaryDiag>();
    d->SetSecondaryDiagPK(q.Fields(0).AsInteger());
    d->SetAdmissionPK(q.Fields(1).AsInteger());
    d->SetCodeSetPK(q.Fields(2).AsInteger());
    d->SetCode(q.Fields(3).AsString());
    d->SetDescription(q.Fields(4).AsString());
    d->SetDiagType(q.Fields(5).AsString());
    d->SetPOA(q.Fields(6).AsString());
    return d;
}

} // namespace

std::unique_ptr<TSecondaryDiagList> TSecondaryDiagList::GetAllForAdmission(int AAdmissionPK)
{
    return LoadList<TSecondaryDiagList>(SelectText() << "Where SecondaryDiag.AdmissionPK = :AdmissionPK",
                                        {{"AdmissionPK", AAdmissionPK}}, &ReadDiag);
}

std::unique_ptr<TSecondaryDiagList> TSecondaryDiagList::GetAllForAdmisisonDateRangeAndTypes(TDateTime AAdmitDateFrom,
                                                                                            TDateTime AAdmitDateTo,
                                                                                            const std::vector<int> &ATypes)
{
    TParamValues params;
    QStringList sql = SelectText() << "Inner Join Admission ON SecondaryDiag.AdmissionPK=Admission.AdmissionPK ";
    sql << DayRangeCondition("Admission.AdmitDate", AAdmitDateFrom, AAdmitDateTo, params);
    if (!ATypes.empty()) sql << "AND Admission.AdmitType in " + KeyListParams("Type", ATypes, params);
    return LoadList<TSecondaryDiagList>(sql, params, &ReadDiag);
}
