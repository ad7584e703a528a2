#pragma once
// Dates typed into plain edits (a date that may be empty, outside any row set): shown in the locale's order with
// a four-digit year, read as every date edit of the suite reads them (ParseDateText).

#include "TDateTime.h"

#include <QString>

class QLineEdit;

// The shown pattern, "MM/dd/yyyy" on a US machine.
QString EditDateFormat();
// The edit's date; false when it holds no valid date (empty included).
bool DateFromEdit(const QLineEdit *AEdit, TDateTime &ADate);
// Shows the date part; empty for a date of 1 January 1900 or earlier.
void ShowDateInEdit(QLineEdit *AEdit, TDateTime AValue);
// A new plain date edit showing the format as its placeholder.
QLineEdit *NewDateEdit();
