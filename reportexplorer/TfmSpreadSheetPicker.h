#pragma once
// The spreadsheet pickers of the main window's Spreadsheets menu: the eighteen billing workbooks and the patient
// workbook. Each entry's runner asks its parameter dialog and, on OK, shows the workbook modally. The last choice
// of each picker comes back the next time (WkBkSelector / PatWkBkSelector, LastSelected).
//
//   RunSelectedSpreadsheet();   // the picker, then the chosen entry's dialog and workbook

#include "TfmBaseReportPicker.h"

class TfmSpreadSheetPicker : public TfmBaseReportPicker
{
    Q_OBJECT
public:
    explicit TfmSpreadSheetPicker(QWidget *AOwner = nullptr);
};

class TfmPatientSheetPicker : public TfmBaseReportPicker
{
    Q_OBJECT
public:
    explicit TfmPatientSheetPicker(QWidget *AOwner = nullptr);
};

const QStringList &SpreadSheetPickerItems();
int RunSelectedSpreadsheet();
int RunSelectedPatientSpreadsheet();
// The runner of a billing entry (0-17); any other index does nothing.
void RunSpreadsheetEntry(int AIndex);
void RunPatientSpreadsheetEntry(int AIndex);

// Gives the main window's hooks their workbooks and exports.
void InstallSpreadsheetHooks();
