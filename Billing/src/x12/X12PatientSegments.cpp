#include "X12PatientSegments.h"


using namespace x12;

// ---------------------------------------------------------------- SBR

TSBR::TSBR(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("SBR"), 2, FElementStore);
}

void TSBR::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) return;
    FPayerSequenceNo = Element(1);
    FRelationshipCode = Element(2);
    FReferenceIdentifier = Element(3);
    FGroupName = Element(4);
    FInsuranceType = Element(5);
    FClaimFileInd = Element(9);
}

// ---------------------------------------------------------------- PAT

TPAT::TPAT(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("PAT"), 1, FElementStore);
}

void TPAT::SetDateOfDeath(TDateTime Value)
{
    FDateOfDeath = Value;
    FElements[5] = QStringLiteral("D8");
    FElements[6] = Ccyymmdd(Value);
    FDateOfDeathSet = true;
}

void TPAT::SetWeight(int Value)
{
    FWeight = Value;
    if (Value >= 0) {
        FElements[8] = NumberText(Value);
    } else {
        FElements[7].clear();
        FElements[8].clear();
    }
}

void TPAT::SetPregnent(bool Value)
{
    FPregnent = Value;
    FElements[9] = Value ? "Y" : "";
}

void TPAT::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    const QString death = TrimControls(FElements[6]);
    FDateOfDeathSet = !death.isEmpty() && IsValidDateTime(death, QString(), FDateOfDeath);
    if (death.isEmpty()) FDateOfDeath = 0;
    else if (!FDateOfDeathSet) {
        Fail("Date Of Death Invalid");
        Reset();
        return;
    }
    const bool noWeight = TrimControls(FElements[8]).isEmpty();
    FWeight = noWeight ? -1 : ElementAsInt(8, -1);
    if (!noWeight && FWeight < 0) {
        Fail("Weight Invalid");
        Reset();
        return;
    }
    FPregnent = TrimControls(FElements[9]) == u"Y";
    FUnitMeasurementCode = Element(7);
    FRelationshipCode = Element(1);
}

// ---------------------------------------------------------------- DMG

TDMG::TDMG(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("DMG"), 4, FElementStore);
}

void TDMG::SetDateOfBirth(TDateTime Value)
{
    FDateOfBirth = Value;
    FElements[1] = QStringLiteral("D8");
    FElements[2] = Ccyymmdd(Value);
}

void TDMG::SetGender(const QString &Value)
{
    FGender = CleanElement(Value, 1);
    if (FGender != u"M" && FGender != u"F") FGender = "U";
    FElements[3] = FGender;
}

void TDMG::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) return;
    if (!IsValidDateTime(FElements[2], QString(), FDateOfBirth)) {
        Fail("Date Of Birth Invalid");
        Reset();
        return;
    }
    FGender = Element(3);
    if (FGender != u"M" && FGender != u"F" && FGender != u"U") {
        Fail("Gender Invalid");
        Reset();
    }
}

// ---------------------------------------------------------------- OI

TOI::TOI(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter)
    : TX12DataSegment(ElementSeparator, SegmentTerminator, Delimiter)
{
    InitSegment(QStringLiteral("OI"), 4, FElementStore);
}

void TOI::SetDataSegment(const QString &Value)
{
    TX12DataSegment::SetDataSegment(Value);
    if (!SegmentDecoded()) {
        Reset();
        return;
    }
    FBenefitsAssigned = Element(3);
    FPatientSignatureSource = Element(4);
    FReleaseOfInfoCode = Element(6);
}
