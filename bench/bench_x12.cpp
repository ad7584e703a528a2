// Renders and parses the segments of a realistic professional claim (envelope, parties, claim, two lines),
// reporting segments per second.
#include "TDTP.h"
#include "TX12Provider.h"
#include "X12ClaimSegments.h"
#include "X12CommonSegments.h"
#include "X12EnvelopeSegments.h"
#include "X12NameSegments.h"
#include "X12PatientSegments.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

using TSegmentPtr = std::unique_ptr<TX12DataSegment>;
using TFactory = std::function<TSegmentPtr()>;

struct TClaimSegment
{
    TFactory Create;
    TSegmentPtr Filled;
};

template <typename T> TClaimSegment Make(const std::function<void(T &)> &fill)
{
    TClaimSegment c;
    c.Create = [] { return TSegmentPtr(new T("*", "~", ":")); };
    auto s = std::make_unique<T>("*", "~", ":");
    fill(*s);
    c.Filled = std::move(s);
    return c;
}

void AddName(std::vector<TClaimSegment> &v, const char *entity, const char *type, const char *last, const char *first,
             const char *idQualifier, const char *id)
{
    v.push_back(Make<TNM1>([=](TNM1 &s) {
        s.SetEntityIDCode(entity);
        s.SetEntityTypeQualifier(type);
        s.SetLastOrgName(last);
        s.SetFirstName(first);
        s.SetIDCodeQualifier(idQualifier);
        s.SetIDCode(id);
    }));
}

void AddAddress(std::vector<TClaimSegment> &v)
{
    v.push_back(Make<TN3>([](TN3 &s) { s.SetAddressLine1("1200 HARBOR VIEW DRIVE"); }));
    v.push_back(Make<TN4>([](TN4 &s) {
        s.SetCity("SPRINGFIELD");
        s.SetState("IL");
        s.SetPostCode("62701-1234");
    }));
}

void AddLine(std::vector<TClaimSegment> &v, int line, const char *code, double amount)
{
    v.push_back(Make<TLX>([=](TLX &s) { s.SetLineNumber(line); }));
    v.push_back(Make<TSV1>([=](TSV1 &s) {
        s.SetServiceCodeQualifier("HC");
        s.SetServiceCode(code);
        s.SetServiceCodeModifier1("25");
        s.SetMonetaryAmount(amount);
        s.SetUnitMeasuremnentCode("UN");
        s.SetQuantity(1);
        s.SetDiagPointer1(1);
        s.SetDiagPointer2(2);
    }));
    v.push_back(Make<TDTP>([](TDTP &s) {
        s.SetDateQualifier("472");
        s.SetDate(EncodeDate(2024, 3, 5));
    }));
    v.push_back(Make<TREF>([=](TREF &s) {
        s.SetReferenceIDQaulifier("6R");
        s.SetReferenceID(QString::number(1000 + line));
    }));
}

