#include "TProviderDataObject.h"

const TDataColumns<TProviderDataObject> &TProviderDataObject::Columns()
{
    using P = TProviderDataObject;
    static const TDataColumns<P> columns = {
        {"ProviderPK", ftInteger, &P::FProviderPK, TSendRule::KeyOrNull},
        {"RowVersion", ftInteger, &P::FRowVersion, TSendRule::KeyOrNull},
        {"ProviderID", ftString, &P::FProviderID, TSendRule::TextOrNull, 10},
        {"SpecialtyPK", ftInteger, &P::FSpecialtyPK, TSendRule::KeyOrNull},
        {"ProviderType", ftString, &P::FProviderType, TSendRule::TextOrNull, 1},
        {"LastOrgName", ftString, &P::FLastOrgName, TSendRule::TextOrNull, 50},
        {"HasTemplate", ftBoolean, &P::FHasTemplate, TSendRule::Value},
        {"WBPrint", ftBoolean, &P::FWBPrint, TSendRule::Value},
        {"NameSuffix", ftString, &P::FNameSuffix, TSendRule::TextOrNull, 10},
        {"AdditionalName", ftString, &P::FAdditionalName, TSendRule::TextOrNull, 10},
        {"IDCodeQualifier", ftString, &P::FIDCodeQualifier, TSendRule::TextOrNull, 2},
        {"IDCode", ftString, &P::FIDCode, TSendRule::TextOrNull, 80},
        {"EntityTypeQualifier", ftString, &P::FEntityTypeQualifier, TSendRule::TextOrNull, 1},
        {"Add1", ftString, &P::FAdd1, TSendRule::TextOrNull, 55},
        {"Add2", ftString, &P::FAdd2, TSendRule::TextOrNull, 55},
        {"City", ftString, &P::FCity, TSendRule::TextOrNull, 30},
        {"State", ftString, &P::FState, TSendRule::TextOrNull, 2},
        {"PostalCode", ftString, &P::FPostalCode, TSendRule::TextOrNull, 15},
        {"CountryCode", ftString, &P::FCountryCode, TSendRule::TextOrNull, 3},
        {"FName", ftString, &P::FFName, TSendRule::TextOrNull, 50},
        {"MName", ftString, &P::FMName, TSendRule::TextOrNull, 50},
        {"Internal", ftString, &P::FInternal, TSendRule::TextOrNull, 1},
        {"PhoneHm", ftString, &P::FPhoneHm, TSendRule::TextOrNull, 25},
        {"PhoneWk", ftString, &P::FPhoneWk, TSendRule::TextOrNull, 25},
        {"PhoneFx", ftString, &P::FPhoneFx, TSendRule::TextOrNull, 50},
        {"PhoneMbl", ftString, &P::FPhoneMbl, TSendRule::TextOrNull, 25},
        {"PhonePgr", ftString, &P::FPhonePgr, TSendRule::TextOrNull, 25},
        {"Email", ftString, &P::FEmail, TSendRule::TextOrNull, 100},
        {"MonStart", ftDateTime, &P::FMonStart, TSendRule::TimeOrNull},
        {"MonEnd", ftDateTime, &P::FMonEnd, TSendRule::TimeOrNull, 0, "@Monend"},
        {"TueStart", ftDateTime, &P::FTueStart, TSendRule::TimeOrNull},
        {"TueEnd", ftDateTime, &P::FTueEnd, TSendRule::TimeOrNull, 0, "@Tueend"},
        {"WedStart", ftDateTime, &P::FWedStart, TSendRule::TimeOrNull},
        {"WedEnd", ftDateTime, &P::FWedEnd, TSendRule::TimeOrNull, 0, "@Wedend"},
        {"ThuStart", ftDateTime, &P::FThuStart, TSendRule::TimeOrNull},
        {"ThuEnd", ftDateTime, &P::FThuEnd, TSendRule::TimeOrNull, 0, "@Thuend"},
        {"FriStart", ftDateTime, &P::FFriStart, TSendRule::TimeOrNull},
        {"FriEnd", ftDateTime, &P::FFriEnd, TSendRule::TimeOrNull, 0, "@Friend"},
        {"SatStart", ftDateTime, &P::FSatStart, TSendRule::TimeOrNull},
        {"SatEnd", ftDateTime, &P::FSatEnd, TSendRule::TimeOrNull, 0, "@Satend"},
        {"SunStart", ftDateTime, &P::FSunStart, TSendRule::TimeOrNull},
        {"SunEnd", ftDateTime, &P::FSunEnd, TSendRule::TimeOrNull, 0, "@Sunend"},
        {"CLIANo", ftString, &P::FCLIANo, TSendRule::TextOrNull, 50},
        {"UPIN", ftString, &P::FUPIN, TSendRule::TextOrNull, 30},
        {"ScheduleColor", ftInteger, &P::FScheduleColor, TSendRule::KeyOrNull},
        {"IsActive", ftString, &P::FIsActive, TSendRule::TextOrNull, 1},
        {"MedicareNumber", ftString, &P::FMedicareNumber, TSendRule::TextOrNull, 30},
        {"MedicaidNumber", ftString, &P::FMedicaidNumber, TSendRule::TextOrNull, 30},
        {"CHAMPUSNumber", ftString, &P::FCHAMPUSNumber, TSendRule::TextOrNull, 30},
        {"BCNumber", ftString, &P::FBCNumber, TSendRule::TextOrNull, 30},
        {"BSNumber", ftString, &P::FBSNumber, TSendRule::TextOrNull, 30},
        {"AprCash", ftFloat, &P::FAprCash, TSendRule::AmountOrNull, 0, QString(), "Aprcash"},
        {"AprIns", ftFloat, &P::FAprIns, TSendRule::AmountOrNull, 0, QString(), "Aprins"},
        {"OprCash", ftFloat, &P::FOprCash, TSendRule::AmountOrNull, 0, QString(), "Oprcash"},
        {"OprIns", ftFloat, &P::FOprIns, TSendRule::AmountOrNull, 0, QString(), "Oprins"},
        {"Signature", ftBlob, &P::FSignature, TSendRule::TextOrNull},
        {"Letters", ftString, &P::FLetters, TSendRule::TextOrNull, 25},
        {"ProviderGroupPK", ftInteger, &P::FProviderGroupPK, TSendRule::KeyOrNull},
        {"Percentage", ftFloat, &P::FPercentage, TSendRule::AmountOrNull},
        {"PercentAdmOnly", ftFloat, &P::FPercentAdmOnly, TSendRule::AmountOrNull},
        {"PercentOprOnly", ftFloat, &P::FPercentOprOnly, TSendRule::AmountOrNull},
        {"NPI", ftString, &P::FNPI, TSendRule::TextOrNull, 80},
        {"OhioBWCID", ftString, &P::FOhioBWCID, TSendRule::TextOrNull, 30},
        {"PA", ftString, &P::FPA, TSendRule::TextOrNull, 1, "@Pa"},
        {"OnSchedule", ftString, &P::FOnSchedule, TSendRule::TextOrNull, 1},
        {"StartDate", ftDateTime, &P::FStartDate, TSendRule::DateOrNull, 0, "@Startdate"},
    };
    return columns;
}

