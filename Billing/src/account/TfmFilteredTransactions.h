#pragma once
// The patient account workspace ("Transactions"): one patient's visits, aged balances, account transactions
// (invoices and unapplied prepayments, each with its items, claims, receipts, adjustments and takebacks) and
// notes, and the commands that create, open, delete and find transactions.
//
//   if (auto *form = TfmFilteredTransactions::Create(nullptr, -1))   // null: no patient was chosen
//       ShowMDIChild(area, form, msMaximized);
//
// The invoice list is the master: the focused invoice's detail lists show under it, on tabs (0 items, 1 claims
// with their lines, 2 receipts, credits and write-offs, 3 adjustments and payments, 4 takebacks), while the
// invoice is expanded. Esc collapses it; a double click, F3 to F6 and Find Transaction expand it. While an
// action reloads the lists (FExpanding) only the invoice it began on may open again.
//
// The transaction dialogs open through TransactionDialogs.h, the registration windows through
// RegistrationServices.h; after a dialog closes with OK the lists it touched are read again with the same
// parameters and filters. Every value reaches SQL as a parameter.

#include "AccountRowColours.h"
#include "TDateTime.h"
#include "TSearchList.h"

#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class TClientDataSet;
class TDBCheckBox;
class TDBGrid;
class TDBMemo;
class TVerticalGrid;
struct TSecurityControl;

class TfmFilteredTransactions : public QWidget
{
    Q_OBJECT
public:
    // The views whose rows Edit, Delete and the other commands work on.
    enum TTransactionView {
        tvwNone, tvwInvoices, tvwTransDetail, tvwClaims, tvwClaimLines, tvwReceipts, tvwAdjustments, tvwTakebacks,
    };
    // The detail tabs of an invoice, in order.
    enum TDetailTab { dtItems, dtClaims, dtReceipts, dtAdjustments, dtTakebacks };
    // The notes tabs.
    enum TNotesTab { ntPatient, ntAdmission, ntTransaction };

    // The window for the patient; APatientPK 0 or less takes the patient shown when the window last closed, or
    // the patient look-up when none was saved. Null (and nothing shown) when no patient was chosen.
    static TfmFilteredTransactions *Create(QWidget *AOwner, int APatientPK);
    ~TfmFilteredTransactions() override;

    int PatientPK() const { return FPatientPK; }

