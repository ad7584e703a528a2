#include "TTransmissionBuilder.h"

#include "TClaim.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "SQLQuery.h"
#include "TFileLogger.h"
#include "X12CommonSegments.h"
#include "X12EnvelopeSegments.h"
#include "X12NameSegments.h"
#include "TX12Provider.h"
#include "X12PatientSegments.h"

#include <QSysInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using x12::TrimControls;

// ---------------------------------------------------------------- TDataRow

TDataRow::TLayoutPtr TDataRow::LayoutOf(const TDataSet &ADataSet)
{
    auto layout = std::make_shared<TLayout>();
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        const QString name = ADataSet.Fields(i).FieldName();
        if (!layout->Exact.contains(name)) layout->Exact.insert(name, i);
        if (!layout->Index.contains(name.toUpper())) layout->Index.insert(name.toUpper(), i);
        layout->Names.push_back(name);
        layout->Types.push_back(ADataSet.Fields(i).DataType());
    }
    return layout;
}

TDataRow::TLayoutPtr TDataRow::RawLayoutOf(const TSQLQuery &AQuery)
{
    auto layout = std::const_pointer_cast<TLayout>(LayoutOf(AQuery));
    layout->Raw = true;
    return layout;
}

TDataRow TDataRow::Current(const TDataSet &ADataSet) { return Current(ADataSet, LayoutOf(ADataSet)); }

TDataRow TDataRow::Current(const TDataSet &ADataSet, const TLayoutPtr &ALayout)
{
    TDataRow row;
    row.FLayout = ALayout;
    row.FValues.reserve(ALayout->Types.size());
    for (int i = 0; i < ADataSet.FieldCount(); ++i) row.FValues.push_back(ADataSet.Fields(i).Value());
    return row;
}

TDataRow TDataRow::CurrentRaw(const TSQLQuery &AQuery, const TLayoutPtr &ALayout)
{
    TDataRow row;
    row.FLayout = ALayout;
    const int count = int(ALayout->Types.size());
    row.FValues.reserve(count);
    for (int i = 0; i < count; ++i) row.FValues.push_back(AQuery.RawValue(i));
    return row;
}

TDataRow TDataRow::View(const TSQLQuery &AQuery, const TLayoutPtr &ALayout)
{
    TDataRow row;
    row.FLayout = ALayout;
    row.FGeneration = ALayout->Generation;
    row.FView = true;
    const auto layout = std::const_pointer_cast<TLayout>(ALayout);
    layout->Source = &AQuery;
    layout->Statement = AQuery.RawStatement();
    return row;
}

namespace {
[[noreturn]] void ReadAfterMove() { throw EDatabaseError("The row was read after its query moved on"); }
} // namespace

inline sqlite3_stmt *TDataRow::Direct() const
{
    if (!FView) return nullptr;
    if (FGeneration != FLayout->Generation) [[unlikely]] ReadAfterMove();
    return FLayout->Statement;
}

QVariant TDataRow::Value(int AIndex) const
{
    if (!FView) return FValues[AIndex];
    if (FGeneration != FLayout->Generation) ReadAfterMove();
    return FLayout->Source->RawValue(AIndex);
}

std::vector<TDataRow> TDataRow::ReadAll(TSQLQuery &AQuery)
{
    std::vector<TDataRow> rows;
    if (!AQuery.Active()) return rows;
    const auto layout = LayoutOf(AQuery);
    for (; !AQuery.Eof(); AQuery.Next()) rows.push_back(Current(AQuery, layout));
    return rows;
}

int TDataRow::Find(const QString &AColumn) const
{
    // Most callers spell a column as the query does; the others are matched without regard to case.
    const int i = FLayout->Exact.value(AColumn, -1);
    return i >= 0 ? i : FLayout->Index.value(AColumn.toUpper(), -1);
}

namespace {
constexpr std::size_t LiteralSlots = 1024;
// Where a name's address is looked for first.
std::size_t LiteralSlot(const char *AName)
{
    return (quintptr(AName) * quintptr(0x9E3779B97F4A7C15ull)) >> (8 * sizeof(quintptr) - 10);
}
} // namespace

inline int TDataRow::IndexOf(const TColumnName &AColumn) const
{
    // A constant met before nearly always stands in its first slot: found there without a call.
    if (AColumn.FConstant && FLayout && !FLayout->Literals.empty())
        if (const auto &slot = FLayout->Literals[LiteralSlot(AColumn.FLiteral)]; slot.Name == AColumn.FLiteral)
            return slot.Column;
    return LookUp(AColumn);
}

int TDataRow::LookUp(const TColumnName &AColumn) const
{
    if (!FLayout) throw EDatabaseError(QString("Field '%1' not found").arg(AColumn.Text()));
    int i = -1;
    if (AColumn.FLiteral) {
        // A name met before is found by its address, not hashed; a pointer's spelling is compared too, since its
        // address may hold another name later (a constant's never does). A full table keeps what it holds and
        // looks the others up.
        constexpr std::size_t Slots = LiteralSlots;
        auto &table = FLayout->Literals;
        if (table.empty()) table.resize(Slots);
        std::size_t at = LiteralSlot(AColumn.FLiteral);
        for (std::size_t probes = 0; probes < Slots / 2 && table[at].Name; ++probes, at = (at + 1) % Slots)
            if (table[at].Name == AColumn.FLiteral) {
                if (AColumn.FConstant || qstrcmp(AColumn.FLiteral, table[at].Spelling.constData()) == 0)
                    return table[at].Column;
                break;
            }
        i = Find(AColumn.Text());
        if (i >= 0 && (!table[at].Name || table[at].Name == AColumn.FLiteral))
            table[at] = {AColumn.FLiteral, i, QByteArray(AColumn.FLiteral)};
    } else {
        i = Find(*AColumn.FText);
    }
    if (i < 0) throw EDatabaseError(QString("Field '%1' not found").arg(AColumn.Text()));
    return i;
}

QVariant TDataRow::Storage(int AIndex) const
{
    return FLayout->Raw ? ToStorage(FLayout->Types[AIndex], Value(AIndex)) : Value(AIndex);
}

bool TDataRow::Has(const TColumnName &AColumn) const { return FLayout && Find(AColumn.Text()) >= 0; }
namespace {
bool IsTextType(TFieldType AType) { return AType == ftString || AType == ftMemo || AType == ftUnknown; }

// The text of a statement's column when it is ASCII (the texts of claims are): no conversion but the widening.
// AKept is the column's text read last: the claims of a batch share most of their providers', payers' and
// receivers' values, which are then shared rather than made again.
const QString *AsciiText(sqlite3_value *ACell, QString &AKept)
{
    static const QString Empty(reinterpret_cast<const QChar *>(u""), 0);   // empty, not null
    if (sqlite3_value_type(ACell) != SQLITE_TEXT) return nullptr;
    const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(ACell));
    const int size = sqlite3_value_bytes(ACell);
    if (!utf8 || size == 0) return &Empty;
    if (AKept.size() == size) {
        // The kept text is ASCII, so bytes equal to it are too: compared and checked in one pass.
        const char16_t *kept = reinterpret_cast<const char16_t *>(AKept.constData());
        int at = 0;
#if defined(__SSE2__)
        // Eight at a time: the bytes widened to code units against the kept text's.
        for (; size - at >= 8; at += 8) {
            const __m128i bytes = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(utf8 + at)),
                                                    _mm_setzero_si128());
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(kept + at));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(bytes, units)) != 0xFFFF) break;
        }
#endif
        while (at < size && kept[at] == char16_t(uchar(utf8[at]))) ++at;
        if (at == size) return &AKept;
    }
    const QLatin1StringView text(utf8, size);
    if (!QtPrivate::isAscii(text)) return nullptr;
    AKept = text;
    return &AKept;
}
// A value of the current row of a statement: each statement call takes the connection's lock, a value's own calls
// do not (the connection is used on one thread).
sqlite3_value *Cell(sqlite3_stmt *AStatement, int AColumn) { return sqlite3_column_value(AStatement, AColumn); }
} // namespace

bool TDataRow::IsNull(const TColumnName &AColumn) const
{
    const int i = IndexOf(AColumn);
    if (sqlite3_stmt *statement = Direct()) {
        sqlite3_value *cell = Cell(statement, i);
        const int kind = sqlite3_value_type(cell);
        if (kind == SQLITE_NULL) return true;
        if (kind != SQLITE_TEXT || IsTextType(FLayout->Types[i]) || FLayout->Types[i] == ftBlob) return false;
        // Text in a column of another type: NULL when blank, as below; plain ASCII is looked at byte by byte.
        const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(cell));
        const QLatin1StringView text(utf8, utf8 ? sqlite3_value_bytes(cell) : 0);
        if (QtPrivate::isAscii(text))
            return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    }
    const QVariant value = Value(i);
    if (!FLayout->Raw) return !value.isValid();
    if (!value.isValid() || value.isNull()) return true;
    // As ToStorage reads it, without parsing a date: empty text is NULL for every type but text.
    const TFieldType type = FLayout->Types[i];
    return value.typeId() == QMetaType::QString && type != ftString && type != ftMemo && type != ftBlob
           && type != ftUnknown && QStringView(*static_cast<const QString *>(value.constData())).trimmed().isEmpty();
}

QString TDataRow::Text(const TColumnName &AColumn) const
{
    const int i = IndexOf(AColumn);
    const TFieldType type = FLayout->Types[i];
    if (!FLayout->Raw) return StorageToString(type, Value(i));
    if (sqlite3_stmt *statement = Direct()) {
        sqlite3_value *cell = Cell(statement, i);
        if (sqlite3_value_type(cell) == SQLITE_NULL) return QString();
        if (IsTextType(type))
            if (const QString *text = AsciiText(cell, FLayout->Kept(i))) return *text;
    }
    // Text read raw is its own storage.
    const QVariant value = Value(i);
    if ((type == ftString || type == ftMemo || type == ftUnknown) && value.typeId() == QMetaType::QString
        && !value.isNull())
        return *static_cast<const QString *>(value.constData());
    return StorageToString(type, ToStorage(type, value));
}

int TDataRow::Int(const TColumnName &AColumn) const
{
    const int i = IndexOf(AColumn);
    if (!FLayout->Raw) return int(StorageToInt64(FLayout->Types[i], Value(i)));
    if (sqlite3_stmt *statement = Direct(); statement && FLayout->Types[i] == ftInteger)
        if (sqlite3_value *cell = Cell(statement, i); sqlite3_value_type(cell) == SQLITE_INTEGER)
            return int(sqlite3_value_int64(cell));
    const QVariant value = Value(i);
    if (FLayout->Types[i] == ftInteger && value.typeId() == QMetaType::LongLong) return int(value.toLongLong());
    return int(StorageToInt64(FLayout->Types[i], ToStorage(FLayout->Types[i], value)));
}

TDateTime TDataRow::Date(const TColumnName &AColumn) const
{
    const int i = IndexOf(AColumn);
    if (sqlite3_stmt *statement = Direct(); statement && FLayout->Types[i] == ftDateTime) {
        sqlite3_value *cell = Cell(statement, i);
        switch (sqlite3_value_type(cell)) {
        case SQLITE_NULL: return 0;
        case SQLITE_INTEGER: case SQLITE_FLOAT: return sqlite3_value_double(cell);
        default:
            if (const QString *text = AsciiText(cell, FLayout->Kept(i))) {
                // The column's text read last, shared, is the date parsed last (the kept date holds it).
                auto &[keptText, keptDate] = FLayout->KeptDate(i);
                if (!keptText.isNull() && keptText.isSharedWith(*text)) return keptDate;
                if (text->trimmed().isEmpty()) return 0;
                if (TDateTime d = 0; TryParseDbDateTime(*text, d)) {
                    keptText = *text;
                    keptDate = d;
                    return d;
                }
            }
        }
    }
    return StorageToDateTime(FLayout->Types[i], Storage(i));
}

Currency TDataRow::Money(const TColumnName &AColumn) const
{
    const int i = IndexOf(AColumn);
    if (sqlite3_stmt *statement = Direct(); statement && FLayout->Types[i] == ftCurrency) {
        sqlite3_value *cell = Cell(statement, i);
        switch (sqlite3_value_type(cell)) {
        case SQLITE_NULL: return Currency();
        case SQLITE_INTEGER: return Currency::FromRaw(sqlite3_value_int64(cell) * 10000);
        case SQLITE_FLOAT: return Currency::FromDouble(sqlite3_value_double(cell));
        default: break;
        }
    }
    return StorageToCurrency(FLayout->Types[i], Storage(i));
}

QByteArray TDataRow::Bytes(const TColumnName &AColumn) const
{
    const int i = IndexOf(AColumn);
    return StorageToBytes(FLayout->Types[i], Storage(i));
}

// ---------------------------------------------------------------- stored content

void AppendSegmentRecord(QByteArray &AContent, const QString &AText)
{
    const qsizetype at = AContent.size();
    AContent.resize(at + 2 * AText.size() + 2);
    char *p = AContent.data() + at;
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        // The record's code units are the text's own.
        std::memcpy(p, AText.constData(), 2 * AText.size());
        p += 2 * AText.size();
    } else {
        for (QChar c : AText) {
            *p++ = char(c.unicode() & 0xFF);
            *p++ = char(c.unicode() >> 8);
        }
    }
    *p++ = 0;
    *p = 0;
}

