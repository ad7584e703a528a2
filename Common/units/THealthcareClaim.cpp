#include "THealthcareClaim.h"

#include "X12Text.h"

const TDataColumns<THealthcareClaim> &THealthcareClaim::Columns()
{
    // A date that was never set goes as NULL
    // (the claim date too), so no claim row holds a made-up date.
    static const TDataColumns<THealthcareClaim> columns = {
        {"HealthcareClaimPK", ftInteger, &THealthcareClaim::FHealthcareClaimPK, TSendRule::KeyOrNull},
        {"RowVersion", ftInteger, &THealthcareClaim::FRowVersion, TSendRule::KeyOrNull},
        {"TransactionPK", ftInteger, &THealthcareClaim::FTransactionPK, TSendRule::Value},
        {"InsurancePK", ftInteger, &THealthcareClaim::FInsurancePK, TSendRule::Value},
        {"X12Type", ftInteger, &THealthcareClaim::FX12Type, TSendRule::Value},
        {"ClaimType", ftString, &THealthcareClaim::FClaimType, TSendRule::Value, 3},
        {"ClaimDate", ftDateTime, &THealthcareClaim::FClaimDate, TSendRule::DateOrNull},
        {"SbrPayerResposibilitySequence", ftString, &THealthcareClaim::FSbrPayerResposibilitySequence, TSendRule::TextOrNull, 1},
        {"SbrReleationshipCode", ftString, &THealthcareClaim::FSbrReleationshipCode, TSendRule::TextOrNull, 2},
        {"SbrGroupNo", ftString, &THealthcareClaim::FSbrGroupNo, TSendRule::TextOrNull, 50},
        {"SbrGroupName", ftString, &THealthcareClaim::FSbrGroupName, TSendRule::TextOrNull, 60},
        {"SbrFilingIndicator", ftString, &THealthcareClaim::FSbrFilingIndicator, TSendRule::TextOrNull, 60},
        {"SbrEntityType", ftString, &THealthcareClaim::FSbrEntityType, TSendRule::TextOrNull, 1},
        {"SbrLastName", ftString, &THealthcareClaim::FSbrLastName, TSendRule::TextOrNull, 60},
        {"SbrFirstName", ftString, &THealthcareClaim::FSbrFirstName, TSendRule::TextOrNull, 35},
        {"SbrMiddleName", ftString, &THealthcareClaim::FSbrMiddleName, TSendRule::TextOrNull, 25},
        {"SbrNameSuffix", ftString, &THealthcareClaim::FSbrNameSuffix, TSendRule::TextOrNull, 10},
        {"SbrDOB", ftString, &THealthcareClaim::FSbrDOB, TSendRule::TextOrNull, 8},
        {"SbrGender", ftString, &THealthcareClaim::FSbrGender, TSendRule::TextOrNull, 8},
        {"SbrIDCodeQualifier", ftString, &THealthcareClaim::FSbrIDCodeQualifier, TSendRule::TextOrNull, 2},
        {"SbrIDCode", ftString, &THealthcareClaim::FSbrIDCode, TSendRule::TextOrNull, 80},
        {"SbrAddress1", ftString, &THealthcareClaim::FSbrAddress1, TSendRule::TextOrNull, 55},
        {"SbrAddress2", ftString, &THealthcareClaim::FSbrAddress2, TSendRule::TextOrNull, 55},
        {"SbrCity", ftString, &THealthcareClaim::FSbrCity, TSendRule::TextOrNull, 30},
        {"SbrState", ftString, &THealthcareClaim::FSbrState, TSendRule::TextOrNull, 2},
        {"SbrZip", ftString, &THealthcareClaim::FSbrZip, TSendRule::TextOrNull, 15},
        {"SbrCountry", ftString, &THealthcareClaim::FSbrCountry, TSendRule::TextOrNull, 3},
        {"SbrSSN", ftString, &THealthcareClaim::FSbrSSN, TSendRule::Encrypted},
        {"PropertyCasualtyClaimNumber", ftString, &THealthcareClaim::FPropertyCasualtyClaimNumber, TSendRule::TextOrNull, 80},
        {"PayerName", ftString, &THealthcareClaim::FPayerName, TSendRule::TextOrNull, 60},
        {"PayerIDCodeQualifier", ftString, &THealthcareClaim::FPayerIDCodeQualifier, TSendRule::TextOrNull, 2},
        {"PayerIDCode", ftString, &THealthcareClaim::FPayerIDCode, TSendRule::TextOrNull, 80},
        {"PayerAddress1", ftString, &THealthcareClaim::FPayerAddress1, TSendRule::TextOrNull, 55},
        {"PayerAddress2", ftString, &THealthcareClaim::FPayerAddress2, TSendRule::TextOrNull, 55},
        {"PayerCity", ftString, &THealthcareClaim::FPayerCity, TSendRule::TextOrNull, 30},
        {"PayerState", ftString, &THealthcareClaim::FPayerState, TSendRule::TextOrNull, 2},
        {"PayerZip", ftString, &THealthcareClaim::FPayerZip, TSendRule::TextOrNull, 15},
        {"PayerCountry", ftString, &THealthcareClaim::FPayerCountry, TSendRule::TextOrNull, 3},
        {"PayerSecondaryIDCodeQualifier", ftString, &THealthcareClaim::FPayerSecondaryIDCodeQualifier, TSendRule::TextOrNull, 2},
        {"PayerSecondaryIDCode", ftString, &THealthcareClaim::FPayerSecondaryIDCode, TSendRule::TextOrNull, 80},
        {"BillingProviderSecondaryIDCodeQualifier", ftString, &THealthcareClaim::FBillingProviderSecondaryIDCodeQualifier, TSendRule::TextOrNull, 2},
        {"BillingProviderSecondaryIDCode", ftString, &THealthcareClaim::FBillingProviderSecondaryIDCode, TSendRule::TextOrNull, 80},
        {"PatientRelationShipCode", ftString, &THealthcareClaim::FPatientRelationShipCode, TSendRule::TextOrNull, 2},
        {"PatientLastName", ftString, &THealthcareClaim::FPatientLastName, TSendRule::TextOrNull, 60},
        {"PatientFirstName", ftString, &THealthcareClaim::FPatientFirstName, TSendRule::TextOrNull, 35},
        {"PatientMiddleName", ftString, &THealthcareClaim::FPatientMiddleName, TSendRule::TextOrNull, 25},
        {"PatientNameSuffix", ftString, &THealthcareClaim::FPatientNameSuffix, TSendRule::TextOrNull, 10},
        {"PatientDOB", ftString, &THealthcareClaim::FPatientDOB, TSendRule::TextOrNull, 8},
        {"PatientGender", ftString, &THealthcareClaim::FPatientGender, TSendRule::TextOrNull, 8},
        {"PatientIDCodeQualifier", ftString, &THealthcareClaim::FPatientIDCodeQualifier, TSendRule::TextOrNull, 2},
        {"PatientIDCode", ftString, &THealthcareClaim::FPatientIDCode, TSendRule::TextOrNull, 80},
        {"PatientAddress1", ftString, &THealthcareClaim::FPatientAddress1, TSendRule::TextOrNull, 55},
        {"PatientAddress2", ftString, &THealthcareClaim::FPatientAddress2, TSendRule::TextOrNull, 55},
        {"PatientCity", ftString, &THealthcareClaim::FPatientCity, TSendRule::TextOrNull, 30},
        {"PatientState", ftString, &THealthcareClaim::FPatientState, TSendRule::TextOrNull, 2},
        {"PatientZip", ftString, &THealthcareClaim::FPatientZip, TSendRule::TextOrNull, 15},
        {"PatientCountry", ftString, &THealthcareClaim::FPatientCountry, TSendRule::TextOrNull, 3},
        {"PatientSSN", ftString, &THealthcareClaim::FPatientSSN, TSendRule::Encrypted},
        {"PropertyCaualtyPatientIDCodeQualifier", ftString, &THealthcareClaim::FPropertyCaualtyPatientIDCodeQualifier, TSendRule::TextOrNull, 2},
        {"PropertyCaualtyPatientIDCode", ftString, &THealthcareClaim::FPropertyCaualtyPatientIDCode, TSendRule::TextOrNull},
        {"ClaimTotal", ftCurrency, &THealthcareClaim::FClaimTotal, TSendRule::AmountOrNull},
        {"FacilityCode", ftString, &THealthcareClaim::FFacilityCode, TSendRule::TextOrNull, 2},
        {"FacilityCodeQualifier", ftString, &THealthcareClaim::FFacilityCodeQualifier, TSendRule::TextOrNull, 1},
        {"ClaimFrequency", ftString, &THealthcareClaim::FClaimFrequency, TSendRule::TextOrNull, 1},
        {"ProviderAcceptCode", ftString, &THealthcareClaim::FProviderAcceptCode, TSendRule::TextOrNull, 1},
        {"BenifitsAssignment", ftString, &THealthcareClaim::FBenifitsAssignment, TSendRule::TextOrNull, 1},
        {"DelayReason", ftString, &THealthcareClaim::FDelayReason, TSendRule::TextOrNull, 1},
        {"ReleaseOfInformation", ftString, &THealthcareClaim::FReleaseOfInformation, TSendRule::TextOrNull, 1},
        {"AdmitDate", ftDateTime, &THealthcareClaim::FAdmitDate, TSendRule::DateOrNull},
        {"DischargeDate", ftDateTime, &THealthcareClaim::FDischargeDate, TSendRule::DateOrNull},
        {"StatementDateFrom", ftDateTime, &THealthcareClaim::FStatementDateFrom, TSendRule::DateOrNull},
        {"StatementDateTo", ftDateTime, &THealthcareClaim::FStatementDateTo, TSendRule::DateOrNull},
        {"AdmissionType", ftString, &THealthcareClaim::FAdmissionType, TSendRule::TextOrNull, 1},
        {"AdmissionSource", ftString, &THealthcareClaim::FAdmissionSource, TSendRule::TextOrNull, 1},
        {"PatientStatus", ftString, &THealthcareClaim::FPatientStatus, TSendRule::TextOrNull, 1},
        {"ReportTypeCode", ftString, &THealthcareClaim::FReportTypeCode, TSendRule::TextOrNull, 2},
        {"ReportTransmisisonCode", ftString, &THealthcareClaim::FReportTransmisisonCode, TSendRule::TextOrNull, 2},
        {"ReportCodeQualifier", ftString, &THealthcareClaim::FReportCodeQualifier, TSendRule::TextOrNull, 2},
        {"ReportIDCode", ftString, &THealthcareClaim::FReportIDCode, TSendRule::TextOrNull, 80},
        {"RelatedCauses", ftString, &THealthcareClaim::FRelatedCauses, TSendRule::TextOrNull, 80},
        {"PatientAmountDue", ftFloat, &THealthcareClaim::FPatientAmountDue, TSendRule::FloatOrNull},
        {"AuthExceptionCode", ftString, &THealthcareClaim::FAuthExceptionCode, TSendRule::TextOrNull, 50},
        {"ReferralNumber", ftString, &THealthcareClaim::FReferralNumber, TSendRule::TextOrNull, 50},
        {"PriorAuthorisation", ftString, &THealthcareClaim::FPriorAuthorisation, TSendRule::TextOrNull, 50},
        {"PreviousClaim", ftInteger, &THealthcareClaim::FPreviousClaim, TSendRule::KeyOrNull},
        {"MRN", ftString, &THealthcareClaim::FMRN, TSendRule::TextOrNull, 50},
        {"ClaimNoteRefCode", ftString, &THealthcareClaim::FClaimNoteRefCode, TSendRule::TextOrNull, 3},
        {"ClaimNote", ftString, &THealthcareClaim::FClaimNote, TSendRule::TextOrNull, 80},
        {"BillingNoteRefCode", ftString, &THealthcareClaim::FBillingNoteRefCode, TSendRule::TextOrNull, 3},
        {"BillingNote", ftString, &THealthcareClaim::FBillingNote, TSendRule::TextOrNull, 80},
        {"PrincipalDiagnosisQualifier", ftString, &THealthcareClaim::FPrincipalDiagnosisQualifier, TSendRule::TextOrNull, 3},
        {"PrincipalDiagnosis", ftString, &THealthcareClaim::FPrincipalDiagnosis, TSendRule::TextOrNull, 30},
        {"AdmittingDiagnosisQualifier", ftString, &THealthcareClaim::FAdmittingDiagnosisQualifier, TSendRule::TextOrNull, 3},
        {"AdmittingDiagnosis", ftString, &THealthcareClaim::FAdmittingDiagnosis, TSendRule::TextOrNull, 30},
        {"VisitReasonQualifier", ftString, &THealthcareClaim::FVisitReasonQualifier, TSendRule::TextOrNull, 3},
        {"VisitReason", ftString, &THealthcareClaim::FVisitReason, TSendRule::TextOrNull},
        {"ExternalCauseofInjuryQualifier", ftString, &THealthcareClaim::FExternalCauseofInjuryQualifier, TSendRule::TextOrNull, 3},
        {"ExternalCauseofInjury", ftString, &THealthcareClaim::FExternalCauseofInjury, TSendRule::TextOrNull},
        {"DRG", ftString, &THealthcareClaim::FDRG, TSendRule::TextOrNull},
        {"OtherDiagnosisQualifier", ftString, &THealthcareClaim::FOtherDiagnosisQualifier, TSendRule::TextOrNull, 3},
        {"OtherDiagnosis", ftString, &THealthcareClaim::FOtherDiagnosis, TSendRule::TextOrNull},
        {"PrincipalProcedureQualifier", ftString, &THealthcareClaim::FPrincipalProcedureQualifier, TSendRule::TextOrNull, 3},
        {"PrincipalProcedure", ftString, &THealthcareClaim::FPrincipalProcedure, TSendRule::TextOrNull, 30},
        {"PrincipalProcedureDate", ftString, &THealthcareClaim::FPrincipalProcedureDate, TSendRule::TextOrNull, 8},
        {"OtherProcedureQualifier", ftString, &THealthcareClaim::FOtherProcedureQualifier, TSendRule::TextOrNull, 3},
        {"OtherProcedure", ftString, &THealthcareClaim::FOtherProcedure, TSendRule::TextOrNull},
        {"Occurrence", ftString, &THealthcareClaim::FOccurrence, TSendRule::TextOrNull},
        {"OccurrenceSpan", ftString, &THealthcareClaim::FOccurrenceSpan, TSendRule::TextOrNull},
        {"ValueCodes", ftString, &THealthcareClaim::FValueCodes, TSendRule::TextOrNull},
        {"ConditionInformation", ftString, &THealthcareClaim::FConditionInformation, TSendRule::TextOrNull},
        {"TreatemtInformation", ftString, &THealthcareClaim::FTreatemtInformation, TSendRule::TextOrNull},
        {"AttendingLast", ftString, &THealthcareClaim::FAttendingLast, TSendRule::TextOrNull, 60},
        {"AttendingFirst", ftString, &THealthcareClaim::FAttendingFirst, TSendRule::TextOrNull, 35},
        {"AttendingMiddle", ftString, &THealthcareClaim::FAttendingMiddle, TSendRule::TextOrNull, 25},
        {"AttendingSuffix", ftString, &THealthcareClaim::FAttendingSuffix, TSendRule::TextOrNull, 25},
        {"AttendingNPI", ftString, &THealthcareClaim::FAttendingNPI, TSendRule::TextOrNull, 80},
        {"SupervisingLast", ftString, &THealthcareClaim::FSupervisingLast, TSendRule::TextOrNull, 60},
        {"SupervisingFirst", ftString, &THealthcareClaim::FSupervisingFirst, TSendRule::TextOrNull, 35},
        {"SupervisingMiddle", ftString, &THealthcareClaim::FSupervisingMiddle, TSendRule::TextOrNull, 25},
        {"SupervisingSuffix", ftString, &THealthcareClaim::FSupervisingSuffix, TSendRule::TextOrNull, 25},
        {"SupervisingNPI", ftString, &THealthcareClaim::FSupervisingNPI, TSendRule::TextOrNull, 80},
        {"OperatingLast", ftString, &THealthcareClaim::FOperatingLast, TSendRule::TextOrNull, 60},
        {"OperatingFirst", ftString, &THealthcareClaim::FOperatingFirst, TSendRule::TextOrNull, 35},
        {"OperatingMiddle", ftString, &THealthcareClaim::FOperatingMiddle, TSendRule::TextOrNull, 25},
        {"OperatingSuffix", ftString, &THealthcareClaim::FOperatingSuffix, TSendRule::TextOrNull, 25},
        {"OperatingNPI", ftString, &THealthcareClaim::FOperatingNPI, TSendRule::TextOrNull, 80},
        {"OtherOperatingLast", ftString, &THealthcareClaim::FOtherOperatingLast, TSendRule::TextOrNull, 60},
        {"OtherOperatingFirst", ftString, &THealthcareClaim::FOtherOperatingFirst, TSendRule::TextOrNull, 35},
        {"OtherOperatingMiddle", ftString, &THealthcareClaim::FOtherOperatingMiddle, TSendRule::TextOrNull, 25},
        {"OtherOperatingSuffix", ftString, &THealthcareClaim::FOtherOperatingSuffix, TSendRule::TextOrNull, 25},
        {"OtherOperatingNPI", ftString, &THealthcareClaim::FOtherOperatingNPI, TSendRule::TextOrNull, 80},
        {"RenderingLast", ftString, &THealthcareClaim::FRenderingLast, TSendRule::TextOrNull, 60},
        {"RenderingFirst", ftString, &THealthcareClaim::FRenderingFirst, TSendRule::TextOrNull, 35},
        {"RenderingMiddle", ftString, &THealthcareClaim::FRenderingMiddle, TSendRule::TextOrNull, 25},
        {"RenderingSuffix", ftString, &THealthcareClaim::FRenderingSuffix, TSendRule::TextOrNull, 25},
        {"RenderingNPI", ftString, &THealthcareClaim::FRenderingNPI, TSendRule::TextOrNull, 80},
        {"ServiceFacility", ftString, &THealthcareClaim::FServiceFacility, TSendRule::TextOrNull, 60},
        {"ServiceFacilityAddress", ftString, &THealthcareClaim::FServiceFacilityAddress, TSendRule::TextOrNull, 55},
        {"ServiceFacilityAddressCity", ftString, &THealthcareClaim::FServiceFacilityAddressCity, TSendRule::TextOrNull, 30},
        {"ServiceFacilityAddressState", ftString, &THealthcareClaim::FServiceFacilityAddressState, TSendRule::TextOrNull, 2},
        {"ServiceFacilityAddressZip", ftString, &THealthcareClaim::FServiceFacilityAddressZip, TSendRule::TextOrNull, 15},
        {"ServiceFacilityAddressCountry", ftString, &THealthcareClaim::FServiceFacilityAddressCountry, TSendRule::TextOrNull, 3},
        {"ServiceFacilityNPI", ftString, &THealthcareClaim::FServiceFacilityNPI, TSendRule::TextOrNull, 80},
        {"ServiceFacilitySecondaryIDQulifier", ftString, &THealthcareClaim::FServiceFacilitySecondaryIDQulifier, TSendRule::TextOrNull, 3},
        {"ServiceFacilitySecondaryID", ftString, &THealthcareClaim::FServiceFacilitySecondaryID, TSendRule::TextOrNull, 50},
        {"ReferringLast", ftString, &THealthcareClaim::FReferringLast, TSendRule::TextOrNull, 60},
        {"ReferringFirst", ftString, &THealthcareClaim::FReferringFirst, TSendRule::TextOrNull, 35},
        {"ReferringMiddle", ftString, &THealthcareClaim::FReferringMiddle, TSendRule::TextOrNull, 25},
        {"ReferringSuffix", ftString, &THealthcareClaim::FReferringSuffix, TSendRule::TextOrNull, 25},
        {"ReferringNPI", ftString, &THealthcareClaim::FReferringNPI, TSendRule::TextOrNull, 80},
        {"OtherSbrPayerResposibilitySequence", ftString, &THealthcareClaim::FOtherSbrPayerResposibilitySequence, TSendRule::TextOrNull, 1},
        {"OtherSbrReleationshipCode", ftString, &THealthcareClaim::FOtherSbrReleationshipCode, TSendRule::TextOrNull, 2},
        {"OtherSbrGroupNo", ftString, &THealthcareClaim::FOtherSbrGroupNo, TSendRule::TextOrNull, 50},
        {"OtherSbrGroupName", ftString, &THealthcareClaim::FOtherSbrGroupName, TSendRule::TextOrNull, 60},
        {"OtherSbrFilingIndicator", ftString, &THealthcareClaim::FOtherSbrFilingIndicator, TSendRule::TextOrNull, 60},
        {"DateAccident", ftDateTime, &THealthcareClaim::FDateAccident, TSendRule::DateOrNull},
        {"DateLastPeriod", ftDateTime, &THealthcareClaim::FDateLastPeriod, TSendRule::DateOrNull},
        {"DateDeliveryDue", ftDateTime, &THealthcareClaim::FDateDeliveryDue, TSendRule::DateOrNull},
        {"DateAssumedCare", ftDateTime, &THealthcareClaim::FDateAssumedCare, TSendRule::DateOrNull},
        {"DateRelinquishedCare", ftDateTime, &THealthcareClaim::FDateRelinquishedCare, TSendRule::DateOrNull},
        {"DateOnsetCurrentIllnes", ftDateTime, &THealthcareClaim::FDateOnsetCurrentIllnes, TSendRule::DateOrNull},
        {"DateOnsetSimilarIllnes", ftDateTime, &THealthcareClaim::FDateOnsetSimilarIllnes, TSendRule::DateOrNull},
        {"DateAcuteManifestation", ftDateTime, &THealthcareClaim::FDateAcuteManifestation, TSendRule::DateOrNull},
        {"DateDisabilityStart", ftDateTime, &THealthcareClaim::FDateDisabilityStart, TSendRule::DateOrNull},
        {"DateDisabilityEnd", ftDateTime, &THealthcareClaim::FDateDisabilityEnd, TSendRule::DateOrNull},
        {"DateLastXRay", ftDateTime, &THealthcareClaim::FDateLastXRay, TSendRule::DateOrNull},
        {"DateLastWorked", ftDateTime, &THealthcareClaim::FDateLastWorked, TSendRule::DateOrNull},
        {"DateCanReturnToWork", ftDateTime, &THealthcareClaim::FDateCanReturnToWork, TSendRule::DateOrNull},
        {"DateSubmitted", ftDateTime, &THealthcareClaim::FDateSubmitted, TSendRule::DateOrNull},
    };
    return columns;
}

