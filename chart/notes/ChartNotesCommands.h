#pragma once
// The commands of the chart's main window that open the notes, templates and order sheets, with their rights.

#include "IntraoperativeOrderSheet.h"
#include "TfmOrderSheetTemplates.h"
#include "TfmProgressNotes.h"

class QWidget;

enum class TTemplateCommand { OrderTemplates, ProgressNoteTemplates, OpReportTemplates };

// Opens the template window for a user with NoteTemplateAccess 1 or more; others are told they may not.
void RunTemplateCommand(TTemplateCommand ACommand, QWidget *AParent);
// PatientNoteAccess 1 or more; others are told they may not.
bool CanOpenProgressNotes(QWidget *AParent);
// "Order Sheet Templates" for maintenance.
void ShowOrderSheetTemplateList();