QStringList SegmentRecords(const QByteArray &AContent)
{
    QStringList segments;
    QString current;
    for (qsizetype i = 0; i + 1 < AContent.size(); i += 2) {
        const char16_t unit = char16_t(uchar(AContent[i]) | (uchar(AContent[i + 1]) << 8));
        if (unit == 0) {
            segments << current;
            current.clear();
        } else {
            current += QChar(unit);
        }
    }
    return segments;
}

// ---------------------------------------------------------------- the spool

TContentSpool::TContentSpool() = default;
TContentSpool::~TContentSpool() = default;

void TContentSpool::Clear()
{
    FBuffer.resize(0);
    FFile.reset();
    FFileSize = 0;
}

void TContentSpool::Append(const QString &ASegment)
{
    AppendSegmentRecord(FBuffer, ASegment);
    if (FBuffer.size() >= ContentPieceBytes) Spill();
}

void TContentSpool::Spill()
{
    if (!FFile) {
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open())
            throw ETransmissionError(QString("The transmission cannot be built: no temporary file (%1).").arg(file->errorString()));
        FFile = std::move(file);
    }
    if (FFile->write(FBuffer) != FBuffer.size())
        throw ETransmissionError(QString("The transmission cannot be built: %1").arg(FFile->errorString()));
    FFileSize += FBuffer.size();
    FBuffer.resize(0);
}

void TContentSpool::ForEachPiece(qint64 APieceBytes, const std::function<void(const QByteArray &)> &AVisit) const
{
    QByteArray piece;
    const auto take = [&](const char *data, qint64 size) {
        while (size > 0) {
            const qint64 n = std::min(size, APieceBytes - piece.size());
            piece.append(data, n);
            data += n;
            size -= n;
            if (piece.size() == APieceBytes) {
                AVisit(piece);
                piece.resize(0);
            }
        }
    };
    if (FFile) {
        if (!FFile->seek(0)) throw ETransmissionError("The built transmission cannot be read back.");
        QByteArray block;
        for (qint64 left = FFileSize; left > 0; left -= block.size()) {
            block = FFile->read(std::min<qint64>(left, APieceBytes));
            if (block.isEmpty()) throw ETransmissionError("The built transmission cannot be read back.");
            // Blocks are read at piece boundaries: a whole one is a piece as it stands, not copied into one.
            if (piece.isEmpty() && block.size() == APieceBytes) AVisit(block);
            else take(block.constData(), block.size());
        }
        FFile->seek(FFileSize);
    }
    take(FBuffer.constData(), FBuffer.size());
    if (!piece.isEmpty()) AVisit(piece);
}

QByteArray TContentSpool::All() const
{
    QByteArray all;
    all.reserve(Size());
    ForEachPiece(ContentPieceBytes, [&](const QByteArray &piece) { all += piece; });
    return all;
}

int TTransmissionBuilder::ContentPieceCount() const
{
    return int((FContent.Size() + ContentPieceBytes - 1) / ContentPieceBytes);
}

QByteArray TContentSpool::Read(qint64 AOffset, qint64 ASize) const
{
    QByteArray out;
    if (FFile && AOffset < FFileSize) {
        if (!FFile->seek(AOffset)) throw ETransmissionError("The built transmission cannot be read back.");
        out = FFile->read(std::min(ASize, FFileSize - AOffset));
        FFile->seek(FFileSize);
    }
    const qint64 from = std::max<qint64>(0, AOffset + out.size() - FFileSize);
    if (out.size() < ASize && from < FBuffer.size()) out += FBuffer.mid(from, ASize - out.size());
    return out;
}

QByteArray TTransmissionBuilder::ContentPiece(int AIndex) const
{
    return FContent.Read(qint64(AIndex) * ContentPieceBytes, ContentPieceBytes);
}

void TTransmissionBuilder::ForEachContentPiece(const std::function<void(int, const QByteArray &)> &AStore) const
{
    int index = 0;
    FContent.ForEachPiece(ContentPieceBytes, [&](const QByteArray &piece) { AStore(index++, piece); });
}

// ---------------------------------------------------------------- the claim query

