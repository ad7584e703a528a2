#pragma once
// "Intitutional Claim Header": makes or edits the institutional claim (UB-04 / 837I data) of one invoice. Adds to
// the base claim window the type of bill, the admission codes (CL1), the diagnoses with their present-on-admission
// indicators, the principal and additional procedures, value, condition, treatment and occurrence codes and spans,
// each kept on the claim row as the text of one X12 segment, the claim lines built from the invoice's charges
// (grouped by revenue code), and the save of the claim row with its lines in one database transaction.
//
//   EditInstitutionalClaim(-1, invoiceNo, codeType == 11);   // a new claim for the invoice; true when saved
//   EditInstitutionalClaim(claimPK, QString(), false);       // a stored claim (the transmission window)

#include "TfmBaseClaimForm.h"
#include "X12ClaimSegments.h"

#include <vector>

class QListWidget;
class QMenu;
class QRadioButton;
class QTreeWidget;
class QDateEdit;
class TDBCheckBox;

// The window for the claim key (-1: a new claim made from the invoice), shown modally with the signed-in user's
// rights and freed; true when it closed with OK (saved).
bool EditInstitutionalClaim(int APClaimPK, const QString &AInvoiceNo, bool AICD10);

class TfmIClaimHeader : public TfmBaseClaimForm
{
    Q_OBJECT
public:
    TfmIClaimHeader(QWidget *AOwner, int APClaimPK, const QString &AInvoiceNo, bool AICD10, int ABillingModule,
                    int ADBMaintain);
    ~TfmIClaimHeader() override;

    void LoadClaim(int APClaimPK) override;
    // Checks and saves; a successful save closes the window with OK itself, so the result is always false.
    bool ValidateClaim() override;
    void LoadClaimLines(int APClaimPK) override;

    bool Editing() const { return FEditing; }

    // ---- the code groups: segment objects and their load and save halves
    THI &Diagnosis() { return *FDiagnosis; }
    THI &PrincipalProc() { return *FPrincipalProc; }
    TCL1 &ClaimCodes() { return *FClaimCodes; }
    THI &ValueCodes() { return *FValueCodes; }
    THI &ConditionCodes() { return *FConditionCodes; }
    THI &TreatmentCodes() { return *FTreatmentCodes; }
    THI &OccurrenceDates() { return *FOccurrenceDates; }
    THI &OccurrenceSpans() { return *FOccurrenceSpans; }
    THI &AdditionalProcs() { return *FAdditionalProcs; }
    THI &AdditionalDiags() { return *FAdditionalDiags; }
    TK3 &POA() { return *FPOA; }

    void ShowServiceLocation(const QString &AValue);
    QString GetServiceLocation() const;
    void ShowClaimCodes();
    void StoreClaimCodes();
    void ShowValueCodes();
    void StoreValueCodes();
    void ShowConditionCodes();
    void StoreConditionCodes();
    void ShowTreatmentCodes();
    void StoreTreatmentCodes();
    void ShowOccurrenceDates();
    void StoreOccurrenceDates();
    void ShowOccurrenceSpans();
    void StoreOccurrenceSpans();
    void ShowDiagnoses();
    void StoreDiagnoses();
    void ShowAdditionalDiagnoses();
    void StoreAdditionalDiagnoses();
    void ShowPrincipalProcedure();
    void StorePrincipalProcedure();
    void ShowAdditionalProcedures();
    void StoreAdditionalProcedures();

    // ---- new-claim defaults from the invoice's admission
    void DefaultDiagnosesFromAdmission();
    void DefaultPrincipalProcedureFromAdmission();
    void DefaultClaimCodesFromAdmission();
    void OpenAdditionalProcedures(int AAdmissionPK);
    void DefaultAdditionalProceduresFromAdmission(int AAdmissionPK);
    void DefaultAdditionalDiagnosesFromAdmission(int AAdmissionPK);

    // ---- claim lines from the invoice's charges; each builder returns the next free line number
    Currency BuildClaimLinesFromCharges();
    int AddGroupedType5Lines(int ALineNo);
    int AddGroupedType3Lines(int ALineNo);
    int AddProcedureLines(int ALineNo);

