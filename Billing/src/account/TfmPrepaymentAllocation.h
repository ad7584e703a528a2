#pragma once
// The prepayment allocations of one invoice (type 0) or one prepayment (any other type): the parent
// transaction's date, date of service and total over the allocation rows of tblPREPAYTRACK. It only reads.
//
//   TfmPrepaymentAllocation dlg(nullptr, invoicePK, 0);
//   ShowModal(dlg);

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmPrepaymentAllocation : public QDialog
{
    Q_OBJECT
public:
    TfmPrepaymentAllocation(QWidget *AOwner, int ATransactionPK, int ATransactionType);

    TClientDataSet *cdsParent;
    TClientDataSet *cdsAllocations;
    QGroupBox *gbParent;
    QLineEdit *ebTransDate;
    QLineEdit *ebDateOfService;
    QLineEdit *ebTransTotal;
    QGroupBox *gbPrepayments;
    TDBGrid *grdAllocations;
    QPushButton *btnNew;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QPushButton *btnClose;

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    // The allocation rows' query; the window adds the parent's condition.
    static const char *const FSQL;
    int FParentTransType;
    int FParentTransPK;
};
