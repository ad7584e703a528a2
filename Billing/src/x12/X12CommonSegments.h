/*
 * Declares small segments that all follow one pattern over the common base: typed fields for the
 * getters, an element array for the text, and inline setters that name the element number, the
 * field and a length limit. SetDataSegment goes the other way and fills the fields from a received
 * text. Setters with a number argument and the free-text setter are defined apart because they
 * convert or filter the value first. HI replaces the plain fields with twelve composites that can
 * be reached by name or by number.
 */
#pragma once
// Segments that several loops of the 837 share: REF, PER, HI, NTE, AMT, PWK, QTY and K3.

#include "TX12DataSegment.h"
#include "X12CompositeElements.h"

#include <array>

// REF: reference identification.
class TREF : public TX12DataSegment
{
public:
    TREF(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString ReferenceIDQaulifier() const { return FREF01; }
    // The last argument limits the length: three characters for the qualifier, thirty for the
    // identification itself.
    void SetReferenceIDQaulifier(const QString &Value) { SetTextElement(1, FREF01, Value, 3); }
    QString ReferenceID() const { return FREF02; }
    void SetReferenceID(const QString &Value) { SetTextElement(2, FREF02, Value, 30); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FREF01;
    QString FREF02;
    // Each store has one slot more than the highest element number, since the data starts at index
    // 1. REF02 therefore needs three.
    QString FElementStore[3];
};

// PER: contact name and up to three communication numbers.
class TPER : public TX12DataSegment
{
public:
    TPER(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString ContactFunction() const { return FContactFunctionCode; }
    void SetContactFunction(const QString &Value) { SetTextElement(1, FContactFunctionCode, Value, 2); }
    QString ContactName() const { return FName; }
    void SetContactName(const QString &Value) { SetTextElement(2, FName, Value, 60); }
    QString CommuniciatiosNumberQualifier1() const { return FCommNumberQualifier1; }
    // Communication pair n lies in elements 2n+1 and 2n+2: the first pair is 3 and 4, the third is
    // 7 and 8. Qualifier and number are set separately, so the caller must fill both halves of the
    // same pair.
    void SetCommuniciatiosNumberQualifier1(const QString &Value) { SetTextElement(3, FCommNumberQualifier1, Value, 2); }
    QString CommuniciatiosNumber1() const { return FCommNumber1; }
    void SetCommuniciatiosNumber1(const QString &Value) { SetTextElement(4, FCommNumber1, Value, 60); }
    QString CommuniciatiosNumberQualifier2() const { return FCommNumberQualifier2; }
    void SetCommuniciatiosNumberQualifier2(const QString &Value) { SetTextElement(5, FCommNumberQualifier2, Value, 2); }
    QString CommuniciatiosNumber2() const { return FCommNumber2; }
    void SetCommuniciatiosNumber2(const QString &Value) { SetTextElement(6, FCommNumber2, Value, 60); }
    QString CommuniciatiosNumberQualifier3() const { return FCommNumberQualifier3; }
    void SetCommuniciatiosNumberQualifier3(const QString &Value) { SetTextElement(7, FCommNumberQualifier3, Value, 2); }
    QString CommuniciatiosNumber3() const { return FCommNumber3; }
    void SetCommuniciatiosNumber3(const QString &Value) { SetTextElement(8, FCommNumber3, Value, 60); }

    // Reads all eight elements back in the same order as the setters above; a new element has to
    // be added in both places.
    void SetDataSegment(const QString &Value) override;

private:
    QString FContactFunctionCode;
    QString FName;
    QString FCommNumberQualifier1;
    QString FCommNumber1;
    QString FCommNumberQualifier2;
    QString FCommNumber2;
    QString FCommNumberQualifier3;
    QString FCommNumber3;
    QString FElementStore[9];
};

// HI: up to twelve health-care codes, one composite per element.
class THI : public TX12DataSegment
{
public:
    THI(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    // Public, so callers can fill a code without a setter of this class. The element text then
    // follows only when UpdateElements runs.
    THealthCareCodeInfo Code1, Code2, Code3, Code4, Code5, Code6, Code7, Code8, Code9, Code10, Code11, Code12;
    // Composite k (1 to 12), the one behind HIk.
    THealthCareCodeInfo &Code(int Index) { return this->*Codes[Index - 1]; }
    // Index is not checked. Code(12) reads entry 11 of the table, while 0 or 13 would read outside
    // it, so a result of CodePosition must be tested for 0 before it is used here.
    const THealthCareCodeInfo &Code(int Index) const { return this->*Codes[Index - 1]; }

    int CodeCount() const;
    // Position (1 to 12) of the first code equal to the argument, both trimmed; 0 when none is.
    int CodePosition(const QString &CodeID) const;

    void SetDataSegment(const QString &Value) override;
    // Overridden because the codes are kept outside the element array, where clearing the elements
    // alone would not touch them.
    void Reset() override;

protected:
    void SetCompositeDelimiters(const QString &Value) override;
    bool GetContainsData() const override;
    // Copies the composites into the elements, the direction opposite to SetDataSegment.
    void UpdateElements() override;

private:
    // Lets loops address the named members by number. The order is essential, as entry k-1 must be
    // the code behind HIk. Pointers to members hold no object address, so one static table serves
    // every THI and stays right when an object is copied.
    static constexpr THealthCareCodeInfo THI::*Codes[12] = {&THI::Code1, &THI::Code2,  &THI::Code3,  &THI::Code4,
                                                            &THI::Code5, &THI::Code6,  &THI::Code7,  &THI::Code8,
                                                            &THI::Code9, &THI::Code10, &THI::Code11, &THI::Code12};
    // Slot 0 comes before the twelve codes, so HI12 is the last slot.
    QString FElementStore[13];
};

// NTE: a claim or line note.
class TNTE : public TX12DataSegment
{
public:
    TNTE(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString NoteReferenceCode() const { return FNoteRefCode; }
    void SetNoteReferenceCode(const QString &Value) { SetTextElement(1, FNoteRefCode, Value, 3); }
    QString Description() const { return FDescription; }
    // The limit is 80 characters for one NTE, so a longer note does not fit into a single segment.
    void SetDescription(const QString &Value) { SetTextElement(2, FDescription, Value, 80); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FNoteRefCode;
    QString FDescription;
    QString FElementStore[3];
};

// AMT: a monetary amount with its qualifier.
class TAMT : public TX12DataSegment
{
public:
    TAMT(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString AmountQualifierCode() const { return FAmountQualifierCode; }
    void SetAmountQualifierCode(const QString &Value) { SetTextElement(1, FAmountQualifierCode, Value, 3); }
    double Ammount() const { return FAmount; }
    // Stores the number and its formatted text together, because Ammount reads the one and
    // GetContainsData the other.
    void SetAmmount(double Value);

    void SetDataSegment(const QString &Value) override;

protected:
    // Replaces the general test with one that looks at the amount alone.
    bool GetContainsData() const override;

private:
    QString FAmountQualifierCode;
    double FAmount = 0;
    QString FElementStore[3];
};

// PWK: claim supplemental information (paperwork).
class TPWK : public TX12DataSegment
{
public:
    TPWK(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString ReportTypeCode() const { return FReportTypeCode; }
    void SetReportTypeCode(const QString &Value) { SetTextElement(1, FReportTypeCode, Value, 2); }
    QString ReportTransmissionCode() const { return FReportTransmCode; }
    void SetReportTransmissionCode(const QString &Value) { SetTextElement(2, FReportTransmCode, Value, 2); }
    QString IDCodeQualifier() const { return FIDCodeQualifier; }
    // Numbers jump from 2 to 5 because PWK03 and PWK04 have no accessors. They keep their slots,
    // so that the qualifier and the code stay in positions 5 and 6.
    void SetIDCodeQualifier(const QString &Value) { SetTextElement(5, FIDCodeQualifier, Value, 2); }
    QString IDCode() const { return FIDCode; }
    void SetIDCode(const QString &Value) { SetTextElement(6, FIDCode, Value, 80); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FReportTypeCode;
    QString FReportTransmCode;
    QString FIDCodeQualifier;
    QString FIDCode;
    // Seven slots reach PWK06 and include the two without accessors.
    QString FElementStore[7];
};

// QTY: a quantity with its qualifier. The unit of measure is kept but is not part of the segment.
class TQTY : public TX12DataSegment
{
public:
    TQTY(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString QuantityQualifier() const { return FQuantityQualifier; }
    void SetQuantityQualifier(const QString &Value) { SetTextElement(1, FQuantityQualifier, Value, 2); }
    double Quantity() const { return FQuantity; }
    // Does not check the sign. A negative quantity set here would be refused when the resulting
    // text is parsed by SetDataSegment.
    void SetQuantity(double Value);
    QString MeasurementUnit() const { return FUnitMeasure; }
    // Cleans the text to two characters as for an element but stores it only in the field. Parsing
    // a QTY does not fill it either.
    void SetMeasurementUnit(const QString &Value) { FUnitMeasure = CleanElement(Value, 2); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FQuantityQualifier;
    double FQuantity = 0;
    QString FUnitMeasure;
    QString FElementStore[3];
};

// K3: file information, free text.
class TK3 : public TX12DataSegment
{
public:
    TK3(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString Data() const { return FData; }
    // Removes separators but sets no length limit, unlike the text setters of the other segments.
    void SetData(const QString &Value);

    void SetDataSegment(const QString &Value) override;

private:
    // Same text as element 1 after SetData, with the separators already taken out.
    QString FData;
    QString FElementStore[2];
};
