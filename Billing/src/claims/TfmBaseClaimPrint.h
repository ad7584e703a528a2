#pragma once
// What the CMS-1500 and UB-04 print forms share: the claim template row (addressed by key, in the claim kind's
// folder), the copy of a base template's layout into a new template, the choice of the coverage the claim is
// printed for, and the overwrite of the claim rows' coverage columns by the secondary coverage. The forms are
// never shown; the account workspace creates one, loads or designs its template and frees it:
//
//   auto form = std::make_unique<TfmHCFA1500>(nullptr, reportPK, name, claimPK, createNew, copyFromPK, level);
//   if (form->LoadReportFromTemplate(form->ReportName()) && !design) form->PrintReport();
//   else form->EditReport();

#include "TfmBaseReportForm.h"

#include <memory>

class TClientDataSet;
class TDataSet;

class TfmBaseClaimPrint : public TfmBaseReportForm
{
    Q_OBJECT
public:
    // AReportPK: the RPT_ITEM row to print with, -1 for a new one; ACreateFromPK: the row whose layout seeds a
    // new template, -1 for none; ADesignLevel: the user's BillingReports level (the designer's right).
    TfmBaseClaimPrint(QWidget *AOwner, int AReportPK, const QString &AReportName, int AClaimPK, bool ACreateNew,
                      int ACreateFromPK, int ADesignLevel);
    ~TfmBaseClaimPrint() override;

    int ClaimPK() const { return FClaimPK; }
    int SelectedInsurance() const { return FSelectedInsurance; }

    // The claim kind's folder ("PCLAIM" or "ICLAIM"), created when missing.
    int GetClaimFolder(const QString &AFolderType, const QString &ADescript);
    // Makes the items hold row AReportPK; when it names no row a new template row is made (seeded from
    // FCreateFromPK when creating new) and written at once. Throws "Invalid Base Template" when the seeding
    // row is missing; then nothing is written.
    virtual void OpenClaimTemplateItem(int AFolderPK, int AReportPK);
    void OpenBaseTemplate(int APK);
    // The coverage to print for: the admission's primary, or the secondary when it has one and the user picks it.
    int SelectClaimInsurance(int AClaimPK, bool &AUseSecondary);
    // Overwrites the coverage columns of every row of ADataSet with those of the coverage; the rows are posted in
    // the dataset only.
    void ApplySecondaryInsurance(int AInsuranceHistoryPK, TClientDataSet &ADataSet);
    // REF02 of the one INSURANCEBILLINGREF row of the billing provider and payer; empty unless exactly one.
    QString GetPayerProviderID(int AInsurancePK, int ABillingProviderPK);

    std::unique_ptr<TClientDataSet> cdsCreateFrom;
    std::unique_ptr<TClientDataSet> cdsAdmission;
    std::unique_ptr<TClientDataSet> cdsSecondary;

protected:
    // Builds the form's claim: folder, template row, coverage choice, then the descendant's OpenClaim and the
    // secondary coverage over ADataSet. Descendants call it at the end of their constructor.
    void LoadClaim(const QString &AFolderType, const QString &AFolderName, TClientDataSet &ADataSet,
                   const std::function<void()> &AOpenClaim);
    // The calculated fields both forms fill alike (patient, subscriber, payer, plan, employer, release, the
    // billing provider's payer identifier), on the row being calculated.
    void CalcSharedFields(TDataSet &DataSet);
    // Declares the shared calculated fields on the claim dataset.
    static void AddSharedCalcFields(TClientDataSet &ADataSet);

    int FReportPK;
    bool FCreateNew;
    int FCreateFromPK;
    int FClaimPK;
    int FSelectedInsurance = -1;
};

// The select list and joins of the claim's header columns that both forms read (payer, plan, coverage,
// relationship, patient, billing provider and admission); each form adds its own.
QString ClaimHeaderColumns();
// The claim columns both forms read first, each line ending in ",\n".
QString ClaimCommonColumns();
extern const char *const InvalidBaseTemplateText;   // "Invalid Base Template"

// Dates of the claim forms; a NULL date prints empty.
QString ClaimDateText(const TDataSet &ADataSet, const QString &AField, const QString &APattern);
// AFirst, and ", " with ASecond when ASecond (trimmed) is not empty; both trimmed.
QString JoinAddress(const QString &AFirst, const QString &ASecond);

// The account workspace's factory of a print form (AccountServices::CreateHCFA1500 / CreateHospitalClaim).
template <typename TForm>
std::unique_ptr<TfmBaseReportForm> CreateClaimPrintForm(int AReportPK, const QString &AReportName, int AClaimPK,
                                                        bool ACreateNew, int ACreateFromPK, int ADesignLevel)
{
    return std::make_unique<TForm>(nullptr, AReportPK, AReportName, AClaimPK, ACreateNew, ACreateFromPK, ADesignLevel);
}