void THealthcareClaim::Save()
{
    TProcedureCall call("dbo.Demographics_UpdateHealthcareClaim");
    AddColumnParams(call, *this, Columns());
    FHealthcareClaimPK = call.Execute("@NextHealthcareClaimPK");
    FRowVersion = NextRowVersion(FRowVersion);
}

std::unique_ptr<THealthcareClaim> THealthcareClaimList::GetSingleClaim(int AHealthcareClaimPK)
{
    return LoadSingle(SelectColumns("HealthcareClaim", THealthcareClaim::Columns())
                          << "Where HealthcareClaim.HealthcareClaimPK = :HealthcareClaimPK",
                      {{"HealthcareClaimPK", AHealthcareClaimPK}}, &ReadObject<THealthcareClaim>);
}

// ---- segment texts

QString THealthcareClaim::Element(const QString &value) const
{
    return x12::WithoutSeparators(value, FX12Seperator, FX12ElementSeperator, FX12SegmentTerminator);
}

QString THealthcareClaim::PersonName(const QString &entity, const QString &last, const QString &first,
                                     const QString &middle, const QString &suffix, const QString &npi) const
{
    const QString &s = FX12Seperator;
    // NM101 entity, NM102 person, last, first, middle, an empty prefix, suffix, "ZZ" and the identifier.
    return "NM1" + s + entity + s + "1" + s + Element(last) + s + Element(first) + s + Element(middle) + s + s +
           Element(suffix) + s + "ZZ" + s + Element(npi) + FX12SegmentTerminator;
}

