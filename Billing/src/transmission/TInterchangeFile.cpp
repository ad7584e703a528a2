#include "TInterchangeFile.h"

#include "CommonRoutines.h"
#include "X12EnvelopeSegments.h"

#include "SQLQuery.h"

#include <QSaveFile>
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

const char *const CreateFileErrorText = "Error creating file for exclusive use.";
const char *const RepetitionSeparatorDefault = "^";

QStringList TransmissionListQueryText()
{
    return {"SELECT TRANSMISSION.TRANSMISSIONPK, TRANSMISSION.RECEIVERUNITPK, TRANSMISSION.AUTHINFOQUALIFIER, "
            "TRANSMISSION.AUTHINFO, TRANSMISSION.SECURITYINFOQUALIFIER, TRANSMISSION.SECURITYINFO, "
            "TRANSMISSION.SENDERIDQUALIFIER, TRANSMISSION.SENDERID, TRANSMISSION.RECEIVERIDQUALIFIER, "
            "TRANSMISSION.RECEIVERID, TRANSMISSION.ISAVERSION, TRANSMISSION.INT_GROUP_TIME, "
            "TRANSMISSION.CONTROLSTANDARDSID, TRANSMISSION.TRANSCONTROLNO, TRANSMISSION.ACKREQUESTED, "
            "TRANSMISSION.USAGE, TRANSMISSION.ELEMENTSEPARATOR, TRANSMISSION.SEGMENTTERMINATOR, "
            "TRANSMISSION.DELIMITER, TRANSMISSION.GROUPCONTROLNO, TRANSMISSION.FIDCODE, TRANSMISSION.SENDERUNITCODE, "
            "TRANSMISSION.RESPONSIBLEAGENCY, TRANSMISSION.VERSIONCODE, TRANSMISSION.SEGMENTCOUNT, "
            "TRANSMISSION.TRANSCONTENT, TRANSMISSION.USENPI, TRANSMISSION.ADDSSN,",
            "RECEIVERUNIT.RECEIVERUNITCODE, RECEIVER.RECEIVERNAME",
            "FROM TRANSMISSION, RECEIVERUNIT, RECEIVER",
            "WHERE TRANSMISSION.RECEIVERUNITPK=RECEIVERUNIT.RECEIVERUNITPK",
            "AND RECEIVERUNIT.RECEIVERPK=RECEIVER.RECEIVERPK",
            "AND TRANSMISSION.INT_GROUP_TIME<=:ENDFILTERDATE",
            "AND TRANSMISSION.INT_GROUP_TIME>:STARTFILTERDATE",
            "AND RECEIVER.RECEIVERPK=:RECEIVERPK",
            "ORDER BY INT_GROUP_TIME DESC"};
}

TDataRow ReadTransmission(TSQLConnection &AConnection, int ATransmissionPK)
{
    TSQLQuery q(AConnection);
    q.SQL() = TransmissionListQueryText().mid(0, 5);
    q.SQL() << "AND TRANSMISSION.TRANSMISSIONPK=:TRANSMISSIONPK";
    q.ParamByName("TRANSMISSIONPK").SetAsInteger(ATransmissionPK);
    q.Open();
    return q.Eof() ? TDataRow() : TDataRow::Current(q);
}

TInterchangeFile::TInterchangeFile(TDataRow ATransmission, TSQLConnection *AConnection)
    : FRow(std::move(ATransmission)), FConnection(AConnection)
{
}

QString TInterchangeFile::Separator() const { return FRow.Text("ELEMENTSEPARATOR"); }
QString TInterchangeFile::Terminator() const { return FRow.Text("SEGMENTTERMINATOR"); }
QString TInterchangeFile::Delimiter() const { return FRow.Text("DELIMITER"); }

QString TInterchangeFile::ControlNumber() const
{
    return FRow.Text("TRANSCONTROLNO").trimmed().rightJustified(9, '0');
}

QString TInterchangeFile::StandardsIdentifier() const
{
    const QString stored = FRow.Text("CONTROLSTANDARDSID").trimmed();
    if (FRow.Text("ISAVERSION").trimmed() < "00501") return stored;
    const bool separator = stored.size() == 1 && !stored[0].isLetterOrNumber() && !stored[0].isSpace()
                           && stored != Separator() && stored != Terminator() && stored != Delimiter();
    return separator ? stored : QString(RepetitionSeparatorDefault);
}

