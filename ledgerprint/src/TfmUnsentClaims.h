#pragma once
// "Unsent Claims": the claims of one kind (0 professional, 1 institutional) without a submit date, by billing
// provider, and their printout.
//
//   TfmUnsentClaims form;
//   form.SetClaimType(1);
//   ShowModal(form);   // the list opens when the window is shown

#include "Report.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmUnsentClaims : public QDialog
{
    Q_OBJECT
public:
    explicit TfmUnsentClaims(QWidget *AOwner = nullptr);
    ~TfmUnsentClaims() override;

    int iClaimType = 0;
    // Sets the kind of claim and the group caption.
    void SetClaimType(int AClaimType);
    // Opens (or refreshes) the unsent claims of the kind.
    void LoadClaims();
    // Prints the open claims (preview), whatever is selected in the grid.
    void btnPrintClick();

    TClientDataSet *cdsClaim;
    QGroupBox *gbUnsentClaims;
    TDBGrid *tvClaims;
    QPushButton *btnPrint;
    QPushButton *btnClose;
    TReport rptClaims;

protected:
    void showEvent(QShowEvent *event) override;
};
