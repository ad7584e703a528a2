#pragma once
// "Professional Claim": makes or edits the professional claim (CMS-1500 / 837P data) of one invoice. Adds to the
// base claim window the claim header codes, the paper-form options, the dates tab, the diagnosis list kept as one
// X12 HI segment (DIAGCODES), the "Use In Field 17" choice, the service-line grid with New, Edit and Delete, the
// building of a new claim from the invoice and its charge lines, and the save of the claim row with its lines in
// one database transaction.
//
//   EditProfessionalClaim(-1, invoiceNo, codeType == 11);     // a new claim for the invoice; true when saved
//   EditProfessionalClaim(claimPK, invoiceNo, codeType == 11); // a stored claim

#include "TfmBaseClaimForm.h"

#include <QTreeWidget>
#include <functional>
#include <vector>

class QMenu;
class TDBCheckBox;

// The claim windows' entry points: create the window without an owner for the claim key (-1: a new claim made from
// the invoice), show it modally with the signed-in user's rights, free it; true when it closed with OK (saved).
bool EditProfessionalClaim(int APClaimPK, const QString &AInvoiceNo, bool AICD10);

// The diagnosis list: entries dropped on another entry move there (MoveDiagnosisCode).
class TDiagnosisListView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit TDiagnosisListView(QWidget *AParent = nullptr);
    std::function<void(int AFrom, int ATo)> OnMove;

protected:
    void dropEvent(QDropEvent *event) override;
};

class TfmPClaimHeader : public TfmBaseClaimForm
{
    Q_OBJECT
public:
    TfmPClaimHeader(QWidget *AOwner, int APClaimPK, const QString &AInvoiceNo, bool AICD10, int ABillingModule,
                    int ADBMaintain);
    ~TfmPClaimHeader() override;

    void LoadClaim(int APClaimPK) override;
    // Checks and saves; true once the claim row and its lines were written.
    bool ValidateClaim() override;
    void LoadClaimLines(int APClaimPK) override;

    THI &DiagCodes() { return *FDiagCodes; }

    void ShowServiceLocation(const QString &AText);
    QString GetServiceLocation() const;
    void LoadSecondaryDiagnoses(int AAdmissionPK);
    QString GetCodeDescription(const QString &ACode, int AUsedFor);
    void ShowDiagnosisCodes();
    void StoreDiagnosisCodes();
    void MoveDiagnosisCode(int AFrom, int ATo);
    void BuildClaimLines(const QString &AInvoiceNo);

    // ---- handlers
    void btnNewLineClick();
    void btnEditLineClick();
    void btnDeleteLineClick();
    void ppmiAddClick();
    void ppmiRemoveClick();
    void ckbClaimNoteClick();
    void ckbDKClick();
    void ckbDQClick();
    void ckbDNClick();

    // ---- controls of this window
    QWidget *tsDates;
    TDBCheckBox *RzDBCheckBox1;
    TDBLookupComboBox *cbdbProviderType, *cbdbField14DateType, *rbField15DateType;
    TDBEdit *ebdbHCFAPIN;
    TDBDateEdit *dtdbField14, *dtdbField15;
    TDiagnosisListView *lvDiagnosisCodes;
    QMenu *ppmDiagnosis;
    QPushButton *btnNewLine, *btnEditLine, *btnDeleteLine;
    QCheckBox *ckbDN, *ckbDQ, *ckbDK;

private:
    void BuildHeaderControls();
    void BuildDatesTab();
    void NewClaim();
    void StoredClaim();
    void SetDiagnoses(const QStringList &ACodes);
    void AddDiagnosisEntry(const QString &ACode, const QString &ADescription);
    void Field17Click(QCheckBox *ABox, const QString &ACode);
    void ShowField17();

    std::unique_ptr<THI> FDiagCodes;
};