    // ---- handlers
    void ppmiNewClaimLineClick();
    void ppmiEditClaimLineClick();
    void ppmiDeleteClaimLineClick();
    void ckbICD10Click();
    void btnNewValueCodeClick();
    void btnNewConditionCodeClick();
    void btnNewTreatCodeClick();
    void btnNewOcurrenceSpanClick();
    void btnNewOccurrenceDateClick();
    void btnNewProcClick();
    void btnNewDiagClick();
    void btnebPrincipalProcButtonClick();
    void btnebPrincipalDiagButtonClick();
    void btnebAdmitDiagButtonClick();
    void btnebECodeButtonClick();

    // Rows the load halves and the New buttons add.
    void AddValueCodeRow(const QString &ACode, double AAmount);
    void AddOccurrenceDateRow(const QString &ACode, TDateTime ADate);
    void AddOccurrenceSpanRow(const QString &ACode, TDateTime AFrom, TDateTime ATo);
    void AddProcedureRow(const QString &ACode, TDateTime ADate, const QString &AType);
    void AddDiagnosisRow(const QString &ACode, const QString &APOA);

    // ---- controls of this window
    TClientDataSet *cdsAddlProc;
    TClientDataSet *cdsSecondaryDiagCodes;
    QComboBox *cbBillClassification, *cbAdmitType, *cbAdmitSource, *cbPatientStatus, *cbPOA;
    QCheckBox *ckbICD10;
    TDBDateEdit *dtdbStatementFrom, *dtdbStatementTo;
    TDBEdit *ebdbCoveredDays, *ebdbCoinsuredDays, *ebdbLifetimeReserve, *ebdbNonCoveredDays;
    TDBCheckBox *ckbdbPrintPOA, *ckbdbExportPrimaryDiagWithAdditional, *ckbdbShowTotal,
        *ckbdbOutpatientProcedureAsLineItem, *ckbdbExportHCPCS;
    QLineEdit *btnebPrincipalDiag, *btnebAdmitDiag, *btnebECode, *btnebPrincipalProc;
    QRadioButton *rbAdmDiag, *rbVisitReason;
    QLabel *lbProcType;
    QDateEdit *dteProcDate;
    QWidget *tsCodes;
    QTreeWidget *lvValueCodes, *lvOccurrenceDates, *lvOccurrenceSpans, *lvAdditionalProc, *lvAddlDiags;
    QListWidget *lbConditionCodes, *lbTreatmentCodes;
    QPushButton *btnNewValueCode, *btnDeleteValueCode, *btnClearValueCodes, *btnNewConditionCode,
        *btnDeleteConditionCodes, *btnClearConditionCodes, *btnNewTreatCode, *btnDeleteTreatCode, *btnClearTreatCode,
        *btnNewOcurrenceSpan, *btnDeleteOccurrenceSpan, *btnClearOcurrenceSpans, *btnNewOccurrenceDate,
        *btnDeleteOccurrenceDate, *btnClearOccurrenceDates, *btnNewProc, *btnDeleteProc, *btnNewDiag, *btnDeleteDiag;
    QMenu *ppmClaimLines;

private:
    void BuildControls();
    void BuildCodesTab();
    void StoredClaim();
    void NewClaim();
    void ClaimAmountFromLines();
    // Asks type and code of a procedure (ICD-10-PCS, or CPT / ICD-9 by the user's choice) and its date.
    bool PickProcedure(QString &ACode, TDateTime &ADate, QString &AType);
    // Picks a diagnosis from the ICD-10 or ICD-9 look-up: its key and its code as shown.
    bool PickDiagnosis(int &ACodeSetPK, QString &ACode);
    int GroupLines(int ALineNo, int ACodeType);

    std::unique_ptr<TCL1> FClaimCodes;
    std::unique_ptr<THI> FValueCodes, FConditionCodes, FTreatmentCodes, FOccurrenceDates, FOccurrenceSpans,
        FAdditionalProcs, FAdditionalDiags, FDiagnosis, FPrincipalProc;
    std::unique_ptr<TK3> FPOA;
    bool FEditing = false;
};
