#pragma once
// "DB Settings": the machine settings of the main and the patient-data database (user name, password, database,
// host). Passwords are never shown: their edits start empty, and an empty one keeps the stored password. The
// third group ("Temp Data DB Settings") is neither read nor saved. Saved values take effect at the next start.
// Only an administrator (ApplicationConfig 2) opens it; the main window checks.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfmDBSettings : public QDialog
{
    Q_OBJECT
public:
    explicit TfmDBSettings(QWidget *AOwner = nullptr);

    QLineEdit *ebUserName, *ebPassword, *ebDatabase, *ebHost;
    QLineEdit *ebPatientDataUserName, *ebPatientDataPassword, *ebPatientDataDatabase, *ebPatientDataHost;
    QLineEdit *ebTempDataUserName, *ebTempDataPassword, *ebTempDataDatabase, *ebTempDataHost;
    QPushButton *btnOK, *btnCancel;

    // Saves and closes with OK; a failed save is shown and the dialog stays open.
    void btnOKClick();
    void btnCancelClick();
};