    // ---- components: filters
    QGroupBox *gbFilters;
    QLineEdit *btnebPatient;
    QToolButton *btnFindPatient;
    QToolButton *btnPatientInsurance;
    QPushButton *btnPrevious;
    QPushButton *btnNext;
    QWidget *pnPatientDetail;
    TDBCheckBox *cbCollections;
    TDBCheckBox *cbBankrupt;
    TDBCheckBox *cbPaymentPlan;
    QToolButton *btnPatientDetail;
    QPushButton *btnFindTransaction;
    QPushButton *btnPatientNotify;
    QPushButton *btnPatientData;
    QComboBox *cbdbBillingProvider;
    // admissions and balances
    QGroupBox *gbAdmissions;
    TDBGrid *gAdmissions;
    QLabel *lblAutoAccident;
    QToolButton *btnNewAdmission;
    QAction *miHospitalAdmission, *miOfficeVisit;
    QPushButton *btnEditAdmission;
    QPushButton *btnDeleteAdmission;
    QMenu *ppmAdmissions;
    QAction *miEditAdmission, *miReprice, *miColours, *miCostAnalysis;
    QGroupBox *gbBalances;
    QComboBox *cbdbBalBillProv;
    TVerticalGrid *vgBalances;
    QMenu *ppmBalances;
    QAction *miEditBalances;
    // transactions
    QGroupBox *gbTransactions;
    QWidget *pnPatientWarning;
    QLabel *lblPatientWarning;
    QSplitter *gTransactions;   // the invoice list over its detail tabs
    TDBGrid *tvInvoices;
    QTabWidget *tcInvoiceDetail;
    TDBGrid *tvTransDetail;
    TDBGrid *tvClaims;
    TDBGrid *tvClaimLines;
    TDBGrid *tvReceipts;
    TDBGrid *tvAdjustments;
    TDBGrid *tvTakebacks;
    TVerticalGrid *vgInvoiceProperties;
    QToolButton *btnNew;
    QMenu *ppmNew;
    QMenu *miInvoice;
    QAction *miClaimInvoice, *miNonClaimInvoice, *miReceipt, *miCredit, *miPayment, *miDebitAdjustment, *miWriteOff,
        *miInsuranceAdjustment, *miInsurancePayment, *miPrepayment, *miNewClaim, *miNew5010Claim;
    QPushButton *btnEdit;
    QPushButton *btnDelete;
    QCheckBox *cbSelectedAdmission;   // "Show Only Transactions For Selected Admission"
    QToolButton *btnClaimOptions;
    QPushButton *btnPrint;
    QMenu *ppmClaims;
    QAction *miRemit, *miPrintClaim, *miTransmissionHistory, *miReSubmit, *miVoid, *miCheckStolen, *miDeleteClaim;
    QMenu *ppmInvoices;
    QAction *miShowItems, *miShowClaims, *miShowReceipts, *miShowAdjustments, *miInvoiceProperties, *miViewAllNotes,
        *miShowAllocation, *miCorrectRounding;
    QMenu *miSetBillingStatus;
    // notes
    QTabWidget *pcNotes;
    TDBMemo *mmPatientNotes;
    TDBGrid *gAdmissionNotes;
    TDBGrid *gTransactionNotes;
    QPushButton *btnNewAdmissionNote, *btnEditAdmissionNote, *btnDeleteAdmissionNote;
    QPushButton *btnNewTransactionNote, *btnEditTransactionNote, *btnDeleteTransactionNote;

    // ---- datasets (main connection)
    TClientDataSet *cdsPatient;
    TClientDataSet *cdsComments;
    TClientDataSet *cdsAdmissions;
    TClientDataSet *cdsPatientBalances;
    TClientDataSet *cdsBillProv;
    TClientDataSet *cdsInvoices;
    TClientDataSet *cdsTransDetail;
    TClientDataSet *cdsPClaim;
    TClientDataSet *cdsServicePClaim;
    TClientDataSet *cdsReceipts;
    TClientDataSet *cdsAdjustments;
    TClientDataSet *cdsTakeBacks;
    TClientDataSet *cdsTransNote;
    TClientDataSet *cdsAdmissionNote;

    // ---- loading (the lists are read again by these after every change)
    // The patient's row and notes; the key, or -1 when the patient does not exist. Gives the name (Last, First)
    // and the patient id.
    int LoadPatient(int APatientPK, QString &AName, QString &APatientID);
    void LoadAdmissions();
    void ShowAdmission(int AAdmissionPK);
    void LoadBalances(int APatientPK, int ABillingProviderPK, TDateTime APeriodStart);
    // The balance panel read again for the month before the period start, as after a rollover.
    void ShowClosedMonthBalances();
    void LoadInvoices(int APatientPK, int AAdmissionPK);
    void LoadInvoiceItems(int APatientPK, int AAdmissionPK);
    void LoadClaims(int APatientPK, int AAdmissionPK);
    void LoadReceipts(int APatientPK);
    void LoadAdjustments(int APatientPK);
    void LoadTakebacks(int APatientPK);
    void LoadClaimLines(int APatientPK);
    void LoadTransactionNotes(int ATransactionPK);
    void LoadAdmissionNotes(int AAdmissionPK);
    void ShowPatientWarnings(bool ABankrupt, bool ACollections, bool ADeceased, bool APaymentPlan);
    void ShowInvoiceProperties();
    void LoadRowColours();
    void FillBillingProviders();
    bool ReadEnforceTransactionPrivileges();
    bool HasOpenNotifications(int APatientPK);
    // The current admission's key; 0 when there is none.
    int CurrentAdmissionPK() const;

