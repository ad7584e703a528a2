#pragma once
// A row of Provider: a party that renders, refers, supervises or hosts care (individuals, organisations, service
// facilities; the practice's own physicians are marked internal), with identifiers, address, telephones, weekly
// availability, signature image and reimbursement amounts.
//
//   auto provider = TProviderDataObjectList::GetSingleProvider(pk);    // null when there is none
//   auto physicians = TProviderDataObjectList::GetAllInternal(true);     // active in-house providers, or null

#include "DataObjects.h"

#include <memory>

class TProviderDataObject
{
public:
    // Writes every property through PatientData_UpdateProvider; the key changes only on success.
    void Save();

    // The signature image; the object owns it, a copy owns its own.
    const QByteArray &Signature() const { return FSignature; }
    QByteArray &Signature() { return FSignature; }

    // The fourteen availability times are times of day: 0.0 (midnight) is a time, -1.0 means unset.
    DATA_PROPERTY(int, ProviderPK, 0);
    DATA_PROPERTY(int, RowVersion);
    DATA_PROPERTY(QString, ProviderID);
    DATA_PROPERTY(int, SpecialtyPK, 0);
    DATA_PROPERTY(QString, ProviderType);
    DATA_PROPERTY(QString, LastOrgName);
    DATA_PROPERTY(bool, HasTemplate, false);
    DATA_PROPERTY(bool, WBPrint, false);
    DATA_PROPERTY(QString, NameSuffix);
    DATA_PROPERTY(QString, AdditionalName);
    DATA_PROPERTY(QString, IDCodeQualifier);
    DATA_PROPERTY(QString, IDCode);
    DATA_PROPERTY(QString, EntityTypeQualifier);
    DATA_PROPERTY(QString, Add1);
    DATA_PROPERTY(QString, Add2);
    DATA_PROPERTY(QString, City);
    DATA_PROPERTY(QString, State);
    DATA_PROPERTY(QString, PostalCode);
    DATA_PROPERTY(QString, CountryCode);
    DATA_PROPERTY(QString, FName);
    DATA_PROPERTY(QString, MName);
    DATA_PROPERTY(QString, Internal);
    DATA_PROPERTY(QString, PhoneHm);
    DATA_PROPERTY(QString, PhoneWk);
    DATA_PROPERTY(QString, PhoneFx);
    DATA_PROPERTY(QString, PhoneMbl);
    DATA_PROPERTY(QString, PhonePgr);
    DATA_PROPERTY(QString, Email);
    DATA_PROPERTY(TDateTime, MonStart, UnsetDate);
    DATA_PROPERTY(TDateTime, MonEnd, UnsetDate);
    DATA_PROPERTY(TDateTime, TueStart, UnsetDate);
    DATA_PROPERTY(TDateTime, TueEnd, UnsetDate);
    DATA_PROPERTY(TDateTime, WedStart, UnsetDate);
    DATA_PROPERTY(TDateTime, WedEnd, UnsetDate);
    DATA_PROPERTY(TDateTime, ThuStart, UnsetDate);
    DATA_PROPERTY(TDateTime, ThuEnd, UnsetDate);
    DATA_PROPERTY(TDateTime, FriStart, UnsetDate);
    DATA_PROPERTY(TDateTime, FriEnd, UnsetDate);
    DATA_PROPERTY(TDateTime, SatStart, UnsetDate);
    DATA_PROPERTY(TDateTime, SatEnd, UnsetDate);
    DATA_PROPERTY(TDateTime, SunStart, UnsetDate);
    DATA_PROPERTY(TDateTime, SunEnd, UnsetDate);
    DATA_PROPERTY(QString, CLIANo);
    DATA_PROPERTY(QString, UPIN);
    DATA_PROPERTY(int, ScheduleColor, 0);
    DATA_PROPERTY(QString, IsActive);
    DATA_PROPERTY(QString, MedicareNumber);
    DATA_PROPERTY(QString, MedicaidNumber);
    DATA_PROPERTY(QString, CHAMPUSNumber);
    DATA_PROPERTY(QString, BCNumber);
    DATA_PROPERTY(QString, BSNumber);
    DATA_PROPERTY(double, AprCash, -1.0);
    DATA_PROPERTY(double, AprIns, -1.0);
    DATA_PROPERTY(double, OprCash, -1.0);
    DATA_PROPERTY(double, OprIns, -1.0);
    DATA_PROPERTY(QString, Letters);
    DATA_PROPERTY(int, ProviderGroupPK, 0);
    DATA_PROPERTY(double, Percentage, -1.0);
    DATA_PROPERTY(double, PercentAdmOnly, -1.0);
    DATA_PROPERTY(double, PercentOprOnly, -1.0);
    DATA_PROPERTY(QString, NPI);
    DATA_PROPERTY(QString, OhioBWCID);
    DATA_PROPERTY(QString, PA);
    DATA_PROPERTY(QString, OnSchedule);
    DATA_PROPERTY(TDateTime, StartDate, UnsetDate);

public:
    // Select list, row reader and save parameters, in their one order.
    static const TDataColumns<TProviderDataObject> &Columns();

private:
    QByteArray FSignature;
};

class TProviderDataObjectList : public TObjectList<TProviderDataObject>
{
public:
    TProviderDataObject *GetProvider(int AIndex) const { return Get(AIndex); }

    // Each loader gives a new list or object that the caller owns; null when no row qualifies.
    static std::unique_ptr<TProviderDataObject> GetSingleProvider(int AProviderPK);
    // Every provider, or the active ones; the key does not narrow the result.
    static std::unique_ptr<TProviderDataObjectList> GetAll(int AProviderPK, bool AActiveOnly);
    // Every in-house provider, or the active in-house ones.
    static std::unique_ptr<TProviderDataObjectList> GetAllInternal(bool AActiveOnly);
};