QString TInterchangeFile::GetISASegment() const
{
    // Made with the interchange's own separators: ISA16 is the component separator itself.
    TISA isa(Separator(), Terminator(), Delimiter());
    isa.SetAuthorInfoQualifier(FRow.Text("AUTHINFOQUALIFIER"));
    isa.SetAuthorInformation(FRow.Text("AUTHINFO"));
    isa.SetSecurityInfoQualifier(FRow.Text("SECURITYINFOQUALIFIER"));
    // The security information is kept encrypted and read in the clear only here.
    bool ok = true;
    const QString security = DecryptValue(FRow.Text("SECURITYINFO"), &ok);
    if (!ok)
        throw ETransmissionError(
            "The security information (ISA04) of this transmission cannot be decrypted; enter it again in the "
            "transmission's detail.");
    isa.SetSecurityInformation(security);
    isa.SetSenderIDQualifier(FRow.Text("SENDERIDQUALIFIER"));
    isa.SetSenderID(FRow.Text("SENDERID"));
    isa.SetReceiverIDQualifier(FRow.Text("RECEIVERIDQUALIFIER"));
    isa.SetReceiverID(FRow.Text("RECEIVERID"));
    isa.SetInterchangeDateTime(FRow.Date("INT_GROUP_TIME"));
    isa.SetInterCtlStandIdent(StandardsIdentifier());
    isa.SetInterCtlVersionNum(FRow.Text("ISAVERSION").left(5));
    isa.SetInterCtlNumber(ControlNumber());
    isa.SetAckRequested(FRow.Text("ACKREQUESTED"));
    isa.SetUsageIndicator(FRow.Text("USAGE"));
    isa.SetCompoundElementSeperator(Delimiter());
    return isa.DataSegment();
}

QString TInterchangeFile::GetGSSegment() const
{
    TGS gs(Separator(), Terminator(), Delimiter());
    gs.SetFunctionalIDCode(FRow.Text("FIDCODE"));
    gs.SetApplicationSendersCode(FRow.Text("SENDERUNITCODE"));
    // The receiver unit's code as it is now, not a copy kept in the transmission.
    gs.SetApplicationReceiversCode(FRow.Text("RECEIVERUNITCODE"));
    gs.SetGroupCreationDateTime(FRow.Date("INT_GROUP_TIME"));
    gs.SetGroupCtlNumber(FRow.Text("GROUPCONTROLNO"));
    gs.SetRespAgencyCode(FRow.Text("RESPONSIBLEAGENCY"));
    gs.SetVersionIDCode(FRow.Text("VERSIONCODE"));
    return gs.DataSegment();
}

QString TInterchangeFile::GetGESegment() const
{
    TGE ge(Separator(), Terminator(), Delimiter());
    ge.SetNumberOfTS(FRow.Int("SEGMENTCOUNT"));   // the number of transaction sets
    ge.SetGroupCtlNumber(FRow.Text("GROUPCONTROLNO"));
    return ge.DataSegment();
}

QString TInterchangeFile::GetIEASegment() const
{
    TIEA iea(Separator(), Terminator(), Delimiter());
    iea.SetFunctionalGroups(1);
    iea.SetInterchangeCtlNumber(ControlNumber());
    return iea.DataSegment();
}

void TInterchangeFile::Produce(bool ALineBreaks, const std::function<void(const QByteArray &)> &AOut) const
{
    const QByteArray lineBreak = ALineBreaks ? QByteArray("\r\n") : QByteArray();
    const QString terminator = Terminator();
    const char trigger = terminator.isEmpty() ? '\0' : char(terminator[0].unicode() & 0xFF);
    AOut(GetISASegment().toLatin1() + lineBreak + GetGSSegment().toLatin1() + lineBreak);
    QByteArray out;
    const auto body = [&](const QByteArray &APiece) {
        // Pieces hold whole code units: each is an even number of bytes.
        // Room for the worst case, every character a terminator followed by its line break.
        const qsizetype units = APiece.size() / 2;
        out.resize(units * (1 + lineBreak.size()));
        char *to = out.data();
        const char *p = APiece.constData();
        const char *const end = p + 2 * units;
        const auto one = [&] {
            const char16_t unit = char16_t(uchar(p[0]) | (uchar(p[1]) << 8));
            p += 2;
            if (unit == 0) return;
            // X12 text is single-byte; a character beyond that range cannot be sent as it is.
            const char byte = unit < 0x100 ? char(unit) : '?';
            *to++ = byte;
            if (ALineBreaks && byte == trigger) to = std::copy(lineBreak.cbegin(), lineBreak.cend(), to);
        };
#if defined(__SSE2__)
        // Eight code units at a time up to the next that is not a plain byte: a record's end, the terminator, one
        // to replace. The eight bytes stored past it are written over (the room holds every unit left).
        const __m128i zero = _mm_setzero_si128(), high = _mm_set1_epi16(short(0xFF00));
        const __m128i stop = _mm_set1_epi16(short(ALineBreaks ? uchar(trigger) : 0));
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, zero), _mm_cmpeq_epi16(v, stop)),
                                                 _mm_andnot_si128(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero),
                                                                  _mm_set1_epi16(-1)));
            _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(v, v));
            const int mask = _mm_movemask_epi8(special);
            if (mask == 0) {
                to += 8;
                p += 16;
                continue;
            }
            const int plain = __builtin_ctz(unsigned(mask)) / 2;
            to += plain;
            p += 2 * plain;
            one();
        }
