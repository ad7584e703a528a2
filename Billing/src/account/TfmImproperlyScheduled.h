#pragma once
// "Improperly Scheduled": the patients under a lawsuit or in collections who hold an appointment that is not
// cancelled, from a given moment on, earliest first.
//
//   TfmImproperlyScheduled list;
//   if (list.GetRecords(DateOf(Now())) > 0) ShowModal(list);

#include <QDialog>

#include "TDateTime.h"

class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmImproperlyScheduled : public QDialog
{
    Q_OBJECT
public:
    explicit TfmImproperlyScheduled(QWidget *AOwner = nullptr);
    ~TfmImproperlyScheduled() override;

    TClientDataSet *cdsAppointments;
    TDBGrid *tvAppointments;   // "Patient", "Appointment", "Provider", "Lawsuit", "Collections"
    QPushButton *btnClose;

    // Reopens the list with the appointments from ADateTime on; the number of rows.
    int GetRecords(TDateTime ADateTime);
};
