#pragma once
// The 837 batch builder: reads the claims of one billing provider for one EDI receiver unit, walks them in the
// query's order and writes their transaction sets (ST ... SE, one record per segment) as a transmission's stored
// content, with one claim link per claim and the list of claims to stamp as sent. It shows nothing and saves
// nothing: the transmission detail window (TfmTransmissionDetail) asks, saves and stamps; tests and the benchmark
// run it headless.
//
//   TTransmissionBuilder builder(conn, receiverUnit);        // the unit's row joined with its receiver's columns
//   builder.Options.IntGroupTime = ...;                      // separators, usage, version, options of the window
//   if (builder.OpenClaims({.ReceiverPK = r, .X12Type = 0, .BillingProviderPK = bp, .AllUnsent = true}) != 0) {
//       const int sets = builder.Build();                    // throws ETransmissionError for a claim lacking a date
//       row TRANSCONTENT := builder.ContentPiece(0), SEGMENTCOUNT := sets;
//       StampClaims(conn, builder.Stamps(), submitDate), SaveClaimLinks(conn, key, builder.Links()) and
//       SaveContentPieces(conn, key, builder) in the save's transaction.
//   }
//
// A build streams: the claims and their lines are read one claim at a time as the walk goes (two queries open side
// by side, in the same order; each line handed to the segments as it is read), and the segments go to a spool that
// keeps no more than a piece in memory, so a batch of any size takes the same memory. The stored content is TRANSCONTENT (its first piece) followed by the pieces of
// TRANSMISSIONCONTENT.
//
// Counts are taken from what was written: SE01 counts the segments written since ST, HL ids and LX numbers
// count the HL and LX segments written, and the number of sets is the number of SE segments.
//
// The sets follow the implementation guide of the unit's version (004010X098A1, 004010X096A1, 005010X222A1/A2,
// 005010X223A2/A3): loops, segment order, qualifiers and the elements each version uses. A claim that lacks what
// its guide requires stops the build with ETransmissionError "Claim N (patient) cannot be transmitted: ...".

#include "Currency.h"
#include "SQLConnection.h"
#include "TDateTime.h"
#include "Values.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

class TCLM;
class TDataSet;
class THI;
class TNM1;
class TREF;
class TX12DataSegment;

// A column of a TDataRow: a name that lives as long as the program (a literal; looked up once per layout) or any
// text (looked up each time).
class TColumnName
{
public:
    // A literal, or a constant array of static storage: its text can never change, so its address names it for good.
    // Reading the text here makes any other array fail to compile.
    template <std::size_t N>
    consteval TColumnName(const char (&AName)[N]) : FLiteral(AName), FConstant(true)
    {
        if (AName[N - 1] != '\0') throw "a column name ends with its terminator";
    }
    // Any other pointer: its address may hold another name later.
    template <typename T>
        requires std::same_as<T, const char *> || std::same_as<T, char *>
    TColumnName(const T &AName) : FLiteral(AName) {}
    TColumnName(const QString &AName) : FText(&AName) {}
    QString Text() const { return FText ? *FText : QString::fromLatin1(FLiteral); }

private:
    friend class TDataRow;
    const char *FLiteral = nullptr;
    const QString *FText = nullptr;
    bool FConstant = false;
};

class TSQLQuery;
struct sqlite3_stmt;

// One row read and kept: values by column name (letter case ignored), NULL told apart from empty text or 0.
class TDataRow
{
    struct TLayout;

public:
    using TLayoutPtr = std::shared_ptr<const TLayout>;
    TDataRow() = default;
    // The current row of a dataset.
    static TDataRow Current(const TDataSet &ADataSet);
    // The current row of a dataset whose columns ALayout describes (LayoutOf, made once for many rows).
    static TDataRow Current(const TDataSet &ADataSet, const TLayoutPtr &ALayout);
    static TLayoutPtr LayoutOf(const TDataSet &ADataSet);
    // The same for a query that reads its rows raw (SetRawRows): each value is converted when it is read.
    static TDataRow CurrentRaw(const TSQLQuery &AQuery, const TLayoutPtr &ALayout);
    static TLayoutPtr RawLayoutOf(const TSQLQuery &AQuery);
    // The current row of a raw query, read from the query itself (nothing copied) until the reader moves on and
    // calls Moved: reading the row after that throws.
    static TDataRow View(const TSQLQuery &AQuery, const TLayoutPtr &ALayout);
    static void Moved(const TLayoutPtr &ALayout) { ++ALayout->Generation; }
    // Every row of an open query, from its current row on.
    static std::vector<TDataRow> ReadAll(TSQLQuery &AQuery);

