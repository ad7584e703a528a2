#pragma once
// A structural check of 837 transaction sets against the loop and segment tables of their implementation guide
// (004010X098A1, 004010X096A1, 005010X222A1, 005010X223A2), written from the guides' tables apart from the builder:
// which loops may follow which, the segments of each loop in their order, the required ones, the elements each
// segment needs or must leave empty, and the codes allowed where the builder writes a qualifier.
//
//   const QStringList errors = guidecheck::Check(segments, guidecheck::TGuide::Professional5010);
//   EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
//
// Element rules, blank-separated: "3!" element 3 required; "8=XX,24" required and one of; "8?=MI" one of when
// present; "10-" left empty; "5.2=B" component 2 of element 5.

#include <QRegularExpression>
#include <algorithm>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

namespace guidecheck {

enum class TGuide { Professional4010, Professional5010, Institutional4010, Institutional5010 };

struct TSegmentRule
{
    QString Id;
    QStringList Match;        // values of the match element (its first component) that make a segment this one
    QString Elements;
    bool Required = false;
    bool Repeats = false;
    int MatchElement = 1;
};

struct TLoopRule
{
    QString Name;
    QString Parent;
    int Position = 0;         // sibling loops at one position may come in any order, later positions follow
    TSegmentRule Start;
    std::vector<TSegmentRule> Body;
    // A check across the loop's segments (each split into elements); an error text or empty.
    std::function<QString(const std::vector<QStringList> &)> Across = {};
};

namespace detail {

inline TSegmentRule Seg(const QString &AId, const QString &AMatch, const QString &AElements, bool ARequired = false,
                        bool ARepeats = false, int AMatchElement = 1)
{
    return {AId, AMatch.split(',', Qt::SkipEmptyParts), AElements, ARequired, ARepeats, AMatchElement};
}

// A name loop: the NM1 with its entity codes, then its body.
inline TLoopRule Name(const QString &ALoop, const QString &AParent, int APosition, const QString &AEntities,
                      const QString &AElements, std::vector<TSegmentRule> ABody = {})
{
    return {ALoop, AParent, APosition, Seg("NM1", AEntities, AElements), std::move(ABody)};
}

// 4010: a provider named by its NPI carries its tax id (EI, SY or TJ) in a REF of the loop.
inline QString TaxIdWithNPI(const std::vector<QStringList> &ASegments)
{
    bool npi = false, taxId = false;
    for (const QStringList &e : ASegments) {
        if (e[0] == "NM1" && e.value(8) == "XX") npi = true;
        if (e[0] == "REF" && QStringList({"EI", "SY", "TJ"}).contains(e.value(1))) taxId = true;
    }
    return npi && !taxId ? QString("a provider named by its NPI without its tax id") : QString();
}

// CLM20, two characters.
inline const QString DelayReasons = "20?=1,2,3,4,5,6,7,8,9,10,11,15";

// SBR05 of the professional subscriber: only for a payer that is not primary, and then required for Medicare.
inline QString InsuranceType(const std::vector<QStringList> &ASegments)
{
    static const QStringList Types = {"12", "13", "14", "15", "16", "41", "42", "43", "47"};
    for (const QStringList &e : ASegments) {
        if (e[0] != "SBR") continue;
        const QString type = e.value(5);
        if (e.value(1) == "P" && !type.isEmpty()) return "SBR05 sent for a primary payer";
        if (e.value(1) != "P" && QStringList({"MA", "MB"}).contains(e.value(9)) && type.isEmpty())
            return "SBR05 missing for Medicare after another payer";
        if (!type.isEmpty() && !Types.contains(type)) return "SBR05 " + type + " not allowed";
    }
    return QString();
}

inline std::vector<TLoopRule> Loops(TGuide AGuide)
{
    const bool v5010 = AGuide == TGuide::Professional5010 || AGuide == TGuide::Institutional5010;
    const bool institutional = AGuide == TGuide::Institutional4010 || AGuide == TGuide::Institutional5010;
    const char *version = AGuide == TGuide::Professional4010   ? "004010X098A1"
                          : AGuide == TGuide::Professional5010 ? "005010X222A1"
                          : AGuide == TGuide::Institutional4010 ? "004010X096A1"
                                                                : "005010X223A2";
    // A 5010 set names its guide or the guide's later addendum (X222A2, X223A3).
    const char *addendum = AGuide == TGuide::Professional5010 ? "005010X222A2" : "005010X223A3";
    const QString st = v5010 ? QString("1=837 2! 3=%1,%2").arg(version, addendum) : QString("1=837 2! 3-");
    const QString ref87 = QString("2=%1,%2").arg(version, QString(version).insert(10, "D"));   // production, test
    std::vector<TLoopRule> loops;
    const auto add = [&](TLoopRule ALoop) { loops.push_back(std::move(ALoop)); };

    // ---- header, submitter, receiver
    TLoopRule header{"HEADER", "", 0, Seg("ST", "837", st, true),
                     {Seg("BHT", "0019", v5010 ? "2=00,18 3! 4! 5! 6=CH,RP,31" : "2=00,18 3! 4! 5! 6=CH,RP", true)}};
    if (!v5010) header.Body.push_back({"REF", {"87"}, ref87, true});
    add(header);
    add(Name("1000A", "HEADER", 20, "41", "2=1,2 3! 8=46 9!", {Seg("PER", "IC", "2! 3=TE,EM,FX 4!", true, true)}));
    add(Name("1000B", "HEADER", 20, "40", "2=2 3! 8=46 9!"));

    // ---- billing provider
    add({"2000A", "HEADER", 100, Seg("HL", "20", "1! 2- 4=1", false, false, 3),
         {Seg("PRV", "BI,PT", v5010 ? "2=PXC 3!" : "2=ZZ 3!")}});
    const char *bpType = institutional ? "2=2" : "2=1,2";
    const QString bpName = QString("%1 3! %2 9!").arg(bpType, v5010 ? "8=XX" : "8=XX,24,34");
    TLoopRule billing{"2010AA", "2000A", 10, {"NM1", {"85"}, bpName},
                      {Seg("N3", "", "1!", true), Seg("N4", "", "1! 2! 3!", true)}};
    if (v5010) {
        billing.Body.push_back(Seg("REF", "EI,SY", "2!", true));
        billing.Body.push_back(Seg("REF", "0B,1G", "2!", false, true));
    } else {
        billing.Body.push_back(Seg("REF", "0B,1A,1B,1C,1D,1G,1H,1J,B3,BQ,EI,FH,G2,G5,LU,SY,U3,X5", "2!", false, true));
        billing.Across = TaxIdWithNPI;
    }
    billing.Body.push_back(Seg("PER", "IC", "2!", false, true));
    add(billing);
    if (v5010) {
        add(Name("2010AB", "2000A", 10, "87", "2=2 3- 8- 9-", {Seg("N3", "", "1!", true), Seg("N4", "", "1! 2! 3!", true)}));
    } else {
        TLoopRule payTo = Name("2010AB", "2000A", 10, "87", "2=1,2 3! 8=XX,24,34 9!",
                               {Seg("N3", "", "1!", true), Seg("N4", "", "1! 2! 3!", true),
                                Seg("REF", "0B,1A,1B,1C,1D,1G,1H,1J,B3,BQ,EI,FH,G2,G5,LU,SY,U3,X5", "2!", false, true)});
        payTo.Across = TaxIdWithNPI;
        add(payTo);
    }

    // ---- subscriber, payer, patient
    TLoopRule subscriber{"2000B", "2000A", 100, Seg("HL", "22", "1! 2! 4=0,1", false, false, 3),
                         {Seg("SBR", "P,S,T,A,B,C,D,E,F,G,H,U", institutional ? "2?=18 5- 9!" : "2?=18 9!", true)}};
    if (!institutional) {
        subscriber.Body.push_back(Seg("PAT", "", "1- 5?=D8"));
        subscriber.Across = InsuranceType;
    }
    add(subscriber);
    add(Name("2010BA", "2000B", 10, "IL", v5010 ? "2=1,2 3! 8=MI,II 9!" : "2=1,2 3! 8=MI,ZZ,34 9!",
             {Seg("N3", "", "1!"), Seg("N4", "", "1! 2!"), Seg("DMG", "D8", "2! 3=M,F,U"),
              Seg("REF", "SY,Y4,1W,23,IG", "2!", false, true)}));
    TLoopRule payer = Name("2010BB", "2000B", 10, "PR", "2=2 3! 8=PI,XV 9!",
                           {Seg("N3", "", "1!"), Seg("N4", "", "1! 2!"),
                            Seg("REF", v5010 ? "2U,EI,FY,NF" : "2U,FY,NF,TJ", "2!", false, true)});
    if (v5010) payer.Body.push_back(Seg("REF", "G2,LU", "2!", false, true));   // the billing provider's, for this payer
    add(payer);
    const char *relationships = v5010 ? "01,19,20,21,39,40,53,G8"
                                      : "01,04,05,07,09,10,15,17,19,20,21,22,23,24,29,32,33,36,39,40,41,43,53,G8";
    add({"2000C", "2000B", 100, Seg("HL", "23", "1! 2! 4=0", false, false, 3),
         {Seg("PAT", relationships, institutional ? "5- 6- 7- 8- 9-" : "", true)}});
    add(Name("2010CA", "2000C", 10, "QC", v5010 ? "2=1 3! 4! 8- 9-" : "2=1 3! 4! 8?=MI",
             {Seg("N3", "", "1!", true), Seg("N4", "", "1! 2! 3!", true), Seg("DMG", "D8", "2! 3=M,F,U", true)}));

    // ---- claim
    for (const char *parent : {"2000B", "2000C"}) {
        TLoopRule claim{"2300", parent, 130, {}, {}};
        if (!institutional) {
            claim.Start = Seg("CLM", "", v5010 ? "1! 2! 5.1! 5.2=B 5.3! 6=Y,N 7=A,B,C 8=N,W,Y 9=I,Y 10?=P "
                                                 "12?=02,03,05,09 16- 18- " + DelayReasons
                                               : "1! 2! 5.1! 5.2- 5.3! 6=Y,N 7=A,B,C 8=N,Y 9=A,I,M,N,O,Y 10?=B,C,M,P,S "
                                                 "12?=01,02,03,05,07,08,09 18- " + DelayReasons);
            claim.Body = {Seg("DTP", v5010 ? "431,454,304,453,439,484,455,471,314,360,361,297,296,435,096,090,091,444,050"
                                           : "431,454,304,453,438,439,484,455,471,314,360,361,297,296,435,096,090,091,444,050",
                              "2=D8,RD8 3!", false, true),
                          Seg("AMT", v5010 ? "F5" : "MA,F5,NE", "2!", false, true),
                          Seg("REF", "4N,F5,EW,9F,G1,F8,X4,9A,9C,LX,1S,D9,EA,P4,1J", "2!", false, true),
                          Seg("NTE", v5010 ? "ADD,CER,DCP,DGN,TPO" : "ADD,CER,DCP,DGN,PMT,TPO", "2!"),
                          Seg("HI", v5010 ? "ABK,BK" : "BK", "1!", true)};
        } else {
            claim.Start = Seg("CLM", "", v5010 ? "1! 2! 5.1! 5.2=A 5.3! 6- 7=A,B,C 8=N,W,Y 9=I,Y 10- 11- 12- 16- 18- "
                                                 + DelayReasons
                                               : "1! 2! 5.1! 5.2=A 5.3! 6=Y,N 7=A,B,C 8=N,Y 9=A,I,M,N,O,Y 18=Y,N "
                                                 + DelayReasons);
            claim.Body = {Seg("DTP", "096,434,435,050", "2=TM,RD8,DT,D8 3!", true, true),
                          Seg("CL1", "", "3!", true),
                          Seg("REF", "4N,F8,9A,9C,LX,D9,EA,P4,G1,9F,G4,1S,F5,EW", "2!", false, true)};
            if (v5010) {
                // The present-on-admission indicator goes with the principal, other and external-cause diagnoses.
                for (const char *q : {"ABK,BK", "ABJ,BJ", "APR,PR", "ABN,BN", "DR", "ABF,BF", "BBR,BR,CAH", "BBQ,BQ",
                                      "BI", "BH", "BE", "BG", "TC"}) {
                    const bool poa = QStringList({"ABK,BK", "ABN,BN", "ABF,BF"}).contains(q);
                    const bool procedure = QString(q).startsWith("BB");
                    QString rules = procedure ? "1! 1.3=D8 1.4!" : "1!";
                    for (int e = 1; e <= 12; ++e) {
                        rules += QString(poa ? " %1.9?=N,U,W,Y" : " %1.9-").arg(e);
                        if (procedure && e > 1) rules += QString(" %1.3?=D8").arg(e);
                    }
                    claim.Body.push_back(Seg("HI", q, rules, QLatin1String(q) == QLatin1String("ABK,BK"), true));
                }
            } else {
                for (const char *q : {"BK", "DR", "BF", "BR,BP", "BQ,BO", "BI", "BH", "BE", "BG", "TC"})
                    claim.Body.push_back(Seg("HI", q,
                                             QString(q).startsWith("BR") || QString(q).startsWith("BQ")
                                                 ? "1! 1.3=D8 1.4! 1.8- 1.9-"
                                                 : "1! 1.8- 1.9-",
                                             QLatin1String(q) == QLatin1String("BK"), true));
                claim.Body.push_back(Seg("QTY", "CA,CD,LA,NA", "2!", false, true));
            }
        }
        add(claim);
    }

    // ---- the claim's providers
    const char *person = v5010 ? "0B,1G,G2,LU" : "0B,1A,1B,1C,1D,1G,1H,EI,G2,LU,N5,SY,X5";
    // The 4010 institutional service facility carries its tax id as EI, the professional one as TJ.
    const char *facility = v5010           ? "0B,G2,LU"
                           : institutional ? "0B,1A,1B,1C,1D,1G,1H,EI,G2,LU,N5,X4,X5"
                                           : "0B,1A,1B,1C,1D,1G,1H,G2,LU,N5,TJ,X4,X5";
    const char *id = v5010 ? "8=XX 9!" : "8?=XX,24,34";
    const auto provider = [&](const char *loop, const char *entities, const char *prv, const char *refs) {
        std::vector<TSegmentRule> body;
        if (prv) body.push_back(Seg("PRV", prv, v5010 ? "2=PXC 3!" : "2=ZZ 3!"));
        body.push_back(Seg("REF", refs, "2!", false, true));
        add(Name(loop, "2300", 250, entities, QString("2=1,2 3! %1").arg(id), body));
    };
    const auto facilityLoop = [&](const char *loop, const char *entities) {
        add(Name(loop, "2300", 250, entities, v5010 ? "2=2 3! 8?=XX" : "2=2 3! 8?=XX,24,34",
                 {Seg("N3", "", "1!", v5010), Seg("N4", "", "1! 2!", v5010), Seg("REF", facility, "2!", false, true)}));
    };
    if (!institutional) {
        provider("2310A", "DN,P3", v5010 ? nullptr : "RF", v5010 ? "0B,1G,G2" : person);
        provider("2310B", "82", "PE", person);
        if (!v5010) provider("2310C", "QB", nullptr, person);
        facilityLoop(v5010 ? "2310C" : "2310D", v5010 ? "77" : "77,FA,LI,TL");
        provider(v5010 ? "2310D" : "2310E", "DQ", nullptr, person);
    } else {
        provider("2310A", "71", "AT", person);
        provider("2310B", "72", nullptr, person);
        provider("2310C", v5010 ? "ZZ" : "73", nullptr, person);
        if (v5010) provider("2310D", "82", nullptr, person);
        facilityLoop("2310E", v5010 ? "77" : "FA");
        provider(v5010 ? "2310F" : "2310D", "DN", nullptr, person);
    }

    // ---- other coverage
    add({"2320", "2300", 290, Seg("SBR", "P,S,T,A,B,C,D,E,F,G,H,U", v5010 ? "2! 9!" : "2!"),
         {Seg("CAS", "", "1!", false, true), Seg("AMT", "D,A8,EAF", "2!", false, true),
          Seg("OI", "", institutional ? "3=N,W,Y 4- 6=I,Y" : v5010 ? "3=N,W,Y 4?=P 6=I,Y" : "3=N,W,Y 4?=B,C,M,P,S 6=I,Y",
              true)}});
    add(Name("2330A", "2320", 325, "IL", v5010 ? "2=1,2 3! 8=MI,II 9!" : "2=1,2 3! 8=MI,ZZ,34 9!",
             {Seg("N3", "", "1!"), Seg("N4", "", "1! 2!")}));
    add(Name("2330B", "2320", 325, "PR", "2=2 3! 8=PI,XV 9!", {Seg("N3", "", "1!"), Seg("N4", "", "1! 2!")}));

    // ---- service lines
    TLoopRule line{"2400", "2300", 365, Seg("LX", "", "1!"), {}};
    if (!institutional)
        line.Body = {Seg("SV1", "HC", v5010 ? "1.2! 2! 3=UN,MJ 4! 7.1!" : "1.2! 2! 3=UN,MJ,F2 4!", true, false),
                     Seg("DTP", "472", "2=D8,RD8 3!", true), Seg("REF", "6R", "2!"), Seg("AMT", "T", "2!"),
                     Seg("NTE", "ADD,DCP", "2!")};
    else
        line.Body = {Seg("SV2", "", v5010 ? "1! 2.1?=HC 3! 4=UN,DA 5! 6-" : "1! 2.1?=HC 3! 4=UN,DA 5!", true),
                     Seg("DTP", "472", "2=D8,RD8 3!"), Seg("REF", "6R", "2!"), Seg("AMT", "", "2!", false, true),
                     Seg("NTE", "", "2!")};
    add(line);
    add({"2410", "2400", 494, Seg("LIN", "", "2=N4 3!"),
         {Seg("CTP", "", v5010 ? "1- 2- 3- 4! 5.1=F2,GR,ME,ML,UN" : "3! 4! 5.1=F2,GR,ME,ML,UN", true),
          Seg("REF", "VY,XZ", "2!")}});
    return loops;
}

inline QString Component(const QStringList &AElements, int AElement, int AComponent, const QString &ADelimiter)
{
    const QString e = AElements.value(AElement);
    return AComponent == 0 ? e : e.split(ADelimiter).value(AComponent - 1);
}

inline bool Matches(const TSegmentRule &ARule, const QStringList &AElements, const QString &ADelimiter)
{
    if (AElements[0] != ARule.Id) return false;
    if (ARule.Match.isEmpty()) return true;
    return ARule.Match.contains(Component(AElements, ARule.MatchElement, 1, ADelimiter));
}

// The element rules of a segment; its errors.
inline QStringList CheckElements(const TSegmentRule &ARule, const QStringList &AElements, const QString &ADelimiter)
{
    QStringList errors;
    static const QRegularExpression token("^(\\d+)(?:\\.(\\d+))?(!|-|\\?=|=)(.*)$");
    for (const QString &t : ARule.Elements.split(' ', Qt::SkipEmptyParts)) {
        const auto m = token.match(t);
        if (!m.hasMatch()) {
            errors << "bad rule " + t;
            continue;
        }
        const int element = m.captured(1).toInt(), component = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
        const QString value = Component(AElements, element, component, ADelimiter);
        const QString kind = m.captured(3);
        const QStringList allowed = m.captured(4).split(',', Qt::SkipEmptyParts);
        if (kind == "-" && !value.isEmpty()) errors << t + ": holds " + value;
        if ((kind == "!" || kind == "=") && value.isEmpty()) errors << t + ": missing";
        if ((kind == "=" || kind == "?=") && !value.isEmpty() && !allowed.contains(value))
            errors << t + ": " + value + " not allowed";
    }
    return errors;
}

struct TOpenLoop
{
    explicit TOpenLoop(const TLoopRule *ARule) : Rule(ARule) {}
    const TLoopRule *Rule;
    int Next = 0;                       // the first body rule a further segment may match
    int LastChildPosition = 0;
    std::vector<int> Seen;              // body rules met
    std::vector<QStringList> Segments;
};

inline QStringList CloseLoop(const TOpenLoop &ALoop)
{
    QStringList errors;
    for (int r = 0; r < int(ALoop.Rule->Body.size()); ++r)
        if (ALoop.Rule->Body[r].Required && std::find(ALoop.Seen.begin(), ALoop.Seen.end(), r) == ALoop.Seen.end())
            errors << QString("loop %1 lacks its %2").arg(ALoop.Rule->Name, ALoop.Rule->Body[r].Id);
    if (ALoop.Rule->Across) {
        const QString across = ALoop.Rule->Across(ALoop.Segments);
        if (!across.isEmpty()) errors << QString("loop %1: %2").arg(ALoop.Rule->Name, across);
    }
    return errors;
}

// The rules across loops of one set: CLM02 is the sum of the line charges (SV102, SV203) of its claim, and a 5010
// pay-to address (2010AB) is written only where it differs from the billing provider's.
inline QStringList AcrossLoops(const std::vector<QStringList> &ASet, bool AInstitutional, bool A5010)
{
    QStringList errors;
    const auto cents = [](const QString &amount) { return qRound64(amount.toDouble() * 100); };
    qint64 claim = -1, lines = 0;
    QString claimId;
    const auto closeClaim = [&] {
        if (claim >= 0 && claim != lines)
            errors << QString("claim %1: CLM02 %2 is not the sum of its lines %3")
                          .arg(claimId)
                          .arg(double(claim) / 100, 0, 'f', 2)
                          .arg(double(lines) / 100, 0, 'f', 2);
        claim = -1;
        lines = 0;
    };
    QString billingAddress, payToAddress, *address = nullptr;
    for (const QStringList &e : ASet) {
        if (e[0] == "CLM") {
            closeClaim();
            claim = cents(e.value(2));
            claimId = e.value(1);
        } else if (e[0] == "HL" || e[0] == "SE") {
            closeClaim();
        } else if (e[0] == (AInstitutional ? "SV2" : "SV1")) {
            lines += cents(e.value(AInstitutional ? 3 : 2));
        }
        if (e[0] == "NM1") {
            address = e.value(1) == "85" ? &billingAddress : e.value(1) == "87" ? &payToAddress : nullptr;
            if (address) address->clear();
        } else if (address && (e[0] == "N3" || e[0] == "N4")) {
            *address += e.join('*') + '~';
        } else {
            if (A5010 && address == &payToAddress && payToAddress == billingAddress)
                errors << "a pay-to address that is the billing provider's";
            address = nullptr;
        }
    }
    closeClaim();
    return errors;
}

} // namespace detail

// Every transaction set of the segments (ST to SE, each with its terminator) against the guide; the errors, each
// naming the segment (1-based within its set) and the loop.
inline QStringList Check(const QStringList &ASegments, TGuide AGuide, const QString &ASeparator = "*",
                         const QString &ADelimiter = ":")
{
    using namespace detail;
    const std::vector<TLoopRule> loops = Loops(AGuide);
    QStringList errors;
    std::vector<TOpenLoop> open;
    std::vector<QStringList> set;
    const bool institutional = AGuide == TGuide::Institutional4010 || AGuide == TGuide::Institutional5010;
    const bool v5010 = AGuide == TGuide::Professional5010 || AGuide == TGuide::Institutional5010;
    int index = 0;
    for (const QString &text : ASegments) {
        const QStringList e = QString(text).chopped(1).split(ASeparator);
        ++index;
        const QString where = QString("segment %1 (%2)").arg(index).arg(text);
        if (e[0] == "ISA" || e[0] == "GS" || e[0] == "GE" || e[0] == "IEA") continue;
        set.push_back(e);
        if (e[0] == "ST") {
            set = {e};
            index = 1;
            open.clear();
            open.emplace_back(&loops.front());
            open.back().Seen.push_back(-1);
            open.back().Segments.push_back(e);
            for (const QString &err : CheckElements(loops.front().Start, e, ADelimiter)) errors << where + ": " + err;
            continue;
        }
        if (e[0] == "SE") {
            while (!open.empty()) {
                errors << CloseLoop(open.back());
                open.pop_back();
            }
            if (e.value(1).toInt() != index) errors << where + ": SE01 is not the number of segments";
            for (const QString &err : AcrossLoops(set, institutional, v5010)) errors << where + ": " + err;
            continue;
        }
        // A segment that fits nowhere is reported and passed over; the loops stay as they were.
        const std::vector<TOpenLoop> before = open;
        QStringList closing;
        bool placed = false;
        while (!open.empty() && !placed) {
            TOpenLoop &loop = open.back();
            const auto &body = loop.Rule->Body;
            for (int r = loop.Next; r < int(body.size()) && !placed; ++r) {
                if (!Matches(body[r], e, ADelimiter)) continue;
                placed = true;
                loop.Next = body[r].Repeats ? r : r + 1;
                loop.Seen.push_back(r);
                loop.Segments.push_back(e);
                for (const QString &err : CheckElements(body[r], e, ADelimiter))
                    errors << where + " in " + loop.Rule->Name + ": " + err;
            }
            if (placed) break;
            // A loop that starts here: a child of the open loop at or after the last child's position.
            for (const TLoopRule &child : loops) {
                if (child.Parent != loop.Rule->Name || child.Position < loop.LastChildPosition
                    || !Matches(child.Start, e, ADelimiter))
                    continue;
                placed = true;
                loop.Next = int(body.size());   // the parent's own segments came before its loops
                loop.LastChildPosition = child.Position;
                for (const QString &err : CheckElements(child.Start, e, ADelimiter))
                    errors << where + " starting " + child.Name + ": " + err;
                open.emplace_back(&child);
                open.back().Segments.push_back(e);
                break;
            }
            if (!placed) {
                closing << CloseLoop(open.back());
                open.pop_back();
            }
        }
        if (placed) {
            errors << closing;
        } else {
            errors << where + ": not expected here";
            open = before;
        }
    }
    return errors;
}

} // namespace guidecheck
