#include "TCaregiverType.h"

const TDataColumns<TCaregiverType> &TCaregiverType::Columns()
{
    using T = TCaregiverType;
    static const TDataColumns<T> columns = {
        {"CaregiverTypePK", ftInteger, &T::FCaregiverTypePK},
        {"RowVersion", ftInteger, &T::FRowVersion, TSendRule::KeyOrNull},
        {"Code", ftString, &T::FCode, TSendRule::TextOrNull, 10},
        {"Descript", ftString, &T::FDescript, TSendRule::TextOrNull, 50},
    };
    return columns;
}

void TCaregiverType::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateCaregiverType");
    AddColumnParams(call, *this, Columns());
    FCaregiverTypePK = call.Execute("@NextCaregiverTypePK");
    FRowVersion = NextRowVersion(FRowVersion);
}

void TCaregiverType::Delete()
{
    TProcedureCall call("dbo.Demographics_DeleteCaregiverType");
    call.Add("@CaregiverTypePK", FCaregiverTypePK);
    call.Execute();
}

std::unique_ptr<TCaregiverType> TCaregiverTypeList::Extract(int ACaregiverTypePK)
{
    return ExtractFirst([ACaregiverTypePK](const TCaregiverType &t) { return t.CaregiverTypePK() == ACaregiverTypePK; });
}

std::unique_ptr<TCaregiverType> TCaregiverTypeList::GetSingleRecord(int ACaregiverTypePK)
{
    return LoadSingle(SelectColumns("CaregiverType", TCaregiverType::Columns()) << "WHERE CaregiverType.CaregiverTypePK = :PK",
                      {{"PK", ACaregiverTypePK}}, &ReadObject<TCaregiverType>);
}

std::unique_ptr<TCaregiverTypeList> TCaregiverTypeList::GetAll()
{
    return LoadList<TCaregiverTypeList>(SelectColumns("CaregiverType", TCaregiverType::Columns()) << "ORDER BY CaregiverType.Descript",
                                        {}, &ReadObject<TCaregiverType>);
}