namespace {

// Source and alias of each column of the claim query.
const char *const ClaimColumns[][2] = {
    {"PCLAIM.PCLAIMPK", "PCLAIMPK"}, {"PCLAIM.TRANSACTIONPK", "TRANSACTIONPK"},
    {"PCLAIM.INSURANCEPLANPK", "INSURANCEPLANPK"}, {"PCLAIM.CLAIMID", "CLAIMID"},
    {"PCLAIM.CLAIMAMOUNT", "CLAIMAMOUNT"}, {"PCLAIM.SERVICELOCATION", "SERVICELOCATION"},
    {"PCLAIM.CLAIMTYPE", "CLAIMTYPE"}, {"PCLAIM.PROVIDERSIGNATURE", "PROVIDERSIGNATURE"},
    {"PCLAIM.PROVIDERACCEPTCODE", "PROVIDERACCEPTCODE"}, {"PCLAIM.CLAIMDATE", "CLAIMDATE"},
    {"PCLAIM.SUBMITDATE", "SUBMITDATE"}, {"PCLAIM.PANUM", "PANUM"}, {"PCLAIM.PATYPE", "PATYPE"},
    {"PCLAIM.BENIFITSASSIGNMENT", "BENIFITSASSIGNMENT"}, {"PCLAIM.INFORELEASECODE", "INFORELEASECODE"},
    {"PCLAIM.PATSIGNATURESOURCE", "PATSIGNATURESOURCE"}, {"PCLAIM.RELATEDCAUSES", "RELATEDCAUSES"},
    {"PCLAIM.SPECIALPROGRAMCODE", "SPECIALPROGRAMCODE"}, {"PCLAIM.PARTICIPATIONAGREE", "PARTICIPATIONAGREE"},
    {"PCLAIM.DELAYREASON", "DELAYREASON"}, {"PCLAIM.ORDERDATE", "ORDERDATE"},
    {"PCLAIM.INITIALTREATDATE", "INITIALTREATDATE"}, {"PCLAIM.REFERRALDATE", "REFERRALDATE"},
    {"PCLAIM.DATELASTSEEN", "DATELASTSEEN"}, {"PCLAIM.DATEONSET", "DATEONSET"},
    {"PCLAIM.DATESIMILARONSET", "DATESIMILARONSET"}, {"PCLAIM.DATEACCUTEMANIFEST", "DATEACCUTEMANIFEST"},
    {"PCLAIM.DATEACCIDENT", "DATEACCIDENT"}, {"PCLAIM.DATELASTPERIOD", "DATELASTPERIOD"},
    {"PCLAIM.DATELASTXRAY", "DATELASTXRAY"}, {"PCLAIM.DATEESTDOB", "DATEESTDOB"},
    {"PCLAIM.DATEHEARVISPRESC", "DATEHEARVISPRESC"}, {"PCLAIM.DATEDISBEGIN", "DATEDISBEGIN"},
    {"PCLAIM.DATEDISEND", "DATEDISEND"}, {"PCLAIM.DATELASTWORK", "DATELASTWORK"},
    {"PCLAIM.DATECANWORK", "DATECANWORK"}, {"PCLAIM.ADMITDATE", "ADMITDATE"},
    {"PCLAIM.DISCHARGEDATE", "DISCHARGEDATE"}, {"PCLAIM.DATEASSUMEDCARE", "DATEASSUMEDCARE"},
    {"PCLAIM.DATERELINQCARE", "DATERELINQCARE"}, {"PCLAIM.REPORTTYPE", "REPORTTYPE"},
    {"PCLAIM.REPORTTRANS", "REPORTTRANS"}, {"PCLAIM.REPIDCODEQUAL", "REPIDCODEQUAL"},
    {"PCLAIM.REPORTIDCODE", "REPORTIDCODE"}, {"PCLAIM.REFP_NM1", "REFP_NM1"}, {"PCLAIM.REFP_PRV", "REFP_PRV"},
    {"PCLAIM.REFP_REF", "REFP_REF"}, {"PCLAIM.REFP_NPI", "REFP_NPI"}, {"PCLAIM.RENP_NM1", "RENP_NM1"},
    {"PCLAIM.RENP_PRV", "RENP_PRV"}, {"PCLAIM.RENP_REF", "RENP_REF"}, {"PCLAIM.RENP_NPI", "RENP_NPI"},
    {"PCLAIM.PSP_NM1", "PSP_NM1"}, {"PCLAIM.PSP_REF", "PSP_REF"}, {"PCLAIM.SFL_NM1", "SFL_NM1"},
    {"PCLAIM.SFL_N3", "SFL_N3"}, {"PCLAIM.SFL_N4", "SFL_N4"}, {"PCLAIM.SFL_REF", "SFL_REF"},
    {"PCLAIM.SFL_NPI", "SFL_NPI"}, {"PCLAIM.SUPP_NM1", "SUPP_NM1"}, {"PCLAIM.SUPP_REF", "SUPP_REF"},
    {"PCLAIM.SUPP_NPI", "SUPP_NPI"}, {"PCLAIM.CLAIMNOTEREFCODE", "CLAIMNOTEREFCODE"},
    {"PCLAIM.CLAIMNOTE", "CLAIMNOTE"}, {"PCLAIM.PATIENTPAID", "PATIENTPAID"},
    {"PCLAIM.PURCHASEDSERVICEAMOUNT", "PURCHASEDSERVICEAMOUNT"}, {"PCLAIM.DIAGCODES", "DIAGCODES"},
    {"PCLAIM.CLAIMCODES", "CLAIMCODES"}, {"PCLAIM.OTHERDIAGS", "OTHERDIAGS"},
    {"PCLAIM.PRINCIPALPROC", "PRINCIPALPROC"}, {"PCLAIM.OTHERPROC", "OTHERPROC"},
    {"PCLAIM.PRINCIPALPROCDATE", "PRINCIAPALPROCDATE"}, {"PCLAIM.CA", "CA"}, {"PCLAIM.LA", "LA"},
    {"PCLAIM.CD", "CD"}, {"PCLAIM.NA", "NA"}, {"PCLAIM.OCCURRENCESPAN", "OCCURRENCESPAN"},
    {"PCLAIM.OCCURRENCEDATE", "OCCURRENCEDATE"}, {"PCLAIM.VALUECODES", "VALUECODES"},
    {"PCLAIM.CONDITIONCODES", "CONDITIONCODES"}, {"PCLAIM.TREATMENTCODES", "TREATMENTCODES"},
    {"PCLAIM.STATEMENTFROM", "STATEMENTFROM"}, {"PCLAIM.STATEMENTTO", "STATEMENTTO"},
    {"PCLAIM.X12TYPE", "X12TYPE"}, {"PCLAIM.ExportPrimaryDiagWithAdditional", "ExportPrimaryDiagWithAdditional"},
    {"PCLAIM.OutpatientProcedureAsLineItem", "OutpatientProcedureAsLineItem"},
    {"PCLAIM.ExportHCPCS", "ExportHCPCS"}, {"PCLAIM.PayerControlNumber", "PayerControlNumber"},
    {"PCLAIM.ICD10", "ICD10"},
    {"TX.ADMISSIONPK", "ADMISSIONPK"}, {"TX.BILLINGPROVIDERPK", "BILLINGPROVIDERPK"},
    {"TX.PAYTOPROVIDERPK", "PAYTOPROVIDERPK"}, {"PCLAIM.POA", "POA"}, {"BILLINGPROVIDER.BILLINGPROVIDERID", "BILLINGPROVIDERID"},
    {"BILLINGPROVIDER.LASTORGNAME", "BPLASTORGNAME"}, {"BILLINGPROVIDER.FNAME", "BPFNAME"},
    {"BILLINGPROVIDER.MNAME", "BPPROVMNAME"}, {"BILLINGPROVIDER.ENTITYTYPEQUALIFIER", "BPENTITYTYPEQUALIFIER"},
    {"BILLINGPROVIDER.ENTITYIDCODE", "BPENTITYIDCODE"}, {"BILLINGPROVIDER.IDCODE", "BPIDCODE"},
    {"BILLINGPROVIDER.IDCODEQUALIFIER", "BPIDCODEQUALIFIER"}, {"BILLINGPROVIDER.ADD1", "BPADD1"},
    {"BILLINGPROVIDER.ADD2", "BPADD2"}, {"BILLINGPROVIDER.CITY", "BPCITY"}, {"BILLINGPROVIDER.STATE", "BPSTATE"},
    {"BILLINGPROVIDER.POSTALCODE", "BPPOSTALCODE"}, {"BILLINGPROVIDER.COUNTRYCODE", "BPCOUNTRYCODE"},
    {"BILLINGPROVIDER.MEDICARENUMBER", "MEDICARENUMBER"}, {"BILLINGPROVIDER.MEDICAIDNUMBER", "MEDICAIDNUMBER"},
    {"BILLINGPROVIDER.BSNUMBER", "BSNUMBER"}, {"BILLINGPROVIDER.BCNUMBER", "BCNUMBER"},
    {"BILLINGPROVIDER.UPIN", "UPIN"}, {"BILLINGPROVIDER.CHAMPUSNUMBER", "CHAMPUSNUMBER"},
    {"BILLINGPROVIDER.NPI", "BILLPROVNPI"}, {"INSURANCEHISTORY.INSURANCEHISTORYPK", "INSURANCEHISTORYPK"},
    {"ADMISSION.PREGNENT", "PREGNENT"}, {"ADMISSION.WEIGHT", "WEIGHT"}, {"ADMISSION.InPatient", "InPatient"},
    {"INSURANCEHISTORY.PATIENTPK", "PATIENTPK"}, {"INSURANCEHISTORY.GROUPNO", "GROUPNO"},
    {"INSURANCEHISTORY.GROUPNAME", "GROUPNAME"}, {"INSURANCEHISTORY.INSURANCESEQUENCE", "INSURANCESEQUENCE"},
    {"INSURANCEHISTORY.FILINGCODE", "FILINGCODE"}, {"INSURANCEHISTORY.INSURANCETYPE", "INSURANCETYPE"},
    {"INSURANCEHISTORY.PATIENTNO", "PATIENTNO"}, {"INSURANCEHISTORY.PRIMARYIDQUALIFIER", "PRIMARYIDQUALIFIER"},
    {"INSURANCEHISTORY.PRIMARYID", "PRIMARYID"},
    {"INSURANCEHISTORY.ENTITYTYPEQUALIFIER", "SBRENTITYTYPEQUALIFIER"},
    {"INSURANCEHISTORY.ENTITYIDCODE", "SBRENTITYIDCODE"}, {"INSURANCEHISTORY.PRIMARYLAST", "PRIMARYLAST"},
    {"INSURANCEHISTORY.PRIMARYFIRST", "PRIMARYFIRST"}, {"INSURANCEHISTORY.PRIMARYADD1", "PRIMARYADD1"},
    {"INSURANCEHISTORY.PRIMARYADD2", "PRIMARYADD2"}, {"INSURANCEHISTORY.PRIMARYCITY", "PRIMARYCITY"},
    {"INSURANCEHISTORY.PRIMARYSTATE", "PRIMARYSTATE"}, {"INSURANCEHISTORY.PRIMARYZIP", "PRIMARYZIP"},
    {"INSURANCEHISTORY.PRIMARYCOUNTRY", "PRIMARYCOUNTRY"}, {"INSURANCEHISTORY.RELATIONSHIPPK", "RELATIONSHIPPK"},
    {"INSURANCEHISTORY.INSURANCEPLANPK", "HIST_INSURANCEPLANPK"}, {"RELATIONSHIP.EDIID", "RELATIONSHIPID"},
    {"PATIENT.LNAME", "PATIENTLNAME"}, {"PATIENT.FNAME", "PATIENTFNAME"}, {"PATIENT.MNAME", "PATIENTMNAME"},
    {"PATIENT.GENDER", "PATIENTGENDER"}, {"PATIENT.ADD1", "PATIENTADD1"}, {"PATIENT.ADD2", "PATIENTADD2"},
    {"PATIENT.CITY", "PATIENTCITY"}, {"PATIENT.STATE", "PATIENTSTATE"}, {"PATIENT.POSTCODE", "PATIENTZIP"},
    {"PATIENT.COUNTRY", "PATIENTCOUNTRY"}, {"PATIENT.DOB", "PATIENTDOB"}, {"PATIENT.DOD", "PATIENTDOD"},
    {"INSURANCEPLAN.DESCRIPT", "INS_LASTORGNAME"}, {"INSURANCEPLAN.ENTITYTYPEQUALIFIER", "INS_ENTITYTYPEQUALIFIER"},
    {"INSURANCEPLAN.ENTITYIDCODE", "INS_ENTITYIDCODE"}, {"INSURANCEPLAN.IDCODEQUALIFIER", "INS_IDCODEQUALIFIER"},
    {"INSURANCEPLAN.IDCODE", "INS_IDCODE"}, {"INSURANCEPLAN.INSURANCEPK", "INSURANCEPK"},
    {"INSURANCE.BILLINGADD1", "BILLINGADD1"}, {"INSURANCE.BILLINGADD2", "BILLINGADD2"},
    {"INSURANCE.BILLINGCITY", "BILLINGCITY"}, {"INSURANCE.BILLINGSTATE", "BILLINGSTATE"},
    {"INSURANCE.BILLINGZIP", "BILLINGZIP"}, {"INSURANCE.BILLINGCOUNTRY", "BILLINGCOUNTRY"},
    {"INSURANCE.PROVIDERIDTYPE", "PROVIDERIDTYPE"}, {"INSURANCERECEIVER.INSURANCERECEIVERPK", "INSURANCERECEIVERPK"},
    {"INSURANCERECEIVER.RECEIVERPK", "RECEIVERPK"}, {"RECEIVER.ENTITYTYPEQUALIFIER", "REC_ENTITYTYPEQULIFIER"},
    {"RECEIVER.ENTITYIDCODE", "REC_ENTITYIDCODE"}, {"RECEIVER.IDCODEQUALIFIER", "REC_IDCODEQUALIFIER"},
    {"RECEIVER.IDCODE", "REC_IDCODE"}, {"RECEIVER.RECEIVERNAME", "RECEIVERNAME"},
    // the stored reference of the billing provider for the payer, behind INSPROVIDERID
    {"BILLINGREF.X12REF", "BILLINGREF_X12REF"},
    // the admission's other coverage (loops 2320 and 2330)
    {"SECHIST.INSURANCEHISTORYPK", "SEC_INSURANCEHISTORYPK"}, {"SECHIST.INSURANCESEQUENCE", "SEC_SEQUENCE"},
    {"SECHIST.GROUPNO", "SEC_GROUPNO"}, {"SECHIST.GROUPNAME", "SEC_GROUPNAME"},
    {"SECHIST.FILINGCODE", "SEC_FILINGCODE"}, {"SECHIST.PRIMARYLAST", "SEC_LAST"},
    {"SECHIST.PRIMARYFIRST", "SEC_FIRST"}, {"SECHIST.PRIMARYIDQUALIFIER", "SEC_IDQUALIFIER"},
    {"SECHIST.PRIMARYID", "SEC_ID"}, {"SECHIST.ENTITYTYPEQUALIFIER", "SEC_ENTITYTYPEQUALIFIER"},
    {"SECHIST.PRIMARYADD1", "SEC_ADD1"}, {"SECHIST.PRIMARYADD2", "SEC_ADD2"}, {"SECHIST.PRIMARYCITY", "SEC_CITY"},
    {"SECHIST.PRIMARYSTATE", "SEC_STATE"}, {"SECHIST.PRIMARYZIP", "SEC_ZIP"},
    {"SECHIST.PRIMARYCOUNTRY", "SEC_COUNTRY"}, {"SECHIST.ASSIGNBENEFITS", "SEC_ASSIGNBENEFITS"},
    {"SECHIST.INFORELEASECODE", "SEC_INFORELEASE"}, {"SECHIST.INSURANCETYPE", "SEC_INSURANCETYPE"}, {"SECREL.EDIID", "SEC_RELATIONSHIPID"},
    {"SECPLAN.DESCRIPT", "SEC_PAYERNAME"}, {"SECPLAN.IDCODEQUALIFIER", "SEC_PAYERIDQUALIFIER"},
    {"SECPLAN.IDCODE", "SEC_PAYERID"}, {"SECPLAN.FILINGCODE", "SEC_PLANFILINGCODE"},
    // the claim filing indicator of the plan and of the payer, for a coverage that does not name its own
    {"INSURANCEPLAN.FILINGCODE", "PLAN_FILINGCODE"}, {"INSURANCE.FILINGCODE", "INS_FILINGCODE"},
};

const char *const LineColumns[][2] = {
    {"SERVICEPCLAIM.PCLAIMPK", "PCLAIMPK"}, {"SERVICEPCLAIM.SERVICEPCLAIMPK", "SERVICEPCLAIMPK"},
    {"SERVICEPCLAIM.SERVICEDATE", "SERVICEDATE"}, {"SERVICEPCLAIM.PROCEDUREID", "PROCEDUREID"},
    {"SERVICEPCLAIM.QUANTITY", "QUANTITY"}, {"SERVICEPCLAIM.UNITCOST", "UNITCOST"},
    {"SERVICEPCLAIM.AMTCLAIMED", "AMTCLAIMED"}, {"SERVICEPCLAIM.AMTPAID", "AMTPAID"},
    {"SERVICEPCLAIM.TAXAMOUNT", "TAXAMOUNT"}, {"SERVICEPCLAIM.CLAIMLINENO", "CLAIMLINENO"},
    {"SERVICEPCLAIM.MEASUREMENTCODE", "MEASUREMENTCODE"}, {"SERVICEPCLAIM.FACILITYCODE", "SERVICEFACILITYCODE"},
    {"SERVICEPCLAIM.DIAGCODEPOINTER", "DIAGCODEPOINTER"}, {"SERVICEPCLAIM.EMERGENCY", "EMERGENCY"},
    {"SERVICEPCLAIM.EPSDT", "EPSDT"}, {"SERVICEPCLAIM.FAMILYPLANNING", "FAMILYPLANNING"},
    {"SERVICEPCLAIM.COPAYSTATUS", "COPAYSTATUS"}, {"SERVICEPCLAIM.ANESTHESIAMODUNITS", "ANESTHESIAMODUNITS"},
    {"SERVICEPCLAIM.DIAGPRECEDENCE", "DIAGPRECEDENCE"}, {"SERVICEPCLAIM.LINENOTEREFCODE", "LINENOTEREFCODE"},
    {"SERVICEPCLAIM.LINENOTE", "LINENOTE"}, {"SERVICEPCLAIM.REVENUECODE", "REVENUECODE"},
    {"SERVICEPCLAIM.SERVICEEVENTPK", "SERIVICEEVENTPK"}, {"SERVICEPCLAIM.HCPCS", "HCPCS"},
    {"SERVICEEVENT.SERVICEEVENTPK", "EVENTPK"}, {"SERVICEEVENT.CODESETPK", "CODESETPK"},
    {"SERVICEEVENT.LINEITEMTYPE", "LINEITEMTYPE"}, {"SERVICEEVENT.REVENUECODE", "EVENTREVENUECODE"},
    {"CODESET.CODESETPK", "CODESETROWPK"}, {"CODESET.CODETYPEPK", "CODETYPEPK"}, {"CODESET.CODEID", "CODEID"},
    {"CODESET.IIDQUAL", "IIDQUAL"}, {"CODESET.PIDQUAL", "PIDQUAL"}, {"CODESET.MOD1", "MOD1"},
    {"CODESET.MOD2", "MOD2"}, {"CODESET.MOD3", "MOD3"}, {"CODESET.MOD4", "MOD4"},
    {"CODETYPE.CODETYPEPK", "CODETYPEROWPK"},
};

template <std::size_t N> QString SelectList(const char *const (&columns)[N][2])
{
    QStringList items;
    for (const auto &c : columns) items << QString("%1 %2").arg(c[0], c[1]);
    return "SELECT " + items.join(", ");
}

// The payer identifier types that name a column of the billing provider; any other type uses the stored
// reference of the provider and payer.
const struct
{
    const char *Type;
    TColumnName Column;
} ProviderNumberColumns[] = {{"1A", "BCNUMBER"},       {"1B", "BSNUMBER"}, {"1C", "MEDICARENUMBER"},
                             {"1D", "MEDICAIDNUMBER"}, {"1G", "UPIN"},     {"1H", "CHAMPUSNUMBER"}};

// The identifier of the billing provider that the claim's payer expects, by the payer's identifier type.
QString InsuranceProviderID(const TDataRow &row)
{
    const QString type = row.Text("PROVIDERIDTYPE");
    for (const auto &c : ProviderNumberColumns)
        if (type == QLatin1String(c.Type)) return row.Text(c.Column);
    return row.IsNull("BILLINGREF_X12REF") ? QString("ZZ") : row.Text("BILLINGREF_X12REF");
}

// NULL before any value, as the database that the queries were written for sorts them.
int CompareNullFirst(const TDataRow &a, const TDataRow &b, const TColumnName &column, bool asText)
{
    const bool an = a.IsNull(column), bn = b.IsNull(column);
    if (an || bn) return int(bn) - int(an);
    if (asText) return a.Text(column).compare(b.Text(column), Qt::CaseInsensitive);
    const int x = a.Int(column), y = b.Int(column);
    return x < y ? -1 : x > y ? 1 : 0;
}

// Line order: LINEITEMTYPE, the service event's revenue code, then the claim's own line order; as LineBefore sorts,
// NULL first (the embedded engine's own order).
const char *const LineOrderText = "SERVICEEVENT.LINEITEMTYPE, SERVICEEVENT.REVENUECODE COLLATE NOCASE, "
                                  "SERVICEPCLAIM.CLAIMLINENO, SERVICEPCLAIM.SERVICEPCLAIMPK";

bool LineBefore(const TDataRow &a, const TDataRow &b)
{
    if (int c = CompareNullFirst(a, b, "LINEITEMTYPE", false)) return c < 0;
    if (int c = CompareNullFirst(a, b, "EVENTREVENUECODE", true)) return c < 0;
    if (int c = CompareNullFirst(a, b, "CLAIMLINENO", false)) return c < 0;
    return a.Int("SERVICEPCLAIMPK") < b.Int("SERVICEPCLAIMPK");
}

// Binds every value; the parameter list is read from the statement once, not once per value.
void BindAll(TSQLQuery &query, const TParamValues &values)
{
    TParams &params = query.Params();
    for (const auto &[name, value] : values) params.ParamByName(name).SetValue(value);
}

} // namespace


