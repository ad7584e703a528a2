#pragma once
// "Patient Notes: <id> - <last>, <first>": the patient's comments, read-only.
//
//   TfmPatientNotes notes(nullptr, patientPK);
//   ShowModal(notes);

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TfmPatientNotes : public QDialog
{
    Q_OBJECT
public:
    TfmPatientNotes(QWidget *AOwner, int APatientPK);

    QPlainTextEdit *mmNotes;
    QPushButton *btnClose;
};
