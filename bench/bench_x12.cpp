// Renders a whole interchange of professional claims (envelope, parties, claim, two lines each) into its file, each
// claim's segments written as they are made, and parses the file back, read in pieces, into segments of their kinds,
// reporting segments per second.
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
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using TSegmentPtr = std::unique_ptr<TX12DataSegment>;

// The interchange's separators, as a builder or a parser holds them once it knows them: the library's shared texts.
const QString ElementSeparator = x12::SharedSeparatorText("*"), SegmentTerminator = x12::SharedSeparatorText("~"),
              Delimiter = x12::SharedSeparatorText(":");

template <typename T> TSegmentPtr New() { return TSegmentPtr(new T(ElementSeparator, SegmentTerminator, Delimiter)); }

// A segment made and filled, ready to be rendered.
using TClaimSegment = TSegmentPtr;

template <typename T, typename TFill> TClaimSegment Make(const TFill &fill)
{
    auto s = std::make_unique<T>(ElementSeparator, SegmentTerminator, Delimiter);
    fill(*s);
    return s;
}

void AddName(std::vector<TClaimSegment> &v, const QString &entity, const QString &type, const QString &last,
             const QString &first, const QString &idQualifier, const QString &id)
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
    v.push_back(Make<TN3>([](TN3 &s) { s.SetAddressLine1(u"1200 HARBOR VIEW DRIVE"_s); }));
    v.push_back(Make<TN4>([](TN4 &s) {
        s.SetCity(u"SPRINGFIELD"_s);
        s.SetState(u"IL"_s);
        s.SetPostCode(u"62701-1234"_s);
    }));
}

void AddLine(std::vector<TClaimSegment> &v, int line, const QString &code, double amount)
{
    v.push_back(Make<TLX>([=](TLX &s) { s.SetLineNumber(line); }));
    v.push_back(Make<TSV1>([=](TSV1 &s) {
        s.SetServiceCodeQualifier(u"HC"_s);
        s.SetServiceCode(code);
        s.SetServiceCodeModifier1(u"25"_s);
        s.SetMonetaryAmount(amount);
        s.SetUnitMeasuremnentCode(u"UN"_s);
        s.SetQuantity(1);
        s.SetDiagPointer1(1);
        s.SetDiagPointer2(2);
    }));
    v.push_back(Make<TDTP>([](TDTP &s) {
        s.SetDateQualifier(u"472"_s);
        s.SetDate(EncodeDate(2024, 3, 5));
    }));
    v.push_back(Make<TREF>([=](TREF &s) {
        s.SetReferenceIDQaulifier(u"6R"_s);
        s.SetReferenceID(QString::number(1000 + line));
    }));
}

