#pragma once
// "Claim Remittence": what a payer paid on a professional claim, entered by hand: the amount paid and written
// off on the claim (PCLAIM) and the amount paid on each line (SERVICEPCLAIM). Amounts paid and written off are
// stored negative; the edits turn what is typed into minus its magnitude.
//
//   if (RemitClaim(claimPK)) refreshClaims();

#include "Currency.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TClientDataSet;
class TDBEdit;
class TDBGrid;

class TfmClaimRemittence : public QDialog
{
    Q_OBJECT
public:
    TfmClaimRemittence(QWidget *AOwner, int AClaimPK);

    int FClaimPK;
    // The claim's paid amount was empty when the dialog loaded or when "Amount Paid" was last left: the lines'
    // total then fills it.
    bool FSetAmountPaid = false;

    TClientDataSet *cdsClaim;
    TClientDataSet *cdsLines;
    QLabel *lblAmountClaimed;
    TDBEdit *ebAmountPaid;
    TDBEdit *ebWriteOff;
    TDBGrid *gLines;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Leaving "Amount Paid" and "Write Off".
    void AmountPaidExit();
    void WriteOffExit();
    // The lines' total T: the claim's paid amount while the lines hold no unsaved change, else the sum of the
    // lines' paid amounts; fills the claim's paid and written-off amounts when FSetAmountPaid.
    Currency LineTotal();
    // The check of OK: error boxes, false keeps the dialog open.
    bool CheckRemittance();
    // Claim and lines in one transaction; false (the error shown) keeps the dialog open.
    bool SaveRemittance();
    void btnOKClick();
};

// Shows the dialog modally; true when it saved and closed with OK.
bool RemitClaim(int AClaimPK);