QStringList TTransmissionBuilder::ClaimSourceText(const TClaimFilter &AFilter, TParamValues &AParams)
{
    QStringList sql = {
        "FROM PCLAIM",
        "Inner Join TX On PCLAIM.TRANSACTIONPK=TX.TRANSACTIONPK ",
        "Inner Join ADMISSION On TX.ADMISSIONPK=ADMISSION.ADMISSIONPK",
        // The claim's own coverage: the patient's coverage row of the plan stored on the claim (the admission's
        // primary or secondary one first); a claim without a plan is the admission's primary coverage's.
        "Inner Join INSURANCEHISTORY On INSURANCEHISTORY.INSURANCEHISTORYPK=" + ClaimCoverageKeyText(),
        "Inner Join PATIENT On INSURANCEHISTORY.PATIENTPK=PATIENT.PATIENTPK",
        "Inner Join RELATIONSHIP On INSURANCEHISTORY.RELATIONSHIPPK=RELATIONSHIP.RELATIONSHIPPK ",
        "Inner Join INSURANCEPLAN On INSURANCEHISTORY.INSURANCEPLANPK=INSURANCEPLAN.INSURANCEPLANPK",
        "Inner Join INSURANCE On INSURANCEPLAN.INSURANCEPK=INSURANCE.INSURANCEPK ",
        "Inner Join INSURANCERECEIVER On INSURANCE.INSURANCEPK=INSURANCERECEIVER.INSURANCEPK",
        "Inner Join RECEIVER On INSURANCERECEIVER.RECEIVERPK=RECEIVER.RECEIVERPK ",
        "Inner Join BILLINGPROVIDER On TX.BILLINGPROVIDERPK=BILLINGPROVIDER.BILLINGPROVIDERPK",
        "Left Join INSURANCEBILLINGREF BILLINGREF On BILLINGREF.BILLINGPROVIDERPK=TX.BILLINGPROVIDERPK "
        "And BILLINGREF.INSURANCEPK=INSURANCE.INSURANCEPK",
        // the admission's other coverage: its secondary for a claim to its primary, else its primary
        "Left Join INSURANCEHISTORY SECHIST On SECHIST.INSURANCEHISTORYPK=CASE WHEN "
        "INSURANCEHISTORY.INSURANCEHISTORYPK=ADMISSION.INSURANCEHISTORYPK THEN ADMISSION.SECINSURANCEPK ELSE "
        "ADMISSION.INSURANCEHISTORYPK END And SECHIST.INSURANCEHISTORYPK<>INSURANCEHISTORY.INSURANCEHISTORYPK",
        "Left Join RELATIONSHIP SECREL On SECREL.RELATIONSHIPPK=SECHIST.RELATIONSHIPPK",
        "Left Join INSURANCEPLAN SECPLAN On SECPLAN.INSURANCEPLANPK=SECHIST.INSURANCEPLANPK",
        "Where BILLINGPROVIDER.BILLINGPROVIDERPK=:BILLINGPROVIDERPK",
        "AND INSURANCERECEIVER.RECEIVERPK=:RECEIVERPK",
        "AND PCLAIM.X12TYPE=:X12TYPE",
        "AND INSURANCE.INVOICEPAYER='F'",
        "AND INSURANCE.SELFPAY<>'T'",
        // a voided claim is never sent
        "AND Coalesce(PCLAIM.VOIDED, 'F')<>'T'",
    };
    AParams = {{"BILLINGPROVIDERPK", AFilter.BillingProviderPK},
               {"RECEIVERPK", AFilter.ReceiverPK},
               {"X12TYPE", AFilter.X12Type}};
    if (AFilter.TransmissionPK > 0) {
        sql << " AND PCLAIM.PCLAIMPK IN (SELECT PCLAIMTRANSMISSION.PCLAIMPK FROM PCLAIMTRANSMISSION WHERE "
               "PCLAIMTRANSMISSION.TRANSMISSIONPK=:TRANSMISSIONPK) ";
        AParams.push_back({"TRANSMISSIONPK", AFilter.TransmissionPK});
    } else if (AFilter.AllUnsent) {
        sql << " AND PCLAIM.SUBMITDATE IS NULL ";
    } else {
        // one placeholder per chosen claim
        QStringList names;
        for (std::size_t i = 0; i < AFilter.ClaimKeys.size(); ++i) {
            names << QString(":CLAIM%1").arg(i);
            AParams.push_back({QString("CLAIM%1").arg(i), AFilter.ClaimKeys[i]});
        }
        sql << (names.isEmpty() ? QString(" AND 0=1 ") : " AND PCLAIM.PCLAIMPK IN (" + names.join(", ") + ") ");
    }
    if (AFilter.PayerPK > 0 && !AFilter.AllUnsent) {
        sql << " AND INSURANCE.INSURANCEPK=:INSURANCEPK ";
        AParams.push_back({"INSURANCEPK", AFilter.PayerPK});
    }
    return sql;
}

QString TTransmissionBuilder::ClaimOrderText()
{
    // Texts sort as the original engine sorted them, NULL first, on every engine.
    return " ORDER BY Coalesce(PCLAIM.CLAIMTYPE, ''), Coalesce(INSURANCEPLAN.IDCODE, ''), TX.BILLINGPROVIDERPK, "
           "INSURANCEPLAN.INSURANCEPK,  INSURANCEHISTORY.INSURANCEHISTORYPK, \nINSURANCEHISTORY.PATIENTPK,  "
           "PCLAIM.PCLAIMPK ";
}

QStringList TTransmissionBuilder::ClaimQueryText(const TClaimFilter &AFilter, TParamValues &AParams)
{
    return QStringList{SelectList(ClaimColumns)} + ClaimSourceText(AFilter, AParams) + ClaimOrderText().split('\n');
}

namespace {

// The claim query's FROM and WHERE lines joined to each claim's lines, their service events and codes.
QStringList ClaimLineSourceText(const TClaimFilter &AFilter, TParamValues &AParams)
{
    QStringList sql = TTransmissionBuilder::ClaimSourceText(AFilter, AParams);
    const qsizetype where = sql.indexOf("Where BILLINGPROVIDER.BILLINGPROVIDERPK=:BILLINGPROVIDERPK");
    sql.insert(where, "Inner Join SERVICEPCLAIM On SERVICEPCLAIM.PCLAIMPK=PCLAIM.PCLAIMPK");
    sql.insert(where + 1, "Left Join SERVICEEVENT On SERVICEPCLAIM.SERVICEEVENTPK=SERVICEEVENT.SERVICEEVENTPK");
    sql.insert(where + 2, "Left Join CODESET On SERVICEEVENT.CODESETPK=CODESET.CODESETPK");
    sql.insert(where + 3, "Left Join CODETYPE On CODESET.CODETYPEPK=CODETYPE.CODETYPEPK");
    return sql;
}

} // namespace

QStringList TTransmissionBuilder::LineQueryText(const TClaimFilter &AFilter, TParamValues &AParams)
{
    return QStringList{SelectList(LineColumns)} + ClaimLineSourceText(AFilter, AParams)
           + (ClaimOrderText() + ", " + LineOrderText).split('\n');
}

QStringList TTransmissionBuilder::SharedServices() const
{
    if (!FOpened) return {};
    TParamValues params;
    TSQLQuery q(FConnection);
    q.SQL() << "SELECT DISTINCT SERVICEPCLAIM.SERVICEEVENTPK AS SERVICEEVENTPK, PCLAIM.PCLAIMPK AS PCLAIMPK, "
               "CODESET.CODEID AS CODEID, CODESET.SHORTDESC AS SHORTDESC"
            << ClaimLineSourceText(FFilter, params) << "AND SERVICEPCLAIM.SERVICEEVENTPK IS NOT NULL"
            << "ORDER BY SERVICEPCLAIM.SERVICEEVENTPK, PCLAIM.PCLAIMPK";
    BindAll(q, params);
    QStringList shared;
    int service = 0;
    QString name;
    QStringList claims;
    const auto flush = [&] {
        if (claims.size() > 1) shared << name + ": claims " + claims.join(", ");
    };
    for (q.Open(); !q.Eof(); q.Next()) {
        if (q.FieldByName("SERVICEEVENTPK").AsInteger() != service) {
            flush();
            service = q.FieldByName("SERVICEEVENTPK").AsInteger();
            name = (q.FieldByName("CODEID").AsString().trimmed() + " " + q.FieldByName("SHORTDESC").AsString().trimmed()).trimmed();
            claims.clear();
        }
        claims << q.FieldByName("PCLAIMPK").AsString();
    }
    flush();
    return shared;
}

QStringList ReceiverUnitQueryText()
{
    return {"SELECT RECEIVERUNIT.RECEIVERUNITPK, RECEIVERUNIT.RECEIVERPK, RECEIVERUNIT.FIDCODE, "
            "RECEIVERUNIT.SENDERUNITCODE, RECEIVERUNIT.RECEIVERUNITCODE, RECEIVERUNIT.RESPONSIBLEAGENCY, "
            "RECEIVERUNIT.VERSIONCODE, RECEIVERUNIT.BILLINGPROVIDERPK UNITBILLINGPROVIDERPK, "
            "RECEIVERUNIT.USAGE UNITUSAGE, RECEIVERUNIT.ACKREQUESTED UNITACKREQUESTED,",
            "RECEIVER.RECEIVERNAME, RECEIVER.IDCODE, RECEIVER.IDCODEQUALIFIER, RECEIVER.ENTITYIDCODE, "
            "RECEIVER.ENTITYTYPEQUALIFIER, RECEIVER.AUTHINFOQUALIFIER, RECEIVER.AUTHINFO, "
            "RECEIVER.SECURITYINFOQUALIFIER, RECEIVER.SECURITYINFO, RECEIVER.SENDERIDQUALIFIER, RECEIVER.SENDERID, "
            "RECEIVER.RECEIVERIDQUALIFIER, RECEIVER.RECEIVERID, RECEIVER.STANDARDSID, RECEIVER.ISAVERSION, "
            "RECEIVER.ELEMENTSEPARATOR, RECEIVER.SEGMENTTERMINATOR, RECEIVER.DELIMITER, RECEIVER.SBLASTORGNAME, "
            "RECEIVER.SBFNAME, RECEIVER.SBMNAME, RECEIVER.SBENTITYTYPEQUALIFIER, RECEIVER.SBENTITYIDCODE, "
            "RECEIVER.SBIDCODEQUALIFIER, RECEIVER.SBIDCODE, RECEIVER.SBEDICONTACTCODE, RECEIVER.SBEDICONTACTNAME, "
            "RECEIVER.SBEDICONTACTQUAL1, RECEIVER.SBEDICONTACT1, RECEIVER.SBEDICONTACTQUAL2, RECEIVER.SBEDICONTACT2, "
            "RECEIVER.SBEDICONTACTQUAL3, RECEIVER.SBEDICONTACT3",
            "FROM RECEIVERUNIT",
            "INNER JOIN RECEIVER ON RECEIVERUNIT.RECEIVERPK=RECEIVER.RECEIVERPK",
            "WHERE RECEIVERUNIT.RECEIVERPK=:RECEIVERPK",
            "ORDER BY RECEIVERUNIT.RECEIVERUNITPK"};
}

TDataRow ReadReceiverUnit(TSQLConnection &AConnection, int AReceiverUnitPK)
{
    TSQLQuery q(AConnection);
    q.SQL() = ReceiverUnitQueryText();
    q.SQL().replace(4, "WHERE RECEIVERUNIT.RECEIVERUNITPK=:RECEIVERUNITPK");
    q.ParamByName("RECEIVERUNITPK").SetAsInteger(AReceiverUnitPK);
    q.Open();
    return q.Eof() ? TDataRow() : TDataRow::Current(q);
}

// ---------------------------------------------------------------- builder

TTransmissionBuilder::TTransmissionBuilder(TSQLConnection &AConnection, TDataRow AReceiverUnit)
    : FConnection(AConnection), FReceiverUnit(std::move(AReceiverUnit))
{
}

int TTransmissionBuilder::ClaimKindOf(const QString &AVersionCode)
{
    const QString v = AVersionCode.trimmed();
    if (v == "004010X098A1" || v == "005010X222A1" || v == "005010X222A2") return 0;
    if (v == "004010X096A1" || v == "005010X223A2" || v == "005010X223A3") return 1;
    return -1;
}

