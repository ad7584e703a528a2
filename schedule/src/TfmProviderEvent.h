#pragma once
// "Provider Event": an entry of a provider's calendar without a patient (a meeting, time off), with its subject.
//
//   TfmProviderEvent editor(nullptr, start, appointmentPK, providerPK);   // -1: a new event
//   if (ShowModal(editor) == mrOk) view->ReloadEvents();
//
// OK needs the base entries and a subject ("You must enter a subject.").

#include "TfmCustomEvent.h"

class QLineEdit;

class TfmProviderEvent : public TfmCustomEvent
{
    Q_OBJECT
public:
    TfmProviderEvent(QWidget *AOwner, TDateTime AStartTime, int AAppointmentPK, int AProviderPK, int ALocationPK = -1);

    QLineEdit *ebSubject;

    void SaveEventDetails() override;
    void LoadEventDetails() override;
    bool SaveEvent() override;
    bool CancelEvent() override;
};