    bool Empty() const { return !FLayout; }
    bool Has(const TColumnName &AColumn) const;
    bool IsNull(const TColumnName &AColumn) const;
    QString Text(const TColumnName &AColumn) const;       // NULL reads as empty text
    int Int(const TColumnName &AColumn) const;            // NULL reads as 0
    TDateTime Date(const TColumnName &AColumn) const;     // NULL reads as 0
    Currency Money(const TColumnName &AColumn) const;     // NULL reads as 0
    QByteArray Bytes(const TColumnName &AColumn) const;

private:
    struct TLayout
    {
        QHash<QString, int> Exact;   // names as the dataset spells them
        QHash<QString, int> Index;   // upper-cased names
        std::vector<QString> Names;
        std::vector<TFieldType> Types;
        bool Raw = false;            // values as the engine gave them
        const TSQLQuery *Source = nullptr;   // a view's query
        mutable quint64 Generation = 0;      // the query's moves
        // Literal names already looked up, each with its column and the name as it was spelt (the same address
        // may hold another name later); the rows of a layout are read on one thread.
        struct TLiteral
        {
            const char *Name = nullptr;
            int Column = -1;
            QByteArray Spelling;
        };
        mutable std::vector<TLiteral> Literals;   // open addressing by the name's address
        sqlite3_stmt *Statement = nullptr;        // a view's query on the embedded engine
        mutable std::vector<QString> KeptTexts;   // a view's text of each column read last
        QString &Kept(int AColumn) const
        {
            if (KeptTexts.empty()) KeptTexts.resize(Names.size());
            return KeptTexts[std::size_t(AColumn)];
        }
        mutable std::vector<std::pair<QString, TDateTime>> KeptDates;   // a view's date text parsed last, and its date
        std::pair<QString, TDateTime> &KeptDate(int AColumn) const
        {
            if (KeptDates.empty()) KeptDates.resize(Names.size());
            return KeptDates[std::size_t(AColumn)];
        }
    };
    // A view's statement on the embedded engine, read straight from it; null for any other row.
    sqlite3_stmt *Direct() const;
    int Find(const QString &AColumn) const;           // -1 when there is none
    int IndexOf(const TColumnName &AColumn) const;    // throws "Field 'X' not found"
    int LookUp(const TColumnName &AColumn) const;     // IndexOf beyond a constant's first slot
    QVariant Storage(int AIndex) const;
    QVariant Value(int AIndex) const;                 // as kept, or as a view's query holds it
    TLayoutPtr FLayout;
    std::vector<QVariant> FValues;
    bool FView = false;                               // read from FLayout's Source
    quint64 FGeneration = 0;                          // a view's
};

// The build stopped at a claim that cannot be sent as it stands; the message names the claim and what it lacks.
class ETransmissionError : public std::runtime_error
{
public:
    explicit ETransmissionError(const QString &AMessage) : std::runtime_error(AMessage.toStdString()), FMessage(AMessage) {}
    const QString &Message() const { return FMessage; }

private:
    QString FMessage;
};

struct THCPCS
{
    QString Code, Mod1, Mod2, Mod3, Mod4;
};

