#pragma once
// The base of the two claim windows (professional TfmPClaimHeader, institutional TfmIClaimHeader), never shown by
// itself. It holds the PCLAIM row in a client dataset, the invoice and charge lines the claim is made from, the
// patient's coverage for the "Insurance" drop-down, the five provider loops of the claim (rendering, supervising,
// referring and ordering provider, service facility) both as X12 segment objects and as segment text in PCLAIM
// columns, the related causes, the prior authorisation or referral, the claim-line grid over the claim's line
// list, and OK/Cancel with the user's right check. Segment texts always use "*", "~" and ":".
//
// A descendant implements LoadClaim (called at the end of construction), ValidateClaim (OK) and LoadClaimLines.
// The window is shown modally by its caller and freed after; OK means the claim was saved.

#include "TServicePClaim.h"
#include "X12CommonSegments.h"
#include "TX12Provider.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QCheckBox;
class QVBoxLayout;
class QFormLayout;
class QHBoxLayout;
class TClientDataSet;
class TDBDateEdit;
class TDBEdit;
class TDBGrid;
class TDBCheckBox;
class TDBLookupComboBox;
class TFormKeys;

// The grid rows over a claim's line list; each window adds GetValue for its own columns.
class TClaimLinesDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The lines of the claim (an empty list for -1 or a claim without lines); Dirty starts false.
    explicit TClaimLinesDataSource(int APClaimPK, QObject *AParent = nullptr);
    ~TClaimLinesDataSource() override;

    TServicePClaimList *ClaimLines() const { return FClaimLines.get(); }
    bool Dirty = false;
    // The grid shows the list again after a change.
    void Reload();

    int GetRecordCount() const { return FClaimLines ? FClaimLines->Count() : 0; }
    virtual QVariant GetValue(int ARecord, int AColumn) const = 0;
    virtual QStringList Captions() const = 0;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::unique_ptr<TServicePClaimList> FClaimLines;
};

// The labels of one provider role on the Providers tab.
struct TProviderLabels
{
    QGroupBox *Group = nullptr;
    QLabel *LastOrgName = nullptr, *FirstName = nullptr, *MiddleName = nullptr, *IDCode = nullptr,
           *Taxonomy = nullptr, *NPI = nullptr, *Address1 = nullptr, *Address2 = nullptr, *CityStateZip = nullptr;
    void SetVisible(bool AVisible, bool AWithNPI = true);
};

class TfmBaseClaimForm : public QDialog
{
    Q_OBJECT
public:
    // ABillingModule and ADBMaintain: the signed-in user's levels.
    TfmBaseClaimForm(QWidget *AOwner, int APClaimPK, const QString &AInvoiceNo, int ATransmissionType, bool AICD10,
                     int ABillingModule, int ADBMaintain);
    ~TfmBaseClaimForm() override;

    // ---- the virtual operations
    virtual void LoadClaim(int APClaimPK) = 0;
    virtual bool ValidateClaim() = 0;
    virtual void LoadClaimLines(int APClaimPK) = 0;

    // ---- data
    TClientDataSet *cdsPClaim;
    TClientDataSet *cdsInvoice;
    TClientDataSet *cdsServiceEvents;
    TClientDataSet *cdsPatientInsurance;
    int PClaimPK() const { return FPClaimPK; }
    QString InvoiceNo() const { return FInvoiceNo; }
    // The payer the claim is billed to: its own plan's (as the 837 sends it), else the invoice's coverage's.
    int InsurancePK() const;
    bool ICD10() const { return FICD10; }
    TClaimLinesDataSource *ClaimLinesSource() const { return FClaimLinesSource.get(); }

    TX12Provider &RenderingProvider() { return *FRenderingProvider; }
    TX12Provider &SupervisingProvider() { return *FSupervisingProvider; }
    TX12Provider &ReferringProvider() { return *FReferringProvider; }
    TX12Provider &OrderingProvider() { return *FOrderingProvider; }
    TX12Provider &ServiceFacility() { return *FServiceFacility; }
    TREF &RenderingNPI() { return *FRenderingNPI; }
    TREF &SupervisingNPI() { return *FSupervisingNPI; }
    TREF &ReferringNPI() { return *FReferringNPI; }
    TREF &OrderingNPI() { return *FOrderingNPI; }
    TREF &ServiceFacilityNPI() { return *FServiceFacilityNPI; }

