#pragma once
// Itemized bills: one invoice with its item lines, the patient and billing provider addresses and the covering
// insurance, printed from a template the users design ("ItemizedBill", and "ItemizedBillRcpt" with the
// insurance paid) kept in the "One Offs" folder. The bill forms are never shown; they hold the rows and the
// report. TfmItemizedBilllType asks which bill and which coverage.
//
//   bool paid, secondary;
//   if (!SelectItemizedBillType(paid, secondary)) return;
//   auto bill = CreateItemizedBill(paid, secondary, invoiceNo, security.BillingReports);
//   if (bill->LoadReportFromTemplate(bill->ReportName()) && !ctrl) bill->PrintReport(); else bill->EditReport();

#include "TfmBaseModalForm.h"
#include "TfmBaseReportForm.h"

#include <memory>

class QCheckBox;
class QRadioButton;
class TClientDataSet;

class TfmItemizedBilllType : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmItemizedBilllType(QWidget *AOWner = nullptr);

    bool FShowInsurancePaid = false;
    bool FUseSecondary = false;

    QRadioButton *rbShowInsurancePaid;
    QRadioButton *rbDoNotShowInsurancePaid;
    QCheckBox *cbUseSecondary;

protected:
    bool ValidateAndSave() override;
};

class TfmBaseItemizedBill : public TfmBaseReportForm
{
    Q_OBJECT
public:
    TfmBaseItemizedBill(QWidget *AOwner, bool AUseSecondary, int ADesignLevel);

    bool FUseSecondary;
    TClientDataSet *cdsHeader;      // the invoice header, with the calculated names, total and insurance
    TClientDataSet *cdsDetail;      // its item lines ordered by revenue code
    TClientDataSet *cdsInsurance;   // the coverage row read for the header
    std::shared_ptr<TReportPipeline> pldbTransDetail;

    // Reads the invoice into the datasets and hands their rows to the report.
    void LoadInvoice(const QString &AInvoiceNo);

protected:
    // The report name, the invoice and the template row of that name in the one-off folder.
    void Open(const QString &AReportName, const QString &AInvoiceNo);
};

class TfmItemizedBill : public TfmBaseItemizedBill
{
    Q_OBJECT
public:
    TfmItemizedBill(QWidget *AOwner, bool AUseSecondary, const QString &AInvoiceNo, int ADesignLevel = 0);
};

class TfmItemizedBillRcpt : public TfmBaseItemizedBill
{
    Q_OBJECT
public:
    TfmItemizedBillRcpt(QWidget *AOwner, bool AUseSecondary, const QString &AInvoiceNo, int ADesignLevel = 0);
};

// The options dialog, modally; true on OK with its two choices.
bool SelectItemizedBillType(bool &AShowInsurancePaid, bool &AUseSecondary);
// The bill of the invoice: with the insurance paid (TfmItemizedBillRcpt) or without (TfmItemizedBill).
std::unique_ptr<TfmBaseReportForm> CreateItemizedBill(bool AShowInsurancePaid, bool AUseSecondary,
                                                      const QString &AInvoiceNo, int ADesignLevel);
