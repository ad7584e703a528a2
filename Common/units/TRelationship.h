#pragma once
// How a person is related to a patient (table Relationship): the choices of the caregiver and coverage windows.
// EDIID is the X12 individual relationship code; "18" is the patient himself or herself.

#include "DataObjects.h"

#include <QString>
#include <memory>

class TRelationship
{
public:
    int RelationshipPK() const { return FRelationshipPK; }
    void SetRelationshipPK(int Value) { FRelationshipPK = Value; }
    QString RelationshipID() const { return FRelationshipID; }
    void SetRelationshipID(const QString &Value) { FRelationshipID = Value; }
    QString EDIID() const { return FEDIID; }
    void SetEDIID(const QString &Value) { FEDIID = Value; }
    QString Descript() const { return FDescript; }
    void SetDescript(const QString &Value) { FDescript = Value; }

    // Writes every field as held and takes the key that comes back.
    void Save();

private:
    int FRelationshipPK = 0;
    QString FRelationshipID;
    QString FEDIID;
    QString FDescript;
};

class TRelationshipList : public TObjectList<TRelationship>
{
public:
    TRelationship *GetRelationship(int AIndex) const { return Get(AIndex); }
    // Every relationship in the server's order; null when the table is empty.
    static std::unique_ptr<TRelationshipList> GetAll();
};