QString THealthcareClaim::RenderAttendingProvider() const
{
    return PersonName("71", FAttendingLast, FAttendingFirst, FAttendingMiddle, FAttendingSuffix, FAttendingNPI);
}

QString THealthcareClaim::RenderOperatingProvider() const
{
    return PersonName("72", FOperatingLast, FOperatingFirst, FOperatingMiddle, FOperatingSuffix, FOperatingNPI);
}

QString THealthcareClaim::RenderRenderingProvider() const
{
    return PersonName("82", FRenderingLast, FRenderingFirst, FRenderingMiddle, FRenderingSuffix, FRenderingNPI);
}

QString THealthcareClaim::RenderReferringProvider() const
{
    return PersonName("DN", FReferringLast, FReferringFirst, FReferringMiddle, FReferringSuffix, FReferringNPI);
}

QString THealthcareClaim::RenderServiceFacilityName() const
{
    const QString &s = FX12Seperator;
    return "NM1" + s + "77" + s + "2" + s + Element(FServiceFacility) + s + s + s + s + s + "ZZ" + s +
           Element(FServiceFacilityNPI) + FX12SegmentTerminator;
}

QString THealthcareClaim::RenderServiceFacilityAddress() const
{
    return "N3" + FX12Seperator + Element(FServiceFacilityAddress) + FX12SegmentTerminator;
}

