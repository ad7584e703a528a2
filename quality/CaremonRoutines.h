#pragma once
// What the quality windows share: the signed-in user's quality rights and name, the medical administrator's
// re-authentication, dates and times as the windows show and take them, and the yes/no answers of the records.

#include "TDateTime.h"
#include "TfmPinNnumber.h"

#include <QString>

class QLineEdit;
class QWidget;
class TClientDataSet;
class TField;

// The signed-in user's levels (0 without a signed-in user).
int CaremonICLevel();
int CaremonPhoneSurveyLevel();
int DBMaintainLevel();
int ViewAccessLogLevel();
// The name every user stamp of the quality records takes.
QString SignedInUserName();

// The medical administrator's re-authentication before a record is sealed or removed: the approver's name and PIN
// (the chart program's PIN check). It does not change the signed-in user. A cancelled dialog gives an empty
// name and false, which the caller treats as a denial.
void AskMedicalAdminLogin(QString &AUserName, bool &AMedicalAdmin, const TMedicalAdminAction &AAction,
                          QWidget *AOwner = nullptr);

// A date field's date in the short date format; empty for NULL.
QString ShortDateText(const TField &AField);

// Times of day typed into plain edits ("14:05", "2:05 PM"), outside any row set; empty means none.
QLineEdit *NewTimeEdit(QWidget *AParent);
// The edit's time of day (no date part); false when it holds no valid time (empty included).
bool TimeFromEdit(const QLineEdit *AEdit, TDateTime &ATime);
// Shows the time part as "hh:nn".
void ShowTimeInEdit(QLineEdit *AEdit, TDateTime AValue);

// Writes the dataset's changes; when they are refused the changes are dropped and the reason raised, so the
// list shows the stored rows again.
void ApplyOrDrop(TClientDataSet &ADataSet);
