#pragma once
// "Admissions Export Excel": the hospital admissions of an admit-date range, shown in a sheet and written on
// request as an XML file of patient records (one PatientRecord per admission, with its revenue codes, procedures
// and diagnoses) for the outside hospital-data body.
//
//   TfmAdmissionsExportExcel w(nullptr);
//   w.dteFrom->setDate(...); w.btnRefreshClick();   // fetch once per opening
//   w.WriteXmlFile("/tmp/OHAExport.xml");

#include "ClientDataSet.h"
#include "TAddlProc.h"
#include "TSecondaryDiag.h"
#include "TfmBaseWorkbook.h"

#include <memory>

class QDateEdit;
class QProgressBar;
class QPushButton;

class TfmAdmissionsExportExcel : public TfmBaseWorkbook
{
    Q_OBJECT
public:
    explicit TfmAdmissionsExportExcel(QWidget *AOwner = nullptr);
    ~TfmAdmissionsExportExcel() override;

    void btnRefreshClick();
    void LoadAdmissions(TDateTime AFrom, TDateTime ATo);
    void FillSheet();
    void SaveClick();
    void btnSaveClick() override;   // the workbook: PatientSpreadSheets 2
    // Writes the file whole or not at all; false when the user cancelled. Throws on a failed query or write.
    bool WriteXmlFile(const QString &AFileName);
    // The admission's last invoice total; its invoice number in AInvoiceNo (empty without invoice).
    double GetClaimTotal(int AAdmissionPK, QString &AInvoiceNo);
    void LoadRevenueCodes(const QString &AInvoiceNo);

    static QString MapAdmissionSource(const QString &ASource);
    static QString MapPaymentSource(const QString &AFilingCode);
    static QString MapRace(int ARacePK);
    // The sheet's payment source of a filing code (PaymntSrc).
    static QString SheetPaymentSource(const QVariant &AFilingCode);
    static QString EscapeXml(const QString &AValue);

    std::function<QString()> AskXmlFile;   // the save dialog; empty: cancelled

    QDateEdit *dteFrom, *dteTo;
    QPushButton *btnRefresh, *Save;
    QProgressBar *pbExport;
    TClientDataSet cdsAdmissions, cdsRevCodes, cdsClaimTotal;
    std::unique_ptr<TSecondaryDiagList> FSecondaryDiags;
    std::unique_ptr<TAddlProcList> FAddlProcs;

private:
    bool FWriting = false, FCancelled = false;
};
