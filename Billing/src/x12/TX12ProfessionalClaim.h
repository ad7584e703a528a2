#pragma once
// The professional claim (837P) below the subscriber and patient levels: the claim loop 2300 with its dates,
// amounts, references, note, diagnosis codes and provider loops, and one service line loop 2400.

#include "TDTP.h"
#include "TX12Provider.h"
#include "X12ClaimSegments.h"
#include "X12CommonSegments.h"

class TX12ProfessionalClaim : public TX12Loop
{
public:
    TX12ProfessionalClaim(const QString &ElementSeparator, const QString &SegmentTerminator, const QString &Delimiter);

    TCLM CLM;
    TDTP AdmitDate;
    TDTP DischargeDate;
    TDTP OrderDate;
    TDTP ReferralDate;
    TDTP DateLastSeen;
    TDTP DateOnsetCurrent;
    TDTP DateAccuteManifestation;
    TDTP DateOnsetSimilar;
    TDTP DateAccident;
    TDTP DateLastPeriod;
    TDTP EstimatedDOB;
    TDTP DateDisabilityBegin;
    TDTP DateDisabilityEnd;
    TDTP DateLastWorked;
    TDTP DateReturnToWork;
    TDTP DateAssumedCare;
    TDTP DateRelinquishedCare;
    TREF PriorAuthorisation;
    TREF OriginalReferenceNumber;
    TPWK PaperWork;
    TAMT PatientAmountPaid;
    TAMT PurchasedServiceAmount;
    TNTE ClaimNote;
    THI DiagnosisCodes;
    TX12Provider RenderingProvider;
    TREF RenderingNPI;
    TX12Provider ReferringProvider;
    TREF ReferringNPI;
    TX12Provider PurchasedServiceProvder;
    TX12Provider ServiceFacility;
    TREF ServiceFacilityNPI;
    TX12Provider SupervisingProvider;
    TREF SupervisingNPI;

    bool LineBreaks() const { return GetLineBreaks(); }
    // Also the line breaks of the five provider loops.
    void SetLineBreaks(bool Value);
    int SegmentCount() { return CountData(DataSegments()); }
    // The claim loop's segments that contain data, in the order the 837 writes them.
    QString Data() { return Render(DataSegments()); }

protected:
    std::vector<TX12DataSegment *> SeparatorSegments() override;
    std::vector<TX12Loop *> SeparatorLoops() override;

private:
    std::vector<TDTP *> Dates();
    std::vector<TX12Provider *> Providers();
    std::vector<TX12DataSegment *> DataSegments();
};

class TX12ProfessionalClaimLine : public TX12Loop
{
public:
    TX12ProfessionalClaimLine(const QString &ElementSeparator, const QString &SegmentTerminator,
                              const QString &Delimiter);

    TLX ClaimLineNo;
    TSV1 ServiceLine;
    TREF ControlNo;
    TDTP ServiceDate;
    TX12Provider RenderingProvider;
    TX12Provider ReferringProvider;
    TX12Provider SupervisingProvider;
    TX12Provider ServiceFacility;
    TAMT SalesTax;
    TNTE LineNote;

protected:
    std::vector<TX12DataSegment *> SeparatorSegments() override;
    std::vector<TX12Loop *> SeparatorLoops() override;
};