// The interchange's and group's headers.
std::vector<TClaimSegment> Header()
{
    std::vector<TClaimSegment> v;
    v.push_back(Make<TISA>([](TISA &s) {
        s.SetAuthorInfoQualifier(u"00"_s);
        s.SetAuthorInformation(u""_s);
        s.SetSecurityInfoQualifier(u"00"_s);
        s.SetSecurityInformation(u""_s);
        s.SetSenderIDQualifier(u"ZZ"_s);
        s.SetSenderID(u"SUBMITTER1"_s);
        s.SetReceiverIDQualifier(u"ZZ"_s);
        s.SetReceiverID(u"RECEIVER1"_s);
        s.SetInterchangeDateTime(EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
        s.SetInterCtlStandIdent(u"^"_s);
        s.SetInterCtlVersionNum(u"00501"_s);
        s.SetInterCtlNumber(u"000000001"_s);
        s.SetAckRequested(u"0"_s);
        s.SetUsageIndicator(u"P"_s);
        s.SetCompoundElementSeperator(u":"_s);
    }));
    v.push_back(Make<TGS>([](TGS &s) {
        s.SetFunctionalIDCode(u"HC"_s);
        s.SetApplicationSendersCode(u"SUBMITTER1"_s);
        s.SetApplicationReceiversCode(u"RECEIVER1"_s);
        s.SetGroupCreationDateTime(EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
        s.SetGroupCtlNumber(u"1"_s);
        s.SetRespAgencyCode(u"X"_s);
        s.SetVersionIDCode(u"005010X222A1"_s);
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
        s.SetTSIDCode(u"837"_s);
        s.SetTSNumber(AClaim);
    }));
    v.push_back(Make<TBHT>([](TBHT &s) {
        s.SetStructCode(u"0019"_s);
        s.SetPurposeCode(u"00"_s);
        s.SetReferenceIdent(u"0001"_s);
        s.SetTransactionDateTime(EncodeDateTime(2024, 3, 5, 14, 7, 0, 0));
        s.SetTypeCode(u"CH"_s);
    }));
    AddName(v, u"41"_s, u"2"_s, u"MERIDIAN SURGERY CENTER"_s, u""_s, u"46"_s, u"SUB0001"_s);
    v.push_back(Make<TPER>([](TPER &s) {
        s.SetContactFunction(u"IC"_s);
        s.SetContactName(u"BILLING OFFICE"_s);
        s.SetCommuniciatiosNumberQualifier1(u"TE"_s);
        s.SetCommuniciatiosNumber1(u"5551234567"_s);
    }));
    AddName(v, u"40"_s, u"2"_s, u"CLEARINGHOUSE"_s, u""_s, u"46"_s, u"RECEIVER1"_s);
    v.push_back(Make<THL>([](THL &s) {
        s.SetHeirarchalIDNumber(1);
        s.SetLevelCode(u"20"_s);
        s.SetChildCode(u"1"_s);
    }));
    AddName(v, u"85"_s, u"2"_s, u"MERIDIAN SURGERY CENTER"_s, u""_s, u"XX"_s, u"1234567893"_s);
    AddAddress(v);
    v.push_back(Make<TREF>([](TREF &s) {
        s.SetReferenceIDQaulifier(u"EI"_s);
        s.SetReferenceID(u"123456789"_s);
    }));
    v.push_back(Make<THL>([](THL &s) {
        s.SetHeirarchalIDNumber(2);
        s.SetParentIDNumber(u"1"_s);
        s.SetLevelCode(u"22"_s);
        s.SetChildCode(u"0"_s);
    }));
    v.push_back(Make<TSBR>([](TSBR &s) {
        s.SetPayerSequenceNo(u"P"_s);
        s.SetRelationshipCode(u"18"_s);
        s.SetReferenceIdentifier(u"GRP01"_s);
        s.SetClaimFileIndicatorCode(u"CI"_s);
    }));
    AddName(v, u"IL"_s, u"1"_s, u"DOE"_s + QString::number(AClaim % 977), u"JOHN"_s, u"MI"_s, u"M"_s + id);
    AddAddress(v);
    v.push_back(Make<TDMG>([](TDMG &s) {
        s.SetDateOfBirth(EncodeDate(1950, 1, 2));
        s.SetGender(u"M"_s);
    }));
    AddName(v, u"PR"_s, u"2"_s, u"GREAT LAKES HEALTH PLAN"_s, u""_s, u"PI"_s, u"GLHP1"_s);
    v.push_back(Make<TCLM>([&](TCLM &s) {
        s.SetClaimSubmtIdentifier(id);
        s.SetMonetaryAmount(100 + AClaim % 900);
        s.SetFacilityCode(u"11"_s);
        s.SetClaimFrequency(u"1"_s);
        s.SetProviderSignanture(u"Y"_s);
        s.SetProviderAcceptCode(u"A"_s);
        s.SetBenefitsAssigned(u"Y"_s);
        s.SetReleaseOfInfoCode(u"Y"_s);
    }));
    v.push_back(Make<TDTP>([](TDTP &s) {
        s.SetDateQualifier(u"435"_s);
        s.SetDate(EncodeDate(2024, 3, 5));
    }));
    v.push_back(Make<THI>([](THI &s) {
        s.Code1.SetCodeListQulifier(u"ABK"_s);
        s.Code1.SetCode(u"I10"_s);
        s.Code2.SetCodeListQulifier(u"ABF"_s);
        s.Code2.SetCode(u"E119"_s);
    }));
    AddName(v, u"82"_s, u"1"_s, u"SMITH"_s, u"JANE"_s, u"XX"_s, u"1234567893"_s);
    v.push_back(Make<TPRV>([](TPRV &s) {
        s.SetProviderCode(u"PE"_s);
        s.SetRefrenceID(u"207X00000X"_s);
    }));
    AddLine(v, 1, u"99213"_s, 125);
    AddLine(v, 2, u"20610"_s, 250);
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
        s.SetGroupCtlNumber(u"1"_s);
    }));
    v.push_back(Make<TIEA>([](TIEA &s) {
        s.SetFunctionalGroups(1);
        s.SetInterchangeCtlNumber(u"000000001"_s);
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
        if (c == ElementSeparator.at(0)) return k >= 2 ? key : 0;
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

// Every claim's segments made, filled and rendered, each appended to the text as it is made and the text written to
// the file in Latin-1 about every 64 KiB; the segments rendered.
qint64 Render(int AClaims, QFile &AFile)
{
    qint64 segments = 0;
    QString text;
    text.reserve(1 << 16);
    const auto flush = [&] {
        // A character beyond Latin-1 becomes "?".
        const QByteArray bytes = text.toLatin1();
        if (AFile.write(bytes) != bytes.size()) throw std::runtime_error("the interchange file cannot be written");
        text.resize(0);
    };
    const auto put = [&](std::vector<TClaimSegment> &&ASegments) {
        for (TClaimSegment &c : ASegments) {
            c->AppendDataSegment(text);
            ++segments;
        }
        if (text.size() >= (1 << 16) - 4096) flush();
    };
    put(Header());
    for (int k = 1; k <= AClaims; ++k) put(ClaimSet(k));
    put(Trailer(AClaims));
    flush();
    return segments;
}

// The file read back in pieces: each segment's text given to a segment of its kind, which splits it into its
// elements; text after the last terminator is a segment too.
qint64 Parse(QFile &AFile, const QHash<quint32, TFactory> &AKinds)
{
    qint64 segments = 0, decoded = 0;
    const auto parse = [&](const QString &AText) {
        const auto kind = AKinds.constFind(SegmentKey(AText));
        if (kind == AKinds.cend()) throw std::runtime_error("a segment of no known kind: " + AText.toStdString());
        TSegmentPtr s = (*kind)();
        s->SetDataSegment(AText);
        decoded += s->SegmentDecoded();
        ++segments;
    };
    QString text;
    for (QByteArray piece = AFile.read(1 << 16); !piece.isEmpty(); piece = AFile.read(1 << 16)) {
        text.append(QLatin1StringView(piece));
        qsizetype from = 0;
        for (qsizetype end = text.indexOf(SegmentTerminator[0]); end >= 0;
             end = text.indexOf(SegmentTerminator[0], from)) {
            // The segment's text within the piece's, not copied: a segment keeps none of the text it is given.
            parse(QString::fromRawData(text.constData() + from, end + 1 - from));
            from = end + 1;
        }
        text.remove(0, from);
    }
    if (!text.isEmpty()) parse(text);
    if (decoded != segments) throw std::runtime_error("a segment was not decoded");
    return segments;
}

} // namespace

int main(int argc, char **argv)
{
    const int claims = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;
    QTemporaryDir dir;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path() + "/interchange.x12";

    const QHash<quint32, TFactory> kinds = Kinds();
    qint64 segments = 0;
    const bench::TFigure render = bench::Measure(1, [&] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("the interchange file cannot be written");
        segments = Render(claims, file);
    });
    qint64 parsed = 0;
    const bench::TFigure parse = bench::Measure(1, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the interchange file cannot be read");
        parsed = Parse(file, kinds);
    });
    if (parsed != segments) throw std::runtime_error("the file does not read back as it was written");
    const auto rate = [&](double AMs) { return double(segments) / (AMs / 1000.0); };
    std::printf("bench_x12 %d claims, %lld segments: render %.0f segments/s, parse %.0f segments/s, render and parse "
                "%.0f segments/s\n",
                claims, static_cast<long long>(segments), rate(render.Ms), rate(parse.Ms), rate(render.Ms + parse.Ms));
    return 0;
}
