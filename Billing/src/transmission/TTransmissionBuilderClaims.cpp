// The claim and service-line loops of the 837 batch builder: professional (loops 2300, 2310, 2320 and 2400 of
// 837P) and institutional (837I). Stored segment texts of a claim always use "*", "~" and ":"; each segment is read
// with those and written with the transmission's separators. What the guide of the unit's version uses decides
// what is written, and a claim that lacks what that guide requires is refused.

#include "TTransmissionBuilder.h"

#include "CommonRoutines.h"
#include "Format.h"
#include "TDTP.h"
#include "TX12Provider.h"
#include "X12ClaimSegments.h"
#include "X12CommonSegments.h"
#include "X12NameSegments.h"
#include "X12PatientSegments.h"

#include <cmath>

using x12::TrimControls;

namespace {
// A provider loop's columns of the claim row; the rule's flags say which the row has.
struct TProviderColumns
{
    const char *Prefix;
    TColumnName NM1, NPI, PRV, N3, N4, REF;
};
} // namespace

// One provider loop of a claim (2310A ... 2310F) and what its guide lets it carry.
struct TTransmissionBuilder::TProviderRule
{
    const TProviderColumns *Columns;
    const char *Who;             // the provider, as a refusal names it
    bool PRV;                    // its taxonomy goes with it
    bool Address;                // N3 and N4 follow the name (the service facility)
    bool NPIColumn;              // the row has the provider's NPI
    const char *EntityCode;      // NM101 sent; null: as stored
    const char *TaxIdQualifier;  // REF01 of "Add SSN/EIN Loop" (4010); null: SY or EI by the identifier replaced
    const QStringList *SecondaryIDs;   // the REF01 codes the loop allows
    bool Required;
};

namespace {

// Made once: each segment of a claim is made with them.
const QString StoredSeparator = QStringLiteral("*");
const QString StoredTerminator = QStringLiteral("~");
const QString StoredDelimiter = QStringLiteral(":");

bool Filled(const QString &text) { return !TrimControls(text).isEmpty(); }

// Spelt out, so that rows find them by address.
constexpr TProviderColumns Referring = {"REFP_", "REFP_NM1", "REFP_NPI", "REFP_PRV", "REFP_N3", "REFP_N4", "REFP_REF"};
constexpr TProviderColumns Rendering = {"RENP_", "RENP_NM1", "RENP_NPI", "RENP_PRV", "RENP_N3", "RENP_N4", "RENP_REF"};
constexpr TProviderColumns Purchased = {"PSP_", "PSP_NM1", "PSP_NPI", "PSP_PRV", "PSP_N3", "PSP_N4", "PSP_REF"};
constexpr TProviderColumns Facility = {"SFL_", "SFL_NM1", "SFL_NPI", "SFL_PRV", "SFL_N3", "SFL_N4", "SFL_REF"};
constexpr TProviderColumns Supervising = {"SUPP_", "SUPP_NM1", "SUPP_NPI", "SUPP_PRV", "SUPP_N3", "SUPP_N4", "SUPP_REF"};
QString Trimmed(const TDataRow &row, const TColumnName &column) { return row.Text(column).trimmed(); }

// Whether a service line of a professional claim is sent: it needs a service event with a coded code set.
bool CodedLine(const TDataRow &line)
{
    return !line.IsNull("EVENTPK") && !line.IsNull("CODESETROWPK") && !line.IsNull("CODETYPEROWPK");
}

// A replacement (7) or a void (8) names the payer's claim it stands for.
bool ReplacesAClaim(const TCLM &clm) { return clm.ClaimFrequency() == "7" || clm.ClaimFrequency() == "8"; }

// Diagnosis codes go without their point, however they were stored.
void StripPoints(THI &hi)
{
    for (int k = 1; k <= 12; ++k) {
        QString code = hi.Code(k).Code();
        if (code.contains('.')) hi.Code(k).SetCode(code.remove('.'));
    }
}

// The secondary identifiers each provider loop allows.
const QStringList Person4010 = {"0B", "1A", "1B", "1C", "1D", "1G", "1H", "EI", "G2", "LU", "N5", "SY", "X5"};
const QStringList Facility4010 = {"0B", "1A", "1B", "1C", "1D", "1G", "1H", "G2", "LU", "N5", "TJ", "X4", "X5"};
const QStringList Facility4010I = {"0B", "1A", "1B", "1C", "1D", "1G", "1H", "EI", "G2", "LU", "N5", "X4", "X5"};
const QStringList Person5010 = {"0B", "1G", "G2", "LU"};
const QStringList Referring5010 = {"0B", "1G", "G2"};
const QStringList Facility5010 = {"0B", "G2", "LU"};

using TRule = TTransmissionBuilder::TProviderRule;

// The provider loops in the order of each guide. The 5010 guides name providers by NPI only, have no purchased
// service provider loop and want an attending provider on every institutional claim.
const TRule Professional4010[] = {
    {&Referring, "the referring provider", true, false, true, nullptr, nullptr, &Person4010, false},
    {&Rendering, "the rendering provider", true, false, true, nullptr, nullptr, &Person4010, false},
    {&Purchased, "the purchased service provider", false, false, false, nullptr, nullptr, &Person4010, false},
    {&Facility, "the service facility", false, true, true, nullptr, "TJ", &Facility4010, false},
    {&Supervising, "the supervising provider", false, false, true, nullptr, nullptr, &Person4010, false},
};
const TRule Professional5010[] = {
    {&Referring, "the referring provider", false, false, true, nullptr, nullptr, &Referring5010, false},
    {&Rendering, "the rendering provider", true, false, true, nullptr, nullptr, &Person5010, false},
    {&Facility, "the service facility", false, true, true, nullptr, nullptr, &Facility5010, false},
    {&Supervising, "the supervising provider", false, false, true, nullptr, nullptr, &Person5010, false},
};
const TRule Institutional4010[] = {
    {&Supervising, "the attending provider", false, false, true, nullptr, nullptr, &Person4010, false},
    {&Rendering, "the operating provider", false, false, true, nullptr, nullptr, &Person4010, false},
    {&Referring, "the referring provider", false, false, true, nullptr, nullptr, &Person4010, false},
    {&Facility, "the service facility", false, true, true, "FA", "EI", &Facility4010I, false},
};
const TRule Institutional5010[] = {
    {&Supervising, "the attending provider", false, false, true, nullptr, nullptr, &Person5010, true},
    {&Rendering, "the operating provider", false, false, true, nullptr, nullptr, &Person5010, false},
    {&Facility, "the service facility", false, true, true, "77", nullptr, &Facility5010, false},
    {&Referring, "the referring provider", false, false, true, nullptr, nullptr, &Person5010, false},
};

// What 5010 knows of a payer's own number for a provider: its commercial number.
QString SecondaryQualifier(const QString &AQualifier, const QStringList &AAllowed, bool A5010)
{
    static const QStringList PayerNumbers = {"1A", "1B", "1C", "1D", "1H"};
    QString q = A5010 && PayerNumbers.contains(AQualifier) ? QString("G2") : AQualifier;
    // A tax id stored as "TJ" is sent as "EI" where the loop knows only that one.
    if (q == "TJ" && !AAllowed.contains(q) && AAllowed.contains("EI")) q = "EI";
    return AAllowed.contains(q) ? q : QString();
}

// The dates of a professional claim (loop 2300) and the versions whose guide has them.
const struct
{
    TColumnName Column;
    const char *Qualifier;
    bool In5010;
} ProfessionalDates[] = {
    {"DATELASTSEEN", "304", true},    {"DATEONSET", "431", true},       {"DATEACCUTEMANIFEST", "453", true},
    {"DATESIMILARONSET", "438", false}, {"DATEACCIDENT", "439", true},  {"DATELASTPERIOD", "484", true},
    {"DATEDISBEGIN", "360", true},    {"DATEDISEND", "361", true},      {"DATELASTWORK", "297", true},
    {"DATECANWORK", "296", true},     {"ADMITDATE", "435", true},       {"DISCHARGEDATE", "096", true},
    {"DATEASSUMEDCARE", "090", true}, {"DATERELINQCARE", "091", true},
};

// The stored codes of the other version that a guide does not know are left out.
QString VersionCode(const QString &AStored, const QStringList &AAllowed)
{
    const QString code = AStored.trimmed();
    return AAllowed.contains(code) ? code : QString();
}

// The indicators of a stored present-on-admission text (K3 "POA", one letter a diagnosis, "Z" at the end) as the
// 5010 composites carry them: "1" (exempt) and anything unknown go out empty.
QStringList PresentOnAdmission(const QString &AStored)
{
    TK3 k3(StoredSeparator, StoredTerminator, StoredDelimiter);
    if (Filled(AStored)) k3.SetDataSegment(AStored.trimmed());
    QString letters = k3.Data().trimmed();
    if (!letters.startsWith("POA")) return {};
    letters = letters.mid(3);
    if (letters.endsWith('Z')) letters.chop(1);
    QStringList indicators;
    for (QChar l : letters) indicators << (QStringLiteral("NUWY").contains(l) ? QString(l) : QString());
    return indicators;
}

} // namespace