QString TTransmissionBuilder::UnitVersionCode() const
{
    return FReceiverUnit.Has("VERSIONCODE") ? FReceiverUnit.Text("VERSIONCODE") : QString();
}

// The claims of the filter with their lines, one claim at a time, in the claim query's order. A claim met twice in
// a row (its payer linked twice to the receiver) is given once.
//
// SQLite runs the claim query and the line query side by side (the line query in the same order), the lines of
// each claim taken as the claim is. PostgreSQL's driver cannot keep two results open on one connection: there the
// claims' keys are read first, in order, and the claims and their lines a block of keys at a time.
class TTransmissionBuilder::TClaimReader
{
public:
    TClaimReader(TSQLConnection &AConnection, const TClaimFilter &AFilter)
        : FConnection(AConnection), FFilter(AFilter), FClaims(AConnection), FLines(AConnection)
    {
        if (AConnection.Engine() == TEngine::SQLite) {
            Open(FClaims, ClaimQueryText(AFilter, FParams), FParams);
            Open(FLines, LineQueryText(AFilter, FParams), FParams);
            return;
        }
        TSQLQuery keys(AConnection);
        keys.SQL() << "SELECT PCLAIM.PCLAIMPK" << ClaimSourceText(AFilter, FParams) << ClaimOrderText();
        BindAll(keys, FParams);
        for (keys.Open(); !keys.Eof(); keys.Next())
            if (FKeys.empty() || FKeys.back() != keys.Fields(0).AsInteger()) FKeys.push_back(keys.Fields(0).AsInteger());
        FBlocks = true;
    }

    // 0 when there is no claim; the number of claims where it is known before they are read.
    int Count() const
    {
        if (FBlocks) return int(FKeys.size());
        return FClaims.Eof() ? 0 : ClaimCountUnknown;
    }

    bool Next(TBatchClaim &AClaim)
    {
        for (;;) {
            if (FBlocks) {
                while (FBlockAt >= FBlockClaims.size())
                    if (!NextBlock()) return false;
            } else {
                // The claim given last is read from the query until it is done with: the query moves on now, past
                // any of its lines the walk left.
                if (FStarted) {
                    for (TDataRow rest; NextLine(FLastKey, rest);) {
                    }
                    FClaims.Next();
                    TDataRow::Moved(FClaimLayout);
                }
                FStarted = true;
                if (FClaims.Eof()) return false;
            }
            const int key = FBlocks ? FBlockClaims[FBlockAt].Int("PCLAIMPK") : KeyOf(FClaims, FClaimKey);
            const bool again = key == FLastKey;
            if (!again) {
                FLastKey = key;
                AClaim = TBatchClaim();
                AClaim.Row = FBlocks ? std::move(FBlockClaims[FBlockAt]) : TDataRow::View(FClaims, FClaimLayout);
                AClaim.ClaimKey = key;
                AClaim.InsProviderID = InsuranceProviderID(AClaim.Row);
                const QString location = AClaim.Row.Text("SERVICELOCATION");
                AClaim.OutPatient = AClaim.Row.Int("X12TYPE") == 1 && !AClaim.Row.IsNull("SERVICELOCATION")
                                    && AClaim.Row.Int("InPatient") == 0 && location.size() >= 2 && location[1] == '3';
                if (FBlocks) {
                    FClaimLines = std::move(FBlockLines[key]);
                    std::stable_sort(FClaimLines.begin(), FClaimLines.end(), LineBefore);
                    FClaimLineAt = 0;
                }
                AClaim.NextLine = [this, key](TDataRow &ALine) { return NextLine(key, ALine); };
            }
            if (FBlocks) ++FBlockAt;
            if (!again) return true;
        }
    }

private:
    void Open(TSQLQuery &AQuery, const QStringList &ASQL, const TParamValues &AParams)
    {
        AQuery.SQL() = ASQL;
        BindAll(AQuery, AParams);
        // Of a claim's two hundred values a build reads a few: they are converted as they are read.
        AQuery.SetRawRows(true);
        AQuery.Open();
        if (&AQuery == &FClaims) {
            FClaimLayout = TDataRow::RawLayoutOf(FClaims);
            FClaimKey = FClaims.FieldByName("PCLAIMPK").Index();
        } else {
            FLineLayout = TDataRow::RawLayoutOf(FLines);
            FLineClaim = FLines.FieldByName("PCLAIMPK").Index();
            FLineKey = FLines.FieldByName("SERVICEPCLAIMPK").Index();
        }
    }

    // A key column of the current row, on the embedded engine straight from the statement.
    static int KeyOf(const TSQLQuery &AQuery, int AColumn)
    {
        if (sqlite3_stmt *statement = AQuery.RawStatement())
            if (sqlite3_value *cell = Cell(statement, AColumn); sqlite3_value_type(cell) == SQLITE_INTEGER)
                return int(sqlite3_value_int64(cell));
        return AQuery.RawValue(AColumn).toInt();
    }

    // The next line of the claim AKey, in the line order. On the embedded engine the line query stands on it and
    // the line is read from there (nothing copied) until the next is asked for; the query comes in that order,
    // a line twice in a row when the claim's payer is linked twice.
    bool NextLine(int AKey, TDataRow &ALine)
    {
        if (FBlocks) {
            if (AKey != FLastKey || FClaimLineAt >= FClaimLines.size()) return false;
            ALine = FClaimLines[FClaimLineAt++];
            return true;
        }
        if (FLineHanded) {
            FLines.Next();
            TDataRow::Moved(FLineLayout);
            FLineHanded = false;
        }
        for (; !FLines.Eof(); FLines.Next()) {
            if (KeyOf(FLines, FLineClaim) != AKey) return false;
            const int line = KeyOf(FLines, FLineKey);
            if (line == FLastLine) continue;
            FLastLine = line;
            ALine = TDataRow::View(FLines, FLineLayout);
            FLineHanded = true;
            return true;
        }
        return false;
    }

    // The next block of claims and, read whole before them, their lines.
    bool NextBlock()
    {
        constexpr std::size_t BlockSize = 200;
        if (FNextKey >= FKeys.size()) return false;
        QStringList names;
        TParamValues params;
        for (std::size_t i = FNextKey; i < FKeys.size() && i < FNextKey + BlockSize; ++i) {
            names << QString(":K%1").arg(i - FNextKey);
            params.push_back({QString("K%1").arg(i - FNextKey), FKeys[i]});
        }
        FNextKey += std::size_t(names.size());
        const QString keys = " AND PCLAIM.PCLAIMPK IN (" + names.join(", ") + ")";
        TParamValues source;
        const QStringList from = ClaimSourceText(FFilter, source);
        FBlockLines.clear();
        TSQLQuery lines(FConnection);
        lines.SQL() << SelectList(LineColumns) << "FROM PCLAIM"
                    << "Inner Join SERVICEPCLAIM On SERVICEPCLAIM.PCLAIMPK=PCLAIM.PCLAIMPK"
                    << "Left Join SERVICEEVENT On SERVICEPCLAIM.SERVICEEVENTPK=SERVICEEVENT.SERVICEEVENTPK"
                    << "Left Join CODESET On SERVICEEVENT.CODESETPK=CODESET.CODESETPK"
                    << "Left Join CODETYPE On CODESET.CODETYPEPK=CODETYPE.CODETYPEPK"
                    << "WHERE 1=1" + keys;
        BindAll(lines, params);
        lines.Open();
        const auto lineLayout = TDataRow::LayoutOf(lines);
        for (; !lines.Eof(); lines.Next()) {
            TDataRow line = TDataRow::Current(lines, lineLayout);
            FBlockLines[line.Int("PCLAIMPK")].push_back(std::move(line));
        }
        lines.Close();
        source.insert(source.end(), params.begin(), params.end());
        TSQLQuery claims(FConnection);
        claims.SQL() = QStringList{SelectList(ClaimColumns)} + from + QStringList{keys} + ClaimOrderText().split('\n');
        BindAll(claims, source);
        claims.Open();
        FBlockClaims = TDataRow::ReadAll(claims);
        FBlockAt = 0;
        return true;
    }

    TSQLConnection &FConnection;
    TClaimFilter FFilter;
    TParamValues FParams;
    TSQLQuery FClaims, FLines;
    TDataRow::TLayoutPtr FClaimLayout, FLineLayout;
    int FClaimKey = 0, FLineClaim = 0, FLineKey = 0;
    int FLastKey = -1;
    int FLastLine = -1;           // the line handed last
    bool FLineHanded = false;     // the line query stands on it
    bool FBlocks = false;
    bool FStarted = false;
    std::vector<int> FKeys;
    std::size_t FNextKey = 0;
    QHash<int, std::vector<TDataRow>> FBlockLines;
    std::vector<TDataRow> FBlockClaims;
    std::size_t FBlockAt = 0;
    std::vector<TDataRow> FClaimLines;   // of the claim given last, in the line order
    std::size_t FClaimLineAt = 0;
};

TTransmissionBuilder::~TTransmissionBuilder() = default;

int TTransmissionBuilder::OpenClaims(const TClaimFilter &AFilter)
{
    TParamValues params;
    const QStringList sql = ClaimQueryText(AFilter, params);
    TFileLogger::Info("Retrieved Claims");
    TFileLogger::Info(sql.join('\n'));
    TFileLogger::Info(QString("ReceiverPK = %1").arg(AFilter.ReceiverPK));
    TFileLogger::Info(QString("ClaimType = %1").arg(AFilter.X12Type));
    TFileLogger::Info(QString("BillingProvider = %1").arg(AFilter.BillingProviderPK));

    FOpened = false;
    FReader.reset();
    FReader = std::make_unique<TClaimReader>(FConnection, AFilter);
    FClaimCount = FReader->Count();
    FFilter = AFilter;
    FOpened = true;
    return FClaimCount;
}

void TTransmissionBuilder::ResetOutput()
{
    FContent.Clear();
    FLinks.clear();
    FStamps.clear();
    FSetCount = 0;
    FSegmentsInSet = 0;
    FHLInSet = 0;
    FLXInClaim = 0;
    FProviderLoops.clear();
}

int TTransmissionBuilder::Build()
{
    // The interchange's version and the sets' guide are one version.
    const QString version = UnitVersionCode().trimmed();
    if (ClaimKindOf(version) >= 0 && Options.Version5010 != version.startsWith("005010"))
        throw ETransmissionError(QString("The receiver unit sends %1 claims: choose the Standards Version %2.")
                                     .arg(version, version.startsWith("005010") ? "05010" : "04010"));
    switch (ClaimKindOf(version)) {
    case 0: return BuildProfessionalSets();
    case 1: return BuildInstitutionalSets();
    default: ResetOutput(); return 0;
    }
}

int TTransmissionBuilder::BuildProfessionalSets() { return Walk(0); }
int TTransmissionBuilder::BuildInstitutionalSets() { return Walk(1); }

void TTransmissionBuilder::WriteClaimLoops(const TBatchClaim &AClaim, int AClaimKind, int ASetNumber)
{
    if (AClaimKind == 0) {
        WriteProfessionalClaim(AClaim, ASetNumber);
        WriteProfessionalLines(AClaim);
    } else {
        bool billOutpatient = false;
        WriteInstitutionalClaim(AClaim, ASetNumber, billOutpatient);
        WriteInstitutionalLines(AClaim, billOutpatient && AClaim.Row.Int("OutpatientProcedureAsLineItem") != 0);
    }
}

