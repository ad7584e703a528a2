#pragma once
// A small surgical center's claims for the 837 batch builder: one receiver with a professional 4010 unit and an
// institutional 5010 unit, one billing provider (and a pay-to provider), two payers, patients with their coverage,
// and claims with their service lines. The benchmark seeds its batch with the same rows.

#include "SQLConnection.h"
#include "TDateTime.h"

#include <QString>

namespace transmissionfixture {

constexpr int ReceiverPK = 1;
constexpr int ProfessionalUnitPK = 1;    // 004010X098A1
constexpr int InstitutionalUnitPK = 2;   // 005010X223A2
constexpr int Professional5010UnitPK = 3;   // 005010X222A1
constexpr int Institutional4010UnitPK = 4;  // 004010X096A1
constexpr int BillingProviderPK = 1;
constexpr int PayToProviderPK = 2;
constexpr int LakesidePK = 1;            // payer whose identifier type is "1C" (Medicare number)
constexpr int PrairiePK = 2;             // payer whose identifier type is "ZZ" (stored reference)
constexpr int SelfRelationship = 1;      // EDI "18"
constexpr int ChildRelationship = 2;     // EDI "19"

// One claim's row; unset dates stay NULL. The defaults carry what every guide requires of a claim (the
// signature, assignment and release codes, a diagnosis, a patient status).
struct TClaimRow
{
    int Key = 0;
    int Coverage = 0;                    // INSURANCEHISTORYPK (its admission gets the claim's key)
    int X12Type = 0;
    QString ClaimType = "CH";
    double Amount = 100;
    QString ServiceLocation = "11::1";
    QString Signature = "Y", AcceptCode = "A", Benefits = "Y", Release = "Y", SignatureSource{};
    QString DiagCodes = "HI*BK:7242~", OtherDiags{}, PrincipalProc{}, OtherProc{}, ClaimCodes = "CL1*1*7*01~",
            ValueCodes{}, OccurrenceDate{};
    QString RenderingNM1{}, RenderingPRV{}, RenderingNPI{}, SupervisingNM1{}, SupervisingNPI{};
    QString ReferringNM1{}, ReferringPRV{}, ReferringNPI{}, RenderingREF{};
    QString FacilityNM1{}, FacilityN3{}, FacilityN4{}, FacilityNPI{};
    QString PANum{}, PAType{}, NoteCode{}, Note{}, PayerControlNumber{}, RelatedCauses{};
    TDateTime AdmitDate = 0, DischargeDate = 0, StatementFrom = 0, StatementTo = 0, OnsetDate = 0;
    TDateTime SubmitDate = 0;
    bool PatientPaidZero = false;
    int OutpatientProcedureAsLineItem = 0;
    int ExportHCPCS = 0;
    bool Voided = false;
    bool InPatient = false;
    int SecondaryCoverage = 0;           // ADMISSION.SECINSURANCEPK: the admission's other coverage
    int Plan = 0;                        // PCLAIM.INSURANCEPLANPK; 0: the plan of Coverage
    QString DelayReason{}, SpecialProgram{};
    int PayTo = 2;                       // TX.PAYTOPROVIDERPK; 0: none
};

struct TLineRow
{
    int Key = 0;
    int Claim = 0;
    int LineNo = 1;
    TDateTime ServiceDate = 0;
    QString ProcedureID{};
    double Amount = 0;
    int Quantity = 1;
    QString Unit = "UN";
    QString Facility{}, Pointer = "1", Revenue{}, HCPCS{}, NoteCode{}, Note{};
    bool WithNoteCode = false;
    double Tax = 0;
    int LineItemType = -1;               // -1: no service event
    QString CodeID{};                    // the event's code set row (created for it)
};

class TTransmissionFixture
{
public:
    explicit TTransmissionFixture(TSQLConnection &AConnection) : FConn(AConnection) {}