    // ---- operations the descendants call
    void OpenInvoice(const QString &AInvoiceNo);
    void OpenServiceEvents(const QString &AInvoiceNo);
    void OpenPatientInsurance(int APatientPK);
    QString GetProviderIDType(int AInsurancePK);
    bool LoadRenderingProvider(int AProviderPK, int AInsurancePK);
    bool LoadSupervisingProvider(int AProviderPK, int AInsurancePK);
    bool LoadReferringProvider(int AProviderPK, int AInsurancePK);
    bool LoadOrderingProvider(int AProviderPK, int AInsurancePK);
    bool LoadServiceFacility(int AProviderPK, int AInsurancePK);
    bool ShowRenderingProvider(const QString &ANM1, const QString &APRV, const QString &AREF, const QString &ANPI);
    bool ShowSupervisingProvider(const QString &ANM1, const QString &AREF, const QString &ANPI);
    bool ShowReferringProvider(const QString &ANM1, const QString &APRV, const QString &AREF, const QString &ANPI);
    bool ShowOrderingProvider(const QString &ANM1, const QString &APRV, const QString &AREF, const QString &ANPI);
    bool ShowServiceFacility(const QString &ANM1, const QString &AREF, const QString &AN3, const QString &AN4,
                             const QString &ANPI);
    void ClearSupervisingProvider();
    bool GetReferral(int AReferralPK, QString &ANumber, QString &AType, int &AProviderPK);
    int SelectReferral(int APatientPK);
    bool ValidateRelatedCauses();
    QString GetRelatedCauses() const;
    void SetRelatedCauses(const QString &AText);
    bool InsuranceValidOn(TDateTime ADate);
    Currency GetClaimLinesTotal() const;
    void FreeClaimLinesSource();
    // The claim's lines (null before the first LoadClaimLines).
    TServicePClaimList *ClaimLines() const;
    // Stored lines removed with RemoveClaimLine (with the version each was read with), deleted by the next save.
    const std::vector<TServicePClaim> &DeletedLines() const { return FDeletedLines; }

    // ---- event handlers
    void btnSelectRenderingProviderClick();
    void btnSelectSupervisingProviderClick();
    void btnSelectReferringProviderClick();
    void btnSelectReferringPhysicianClick();
    void btnSelectOrderingProviderClick();
    void btnSelectorderingPhysicianClick();
    void btnSelectServiceFacilityClick();
    void btnClearSuppProvClick();
    void btnebReferralButtonClick();
    void btnOKClick();
    void btnCancelClick();

    // ---- controls
    QTabWidget *pcBaseClaim;
    QWidget *tsMain, *tsAdditional, *tsProviders;
    QHBoxLayout *MainTop;            // the main tab above the line grid; descendants add their groups
    QFormLayout *MainDetails;        // the main tab's entries
    TDBDateEdit *dtdbClaimDate, *dtdbSubmitDate, *dtdbAdmitDate, *dtdbDischargeDate, *dtdbAccidentDate;
    TDBLookupComboBox *cbdbPatientInsurance, *cbdbClaimType, *cbdbNoteType, *cbdbReportType, *cbdbReportTrans,
        *cbdbRepIDCodeQual;
    TDBEdit *ebdbClaimAmount, *ebdbPatientPaid, *ebdbPurchasedServices, *ebdbNote, *ebdbReportIDCode;
    QComboBox *cbServiceLocation, *cbClaimFrequency;
    QLineEdit *btnebReferral;
    QGroupBox *gbClaimLines;
    TDBGrid *gServicePClaim;
    QComboBox *cbCode1, *cbCode2, *cbCode3;
    QLineEdit *ebState, *ebCountry;
    QCheckBox *ckbClaimNote, *ckbPaperwork;
    TProviderLabels lbRendering, lbSupervising, lbReferring, lbOrdering, lbFacility;
    QPushButton *btnSelectRenderingProvider, *btnSelectSupervisingProvider, *btnClearSuppProv,
        *btnSelectReferringProvider, *btnSelectReferringPhysician, *btnSelectOrderingProvider,
        *btnSelectorderingPhysician, *btnSelectServiceFacility;
    QPushButton *btnOK, *btnCancel;
    TFormKeys *FKeys;
    // The claim row's options both windows offer, each placed by the window (the Add…Row routines below).
    TDBCheckBox *ckbdbProviderSignature = nullptr, *ckbdbPatientAssignedBenifits = nullptr;
    TDBLookupComboBox *cbdbProviderAcceptCode = nullptr, *cbdbInfoRelease = nullptr, *cbdbSignatureSource = nullptr,
                      *cbdbSpecialProgramme = nullptr, *cbdbDelayReason = nullptr, *cbdbFormSetting = nullptr;
    TDBEdit *ebdbAssignedClaimNo = nullptr, *ebdbPayerControlNumber = nullptr;
    QCheckBox *ckbParAgree = nullptr;

protected:
    // Closing without OK asks "Discard changes to record?" when the claim row or its lines changed.
    void done(int r) override;
    // Puts the claim row in edit state when it is browsing.
    void EditRow();
    // The lines' list or the removed lines differ from what is stored.
    bool LinesChanged() const;
    // After "Are you sure you wish to delete this record?" takes the line out of the list; a stored line is
    // deleted by the next save. False when nothing was removed.
    bool RemoveClaimLine(int ARecord);
    // Asks "Apply Updates?" when anything changed, then writes the claim row, deletes the removed lines and saves
    // the list in one transaction. On failure the error is shown and the row is back in edit state.
    bool SaveClaimAndLines();
    // The grid shows this source (null: none); the old one is detached and freed.
    void SetClaimLinesSource(std::unique_ptr<TClaimLinesDataSource> ASource);
    // Writes a role's REF and NPI columns: the segment text when it holds data, else NULL (or untouched when
    // ALeaveEmpty).
    void WriteSegmentColumn(const QString &AColumn, TX12DataSegment &ASegment, bool ALeaveEmpty = false);
    // The referral of the invoice or of the referral list into PANUM, PATYPE and the referring provider columns.
    void ApplyReferral(const QString &ANumber, const QString &AType, int AProviderPK, bool ALeaveEmpty);
    // A new claim's rendering provider (the invoice row's RENDERINGPROVIDERPK) and supervising provider (the
    // column ASupervisingKey) with their columns; REF and NPI columns only when they hold data.
    void DefaultProvidersFromInvoice(const char *ASupervisingKey);
    // Reads the REFERRAL row (provider -1 when it has none); the number of rows of the key.
    int ReadReferral(int AReferralPK, QString &ANumber, QString &AType, int &AProviderPK);
    // The main connection (raises when the program is not connected).
    TSQLConnection &Connection() const;

