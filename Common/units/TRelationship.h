#pragma once
// How a person is related to a patient (table Relationship): the choices of the caregiver and coverage windows.
// EDIID is the X12 individual relationship code; "18" is the patient himself or herself.

#include "DataObjects.h"

#include <QString>
#include <memory>

class TRelationship
{
public:
    DATA_PROPERTY(int, RelationshipPK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(QString, RelationshipID);
    DATA_PROPERTY(QString, EDIID);
    DATA_PROPERTY(QString, Descript);

public:
    // Writes every field as held and takes the key that comes back.
    void Save();
    // Select list, row reader and save parameters, in one order.
    static const TDataColumns<TRelationship> &Columns();
};

class TRelationshipList : public TObjectList<TRelationship>
{
public:
    TRelationship *GetRelationship(int AIndex) const { return Get(AIndex); }
    // Every relationship in the server's order; null when the table is empty.
    static std::unique_ptr<TRelationshipList> GetAll();
};