    void Exec(const QString &sql, const TParamValues &params = {}) { FConn.ExecSQL(sql, params); }

    // Receiver and units, providers, payers and plans, relationships, the code set and revenue code rows. The
    // receiver's ISA04 security information as stored (encrypted; empty for none).
    void Base(const QString &AStoredSecurityInfo)
    {
        Exec("INSERT INTO RELATIONSHIP (RelationshipPK, RelationshipID, EdIID, Descript) VALUES (1, 'SELF', '18', "
             "'Self'), (2, 'CHILD', '19', 'Child')");
        Exec("INSERT INTO RECEIVER (RECEIVERPK, RECEIVERNAME, IDCODE, IDCODEQUALIFIER, ENTITYIDCODE, ENTITYTYPEQUALIFIER, "
             "SBLASTORGNAME, SBIDCODE, SBIDCODEQUALIFIER, SBENTITYIDCODE, SBENTITYTYPEQUALIFIER, SBEDICONTACTCODE, "
             "SBEDICONTACTNAME, SBEDICONTACTQUAL1, SBEDICONTACT1, AUTHINFOQUALIFIER, SECURITYINFOQUALIFIER, "
             "SECURITYINFO, SENDERIDQUALIFIER, SENDERID, RECEIVERIDQUALIFIER, RECEIVERID, STANDARDSID, ISAVERSION, "
             "ELEMENTSEPARATOR, SEGMENTTERMINATOR, DELIMITER) VALUES (1, 'Clearinghouse A', 'CH01', '46', '40', '2', "
             "'Demo Surgical Center', 'SUB001', '46', '41', '2', 'IC', 'Billing Office', 'TE', '5555550100', '00', "
             "'01', :S, 'ZZ', 'DEMOSC', 'ZZ', 'CH01', 'U', '00401', '*', '~', ':')",
             {{"S", AStoredSecurityInfo.isEmpty() ? NullValue(ftString) : TValue(AStoredSecurityInfo)}});
        Exec("INSERT INTO RECEIVERUNIT (RECEIVERUNITPK, RECEIVERPK, FIDCODE, SENDERUNITCODE, RECEIVERUNITCODE, "
             "RESPONSIBLEAGENCY, VERSIONCODE) VALUES (1, 1, 'HC', 'DEMOSC', 'CH01', 'X', '004010X098A1'), "
             "(2, 1, 'HC', 'DEMOSC', 'CH01I', 'X', '005010X223A2'), (3, 1, 'HC', 'DEMOSC', 'CH01P5', 'X', "
             "'005010X222A1'), (4, 1, 'HC', 'DEMOSC', 'CH01I4', 'X', '004010X096A1')");
        Exec("INSERT INTO BILLINGPROVIDER (BILLINGPROVIDERPK, BILLINGPROVIDERID, LASTORGNAME, ENTITYIDCODE, "
             "ENTITYTYPEQUALIFIER, IDCODE, IDCODEQUALIFIER, ADD1, CITY, STATE, POSTALCODE, NPI, MEDICARENUMBER) VALUES "
             "(1, 'DSC', 'Demo Surgical Center', '85', '2', '123456789', '24', '100 Main St', 'Springfield', 'IL', "
             "'62701-1234', '1234567893', 'MC555'), "
             "(2, 'DSCPAY', 'Demo Holdings', '87', '2', '987000111', '24', 'PO Box 9', 'Springfield', 'IL', '62702', "
             "'1999999984', 'MC999')");
        struct { int Key; const char *Name; const char *Plan; const char *PlanID; const char *IDType; } payers[] = {
            {LakesidePK, "Lakeside Health", "Lakeside PPO", "LAKE1", "1C"},
            {PrairiePK, "Prairie Mutual", "Prairie HMO", "PRAI1", "ZZ"}};
        for (const auto &p : payers) {
            Exec("INSERT INTO INSURANCE (InsurancePK, Descript, BillingAdd1, BillingCity, BillingState, BillingZip, "
                 "InvoicePayer, SelfPay, ProviderIDType) VALUES (:K, :N, 'PO Box 1', 'Chicago', 'IL', '60601', 'F', "
                 "'F', :T)",
                 {{"K", p.Key}, {"N", p.Name}, {"T", p.IDType}});
            Exec("INSERT INTO INSURANCEPLAN (InsurancePlanPK, InsurancePK, Descript, IDCode, IDCodeQualifier, "
                 "EntityTypeQualifier) VALUES (:K, :K, :N, :I, 'PI', '2')",
                 {{"K", p.Key}, {"N", p.Plan}, {"I", p.PlanID}});
            Exec("INSERT INTO INSURANCERECEIVER (RECEIVERPK, INSURANCEPK) VALUES (1, :K)", {{"K", p.Key}});
        }
        Exec("INSERT INTO INSURANCEBILLINGREF (BILLINGPROVIDERPK, INSURANCEPK, X12REF) VALUES (1, 2, 'REF*G2*PR-77~')");
        Exec("INSERT INTO CODETYPE (CODETYPEPK, CODETYPEID, DESCRIPT) VALUES (1, 'CPT', 'CPT'), (5, 'NDC', 'NDC')");
        Exec("INSERT INTO REVENUECODE (REVENUECODEPK, CODE, DESCRIPT) VALUES (1, '0360', 'Operating room')");
        Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc, RevenueCodePK) VALUES "
             "(900, 1, '47562', 'Lap cholecystectomy', 1), (901, 1, '0DJ08ZZ', 'Inspection', 1)");
    }

    // A patient and the coverage row that carries their claims.
    void AddPatient(int key, const QString &last, const QString &first, const char *gender, TDateTime dob)
    {
        Exec("INSERT INTO PATIENT (PATIENTPK, LNAME, FNAME, GENDER, DOB, ADD1, CITY, STATE, POSTCODE) VALUES "
             "(:K, :L, :F, :G, :D, '12 Elm St', 'Springfield', 'IL', '62704')",
             {{"K", key}, {"L", last}, {"F", first}, {"G", gender},
              {"D", dob > 0 ? DateTimeValue(dob) : NullValue(ftDateTime)}});
    }
    void AddCoverage(int key, int patient, int payer, int relationship, const QString &subscriberLast,
                     const QString &subscriberFirst, const QString &memberID, const QString &patientNo = QString())
    {
        Exec("INSERT INTO INSURANCEHISTORY (InsuranceHistoryPK, PatientPK, InsurancePlanPK, RelationshipPK, GroupNo, "
             "GroupName, InsuranceSequence, FilingCode, PrimaryLast, PrimaryFirst, PrimaryIDQualifier, PrimaryID, "
             "EntityTypeQualifier, EntityIDCode, PrimaryAdd1, PrimaryCity, PrimaryState, PrimaryZip, PatientNo) "
             "VALUES (:K, :P, :I, :R, 'G100', 'City Employees', 'P', 'CI', :L, :F, 'MI', :M, '1', 'IL', '12 Elm St', "
             "'Springfield', 'IL', '62704', :N)",
             {{"K", key}, {"P", patient}, {"I", payer}, {"R", relationship}, {"L", subscriberLast},
              {"F", subscriberFirst}, {"M", memberID}, {"N", patientNo.isEmpty() ? memberID : patientNo}});
    }

    // The claim with its admission and invoice (both keyed like the claim).
    void AddClaim(const TClaimRow &c, int patient)
    {
        const auto date = [](TDateTime d) { return d > 0 ? DateTimeValue(d) : NullValue(ftDateTime); };
        const auto text = [](const QString &t) { return t.isEmpty() ? NullValue(ftString) : TValue(t); };
        Exec("INSERT INTO ADMISSION (AdmissionPK, InsuranceHistoryPK, SecInsurancePK, PatientPK, AdmitDate, InPatient) "
             "VALUES (:K, :H, :S, :P, :D, :I)",
             {{"K", c.Key}, {"H", c.Coverage}, {"S", c.SecondaryCoverage > 0 ? TValue(c.SecondaryCoverage) : NullValue(ftInteger)},
              {"P", patient}, {"D", date(c.AdmitDate)}, {"I", c.InPatient ? 1 : 0}});
        Exec("INSERT INTO TX (TransactionPK, AdmissionPK, PatientPK, BillingProviderPK, PayToProviderPK) VALUES "
             "(:K, :K, :P, 1, :Y)",
             {{"K", c.Key}, {"P", patient}, {"Y", c.PayTo > 0 ? TValue(c.PayTo) : NullValue(ftInteger)}});
        Exec("INSERT INTO PCLAIM (PCLAIMPK, TRANSACTIONPK, INSURANCEPLANPK, CLAIMID, CLAIMTYPE, CLAIMAMOUNT, X12TYPE, "
             "SERVICELOCATION, PROVIDERSIGNATURE, PROVIDERACCEPTCODE, BENIFITSASSIGNMENT, INFORELEASECODE, "
             "PATSIGNATURESOURCE, DIAGCODES, OTHERDIAGS, PRINCIPALPROC, OTHERPROC, CLAIMCODES, VALUECODES, "
             "OCCURRENCEDATE, RENP_NM1, RENP_PRV, RENP_NPI, SUPP_NM1, SUPP_NPI, SFL_NM1, SFL_N3, SFL_N4, SFL_NPI, "
             "PANUM, PATYPE, CLAIMNOTEREFCODE, CLAIMNOTE, PayerControlNumber, RELATEDCAUSES, ADMITDATE, "
             "DISCHARGEDATE, STATEMENTFROM, STATEMENTTO, DATEONSET, SUBMITDATE, PATIENTPAID, "
             "OutpatientProcedureAsLineItem, ExportHCPCS, VOIDED, REFP_NM1, REFP_PRV, REFP_NPI, RENP_REF, DELAYREASON, "
             "SPECIALPROGRAMCODE) VALUES "
             "(:K, :K, Coalesce(:PL, (SELECT INSURANCEPLANPK FROM INSURANCEHISTORY WHERE INSURANCEHISTORYPK=:H)), :K, :CT, :A, :X, :SL, :S1, "
             ":S2, :S3, :S4, :S5, :DG, :OD, :PP, :OP, :CC, :VC, :OC, :RN, :RP, :RI, :SN, :SI, :FN, :F3, :F4, :FI, "
             ":PA, :PT, :NC, :NT, :PC, :RC, :AD, :DD, :SF, :ST, :ON, :SB, :PD, :OL, :EH, :V, :FN1, :FP, :FNI, :RR, :DR, :SP)",
             {{"K", c.Key}, {"PL", c.Plan > 0 ? TValue(c.Plan) : NullValue(ftInteger)}, {"H", c.Coverage},
              {"DR", text(c.DelayReason)}, {"SP", text(c.SpecialProgram)}, {"CT", c.ClaimType}, {"A", Currency::FromDouble(c.Amount)}, {"X", c.X12Type},
              {"SL", text(c.ServiceLocation)}, {"S1", text(c.Signature)}, {"S2", text(c.AcceptCode)},
              {"S3", text(c.Benefits)}, {"S4", text(c.Release)}, {"S5", text(c.SignatureSource)},
              {"DG", text(c.DiagCodes)}, {"OD", text(c.OtherDiags)}, {"PP", text(c.PrincipalProc)},
              {"OP", text(c.OtherProc)}, {"CC", text(c.ClaimCodes)}, {"VC", text(c.ValueCodes)},
              {"OC", text(c.OccurrenceDate)}, {"RN", text(c.RenderingNM1)}, {"RP", text(c.RenderingPRV)},
              {"RI", text(c.RenderingNPI)}, {"SN", text(c.SupervisingNM1)}, {"SI", text(c.SupervisingNPI)},
              {"FN", text(c.FacilityNM1)}, {"F3", text(c.FacilityN3)}, {"F4", text(c.FacilityN4)},
              {"FI", text(c.FacilityNPI)}, {"PA", text(c.PANum)}, {"PT", text(c.PAType)}, {"NC", text(c.NoteCode)},
              {"NT", text(c.Note)}, {"PC", text(c.PayerControlNumber)}, {"RC", text(c.RelatedCauses)},
              {"AD", date(c.AdmitDate)}, {"DD", date(c.DischargeDate)}, {"SF", date(c.StatementFrom)},
              {"ST", date(c.StatementTo)}, {"ON", date(c.OnsetDate)}, {"SB", date(c.SubmitDate)},
              {"PD", c.PatientPaidZero ? TValue(Currency()) : NullValue(ftCurrency)},
              {"OL", c.OutpatientProcedureAsLineItem}, {"EH", c.ExportHCPCS}, {"V", c.Voided ? "T" : "F"},
              {"FN1", text(c.ReferringNM1)}, {"FP", text(c.ReferringPRV)}, {"FNI", text(c.ReferringNPI)},
              {"RR", text(c.RenderingREF)}});
    }

    // The line, with a service event (and its code set row) when it has a line item type.
    void AddLine(const TLineRow &l)
    {
        const auto text = [](const QString &t) { return t.isEmpty() ? NullValue(ftString) : TValue(t); };
        TValue event = NullValue(ftInteger);
        if (l.LineItemType >= 0) {
            const int codeSet = 1000 + l.Key;
            Exec("INSERT INTO CODESET (CodeSetPK, CodeTypePK, CodeID, ShortDesc) VALUES (:K, :T, :C, 'Line code')",
                 {{"K", codeSet}, {"T", l.LineItemType == 2 ? 5 : 1}, {"C", l.CodeID}});
            Exec("INSERT INTO SERVICEEVENT (SERVICEEVENTPK, ADMISSIONPK, CODESETPK, LINEITEMTYPE, REVENUECODE) VALUES "
                 "(:K, :A, :C, :T, :R)",
                 {{"K", l.Key}, {"A", l.Claim}, {"C", codeSet}, {"T", l.LineItemType}, {"R", text(l.Revenue)}});
            event = TValue(l.Key);
        }
        Exec("INSERT INTO SERVICEPCLAIM (SERVICEPCLAIMPK, PCLAIMPK, SERVICEEVENTPK, SERVICEDATE, CLAIMLINENO, "
             "PROCEDUREID, AMTCLAIMED, QUANTITY, MEASUREMENTCODE, FACILITYCODE, DIAGPRECEDENCE, TAXAMOUNT, "
             "LINENOTEREFCODE, LINENOTE, REVENUECODE, HCPCS) VALUES (:K, :C, :E, :D, :N, :P, :A, :Q, :U, :F, :DP, :T, "
             ":NC, :NT, :R, :H)",
             {{"K", l.Key}, {"C", l.Claim}, {"E", event},
              {"D", l.ServiceDate > 0 ? DateTimeValue(l.ServiceDate) : NullValue(ftDateTime)}, {"N", l.LineNo},
              {"P", text(l.ProcedureID)}, {"A", Currency::FromDouble(l.Amount)}, {"Q", l.Quantity},
              {"U", text(l.Unit)}, {"F", text(l.Facility)}, {"DP", text(l.Pointer)},
              {"T", Currency::FromDouble(l.Tax)},
              {"NC", l.WithNoteCode ? TValue(l.NoteCode) : NullValue(ftString)}, {"NT", text(l.Note)},
              {"R", text(l.Revenue)}, {"H", text(l.HCPCS)}});
    }

private:
    TSQLConnection &FConn;
};

} // namespace transmissionfixture
