#include "ChartNotesCommands.h"

#include "Dialogs.h"
#include "TfmOpReportTemplate.h"
#include "TfmOrderTemplates.h"
#include "TfmPrgressNoteTemplate.h"
#include "UserRights.h"

void RunTemplateCommand(TTemplateCommand ACommand, QWidget *AParent)
{
    if (UserRights().NoteTemplateAccess < 1) {
        ShowPermissionDenied(AParent);
        return;
    }
    switch (ACommand) {
    case TTemplateCommand::OrderTemplates: ShowOrderTemplates(); break;
    case TTemplateCommand::ProgressNoteTemplates: ShowProgressNoteTemplates(); break;
    case TTemplateCommand::OpReportTemplates: {
        TfmOpReportTemplate list(nullptr, 1, true);
        ShowModal(list);
        break;
    }
    }
}

bool CanOpenProgressNotes(QWidget *AParent)
{
    if (UserRights().PatientNoteAccess >= 1) return true;
    ShowPermissionDenied(AParent);
    return false;
}

void ShowOrderSheetTemplateList()
{
    TfmOrderSheetTemplates list(nullptr, 1, true, UserRights().NoteTemplateAccess);
    ShowModal(list);
}