void TProviderDataObject::Save()
{
    TProcedureCall call("PatientData_UpdateProvider");
    AddColumnParams(call, *this, Columns());
    FProviderPK = call.Execute("@NextProviderPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

namespace {
QStringList SelectText() { return SelectColumns("Provider", TProviderDataObject::Columns()); }
} // namespace

std::unique_ptr<TProviderDataObject> TProviderDataObjectList::GetSingleProvider(int AProviderPK)
{
    return LoadSingle(SelectText() << "Where Provider.ProviderPK = :ProviderPK", {{"ProviderPK", AProviderPK}},
                      &ReadObject<TProviderDataObject>);
}

std::unique_ptr<TProviderDataObjectList> TProviderDataObjectList::GetAll(int, bool AActiveOnly)
{
    QStringList sql = SelectText();
    TParamValues params;
    if (AActiveOnly) {
        sql << "Where Provider.IsActive = :Active";
        params.push_back({"Active", "T"});
    }
    return LoadList<TProviderDataObjectList>(sql, params, &ReadObject<TProviderDataObject>);
}

std::unique_ptr<TProviderDataObjectList> TProviderDataObjectList::GetAllInternal(bool AActiveOnly)
{
    QStringList sql = SelectText() << "Where Provider.Internal = :Internal";
    TParamValues params{{"Internal", "T"}};
    if (AActiveOnly) {
        sql << "And Provider.IsActive = :Active";
        params.push_back({"Active", "T"});
    }
    return LoadList<TProviderDataObjectList>(sql, params, &ReadObject<TProviderDataObject>);
}