// One claim of the build: its row of the claim query, the values the claim list calculates, and its service
// lines (every line of the claim, in the line order; the professional loop skips those without a coded service
// event). The lines are handed once each, in order: a line is read until the next one is asked for.
struct TBatchClaim
{
    TDataRow Row;
    QString InsProviderID;    // the billing provider's identifier for the claim's payer
    bool OutPatient = false;  // an institutional claim with an outpatient bill type, not marked in-patient
    std::function<bool(TDataRow &)> NextLine;   // false after the last line
    int ClaimKey = 0;                           // PCLAIMPK, as the reader read it
    int Key() const { return ClaimKey; }
};

// Which claims a build reads, besides the receiver, claim kind and billing provider.
struct TClaimFilter
{
    int ReceiverPK = 0;
    int X12Type = 0;                 // 0 professional, 1 institutional
    int BillingProviderPK = 0;
    int PayerPK = 0;                 // above 0: only that payer's claims (not with AllUnsent)
    int TransmissionPK = 0;          // above 0: the claims linked to that transmission (a rebuild)
    bool AllUnsent = false;          // otherwise: every claim without a submit date
    std::vector<int> ClaimKeys;      // otherwise: these claims
};

struct TClaimLink
{
    int PClaimPK;
    int SetNumber;                   // STSECTLNO
    QString Purpose;
    QString TransType;
};

struct TClaimStamp
{
    int PClaimPK;
    bool WasUnsent;                  // the claim had no submit date when the build read it
};

// The window's choices that shape the sets.
enum TSetOption { soSingleSet, soSetPerPayer, soSetPerClaim };
enum TSubscriberOption { roNeverRepeat, roRepeatPerPatient, roRepeatPerClaim };

struct TBuildOptions
{
    QString ElementSeparator = "*";
    QString SegmentTerminator = "~";
    QString Delimiter = ":";
    TDateTime IntGroupTime = 0;      // BHT04 and BHT05
    QString Usage;                   // "T": the 4010 test reference
    bool Version5010 = false;        // ISAVERSION "00501"; must agree with the receiver unit's version
    // 4010 only (a 5010 file always names providers by their NPI): the NPI instead of the stored identifier,
    // and then that identifier in a REF of the provider's loop where the guide has one.
    bool UseNPI = true;
    bool AddSSN = false;
    TSetOption SetOption = soSingleSet;
    TSubscriberOption SubscriberOption = roNeverRepeat;
};

// The size of a piece of stored content: TRANSCONTENT holds the first, TRANSMISSIONCONTENT the others.
inline constexpr qint64 ContentPieceBytes = 1 << 20;

// Segment records as a build writes them: in memory up to a piece, then in a temporary file.
class TContentSpool
{
public:
    TContentSpool();
    ~TContentSpool();
    void Clear();
    void Append(const QString &ASegment);
    qint64 Size() const { return FFileSize + FBuffer.size(); }
    // The content in pieces of APieceBytes (the last one shorter; none for an empty content), in order.
    void ForEachPiece(qint64 APieceBytes, const std::function<void(const QByteArray &)> &AVisit) const;
    QByteArray All() const;
    // At most ASize bytes from AOffset on.
    QByteArray Read(qint64 AOffset, qint64 ASize) const;

private:
    void Spill();
    QByteArray FBuffer;
    std::unique_ptr<QFile> FFile;
    qint64 FFileSize = 0;
};

class TTransmissionBuilder
{
public:
    // AReceiverUnit: the unit's columns (VERSIONCODE ...) with its receiver's (RECEIVERNAME, SB... ).
    TTransmissionBuilder(TSQLConnection &AConnection, TDataRow AReceiverUnit);
    ~TTransmissionBuilder();

    TBuildOptions Options;
    // Told after each claim of a walk: claims done, claims in all (0 while not known); at the end 0 and the claims
    // read.
    std::function<void(int, int)> OnProgress;

    // The claim kind of an 837 version code: 0 professional, 1 institutional, -1 not an 837 version.
    static int ClaimKindOf(const QString &AVersionCode);
    QString UnitVersionCode() const;

