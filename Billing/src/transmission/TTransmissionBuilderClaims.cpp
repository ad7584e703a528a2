// The claim and service-line loops of the 837 batch builder: professional (loops 2300 and 2400 of 837P) and
// institutional (837I). Stored segment texts of a claim always use "*", "~" and ":"; each segment is read with
// those and written with the transmission's separators.

#include "TTransmissionBuilder.h"

#include "Format.h"
#include "TDTP.h"
#include "TX12ProfessionalClaim.h"
#include "X12ClaimSegments.h"
#include "X12CommonSegments.h"
#include "X12NameSegments.h"

#include <cmath>

using x12::TrimControls;

namespace {

const char *const StoredSeparator = "*";
const char *const StoredTerminator = "~";
const char *const StoredDelimiter = ":";

bool Filled(const QString &text) { return !TrimControls(text).isEmpty(); }

// The data elements of a stored segment text: the element separators before its terminator.
int StoredElementCount(const QString &text)
{
    const qsizetype end = text.indexOf(StoredTerminator);
    return int(QStringView(text).left(end < 0 ? text.size() : end).count(u'*'));
}

// Whether a service line of a professional claim is sent: it needs a service event with a coded code set.
bool CodedLine(const TDataRow &line)
{
    return !line.IsNull("EVENTPK") && !line.IsNull("CODESETROWPK") && !line.IsNull("CODETYPEROWPK");
}

} // namespace

void TTransmissionBuilder::LoadStoredNM1(TNM1 &ANM1, const QString &AText)
{
    // A provider name is stored with all nine elements; one saved without its identifier is not sent.
    if (Filled(AText) && StoredElementCount(AText) == 9) ANM1.SetDataSegment(AText);
}

// ---------------------------------------------------------------- CLM

namespace {

// CLM01, CLM02, CLM05 to CLM09, CLM11, CLM12, CLM16 and CLM20 of a claim row; the claim frequency type read from
// the stored service location.
QString FillClaim(TCLM &clm, const TDataRow &c)
{
    clm.SetClaimSubmtIdentifier(QString::number(c.Int("PCLAIMPK")));
    clm.SetMonetaryAmount(c.Money("CLAIMAMOUNT").ToDouble());
    clm.ServiceLocation.SetCompundElement(c.Text("SERVICELOCATION"));
    const QString frequency = clm.ServiceLocation.ClaimFrequencyType();
    clm.SetFacilityCode(clm.ServiceLocation.FacilityCode());
    clm.SetClaimFrequency(frequency);
    clm.SetProviderSignanture(c.Text("PROVIDERSIGNATURE"));
    clm.SetProviderAcceptCode(c.Text("PROVIDERACCEPTCODE"));
    clm.SetBenefitsAssigned(c.Text("BENIFITSASSIGNMENT"));
    clm.SetReleaseOfInfoCode(c.Text("INFORELEASECODE"));
    // CLM11 is the whole stored composite; setting its first code again writes it to the element.
    clm.RelatedCauses.SetCompundElement(c.Text("RELATEDCAUSES"));
    clm.SetRelatedCausesCode01(clm.RelatedCauses.RealatedCauses01());
    clm.SetSpecialProgramCode(c.Text("SPECIALPROGRAMCODE"));
    clm.SetProviderAgreementCode(c.Text("PARTICIPATIONAGREE"));
    clm.SetDelayReasonCode(c.Text("DELAYREASON"));
    return frequency;
}

} // namespace

// ---------------------------------------------------------------- professional claim

