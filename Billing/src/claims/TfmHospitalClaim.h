#pragma once
// The UB-04 print form of an institutional claim: one claim row through "MainReportData" and its service lines
// through "ClaimLines" (with an optional total-charge line "0001", always the last line), with the box values the "Hospital Claims"
// templates print, parsed from the claim's stored X12 fragments.

#include "TfmBaseClaimPrint.h"

class TfmHospitalClaim : public TfmBaseClaimPrint
{
    Q_OBJECT
public:
    TfmHospitalClaim(QWidget *AOwner, int AReportPK, const QString &AReportName, int AClaimPK, bool ACreateNew,
                     int ACreateFromPK, int ADesignLevel);
    ~TfmHospitalClaim() override;

    void OpenClaim(int AClaimPK);
    void cdsClaimCalcFields(TDataSet &DataSet);
    void cdsClaimLinesCalcFields(TDataSet &DataSet);

    // Facility type code and claim frequency code: the first and third components of the CLM05 text ("13:A:1").
    static QString GetTypeOfBill(const QString &AServiceLocation);
    // DESCRIPT of the one REVENUECODE row with the code; empty unless exactly one.
    static QString GetRevenueCodeDescription(const QString &ACode);
    // ICD-9-CM procedure codes ("BQ", "BR") get their point after the second character.
    static QString FormatProcedureCode(const QString &AQualifier, const QString &ACode);

    std::unique_ptr<TClientDataSet> cdsClaim;
    std::unique_ptr<TClientDataSet> cdsClaimLines;
};