    // ---- reading
    // The claim query's text for a filter, and its parameters (every value bound).
    static QStringList ClaimQueryText(const TClaimFilter &AFilter, TParamValues &AParams);
    // Opens the claims a build will read (each once, also one whose payer is linked twice to the receiver) for
    // Build: 0 when there are none, else their number where the engine tells it before they are read, else
    // ClaimCountUnknown.
    static constexpr int ClaimCountUnknown = -1;
    int OpenClaims(const TClaimFilter &AFilter);
    // As OpenClaims told it, and after a build the number of claims it read.
    int ClaimCount() const { return FClaimCount; }
    // The claim query's FROM and WHERE lines, and its ORDER BY: the line query reads the lines in the same order.
    static QStringList ClaimSourceText(const TClaimFilter &AFilter, TParamValues &AParams);
    static QString ClaimOrderText();
    // The line query: the lines of the claims of a filter, claim by claim in the claim query's order.
    static QStringList LineQueryText(const TClaimFilter &AFilter, TParamValues &AParams);
    // After OpenClaims: each service event that stands on more than one of the claims, as "<code> <description>:
    // claims <key>, <key>"; empty when every service is on one claim.
    QStringList SharedServices() const;

    // ---- building: each replaces the content, links and stamps of an earlier build
    // By the receiver unit's claim kind; the number of sets written (0 for a unit without an 837 version).
    int Build();
    int BuildProfessionalSets();
    int BuildInstitutionalSets();
    // The stored content, whole (for a look at a small build) or as pieces of ContentPieceBytes, the last shorter.
    QByteArray Content() const { return FContent.All(); }
    qint64 ContentSize() const { return FContent.Size(); }
    int ContentPieceCount() const;
    QByteArray ContentPiece(int AIndex) const;
    void ForEachContentPiece(const std::function<void(int, const QByteArray &)> &AStore) const;
    int SetCount() const { return FSetCount; }
    const std::vector<TClaimLink> &Links() const { return FLinks; }
    const std::vector<TClaimStamp> &Stamps() const { return FStamps; }

    // ---- the writers of the walk (each writes its segments through WriteSegment)
    void WriteSetHeader(int ASetNumber, int AClaimKind, const QString &APurpose, const QString &ATransType);
    // One HL; its id (the number of HL segments of the set, this one included). No parent: 0 or less.
    int WriteHL(int AParentID, const QString &ALevelCode, bool AHasChildren);
    void WriteBillingProviderLoop(const TBatchClaim &AClaim);
    void FillProviderSecondaryID(TREF &ARef, const TDataRow &AData, int APayerKey, int AProviderKey);
    // True when a patient level must follow; ASubscriberID gets the id of the HL "22" written.
    bool WriteSubscriberLoop(const TBatchClaim &AClaim, int AParentID, int &ASubscriberID);
    void WritePatientLoop(const TBatchClaim &AClaim);
    void WriteSetTrailer(int ASetNumber);
    void WriteProfessionalClaim(const TBatchClaim &AClaim, int ASetNumber);
    int WriteProfessionalLines(const TBatchClaim &AClaim);
    void WriteInstitutionalClaim(const TBatchClaim &AClaim, int ASetNumber, bool &ABillOutpatient);
    int WriteInstitutionalLines(const TBatchClaim &AClaim, bool AWithProcedureLines);
    // The claim's procedure codes as further service lines, numbered on from the lines written.
    void WriteProcedureLines(const TBatchClaim &AClaim);
    // Loop 2320 with 2330A and 2330B: the admission's other coverage, when it has one.
    void WriteOtherSubscriber(const TBatchClaim &AClaim, bool AInstitutional);
    QString BuildLineNumberSegment(int ALineNumber) const;
    QString BuildProcedureServiceLine(const QString &ACode);

    // ---- utilities
    // A HCPCS text as code and modifiers: a composite is split at ":", any other text keeps its letters and digits,
    // the first five the code, then pairs of modifiers.
    static THCPCS SplitHCPCS(const QString &AText);
    static QString GetFirstHICode(const QString &AText);
    static bool ParseREF(const QString &AText, QString &AREF01, QString &AREF02);
    // The revenue code of a procedure code without modifiers; empty when it has none.
    QString GetRevenueCode(const QString &ACode);
    QString GetProviderIDType(int APayerKey);
    void AddClaimLink(int AClaimKey, int ASetNumber, const QString &APurpose, const QString &ATransType);
    // Appends one segment record; the number of text bytes.
    int WriteSegment(const QString &AText);

