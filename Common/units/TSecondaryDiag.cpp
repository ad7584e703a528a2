#include "TSecondaryDiag.h"

#include "X12Text.h"

const TDataColumns<TSecondaryDiag> &TSecondaryDiag::Columns()
{
    using D = TSecondaryDiag;
    static const TDataColumns<D> columns = {
        {"SecondaryDiagPK", ftInteger, &D::FSecondaryDiagPK, TSendRule::KeyOrNull},
        {"RowVersion", ftInteger, &D::FRowVersion, TSendRule::KeyOrNull},
        {"AdmissionPK", ftInteger, &D::FAdmissionPK},
        {"CodeSetPK", ftInteger, &D::FCodeSetPK},
        JoinedColumn("CodeSet.CodeID", "CodeID", &D::FCode, ftString),
        JoinedColumn("CodeSet.ShortDesc", "ShortDesc", &D::FDescription, ftString),
        {"DiagType", ftString, &D::FDiagType, TSendRule::TextOrNull, 3},
        {"POA", ftString, &D::FPOA, TSendRule::TextOrNull, 1},
    };
    return columns;
}

void TSecondaryDiag::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateSecondaryDiag");
    AddColumnParams(call, *this, Columns());
    FSecondaryDiagPK = call.Execute("@NextSecondaryDiagPK");
    FRowVersion = NextRowVersion(FRowVersion);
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
    return SelectList("SecondaryDiag", TSecondaryDiag::Columns())
           << "From SecondaryDiag Inner Join CodeSet on SecondaryDiag.CodeSetPK=CodeSet.CodeSetPK ";
}

} // namespace

std::unique_ptr<TSecondaryDiagList> TSecondaryDiagList::GetAllForAdmission(int AAdmissionPK)
{
    return LoadList<TSecondaryDiagList>(SelectText() << "Where SecondaryDiag.AdmissionPK = :AdmissionPK",
                                        {{"AdmissionPK", AAdmissionPK}}, &ReadObject<TSecondaryDiag>);
}

std::unique_ptr<TSecondaryDiagList> TSecondaryDiagList::GetAllForAdmisisonDateRangeAndTypes(TDateTime AAdmitDateFrom,
                                                                                            TDateTime AAdmitDateTo,
                                                                                            const std::vector<int> &ATypes)
{
    TParamValues params;
    QStringList sql = SelectText() << "Inner Join Admission ON SecondaryDiag.AdmissionPK=Admission.AdmissionPK ";
    sql << DayRangeCondition("Admission.AdmitDate", AAdmitDateFrom, AAdmitDateTo, params);
    if (!ATypes.empty()) sql << "AND Admission.AdmitType in " + KeyListParams("Type", ATypes, params);
    return LoadList<TSecondaryDiagList>(sql, params, &ReadObject<TSecondaryDiag>);
}
