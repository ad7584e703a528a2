#pragma once
// The payer links window "Insurance Receivers": the EDI receivers a payer's claims are sent to (table
// INSURANCERECEIVER). A receiver is linked to a payer at most once.

#include "ClientDataSet.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class TDBGrid;

class TfmInsuranceReceiver : public QDialog
{
    Q_OBJECT
public:
    // AInsuranceCo: the payer; ASecurity: the user's BillingModule level (New, Edit and Delete need 2).
    TfmInsuranceReceiver(QWidget *AOwner, int AInsuranceCo, int ASecurity);

    int iInsuranceCo() const { return FInsuranceCo; }
    TClientDataSet &cdsLinks() { return *FLinks; }

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCloseClick() { reject(); }
    // Closing asks before unapplied changes are dropped.
    void done(int r) override;

    QGroupBox *gbReceivers;
    TDBGrid *tvLinks;   // keys, whatever control has the focus: Escape Close, Insert New, Delete Delete, F2 Edit
    QPushButton *btnNew, *btnEdit, *btnDelete, *btnClose;

private:
    // The checks every command starts with: the user's level, then no unapplied change.
    bool CanChange();
    bool LinkFocused() const;
    // The receiver picked in the receivers list; -1 when none was picked.
    int PickReceiver();
    // True (after telling the user) when the payer is already linked to the receiver by another link.
    bool AlreadyLinked(int AReceiverPK);
    // Writes the pending link and reads the list again; a refused write is shown and dropped.
    void ApplyAndReload();

    int FInsuranceCo;
    int FSecurity;
    TClientDataSet *FLinks;
};

// Opens the payer links window of a payer modally; the payers window calls it for its focused payer.
void ShowInsuranceReceivers(int InsurancePK, int ASecurity);

extern const char *const ApplyChangesFirstText;   // "You must apply changes to then record set."
extern const char *const AlreadyLinkedText;        // the refusal of a second link to the same receiver
