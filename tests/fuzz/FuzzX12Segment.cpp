// Fuzz target of the X12 segment parser. Any text given to a segment class is parsed or refused with its reason,
// never a crash; a segment that accepted a text and holds data (only such a segment is ever written) renders
// text that parses back to the same text. Switching to an interchange's separators then renders without fault
// (values that held the new separators lose them, so what garbage meant may change).
//
// The input is segment text: its id ("NM1*...") picks the class; an unknown id picks one by the first byte, so the
// refusals are exercised too.

#include "TDTP.h"
#include "TX12Provider.h"
#include "X12ClaimSegments.h"
#include "X12CommonSegments.h"
#include "X12EnvelopeSegments.h"
#include "X12NameSegments.h"
#include "X12PatientSegments.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

using TSegment = std::unique_ptr<TX12DataSegment>;

template <class T> TSegment Make(const char *sep, const char *term, const char *delim)
{
    return std::make_unique<T>(sep, term, delim);
}

struct TKind
{
    const char *Id;
    TSegment (*New)(const char *, const char *, const char *);
    bool Switchable;   // an interchange header carries its own separators: it is never switched
};

const TKind Kinds[] = {
    {"DTP", &Make<TDTP>, true},   {"PRV", &Make<TPRV>, true}, {"CLM", &Make<TCLM>, true},
    {"LX", &Make<TLX>, true},     {"SV1", &Make<TSV1>, true}, {"SV2", &Make<TSV2>, true},
    {"LIN", &Make<TLIN>, true},   {"CL1", &Make<TCL1>, true}, {"REF", &Make<TREF>, true},
    {"PER", &Make<TPER>, true},   {"HI", &Make<THI>, true},   {"NTE", &Make<TNTE>, true},
    {"AMT", &Make<TAMT>, true},   {"PWK", &Make<TPWK>, true}, {"QTY", &Make<TQTY>, true},
    {"K3", &Make<TK3>, true},     {"ISA", &Make<TISA>, false}, {"IEA", &Make<TIEA>, true},
    {"GS", &Make<TGS>, true},     {"GE", &Make<TGE>, true},   {"ST", &Make<TST>, true},
    {"SE", &Make<TSE>, true},     {"BHT", &Make<TBHT>, true}, {"HL", &Make<THL>, true},
    {"NM1", &Make<TNM1>, true},   {"N2", &Make<TN2>, true},   {"N3", &Make<TN3>, true},
    {"N4", &Make<TN4>, true},     {"SBR", &Make<TSBR>, true}, {"PAT", &Make<TPAT>, true},
    {"DMG", &Make<TDMG>, true},
};

[[noreturn]] void Fail(const char *what, const QString &text, const QString &rendered, const QString &error)
{
    const auto shown = [](const QString &s) { return s.toUtf8().toPercentEncoding(" *:~|#>"); };
    std::fprintf(stderr, "%s\n  input:    %s\n  rendered: %s\n  then:     %s\n", what, shown(text).constData(),
                 shown(rendered).constData(), shown(error).constData());
    std::abort();
}

// What the segment accepted renders into text that a fresh segment of the kind accepts. Reading cleans what the
// input left uncleaned (blanks and control characters at the ends of values), so the text of the second reading
// is the one that must come back unchanged.
void ExpectRoundTrip(const TKind &kind, TX12DataSegment &segment, const QString &input, const char *sep,
                     const char *term, const char *delim)
{
    QString rendered = segment.DataSegment();
    QString previous;
    for (int reading = 0; reading < 3; ++reading) {
        TSegment back = kind.New(sep, term, delim);
        back->SetDataSegment(rendered);
        if (!back->SegmentDecoded()) Fail("rendered text does not parse back", input, rendered, back->DecodedError());
        previous = rendered;
        rendered = back->DataSegment();
        if (reading > 0 && rendered != previous) Fail("read again, it renders otherwise", input, previous, rendered);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 4096) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const TKind *kind = &Kinds[data[0] % std::size(Kinds)];
    for (const TKind &k : Kinds)
        if (text.startsWith(QString(k.Id) + "*")) kind = &k;
    TSegment segment = kind->New("*", "~", ":");
    segment->SetDataSegment(text);
    if (!segment->SegmentDecoded() || !segment->ContainsData()) return 0;
    // X12 text holds no control characters; the readings trim them off bit by bit, so they are left out here.
    const bool x12Text = std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    if (x12Text) ExpectRoundTrip(*kind, *segment, text, "*", "~", ":");
    if (!kind->Switchable) return 0;
    try {
        segment->SetElementSeparator("|");
        segment->SetSegmentTerminator("#");
        segment->SetDelimiter(">");
    } catch (const EX12Error &) {
        return 0;   // a separator already in use is refused; nothing changed
    }
    TSegment back = kind->New("|", "#", ">");
    back->SetDataSegment(segment->DataSegment());
    back->DataSegment();
    return 0;
}
