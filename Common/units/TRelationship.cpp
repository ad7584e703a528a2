#include "TRelationship.h"

const TDataColumns<TRelationship> &TRelationship::Columns()
{
    using R = TRelationship;
    static const TDataColumns<R> columns = {
        {"RelationshipPK", ftInteger, &R::FRelationshipPK},
        {"RowVersion", ftInteger, &R::FRowVersion, TSendRule::KeyOrNull},
        {"RelationshipID", ftString, &R::FRelationshipID, TSendRule::Value, 10},
        {"EDIID", ftString, &R::FEDIID, TSendRule::Value, 2},
        {"Descript", ftString, &R::FDescript, TSendRule::Value, 50},
    };
    return columns;
}

void TRelationship::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateRelationship");
    AddColumnParams(call, *this, Columns());
    FRelationshipPK = call.Execute("@NextRelationshipPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

std::unique_ptr<TRelationshipList> TRelationshipList::GetAll()
{
    return LoadList<TRelationshipList>(SelectColumns("Relationship", TRelationship::Columns()), {},
                                       &ReadObject<TRelationship>);
}
