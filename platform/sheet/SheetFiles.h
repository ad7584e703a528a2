#pragma once
// Moving a book to and from files: .xlsx written with libxlsxwriter and read with libzip and Qt's XML reader,
// .xls of Excel 97-2003 read (only) by its records; older binary formats are refused.
//
//   SaveXlsx(book, "/tmp/ar.xlsx");                    // throws ESheetError when the file cannot be written
//   LoadSheetFile(book, name);                         // .xlsx or .xls by the file's first bytes
//
// A save goes to a temporary file beside the target and replaces the target only once it is complete, so a
// failed or cancelled save leaves whatever was there before. A save refuses a book with a cell the format
// cannot hold, naming the cell; a load refuses a file past the book's limits (SheetLimits) before reading it in.

#include "SheetBook.h"

// Called every few thousand rows with the rows written so far and all rows; false cancels the save.
using TSheetProgress = std::function<bool(qint64 ADone, qint64 ATotal)>;

// False when the progress callback cancelled (nothing is written then).
bool SaveXlsx(const TSheetBook &ABook, const QString &AFileName, const TSheetProgress &AProgress = {});
// Replace the book's sheets with the file's; the history is cleared. On error the book is left as it was.
void LoadXlsx(TSheetBook &ABook, const QString &AFileName);
void LoadXls(TSheetBook &ABook, const QString &AFileName);
void LoadSheetFile(TSheetBook &ABook, const QString &AFileName);
// Removes the temporary files that killed saves left in the folder (those of AFileName only, when given);
// the number removed.
int RemoveStaleSaveFiles(const QString &AFolder, const QString &AFileName = QString());
