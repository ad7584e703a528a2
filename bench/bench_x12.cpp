// Renders a whole interchange of professional claims (envelope, parties, claim, two lines each) into its file and
// parses the file back into segments, reporting segments per second.
//   bench_x12 <claims> [file]       e.g. 5000; with a file, the interchange is also left there (bench/x12_node.sh
//                                   gives it to a JavaScript X12 parser for the comparison)
// One line: render, parse, and render and parse together, in segments per second.
#include "BenchSupport.h"
#include "TDTP.h"
#include "TX12Provider.h"
#include "X12ClaimSegments.h"
#include "X12CommonSegments.h"
#include "X12EnvelopeSegments.h"
#include "X12NameSegments.h"
#include "X12PatientSegments.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

using TSegmentPtr = std::unique_ptr<TX12DataSegment>;

// The interchange's separators, as a builder or a parser holds them once it knows them.
const QString ElementSeparator = "*", SegmentTerminator = "~", Delimiter = ":";

template <typename T> TSegmentPtr New() { return TSegmentPtr(new T(ElementSeparator, SegmentTerminator, Delimiter)); }

// A segment made and filled, ready to be rendered.
using TClaimSegment = TSegmentPtr;

template <typename T, typename TFill> TClaimSegment Make(const TFill &fill)
{
    auto s = std::make_unique<T>(ElementSeparator, SegmentTerminator, Delimiter);
    fill(*s);
    return s;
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

// The interchange's and group's headers.
std::vector<TClaimSegment> Header()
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
    return v;
}

// The transaction set of claim AClaim: its numbers, names and amounts differ from claim to claim.
std::vector<TClaimSegment> ClaimSet(int AClaim)
{
    std::vector<TClaimSegment> v;
    v.reserve(40);
    const QString id = QString::number(AClaim);
    v.push_back(Make<TST>([&](TST &s) {
        s.SetTSIDCode("837");
        s.SetTSNumber(AClaim);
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
    const QByteArray last = QString("DOE%1").arg(AClaim % 977).toLatin1(), member = ("M" + id).toLatin1();
    AddName(v, "IL", "1", last.constData(), "JOHN", "MI", member.constData());
    AddAddress(v);
    v.push_back(Make<TDMG>([](TDMG &s) {
        s.SetDateOfBirth(EncodeDate(1950, 1, 2));
        s.SetGender("M");
    }));
    AddName(v, "PR", "2", "GREAT LAKES HEALTH PLAN", "", "PI", "GLHP1");
    v.push_back(Make<TCLM>([&](TCLM &s) {
        s.SetClaimSubmtIdentifier(id);
        s.SetMonetaryAmount(100 + AClaim % 900);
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
    v.push_back(Make<TSE>([&](TSE &s) {
        s.SetSegments(int(v.size()) + 1);
        s.SetControlNumber(AClaim);
    }));
    return v;
}

// The group's and interchange's trailers.
std::vector<TClaimSegment> Trailer(int AClaims)
{
    std::vector<TClaimSegment> v;
    v.push_back(Make<TGE>([&](TGE &s) {
        s.SetNumberOfTS(AClaims);
        s.SetGroupCtlNumber("1");
    }));
    v.push_back(Make<TIEA>([](TIEA &s) {
        s.SetFunctionalGroups(1);
        s.SetInterchangeCtlNumber("000000001");
    }));
    return v;
}

// A segment identifier (two or three characters) as one number, so that a parser finds the kind of a segment
// without making a string of its identifier; 0 for text that does not start with one.
quint32 SegmentKey(QStringView AText)
{
    quint32 key = 0;
    for (qsizetype k = 0; k < AText.size() && k < 4; ++k) {
        const QChar c = AText[k];
        if (c == '*') return k >= 2 ? key : 0;
        if (c.unicode() > 0x7f) return 0;
        key = key << 8 | c.unicode();
    }
    return 0;
}

using TFactory = TSegmentPtr (*)();

// Every kind of segment the interchange holds, by its identifier.
QHash<quint32, TFactory> Kinds()
{
    QHash<quint32, TFactory> kinds;
    for (TFactory f : {New<TISA>, New<TGS>, New<TST>, New<TBHT>, New<TNM1>, New<TPER>, New<THL>, New<TN3>, New<TN4>,
                       New<TREF>, New<TSBR>, New<TDMG>, New<TCLM>, New<TDTP>, New<THI>, New<TPRV>, New<TLX>,
                       New<TSV1>, New<TSE>, New<TGE>, New<TIEA>}) {
        QString id = f()->DataSegment();
        id.chop(SegmentTerminator.size());
        kinds.insert(SegmentKey(QString(id + ElementSeparator)), f);
    }
    return kinds;
}

// Every claim's segments made, filled and rendered into the interchange's text; the segments rendered.
qint64 Render(int AClaims, QString &AFile)
{
    qint64 segments = 0;
    const auto put = [&](std::vector<TClaimSegment> &&ASegments) {
        for (TClaimSegment &c : ASegments) {
            AFile += c->DataSegment();
            ++segments;
        }
    };
    AFile.clear();
    put(Header());
    for (int k = 1; k <= AClaims; ++k) put(ClaimSet(k));
    put(Trailer(AClaims));
    return segments;
}

// The file read back: each segment's text given to a segment of its kind, which splits it into its elements.
qint64 Parse(const QString &AFile, const QHash<quint32, TFactory> &AKinds)
{
    qint64 segments = 0, decoded = 0;
    qsizetype from = 0;
    while (from < AFile.size()) {
        qsizetype end = AFile.indexOf(SegmentTerminator[0], from);
        if (end < 0) end = AFile.size() - 1;
        const QString text = AFile.mid(from, end + 1 - from);
        from = end + 1;
        const auto kind = AKinds.constFind(SegmentKey(text));
        if (kind == AKinds.cend()) throw std::runtime_error("a segment of no known kind: " + text.toStdString());
        TSegmentPtr s = (*kind)();
        s->SetDataSegment(text);
        decoded += s->SegmentDecoded();
        ++segments;
    }
    if (decoded != segments) throw std::runtime_error("a segment was not decoded");
    return segments;
}

} // namespace

int main(int argc, char **argv)
{
    const int claims = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    QTemporaryDir dir;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path() + "/interchange.x12";

    QString text;
    const QHash<quint32, TFactory> kinds = Kinds();
    qint64 segments = 0;
    const bench::TFigure render = bench::Measure(1, [&] {
        segments = Render(claims, text);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0)
            throw std::runtime_error("the interchange file cannot be written");
    });
    text.clear();
    qint64 parsed = 0;
    const bench::TFigure parse = bench::Measure(1, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the interchange file cannot be read");
        parsed = Parse(QString::fromLatin1(file.readAll()), kinds);
    });
    if (parsed != segments) throw std::runtime_error("the file does not read back as it was written");
    const auto rate = [&](double AMs) { return double(segments) / (AMs / 1000.0); };
    std::printf("bench_x12 %d claims, %lld segments: render %.0f segments/s, parse %.0f segments/s, render and parse "
                "%.0f segments/s\n",
                claims, static_cast<long long>(segments), rate(render.Ms), rate(parse.Ms), rate(render.Ms + parse.Ms));
    return 0;
}
