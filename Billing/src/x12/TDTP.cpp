#include "TDTP.h"

#include "Format.h"

#include <cmath>

using namespace x12;

namespace {

// The calendar date of one value with the hour and minute of another.
TDateTime Combine(TDateTime date, TDateTime time)
{
    // A whole day with a time of none is that day (as a positive zero, as it is made below).
    int y, m, d, h, n, s, ms;
    if (std::fabs(time) < 3e6 && time == std::trunc(time) && WholeDayDate(date, y, m, d)) return date + 0.0;
    DecodeDate(date, y, m, d);
    DecodeTime(time, h, n, s, ms);
    return EncodeDateTime(y, m, d, h, n, 0, 0);
}

bool AllDigits(const QString &text, qsizetype length) { return text.size() == length && IsDigits(text); }

// CCYYMMDD, and HHMM after it when asked for; false for a part that is not a number or a date that does not exist.
bool ReadDate(const QString &text, bool withTime, TDateTime &value)
{
    if (!withTime && AllDigits(text, 8)) {
        const QStringView t(text);
        return TryEncodeDay(DigitsValue(t.first(4)), DigitsValue(t.sliced(4, 2)), DigitsValue(t.sliced(6, 2)), value);
    }
    const int year = StrToIntDef(text.mid(0, 4), -1), month = StrToIntDef(text.mid(4, 2), -1),
              day = StrToIntDef(text.mid(6, 2), -1);
    TDateTime date;
    if (!TryEncodeDate(year, month, day, date)) return false;
    value = date;
    if (!withTime) return true;
    const int hour = StrToIntDef(text.mid(8, 2), -1), minute = StrToIntDef(text.mid(10, 2), -1);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    value = EncodeDateTime(year, month, day, hour, minute, 0, 0);
    return true;
}

} // namespace

TDTP::TDTP(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter), FFormatQualifier(QStringLiteral("D8"))
{
    InitSegment(QStringLiteral("DTP"), 4, FElementStore);
    FElements[2] = FFormatQualifier;
}

// Both qualifiers go through the cleaning of the setters, so that neither can carry a separator into the text.
TDTP::TDTP(const QString &DateQualifier, const QString &FormatQualifier, const QString &ElementSeparator,
           const QString &SegmentTerminator, const QString &Delimiter, TDateTime InitialDate)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("DTP"), 4, FElementStore);
    SetDateQualifier(DateQualifier);
    SetFormatQualifier(FormatQualifier);
    FDateFrom = DateOf(InitialDate);
    FElements[3] = Ccyymmdd(InitialDate);
    FDateFromSet = true;
}

void TDTP::SetDateQualifier(const QString &Value)
{
    FDateQualifier = CleanElement(Value, 3);
    FElements[1] = TrimControls(FDateQualifier);
}

void TDTP::SetFormatQualifier(const QString &Value)
{
    SetTextElement(2, FFormatQualifier, Value, 3);
    FDateFromSet = false;
    FDateToSet = false;
    FTimeSet = false;
}

bool TDTP::GetContainsData() const { return !TrimControls(FElements[3]).isEmpty(); }

TDateTime TDTP::Time() const
{
    int h, n, s, ms;
    DecodeTime(FDateFrom, h, n, s, ms);
    return EncodeTime(h, n, s, 0);
}

void TDTP::SetDateFrom(TDateTime Value)
{
    FDateFrom = Combine(Value, FDateFrom);
    if (FFormatQualifier == u"D8") FElements[3] = Ccyymmdd(FDateFrom);
    else if (FFormatQualifier == u"RD8") FElements[3] = Ccyymmdd(FDateFrom) + "-" + Ccyymmdd(FDateTo);
    else if (FFormatQualifier == u"DT") FElements[3] = DateDigits("yyyymmddhhnn", FDateFrom);
    else return;
    FDateFromSet = true;
}

void TDTP::SetDateTo(TDateTime Value)
{
    FDateTo = Combine(Value, FDateTo);
    if (FFormatQualifier != u"RD8") return;
    FElements[3] = Ccyymmdd(FDateFrom) + "-" + Ccyymmdd(FDateTo);
    FDateToSet = true;
}

void TDTP::SetTime(TDateTime Value)
{
    FDateFrom = Combine(FDateFrom, Value);
    if (FFormatQualifier == u"TM") FElements[3] = DateDigits("hhnn", FDateFrom);
    else if (FFormatQualifier == u"DT") FElements[3] = DateDigits("yyyymmddhhnn", FDateFrom);
    else return;
    FTimeSet = true;
}

// Reads back every form the setters write: D8, RD8, DT and TM.
bool TDTP::ReadValue(const QString &Text)
{
    if (FFormatQualifier == u"RD8") {
        TDateTime from, to;
        if (Text.size() != 17 || Text[8] != '-' || !AllDigits(Text.left(8), 8) || !AllDigits(Text.mid(9), 8) ||
            !ReadDate(Text.left(8), false, from) || !ReadDate(Text.mid(9), false, to))
            return false;
        FDateFrom = from;
        FDateTo = to;
        FDateFromSet = FDateToSet = true;
        return true;
    }
    if (FFormatQualifier == u"DT") {
        if (!AllDigits(Text, 12) || !ReadDate(Text, true, FDateFrom)) return false;
        FDateFromSet = FTimeSet = true;
        return true;
    }
    if (!AllDigits(Text, 8) && ReadInt(Text, -1) < 0) return false;
    if (FFormatQualifier == u"D8") {
        if (!ReadDate(Text, false, FDateFrom)) return false;
        FDateFromSet = true;
    } else if (FFormatQualifier == u"TM") {
        const int hour = StrToIntDef(Text.mid(0, 2), -1), minute = StrToIntDef(Text.mid(2, 2), -1);
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
        FDateFrom = EncodeTime(hour, minute, 0, 0);
        FTimeSet = true;
    } else {
        FDateFrom = 0;
    }
    return true;
}

void TDTP::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) return;
    FDateQualifier = Element(1);
    FFormatQualifier = Element(2);
    FDateFromSet = false;
    FTimeSet = false;
    FMessageDecoded = ReadValue(TrimControls(FElements[3]));
    if (!FMessageDecoded) FDateFrom = 0;
}