    // Whether the sets follow a 5010 guide (the unit's version), as the last build decided.
    bool Is5010() const { return F5010; }

    struct TProviderRule;

private:
    class TClaimReader;
    int Walk(int AClaimKind);
    void ResetOutput();
    void WriteClaimLoops(const TBatchClaim &AClaim, int AClaimKind, int ASetNumber);
    void Emit(TX12DataSegment &ASegment);
    void EmitIfData(TX12DataSegment &ASegment);
    // Puts the transmission's separators on a segment made with the stored ones.
    void UseTransmissionSeparators(TX12DataSegment &ASegment) const;
    // A stored NM1, also one saved without its trailing empty elements.
    static void LoadStoredNM1(TNM1 &ANM1, const QString &AText);
    void WriteProviderLoop(const TBatchClaim &AClaim, const TProviderRule &ARule);
    void WriteProviderSegments(const TBatchClaim &AClaim, const TProviderRule &ARule);
    // CLM01 to CLM20 as the claim kind and version use them; refuses a claim without the required ones.
    void FillClaim(TCLM &ACLM, const TBatchClaim &AClaim, bool AInstitutional) const;
    // CLM02 is the sum of the charges of the lines sent (SV102, SV203): refuses the claim when its lines, in cents,
    // add up to another amount.
    void CheckLineTotal(const TBatchClaim &AClaim, qint64 ALineCents) const;
    // HI of a claim's diagnoses (without their points); ASplit: one segment each for the first three.
    void WriteDiagnoses(const TBatchClaim &AClaim, const QString &AText, bool ASplit);
    void WriteDiagnoses(const TBatchClaim &AClaim, THI &ADiagnoses, bool ASplit);   // read from the stored text
    // The payer's claim control number of a replacement or void, then the prior authorisation.
    void WriteClaimReferences(const TBatchClaim &AClaim, const TCLM &ACLM);
    const TDataRow *PayToProvider(int AProviderPK);
    // Names a provider in its NM1: by its NPI where the guide wants it (always in 5010; in 4010 when asked or when
    // nothing else is stored), else by the stored identifier; refuses the claim when it has neither. True when
    // the NM1 carries the NPI.
    bool IdentifyProvider(const TBatchClaim &AClaim, TNM1 &ANM1, const QString &AQualifier, const QString &ACode,
                          const QString &ANPI, const QString &AWho) const;
    // NM1 of a subscriber or payer: the type "1" and the qualifier ADefaultQualifier when none is stored.
    void WritePartyName(const QString &AEntity, const QString &AType, const QString &ALast, const QString &AFirst,
                        const QString &AQualifier, const QString &ADefaultQualifier, const QString &AID);
    // N3 and N4 of the six address columns (two lines, city, state, postal code, country), when there is a street
    // and a city; whether they were written.
    bool WriteAddress(const TDataRow &ARow, std::initializer_list<TColumnName> AColumns);
    // The REF with a provider's tax identification number (EI, or SY for an SSN); refuses when there is none.
    void WriteTaxId(const TBatchClaim &AClaim, const QString &AQualifier, const QString &ACode, const QString &AWho);
    // The billing or pay-to provider's number for the payer, when it has one.
    void WriteProviderSecondaryID(const TDataRow &AData, int APayerKey, int AProviderKey);
    QString BillingReference(int AProviderPK, int APayerKey);
    [[noreturn]] void Refuse(const TBatchClaim &AClaim, const QString &AWhat) const;
    // A day count stored as a number (or a QTY text); 0 for none; refuses anything else.
    double StoredDays(const TBatchClaim &AClaim, const QString &AText, const QString &AWhat) const;
    void RequireDate(const TBatchClaim &AClaim, const TDataRow &ARow, const TColumnName &AColumn,
                     const QString &AWhat) const;