void TTransmissionBuilder::WriteProfessionalClaim(const TBatchClaim &AClaim, int ASetNumber)
{
    const TDataRow &c = AClaim.Row;
    TX12ProfessionalClaim claim(StoredSeparator, StoredTerminator, StoredDelimiter);
    const bool replacement = FillClaim(claim.CLM, c) == "7";
    claim.CLM.SetPatientSignatureSource(c.Text("PATSIGNATURESOURCE"));

    if (Filled(c.Text("PANUM")) && Filled(c.Text("PATYPE"))) {
        claim.PriorAuthorisation.SetReferenceIDQaulifier(c.Text("PATYPE"));
        claim.PriorAuthorisation.SetReferenceID(c.Text("PANUM"));
    }
    if (Filled(c.Text("CLAIMNOTEREFCODE"))) {
        claim.ClaimNote.SetNoteReferenceCode(c.Text("CLAIMNOTEREFCODE"));
        claim.ClaimNote.SetDescription(c.Text("CLAIMNOTE"));
    }
    if (Filled(c.Text("DIAGCODES"))) claim.DiagnosisCodes.SetDataSegment(c.Text("DIAGCODES"));
    if (!c.IsNull("PURCHASEDSERVICEAMOUNT"))
        claim.PurchasedServiceAmount.SetAmmount(c.Money("PURCHASEDSERVICEAMOUNT").ToDouble());
    if (!c.IsNull("PATIENTPAID")) claim.PatientAmountPaid.SetAmmount(c.Money("PATIENTPAID").ToDouble());

    // In the order they are written.
    const std::pair<TDTP *, const char *> dates[] = {
        {&claim.OrderDate, "ORDERDATE"},
        {&claim.ReferralDate, "REFERRALDATE"},
        {&claim.DateLastSeen, "DATELASTSEEN"},
        {&claim.DateOnsetCurrent, "DATEONSET"},
        {&claim.DateAccuteManifestation, "DATEACCUTEMANIFEST"},
        {&claim.DateOnsetSimilar, "DATESIMILARONSET"},
        {&claim.DateAccident, "DATEACCIDENT"},
        {&claim.DateLastPeriod, "DATELASTPERIOD"},
        {&claim.EstimatedDOB, "DATEESTDOB"},
        {&claim.DateDisabilityBegin, "DATEDISBEGIN"},
        {&claim.DateDisabilityEnd, "DATEDISEND"},
        {&claim.DateLastWorked, "DATELASTWORK"},
        {&claim.DateReturnToWork, "DATECANWORK"},
        {&claim.AdmitDate, "ADMITDATE"},
        {&claim.DischargeDate, "DISCHARGEDATE"},
        {&claim.DateAssumedCare, "DATEASSUMEDCARE"},
        {&claim.DateRelinquishedCare, "DATERELINQCARE"},
    };
    for (const auto &[member, column] : dates)
        if (!c.IsNull(column)) member->SetDate(c.Date(column));

    // Provider loops, then the NPI of each: the NM1 carries the NPI when asked, and the identifier it carried
    // before goes into the reference that follows when "Add SSN/EIN Loop" asks for it.
    struct TLoop
    {
        TX12Provider *Provider;
        TREF *NPI;
        const char *Qualifier;
    };
    const auto applyNPI = [this](const TLoop &loop) {
        TNM1 &nm1 = loop.Provider->ProviderName;
        if (!loop.NPI) return;
        if (!Options.UseNPI || !loop.NPI->ContainsData() || !nm1.ContainsData()) {
            loop.NPI->Reset();
            return;
        }
        const QString keptCode = nm1.IDCode();
        nm1.SetIDCodeQualifier(loop.NPI->ReferenceIDQaulifier());
        nm1.SetIDCode(loop.NPI->ReferenceID());
        loop.NPI->Reset();
        if (Options.AddSSN) {
            loop.NPI->SetReferenceIDQaulifier(loop.Qualifier);
            loop.NPI->SetReferenceID(keptCode);
        }
    };
    const auto fill = [&](const TLoop &loop, const char *nm1, const char *prv, const char *n3, const char *n4,
                          const char *ref, const char *npi) {
        LoadStoredNM1(loop.Provider->ProviderName, c.Text(nm1));
        const auto load = [&](TX12DataSegment &segment, const char *column) {
            if (column && Filled(c.Text(column))) segment.SetDataSegment(c.Text(column));
        };
        load(loop.Provider->Specialty, prv);
        load(loop.Provider->Address, n3);
        load(loop.Provider->CityStateZip, n4);
        load(loop.Provider->SecondaryID, ref);
        if (loop.NPI) load(*loop.NPI, npi);
        applyNPI(loop);
    };
    const TLoop referring{&claim.ReferringProvider, &claim.ReferringNPI, "SY"};
    const TLoop rendering{&claim.RenderingProvider, &claim.RenderingNPI, "SY"};
    const TLoop purchased{&claim.PurchasedServiceProvder, nullptr, nullptr};
    const TLoop facility{&claim.ServiceFacility, &claim.ServiceFacilityNPI, "EI"};
    const TLoop supervising{&claim.SupervisingProvider, &claim.SupervisingNPI, "SY"};
    fill(referring, "REFP_NM1", "REFP_PRV", nullptr, nullptr, "REFP_REF", "REFP_NPI");
    fill(rendering, "RENP_NM1", "RENP_PRV", nullptr, nullptr, "RENP_REF", "RENP_NPI");
    fill(purchased, "PSP_NM1", nullptr, nullptr, nullptr, "PSP_REF", nullptr);
    fill(facility, "SFL_NM1", nullptr, "SFL_N3", "SFL_N4", "SFL_REF", "SFL_NPI");
    // A supervising provider who is the rendering provider (same last and first name) is not sent.
    const auto nameKey = [&](const char *column) {
        TNM1 nm1(StoredSeparator, StoredTerminator, StoredDelimiter);
        LoadStoredNM1(nm1, c.Text(column));
        return nm1.LastOrgName() + nm1.FirstName();
    };
    if (Filled(c.Text("SUPP_NM1")) && nameKey("SUPP_NM1") != nameKey("RENP_NM1"))
        fill(supervising, "SUPP_NM1", nullptr, nullptr, nullptr, "SUPP_REF", "SUPP_NPI");

    claim.SetElementSeparator(Options.ElementSeparator);
    claim.SetSegmentTerminator(Options.SegmentTerminator);
    claim.SetDelimiter(Options.Delimiter);

    Emit(claim.CLM);
    if (replacement && Filled(c.Text("PayerControlNumber"))) {
        TREF f8(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
        f8.SetReferenceIDQaulifier("F8");
        f8.SetReferenceID(c.Text("PayerControlNumber").trimmed());
        Emit(f8);
    }
    for (const auto &date : dates) EmitIfData(*date.first);
    EmitIfData(claim.PatientAmountPaid);
    EmitIfData(claim.PurchasedServiceAmount);
    EmitIfData(claim.PriorAuthorisation);
    EmitIfData(claim.ClaimNote);
    EmitIfData(claim.DiagnosisCodes);
    for (const TLoop *loop : {&referring, &rendering, &purchased, &facility, &supervising}) {
        TX12Provider &p = *loop->Provider;
        const std::vector<TX12DataSegment *> segments{&p.ProviderName, &p.Specialty, &p.Address, &p.CityStateZip,
                                                     &p.SecondaryID};
        for (TX12DataSegment *s : segments) EmitIfData(*s);
        if (loop->NPI) EmitIfData(*loop->NPI);
    }
    AddClaimLink(AClaim.Key(), ASetNumber, "00", c.Text("CLAIMTYPE"));
}

int TTransmissionBuilder::WriteProfessionalLines(const TBatchClaim &AClaim)
{
    FLXInClaim = 0;
    int rows = 0;
    for (const TDataRow &line : AClaim.Lines) {
        if (!CodedLine(line)) continue;
        ++rows;
        RequireDate(AClaim, line, "SERVICEDATE", QString("service line %1 has no service date").arg(FLXInClaim + 1));
        TX12ProfessionalClaimLine l(StoredSeparator, StoredTerminator, StoredDelimiter);
        l.ClaimLineNo.SetLineNumber(FLXInClaim + 1);
        TSV1 &sv1 = l.ServiceLine;
        sv1.ServiceCodeElement.SetCompundElement(line.Text("PROCEDUREID"));
        const TServiceCode &code = sv1.ServiceCodeElement;
        const QString qualifier = code.CodeListQulifier(), procedure = code.Code();
        const QString modifiers[] = {code.Modifier1(), code.Modifier2(), code.Modifier3(), code.Modifier4()};
        sv1.SetServiceCodeQualifier(qualifier);
        sv1.SetServiceCode(procedure);
        for (int m = 0; m < 4; ++m) sv1.SetServiceCodeModifier(m + 1, modifiers[m]);
        sv1.SetMonetaryAmount(line.Money("AMTCLAIMED").ToDouble());
        sv1.SetUnitMeasuremnentCode(line.Text("MEASUREMENTCODE"));
        sv1.SetQuantity(line.Int("QUANTITY"));
        sv1.SetFacilityCode(line.Text("SERVICEFACILITYCODE"));
        sv1.DiagCodePointer.SetCompundElement(line.Text("DIAGPRECEDENCE"));
        const int pointers[] = {sv1.DiagPointer1(), sv1.DiagPointer2(), sv1.DiagPointer3(), sv1.DiagPointer4()};
        for (int p = 0; p < 4; ++p) sv1.SetDiagPointer(p + 1, pointers[p]);
        sv1.SetEmergency(line.Text("EMERGENCY") == "Y" ? "Y" : "");
        sv1.SetEPSDT(line.Text("EPSDT") == "Y" ? "Y" : "");
        sv1.SetFamilyPlanning(line.Text("FAMILYPLANNING") == "Y" ? "Y" : "");
        sv1.SetCopayWaiver(line.Text("COPAYSTATUS") == "0");
        l.ControlNo.SetReferenceID(QString::number(line.Int("SERVICEPCLAIMPK")));
        l.ServiceDate.SetDate(line.Date("SERVICEDATE"));
        if (line.Money("TAXAMOUNT") >= Currency::FromDouble(0.01))
            l.SalesTax.SetAmmount(line.Money("TAXAMOUNT").ToDouble());
        if (!line.IsNull("LINENOTEREFCODE")) {
            l.LineNote.SetNoteReferenceCode(line.Text("LINENOTEREFCODE"));
            l.LineNote.SetDescription(line.Text("LINENOTE"));
        }
        l.SetDelimiter(Options.Delimiter);
        l.SetElementSeparator(Options.ElementSeparator);
        l.SetSegmentTerminator(Options.SegmentTerminator);
        Emit(l.ClaimLineNo);
        Emit(l.ServiceLine);
        Emit(l.ServiceDate);
        Emit(l.ControlNo);
        EmitIfData(l.SalesTax);
        EmitIfData(l.LineNote);
    }
    return rows;
}

// ---------------------------------------------------------------- institutional claim

void TTransmissionBuilder::WriteInstitutionalClaim(const TBatchClaim &AClaim, int ASetNumber, bool &ABillOutpatient)
{
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    const TDataRow &c = AClaim.Row;
    const QString version = UnitVersionCode();
    const QString location = c.Text("SERVICELOCATION");
    ABillOutpatient = location.size() >= 2 && location[1] == '3';

    // Refused before anything of the claim is written: the dates every institutional claim needs.
    if (c.IsNull("STATEMENTFROM")) RequireDate(AClaim, c, "ADMITDATE", "its statement period has no start date");
    if (c.IsNull("STATEMENTTO")) RequireDate(AClaim, c, "DISCHARGEDATE", "its statement period has no end date");
    if (!ABillOutpatient) RequireDate(AClaim, c, "ADMITDATE", "it has no admission date");

    // A segment read from a stored text, then given the transmission's separators.
    const auto loaded = [this](TX12DataSegment &segment, const QString &text) -> TX12DataSegment & {
        if (Filled(text)) segment.SetDataSegment(text);
        UseTransmissionSeparators(segment);
        return segment;
    };

    {
        TCLM clm(StoredSeparator, StoredTerminator, StoredDelimiter);
        const bool replacement = FillClaim(clm, c) == "7";
        UseTransmissionSeparators(clm);
        clm.SetEOBRequested("Y");
        Emit(clm);

        if (!ABillOutpatient && !c.IsNull("DISCHARGEDATE")) {
            TDTP discharge(E, T, D);
            discharge.SetDateQualifier("096");
            discharge.SetFormatQualifier("TM");
            discharge.SetTime(c.Date("DISCHARGEDATE"));
            Emit(discharge);
        }
        TDTP statement(E, T, D);
        statement.SetDateQualifier("434");
        statement.SetFormatQualifier("RD8");
        statement.SetDateFrom(c.Date(c.IsNull("STATEMENTFROM") ? "ADMITDATE" : "STATEMENTFROM"));
        statement.SetDateTo(c.Date(c.IsNull("STATEMENTTO") ? "DISCHARGEDATE" : "STATEMENTTO"));
        Emit(statement);
        if (!ABillOutpatient) {
            TDTP admission(E, T, D);
            admission.SetDateQualifier("435");
            admission.SetFormatQualifier("DT");
            admission.SetDate(c.Date("ADMITDATE"));
            admission.SetTime(c.Date("ADMITDATE"));
            Emit(admission);
        }

        TCL1 cl1(StoredSeparator, StoredTerminator, StoredDelimiter);
        EmitIfData(loaded(cl1, c.Text("CLAIMCODES")));

        if (Filled(c.Text("PANUM")) && Filled(c.Text("PATYPE"))) {
            TREF prior(E, T, D);
            prior.SetReferenceIDQaulifier(c.Text("PATYPE"));
            prior.SetReferenceID(c.Text("PANUM"));
            Emit(prior);
        }
        TREF record(E, T, D);
        record.SetReferenceIDQaulifier("EA");
        record.SetReferenceID(QString::number(c.Int("ADMISSIONPK")));
        Emit(record);
        if (replacement && Filled(c.Text("PayerControlNumber"))) {
            TREF f8(E, T, D);
            f8.SetReferenceIDQaulifier("F8");
            f8.SetReferenceID(c.Text("PayerControlNumber").trimmed());
            Emit(f8);
        }
    }

    // Diagnoses: 5010 sends the principal, admitting and external-cause diagnoses in segments of their own.
    if (Filled(c.Text("DIAGCODES"))) {
        THI diagnoses(StoredSeparator, StoredTerminator, StoredDelimiter);
        loaded(diagnoses, c.Text("DIAGCODES"));
        if (diagnoses.ContainsData()) {
            if (version == "005010X223A2" || version == "005010X223A3") {
                for (int k = 1; k <= 3; ++k) {
                    if (!diagnoses.Code(k).ContainsData()) continue;
                    THI single(E, T, D);
                    single.Code1.SetCodeListQulifier(diagnoses.Code(k).CodeListQulifier());
                    single.Code1.SetCode(diagnoses.Code(k).Code());
                    EmitIfData(single);
                }
            } else {
                Emit(diagnoses);
            }
        }
    }
    {
        THI other(StoredSeparator, StoredTerminator, StoredDelimiter);
        EmitIfData(loaded(other, c.Text("OTHERDIAGS")));
    }
    if (version != "004010X096A1") {
        // A principal procedure is sent only with its code.
        if (!AClaim.OutPatient && c.Int("X12TYPE") == 1 && Filled(c.Text("PRINCIPALPROC"))
            && Filled(GetFirstHICode(c.Text("PRINCIPALPROC")))) {
            THI principal(StoredSeparator, StoredTerminator, StoredDelimiter);
            EmitIfData(loaded(principal, c.Text("PRINCIPALPROC")));
        }
        if (Filled(c.Text("OTHERPROC"))) {
            THI procedures(StoredSeparator, StoredTerminator, StoredDelimiter);
            EmitIfData(loaded(procedures, c.Text("OTHERPROC")));
        }
    }
    for (const char *column : {"OCCURRENCESPAN", "OCCURRENCEDATE", "VALUECODES", "CONDITIONCODES", "TREATMENTCODES"}) {
        if (!Filled(c.Text(column))) continue;
        THI codes(StoredSeparator, StoredTerminator, StoredDelimiter);
        EmitIfData(loaded(codes, c.Text(column)));
    }
    for (const char *column : {"CA", "CD", "LA", "NA"}) {
        if (!Filled(c.Text(column))) continue;
        TQTY quantity(StoredSeparator, StoredTerminator, StoredDelimiter);
        EmitIfData(loaded(quantity, c.Text(column)));
    }

    // Provider loops. With "Use NPI" the NM1 carries the NPI, and with "Add SSN/EIN Loop" the identifier it
    // carried before follows as a reference.
    struct TLoop
    {
        const char *NM1, *NPI, *PRV, *N3, *N4, *REF;
    };
    const TLoop loops[] = {
        {"SUPP_NM1", "SUPP_NPI", nullptr, nullptr, nullptr, "SUPP_REF"},
        {"RENP_NM1", "RENP_NPI", nullptr, nullptr, nullptr, "RENP_REF"},
        {"REFP_NM1", "REFP_NPI", "REFP_PRV", nullptr, nullptr, "REFP_REF"},
        {"SFL_NM1", "SFL_NPI", nullptr, "SFL_N3", "SFL_N4", "SFL_REF"},
    };
    for (const TLoop &loop : loops) {
        QString keptQualifier, keptCode;
        if (Filled(c.Text(loop.NM1))) {
            TNM1 nm1(StoredSeparator, StoredTerminator, StoredDelimiter);
            LoadStoredNM1(nm1, c.Text(loop.NM1));
            UseTransmissionSeparators(nm1);
            if (nm1.ContainsData()) {
                QString ref01, ref02;
                if (Options.UseNPI && ParseREF(c.Text(loop.NPI), ref01, ref02)) {
                    keptQualifier = nm1.IDCodeQualifier();
                    keptCode = nm1.IDCode();
                    nm1.SetIDCodeQualifier(ref01);
                    nm1.SetIDCode(ref02);
                }
                Emit(nm1);
            }
        }
        if (loop.PRV && Filled(c.Text(loop.PRV))) {
            TPRV prv(StoredSeparator, StoredTerminator, StoredDelimiter);
            EmitIfData(loaded(prv, c.Text(loop.PRV)));
        }
        if (loop.N3 && Filled(c.Text(loop.N3))) {
            TN3 n3(StoredSeparator, StoredTerminator, StoredDelimiter);
            EmitIfData(loaded(n3, c.Text(loop.N3)));
        }
        if (loop.N4 && Filled(c.Text(loop.N4))) {
            TN4 n4(StoredSeparator, StoredTerminator, StoredDelimiter);
            EmitIfData(loaded(n4, c.Text(loop.N4)));
        }
        if (Filled(c.Text(loop.REF))) {
            TREF ref(StoredSeparator, StoredTerminator, StoredDelimiter);
            EmitIfData(loaded(ref, c.Text(loop.REF)));
        }
        if (Filled(keptQualifier) && Filled(keptCode) && Options.AddSSN) {
            TREF ssn(E, T, D);
            ssn.SetReferenceIDQaulifier("SY");
            ssn.SetReferenceID(keptCode);
            Emit(ssn);
        }
    }
    AddClaimLink(AClaim.Key(), ASetNumber, "00", c.Text("CLAIMTYPE"));
}

QString TTransmissionBuilder::BuildLineNumberSegment(int ALineNumber) const
{
    TLX lx(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
    lx.SetLineNumber(ALineNumber);
    return lx.DataSegment();
}

QString TTransmissionBuilder::BuildProcedureServiceLine(const QString &ACode)
{
    TSV2 sv2(StoredSeparator, StoredTerminator, StoredDelimiter);
    sv2.SetRevenueCode(GetRevenueCode(ACode));
    sv2.SetServiceCodeQualifier("HC");
    sv2.SetServiceCode(ACode);
    sv2.SetMonetaryAmount(0);
    sv2.SetQuantity(1);
    sv2.SetUnitMeasuremnentCode("UN");
    sv2.SetDelimiter(Options.Delimiter);
    sv2.SetElementSeparator(Options.ElementSeparator);
    sv2.SetSegmentTerminator(Options.SegmentTerminator);
    return sv2.DataSegment();
}

int TTransmissionBuilder::WriteInstitutionalLines(const TBatchClaim &AClaim, bool AWithProcedureLines)
{
    FLXInClaim = 0;
    const TDataRow &c = AClaim.Row;
    for (const TDataRow &line : AClaim.Lines) {
        WriteSegment(BuildLineNumberSegment(FLXInClaim + 1));
        TSV2 sv2(StoredSeparator, StoredTerminator, StoredDelimiter);
        sv2.SetRevenueCode(line.Text("REVENUECODE"));
        const bool procedureLine = !line.IsNull("LINEITEMTYPE") && line.Int("LINEITEMTYPE") == 0;
        QString code, modifiers[4];
        bool withCode = false;
        if (!procedureLine) {
            if (Filled(line.Text("HCPCS")) && c.Int("ExportHCPCS") != 0) {
                const THCPCS hcpcs = SplitHCPCS(line.Text("HCPCS").trimmed());
                code = hcpcs.Code;
                modifiers[0] = hcpcs.Mod1, modifiers[1] = hcpcs.Mod2, modifiers[2] = hcpcs.Mod3,
                modifiers[3] = hcpcs.Mod4;
                withCode = true;
            }
        } else if (Filled(line.Text("PROCEDUREID"))) {
            TServiceCode stored(StoredDelimiter);
            stored.SetCompundElement(line.Text("PROCEDUREID"));
            code = stored.Code();
            for (int m = 0; m < 4; ++m) modifiers[m] = stored.Modifier(m + 1);
            withCode = true;
        } else {
            code = line.Text("CODEID").trimmed();
            const char *mods[] = {"MOD1", "MOD2", "MOD3", "MOD4"};
            for (int m = 0; m < 4; ++m) modifiers[m] = line.Text(mods[m]).trimmed();
            withCode = true;
        }
        if (withCode) {
            sv2.SetServiceCodeQualifier("HC");
            sv2.SetServiceCode(code);
            for (int m = 0; m < 4; ++m) sv2.SetServiceCodeModifier(m + 1, modifiers[m]);
        }
        const Currency amount = line.Money("AMTCLAIMED");
        const int quantity = line.Int("QUANTITY");
        sv2.SetMonetaryAmount(amount.ToDouble());
        sv2.SetQuantity(quantity);
        sv2.SetUnitMeasuremnentCode(line.Text("MEASUREMENTCODE"));
        // Room and board lines carry their daily rate; a line without a quantity has none.
        const QString revenue = line.Text("REVENUECODE");
        if (revenue.compare("0100") >= 0 && revenue.compare("0219") <= 0 && quantity != 0)
            sv2.SetUnitRate(double(Round(amount.ToDouble() / quantity * 100)) / 100);
        sv2.SetDelimiter(Options.Delimiter);
        sv2.SetElementSeparator(Options.ElementSeparator);
        sv2.SetSegmentTerminator(Options.SegmentTerminator);
        Emit(sv2);
        if (!line.IsNull("LINEITEMTYPE") && line.Int("LINEITEMTYPE") == 2) {
            TLIN lin(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
            lin.SetDrugQualifier("N4");
            lin.SetDrugCode(line.Text("CODEID").trimmed());
            Emit(lin);
        }
    }
    if (AWithProcedureLines && !AClaim.Lines.empty()) WriteProcedureLines(AClaim);
    return int(AClaim.Lines.size());
}

void TTransmissionBuilder::WriteProcedureLines(const TBatchClaim &AClaim)
{
    const TDataRow &c = AClaim.Row;
    const auto procedureLine = [this](const QString &code) {
        WriteSegment(BuildLineNumberSegment(FLXInClaim + 1));
        WriteSegment(BuildProcedureServiceLine(code));
    };
    // A principal procedure without a code is not sent.
    const QString principal = GetFirstHICode(c.Text("PRINCIPALPROC"));
    if (Filled(principal)) procedureLine(principal);
    if (!Filled(c.Text("OTHERPROC"))) return;
    THI other(StoredSeparator, StoredTerminator, StoredDelimiter);
    other.SetDataSegment(c.Text("OTHERPROC"));
    for (int k = 1; k <= 12; ++k)
        if (Filled(other.Code(k).Code())) procedureLine(other.Code(k).Code());
}
