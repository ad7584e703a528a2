#pragma once
// The charge sheet's window: hospital admissions on the left (currently admitted, or discharged in a range), the
// selected admission's charge lines on the right. Lines are added by procedure, item or drug (the charge-line
// dialogs), by a whole preference card or item group (a stored procedure), or by scanning an item's barcode;
// they are edited and deleted here. The File menu opens the preference card maintenance.
//
//   TfmChargeSheetMain main;   // after the sign-in: reads the filter, lists the admissions, starts the scanner
//   main.show();
//
// Adding lines needs Wardtally = 2 and a current admission (a scan without either is refused with a message);
// editing and deleting need 2 or more.

#include "ClientDataSet.h"

#include <QMainWindow>
#include <deque>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class TDBGrid;
class TScannerInterface;

class TfmChargeSheetMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfmChargeSheetMain(QWidget *AOwner = nullptr);
    ~TfmChargeSheetMain() override;   // stops the scanner, keeps the filter

    // ---- components
    QAction *miPreferenceCards, *miExit, *miDBDetails;
    QGroupBox *gbAdmissions;           // "Admisisons"
    QComboBox *cbFilter;
    QLabel *lblFrom, *lblTo;
    QDateEdit *deFrom, *deTo;
    QPushButton *btnSelect;
    TDBGrid *cvAdmissions;             // Patient, DOS, physician, Procedure, Acc #
    QTabWidget *pcCharges;
    TDBGrid *tvCharges;
    QPushButton *btnNew, *btnEditCharge, *btnDeleteCharge;
    QMenu *ppmNewCharges;
    QAction *ppmiProcedure, *ppmiItem, *ppmiDrug, *ppmiAddGroup;

    TClientDataSet *cdsAdmissions;
    TClientDataSet *cdsServiceEvents;

    // ---- state
    TScannerInterface *Scanner() const { return FIntf.get(); }
    int PreferenceCardType() const { return LPreferenceCardType; }
    // The current admission's key; 0 without one.
    int CurrentAdmissionPK() const;

    // ---- behaviour
    void cbFilterChange();
    void btnSelectClick();
    void EnableDateRange();
    void LoadAdmissionList();
    void LoadCharges(int AAdmissionPK);
    void ppmNewChargesPopup();
    void ppmiProcedureClick();
    void ppmiItemClick();
    void ppmiDrugClick();
    void ppmiAddGroupClick();
    void btnEditChargeClick();
    void btnDeleteChargeClick();
    void miPreferenceCardsClick();
    void miDBDetailsClick();
    // The picked card (or group) key; -1 when none was picked.
    int SelectCardOrGroup();
    // Asks first when some of its items are charged to the admission already (again, only the others, or none).
    void AddCardOrGroup(int APickedPK, int AAdmissionPK);
    // The picked card's (or group's) items already charged to the admission: "code  description" each.
    QStringList ChargedItemsOf(int APickedPK, int AAdmissionPK);
    // The item of the barcode: 0 when none (after "Barcode not found.") or the list was cancelled. A GS1 label
    // is looked up by its GTIN; what else it carries (lot, expiry, serial) comes back in AGs1.
    int SelectItemForBarcode(const QString &ABarcode);
    int SelectItemForBarcode(const QString &ABarcode, struct TGs1Label &AGs1);
    // The scanner's barcode event: the label becomes a charge line of the current admission. A scan that comes
    // while a dialog is open (its own or any other) waits and is handled, in order, once none is open.
    void BarcodeScanned(QObject *ASender, qint16 AEventType, const QString &pscanData);
    int WaitingScans() const { return int(FWaitingScans.size()); }
    // The scanner's device stopped or works again (a serial port unplugged and back): status bar and log.
    void ScannerStatusChanged(bool AWorking, const QString &AText);
    QLabel *lblScansWaiting;   // status bar: "2 scans waiting"
    QLabel *lblScanner;        // status bar: a stopped scanner

    // The code as the grid shows it, by line type: a procedure with its modifiers, an item, a drug in 5-4-2 form.
    static QString ChargeCodeDisplay(const TClientDataSet &ADataSet);

private:
    void BuildWindow();
    void LoadFilterSettings();
    void SaveFilterSettings();
    void StartScanner();
    // A new line of the kind, the code picked in the kind's search.
    void NewLine(int ASearchType, const std::function<bool(int &, int, int)> &AEdit, bool AGoToLine);
    // Refreshes the lines and, for a key above 1, makes that line current.
    void ShowSavedLine(int AServiceEventPK);
    int Level() const;

    void HandleScan(const QString &pscanData);
    void HandleWaitingScans();
    void ShowWaitingScans();

    std::unique_ptr<TScannerInterface> FIntf;
    int LPreferenceCardType = 0;
    bool FScanning = false;
    bool FDrainPending = false;
    std::deque<QString> FWaitingScans;
};
