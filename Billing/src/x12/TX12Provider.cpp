#include "TX12Provider.h"

using namespace x12;

// ---------------------------------------------------------------- PRV

TPRV::TPRV(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter), FPRV02(QStringLiteral("ZZ"))
{
    InitSegment(QStringLiteral("PRV"), 4, FElementStore);
    FElements[2] = FPRV02;
}

bool TPRV::GetContainsData() const { return !TrimControls(FElements[3]).isEmpty(); }

void TPRV::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    FPRV01 = Element(1);
    FPRV02 = Element(2);
    FPRV03 = Element(3);
}

// ---------------------------------------------------------------- loops

TX12Loop::TX12Loop(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter,
                   TNormalise Normalise)
    : FElementSeparator(ElementSeparator), FSegmentTerminator(SegmentTerminator), FDelimiter(Delimiter),
      FNormalise(Normalise)
{
}

void TX12Loop::ChangeSeparator(QString &Field, const QString &Other1, const QString &Other2, const QString &Value,
                               TSegmentSetter SegmentSetter, TLoopSetter LoopSetter)
{
    const QString v = FNormalise == FirstCharThenTrim ? FirstCharTrimmed(Value) : TrimControls(Value).left(1);
    if (v.isEmpty()) return;
    if (v == Other1 || v == Other2) throw EX12Error(NotDistinctText);
    for (TX12DataSegment *s : SeparatorSegments()) (s->*SegmentSetter)(v);
    for (TX12Loop *l : SeparatorLoops()) (l->*LoopSetter)(v);
    Field = v;
}

void TX12Loop::SetElementSeparator(const QString &Value)
{
    ChangeSeparator(FElementSeparator, FDelimiter, FSegmentTerminator, Value, &TX12DataSegment::SetElementSeparator,
                    &TX12Loop::SetElementSeparator);
}

void TX12Loop::SetSegmentTerminator(const QString &Value)
{
    ChangeSeparator(FSegmentTerminator, FDelimiter, FElementSeparator, Value, &TX12DataSegment::SetSegmentTerminator,
                    &TX12Loop::SetSegmentTerminator);
}

void TX12Loop::SetDelimiter(const QString &Value)
{
    ChangeSeparator(FDelimiter, FElementSeparator, FSegmentTerminator, Value, &TX12DataSegment::SetDelimiter,
                    &TX12Loop::SetDelimiter);
}

QString TX12Loop::Render(const std::vector<TX12DataSegment *> &Segments) const
{
    QString r;
    for (TX12DataSegment *s : Segments) {
        if (!s->ContainsData()) continue;
        if (!r.isEmpty()) r += FLineBreaker;
        r += s->DataSegment();
    }
    return r;
}

int TX12Loop::CountData(const std::vector<TX12DataSegment *> &Segments)
{
    int n = 0;
    for (const TX12DataSegment *s : Segments)
        if (s->ContainsData()) ++n;
    return n;
}

// ---------------------------------------------------------------- provider

TX12Provider::TX12Provider(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12Loop(ElementSeparator, SegmentTerminator, Delimiter, FirstCharThenTrim),
      ProviderName(ElementSeparator, SegmentTerminator, Delimiter),
      AdditionalName(ElementSeparator, SegmentTerminator, Delimiter),
      Address(ElementSeparator, SegmentTerminator, Delimiter),
      CityStateZip(ElementSeparator, SegmentTerminator, Delimiter),
      SecondaryID(ElementSeparator, SegmentTerminator, Delimiter),
      Specialty(ElementSeparator, SegmentTerminator, Delimiter)
{
}

std::vector<TX12DataSegment *> TX12Provider::SeparatorSegments()
{
    return {&ProviderName, &AdditionalName, &SecondaryID, &Address, &CityStateZip, &Specialty};
}

std::vector<TX12DataSegment *> TX12Provider::DataSegments()
{
    return {&ProviderName, &Address, &CityStateZip, &Specialty, &SecondaryID};
}
