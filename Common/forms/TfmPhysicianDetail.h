#pragma once
// "Physician Detail": one of the facility's physicians (a PROVIDER row with INTERNAL 'T'): identity and billing
// ids, the weekly availability, and for users of the billing module the reimbursement.
//
//   TfmPhysicianDetail dlg(nullptr, providerPK);   // -1: a new physician
//   if (ShowModal(dlg) == mrOk) physicians->Refresh();
//
// A day's availability is its start and end time of day in whole minutes (on the zero date); a day that is not
// available holds NULL in both.

#include "TDateTime.h"
#include "TfmSingleRecordEdit.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class TClientDataSet;
class TDBGrid;

class TfmPhysicianDetail : public TfmSingleRecordEdit
{
    Q_OBJECT
public:
    TfmPhysicianDetail(QWidget *AOwner, int AProviderPK);
    ~TfmPhysicianDetail() override;

    struct TDay
    {
        QGroupBox *Group;
        QCheckBox *Available;
        QTimeEdit *Start;
        QTimeEdit *End;
    };

    TDateTime dtDefStart = 0;   // the practice's default hours
    TDateTime dtDefEnd = 0;
    TClientDataSet *cdsSpecialty;
    TClientDataSet *cdsReimburse;   // PHYSREIMBURSE rows of the physician, read-only
    QTabWidget *pcDetail;
    QWidget *tsDetail;
    QWidget *tsAvailability;
    QWidget *tsReimbursment;
    std::array<TDay, 7> Days;       // Monday to Sunday
    QLabel *imgSignature;
    TDBGrid *gReimburse;
    QPushButton *btnReimburseNew;
    QPushButton *btnReimburseEdit;
    QPushButton *btnReimburseDelete;

    // A day's "Available" clicked: enables the pickers and presets them to the practice's hours, or disables them.
    void SetDayAvailable(int ADay, bool AAvailable);
    // Loads a picture file into the signature; false (and told) when it is no picture.
    bool LoadSignature(const QString &AFileName);

    int SaveRecord() override;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void ShowDays();
    void StoreDay(int ADay);
    void ShowSignature();
    bool FLoading = false;
};

// The PROVIDER columns of a day's availability: MONSTART/MONEND ... SUNSTART/SUNEND.
QString DayStartColumn(int ADay);
QString DayEndColumn(int ADay);
