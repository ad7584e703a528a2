#pragma once
// "Physician": the facility's own physicians (PROVIDER rows with INTERNAL 'T'), each with its payer reference ids;
// picks one (form mode 0) or maintains them (mode 1, New, Edit and Delete shown unless read-only), and opens a
// physician's group memberships.
//
//   const int pk = TfmPhysician::SelectPhysician(0, true);   // PROVIDERPK, or -1

#include "TfmProviderListBase.h"

class QCheckBox;

class TfmPhysician : public TfmProviderListBase
{
    Q_OBJECT
public:
    TfmPhysician(QWidget *AOwner, int AFormMode, bool AReadOnly);
    ~TfmPhysician() override;   // remembers the order ("Physician"/"OrderBy")

    // The picker behind the service of the same name: the chosen key after OK, else -1.
    static int SelectPhysician(int AFormMode, bool AReadOnly);

    QCheckBox *cbActiveOnly;
    QPushButton *btnGroups;
    int FPhysicianPK = -1;

    // Reads the physicians again with the current "Active Only" state.
    void RunPhysicianQuery();
    void btnOKClick();
    void btnGroupsClick();

protected:
    void NewProvider() override;
    void EditProvider() override;
    void ReadRefIds() override;
};

// The physician's name as the list shows it: the trimmed last name, ", " and the trimmed first name.
QString PhysicianFullName(const QString &ALastName, const QString &AFirstName);