std::vector<TClaimSegment> BuildClaim()
{
    std::vector<TClaimSegment> v;
    v.push_back(Make<TISA>([](TISA &s) {
        s.SetAuthorInfoQualifier("00");
        s.SetAuthorInformation("");
        s.SetSecurityInfoQualifier("00");
        s.SetSecurityInformation("");
        s.SetSenderIDQualifier("ZZ");
        s.SetSenderID("SUBMITTER1");
        s.SetReceiverIDQualifier("ZZ");
        s.SetReceiverID("RECEIVER1");
        s.SetInterchangeDateTime(EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
        s.SetInterCtlStandIdent("^");
        s.SetInterCtlVersionNum("00501");
        s.SetInterCtlNumber("000000001");
        s.SetAckRequested("0");
        s.SetUsageIndicator("P");
        s.SetCompoundElementSeperator(":");
    }));
    v.push_back(Make<TGS>([](TGS &s) {
        s.SetFunctionalIDCode("HC");
        s.SetApplicationSendersCode("SUBMITTER1");
        s.SetApplicationReceiversCode("RECEIVER1");
        s.SetGroupCreationDateTime(EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
        s.SetGroupCtlNumber("1");
        s.SetRespAgencyCode("X");
        s.SetVersionIDCode("005010X222A1");
    }));
    v.push_back(Make<TST>([](TST &s) {
        s.SetTSIDCode("837");
        s.SetTSNumber(1);
    }));
    v.push_back(Make<TBHT>([](TBHT &s) {
        s.SetStructCode("0019");
        s.SetPurposeCode("00");
        s.SetReferenceIdent("0001");
        s.SetTransactionDateTime(EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
        s.SetTypeCode("CH");
    }));
    AddName(v, "41", "2", "MERIDIAN SURGERY CENTER", "", "46", "SUB0001");
    v.push_back(Make<TPER>([](TPER &s) {
        s.SetContactFunction("IC");
        s.SetContactName("BILLING OFFICE");
        s.SetCommuniciatiosNumberQualifier1("TE");
        s.SetCommuniciatiosNumber1("5551234567");
    }));
    AddName(v, "40", "2", "CLEARINGHOUSE", "", "46", "RECEIVER1");
    v.push_back(Make<THL>([](THL &s) {
        s.SetHeirarchalIDNumber(1);
        s.SetLevelCode("20");
        s.SetChildCode("1");
    }));
    AddName(v, "85", "2", "MERIDIAN SURGERY CENTER", "", "XX", "1234567893");
    AddAddress(v);
    v.push_back(Make<TREF>([](TREF &s) {
        s.SetReferenceIDQaulifier("EI");
        s.SetReferenceID("123456789");
    }));
    v.push_back(Make<THL>([](THL &s) {
        s.SetHeirarchalIDNumber(2);
        s.SetParentIDNumber("1");
        s.SetLevelCode("22");
        s.SetChildCode("0");
    }));
    v.push_back(Make<TSBR>([](TSBR &s) {
        s.SetPayerSequenceNo("P");
        s.SetRelationshipCode("18");
        s.SetReferenceIdentifier("GRP01");
        s.SetClaimFileIndicatorCode("CI");
    }));
    AddName(v, "IL", "1", "DOE", "JOHN", "MI", "ABC123456");
    AddAddress(v);
    v.push_back(Make<TDMG>([](TDMG &s) {
        s.SetDateOfBirth(EncodeDate(1950, 1, 2));
        s.SetGender("M");
    }));
    AddName(v, "PR", "2", "GREAT LAKES HEALTH PLAN", "", "PI", "GLHP1");
    v.push_back(Make<TCLM>([](TCLM &s) {
        s.SetClaimSubmtIdentifier("4711");
        s.SetMonetaryAmount(375);
        s.SetFacilityCode("11");
        s.SetClaimFrequency("1");
        s.SetProviderSignanture("Y");
        s.SetProviderAcceptCode("A");
        s.SetBenefitsAssigned("Y");
        s.SetReleaseOfInfoCode("Y");
    }));
    v.push_back(Make<TDTP>([](TDTP &s) {
        s.SetDateQualifier("435");
        s.SetDate(EncodeDate(2024, 3, 5));
    }));
    v.push_back(Make<THI>([](THI &s) {
        s.Code1.SetCodeListQulifier("ABK");
        s.Code1.SetCode("I10");
        s.Code2.SetCodeListQulifier("ABF");
        s.Code2.SetCode("E119");
    }));
    AddName(v, "82", "1", "SMITH", "JANE", "XX", "1234567893");
    v.push_back(Make<TPRV>([](TPRV &s) {
        s.SetProviderCode("PE");
        s.SetRefrenceID("207X00000X");
    }));
    AddLine(v, 1, "99213", 125);
    AddLine(v, 2, "20610", 250);
    v.push_back(Make<TSE>([](TSE &s) {
        s.SetSegments(40);
        s.SetControlNumber(1);
    }));
    v.push_back(Make<TGE>([](TGE &s) {
        s.SetNumberOfTS(1);
        s.SetGroupCtlNumber("1");
    }));
    v.push_back(Make<TIEA>([](TIEA &s) {
        s.SetFunctionalGroups(1);
        s.SetInterchangeCtlNumber("000000001");
    }));
    return v;
}

void Report(benchmark::State &state, size_t segments)
{
    state.counters["segments/s"] =
        benchmark::Counter(double(state.iterations()) * double(segments), benchmark::Counter::kIsRate);
}

void BM_RenderClaim(benchmark::State &state)
{
    auto claim = BuildClaim();
    for (auto _ : state)
        for (auto &c : claim) benchmark::DoNotOptimize(c.Filled->DataSegment());
    Report(state, claim.size());
}

// Stored texts parsed back into objects the reader creates for them, as the claim forms do; with the switch, the
// separators then change to the interchange's and the text is rendered again, as the 837 writer does.
void ParseClaim(benchmark::State &state, bool switchAndRender)
{
    auto claim = BuildClaim();
    std::vector<QString> texts;
    for (auto &c : claim) texts.push_back(c.Filled->DataSegment());
    for (auto _ : state) {
        for (size_t k = 0; k < claim.size(); ++k) {
            TSegmentPtr s = claim[k].Create();
            s->SetDataSegment(texts[k]);
            benchmark::DoNotOptimize(s->SegmentDecoded());
            if (!switchAndRender) continue;
            s->SetElementSeparator("|");
            s->SetSegmentTerminator("^");
            s->SetDelimiter(">");
            benchmark::DoNotOptimize(s->DataSegment());
        }
    }
    Report(state, claim.size());
}

void BM_ParseClaim(benchmark::State &state) { ParseClaim(state, false); }
void BM_ParseSwitchRender(benchmark::State &state) { ParseClaim(state, true); }

} // namespace

BENCHMARK(BM_RenderClaim);
BENCHMARK(BM_ParseClaim);
BENCHMARK(BM_ParseSwitchRender);
BENCHMARK_MAIN();