    // ---- rows of the claim options, added to the window's form
    void AddAuthorisationRows(QWidget *AParent, QFormLayout *AForm);
    void AddParticipationRow(QWidget *AParent, QFormLayout *AForm, const char *AName);
    void AddSpecialProgramRow(QWidget *AParent, QFormLayout *AForm, const char *ANone);
    void AddDelayReasonRow(QWidget *AParent, QFormLayout *AForm);
    void AddFieldEditRow(QWidget *AParent, QFormLayout *AForm, TDBEdit *&AEdit, const char *ACaption,
                         const char *AName, const char *AField);
    void AddFormSettingRow(QWidget *AParent, QFormLayout *AForm);

    // ---- loading
    // Opens the claim row of the key; true when it is stored (else the window makes a new claim).
    bool OpenClaimRow(int APClaimPK);
    // What both windows show of a stored claim: its key and ICD-10 flag, the related causes, the participation,
    // the referral number and the provider loops (the ordering provider where the window has one).
    void ShowStoredClaim(bool AWithOrdering);
    // Appends the new claim row with the values both windows take from the invoice.
    void AppendNewClaim();
    // The invoice's referral into the claim; AExactlyOne: only when the key names one row.
    void DefaultReferralFromInvoice(bool AExactlyOne);

    // ---- the line list
    // The focused line, or -1 after "You must select a claim line.".
    int FocusedClaimLine();
    // A line from its dialog into the list (appended, or in place of the record), shown at once.
    void AddClaimLine(const TServicePClaim &ALine);
    void ReplaceClaimLine(const TServicePClaim &ALine, int ARecord);

    // ---- checks and stamps of the save, each window calling them in its order
    bool RefuseClaim(const QString &AText);
    // The claim date is required; the participation box goes into PARTICIPATIONAGREE.
    bool CheckClaimDate();
    // A claim type is required; a replacement claim (frequency 7) needs the payer's control number.
    bool CheckClaimTypeAndFrequency();
    // The related causes checked and written (NULL when none).
    bool StoreRelatedCauses();
    // A new claim draws its key (also its claim id); money left unset is zero.
    void DrawClaimKey();
    // Every line carries the claim's key and place of service.
    void StampClaimLines(const QString &APlaceOfService);

    int FPClaimPK;
    QString FInvoiceNo;
    int FInsurancePK = -1;
    int FTransmissionType;
    bool FICD10;
    int FBillingModule;
    int FDBMaintain;

private:
    enum TRole { rlRendering, rlSupervising, rlReferring, rlOrdering, rlFacility };
    bool LoadProvider(TRole ARole, int AProviderPK, int AInsurancePK);
    bool ShowStoredProvider(TRole ARole, const QString &ANM1, const QString &APRV, const QString &AREF,
                            const QString &AN3, const QString &AN4, const QString &ANPI);
    void FillSecondaryID(int AInsurancePK, int AProviderPK, TREF &AREF, const TDataSet &AProvider);
    void ShowProviderLabels(TRole ARole);
    void WriteProviderColumns(TRole ARole);
    void PickProvider(TRole ARole, int AProviderPK);
    TX12Provider &Loop(TRole ARole);
    TREF &NPI(TRole ARole);
    TProviderLabels &Labels(TRole ARole);
    void BuildMainTab();
    void BuildAdditionalTab();
    void BuildProvidersTab();

    std::unique_ptr<TX12Provider> FRenderingProvider, FSupervisingProvider, FReferringProvider, FOrderingProvider,
        FServiceFacility;
    std::unique_ptr<TREF> FRenderingNPI, FSupervisingNPI, FReferringNPI, FOrderingNPI, FServiceFacilityNPI;
    std::unique_ptr<TClaimLinesDataSource> FClaimLinesSource;
    std::vector<TServicePClaim> FDeletedLines;
};
