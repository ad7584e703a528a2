#pragma once
// The CMS-1500 print form of a professional claim: one row per service line with the claim's header columns
// repeated, and the calculated box values the "Professional Service Claims" templates print.

#include "TfmBaseClaimPrint.h"

class TfmHCFA1500 : public TfmBaseClaimPrint
{
    Q_OBJECT
public:
    TfmHCFA1500(QWidget *AOwner, int AReportPK, const QString &AReportName, int AClaimPK, bool ACreateNew,
                int ACreateFromPK, int ADesignLevel);
    ~TfmHCFA1500() override;

    void OpenClaim(int AClaimPK);
    void cdsClaimCalcFields(TDataSet &DataSet);

    // The code of HI composite 1, 2 or 3 by the precedence's first digit (1 when none), else composite 4.
    static QString GetPrecedenceDiagnosis(const QString &ADiagPrecedence, const QString &ADiagCodes);
    // CLM11: cause 1, cause 2, cause 3, state, country separated by ":".
    static void ParseRelatedCauses(const QString &ARelatedCauses, bool &AAutoAccident, bool &AEmployment,
                                   bool &AOtherAccident, QString &AState);
    // "Anesthesia Start: hhnn Stop:hhnn Min:n", the minutes between the two times without their seconds.
    static QString AnesthesiaLine(TDateTime AStart, TDateTime AEnd);

    std::unique_ptr<TClientDataSet> cdsClaim;
};
