#pragma once
// What the spreadsheet workbooks share: their query on the program's connection (logged, under the hour-glass),
// the exact money expression of a transaction row, the grouped receivables layout and the
// one-sheet-per-billing-provider layout, and the checks of the rights that guard writing a file.

#include "ClientDataSet.h"
#include "Params.h"
#include "TDateTime.h"
#include "Currency.h"

#include <QString>

class TfmBaseWorkbook;
class TDialect;

namespace workbooks {

// Opens the dataset on the program's connection; with ALog the statement and its values go to the report log first.
void OpenQuery(TClientDataSet &ADataSet, const QString &ASQL, const TParamValues &AParams, bool ALog);
// The statement and its values as one text for the report log.
QString LoggedStatement(const QString &ASQL, const TParamValues &AParams);

// TOTAL + DISCOUNTAMOUNT + TAX of a TX row, each NULL counted as 0.00, exact on both engines.
QString Amount(const QString &ATable);
// Midnight of the day after.
TDateTime NextDay(TDateTime ADate);

// The invoice-type list of the invoice-type dialog: "0" adds nothing; otherwise " AND <column> IN (:IT0, ...)" with
// one bound key per listed type (keys that are no number make the list refuse).
QString InvoiceTypeCondition(const QString &AColumn, const QString &AList, TParamValues &AParams);

// The header row of the dataset at AHeaderRow of the page and its records in the rows below, in order.
void FillRows(TfmBaseWorkbook &AWorkbook, int APage, int AHeaderRow, TClientDataSet &ADataSet);

// The four sheets of the receivables workbooks: sheet 0 in the dataset's order with the grand total under the
// last record; then one sheet per key (age, invoice type, physician group), grouped, with a total per group and a
// grand total. ALabelCol and ASumCol: the columns of the total labels and sums.
void FillARSheets(TfmBaseWorkbook &AWorkbook, TClientDataSet &ADataSet, int ALabelCol, int ASumCol);

// One sheet per billing provider (field BillProv): header row 0 and rows from 1, a new sheet at each change.
void FillSheetPerBillingProvider(TfmBaseWorkbook &AWorkbook, TClientDataSet &ADataSet);

// Writing a file: PatientSpreadSheets 2 (APatient) or BillingSpreadSheets 2; shows the refusal otherwise.
bool CanWriteFile(bool APatient, QWidget *AParent = nullptr);
// The guarded Save of the billing and patient workbooks: the right, the file, then the base's save; a written
// file is logged as an export.
void GuardedWorkbookSave(TfmBaseWorkbook &AWorkbook, bool APatient, const QString &AWhat);
// "<what> exported to <file> by <user>" in the report log.
void LogExport(const QString &AWhat, const QString &AFileName);

} // namespace workbooks
