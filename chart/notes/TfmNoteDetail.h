#pragma once
// The editors of one note of the open progress notes window: "Progress Note Detail" and "Consultation Detail".
// Each edits the current row of its page's dataset, or appends one, and writes it on OK.
//
//   if (ShowProgressNoteDetail(true, patientPK, admissionPK, "PHYSICIAN")) ...   // the row was written

#include "TDateTime.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimeEdit;
class TClientDataSet;
class TDBLookupComboBox;
class TDBRichEdit;
class TDBMemo;

// What both editors share: the note, its type, its date and time, the note's context menu and OK and Cancel.
class TfmNoteDetailBase : public QDialog
{
    Q_OBJECT
public:
    TDBLookupComboBox *cbNoteType;
    TDBRichEdit *reNote;
    QGroupBox *gbDateTime;
    QDateEdit *deDate;
    QTimeEdit *teTime;
    QMenu *ppmNote;
    QPushButton *btnOK, *btnCancel;

    bool Continue() const { return bContinue; }
    void btnOKClick();
    // The note's context menu: inserts at the caret (replacing the selection).
    void InsertNoteText(const QString &AText);
    void miDateTimeClick();
    void miDateOnlyClick();
    void miTimeOnlyClick();
    // ACPT: the CPT look-up, else ICD-9; AWhat 0 code, 1 description, 2 "Description(Code)".
    void InsertCode(bool ACPT, int AWhat);

protected:
    TfmNoteDetailBase(TClientDataSet &ADataSet, const QString &ATitle, const QString &ATypeField,
                      const QStringList &ATypes, bool ANew, int APatientPK, int AAdmissionPK, const QString &ANoteType);
    // The checks before the write; false after telling the user.
    virtual bool Validate();
    void done(int AResult) override;
    void showEvent(QShowEvent *AEvent) override;

    TClientDataSet &FData;
    QString FTypeField;
    QWidget *FExtra;   // the descendant's own groups, right of the note
    bool bNewRecord, bContinue = false;
    int iPatientPK, iAdmissionPK;
    QString sNoteType;
    bool FOpened = false;
};

class TfmProgressNoteDetail : public TfmNoteDetailBase
{
    Q_OBJECT
public:
    TfmProgressNoteDetail(bool ANew, int APatientPK, int AAdmissionPK, const QString &ANoteType);

    QLabel *lbAddedBy, *lbAddedAt, *lbSignedBy, *lbSignedAt, *lbCounterSignedBy, *lbCounterSignedAt;
    QComboBox *cbTemplate;   // "Select Template"
    TDBMemo *mmTemplate;
    TClientDataSet *cdsTemplates;
    QPushButton *btnUseTemplate;

    void btnUseTemplateClick();
};

class TfmConsultationDetail : public TfmNoteDetailBase
{
    Q_OBJECT
public:
    TfmConsultationDetail(bool ANew, int APatientPK, int AAdmissionPK, const QString &ANoteType);

protected:
    bool Validate() override;
};

bool ShowProgressNoteDetail(bool ANew, int APatientPK, int AAdmissionPK, const QString &ANoteType);
bool ShowConsultationDetail(bool ANew, int APatientPK, int AAdmissionPK, const QString &ANoteType);