    // ---- patients
    // Shows another patient (the recent list is not changed).
    void ChangePatient(int APatientPK);
    void btnFindPatientClick();
    void btnPreviousClick();
    void btnNextClick();
    void UpdateNavigationButtons();
    // The patient notes: a changed memo is written to PATIENT.COMMENTS when it is left.
    void SavePatientNotes();

    // ---- the invoice rows' details
    bool Expanding() const { return FExpanding; }
    int FocusedRecordIndex() const { return FFocusedRecordIndex; }
    // The record of the focused invoice row; -1 when none.
    int FocusedInvoiceRecord() const;
    // A detail of the invoice row may open: no action is reloading the lists, or the row is the one it began on.
    bool CanExpand(int ARecord) const;
    // The focused invoice shows its details (the detail tabs are visible).
    bool InvoiceExpanded() const;
    bool InvoiceHasDetails() const;
    // Records the focused invoice's index, then opens its details (only that row may open).
    void ExpandFocusedInvoice();
    void CollapseInvoices();
    int ActiveDetailTab() const;
    void SetActiveDetailTab(int ATab);
    TTransactionView FocusedView() const { return FFocusedView; }
    void SetFocusedView(TTransactionView AView);
    // The text of an invoice or receipt row's type, and the style of a row.
    QString InvoiceTypeText(int ARecord) const;

    // ---- transaction commands
    void miClaimInvoiceClick();
    void miNonClaimInvoiceClick();
    void miReceiptClick();
    void miCreditClick();
    void miPaymentClick();
    void miDebitAdjustmentClick();
    void miWriteOffClick();
    void miInsuranceAdjustmentClick();
    void miInsurancePaymentClick();
    void miPrepaymentClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnFindTransactionClick();
    // "Show Items (F3)" ... "Show Misc Charges && Payments (F6)": the tab of an invoice with a visit.
    void ShowInvoiceDetailTab(int ATab);
    void miInvoicePropertiesClick();
    void miViewAllNotesClick();
    void miShowAllocationClick();
    void miCorrectRoundingClick();

    // The invoice-header dialog; true when it closed with OK.
    bool EditInvoiceHeader(int ATransactionPK, int AAdmissionPK, int APatientPK, int AAdmitType, int AInsurancePK);
    bool OpenRoundingCorrection(int ATransactionPK);
    // The payer (INSURANCEPK) of an insurance history row; -1 when none.
    int GetPayer(int AInsuranceHistoryPK);
    // Deletes an invoice and its item lines unless claims or other transactions refer to it (then says why).
    void DeleteInvoice(int ATransactionPK, const QString &AInvoiceNo);
    void DeleteTransaction(int ATransactionPK);

    // ---- claim commands (the claims list's current row is the claim)
    void miNewClaimClick();
    void miNew5010ClaimClick();
    // Opens the current claim in its editor.
    void EditClaim();
    void miRemitClick();
    void miPrintClaimClick();
    void miTransmissionHistoryClick();
    void miReSubmitClick();
    void miVoidClick();
    void miCheckStolenClick();
    void miDeleteClaimClick();
    // An unvoided claim of the invoice other than AExceptPClaimPK exists.
    bool HasUnvoidedClaim(const QString &AInvoiceNo, int AExceptPClaimPK = -1);
    bool ClaimWasTransmitted(int APClaimPK);
    void DeleteClaim(int APClaimPK);

    // ---- admission commands
    void miHospitalAdmissionClick();
    void miOfficeVisitClick();
    void EditAdmissionClick();
    void DeleteAdmissionClick();
    void miRepriceClick();
    void EditRowColours();
    void miCostAnalysisClick();
    // "Set Billing Status": the status code 0 (Open) to 6 (Void) of the focused invoice's admission.
    void SetBillingStatus(int AStatus);
    void RemoveAdmission(int AAdmissionPK, int AMergeToAdmissionPK);
    void RepriceAdmission(int AAdmissionPK, int AInsurancePK);

    // ---- notes
    void NewAdmissionNote();
    void NewTransactionNote();
    // The current note of the list (admission or transaction notes).
    void EditNote(TClientDataSet *ANotes);
    void DeleteNote(TClientDataSet *ANotes);

