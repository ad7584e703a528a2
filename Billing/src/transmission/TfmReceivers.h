#pragma once
// The receivers list "Claim Transmission Receivers": the EDI receivers with their units beneath, maintained here
// and picked from here (the payer links window). New, Edit and Delete act on the level that holds the focus.
//
//   TfmReceivers picker(nullptr, true, security);
//   if (ShowModal(picker) == mrOk) receiverPK = picker.RecordPK();

#include "TfmSingleRecordSelect.h"

class QEvent;

class TfmReceivers : public TfmSingleRecordSelect
{
    Q_OBJECT
public:
    enum TLevel { lvReceivers, lvUnits };

    // AEditing shows New, Edit and Delete; ASecurity is the user's BillingModule level.
    TfmReceivers(QWidget *AOwner, bool AEditing, int ASecurity);

    // The units of every receiver; the grid shows those of the current receiver.
    TClientDataSet &cdsUnits() { return *FUnits; }
    TDBGrid *tvUnits;

    TLevel FocusedLevel() const { return FLevel; }
    void SetFocusedLevel(TLevel ALevel) { FLevel = ALevel; }

    void NewReceiver();
    void EditReceiver();
    void NewReceiverUnit(int AReceiverPK);
    void EditReceiverUnit(int AReceiverPK);

protected:
    // The base's New, Edit and Delete, on the focused level; OK takes the current receiver.
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
    bool AcceptRecord() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int CurrentReceiverPK() const;
    bool HasReceiver() const;

    TLevel FLevel = lvReceivers;
    TClientDataSet *FUnits;
};