// One pass over the claims in query order: where sets, billing-provider, subscriber and patient levels start.
int TTransmissionBuilder::Walk(int AClaimKind)
{
    ResetOutput();
    F5010 = UnitVersionCode().trimmed().startsWith("005010");
    FInstitutional = AClaimKind == 1;
    // The walk makes thousands of segments from these: the shared texts, copied without a count.
    for (QString *separator : {&Options.ElementSeparator, &Options.SegmentTerminator, &Options.Delimiter})
        *separator = x12::SharedSeparatorText(*separator);
    const TSetOption setOption = Options.SetOption;
    int S = 1, BP = 0, SUB = 0;
    QString T, I;
    int B = 0, P = 0, IH = 0, PT = 0, K = 0, PAY = 0;
    // The pay-to provider belongs to the billing provider level: a new one starts a new level.
    const auto payTo = [](const TBatchClaim &c) { return c.Row.IsNull("PAYTOPROVIDERPK") ? 0 : c.Row.Int("PAYTOPROVIDERPK"); };

    // HL "22" under the billing provider, and HL "23" with the patient when the patient is not the subscriber.
    const auto subscriberLevels = [&](const TBatchClaim &c) {
        int subscriber = 0;
        if (WriteSubscriberLoop(c, BP, subscriber)) {
            SUB = subscriber;
            WriteHL(SUB, "23", false);
            WritePatientLoop(c);
        }
    };
    const auto openSet = [&](const TBatchClaim &c) {
        T = c.Row.Text("CLAIMTYPE");
        B = c.Row.Int("BILLINGPROVIDERPK");
        PAY = payTo(c);
        P = c.Row.Int("INSURANCEPK");
        I = c.InsProviderID;
        IH = c.Row.Int("INSURANCEHISTORYPK");
        PT = c.Row.Int("PATIENTPK");
        K = c.Key();
        WriteSetHeader(S, AClaimKind, "00", T);
        BP = WriteHL(0, "20", true);
        WriteBillingProviderLoop(c);
        int subscriber = 0;
        const bool patientFollows = WriteSubscriberLoop(c, BP, subscriber);
        SUB = subscriber;
        if (patientFollows) {
            WriteHL(SUB, "23", false);
            WritePatientLoop(c);
        }
        WriteClaimLoops(c, AClaimKind, S);
    };

    if (!FOpened) return FSetCount;
    // The claims OpenClaims opened; a build after the first reads them again.
    const std::unique_ptr<TClaimReader> reader =
        FReader ? std::move(FReader) : std::make_unique<TClaimReader>(FConnection, FFilter);
    const int total = std::max(reader->Count(), 0);
    TBatchClaim c;
    int n = 0;
    for (; reader->Next(c); ++n) {
        if (n == 0) {
            openSet(c);
        } else if (c.Row.Text("CLAIMTYPE") != T || (setOption == soSetPerPayer && c.Row.Int("INSURANCEPK") != P)
                   || (setOption == soSetPerClaim && (AClaimKind == 0 || c.Key() != K))) {
            WriteSetTrailer(S);
            ++S;
            openSet(c);
        } else if (c.InsProviderID != I || c.Row.Int("BILLINGPROVIDERPK") != B || payTo(c) != PAY) {
            B = c.Row.Int("BILLINGPROVIDERPK");
            PAY = payTo(c);
            I = c.InsProviderID;
            IH = c.Row.Int("INSURANCEHISTORYPK");
            PT = c.Row.Int("PATIENTPK");
            K = c.Key();
            BP = WriteHL(0, "20", true);
            WriteBillingProviderLoop(c);
            subscriberLevels(c);
            WriteClaimLoops(c, AClaimKind, S);
        } else if (c.Row.Int("INSURANCEHISTORYPK") != IH) {
            IH = c.Row.Int("INSURANCEHISTORYPK");
            PT = c.Row.Int("PATIENTPK");
            K = c.Key();
            subscriberLevels(c);
            WriteClaimLoops(c, AClaimKind, S);
        } else if (c.Row.Int("PATIENTPK") != PT) {
            if (Options.SubscriberOption == roRepeatPerPatient) {
                int subscriber = 0;
                WriteSubscriberLoop(c, BP, subscriber);
                SUB = subscriber;
            }
            PT = c.Row.Int("PATIENTPK");
            K = c.Key();
            WriteHL(SUB, "23", false);
            WritePatientLoop(c);
            WriteClaimLoops(c, AClaimKind, S);
        } else if (AClaimKind == 0) {
            WriteClaimLoops(c, AClaimKind, S);
        } else if (c.Key() != K) {
            if (Options.SubscriberOption == roRepeatPerClaim) subscriberLevels(c);
            K = c.Key();
            WriteClaimLoops(c, AClaimKind, S);
        }
        FStamps.push_back({c.Key(), c.Row.IsNull("SUBMITDATE")});
        if (OnProgress) OnProgress(n + 1, total > 0 ? std::max(total, n + 1) : 0);
    }
    if (!FStamps.empty()) WriteSetTrailer(S);
    FClaimCount = n;
    if (OnProgress) OnProgress(0, n);
    return FSetCount;
}

// ---------------------------------------------------------------- emission

int TTransmissionBuilder::WriteSegment(const QString &AText)
{
    FContent.Append(AText);
    if (FRecording) FRecording->append(AText);
    // The counts follow what was written.
    const QString &separator = Options.ElementSeparator;
    QStringView id;
    if (separator.size() == 1) {
        // Only an id of two characters is counted: the separator is looked for among the first three alone.
        qsizetype end = 0;
        while (end < AText.size() && end < 3 && AText[end] != separator[0]) ++end;
        id = QStringView(AText).left(end == 2 ? 2 : 0);
    } else {
        const qsizetype end = separator.isEmpty() ? -1 : AText.indexOf(separator);
        id = QStringView(AText).left(end < 0 ? AText.size() : end);
    }
    if (id == u"ST") {
        FSegmentsInSet = 1;
        FHLInSet = 0;
    } else {
        ++FSegmentsInSet;
    }
    if (id == u"HL") ++FHLInSet;
    else if (id == u"LX") ++FLXInClaim;
    else if (id == u"SE") ++FSetCount;
    return int(2 * AText.size());
}

void TTransmissionBuilder::Emit(TX12DataSegment &ASegment)
{
    // Rendered into one reused text rather than a new one per segment.
    FSegmentText.resize(0);
    ASegment.AppendDataSegment(FSegmentText);
    WriteSegment(FSegmentText);
}

void TTransmissionBuilder::EmitIfData(TX12DataSegment &ASegment)
{
    if (ASegment.ContainsData()) Emit(ASegment);
}

