#pragma once
// "Invoice Types": the codes that classify an admission's invoices (table INVOICETYPE), each offered for hospital
// admissions and/or office and lab visits. New and Delete need BillingModule above 1; below DBMaintain 2 an
// invoice type opens read-only.
//
//   TfmInvoiceType types(nullptr, 1);   // browse mode
//   ShowModal(types);

#include "TfmSingleRecordEdit.h"
#include "TfmSingleTableLookup.h"

class TfmInvoiceType : public TfmSingleTableLookup
{
    Q_OBJECT
public:
    TfmInvoiceType(QWidget *AOwner, int AFormMode);
    ~TfmInvoiceType() override;   // remembers the order ("InvoiceType"/"OrderBy")

    int FInvoiceTypePK = -1;
    void btnOKClick();

protected:
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;
};

// "Invoice Type Detail": one invoice type.
class TfmInvoiceTypeDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmInvoiceTypeDetail(QWidget *AOwner, int ARecordPK, bool AReadOnly);

protected:
    int SaveRecord() override;
};

// The invoice types window in a form mode; the service ShowInvoiceTypes.
void ShowInvoiceTypeList(int AFormMode);
