#pragma once
// The library's template reports: windows whose layout is a template stored in the "One Offs" folder under a
// fixed name, over rows the window reads. Each is created with its values, then the caller ends it as a template
// report (EndTemplateReport: print, or the designer for a user with the design right).
//
//   TfmPriceList report(nullptr, false);
//   EndTemplateReport(report, edit);
//
// This unit holds the family's base and what its members share; FamilyReports the simple members.

#include "TDateTime.h"
#include "TfmBaseReportForm.h"

#include <functional>
#include <memory>

class QComboBox;
class TClientDataSet;

class TfmTemplateReport : public TfmBaseReportForm
{
    Q_OBJECT
public:
    // Finds or creates the template row of AReportName; the design level is the user's BillingReports.
    TfmTemplateReport(QWidget *AOwner, const QString &AReportName, const QString &ACaption);
    ~TfmTemplateReport() override;

protected:
    // A read-only dataset of the library's connection with the row calculation, bound as the main pipeline when
    // AMain.
    TClientDataSet *NewDataSet(const QString &ASql, bool AMain = true);
    // The main pipeline over a dataset.
    void BindMain(TClientDataSet &ADataSet);
    // A further pipeline the template reads by this user name.
    void BindPipeline(const QString &AName, TClientDataSet &ADataSet);
    // For the members shown as windows: their controls go above the family's buttons; the window takes this size.
    void AddControl(QWidget *AControl);
    void SetWindowSize(int AWidth, int AHeight);
};

class TDBGrid;
// A read-only grid of the dataset's columns named here (field, caption), in this order; the dataset is open.
void ShowGridColumns(TDBGrid *AGrid, TClientDataSet &ADataSet, const QList<QPair<QString, QString>> &AColumns);

// The shown form of a code: CPT (type 1) with its modifiers joined by the type's separator, drug codes (3, 7)
// as 5-4-2 digits, other types trimmed.
QString CodeDisplayText(int ACodeType, const QString &ACode, const QStringList &AModifiers, const QString &ASeparator);
// The signed-in user's level of the report design right, as the host program knows it (ledgerprint: its copy of
// the caller's BillingReports; the report explorer its own user's).
std::function<int()> &TemplateDesignLevel();
// FormatPersonName without a middle name.
QString PersonName(const QString &ALast, const QString &AFirst);
// The label of a transaction type ("Invoice" .. "Write Off"); AWriteOff the text of type 5.
QString TransactionTypeLabel(int AType, const QString &AWriteOff = "Write Off");

// The condition that keeps admissions whose principal procedure or one of whose additional procedures is the
// code, and its binding; the admission table is ADMISSION.
extern const char *const ProcedureCondition;
void BindProcedure(TClientDataSet &ADataSet, int ACodeSetPK);
// The billing providers for a look-up box: the name (FormatPersonName) shown, the key as the item's data;
// nothing selected.
void FillBillingProviders(QComboBox *ABox);
