#pragma once
// The kinds of a patient's contacts (table CaregiverType): a code and a description, kept from the contact
// dialog. Each call opens and closes its own connection.
//
//   auto types = TCaregiverTypeList::GetAll();   // by description; null when there are none
//   TCaregiverType t;  t.SetCode("GUARD");  t.SetDescript("Guardian");  t.Save();   // t.CaregiverTypePK() set

#include "DataObjects.h"

#include <QString>
#include <memory>

class TCaregiverType
{
public:
    DATA_PROPERTY(int, CaregiverTypePK);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(QString, Code);
    DATA_PROPERTY(QString, Descript);

public:
    // Writes the type (key 0: a new one) and takes the key that comes back.
    void Save();
    // Removes the row; an error when contacts still use the type.
    void Delete();
    // Select list, row reader and save parameters, in one order.
    static const TDataColumns<TCaregiverType> &Columns();
};

class TCaregiverTypeList : public TObjectList<TCaregiverType>
{
public:
    TCaregiverType *CaregiverType(int AIndex) const { return Get(AIndex); }
    // Takes the first type with the key out of the list; null, with the list unchanged, when none has it.
    std::unique_ptr<TCaregiverType> Extract(int ACaregiverTypePK);

    static std::unique_ptr<TCaregiverType> GetSingleRecord(int ACaregiverTypePK);
    static std::unique_ptr<TCaregiverTypeList> GetAll();
};
