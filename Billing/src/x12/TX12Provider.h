#pragma once
// The PRV segment, and loop objects that bundle the segments of one part of a claim under shared separators:
// the provider loop here, the professional claim and its lines in TX12ProfessionalClaim.h.

#include "X12CommonSegments.h"
#include "X12NameSegments.h"

#include <vector>

// PRV: provider information (provider code, reference qualifier "ZZ", taxonomy code).
class TPRV : public TX12DataSegment
{
public:
    TPRV(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString ProviderCode() const { return FPRV01; }
    void SetProviderCode(const QString &Value) { SetTextElement(1, FPRV01, Value, 3); }
    QString ReferenceIDQaulifier() const { return FPRV02; }
    void SetReferenceIDQaulifier(const QString &Value) { SetTextElement(2, FPRV02, Value, 3); }
    QString RefrenceID() const { return FPRV03; }
    void SetRefrenceID(const QString &Value) { SetTextElement(3, FPRV03, Value, 30); }

    void SetDataSegment(const QString &Value) override;

protected:
    // Only a taxonomy code makes the segment worth writing.
    bool GetContainsData() const override;

private:
    QString FPRV01;
    QString FPRV02;
    QString FPRV03;
    QString FElementStore[4];
};

// Keeps the separators of a group of segments (and of nested loops) in step, and renders a list of them.
class TX12Loop
{
public:
    virtual ~TX12Loop() = default;
    TX12Loop(const TX12Loop &) = delete;
    TX12Loop &operator=(const TX12Loop &) = delete;

    QString ElementSeparator() const { return FElementSeparator; }
    QString SegmentTerminator() const { return FSegmentTerminator; }
    QString Delimiter() const { return FDelimiter; }
    // A value equal to one of the other two separators raises EX12Error before any part changes; an empty or
    // blank value changes nothing.
    void SetElementSeparator(const QString &Value);
    void SetSegmentTerminator(const QString &Value);
    void SetDelimiter(const QString &Value);

protected:
    enum TNormalise { FirstCharThenTrim, TrimThenFirstChar };
    TX12Loop(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter,
             TNormalise Normalise);

    // The segments and nested loops that follow this loop's separators.
    virtual std::vector<TX12DataSegment *> SeparatorSegments() = 0;
    virtual std::vector<TX12Loop *> SeparatorLoops() { return {}; }

    bool GetLineBreaks() const { return !FLineBreaker.isEmpty(); }
    void PutLineBreaks(bool Value) { FLineBreaker = Value ? "\r\n" : ""; }
    // The texts of the segments that contain data, with the line breaker between neighbours.
    QString Render(const std::vector<TX12DataSegment *> &Segments) const;
    static int CountData(const std::vector<TX12DataSegment *> &Segments);

    QString FElementSeparator;
    QString FSegmentTerminator;
    QString FDelimiter;
    QString FLineBreaker;

private:
    using TSegmentSetter = void (TX12DataSegment::*)(const QString &);
    using TLoopSetter = void (TX12Loop::*)(const QString &);
    void ChangeSeparator(QString &Field, const QString &Other1, const QString &Other2, const QString &Value,
                         TSegmentSetter SegmentSetter, TLoopSetter LoopSetter);
    const TNormalise FNormalise;
};

// One provider: name, additional name, address, city/state/zip, secondary id and specialty.
class TX12Provider : public TX12Loop
{
public:
    TX12Provider(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    TNM1 ProviderName;
    TN2 AdditionalName;   // held, never rendered
    TN3 Address;
    TN4 CityStateZip;
    TREF SecondaryID;
    TPRV Specialty;

    bool LineBreaks() const { return GetLineBreaks(); }
    void SetLineBreaks(bool Value) { PutLineBreaks(Value); }
    int SegmentCount() { return CountData(DataSegments()); }
    // NM1, N3, N4, PRV and REF, those that contain data.
    QString Data() { return Render(DataSegments()); }

protected:
    std::vector<TX12DataSegment *> SeparatorSegments() override;

private:
    std::vector<TX12DataSegment *> DataSegments();
};
