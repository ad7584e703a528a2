#pragma once
// The transmission report: every claim of one claim transmission, by payer and plan, with plan, payer and
// transmission totals. The window is never shown; only its report is.
//
//   TfmClaimReport form;
//   form.PrintTransmission(transmissionPK);   // previews

#include "Report.h"

#include <QDialog>

class TClientDataSet;

class TfmClaimReport : public QDialog
{
    Q_OBJECT
public:
    explicit TfmClaimReport(QWidget *AOwner = nullptr);
    ~TfmClaimReport() override;

    // Opens the transmission's claims, sets the date and type lines and prints (preview).
    void PrintTransmission(int ATransmissionPK);
    // The date and type lines from the first of the open claims.
    void UpdateHeader();

    TClientDataSet *cdsClaim;
    TReport rptTransmission;
};

// "Transmission Type: ..." for a transmission's version code; empty for a code of neither kind.
QString TransmissionTypeText(const QString &AVersionCode);
