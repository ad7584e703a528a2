#include "TfmPatientNotes.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "SQLQuery.h"
#include "TDataServices.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmPatientNotes::TfmPatientNotes(QWidget *AOwner, int APatientPK) : QDialog(AOwner)
{
    setObjectName("fmPatientNotes");
    setWindowTitle("Patient Notes");
    ApplyDesignedFont(this);
    mmNotes = new QPlainTextEdit(this);
    mmNotes->setReadOnly(true);
    mmNotes->setLineWrapMode(QPlainTextEdit::NoWrap);   // both scroll bars
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(mmNotes);
    layout->addLayout(ButtonRow({}, {btnClose}));
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrOk); });
    resize(520, 380);

    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT PATIENTID, LNAME, FNAME, COMMENTS FROM PATIENT WHERE PATIENTPK = :PK");
    q.ParamByName("PK").SetAsInteger(APatientPK);
    q.Open();
    if (q.Eof()) return;
    setWindowTitle("Patient Notes: " + q.FieldByName("PATIENTID").AsString().trimmed() + " - "
                   + q.FieldByName("LNAME").AsString().trimmed() + ", " + q.FieldByName("FNAME").AsString().trimmed());
    mmNotes->setPlainText(q.FieldByName("COMMENTS").AsString());
}
