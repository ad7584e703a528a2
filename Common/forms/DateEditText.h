#pragma once
// Dates typed into plain edits (a date that may be empty, outside any row set): "MM/dd/yyyy", also read as
// "M/d/yyyy" or "yyyy-MM-dd".

#include "TDateTime.h"

class QLineEdit;

extern const char *const EditDateFormat;   // "MM/dd/yyyy"
// The edit's date; false when it holds no valid date (empty included).
bool DateFromEdit(const QLineEdit *AEdit, TDateTime &ADate);
// Shows the date part; empty for a date of 1 January 1900 or earlier.
void ShowDateInEdit(QLineEdit *AEdit, TDateTime AValue);
// A new plain date edit showing the format as its placeholder.
QLineEdit *NewDateEdit();