QString PatientSignatureSourceFor(const QString &AStored, bool A5010)
{
    return VersionCode(AStored, A5010 ? PatientSignatureSources5010 : PatientSignatureSources4010);
}

QString SpecialProgramCodeFor(const QString &AStored, bool A5010)
{
    return VersionCode(AStored, A5010 ? SpecialProgramCodes5010 : SpecialProgramCodes4010);
}

double TTransmissionBuilder::StoredDays(const TBatchClaim &AClaim, const QString &AText, const QString &AWhat) const
{
    const QString text = AText.trimmed();
    if (text.isEmpty()) return 0;
    double count = -1;
    if (text.startsWith("QTY")) {
        TQTY quantity(StoredSeparator, StoredTerminator, StoredDelimiter);
        quantity.SetDataSegment(text);
        if (quantity.SegmentDecoded()) count = quantity.Quantity();
    } else if (!x12::ReadNumber(text, count)) {
        count = -1;
    }
    if (count < 0 || count != std::trunc(count)) Refuse(AClaim, QString("its %1 (%2) are not a number of days").arg(AWhat, text));
    return count;
}

void TTransmissionBuilder::LoadStoredNM1(TNM1 &ANM1, const QString &AText)
{
    if (!Filled(AText)) return;
    // A name saved without its identifier lacks its trailing empty elements: they are put back.
    QString text = AText.trimmed();
    if (text.endsWith(StoredTerminator)) text.chop(1);
    for (qsizetype n = text.count(StoredSeparator); n < 9; ++n) text += StoredSeparator;
    ANM1.SetDataSegment(text + StoredTerminator);
}

// ---------------------------------------------------------------- CLM and the claim's references

namespace {
// An amount in cents, as the file writes it.
qint64 Cents(Currency AValue) { return std::llround(AValue.ToDouble() * 100); }
} // namespace

void TTransmissionBuilder::CheckLineTotal(const TBatchClaim &AClaim, qint64 ALineCents) const
{
    const qint64 total = Cents(AClaim.Row.Money("CLAIMAMOUNT"));
    if (total != ALineCents)
        Refuse(AClaim, QString("its total %1 differs from the sum of its lines %2")
                           .arg(x12::FormatAmount(double(total) / 100), x12::FormatAmount(double(ALineCents) / 100)));
}

