#include "TCaregiverType.h"

namespace {
QStringList SelectText()
{
    return {"SELECT CaregiverType.CaregiverTypePK, CaregiverType.Code, CaregiverType.Descript FROM CaregiverType "};
}
} // namespace

std::unique_ptr<TCaregiverType> TCaregiverType::Read(TSQLQuery &q)
{
    auto t = std::make_unique<TCaregiverType>();
    TColumnCursor columns(q);
    t->FCaregiverTypePK = columns.Next().AsInteger();
    t->FCode = columns.Next().AsString();
    t->FDescript = columns.Next().AsString();
    return t;
}

void TCaregiverType::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateCaregiverType");
    call.Add("@CaregiverTypePK", FCaregiverTypePK).Add("@Code", TextOrNull(FCode), 10).Add("@Descript", TextOrNull(FDescript), 50);
    FCaregiverTypePK = call.Execute("@NextCaregiverTypePK");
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
    return LoadSingle(SelectText() << "WHERE CaregiverType.CaregiverTypePK = :PK", {{"PK", ACaregiverTypePK}},
                      &TCaregiverType::Read);
}

std::unique_ptr<TCaregiverTypeList> TCaregiverTypeList::GetAll()
{
    return LoadList<TCaregiverTypeList>(SelectText() << "ORDER BY CaregiverType.Descript", {}, &TCaregiverType::Read);
}
