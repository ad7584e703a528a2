#pragma once
// "Transmission History": every 837 transmission that carried one professional claim, newest first, and the
// claim's transmission history report of the billing reports library.
//
//   ViewClaimTransmissionHistory(claimPK);

#include <QDialog>

class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmPClaimTransmissionHistory : public QDialog
{
    Q_OBJECT
public:
    TfmPClaimTransmissionHistory(QWidget *AOwner, int APCalimPK);

    int FPClaimPK;
    // Where the billing reports library lies; empty: the program's folder.
    QString FReportsFolder;

    TClientDataSet *cdsHistory;
    TDBGrid *gHistory;
    QPushButton *btnClose;
    QPushButton *btnReport;

    // ADesign: Ctrl was held (the designer opens only for BillingReports level 2).
    void btnReportClick(bool ADesign);

protected:
    void showEvent(QShowEvent *AEvent) override;
};

// Shows the claim's history modally.
void ViewClaimTransmissionHistory(int APCalimPK);
