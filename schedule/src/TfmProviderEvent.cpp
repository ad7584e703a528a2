#include "TfmProviderEvent.h"

#include "ClientDataSet.h"
#include "Dialogs.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

TfmProviderEvent::TfmProviderEvent(QWidget *AOwner, TDateTime AStartTime, int AAppointmentPK, int AProviderPK,
                                   int ALocationPK)
    : TfmCustomEvent(AOwner, AStartTime, AAppointmentPK, AProviderPK, "Provider Event", "10 Hours", ALocationPK)
{
    setObjectName("fmProviderEvent");
    ebSubject = new QLineEdit(gbMiddle);
    ebSubject->setObjectName("ebSubject");
    ebSubject->setMaxLength(254);
    (new QFormLayout(gbMiddle))->addRow("Subject", ebSubject);
    FormCreate();
    if (ReadOnly()) ebSubject->setReadOnly(true);
    TrackEdits();
    connect(ebSubject, &QLineEdit::textEdited, this, [this] { FEdited = true; });
}

void TfmProviderEvent::LoadEventDetails() { ebSubject->setText(cdsEvent->FieldByName("CAPTION").AsString()); }

void TfmProviderEvent::SaveEventDetails()
{
    cdsEvent->FieldByName("CAPTION").SetAsString(ebSubject->text());
    cdsEvent->FieldByName("RELATEDPATIENT").SetAsString("F");
}

bool TfmProviderEvent::SaveEvent()
{
    if (!ValidateEvent()) return false;
    StoreEventFields();
    if (ebSubject->text().trimmed().isEmpty()) {
        MessageDlg("You must enter a subject.", mtInformation, mbOK, this);
        return false;
    }
    SaveEventDetails();
    return ApplyEvent();
}

bool TfmProviderEvent::CancelEvent() { return AskCancelUpdates(); }