#endif
        while (p < end) one();
        out.resize(to - out.constData());
        AOut(out);
    };
    const QByteArray first = FRow.Bytes("TRANSCONTENT");
    if (FConnection) ReadContentPieces(*FConnection, FRow.Int("TRANSMISSIONPK"), first, body);
    else body(first);
    AOut(GetGESegment().toLatin1() + lineBreak + GetIEASegment().toLatin1() + lineBreak);
}

QByteArray TInterchangeFile::Contents(bool ALineBreaks) const
{
    QByteArray out;
    Produce(ALineBreaks, [&](const QByteArray &APart) { out += APart; });
    return out;
}

QString TInterchangeFile::Refusal() const
{
    // No payer accepts an interchange without its parties or control number, or one without a claim.
    QStringList missing;
    const struct { const char *Column, *What; } required[] = {
        {"SENDERIDQUALIFIER", "sender id qualifier (ISA05)"}, {"SENDERID", "sender id (ISA06)"},
        {"RECEIVERIDQUALIFIER", "receiver id qualifier (ISA07)"}, {"RECEIVERID", "receiver id (ISA08)"},
        {"TRANSCONTROLNO", "control number (ISA13)"}};
    for (const auto &r : required)
        if (FRow.Text(r.Column).trimmed().isEmpty()) missing << r.What;
    if (!missing.isEmpty())
        return QString("The interchange cannot be written: its %1 %2 empty. Enter %3 in the transmission's detail.")
            .arg(missing.join(", "), missing.size() == 1 ? "is" : "are", missing.size() == 1 ? "it" : "them");
    const bool noClaims =
        FRow.Int("SEGMENTCOUNT") <= 0 || FRow.Bytes("TRANSCONTENT").isEmpty()
        || (FConnection
            // Whether it has a claim at all: its first link, not a count of them.
            && FConnection->ExecScalar("SELECT CASE WHEN EXISTS (SELECT 1 FROM PCLAIMTRANSMISSION WHERE "
                                       "TRANSMISSIONPK = :TRANSMISSIONPK) THEN 1 ELSE 0 END",
                                       {{"TRANSMISSIONPK", FRow.Int("TRANSMISSIONPK")}})
                       .toInt()
                   == 0);
    if (noClaims)
        return "The interchange cannot be written: the transmission holds no claims. Build it with its claims "
               "first.";
    return QString();
}

bool TInterchangeFile::Write(const QString &AFileName, bool ALineBreaks)
{
    FBytesWritten = 0;
    FError = Refusal();
    if (!FError.isEmpty()) return false;
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        // The caption, then where and why, so the user can mend the folder or free the file.
        FError = QString("%1\n%2: %3").arg(CreateFileErrorText, AFileName, file.errorString());
        return false;
    }
    qint64 written = 0;
    bool failed = false;
    try {
        Produce(ALineBreaks, [&](const QByteArray &APart) {
            if (failed) return;
            if (file.write(APart) != APart.size()) failed = true;
            written += APart.size();
        });
    } catch (const ETransmissionError &e) {
        file.cancelWriting();
        FError = e.Message();
        return false;
    }
    if (failed || !file.commit()) {
        FError = QString("%1 could not be written: %2").arg(AFileName, file.errorString());
        return false;
    }
    FBytesWritten = written;
    return true;
}
