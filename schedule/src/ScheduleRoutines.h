#pragma once
// What the scheduler's appointment editors, admission windows and printouts share: choosing a patient to
// schedule (with the questions about patients in collections or legal action), printing a template report or
// opening its designer, and lists printed three to a line.

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;
struct TPendingAdmission;

// The patient look-up in picking mode; false when nothing was chosen, the patient's record is restricted ("Patient
// Record Is Restricted") or the user said No to scheduling a patient in collections or in legal action.
bool ChooseSchedulablePatient(int &APatientPK, QWidget *AParent);

// The items joined with ", ", three to a line (a line break "\r\n" in place of the separator before the 4th, 7th,
// ... item).
QString JoinThreePerLine(const QStringList &AItems);

// The patient's notification list, when the patient has notifications not yet completed.
void ShowUncompletedNotifications(int APatientPK);

// The user's ReportAccess level: the design level of the scheduler's template reports.
int ScheduleReportDesignLevel();

// Which pending admission goes along with a change of an appointment. One admission: the question names it
// ("The patient had a pending admission on <when> (<patient - procedure, surgeon>). " + AQuestion) and Yes
// chooses it; several: the list of them, where the user picks one or none. The chosen key, or -1.
int AskPendingAdmission(const std::vector<TPendingAdmission> &AAdmissions, const QString &AQuestion, QWidget *AParent);
