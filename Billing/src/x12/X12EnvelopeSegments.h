/*
 * Declares one class per envelope or header segment, each pairing typed fields with an array of
 * element texts that its constructor hands to the base class. The inline setters pass element
 * number, field and width to a common helper, while setters for numbers and dates are defined
 * apart because they convert. Getters read the typed fields only, so after SetDataSegment they
 * show what decoding copied there. Headers and trailers know nothing of each other: the caller has
 * to supply matching control numbers and correct counts.
 */
#pragma once
// Envelope and header segments of an 837 interchange: ISA, IEA, GS, GE, ST, SE, BHT and HL.

#include "TX12DataSegment.h"

// ISA: interchange control header, a fixed-length segment (105 characters without its terminator).
class TISA : public TX12DataSegment
{
public:
    // The element separator and terminator given here are also the two characters that
    // SetCompoundElementSeperator later refuses.
    TISA(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString AuthorInfoQualifier() const { return FAuthorInfoQualifier; }
    // The widths in this class make up the fixed length: the tag and sixteen elements take 89
    // characters, and the sixteen separators between them bring the segment to 105. Changing one
    // width makes LengthCorrect fail.
    void SetAuthorInfoQualifier(const QString &Value) { SetTextElement(1, FAuthorInfoQualifier, Value, 2); }
    QString AuthorInformation() const { return FAuthorInformation; }
    // An empty value becomes ten blanks rather than an empty element, which keeps the positions
    // after it in place.
    void SetAuthorInformation(const QString &Value) { SetPaddedElement(2, FAuthorInformation, Value, 10); }
    QString SecurityInfoQualifier() const { return FSecurityInfoQualifier; }
    void SetSecurityInfoQualifier(const QString &Value) { SetTextElement(3, FSecurityInfoQualifier, Value, 2); }
    QString SecurityInformation() const { return FSecurityInformation; }
    void SetSecurityInformation(const QString &Value) { SetPaddedElement(4, FSecurityInformation, Value, 10); }
    QString SenderIDQualifier() const { return FSenderIDQualifier; }
    void SetSenderIDQualifier(const QString &Value) { SetTextElement(5, FSenderIDQualifier, Value, 2); }
    QString SenderID() const { return FSenderID; }
    void SetSenderID(const QString &Value) { SetPaddedElement(6, FSenderID, Value, 15); }
    QString ReceiverIDQualifier() const { return FReceiverIDQualifier; }
    void SetReceiverIDQualifier(const QString &Value) { SetTextElement(7, FReceiverIDQualifier, Value, 2); }
    QString ReceiverID() const { return FReceiverID; }
    void SetReceiverID(const QString &Value) { SetPaddedElement(8, FReceiverID, Value, 15); }
    TDateTime InterchangeDateTime() const { return FInterchangeDateTime; }
    // Fills two elements, ISA09 and ISA10, from one value. Seconds are not written, so a time that
    // is written and read back is exact to the minute only.
    void SetInterchangeDateTime(TDateTime Value);
    QString InterCtlStandIdent() const { return FInterCtlStandIdent; }
    void SetInterCtlStandIdent(const QString &Value) { SetTextElement(11, FInterCtlStandIdent, Value, 1); }
    QString InterCtlVersionNum() const { return FInterCtlVersionNum; }
    void SetInterCtlVersionNum(const QString &Value) { SetTextElement(12, FInterCtlVersionNum, Value, 5); }
    QString InterCtlNumber() const { return FInterCtlNumber; }
    // Kept as text because all nine characters count towards the fixed length; as an int,
    // 000000042 would lose its zeros.
    void SetInterCtlNumber(const QString &Value) { SetTextElement(13, FInterCtlNumber, Value, 9); }
    QString AckRequested() const { return FAckRequested; }
    void SetAckRequested(const QString &Value) { SetTextElement(14, FAckRequested, Value, 1); }
    QString UsageIndicator() const { return FUsageIndicator; }
    void SetUsageIndicator(const QString &Value) { SetTextElement(15, FUsageIndicator, Value, 1); }
    QString CompoundElementSeperator() const { return FCompoundElementSeperator; }
    // Keeps at most one character. A value equal to the element separator or terminator resets the
    // segment, sets an error text and leaves ISA16 empty.
    void SetCompoundElementSeperator(const QString &Value);
    // True when the segment without its terminator has the fixed 105 characters.
    bool LengthCorrect() const;

    // Takes the fields over only when the length is right, and those from ISA11 on only when date
    // and time are valid too.
    void SetDataSegment(const QString &Value) override;

private:
    // Cut, then filled with blanks to the fixed width.
    void SetPaddedElement(int Index, QString &Field, const QString &Value, int Width);

    QString FAuthorInfoQualifier;
    QString FAuthorInformation;
    QString FSecurityInfoQualifier;
    QString FSecurityInformation;
    QString FSenderIDQualifier;
    QString FSenderID;
    QString FReceiverIDQualifier;
    QString FReceiverID;
    // The constructor replaces this 0 with the current time; the dates of TGS and TBHT do start at
    // 0.
    TDateTime FInterchangeDateTime = 0;
    QString FInterCtlStandIdent;
    QString FInterCtlVersionNum;
    QString FInterCtlNumber;
    QString FAckRequested;
    QString FUsageIndicator;
    QString FCompoundElementSeperator;
    // Slot 0 is for the tag, so slot k holds ISA element k, up to 16.
    QString FElementStore[17];
};

// IEA: interchange control trailer.
class TIEA : public TX12DataSegment
{
public:
    TIEA(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    int FunctionalGroups() const { return FFunctionalGroups; }
    // Stores the count as given, without raising negative values to 0 as TSE does. SetDataSegment
    // refuses a negative count.
    void SetFunctionalGroups(int Value);
    QString InterchangeCtlNumber() const { return FInterchangeCtlNumber; }
    // Has to repeat ISA13 of the same interchange, hence the same width of nine. Nothing in these
    // classes compares the two.
    void SetInterchangeCtlNumber(const QString &Value) { SetTextElement(2, FInterchangeCtlNumber, Value, 9); }

    // Fails on a missing, unreadable or negative group count, and copies the control number only
    // after that check.
    void SetDataSegment(const QString &Value) override;

private:
    int FFunctionalGroups = 0;
    QString FInterchangeCtlNumber;
    QString FElementStore[3];
};

// GS: functional group header.
class TGS : public TX12DataSegment
{
public:
    TGS(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString FunctionalIDCode() const { return FFunctionalIDCode; }
    void SetFunctionalIDCode(const QString &Value) { SetTextElement(1, FFunctionalIDCode, Value, 2); }
    QString ApplicationSendersCode() const { return FApplicationSendersCode; }
    void SetApplicationSendersCode(const QString &Value) { SetTextElement(2, FApplicationSendersCode, Value, 15); }
    QString ApplicationReceiversCode() const { return FApplicationReceiversCode; }
    // Sender and receiver codes are limited to 15 characters but, unlike the IDs in TISA, are not
    // filled with blanks: GS has no fixed length.
    void SetApplicationReceiversCode(const QString &Value) { SetTextElement(3, FApplicationReceiversCode, Value, 15); }
    TDateTime GroupCreationDateTime() const { return FGroupCreationDateTime; }
    // Writes the date to GS04 and the time, to the minute, to GS05.
    void SetGroupCreationDateTime(TDateTime Value);
    QString GroupCtlNumber() const { return FGroupCtlNumber; }
    // Accepts only text that reads as a number of 0 or more; anything else leaves the control
    // number empty, so callers can check the getter afterwards.
    void SetGroupCtlNumber(const QString &Value);
    QString RespAgencyCode() const { return FRespAgencyCode; }
    void SetRespAgencyCode(const QString &Value) { SetTextElement(7, FRespAgencyCode, Value, 1); }
    QString VersionIDCode() const { return FVersionIDCode; }
    // Twelve is just enough for a full version such as 005010X222A1.
    void SetVersionIDCode(const QString &Value) { SetTextElement(8, FVersionIDCode, Value, 12); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FFunctionalIDCode;
    QString FApplicationSendersCode;
    QString FApplicationReceiversCode;
    TDateTime FGroupCreationDateTime = 0;
    QString FGroupCtlNumber;
    QString FRespAgencyCode;
    QString FVersionIDCode;
    // The tag and GS01 to GS08. GS04 and GS05 share one typed field, FGroupCreationDateTime.
    QString FElementStore[9];
};

// GE: functional group trailer.
class TGE : public TX12DataSegment
{
public:
    TGE(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    int NumberOfTS() const { return FNumberOfTS; }
    // The number of ST/SE sets in the group, which the caller has to count.
    void SetNumberOfTS(int Value);
    QString GroupCtlNumber() const { return FGroupCtlNumber; }
    // Has to repeat GS06 of the group being closed.
    void SetGroupCtlNumber(const QString &Value) { SetTextElement(2, FGroupCtlNumber, Value, 9); }

    void SetDataSegment(const QString &Value) override;

private:
    int FNumberOfTS = 0;
    QString FGroupCtlNumber;
    QString FElementStore[3];
};

// ST: transaction set header. ST03, the implementation convention (the GS08 version, "005010X222A1"), is what
// a 5010 set carries in place of the 4010 REF*87; a 4010 set leaves it empty.
class TST : public TX12DataSegment
{
public:
    TST(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString TSIDCode() const { return FTSIDCode; }
    void SetTSIDCode(const QString &Value) { SetTextElement(1, FTSIDCode, Value, 3); }
    int TSNumber() const { return FTSNumber; }
    // Written with at least four digits, so 42 becomes "0042"; negative values become 0.
    void SetTSNumber(int Value);
    QString ImplementationConvention() const { return FImplementationConvention; }
    void SetImplementationConvention(const QString &Value) { SetTextElement(3, FImplementationConvention, Value, 35); }

    // On a failed split or a negative or unreadable number, the segment is reset as well as
    // reported.
    void SetDataSegment(const QString &Value) override;

private:
    QString FTSIDCode;
    // Held as a number, so the leading zeros of ST02 are dropped on reading and put back by
    // SetTSNumber.
    int FTSNumber = 0;
    QString FImplementationConvention;
    // One slot more than the constructor's count of 3, because ST03 is optional.
    QString FElementStore[4];
};

// SE: transaction set trailer.
class TSE : public TX12DataSegment
{
public:
    TSE(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    int Segments() const { return FSegments; }
    // The count includes the ST and SE segments themselves, so a set with 20 segments between them
    // needs 22.
    void SetSegments(int Value);
    int ControlNumber() const { return FControlNumber; }
    // Must be given the TSNumber of the matching TST. Both go through the same four-digit
    // formatting, so equal numbers also give equal text.
    void SetControlNumber(int Value);

    void SetDataSegment(const QString &Value) override;

private:
    // Both values start at 0, which SetDataSegment refuses, so both have to be set before the
    // segment can be read back.
    int FSegments = 0;
    int FControlNumber = 0;
    QString FElementStore[3];
};

// BHT: beginning of hierarchical transaction.
class TBHT : public TX12DataSegment
{
public:
    TBHT(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    QString StructCode() const { return FStructCode; }
    void SetStructCode(const QString &Value) { SetTextElement(1, FStructCode, Value, 4); }
    QString PurposeCode() const { return FPurposeCode; }
    void SetPurposeCode(const QString &Value) { SetTextElement(2, FPurposeCode, Value, 2); }
    QString ReferenceIdent() const { return FReferenceIdent; }
    void SetReferenceIdent(const QString &Value) { SetTextElement(3, FReferenceIdent, Value, 30); }
    TDateTime TransactionDateTime() const { return FTransactionDateTime; }
    // Fills BHT04 and BHT05 together. Decoding demands a valid date and time, so a BHT written
    // without this call is not accepted on reading.
    void SetTransactionDateTime(TDateTime Value);
    QString TypeCode() const { return FTypeCode; }
    void SetTypeCode(const QString &Value) { SetTextElement(6, FTypeCode, Value, 2); }

    void SetDataSegment(const QString &Value) override;

private:
    QString FStructCode;
    QString FPurposeCode;
    QString FReferenceIdent;
    TDateTime FTransactionDateTime = 0;
    QString FTypeCode;
    // The tag and BHT01 to BHT06, although the constructor counts only the first three slots as
    // mandatory.
    QString FElementStore[7];
};

// HL: hierarchical level.
class THL : public TX12DataSegment
{
public:
    THL(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    int HeirarchalIDNumber() const { return FHIDNum; }
    void SetHeirarchalIDNumber(int Value);
    QString ParentIDNumber() const { return FParentIDNum; }
    // The parent stays text so that it can be empty at the top level, which has no parent; a
    // number would need a special value for that.
    void SetParentIDNumber(const QString &Value) { SetTextElement(2, FParentIDNum, Value, 12); }
    QString LevelCode() const { return FLevelCode; }
    void SetLevelCode(const QString &Value) { SetTextElement(3, FLevelCode, Value, 2); }
    QString ChildCode() const { return FChildCode; }
    void SetChildCode(const QString &Value) { SetTextElement(4, FChildCode, Value, 1); }

    // An unreadable HL01 does not stop the decoding: the ID becomes 0, an error text is set and
    // the other fields are still filled.
    void SetDataSegment(const QString &Value) override;

private:
    int FHIDNum = 0;
    QString FParentIDNum;
    QString FLevelCode;
    QString FChildCode;
    // Five slots against a count of 4 in the constructor: HL04 has a place but may be missing.
    QString FElementStore[5];
};