    // ---- patient tools, balances, itemized bill
    void btnPatientDetailClick();
    void btnPatientNotifyClick();
    void btnPatientDataClick();
    void btnPatientInsuranceClick();
    void miEditBalancesClick();
    // Whether the balances' pop-up menu opens for the signed-in user.
    bool BalancesMenuAllowed() const;
    // The itemized bill of the current invoice; ADesign (Ctrl held) opens the designer instead of printing.
    void PrintItemizedBill(bool ADesign);

    bool EnforceTransactionPrivileges() const { return FEnforceTransactionPrivileges; }
    TSearchList &SearchList() { return *FSearchList; }
    int NotifyImageIndex() const { return FNotifyImageIndex; }
    const TAccountRowStyles &RowStyles() const { return FRowStyles; }
    // The style of an invoice row and of an admission row (by record).
    TRowStyle InvoiceRowStyle(int ARecord) const;
    TRowStyle AdmissionRowStyle(int ARecord) const;
    // The hint over a cell of the admissions or invoice grid; empty when none.
    QString GridHint(const TDBGrid *AGrid, int ARecord, const QString &AFieldName) const;

protected:
    explicit TfmFilteredTransactions(QWidget *AOwner);
    void closeEvent(QCloseEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    // Opening: false when no patient was chosen.
    bool FormCreate(int APatientPK);
    void CreateFilters();
    void CreateAdmissions();
    void CreateTransactions();
    void CreateNotes();
    void CreateDataSets();
    void ConnectCommands();
    void OnCommand(QAction *AAction, void (TfmFilteredTransactions::*AHandler)());
    void OnClick(QPushButton *AButton, void (TfmFilteredTransactions::*AHandler)());

    const TSecurityControl &Security() const;
    bool HasInvoiceKey() const;
    bool InvoiceSelected() const;
    // The user's right for a new entry or an edit: BillingModule 2 or above when asked, and the kind's right at
    // 2 while rights are enforced; otherwise the refusal is shown.
    bool CheckRights(bool ANeedBillingModule, int AKindLevel);
    // The kind's right of a transaction kind.
    int KindLevel(int ATransactionType) const;
    // The create commands that need an invoice: rights, the invoice row, the dialog, the refresh on OK.
    void NewInvoiceEntry(int AKindLevel, const QString &ANoInvoiceText, const std::function<bool()> &AOpen,
                         std::initializer_list<TClientDataSet *> ARefresh);
    // Reads the lists again with FExpanding set (cleared again whatever happens).
    void RefreshLists(std::initializer_list<TClientDataSet *> ALists, bool AExpanding);
    void RecordFocusedInvoice();
    void InvoiceScrolled();
    void AdmissionScrolled();
    void UpdateDetailPane();
    void ReloadForFilters();
    void ShowPatient();
    void ShowPatientFlags();
    void ShowNotifyState(bool AOpen, int AClosedImage);
    int BalancesBillingProvider() const;
    bool HasClaim() const;
    // Edits the current claim row with AChange and writes it to PCLAIM.
    void ChangeClaim(const std::function<void(TClientDataSet &)> &AChange);
    bool CanEditBilling();
    TClientDataSet *ViewDataSet(TTransactionView AView) const;
    TDBGrid *ViewGrid(TTransactionView AView) const;
    void LocateInvoice(const QString &AField, const QVariant &AValue);

    int FPatientPK = -1;
    std::unique_ptr<TSearchList> FSearchList;
    bool FClosing = false;
    bool FExpanding = false;
    int FFocusedRecordIndex = -1;
    bool FEnforceTransactionPrivileges = false;
    bool FLoadingAdmissions = false;
    bool FDetailsOpen = true;     // the user keeps the invoice details open
    int FExpandedRecord = -1;     // the invoice record whose details show
    TTransactionView FFocusedView = tvwInvoices;
    int FNotifyImageIndex = 1;
    TAccountRowStyles FRowStyles;
};