    TSQLConnection &FConnection;
    TDataRow FReceiverUnit;
    bool F5010 = false;
    bool FInstitutional = false;
    TClaimFilter FFilter;
    int FClaimCount = 0;
    bool FOpened = false;
    std::unique_ptr<TClaimReader> FReader;   // opened by OpenClaims, taken by the next walk
    TContentSpool FContent;
    std::vector<TClaimLink> FLinks;
    std::vector<TClaimStamp> FStamps;
    int FSetCount = 0;
    int FSegmentsInSet = 0;
    int FHLInSet = 0;
    int FLXInClaim = 0;
    std::optional<QHash<QString, QString>> FRevenueCodes;
    QHash<int, QString> FProviderIDTypes;
    QHash<QPair<int, int>, QString> FBillingRefs;
    QHash<int, std::optional<TDataRow>> FPayToProviders;
    QHash<QString, QStringList> FProviderLoops;   // the segments of provider loops written, by rule and texts
    QString FProviderLoopKey;                     // a loop's key in FProviderLoops, its room made once
    QStringList *FRecording = nullptr;            // set: WriteSegment also keeps each segment here
    QString FSegmentText;                         // each emitted segment rendered here, its room made once
};

// The receiver units of the receiver :RECEIVERPK, each with its receiver's columns (what the set header and the
// copy into a new transmission read), by receiver unit key.
QStringList ReceiverUnitQueryText();
// One unit so read; empty when there is none.
TDataRow ReadReceiverUnit(TSQLConnection &AConnection, int AReceiverUnitPK);

// A stored patient signature source (CLM10, OI04) or special program code (CLM12) as the version sends it: empty
// when its guide does not know it (the lists are in X12ClaimSegments.h).
QString PatientSignatureSourceFor(const QString &AStored, bool A5010);
QString SpecialProgramCodeFor(const QString &AStored, bool A5010);

// A national drug code as the 837 sends it: eleven digits (5-4-2). A ten-digit code is padded by the form its
// hyphens show (4-4-2, 5-3-2 or 5-4-1); empty for any other text (ten digits without hyphens among them).
QString ElevenDigitNDC(const QString &ACode);

// Medicare Part A or B, by a claim filing indicator.
bool IsMedicareFiling(const QString &AFilingCode);

// The first claim filing indicator the columns of the row name (a coverage's own, else its plan's or payer's).
QString ClaimFilingCode(const TDataRow &ARow, std::initializer_list<TColumnName> AColumns);

// The stored form of one segment: its text as 16-bit little-endian code units, then a 16-bit zero.
void AppendSegmentRecord(QByteArray &AContent, const QString &AText);
// The segments of stored content, in order.
QStringList SegmentRecords(const QByteArray &AContent);
// The stored content of a transmission, piece by piece: its TRANSCONTENT, then its TRANSMISSIONCONTENT pieces.
void ReadContentPieces(TSQLConnection &AConnection, int ATransmissionPK, const QByteArray &AFirstPiece,
                       const std::function<void(const QByteArray &)> &AVisit);

// ---- saving a build, inside the caller's transaction on AConnection

// Stamps each claim with the submit date: a claim read unsent only while it is still unsent. The keys of the
// claims another build took meanwhile (nothing is stamped for them); empty when all were stamped.
std::vector<int> StampClaims(TSQLConnection &AConnection, const std::vector<TClaimStamp> &AStamps,
                             TDateTime ASubmitDate);
// Inserts the links of a build with the transmission's key.
void SaveClaimLinks(TSQLConnection &AConnection, int ATransmissionPK, const std::vector<TClaimLink> &ALinks);
// Replaces the TRANSMISSIONCONTENT pieces of the transmission with those of the build after its first, which the
// row's TRANSCONTENT takes.
void SaveContentPieces(TSQLConnection &AConnection, int ATransmissionPK, const TTransmissionBuilder &ABuilder);
// The message for claims another build took.
QString ClaimsTakenText(const std::vector<int> &AClaimKeys);
