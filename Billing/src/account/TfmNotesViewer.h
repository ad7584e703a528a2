#pragma once
// The billing notes of one visit: the notes on the visit itself and on its invoices, newest first, with the
// invoice's date, amount and billing provider. A double click opens a note read-only in the billing note
// editor.
//
//   TfmNotesViewer viewer(nullptr, admissionPK);
//   ShowModal(viewer);

#include <QDialog>

class QGroupBox;
class QPushButton;
class TClientDataSet;
class TDBGrid;

class TfmNotesViewer : public QDialog
{
    Q_OBJECT
public:
    TfmNotesViewer(QWidget *AOwner, int AAdmissionPK);

    TClientDataSet *cdsNotes;
    QGroupBox *gbNotes;
    TDBGrid *grdNotes;
    QPushButton *btnClose;

    // Opens the current note read-only in the billing note editor.
    void OpenCurrentNote();

protected:
    void showEvent(QShowEvent *AEvent) override;

private:
    int FAdmissionPK;
};