QString THealthcareClaim::RenderServiceFacilityCityStateZip() const
{
    const QString &s = FX12Seperator;
    QString text = "N4" + s + Element(FServiceFacilityAddressCity) + s + Element(FServiceFacilityAddressState) + s +
                   Element(FServiceFacilityAddressZip);
    const QString country = Element(FServiceFacilityAddressCountry);
    if (!x12::TrimControls(country).isEmpty()) text += s + country;
    return text + FX12SegmentTerminator;
}

// ---- related causes

void THealthcareClaim::SetRelatedCauses(const QString &ACode1, const QString &ACode2, const QString &ACode3,
                                        const QString &AState, const QString &ACountry)
{
    FRelatedCauses = QStringList{ACode1, ACode2, ACode3, AState, ACountry}.join(':');
}

// The items as a delimited string list reads them (":" between items, double quotes around an item): blanks
// around items are skipped and a blank inside an unquoted item ends it, as the stored texts were always read.
QStringList THealthcareClaim::RelatedCauseItems() const
{
    const QString s = FRelatedCauses.left(FRelatedCauses.indexOf(QChar(0)));   // the text ends at a NUL
    const qsizetype n = s.size();
    auto blank = [&](qsizetype i) { return i < n && s[i].unicode() >= 1 && s[i].unicode() <= ' '; };
    QStringList items;
    qsizetype p = 0;
    while (blank(p)) ++p;
    while (p < n) {
        QString item;
        if (s[p] == '"') {
            ++p;
            while (p < n) {
                if (s[p] == '"') {
                    if (p + 1 < n && s[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += s[p++];
            }
        } else {
            const qsizetype start = p;
            while (p < n && s[p].unicode() > ' ' && s[p] != ':') ++p;
            item = s.mid(start, p - start);
        }
        items << item;
        while (blank(p)) ++p;
        if (p < n && s[p] == ':') {
            if (p + 1 == n) items << QString();
            do ++p;
            while (blank(p));
        }
    }
    return items;
}

int THealthcareClaim::RealtedCauseCount() const { return int(RelatedCauseItems().size()); }

QString THealthcareClaim::GetRelatedCause(int AIndex) const
{
    if (FRelatedCauses.isEmpty()) return QString();
    const QStringList items = RelatedCauseItems();
    if (AIndex < 0 || AIndex >= items.size())
        throw std::out_of_range(QString("List index out of bounds (%1)").arg(AIndex).toStdString());
    return items[AIndex];
}
