#pragma once
// "Transmission Detail": prepares one 837 transmission of an EDI receiver. The clerk checks the interchange and
// group values copied from the receiver unit, chooses how sets split, and builds from every unsent claim or from
// claims picked in the grid. OK builds the sets (TTransmissionBuilder) and saves the TRANSMISSION row, the claims'
// submit dates and the claim links in one database transaction; the window closes only after that succeeded.
//
//   TfmTransmissionDetail dlg(nullptr, -1, receiverPK, dmMain->MySecurity.BillingModule);   // -1: a new one
//   ShowModal(dlg);
//
// Every path that closes the window without a save asks "Discard changes to record?" while the row has changes
// (a new transmission always has).

#include "TClaim.h"
#include "TTransmissionBuilder.h"
#include "TfmBaseModalForm.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TClientDataSet;
class TDBDateEdit;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TRadioGroup;

// The claim grid's rows: the claims of the last Select, read and (for Include) written through the claims
// themselves. It does not own the list.
class TClaimsDataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum TColumn { colPK, colX12Type, colInclude, colPayer, colClaimID, colPhysician, colDOS, colPatient,
                   colTotalsMatch, ColumnCount };
    explicit TClaimsDataSource(TClaims *AClaims, QObject *AParent = nullptr);
    TClaims *Claims() const { return FClaims; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    TClaims *FClaims;
};

class TfmTransmissionDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    // ATransmissionPK -1 for a new transmission; AReceiverPK the receiver whose units are offered;
    // ABillingModule the user's BillingModule level.
    TfmTransmissionDetail(QWidget *AOwner, int ATransmissionPK, int AReceiverPK, int ABillingModule);
    ~TfmTransmissionDetail() override;

    // ---- data
    TClientDataSet *cdsTransmission;
    TClientDataSet *cdsReceiverUnit;
    TClientDataSet *cdsBillingProvider;
    TClientDataSet *cdsPayers;
    bool NewRecord() const { return FNewRecord; }
    TClaims *Claims() const { return FClaims.get(); }
    // Opens in the institutional claim window (the claim key); set by the program.
    std::function<void(int)> EditInstitutionalClaim;

    // ---- top and interchange tab
    TDBLookupComboBox *cbdbReceiver;
    QComboBox *cbdbBillingProvider;
    QTabWidget *pcDetail;
    TDBLookupComboBox *cbdbAuthInfoQualifier, *cbdbSecurityInfoQual, *cbdbSerderIDQualifier, *cbdbReceiverID,
        *cbdbStandardsID, *cbVersion, *cbdbElementSeperator, *cbdbSegmentTerminator, *cbdbUsage, *cbdbAckRequested,
        *cbdbFunctionalID, *cbdbVersionCode, *cbdbRespAngency;
    TDBEdit *ebdbAuthInfo, *ebdbSederID, *ebdbReceiverID, *ebdbSendingUnit, *ebdbReceivingUnit, *lbdbControlNumber,
        *lbdbGroupControlNo;
    QLineEdit *ebdbSecuritynfo;   // masked; a value typed in replaces the stored (encrypted) one
    QComboBox *cbdbDelimiter;     // ":" or "|", or typed
    TDBDateEdit *dtdbIntGroupDate;
    QCheckBox *ckbNPI, *ckbAddSSN;
    TRadioGroup *rgTransactionSetOptions, *rgClaimTransmission;

    // ---- claim options tab
    QComboBox *cbPayer;
    QCheckBox *ckbAll;
    QRadioButton *rbInstitutional, *rbProfessional;
    QComboBox *cbFilter;
    QLabel *lbFrom, *lbTo;
    QDateEdit *dtFrom, *dtTo;
    QPushButton *btnSelect;
    TDBGrid *gTransmission;
    QMenu *ppmTransmission;
    QTreeWidget *vgDetail;
    QTreeWidgetItem *erMRN, *erOutpatient, *erProcedure, *erPrimaryRevCode, *erPrimaryICD9;
    QTreeWidgetItem *erICD9[12];   // erICD901 ... erICD912
    QLabel *spClaims;
    QProgressBar *psClaimProcessing;

    // ---- behaviour
    void OpenTransmission();
    void ChooseClaimKindOfUnit();
    void ChooseBillingProviderOfUnit();
    void CopyReceiverUnit();
    void LoadPayers();
    void LoadSettings();
    void SaveSettings();
    void UpdateDateRangeControls();
    void ckbNPIClick();
    void ckbAllClick();
    void btnSelectClick();
    // The payer key chosen in the payer box; 0 for "[All]".
    int SelectedPayer() const;
    // The included claims' keys, in list order, joined by ",".
    QString GetIncludedClaimKeys() const;
    // Reads the claims of a build; their number (0 after telling the user when nothing is included).
    int OpenClaims(int AReceiverPK, int AX12Type, int ABillingProviderPK, int APayerPK);
    // Grid commands and the detail panel.
    void ToggleInclude(int ARecord);
    void ppmiIncludeAllClick();
    void ppmiEditClick();
    void FocusedClaimChanged();
    void ShowSecondaryProcedures(const QString &AText);
    // The builder of the last OK (null before).
    TTransmissionBuilder *Builder() const { return FBuilder.get(); }
    // Saves the row with a build's stamps and links in one transaction; false (nothing written, the user told
    // why, the row back in edit) when any of it fails or another build took one of the claims.
    bool SaveTransmission(const std::vector<TClaimStamp> &AStamps, const std::vector<TClaimLink> &ALinks);

protected:
    // OK: checks, builds and saves; true when saved.
    bool ValidateAndSave() override;
    void done(int r) override;

private:
    TSQLConnection &Connection() const;
    bool CheckRequiredValues();
    void ReceiverUnitChanged();
    void ShowDelimiter();
    void VersionChanged();
    void StoreSecurityInfo();
    void BuildInterchangeTab(QWidget *APage);
    void BuildClaimOptionsTab(QWidget *APage);
    void SetStatus(const QString &AText);

    int FTransmissionPK;
    int FReceiverPK;
    int FBillingModule;
    bool FNewRecord = false;
    bool F5010 = false;
    QStringList FPayers;
    std::unique_ptr<TClaims> FClaims;
    std::unique_ptr<TClaimsDataSource> FDataSource;
    std::unique_ptr<TTransmissionBuilder> FBuilder;
    std::unique_ptr<TTransmissionBuilder> FRevenueCodes;   // the revenue codes of the detail panel
};