void TTransmissionBuilder::FillClaim(TCLM &ACLM, const TBatchClaim &AClaim, bool AInstitutional) const
{
    const TDataRow &c = AClaim.Row;
    // The 4010 guides know ICD-9 codes only.
    if (!F5010 && c.Int("ICD10") != 0) Refuse(AClaim, "its diagnoses are ICD-10 codes, which a 4010 file cannot carry");
    ACLM.SetClaimSubmtIdentifier(QString::number(AClaim.Key()));
    ACLM.SetMonetaryAmount(c.Money("CLAIMAMOUNT").ToDouble());
    ACLM.ServiceLocation.SetCompundElement(c.Text("SERVICELOCATION").trimmed());
    const QString facility = ACLM.ServiceLocation.FacilityCode().trimmed();
    const QString frequency = ACLM.ServiceLocation.ClaimFrequencyType().trimmed();
    if (facility.isEmpty()) Refuse(AClaim, AInstitutional ? "it has no type of bill" : "it has no place of service");
    if (frequency.isEmpty()) Refuse(AClaim, "it has no claim frequency type");
    ACLM.SetFacilityCode(facility);
    // CLM05-2: "A" (a bill type) on institutional claims, "B" (a place of service) on 5010 professional ones;
    // the 4010 professional guide leaves it out.
    ACLM.SetFacilityCodeQualifier(AInstitutional ? "A" : F5010 ? "B" : "");
    ACLM.SetClaimFrequency(frequency);

    const struct
    {
        TColumnName Column;
        const char *What;
        void (TCLM::*Set)(const QString &);
        bool Institutional;
    } required[] = {
        {"PROVIDERSIGNATURE", "provider signature indicator", &TCLM::SetProviderSignanture, !F5010},
        {"PROVIDERACCEPTCODE", "assignment code", &TCLM::SetProviderAcceptCode, true},
        {"BENIFITSASSIGNMENT", "benefits assignment indicator", &TCLM::SetBenefitsAssigned, true},
        {"INFORELEASECODE", "release of information code", &TCLM::SetReleaseOfInfoCode, true},
    };
    for (const auto &r : required) {
        if (AInstitutional && !r.Institutional) continue;
        const QString value = Trimmed(c, r.Column);
        if (value.isEmpty()) Refuse(AClaim, QString("it has no %1").arg(r.What));
        (ACLM.*r.Set)(value);
    }
    if (!AInstitutional) {
        ACLM.SetPatientSignatureSource(PatientSignatureSourceFor(c.Text("PATSIGNATURESOURCE"), F5010));
        // CLM11 is the whole stored composite; setting its first code again writes it to the element.
        ACLM.RelatedCauses.SetCompundElement(c.Text("RELATEDCAUSES"));
        ACLM.SetRelatedCausesCode01(ACLM.RelatedCauses.RealatedCauses01());
        ACLM.SetSpecialProgramCode(SpecialProgramCodeFor(c.Text("SPECIALPROGRAMCODE"), F5010));
        if (!F5010) ACLM.SetProviderAgreementCode(c.Text("PARTICIPATIONAGREE"));
    } else if (!F5010) {
        ACLM.SetEOBRequested("Y");
    }
    ACLM.SetDelayReasonCode(c.Text("DELAYREASON"));
}

void TTransmissionBuilder::WriteClaimReferences(const TBatchClaim &AClaim, const TCLM &ACLM)
{
    const TDataRow &c = AClaim.Row;
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    if (ReplacesAClaim(ACLM)) {
        const QString number = Trimmed(c, "PayerControlNumber");
        if (number.isEmpty()) Refuse(AClaim, "it replaces or voids a claim but has no payer claim control number");
        TREF f8(E, T, D);
        f8.SetReferenceIDQaulifier("F8");
        f8.SetReferenceID(number);
        Emit(f8);
    }
    if (Filled(c.Text("PANUM")) && Filled(c.Text("PATYPE"))) {
        TREF prior(E, T, D);
        prior.SetReferenceIDQaulifier(c.Text("PATYPE"));
        prior.SetReferenceID(c.Text("PANUM"));
        Emit(prior);
    }
}

void TTransmissionBuilder::WriteDiagnoses(const TBatchClaim &AClaim, const QString &AText, bool ASplit)
{
    THI diagnoses(StoredSeparator, StoredTerminator, StoredDelimiter);
    if (Filled(AText)) diagnoses.SetDataSegment(AText.trimmed());
    WriteDiagnoses(AClaim, diagnoses, ASplit);
}

