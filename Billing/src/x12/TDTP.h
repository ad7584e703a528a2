#pragma once
// DTP: a date, a date range, a date and time, or a time, written in the form its format qualifier names
// ("D8", "RD8", "DT", "TM").

#include "TX12DataSegment.h"

class TDTP : public TX12DataSegment
{
public:
    TDTP(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);
    // Starts with the qualifiers and a date already written as CCYYMMDD, whatever the format qualifier.
    TDTP(const QString &DateQualifier, const QString &FormatQualifier, const QString &ElementSeparator,
         const QString &SegmentTerminator, const QString &Delimiter, TDateTime InitialDate);

    bool DateSet() const { return FDateFromSet; }
    bool DateRangeSet() const { return FDateFromSet && FDateToSet; }
    bool DateTimeSet() const { return FDateFromSet && FTimeSet; }
    bool TimeSet() const { return FTimeSet; }
    TDateTime Date() const { return DateOf(FDateFrom); }
    void SetDate(TDateTime Value) { SetDateFrom(Value); }
    TDateTime DateFrom() const { return DateOf(FDateFrom); }
    void SetDateFrom(TDateTime Value);
    TDateTime DateTo() const { return DateOf(FDateTo); }
    void SetDateTo(TDateTime Value);
    TDateTime Time() const;
    void SetTime(TDateTime Value);
    QString DateQualifier() const { return FDateQualifier; }
    void SetDateQualifier(const QString &Value);
    QString FormatQualifier() const { return FFormatQualifier; }
    void SetFormatQualifier(const QString &Value);

    void SetDataSegment(const QString &Value) override;

protected:
    bool GetContainsData() const override;

private:
    bool ReadValue(const QString &Text);

    bool FDateFromSet = false;
    bool FDateToSet = false;
    bool FTimeSet = false;
    TDateTime FDateFrom = 0;
    TDateTime FDateTo = 0;
    QString FDateQualifier;
    QString FFormatQualifier;
    QString FElementStore[4];
};
