#pragma once
// The receivers list "Claim Transmission Receivers": the EDI receivers with their units beneath, maintained here
// and picked from here (the payer links window). Commands act on the level that holds the focus. It stands in
// for the UI kit's TfmSingleRecordSelect (same component names and steps) until the kit is on main.

#include "ClientDataSet.h"
#include "TListWindow.h"

#include <memory>

class QGroupBox;
class QPushButton;
class QTableView;

class TfmReceivers : public TListWindow
{
    Q_OBJECT
public:
    enum TLevel { lvReceivers, lvUnits };

    // AEditing shows New, Edit and Delete; ASecurity is the user's BillingModule level.
    TfmReceivers(QWidget *AOwner, bool AEditing, int ASecurity);
    ~TfmReceivers() override;

    // The chosen receiver after OK; -1 until then.
    int RecordPK() const { return FRecordPK; }
    TClientDataSet &cdsRecords() { return *FReceivers; }
    TClientDataSet &cdsUnits() { return *FUnits; }

    TLevel FocusedLevel() const { return FLevel; }
    void SetFocusedLevel(TLevel ALevel) { FLevel = ALevel; }

    // The commands on the focused level.
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnOKClick();
    void btnCancelClick() { reject(); }

    void NewReceiver();
    void EditReceiver();
    void NewReceiverUnit(int AReceiverPK);
    void EditReceiverUnit(int AReceiverPK);

    // Insert New, Delete Delete, F2 Edit, Enter OK, Escape Cancel; true when the key was one of them.
    bool FormKeyDown(int AKey) override;

    QGroupBox *gbRecords;
    QTableView *tvRecords;
    QTableView *tvUnits;
    QPushButton *btnNew, *btnEdit, *btnDelete, *btnOK, *btnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool CanChange();
    int CurrentReceiverPK() const;
    bool HasReceiver() const;

    int FSecurity;
    int FRecordPK = -1;
    TLevel FLevel = lvReceivers;
    std::unique_ptr<TClientDataSet> FReceivers;
    std::unique_ptr<TClientDataSet> FUnits;
    std::unique_ptr<TDataSetModel> FReceiverModel;
    std::unique_ptr<TDataSetModel> FUnitModel;
};
