#pragma once
// Printing the PAT worksheets of a day through a template of the "PATWORKSHEET" folder that the user picks,
// creates (empty or from a chosen one), renames or removes ("PAT Worksheet Print"); the options and the
// renaming are for users whose EditWristbandTemplate right is 2.
//
//   PrintPATWorksheets(day, this);   // the chooser, then the report (or the designer)
//
// TfmPATWorksheetReport holds the day's worksheets (PATWorksheet rows of the admissions of the day, with the
// admission, patient, physician, procedure and operating room, and the texts Allergies, Medications, MRN and
// Anesthesiologist) and the template item; it is never shown itself.

#include "TDateTime.h"
#include "TfmBaseModalForm.h"
#include "TfmBaseReportForm.h"

class QCheckBox;
class QMenu;
class TClientDataSet;
class TDBGrid;

class TfmPATWorksheetPrint : public TfmBaseModalForm
{
    Q_OBJECT
public:
    explicit TfmPATWorksheetPrint(QWidget *AOwner = nullptr);

    TClientDataSet *cdsFolders;
    TClientDataSet *cdsTemplates;   // the folder's RPT_ITEM rows
    TDBGrid *grdTemplates;
    QWidget *pnOptions;
    QCheckBox *ckbCreateNew, *ckbEdit, *ckbUseSelected;
    QMenu *ppmTemplates;            // "Rename", "Remove"
    QAction *ppmiRename, *ppmiRemove;

    int FSelectedTemplate = -1;
    QString FReportName;
    bool FCreateNew = false, FUseSelected = false, FOpenForEditing = false;
    int FFolderPK = -1;

    // The "New Template Name" dialog; empty when cancelled.
    virtual QString GetNewTemplateName(const QString &ACurrentName);
    void ckbCreateNewClick();
    void ckbEditClick();
    void ppmiRenameClick();
    void ppmiRemoveClick();

protected:
    bool ValidateAndSave() override;
};

class TfmPATWorksheetReport : public TfmBaseReportForm
{
    Q_OBJECT
public:
    // AReportPK -1: a new template named AReportName, with the content of ACreateFromPK when it names a template.
    TfmPATWorksheetReport(QWidget *AOwner, TDateTime APrintDate, int AReportPK, int AFolderPK, const QString &AReportName,
                          int ACreateFromPK);

    TClientDataSet *cdsPATWorkSheet;   // the report's rows: "MainReportData"
    TClientDataSet *cdsAppointment;    // the anesthesiologist of a row's appointment

    bool CreateNew() const { return FCreateNew; }
    void OpenWorksheets();

private:
    void CalcFields(TClientDataSet &ADataSet);
    TDateTime FDate;
    int FCreateFromPK, FFolderPK, FReportPK;
    bool FCreateNew;
};

// The worksheet window's "&Print": chooser, report, print or designer.
void PrintPATWorksheets(TDateTime ADay, QWidget *AParent);