void TTransmissionBuilder::UseTransmissionSeparators(TX12DataSegment &ASegment) const
{
    ASegment.SetSeparators(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
}

void TTransmissionBuilder::AddClaimLink(int AClaimKey, int ASetNumber, const QString &APurpose,
                                        const QString &ATransType)
{
    FLinks.push_back({AClaimKey, ASetNumber, APurpose, ATransType});
}

void TTransmissionBuilder::Refuse(const TBatchClaim &AClaim, const QString &AWhat) const
{
    throw ETransmissionError(QString("Claim %1 (%2) cannot be transmitted: %3.")
                                 .arg(AClaim.Key())
                                 .arg(FormatPersonName(AClaim.Row.Text("PATIENTLNAME"),
                                                       AClaim.Row.Text("PATIENTFNAME"), QString()),
                                      AWhat));
}

void TTransmissionBuilder::RequireDate(const TBatchClaim &AClaim, const TDataRow &ARow, const TColumnName &AColumn,
                                       const QString &AWhat) const
{
    if (ARow.IsNull(AColumn)) Refuse(AClaim, AWhat);
}

// ---------------------------------------------------------------- set header and trailer

void TTransmissionBuilder::WriteSetHeader(int ASetNumber, int AClaimKind, const QString &APurpose,
                                          const QString &ATransType)
{
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    TST st(E, T, D);
    st.SetTSIDCode("837");
    st.SetTSNumber(ASetNumber);
    // A 5010 set names its implementation guide in ST03, as the group does in GS08.
    if (F5010) st.SetImplementationConvention(UnitVersionCode().trimmed());
    Emit(st);

    TBHT bht(E, T, D);
    bht.SetStructCode("0019");
    bht.SetPurposeCode(APurpose);
    bht.SetReferenceIdent(QString::number(ASetNumber));
    bht.SetTransactionDateTime(Options.IntGroupTime);
    bht.SetTypeCode(ATransType);
    Emit(bht);

    if (!F5010) {
        TREF ref(E, T, D);
        ref.SetReferenceIDQaulifier("87");
        const bool test = Options.Usage == "T";
        ref.SetReferenceID(AClaimKind == 0 ? (test ? "004010X098DA1" : "004010X098A1")
                                           : (test ? "004010X096DA1" : "004010X096A1"));
        Emit(ref);
    }

    const TDataRow &r = FReceiverUnit;
    TNM1 submitter(E, T, D);
    submitter.SetEntityIDCode(r.Text("SBENTITYIDCODE"));
    submitter.SetEntityTypeQualifier(r.Text("SBENTITYTYPEQUALIFIER"));
    submitter.SetLastOrgName(r.Text("SBLASTORGNAME").trimmed());
    submitter.SetFirstName(r.Text("SBFNAME").trimmed());
    submitter.SetMiddleName(r.Text("SBMNAME").trimmed());
    submitter.SetIDCodeQualifier(r.Text("SBIDCODEQUALIFIER"));
    submitter.SetIDCode(r.Text("SBIDCODE"));
    Emit(submitter);

    TPER per(E, T, D);
    per.SetContactFunction(r.Text("SBEDICONTACTCODE"));
    per.SetContactName(r.Text("SBEDICONTACTNAME"));
    per.SetCommuniciatiosNumberQualifier1(r.Text("SBEDICONTACTQUAL1"));
    per.SetCommuniciatiosNumber1(r.Text("SBEDICONTACT1"));
    per.SetCommuniciatiosNumberQualifier2(r.Text("SBEDICONTACTQUAL2"));
    per.SetCommuniciatiosNumber2(r.Text("SBEDICONTACT2"));
    per.SetCommuniciatiosNumberQualifier3(r.Text("SBEDICONTACTQUAL3"));
    per.SetCommuniciatiosNumber3(r.Text("SBEDICONTACT3"));
    // Every guide wants the submitter's EDI contact.
    if (per.ContactName().isEmpty() || per.CommuniciatiosNumber1().isEmpty())
        throw ETransmissionError(QString("The receiver %1 has no submitter EDI contact (name and number): enter it in "
                                         "the receiver's detail.")
                                     .arg(r.Text("RECEIVERNAME").trimmed()));
    Emit(per);

    TNM1 receiver(E, T, D);
    receiver.SetEntityIDCode(r.Text("ENTITYIDCODE"));
    receiver.SetEntityTypeQualifier(r.Text("ENTITYTYPEQUALIFIER"));
    receiver.SetLastOrgName(r.Text("RECEIVERNAME").trimmed());
    receiver.SetIDCodeQualifier(r.Text("IDCODEQUALIFIER"));
    receiver.SetIDCode(r.Text("IDCODE"));
    Emit(receiver);
}

void TTransmissionBuilder::WriteSetTrailer(int ASetNumber)
{
    TSE se(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
    se.SetControlNumber(ASetNumber);
    se.SetSegments(FSegmentsInSet + 1);   // ST to SE, both included
    Emit(se);
}

int TTransmissionBuilder::WriteHL(int AParentID, const QString &ALevelCode, bool AHasChildren)
{
    THL hl(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
    hl.SetHeirarchalIDNumber(FHLInSet + 1);
    if (AParentID > 0) hl.SetParentIDNumber(QString::number(AParentID));
    hl.SetLevelCode(ALevelCode);
    hl.SetChildCode(AHasChildren ? "1" : "0");
    Emit(hl);
    return FHLInSet;
}

// ---------------------------------------------------------------- billing provider, subscriber, patient

namespace {

// The guides name a country only for an address outside the United States.
bool Domestic(const QString &ACountry)
{
    const QString c = ACountry.trimmed().toUpper();
    return c.isEmpty() || c == "US" || c == "USA";
}

void FillAddress(TN3 &n3, TN4 &n4, const QStringList &values)
{
    n3.SetAddressLine1(values[0]);
    n3.SetAddressLine2(values[1]);
    n4.SetCity(values[2]);
    n4.SetState(values[3]);
    n4.SetPostCode(values[4]);
    if (!Domestic(values[5])) n4.SetCountryCode(values[5]);
}

QStringList Columns(const TDataRow &row, std::initializer_list<TColumnName> names)
{
    QStringList values;
    for (const TColumnName &n : names) values << row.Text(n);
    return values;
}

// A street and a city: what every guide wants of an address it asks for.
bool HasAddress(const TN3 &n3, const TN4 &n4) { return !n3.AddressLine1().isEmpty() && !n4.City().isEmpty(); }

// The tax identification number's qualifier by the identifier the provider stored it with.
QString TaxIdQualifier(const QString &AStoredQualifier) { return AStoredQualifier.trimmed() == "34" ? "SY" : "EI"; }

QString Trimmed(const TDataRow &row, const TColumnName &column) { return row.Text(column).trimmed(); }

} // namespace

bool IsMedicareFiling(const QString &AFilingCode)
{
    const QString code = AFilingCode.trimmed();
    return code == "MA" || code == "MB";
}

QString ElevenDigitNDC(const QString &ACode)
{
    const QString code = ACode.trimmed();
    if (!code.contains('-')) return code.size() == 11 && x12::IsDigits(code) ? code : QString();
    const QStringList parts = code.split('-');
    if (parts.size() != 3) return QString();
    for (const QString &part : parts)
        if (!x12::IsDigits(part)) return QString();
    // The labeler, product and package segments as 5-4-2; the one a digit short gets its leading zero.
    const int a = int(parts[0].size()), b = int(parts[1].size()), c = int(parts[2].size());
    if (a == 5 && b == 4 && c == 2) return parts.join(QString());
    if (a == 4 && b == 4 && c == 2) return "0" + parts[0] + parts[1] + parts[2];
    if (a == 5 && b == 3 && c == 2) return parts[0] + "0" + parts[1] + parts[2];
    if (a == 5 && b == 4 && c == 1) return parts[0] + parts[1] + "0" + parts[2];
    return QString();
}

QString ClaimFilingCode(const TDataRow &ARow, std::initializer_list<TColumnName> AColumns)
{
    for (const TColumnName &column : AColumns)
        if (QString code = ARow.Text(column).trimmed(); !code.isEmpty()) return code;
    return QString();
}

void TTransmissionBuilder::WritePartyName(const QString &AEntity, const QString &AType, const QString &ALast,
                                          const QString &AFirst, const QString &AQualifier,
                                          const QString &ADefaultQualifier, const QString &AID)
{
    TNM1 nm1(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
    nm1.SetEntityIDCode(AEntity);
    nm1.SetEntityTypeQualifier(AType.trimmed().isEmpty() ? QString("1") : AType);
    nm1.SetLastOrgName(ALast);
    if (nm1.EntityTypeQualifier() == "1") nm1.SetFirstName(AFirst);
    nm1.SetIDCodeQualifier(AQualifier.trimmed().isEmpty() ? ADefaultQualifier : AQualifier);
    nm1.SetIDCode(AID);
    Emit(nm1);
}

bool TTransmissionBuilder::WriteAddress(const TDataRow &ARow, std::initializer_list<TColumnName> AColumns)
{
    TN3 n3(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
    TN4 n4(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
    FillAddress(n3, n4, Columns(ARow, AColumns));
    if (!HasAddress(n3, n4)) return false;
    Emit(n3);
    Emit(n4);
    return true;
}

bool TTransmissionBuilder::IdentifyProvider(const TBatchClaim &AClaim, TNM1 &ANM1, const QString &AQualifier,
                                            const QString &ACode, const QString &ANPI, const QString &AWho) const
{
    QString npi = ANPI.trimmed(), code = ACode.trimmed();
    if (AQualifier.trimmed() == "XX") {   // the stored identifier is the NPI itself
        if (npi.isEmpty()) npi = code;
        code.clear();
    }
    if (!npi.isEmpty() && (F5010 || Options.UseNPI || code.isEmpty())) {
        ANM1.SetIDCodeQualifier("XX");
        ANM1.SetIDCode(npi);
        return true;
    }
    if (F5010) Refuse(AClaim, AWho + " has no NPI");
    if (code.isEmpty()) Refuse(AClaim, AWho + " has neither an NPI nor an identifier");
    ANM1.SetIDCodeQualifier(AQualifier);
    ANM1.SetIDCode(code);
    return false;
}

QString TTransmissionBuilder::GetProviderIDType(int APayerKey)
{
    const auto cached = FProviderIDTypes.constFind(APayerKey);
    if (cached != FProviderIDTypes.constEnd()) return *cached;
    const QString type = FConnection
                             .ExecScalar("SELECT PROVIDERIDTYPE FROM INSURANCE\nWHERE INSURANCEPK = :INSURANCEPK",
                                         {{"INSURANCEPK", APayerKey}})
                             .toString()
                             .trimmed();
    FProviderIDTypes.insert(APayerKey, type);
    return type;
}

QString TTransmissionBuilder::BillingReference(int AProviderPK, int APayerKey)
{
    const QPair<int, int> key(AProviderPK, APayerKey);
    const auto cached = FBillingRefs.constFind(key);
    if (cached != FBillingRefs.constEnd()) return *cached;
    const QString ref = FConnection
                            .ExecScalar("SELECT X12REF FROM INSURANCEBILLINGREF\nWHERE BILLINGPROVIDERPK=:BILLINGPROVIDERPK\n"
                                        "AND INSURANCEPK=:INSURANCEPK",
                                        {{"BILLINGPROVIDERPK", AProviderPK}, {"INSURANCEPK", APayerKey}})
                            .toString();
    FBillingRefs.insert(key, ref);
    return ref;
}

void TTransmissionBuilder::FillProviderSecondaryID(TREF &ARef, const TDataRow &AData, int APayerKey, int AProviderKey)
{
    const QString type = GetProviderIDType(APayerKey);
    ARef.Reset();
    for (const auto &n : ProviderNumberColumns) {
        if (type == QLatin1String(n.Type)) {
            ARef.SetReferenceIDQaulifier(n.Type);
            ARef.SetReferenceID(AData.Text(n.Column));
            return;
        }
    }
    const QString stored = BillingReference(AProviderKey, APayerKey).trimmed();
    if (!stored.isEmpty()) ARef.SetDataSegment(stored);
}

void TTransmissionBuilder::WriteProviderSecondaryID(const TDataRow &AData, int APayerKey, int AProviderKey)
{
    // Made with the stored separators, then given the transmission's before they are filled.
    TREF ref("*", "~", ":");
    UseTransmissionSeparators(ref);
    FillProviderSecondaryID(ref, AData, APayerKey, AProviderKey);
    // A qualifier without its number is no identifier; 5010 sends a payer's own number as the provider's
    // commercial number (or location number) with the payer.
    if (ref.ReferenceID().isEmpty()) return;
    if (F5010 && ref.ReferenceIDQaulifier() != "LU") ref.SetReferenceIDQaulifier("G2");
    Emit(ref);
}

const TDataRow *TTransmissionBuilder::PayToProvider(int AProviderPK)
{
    auto at = FPayToProviders.find(AProviderPK);
    if (at == FPayToProviders.end()) {
        TSQLQuery q(FConnection);
        q.SQL() << "SELECT BILLINGPROVIDERID, LASTORGNAME, FNAME, MNAME," << "ENTITYTYPEQUALIFIER, ENTITYIDCODE, IDCODEQUALIFIER, IDCODE,"
                << "ADD1, ADD2, CITY, STATE, POSTALCODE, COUNTRYCODE," << "BCNUMBER, BSNUMBER, "
                << "MEDICAIDNUMBER, MEDICARENUMBER," << "CHAMPUSNUMBER, UPIN," << "NPI" << "FROM BILLINGPROVIDER"
                << "WHERE BILLINGPROVIDERPK=:PAYTOPROVIDERPK";
        q.ParamByName("PAYTOPROVIDERPK").SetAsInteger(AProviderPK);
        q.Open();
        std::optional<TDataRow> row;
        if (!q.Eof()) row = TDataRow::Current(q);
        at = FPayToProviders.insert(AProviderPK, row);
    }
    return at->has_value() ? &**at : nullptr;
}

void TTransmissionBuilder::WriteTaxId(const TBatchClaim &AClaim, const QString &AQualifier, const QString &ACode,
                                      const QString &AWho)
{
    const QString code = AQualifier.trimmed() == "XX" ? QString() : ACode.trimmed();
    if (code.isEmpty()) Refuse(AClaim, AWho + " has no tax identification number (EIN or SSN)");
    TREF ref(Options.ElementSeparator, Options.SegmentTerminator, Options.Delimiter);
    ref.SetReferenceIDQaulifier(TaxIdQualifier(AQualifier));
    ref.SetReferenceID(code);
    Emit(ref);
}

void TTransmissionBuilder::WriteBillingProviderLoop(const TBatchClaim &AClaim)
{
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    const TDataRow &c = AClaim.Row;
    TX12Provider provider(E, T, D);
    TNM1 &nm1 = provider.ProviderName;
    nm1.SetEntityIDCode("85");
    nm1.SetEntityTypeQualifier(c.Text("BPENTITYTYPEQUALIFIER"));
    nm1.SetLastOrgName(c.Text("BPLASTORGNAME"));
    if (nm1.EntityTypeQualifier() == "1") nm1.SetFirstName(c.Text("BPFNAME"));
    const bool withNPI = IdentifyProvider(AClaim, nm1, c.Text("BPIDCODEQUALIFIER"), c.Text("BPIDCODE"),
                                          c.Text("BILLPROVNPI"), "the billing provider");
    FillAddress(provider.Address, provider.CityStateZip,
                Columns(c, {"BPADD1", "BPADD2", "BPCITY", "BPSTATE", "BPPOSTALCODE", "BPCOUNTRYCODE"}));
    if (!HasAddress(provider.Address, provider.CityStateZip)) Refuse(AClaim, "the billing provider has no address");
    // 5010 wants the billing provider's full ZIP+4.
    if (F5010 && Domestic(c.Text("BPCOUNTRYCODE")) && provider.CityStateZip.PostCode().size() != 9)
        Refuse(AClaim, "the billing provider's postal code is not a nine-digit ZIP+4 code");
    Emit(nm1);
    Emit(provider.Address);
    Emit(provider.CityStateZip);
    // 4010 keeps the payer's own number for the provider here; 5010 sends it with the payer (2010BB).
    if (!F5010) WriteProviderSecondaryID(c, c.Int("INSURANCEPK"), c.Int("BILLINGPROVIDERPK"));
    // Named by its NPI, the billing provider carries its tax identification number.
    if (withNPI) WriteTaxId(AClaim, c.Text("BPIDCODEQUALIFIER"), c.Text("BPIDCODE"), "the billing provider");

    // The pay-to provider, in every set mode (a new one starts a billing provider level of its own), when payments
    // go elsewhere than to the billing provider.
    if (c.IsNull("PAYTOPROVIDERPK") || c.Int("PAYTOPROVIDERPK") == c.Int("BILLINGPROVIDERPK")) return;
    const TDataRow *payTo = PayToProvider(c.Int("PAYTOPROVIDERPK"));
    if (!payTo) return;
    TX12Provider payee(E, T, D);
    TNM1 &name = payee.ProviderName;
    name.SetEntityIDCode("87");
    FillAddress(payee.Address, payee.CityStateZip,
                Columns(*payTo, {"ADD1", "ADD2", "CITY", "STATE", "POSTALCODE", "COUNTRYCODE"}));
    if (F5010) {
        // 5010 knows the pay-to party only as the address payments go to, when that is not the billing provider's.
        if (!HasAddress(payee.Address, payee.CityStateZip)
            || (payee.Address.DataSegment() == provider.Address.DataSegment()
                && payee.CityStateZip.DataSegment() == provider.CityStateZip.DataSegment()))
            return;
        name.SetEntityTypeQualifier("2");
        Emit(name);
        Emit(payee.Address);
        Emit(payee.CityStateZip);
        return;
    }
    name.SetEntityTypeQualifier(payTo->Text("ENTITYTYPEQUALIFIER"));
    name.SetLastOrgName(payTo->Text("LASTORGNAME"));
    if (name.EntityTypeQualifier() == "1") name.SetFirstName(payTo->Text("FNAME"));
    const bool payeeNPI = IdentifyProvider(AClaim, name, payTo->Text("IDCODEQUALIFIER"), payTo->Text("IDCODE"),
                                           payTo->Text("NPI"), "the pay-to provider");
    if (!HasAddress(payee.Address, payee.CityStateZip)) Refuse(AClaim, "the pay-to provider has no address");
    Emit(name);
    Emit(payee.Address);
    Emit(payee.CityStateZip);
    WriteProviderSecondaryID(*payTo, c.Int("INSURANCEPK"), c.Int("PAYTOPROVIDERPK"));
    if (payeeNPI) WriteTaxId(AClaim, payTo->Text("IDCODEQUALIFIER"), payTo->Text("IDCODE"), "the pay-to provider");
}

bool TTransmissionBuilder::WriteSubscriberLoop(const TBatchClaim &AClaim, int AParentID, int &ASubscriberID)
{
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    const TDataRow &c = AClaim.Row;
    const bool patientIsSubscriber = Trimmed(c, "RELATIONSHIPID") == "18";
    if (Trimmed(c, "INSURANCESEQUENCE").isEmpty())
        Refuse(AClaim, "its coverage does not say whether the payer is primary, secondary or tertiary");
    const QString filing = ClaimFilingCode(c, {"FILINGCODE", "PLAN_FILINGCODE", "INS_FILINGCODE"});
    if (filing.isEmpty()) Refuse(AClaim, "its coverage has no claim filing indicator");
    TSBR sbr(E, T, D);
    sbr.SetPayerSequenceNo(c.Text("INSURANCESEQUENCE"));
    if (patientIsSubscriber) sbr.SetRelationshipCode("18");
    sbr.SetReferenceIdentifier(c.Text("GROUPNO"));
    // 5010 names the group only when it has no group number.
    if (!F5010 || Trimmed(c, "GROUPNO").isEmpty()) sbr.SetGroupName(c.Text("GROUPNAME").trimmed());
    sbr.SetClaimFileIndicatorCode(filing);
    // Why Medicare is not the primary payer: the professional guides want it of a payer that is not primary.
    if (!FInstitutional && Trimmed(c, "INSURANCESEQUENCE") != "P") {
        sbr.SetInsuranceTypeCode(Trimmed(c, "INSURANCETYPE"));
        if (sbr.InsuranceTypeCode().isEmpty() && IsMedicareFiling(filing))
            Refuse(AClaim, "its coverage is Medicare after another payer but has no insurance type (why Medicare is "
                           "not the primary payer)");
    }
    ASubscriberID = WriteHL(AParentID, "22", !patientIsSubscriber);
    Emit(sbr);

    // The professional guides describe a subscriber who is the patient here: date of death, pregnancy.
    if (!FInstitutional && patientIsSubscriber && (!c.IsNull("PATIENTDOD") || c.Text("PREGNENT") == "T")) {
        TPAT pat(E, T, D);
        if (!c.IsNull("PATIENTDOD")) pat.SetDateOfDeath(c.Date("PATIENTDOD"));
        pat.SetPregnent(c.Text("PREGNENT") == "T");
        Emit(pat);
    }
    if (Trimmed(c, "PRIMARYID").isEmpty()) Refuse(AClaim, "the subscriber has no member id");
    // Checked before the name is written: a refused claim writes nothing more.
    const QStringList address = Columns(c, {"PRIMARYADD1", "PRIMARYCITY"});
    if (patientIsSubscriber && (address[0].trimmed().isEmpty() || address[1].trimmed().isEmpty()))
        Refuse(AClaim, "the subscriber has no address");
    WritePartyName("IL", c.Text("SBRENTITYTYPEQUALIFIER"), c.Text("PRIMARYLAST"), c.Text("PRIMARYFIRST"),
                   c.Text("PRIMARYIDQUALIFIER"), "MI", c.Text("PRIMARYID"));
    // 5010 sends the subscriber's address only for a subscriber who is the patient.
    if (patientIsSubscriber || !F5010)
        WriteAddress(c, {"PRIMARYADD1", "PRIMARYADD2", "PRIMARYCITY", "PRIMARYSTATE", "PRIMARYZIP", "PRIMARYCOUNTRY"});
    if (patientIsSubscriber) {
        RequireDate(AClaim, c, "PATIENTDOB", "the patient has no date of birth");
        TDMG dmg(E, T, D);
        dmg.SetDateOfBirth(c.Date("PATIENTDOB"));
        dmg.SetGender(c.Text("PATIENTGENDER"));
        Emit(dmg);
    }

    if (Trimmed(c, "INS_IDCODE").isEmpty())
        Refuse(AClaim, QString("its payer (%1) has no payer id").arg(Trimmed(c, "INS_LASTORGNAME")));
    WritePartyName("PR", "2", c.Text("INS_LASTORGNAME"), QString(), c.Text("INS_IDCODEQUALIFIER"), "PI",
                   c.Text("INS_IDCODE"));
    WriteAddress(c, {"BILLINGADD1", "BILLINGADD2", "BILLINGCITY", "BILLINGSTATE", "BILLINGZIP", "BILLINGCOUNTRY"});
    if (F5010) WriteProviderSecondaryID(c, c.Int("INSURANCEPK"), c.Int("BILLINGPROVIDERPK"));
    return !patientIsSubscriber;
}

void TTransmissionBuilder::WritePatientLoop(const TBatchClaim &AClaim)
{
    const QString &E = Options.ElementSeparator, &T = Options.SegmentTerminator, &D = Options.Delimiter;
    const TDataRow &c = AClaim.Row;
    TPAT pat(E, T, D);
    pat.SetRelationshipCode(c.Text("RELATIONSHIPID"));
    // Death, weight and pregnancy belong to the professional guides.
    if (!FInstitutional) {
        if (!c.IsNull("PATIENTDOD")) pat.SetDateOfDeath(c.Date("PATIENTDOD"));
        pat.SetPregnent(c.Text("PREGNENT") == "T");
        if (!c.IsNull("WEIGHT")) {
            pat.SetUnitMeasurementCode("01");
            pat.SetWeight(c.Int("WEIGHT"));
        }
    }
    Emit(pat);
    TNM1 patient(E, T, D);
    patient.SetEntityIDCode("QC");
    patient.SetEntityTypeQualifier("1");
    patient.SetLastOrgName(c.Text("PATIENTLNAME"));
    patient.SetFirstName(c.Text("PATIENTFNAME"));
    patient.SetMiddleName(c.Text("PATIENTMNAME"));
    // The 5010 patient is known by the subscriber's member id alone.
    if (!F5010 && !Trimmed(c, "PATIENTNO").isEmpty()) {
        patient.SetIDCodeQualifier("MI");
        patient.SetIDCode(c.Text("PATIENTNO"));
    }
    Emit(patient);
    if (!WriteAddress(c, {"PATIENTADD1", "PATIENTADD2", "PATIENTCITY", "PATIENTSTATE", "PATIENTZIP", "PATIENTCOUNTRY"}))
        Refuse(AClaim, "the patient has no address");
    RequireDate(AClaim, c, "PATIENTDOB", "the patient has no date of birth");
    TDMG dmg(E, T, D);
    dmg.SetDateOfBirth(c.Date("PATIENTDOB"));
    dmg.SetGender(c.Text("PATIENTGENDER"));
    Emit(dmg);
}

// ---------------------------------------------------------------- utilities

THCPCS TTransmissionBuilder::SplitHCPCS(const QString &AText)
{
    THCPCS r;
    QString *parts[] = {&r.Code, &r.Mod1, &r.Mod2, &r.Mod3, &r.Mod4};
    if (AText.contains(':')) {
        // Components: a qualifier in front when the first is no longer than one ("HC:G0121:25"), then the code
        // and its modifiers.
        QStringList pieces = AText.trimmed().split(':');
        if (pieces.size() > 1 && pieces.front().trimmed().size() <= 2) pieces.removeFirst();
        for (int k = 0; k < 5 && k < pieces.size(); ++k) *parts[k] = pieces[k].trimmed();
        return r;
    }
    QString kept;
    for (QChar c : AText)
        if (c.isLetterOrNumber() && c.unicode() < 0x80) kept += c.toUpper();
    r.Code = kept.left(5);
    for (int i = 0; i < 4 && kept.size() > 5 + 2 * i; ++i) *parts[i + 1] = kept.mid(5 + 2 * i, 2);
    return r;
}

QString TTransmissionBuilder::GetFirstHICode(const QString &AText)
{
    THI hi("*", "~", ":");
    hi.SetDataSegment(AText);
    return hi.Code1.Code();
}

bool TTransmissionBuilder::ParseREF(const QString &AText, QString &AREF01, QString &AREF02)
{
    TREF ref("*", "~", ":");
    ref.SetDataSegment(AText);
    AREF01 = ref.ReferenceIDQaulifier();
    AREF02 = ref.ReferenceID();
    return ref.ContainsData();
}

QString TTransmissionBuilder::GetRevenueCode(const QString &ACode)
{
    if (!FRevenueCodes) {
        FRevenueCodes.emplace();
        TSQLQuery q(FConnection);
        q.SQL() << "Select CODESET.CODESETPK, CODESET.CODEID, CODESET.SHORTDESC, " << "REVENUECODE.CODE RevCode, "
                << "CODESET.ICD9PROC Icd9" << "From CODESET, REVENUECODE "
                << "Where CODESET.REVENUECODEPK=REVENUECODE.REVENUECODEPK" << "AND CODESET.CODETYPEPK=1";
        for (const char *mod : {"MOD1", "MOD2", "MOD3", "MOD4"})
            q.SQL() << QString("AND LTrim(RTrim(Coalesce(CODESET.%1, ''))) = ''").arg(mod);
        q.SQL() << "ORDER BY CODESET.CODEID, CODESET.CODESETPK";
        q.Open();
        for (; !q.Eof(); q.Next()) {
            const QString code = q.FieldByName("CODEID").AsString();
            if (!FRevenueCodes->contains(code)) FRevenueCodes->insert(code, q.FieldByName("RevCode").AsString());
        }
    }
    return FRevenueCodes->value(ACode);
}

// ---------------------------------------------------------------- saving

std::vector<int> StampClaims(TSQLConnection &AConnection, const std::vector<TClaimStamp> &AStamps,
                             TDateTime ASubmitDate)
{
    std::vector<int> taken;
    for (const TClaimStamp &s : AStamps) {
        const TParamValues params = {{"SUBMITDATE", DateTimeValue(ASubmitDate)}, {"PCLAIMPK", s.PClaimPK}};
        // A claim read unsent is stamped only while it is still unsent: another build may have sent it since.
        const int changed =
            s.WasUnsent
                ? AConnection.ExecSQL("UPDATE PCLAIM SET SUBMITDATE=:SUBMITDATE\nWHERE PCLAIMPK=:PCLAIMPK "
                                      "AND SUBMITDATE IS NULL",
                                      params)
                : AConnection.ExecSQL("UPDATE PCLAIM SET SUBMITDATE=:SUBMITDATE\nWHERE PCLAIMPK=:PCLAIMPK", params);
        if (changed == 0) taken.push_back(s.PClaimPK);
    }
    return taken;
}

namespace {
// The INSERT of ARows links: the transmission's key once, then each link's four values.
QString ClaimLinkInsert(int ARows)
{
    QString sql = "INSERT INTO PCLAIMTRANSMISSION (TRANSMISSIONPK, PCLAIMPK, STSECTLNO, PURPOSE, TRANSTYPE) VALUES ";
    for (int r = 0; r < ARows; ++r)
        sql += QString(r ? ", (:T, :C%1, :S%1, :P%1, :Y%1)" : "(:T, :C%1, :S%1, :P%1, :Y%1)").arg(r);
    return sql;
}

TParams ClaimLinkParams(int ATransmissionPK, int ARows)
{
    TParams params;
    params.Add("T", ftInteger).SetAsInteger(ATransmissionPK);
    for (int r = 0; r < ARows; ++r) {
        const QString n = QString::number(r);
        params.Add("C" + n, ftInteger);
        params.Add("S" + n, ftInteger);
        params.Add("P" + n, ftString);
        params.Add("Y" + n, ftString);
    }
    return params;
}
} // namespace

void SaveClaimLinks(TSQLConnection &AConnection, int ATransmissionPK, const std::vector<TClaimLink> &ALinks)
{
    // Many links a statement, each statement's parameters made once and given each group's values: a statement a
    // link costs more than building its claim, and a long one more to bind than a short one (on the server, less
    // than the round trips of short ones).
    const int LinksPerStatement = AConnection.Engine() == TEngine::PostgreSQL ? 100 : 20;
    const QString full = ClaimLinkInsert(LinksPerStatement);
    TParams fullParams = ClaimLinkParams(ATransmissionPK, LinksPerStatement);
    const auto text = [](TParam &param, const QString &value) {
        if (value.isNull()) param.Clear();
        else param.SetAsString(value);
    };
    for (std::size_t from = 0; from < ALinks.size(); from += LinksPerStatement) {
        const int rows = int(std::min<std::size_t>(LinksPerStatement, ALinks.size() - from));
        TParams tailParams = rows == LinksPerStatement ? TParams() : ClaimLinkParams(ATransmissionPK, rows);
        TParams &params = rows == LinksPerStatement ? fullParams : tailParams;
        for (int r = 0; r < rows; ++r) {
            const TClaimLink &l = ALinks[from + std::size_t(r)];
            params[1 + 4 * r].SetAsInteger(l.PClaimPK);
            params[2 + 4 * r].SetAsInteger(l.SetNumber);
            text(params[3 + 4 * r], l.Purpose);
            text(params[4 + 4 * r], l.TransType);
        }
        AConnection.ExecSQL(rows == LinksPerStatement ? full : ClaimLinkInsert(rows), params);
    }
}

void SaveContentPieces(TSQLConnection &AConnection, int ATransmissionPK, const TTransmissionBuilder &ABuilder)
{
    AConnection.ExecSQL("DELETE FROM TRANSMISSIONCONTENT WHERE TRANSMISSIONPK = :TRANSMISSIONPK",
                        {{"TRANSMISSIONPK", ATransmissionPK}});
    ABuilder.ForEachContentPiece([&](int AIndex, const QByteArray &APiece) {
        if (AIndex == 0) return;   // the row's own TRANSCONTENT
        AConnection.ExecSQL("INSERT INTO TRANSMISSIONCONTENT (TRANSMISSIONPK, CHUNKNO, CONTENT) "
                            "VALUES (:TRANSMISSIONPK, :CHUNKNO, :CONTENT)",
                            {{"TRANSMISSIONPK", ATransmissionPK}, {"CHUNKNO", AIndex}, {"CONTENT", APiece}});
    });
}

void ReadContentPieces(TSQLConnection &AConnection, int ATransmissionPK, const QByteArray &AFirstPiece,
                       const std::function<void(const QByteArray &)> &AVisit)
{
    if (!AFirstPiece.isEmpty()) AVisit(AFirstPiece);
    // One piece at a time: a large transmission is never read whole.
    std::vector<int> pieces;
    TSQLQuery q(AConnection);
    q.SQL() << "SELECT CHUNKNO FROM TRANSMISSIONCONTENT WHERE TRANSMISSIONPK = :TRANSMISSIONPK ORDER BY CHUNKNO";
    q.ParamByName("TRANSMISSIONPK").SetAsInteger(ATransmissionPK);
    for (q.Open(); !q.Eof(); q.Next()) pieces.push_back(q.Fields(0).AsInteger());
    q.Close();
    for (int piece : pieces)
        AVisit(AConnection
                   .ExecScalar("SELECT CONTENT FROM TRANSMISSIONCONTENT WHERE TRANSMISSIONPK = :TRANSMISSIONPK "
                               "AND CHUNKNO = :CHUNKNO",
                               {{"TRANSMISSIONPK", ATransmissionPK}, {"CHUNKNO", piece}})
                   .toByteArray());
}

QString ClaimsTakenText(const std::vector<int> &AClaimKeys)
{
    QStringList keys;
    for (int k : AClaimKeys) keys << QString::number(k);
    return QString("These claims were sent by another transmission while this one was built: %1. Nothing was "
                   "saved; build the transmission again.")
        .arg(keys.join(", "));
}
