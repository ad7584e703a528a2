#pragma once
// "Rollover": the month-end close of the patient accounts. For every billing provider and every patient with
// account transactions under it, the aged balance at the end of the open billing month is computed from the
// balance stored for the month before and the month's transactions, stored as one PATIENTBALANCE row, the
// prepayment receipts are linked to the invoices that used them, and the practice's billing period start moves
// on by one month. A reset re-rolls a range of past months.
//
// Each month is one transaction: its balance rows, its receipt links and the new period start land together, and
// the first failure undoes the month, stops the run and is shown. A run limited to one patient or one billing
// provider, and a reset, only recompute rows: the period start moves only in a full run, and only from the value
// read when the window opened, so two users cannot roll one month twice.
//
//   TfmRollover rollover(nullptr, -1, -1, false, -1.0, -1.0);
//   if (ShowModal(rollover) == mrOk) refreshStatusBar();

#include "Currency.h"
#include "TDateTime.h"
#include "Values.h"

#include <QDialog>
#include <QString>
#include <array>
#include <vector>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

// The thirteen aged buckets of a balance: current, 30, 60, ... 360 days.
struct TAgedBalance
{
    std::array<Currency, 13> Buckets{};
    Currency &At(int AAge) { return Buckets[size_t(AAge / 30)]; }   // AAge one of 0, 30, ... 360
    Currency &Current() { return Buckets[0]; }
    // The balance one month older: 360 gathers 330 and 360, every other bucket takes the one before, current is 0.
    TAgedBalance ShiftedOneMonth() const;
    // Applies a credit A (0 or negative) at age G: the bucket of G is cleared first and the rest spills into ever
    // younger buckets down to current, which may go negative; a remainder below 0.009 is dropped. A positive A
    // raises "Cannot decrement a negative balance".
    void DecrementAgedBalance(Currency A, int G);
};

// The age of a document dated ADate relative to the month starting APeriodStart: 0 within or after the month,
// 30 in the month before, ... 360 for eleven months back and older.
int DocumentAge(TDateTime ADate, TDateTime APeriodStart);

class TfmRollover : public QDialog
{
    Q_OBJECT
public:
    // APatientPK / ABillingProviderPK -1 or 0: every patient / provider. AResetFrom and AResetTo -1.0 when not
    // given.
    TfmRollover(QWidget *AOwner, int APatientPK, int ABillingProviderPK, bool AReset, TDateTime AResetFrom,
                TDateTime AResetTo);

    QStatusBar *sbRollover;
    QLabel *sbPanel0;   // the month being rolled
    QLabel *sbPanel1;   // the billing provider being rolled
    QGroupBox *gbRollover;
    QPushButton *btnStart;
    QGroupBox *gbProgress;
    QProgressBar *pbProgress;

    TDateTime PeriodStart() const { return FPeriodStart; }
    TDateTime PeriodEnd() const { return FPeriodEnd; }

    // The run; the window closes with OK once every month is done. Errors are shown and keep the window open.
    void btnStartClick();
    // One billing provider's patients for the month starting at PeriodStart().
    void RolloverBillingProvider(int ABillingProviderPK);
    // One patient's aged balance for the month, stored.
    void RolloverPatient(int APatientPK, int ABillingProviderPK);
    int GetInvoiceAge(const QString &AInvoiceNo);
    int GetAdjustmentAge(const QString &AAdjustmentNo);
    // Links the prepayment receipt ARECEIPTNO dated on or before ADate to the charge; false (nothing moves) unless
    // exactly one such receipt exists. ATotal and AAge: the receipt's TOTAL and age.
    bool ApplyPrepayment(const QString &AReceiptNo, const QString &AInvoiceNo, TDateTime ADate, const TValue &AInsurancePK,
                         int AAdmissionPK, Currency &ATotal, int &AAge);

    // Today's date; tests set their own.
    static TDateTime (*Today)();

protected:
    void reject() override;

private:
    struct TBillingProviderRow
    {
        int PK;
        QString LastOrgName, FName;
    };
    // Checks and questions before a run; false ends it without change.
    bool PrepareRun();
    // The age of the header row of that kind whose number column holds ANumber.
    int DocumentNumberAge(const QString &ANumberColumn, int ATransactionType, const QString &ANumber);
    void RolloverMonth(bool AAdvancePeriodStart);
    // The billing providers the run covers, as the question names them.
    QString ProviderNames() const;
    // The first header row's date, of one patient or (-1) of all; -1 when there is none.
    TDateTime EarliestTransaction(int APatientPK);

    int FPatientPK;
    int FBillingProviderPK;
    bool FReset;
    TDateTime FResetFrom;
    TDateTime FResetTo;
    TDateTime FPeriodStart = -1;
    TDateTime FPeriodEnd = -1;
    TDateTime FStoredPeriodStart = -1;   // PRACTICE_SYSTEM.PERIODSTART when the window opened; -1 for NULL
    std::vector<TBillingProviderRow> FBillingProviders;
    int FRowsWritten = 0;   // balance rows stored by the current run
    bool FRunning = false;
};
