#pragma once
// "Payers": the payers (table INSURANCE) with their contacts beneath; picks one (form mode 0) or maintains them
// (mode 1, New, Edit and Delete shown when asked for), and opens a payer's transmission receivers. The payer with
// key 1 is neither edited nor deleted here, nor are its contacts.
//
//   const int pk = TfmPayers::SelectPayer(0, false);   // INSURANCEPK, or -1

#include "TfmMasterDetailList.h"

class TfmPayers : public TfmMasterDetailList
{
    Q_OBJECT
public:
    TfmPayers(QWidget *AOwner, int AFormMode, bool AShowEdit);
    ~TfmPayers() override;   // remembers the order ("Insurance"/"OrderBy")

    // The picker behind the service of the same name.
    static int SelectPayer(int AFormMode, bool AShowEdit);

    int iInsurancePK = -1;
    TClientDataSet *cdsPayers;     // the frame's rows
    TClientDataSet *cdsContacts;   // the current payer's contacts
    QPushButton *btnReceivers;
    QPushButton *btnBilling;

    int CurrentPayerPK() const;   // -1 without a current payer
    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnOKClick();
    void btnReceiversClick();
    // Ctrl+Enter (with a current payer) and Ctrl+Alt+Enter: the focus to the visible search box.
    void FocusSearch();

private:
    void ReadContacts();
    void ReadPayersAndContacts();
    // The payer with key 1 stays as it is.
    bool EditablePayer() const;
};
