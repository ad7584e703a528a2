#pragma once
// "Pending": the billing clerk's list of office visits and hospital admissions that have a principal procedure
// and no invoice yet, are neither cancelled nor postponed and are not hidden from the list. It can be narrowed
// to hospital admissions (remembered per user) and a row can be hidden for good.
//
//   TfmPending pending(nullptr);
//   ShowModal(pending);
//
// The preference "PendingInvoices"/"ExcludedPatient" may name one patient key whose admissions never show.

#include "ClientDataSet.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class TDBGrid;

class TfmPending : public QDialog
{
    Q_OBJECT
public:
    explicit TfmPending(QWidget *AOwner);

    QGroupBox *gbPending;
    TDBGrid *gPending;
    QGroupBox *gbAdditional;
    QLabel *lblAttending;
    QLabel *lblProcedure;
    TDBGrid *lvAddlProcs;       // "Code", "Description", "Date"
    QCheckBox *cbHospitalOnly;
    QPushButton *btnClose;
    QMenu *ppmPending;
    QAction *miHideFromPending;
    TClientDataSet *cdsPending;

    void FormCreate();
    void cbHospitalOnlyClick();
    // The focused admission's attending provider, procedure and additional procedures.
    void ShowAdditional();
    void miHideFromPendingClick();

protected:
    void done(int r) override;
};

// Shows the list modally.
void ShowPendingAdmissionsWindow();
