#include "TRelationship.h"

namespace {

std::unique_ptr<TRelationship> ReadRelationship(TSQLQuery &q)
{
    auto r = std::make_unique<TRelationship>();
    r->SetRelationshipPK(q.Fields(0).AsInteger());
    r->SetRelationshipID(q.Fields(1).AsString());
    r->SetEDIID(q.Fields(2).AsString());
    r->SetDescript(q.Fields(3).AsString());
    return r;
}

} // namespace

void TRelationship::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateRelationship");
    call.Add("@RelationshipPK", FRelationshipPK)
        .Add("@RelationshipID", FRelationshipID, 10)
        .Add("@EDIID", FEDIID, 2)
        .Add("@Descript", FDescript, 50);
    FRelationshipPK = call.Execute("@NextRelationshipPK");
}

std::unique_ptr<TRelationshipList> TRelationshipList::GetAll()
{
    return LoadList<TRelationshipList>({"Select Relationship.RelationshipPK, ", "Relationship.RelationshipID, ",
                                        "Relationship.EdIID, ", "Relationship.Descript ", "From Relationship "},
                                       {}, &ReadRelationship);
}
