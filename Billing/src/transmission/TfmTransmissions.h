#pragma once
// "Transmissions": the stored 837 transmissions of one EDI receiver within a date window. From here the clerk
// starts a new transmission or rebuilds one (TfmTransmissionDetail), deletes one, writes one as an interchange
// file (TInterchangeFile), looks at a text file, and prints the transmission report through the billing reports
// library (Report is hidden when the library is not in the program's folder).
//
//   const int pk = ShowTransmissions(true, security.BillingModule, security.BillingReports);   // browse mode
//
// Keys, whatever control has the focus: Insert New, F2 Edit/Resubmit, Delete Delete, Enter OK (pick mode only),
// Escape the closing button.

#include "TInterchangeFile.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class TClientDataSet;
class TDBGrid;
class TFormKeys;

class TfmTransmissions : public QDialog
{
    Q_OBJECT
public:
    // AProgramFolder: where the billing reports library is looked for (the program's own folder when empty).
    TfmTransmissions(QWidget *AOwner, int ABillingModule, int ABillingReports,
                     const QString &AProgramFolder = QString());
    ~TfmTransmissions() override;

    // The key chosen with OK; -1 until then.
    int TransmissionPK() const { return FTransmissionPK; }

    TClientDataSet *cdsReceiver;
    TClientDataSet *cdsTransmission;
    QComboBox *cbdbReceiver;
    QComboBox *cbFilter;
    QLabel *lbFrom, *lbTo;
    QDateEdit *dtFrom, *dtTo;
    QPushButton *btnSelect;
    TDBGrid *tvTransmission;
    QMenu *ppmTransmission;
    QPushButton *btnNew, *btnEdit, *btnDelete, *btnReport, *btnOK, *btnClose;

    void RefreshTransmissions();
    void UpdateFilterControls();
    void LoadFilterSettings();
    void SaveFilterSettings();
    // The window [start, end] of the filter choice as of today: start exclusive, end inclusive.
    void FilterWindow(TDateTime &AStart, TDateTime &AEnd) const;

    QString GetISASegment() const;
    QString GetGSSegment() const;
    QString GetGESegment() const;
    QString GetIEASegment() const;
    // Writes the focused transmission; false after telling the user why not.
    bool WriteTransmissionFile(const QString &AFileName, bool ALineBreaks, qint64 &ACount);

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnOKClick();
    void btnCloseClick() { reject(); }
    void btnReportClick();
    void btnSelectClick() { RefreshTransmissions(); }
    void cbFilterChange();
    void miCreateFileClick();
    void miViewFileClick();
    // The folder the View File dialog starts in: the folder of the file written last.
    QString ViewFolder() const { return FViewFolder; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The focused row's key; 0 when no row is focused.
    int FocusedKey() const;
    int ReceiverKey() const;
    void OpenDetail(int ATransmissionPK);

    int FBillingModule;
    int FBillingReports;
    QString FProgramFolder;
    int FTransmissionPK = -1;
    QString FViewFolder;
    TFormKeys *FKeys;
};

// Shows the list modally (Browse: no OK, the closing button "&Close"; otherwise OK and "&Cancel") and returns
// the key chosen with OK, -1 otherwise.
int ShowTransmissions(bool ABrowse, int ABillingModule, int ABillingReports, const QString &AProgramFolder = QString());
