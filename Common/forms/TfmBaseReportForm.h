#pragma once
// The base of the report windows whose layout is a template stored in the database (itemized bills, patient
// and claim printouts, the report libraries' fixed reports). A descendant sets its report name and finds or
// creates its template row in the "One Offs" folder:
//
//   TfmItemizedBill::TfmItemizedBill(QWidget *owner, int designLevel) : TfmBaseReportForm(owner, designLevel)
//   {
//       FReportName = "ItemizedBill";
//       OpenTemplateItem(GetOneOffFolder(), FReportName);
//   }
//   ...
//   if (form.LoadReportFromTemplate(form.ReportName()) && !edit) printed = form.PrintReport();
//   else ShowModal(form);   // the designer opens by itself while no template is stored
//
// The designer opens only for a user whose design right for these reports is 2 (the caller passes the level);
// others are refused, and a missing template is reported instead of designed.

#include "Report.h"
#include "ReportTemplateStore.h"

#include <QDialog>
#include <memory>

class QPushButton;
class TClientDataSet;

class TfmBaseReportForm : public QDialog
{
    Q_OBJECT
public:
    // ADesignLevel: the signed-in user's level of the program's report design right.
    explicit TfmBaseReportForm(QWidget *AOwner = nullptr, int ADesignLevel = 0);
    ~TfmBaseReportForm() override;

    QString ReportName() const { return FReportName; }
    // Whether the report's e-mail output is offered; the report engine has no e-mail output yet, so this is
    // only kept for the descendants that set it.
    bool EmailEnabled() const { return FEmailEnabled; }
    void SetEmailEnabled(bool enabled) { FEmailEnabled = enabled; }
    int DesignLevel() const { return FDesignLevel; }

    // The key of the "One Offs" folder, created when the database has none.
    int GetOneOffFolder();
    // Makes the live template row of the report name in the folder current, creating it when there is none.
    void OpenTemplateItem(int AFolderPK, const QString &AReportName);
    // Loads the current row's template into the report; false when the items are not open or no template is
    // stored yet.
    bool LoadReportFromTemplate(const QString &AReportName);

    // Prints the report to its device (the preview by default); true when it printed (a preview closed without
    // printing or saving as PDF prints nothing). Without a template: "Report template missing" and false.
    virtual bool PrintReport();
    // The designer, modally; refused below design level 2.
    virtual void EditReport();

    // What showing the window does: the designer at once while no template is stored.
    void FormShow();
    void btnPrintReportClick();
    void btnEditClick();
    void btnCloseClick();

    TReport rptReport;
    std::shared_ptr<TReportPipeline> pplReportPipeLine;   // "MainReportData": descendants hand their rows in here
    std::unique_ptr<TClientDataSet> cdsFolders;
    std::unique_ptr<TClientDataSet> cdsItems;
    QPushButton *btnPrintReport;
    QPushButton *btnEdit;
    QPushButton *btnClose;

protected:
    void showEvent(QShowEvent *event) override;
    // Descendants bind their rows: the report's "MainReportData" pipeline.
    void SetReportPipeline(std::shared_ptr<TReportPipeline> pipeline);
    bool HasTemplate() const;
    // Writes a new template row (ITEMTYPE 2, dated today) into the items, with a layout when one is given;
    // returns its key.
    int AppendTemplateItem(int AFolderPK, const QString &AReportName, const QByteArray *ATemplate = nullptr);

    QString FReportName;

private:
    class TItemStore;
    void cdsItemsAfterPost(TClientDataSet &DataSet);
    bool CheckTemplate();   // shows "Report template missing" when there is none

    int FDesignLevel;
    bool FEmailEnabled = true;
    bool FLoaded = false;   // a template was loaded into the report
    std::unique_ptr<TItemStore> FStore;
};

// Throws the first apply error (and drops the changes) when ApplyUpdates left rows unwritten.
void CheckApplied(TClientDataSet &ds);
// Appends a top-level template folder (PARENTPK -1) with a new key, writes it and refreshes the folders.
void AppendReportFolder(TClientDataSet &AFolders, const QString &AFolderType, const QString &ADescript);

extern const char *const ReportTemplateMissingText;   // "Report template missing"

// Prints the form's stored template, or opens the designer when ADesign is asked or no template is stored. The
// designer needs the form's design level 2: asked for without it, "Cannot Edit Report: Permission Denied.
// Insuficient Privileges." and the report prints; a missing template then shows "Report template missing".
void PrintOrDesign(TfmBaseReportForm &AForm, bool ADesign);