void TTransmissionBuilder::WriteDiagnoses(const TBatchClaim &AClaim, THI &diagnoses, bool ASplit)
{
    StripPoints(diagnoses);
    UseTransmissionSeparators(diagnoses);
    if (!ASplit) {
        EmitIfData(diagnoses);
        return;
    }
    // 5010 sends the principal, admitting (or visit reason) and external-cause diagnoses in segments of their own,
    // each with the qualifier and the code alone.
    for (int k = 1; k <= 3; ++k) {
        if (!diagnoses.Code(k).ContainsData()) continue;
        THI single(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
        single.Code1.SetCodeListQulifier(diagnoses.Code(k).CodeListQulifier());
        single.Code1.SetCode(diagnoses.Code(k).Code());
        if (!diagnoses.Code(k).POA().isEmpty()) single.Code1.SetPOA(diagnoses.Code(k).POA());
        EmitIfData(single);
    }
    Q_UNUSED(AClaim);
}

// ---------------------------------------------------------------- provider loops

void TTransmissionBuilder::WriteProviderLoop(const TBatchClaim &AClaim, const TProviderRule &ARule)
{
    const TDataRow &c = AClaim.Row;
    const TProviderColumns &columns = *ARule.Columns;
    const QString name = c.Text(columns.NM1);
    if (!Filled(name)) {
        if (ARule.Required) Refuse(AClaim, QString("it has no %1").arg(QString(ARule.Who).mid(4)));
        return;
    }
    // A batch names few providers: a loop's segments follow from its rule and its stored texts alone (and the
    // build's options), so a loop written once is written again as it was. A refused loop is never kept.
    QString &key = FProviderLoopKey;
    key.resize(0);
    key += QLatin1StringView(columns.Prefix);
    key += QChar(0x1F);
    key += name;
    const auto add = [&](const TColumnName &AColumn) {
        key += QChar(0x1F);
        key += c.Text(AColumn);
    };
    if (ARule.NPIColumn) add(columns.NPI);
    if (ARule.PRV) add(columns.PRV);
    if (ARule.Address) {
        add(columns.N3);
        add(columns.N4);
    }
    add(columns.REF);
    key += QChar(0x1F);
    const quintptr rule = quintptr(&ARule);   // the rule's address, as code units
    key.append(reinterpret_cast<const QChar *>(&rule), sizeof rule / sizeof(QChar));
    if (const auto kept = FProviderLoops.constFind(key); kept != FProviderLoops.constEnd()) {
        for (const QString &segment : *kept) WriteSegment(segment);
        return;
    }
    QStringList written;
    FRecording = &written;
    try {
        WriteProviderSegments(AClaim, ARule);
    } catch (...) {
        FRecording = nullptr;
        throw;
    }
    FRecording = nullptr;
    if (FProviderLoops.size() >= 256) FProviderLoops.clear();   // memory stays flat with many providers
    FProviderLoops.insert(key, written);
}

void TTransmissionBuilder::WriteProviderSegments(const TBatchClaim &AClaim, const TProviderRule &ARule)
{
    const TDataRow &c = AClaim.Row;
    const TProviderColumns &columns = *ARule.Columns;
    TNM1 nm1(StoredSeparator, StoredTerminator, StoredDelimiter);
    LoadStoredNM1(nm1, c.Text(columns.NM1));
    const QString name = FormatPersonName(nm1.LastOrgName(), nm1.FirstName(), QString());
    if (nm1.LastOrgName().isEmpty()) Refuse(AClaim, QString("%1 has no name").arg(ARule.Who));
    const QString who = QString("%1 (%2)").arg(ARule.Who, name);

    QString npi, qualifier;
    if (ARule.NPIColumn) ParseREF(c.Text(columns.NPI), qualifier, npi);
    const QString keptQualifier = nm1.IDCodeQualifier().trimmed(), keptCode = nm1.IDCode().trimmed();
    const bool withNPI = IdentifyProvider(AClaim, nm1, keptQualifier, keptCode, npi, who);
    if (ARule.EntityCode) nm1.SetEntityIDCode(ARule.EntityCode);
    UseTransmissionSeparators(nm1);

    const auto loaded = [&](TX12DataSegment &segment, const TColumnName &column) -> TX12DataSegment & {
        if (const QString text = c.Text(column); Filled(text)) segment.SetDataSegment(text.trimmed());
        UseTransmissionSeparators(segment);
        return segment;
    };
    TPRV prv(StoredSeparator, StoredTerminator, StoredDelimiter);
    TN3 n3(StoredSeparator, StoredTerminator, StoredDelimiter);
    TN4 n4(StoredSeparator, StoredTerminator, StoredDelimiter);
    TREF secondary(StoredSeparator, StoredTerminator, StoredDelimiter);
    if (ARule.PRV) loaded(prv, columns.PRV);
    if (ARule.Address) {
        loaded(n3, columns.N3);
        loaded(n4, columns.N4);
        // A country only for an address abroad.
        if (QStringList({"US", "USA"}).contains(n4.CountryCode().trimmed().toUpper())) n4.SetCountryCode(QString());
        if (F5010 && !(n3.ContainsData() && n4.ContainsData())) Refuse(AClaim, who + " has no address");
    }
    loaded(secondary, columns.REF);

    // Each segment of the loop goes only with its name.
    Emit(nm1);
    if (prv.ContainsData()) {
        prv.SetReferenceIDQaulifier(F5010 ? "PXC" : "ZZ");
        Emit(prv);
    }
    EmitIfData(n3);
    EmitIfData(n4);
    const QString secondaryQualifier =
        SecondaryQualifier(secondary.ReferenceIDQaulifier().trimmed(), *ARule.SecondaryIDs, F5010);
    if (!secondaryQualifier.isEmpty() && !secondary.ReferenceID().isEmpty()) {
        secondary.SetReferenceIDQaulifier(secondaryQualifier);
        Emit(secondary);
    }
    // "Add SSN/EIN Loop": the identifier the NPI replaced, where the guide has a place for it (4010 only).
    if (!F5010 && Options.AddSSN && withNPI && !keptCode.isEmpty() && keptQualifier != "XX") {
        TREF ssn(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
        ssn.SetReferenceIDQaulifier(ARule.TaxIdQualifier ? QString(ARule.TaxIdQualifier)
                                                         : keptQualifier == "24" ? QString("EI") : QString("SY"));
        ssn.SetReferenceID(keptCode);
        Emit(ssn);
    }
}

// ---------------------------------------------------------------- professional claim

void TTransmissionBuilder::WriteProfessionalClaim(const TBatchClaim &AClaim, int ASetNumber)
{
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    const TDataRow &c = AClaim.Row;
    TCLM clm(StoredSeparator, StoredTerminator, StoredDelimiter);
    FillClaim(clm, AClaim, false);
    UseTransmissionSeparators(clm);
    THI diagnoses(StoredSeparator, StoredTerminator, StoredDelimiter);
    if (const QString stored = c.Text("DIAGCODES"); Filled(stored)) diagnoses.SetDataSegment(stored.trimmed());
    if (!diagnoses.ContainsData()) Refuse(AClaim, "it has no diagnosis code");
    Emit(clm);

    // The segments of loop 2300 in the guide's order: dates, amounts, references, note, diagnoses.
    for (const auto &d : ProfessionalDates) {
        if (c.IsNull(d.Column) || (F5010 && !d.In5010)) continue;
        TDTP date(E, T, D);
        date.SetDateQualifier(d.Qualifier);
        date.SetDate(c.Date(d.Column));
        Emit(date);
    }
    const struct
    {
        const char *qualifier;
        TColumnName column;
    } amounts[] = {{"F5", "PATIENTPAID"}, {"NE", "PURCHASEDSERVICEAMOUNT"}};
    for (const auto &[qualifier, column] : amounts) {
        // 5010 has no purchased service total on the claim.
        if (c.IsNull(column) || (F5010 && QLatin1String(qualifier) == QLatin1String("NE"))) continue;
        TAMT amount(E, T, D);
        amount.SetAmountQualifierCode(qualifier);
        amount.SetAmmount(c.Money(column).ToDouble());
        Emit(amount);
    }
    WriteClaimReferences(AClaim, clm);
    if (const QString noteCode = c.Text("CLAIMNOTEREFCODE"); Filled(noteCode)) {
        TNTE note(E, T, D);
        note.SetNoteReferenceCode(noteCode);
        note.SetDescription(c.Text("CLAIMNOTE"));
        Emit(note);
    }
    WriteDiagnoses(AClaim, diagnoses, false);

    // A supervising provider who is the rendering provider (same last and first name) is not sent.
    const auto nameKey = [&](const TColumnName &column) {
        TNM1 nm1(StoredSeparator, StoredTerminator, StoredDelimiter);
        LoadStoredNM1(nm1, c.Text(column));
        return nm1.LastOrgName() + nm1.FirstName();
    };
    const bool supervisorRenders = Filled(c.Text("SUPP_NM1")) && nameKey("SUPP_NM1") == nameKey("RENP_NM1");
    for (const TProviderRule &rule : F5010 ? std::span<const TProviderRule>(Professional5010)
                                           : std::span<const TProviderRule>(Professional4010)) {
        if (supervisorRenders && rule.Columns == &Supervising) continue;
        WriteProviderLoop(AClaim, rule);
    }
    WriteOtherSubscriber(AClaim, false);
    AddClaimLink(AClaim.Key(), ASetNumber, QStringLiteral("00"), c.Text("CLAIMTYPE"));
}

int TTransmissionBuilder::WriteProfessionalLines(const TBatchClaim &AClaim)
{
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    FLXInClaim = 0;
    int rows = 0;
    qint64 cents = 0;
    for (TDataRow line; AClaim.NextLine(line);) {
        if (!CodedLine(line)) continue;
        ++rows;
        const Currency amount = line.Money("AMTCLAIMED");
        cents += Cents(amount);
        const int number = FLXInClaim + 1;
        const auto which = [number] { return QString("service line %1").arg(number); };
        if (line.IsNull("SERVICEDATE")) Refuse(AClaim, which() + " has no service date");
        const int quantity = line.Int("QUANTITY");
        if (quantity <= 0) Refuse(AClaim, which() + " has no quantity");
        // The stored composite is split at its ":" (a code set without a qualifier stores none in front).
        TServiceCode stored(StoredDelimiter);
        stored.SetCompundElement(line.Text("PROCEDUREID").trimmed());
        if (stored.Code().trimmed().isEmpty()) Refuse(AClaim, which() + " has no procedure code");

        TLX lx(E, T, D);
        lx.SetLineNumber(number);
        Emit(lx);
        TSV1 sv1(E, T, D);
        sv1.SetServiceCodeParts(stored.CodeListQulifier().trimmed().isEmpty() ? QStringLiteral("HC")
                                                                              : stored.CodeListQulifier(),
                                stored.Code(),
                                {stored.Modifier(1), stored.Modifier(2), stored.Modifier(3), stored.Modifier(4)});
        sv1.SetMonetaryAmount(amount.ToDouble());
        // Anesthesia is counted in minutes, everything else in units.
        sv1.SetUnitMeasuremnentCode(Trimmed(line, "MEASUREMENTCODE") == u"MJ" ? QStringLiteral("MJ")
                                                                               : QStringLiteral("UN"));
        sv1.SetQuantity(quantity);
        sv1.SetFacilityCode(line.Text("SERVICEFACILITYCODE"));
        TDiagCodePointer pointers(StoredDelimiter);
        pointers.SetCompundElement(line.Text("DIAGPRECEDENCE").trimmed());
        sv1.SetDiagPointers({pointers.Pointer(1), pointers.Pointer(2), pointers.Pointer(3), pointers.Pointer(4)});
        if (F5010 && sv1.DiagPointer1() == 0) Refuse(AClaim, which() + " has no diagnosis pointer");
        sv1.SetEmergency(line.Text("EMERGENCY") == u"Y" ? QStringLiteral("Y") : QStringLiteral(""));
        sv1.SetEPSDT(line.Text("EPSDT") == u"Y" ? QStringLiteral("Y") : QStringLiteral(""));
        sv1.SetFamilyPlanning(line.Text("FAMILYPLANNING") == u"Y" ? QStringLiteral("Y") : QStringLiteral(""));
        sv1.SetCopayWaiver(line.Text("COPAYSTATUS") == "0");
        Emit(sv1);

        TDTP date(E, T, D);
        date.SetDateQualifier(QStringLiteral("472"));
        date.SetDate(line.Date("SERVICEDATE"));
        Emit(date);
        TREF control(E, T, D);
        control.SetReferenceIDQaulifier(QStringLiteral("6R"));
        control.SetReferenceID(QString::number(line.Int("SERVICEPCLAIMPK")));
        Emit(control);
        if (const Currency taxAmount = line.Money("TAXAMOUNT"); taxAmount >= Currency::FromDouble(0.01)) {
            TAMT tax(E, T, D);
            tax.SetAmountQualifierCode("T");
            tax.SetAmmount(taxAmount.ToDouble());
            Emit(tax);
        }
        if (!line.IsNull("LINENOTEREFCODE") && Filled(line.Text("LINENOTE") + line.Text("LINENOTEREFCODE"))) {
            TNTE note(E, T, D);
            // A note needs its kind; a line note without one is additional information.
            note.SetNoteReferenceCode(Filled(line.Text("LINENOTEREFCODE")) ? line.Text("LINENOTEREFCODE")
                                                                           : QString("ADD"));
            note.SetDescription(line.Text("LINENOTE"));
            Emit(note);
        }
    }
    CheckLineTotal(AClaim, cents);
    return rows;
}

// ---------------------------------------------------------------- institutional claim

void TTransmissionBuilder::WriteInstitutionalClaim(const TBatchClaim &AClaim, int ASetNumber, bool &ABillOutpatient)
{
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    const TDataRow &c = AClaim.Row;
    const QString location = c.Text("SERVICELOCATION");
    ABillOutpatient = location.size() >= 2 && location[1] == '3';

    // Refused before anything of the claim is written: the dates every institutional claim needs.
    if (c.IsNull("STATEMENTFROM")) RequireDate(AClaim, c, "ADMITDATE", "its statement period has no start date");
    if (c.IsNull("STATEMENTTO")) RequireDate(AClaim, c, "DISCHARGEDATE", "its statement period has no end date");
    if (!ABillOutpatient) RequireDate(AClaim, c, "ADMITDATE", "it has no admission date");

    // A segment read from a stored text, then given the transmission's separators.
    const auto loaded = [this](TX12DataSegment &segment, const QString &text) -> TX12DataSegment & {
        if (Filled(text)) segment.SetDataSegment(text.trimmed());
        UseTransmissionSeparators(segment);
        return segment;
    };

    TCLM clm(StoredSeparator, StoredTerminator, StoredDelimiter);
    FillClaim(clm, AClaim, true);
    UseTransmissionSeparators(clm);
    TCL1 cl1(StoredSeparator, StoredTerminator, StoredDelimiter);
    loaded(cl1, c.Text("CLAIMCODES"));
    if (cl1.PatientStatus().trimmed().isEmpty()) Refuse(AClaim, "it has no patient status code");
    THI principal(StoredSeparator, StoredTerminator, StoredDelimiter);
    loaded(principal, c.Text("DIAGCODES"));
    if (!principal.Code1.ContainsData()) Refuse(AClaim, "it has no principal diagnosis");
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
    statement.SetDateFrom(c.IsNull("STATEMENTFROM") ? c.Date("ADMITDATE") : c.Date("STATEMENTFROM"));
    statement.SetDateTo(c.IsNull("STATEMENTTO") ? c.Date("DISCHARGEDATE") : c.Date("STATEMENTTO"));
    Emit(statement);
    if (!ABillOutpatient) {
        TDTP admission(E, T, D);
        admission.SetDateQualifier("435");
        admission.SetFormatQualifier("DT");
        admission.SetDate(c.Date("ADMITDATE"));
        admission.SetTime(c.Date("ADMITDATE"));
        Emit(admission);
    }
    Emit(cl1);
    WriteClaimReferences(AClaim, clm);
    TREF record(E, T, D);
    record.SetReferenceIDQaulifier("EA");
    record.SetReferenceID(QString::number(c.Int("ADMISSIONPK")));
    Emit(record);

    // 5010 carries each diagnosis's present-on-admission indicator in its composite: the stored text holds the
    // principal diagnosis's first, then one per additional diagnosis.
    const QStringList poa = PresentOnAdmission(c.Text("POA"));
    THI diagnoses(StoredSeparator, StoredTerminator, StoredDelimiter);
    THI others(StoredSeparator, StoredTerminator, StoredDelimiter);
    if (Filled(c.Text("DIAGCODES"))) diagnoses.SetDataSegment(c.Text("DIAGCODES").trimmed());
    if (Filled(c.Text("OTHERDIAGS"))) others.SetDataSegment(c.Text("OTHERDIAGS").trimmed());
    if (F5010) {
        for (int k = 1; k <= 12; ++k) {
            THealthCareCodeInfo &code = diagnoses.Code(k);
            if (code.CodeListQulifier() == "ABK" || code.CodeListQulifier() == "BK") code.SetPOA(poa.value(0));
        }
        for (int k = 1; k <= 12; ++k)
            if (others.Code(k).ContainsData()) others.Code(k).SetPOA(poa.value(k));
    }
    WriteDiagnoses(AClaim, diagnoses, F5010);
    WriteDiagnoses(AClaim, others, false);

    // The principal procedure (with its code) and the other procedures, each composite with its date.
    const auto procedures = [&](const QString &text, const QString &what, const QStringList &qualifiers) {
        THI hi(StoredSeparator, StoredTerminator, StoredDelimiter);
        loaded(hi, text);
        for (int k = 1; k <= 12; ++k) {
            const THealthCareCodeInfo &code = hi.Code(k);
            if (!Filled(code.Code())) continue;
            if (!qualifiers.contains(code.CodeListQulifier().trimmed()))
                Refuse(AClaim, QString("%1 %2 is of the code list %3, which a %4 file cannot carry")
                                   .arg(what, code.Code().trimmed(), code.CodeListQulifier().trimmed(),
                                        F5010 ? "5010" : "4010"));
            if (!code.DateFormat().contains(u"D8") || !code.DateFromSet())
                Refuse(AClaim, QString("%1 %2 has no date").arg(what, code.Code().trimmed()));
        }
        EmitIfData(hi);
    };
    if (!AClaim.OutPatient && c.Int("X12TYPE") == 1 && Filled(GetFirstHICode(c.Text("PRINCIPALPROC"))))
        procedures(c.Text("PRINCIPALPROC"), "its principal procedure",
                   F5010 ? QStringList{"BBR", "BR", "CAH"} : QStringList{"BR", "BP"});
    procedures(c.Text("OTHERPROC"), "its procedure", F5010 ? QStringList{"BBQ", "BQ"} : QStringList{"BQ", "BO"});

    // Covered, non-covered, co-insured and lifetime reserve days: 5010 value codes 80 to 83, 4010 QTY.
    const struct
    {
        TColumnName Column;
        const char *Qualifier, *ValueCode, *What;   // the column's name is its 4010 QTY qualifier
    } days[] = {{"CA", "CA", "80", "covered days"},
                {"NA", "NA", "81", "non-covered days"},
                {"CD", "CD", "82", "co-insured days"},
                {"LA", "LA", "83", "lifetime reserve days"}};
    QStringList dayCodes;
    for (const auto &d : days) {
        const double count = StoredDays(AClaim, c.Text(d.Column), d.What);
        if (count <= 0) continue;
        if (F5010) {
            dayCodes << QString("BE%1%2%1%1%1%3").arg(D, d.ValueCode, x12::FormatQuantity(count));
            continue;
        }
        TQTY quantity(E, T, D);
        quantity.SetQuantityQualifier(d.Qualifier);
        quantity.SetQuantity(count);
        dayCodes << quantity.DataSegment();
    }
    const struct
    {
        TColumnName Column;
        bool Values;   // the days join these
    } codeColumns[] = {{"OCCURRENCESPAN", false}, {"OCCURRENCEDATE", false}, {"VALUECODES", true},
                       {"CONDITIONCODES", false}, {"TREATMENTCODES", false}};
    for (const auto &[column, values] : codeColumns) {
        THI codes(StoredSeparator, StoredTerminator, StoredDelimiter);
        loaded(codes, c.Text(column));
        if (F5010 && values) {
            // The days join the stored value codes, twelve to a segment.
            for (const QString &day : dayCodes) {
                int free = 1;
                while (free <= 12 && codes.Code(free).ContainsData()) ++free;
                if (free > 12) {
                    Emit(codes);
                    codes.Reset();
                    free = 1;
                }
                codes.Code(free).SetCompundElement(day);
            }
        }
        EmitIfData(codes);
    }
    if (!F5010)
        for (const QString &quantity : dayCodes) WriteSegment(quantity);

    for (const TProviderRule &rule : F5010 ? std::span<const TProviderRule>(Institutional5010)
                                           : std::span<const TProviderRule>(Institutional4010))
        WriteProviderLoop(AClaim, rule);
    WriteOtherSubscriber(AClaim, true);
    AddClaimLink(AClaim.Key(), ASetNumber, QStringLiteral("00"), c.Text("CLAIMTYPE"));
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
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    FLXInClaim = 0;
    const TDataRow &c = AClaim.Row;
    const QString location = c.Text("SERVICELOCATION");
    const bool outpatient = location.size() >= 2 && location[1] == '3';
    int rows = 0;
    qint64 cents = 0;
    for (TDataRow line; AClaim.NextLine(line); ++rows) {
        const Currency amount = line.Money("AMTCLAIMED");
        cents += Cents(amount);
        const int number = FLXInClaim + 1;
        const auto which = [number] { return QString("service line %1").arg(number); };
        const QString revenue = Trimmed(line, "REVENUECODE");
        if (revenue.isEmpty()) Refuse(AClaim, which() + " has no revenue code");
        const int quantity = line.Int("QUANTITY");
        if (quantity <= 0) Refuse(AClaim, which() + " has no quantity");
        WriteSegment(BuildLineNumberSegment(number));

        TSV2 sv2(E, T, D);
        sv2.SetRevenueCode(revenue);
        const int itemType = line.IsNull("LINEITEMTYPE") ? -1 : line.Int("LINEITEMTYPE");
        THCPCS code;
        if (itemType != 0) {
            if (const QString hcpcs = line.Text("HCPCS"); Filled(hcpcs) && c.Int("ExportHCPCS") != 0)
                code = SplitHCPCS(hcpcs);
        } else if (const QString procedure = line.Text("PROCEDUREID"); Filled(procedure)) {
            // The stored composite's own qualifier is not used: an institutional line sends HCPCS codes.
            code = SplitHCPCS(procedure);
        } else {
            code = {line.Text("CODEID").trimmed(), Trimmed(line, "MOD1"), Trimmed(line, "MOD2"),
                    Trimmed(line, "MOD3"), Trimmed(line, "MOD4")};
        }
        if (!code.Code.isEmpty()) {
            sv2.SetServiceCodeParts(QStringLiteral("HC"), code.Code, {code.Mod1, code.Mod2, code.Mod3, code.Mod4});
        }
        sv2.SetMonetaryAmount(amount.ToDouble());
        const QString measurement = Trimmed(line, "MEASUREMENTCODE");
        sv2.SetUnitMeasuremnentCode(measurement == "DA" ? "DA" : "UN");
        sv2.SetQuantity(quantity);
        // Room and board lines carry their daily rate in 4010; 5010 has no rate.
        if (!F5010 && revenue.compare("0100") >= 0 && revenue.compare("0219") <= 0)
            sv2.SetUnitRate(double(Round(amount.ToDouble() / quantity * 100)) / 100);
        Emit(sv2);
        if (outpatient && !line.IsNull("SERVICEDATE")) {
            TDTP date(E, T, D);
            date.SetDateQualifier("472");
            date.SetDate(line.Date("SERVICEDATE"));
            Emit(date);
        }
        // A drug line names its NDC (digits only) with the quantity and unit given.
        if (itemType == 2) {
            const QString stored = line.Text("CODEID").trimmed();
            if (stored.isEmpty()) Refuse(AClaim, which() + " is a drug without its national drug code");
            const QString ndc = ElevenDigitNDC(stored);
            if (ndc.isEmpty())
                Refuse(AClaim, QString("%1 has the national drug code %2, which is not an eleven-digit code and does "
                                       "not show its 4-4-2, 5-3-2 or 5-4-1 form")
                                   .arg(which(), stored));
            TLIN lin(E, T, D);
            lin.SetDrugQualifier("N4");
            lin.SetDrugCode(ndc);
            Emit(lin);
            static const QStringList DrugUnits = {"F2", "GR", "ME", "ML", "UN"};
            TCTP ctp(E, T, D);
            if (!F5010) ctp.SetUnitPrice(double(Round(amount.ToDouble() / quantity * 100)) / 100);
            ctp.SetQuantity(quantity);
            ctp.SetUnitCode(DrugUnits.contains(measurement) ? measurement : QString("UN"));
            Emit(ctp);
        }
    }
    CheckLineTotal(AClaim, cents);
    if (AWithProcedureLines && rows > 0) WriteProcedureLines(AClaim);
    return rows;
}

void TTransmissionBuilder::WriteProcedureLines(const TBatchClaim &AClaim)
{
    const TDataRow &c = AClaim.Row;
    const auto procedureLine = [&](const QString &code) {
        if (GetRevenueCode(code).isEmpty())
            Refuse(AClaim, QString("procedure %1 has no revenue code for its service line").arg(code));
        WriteSegment(BuildLineNumberSegment(FLXInClaim + 1));
        WriteSegment(BuildProcedureServiceLine(code));
    };
    // A principal procedure without a code is not sent.
    const QString principal = GetFirstHICode(c.Text("PRINCIPALPROC"));
    if (Filled(principal)) procedureLine(principal);
    if (!Filled(c.Text("OTHERPROC"))) return;
    THI other(StoredSeparator, StoredTerminator, StoredDelimiter);
    other.SetDataSegment(c.Text("OTHERPROC").trimmed());
    for (int k = 1; k <= 12; ++k)
        if (Filled(other.Code(k).Code())) procedureLine(other.Code(k).Code());
}

// ---------------------------------------------------------------- other coverage

void TTransmissionBuilder::WriteOtherSubscriber(const TBatchClaim &AClaim, bool AInstitutional)
{
    const TDataRow &c = AClaim.Row;
    if (c.IsNull("SEC_INSURANCEHISTORYPK")) return;
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    const QString payerName = Trimmed(c, "SEC_PAYERNAME");
    const QString filing = ClaimFilingCode(c, {"SEC_FILINGCODE", "SEC_PLANFILINGCODE"});
    if (filing.isEmpty())
        Refuse(AClaim, QString("its other coverage (%1) has no claim filing indicator").arg(payerName));
    if (Trimmed(c, "SEC_ID").isEmpty()) Refuse(AClaim, QString("its other coverage (%1) has no member id").arg(payerName));
    if (Trimmed(c, "SEC_PAYERID").isEmpty())
        Refuse(AClaim, QString("its other payer (%1) has no payer id").arg(payerName));

    TSBR sbr(E, T, D);
    QString sequence = Trimmed(c, "SEC_SEQUENCE");
    if (sequence.isEmpty()) sequence = Trimmed(c, "INSURANCESEQUENCE") == "P" ? "S" : "P";
    sbr.SetPayerSequenceNo(sequence);
    // The other subscriber's relationship to the patient; "21" when not known.
    sbr.SetRelationshipCode(Trimmed(c, "SEC_RELATIONSHIPID").isEmpty() ? QString("21") : c.Text("SEC_RELATIONSHIPID"));
    sbr.SetReferenceIdentifier(c.Text("SEC_GROUPNO"));
    if (!F5010 || Trimmed(c, "SEC_GROUPNO").isEmpty()) sbr.SetGroupName(c.Text("SEC_GROUPNAME").trimmed());
    sbr.SetClaimFileIndicatorCode(filing);
    if (!AInstitutional && sequence != "P") sbr.SetInsuranceTypeCode(Trimmed(c, "SEC_INSURANCETYPE"));
    Emit(sbr);
    // What the patient signed for the other payer, as the coverage records it or else as the claim does.
    const auto either = [&](const TColumnName &coverage, const TColumnName &claim, const QStringList &codes) {
        const QString own = Trimmed(c, coverage);
        return codes.contains(own) ? own : Trimmed(c, claim);
    };
    TOI oi(E, T, D);
    oi.SetBenefitsAssigned(either("SEC_ASSIGNBENEFITS", "BENIFITSASSIGNMENT", {"N", "W", "Y"}));
    if (!AInstitutional) oi.SetPatientSignatureSource(PatientSignatureSourceFor(c.Text("PATSIGNATURESOURCE"), F5010));
    oi.SetReleaseOfInfoCode(either("SEC_INFORELEASE", "INFORELEASECODE", {"I", "Y"}));
    Emit(oi);

    WritePartyName("IL", c.Text("SEC_ENTITYTYPEQUALIFIER"), c.Text("SEC_LAST"), c.Text("SEC_FIRST"),
                   c.Text("SEC_IDQUALIFIER"), "MI", c.Text("SEC_ID"));
    WriteAddress(c, {"SEC_ADD1", "SEC_ADD2", "SEC_CITY", "SEC_STATE", "SEC_ZIP", "SEC_COUNTRY"});
    WritePartyName("PR", "2", payerName, QString(), c.Text("SEC_PAYERIDQUALIFIER"), "PI", c.Text("SEC_PAYERID"));
}
