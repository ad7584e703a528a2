#pragma once
// "Progress Notes": the physician progress notes and the consultations of one admission, each page a list over
// its own dataset of the main database. New, Edit and Delete need PatientNoteAccess 2; Edit, Delete and Counter
// Sign need a medical administrator's PIN as well. A sealed note is never edited. Print hands the page's notes to
// the chart print library.
//
//   ShowMDIChild(area, new TfmProgressNotes(nullptr, admissionPK), msMaximized);

#include <QWidget>

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class TClientDataSet;
class TDBGrid;

class TfmProgressNotes : public QWidget
{
    Q_OBJECT
public:
    TfmProgressNotes(QWidget *AOwner, int AAdmissionPK);
    ~TfmProgressNotes() override;

    QTabWidget *pcNotes;
    QWidget *tsPhysicianNotes, *tsConsultation;
    TDBGrid *tvNotes, *tvConsultations;
    TClientDataSet *cdsNotes, *cdsConsultations;
    QMenu *ppmNotes;
    QAction *miSignAndSeal, *miCounterSign;
    QPushButton *btnNew, *btnEdit, *btnDelete, *btnPrint;

    int AdmissionPK() const { return iAdmissionPK; }
    int PatientPK() const { return iPatientPK; }
    bool ConsultationPage() const;
    // The dataset of the page in front.
    TClientDataSet &PageData() const;
    void LoadPage();

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void miSignAndSealClick();
    void miCounterSignClick();
    // AEdit: open the library's designer on the notes report (Ctrl held).
    void btnPrintClick(bool AEdit);

private:
    bool HasRight() const;
    bool HasCurrentRow() const;
    bool ApprovedBy(const QString &AAction, QString &AApprover);
    void WriteSignature(const QString &AText);

    int iAdmissionPK;
    int iPatientPK = 0;
};

// The open window, through which the note editors reach the page datasets; null when none is open.
extern TfmProgressNotes *fmProgressNotes;

extern const char *const InsufficientPermissionsText;   // "Insufficient Permmissions."
extern const char *const SealedNoteText;                // "A sealed note cannot be changed."
