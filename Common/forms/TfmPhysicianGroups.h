#pragma once
// A physician's physician groups: the groups the physician is not in (maintained here), the groups the physician
// belongs to, and ">>" and "<<" moving the physician into and out of a group (PHYSICIANGROUP_PROVIDER_LINK).
//
//   TfmPhysicianGroups groups(this, providerPK);
//   ShowModal(groups);

#include "TfmBaseModalForm.h"

#include <QDialog>

class QAction;
class QGroupBox;
class QPushButton;
class QToolBar;
class TClientDataSet;
class TDBEdit;
class TDBGrid;
class TFormKeys;

class TfmPhysicianGroups : public QDialog
{
    Q_OBJECT
public:
    TfmPhysicianGroups(QWidget *AOwner, int AProviderPK);

    int FProviderPK;
    TClientDataSet *cdsGroups;    // the groups the physician does not belong to
    TClientDataSet *cdsMember;    // the physician's links, with their group's code and description
    QToolBar *tbGroups;
    QAction *tbNew;
    QAction *tbEdit;
    QAction *tbDelete;
    TDBGrid *gGroups;
    TDBGrid *gMember;
    QPushButton *btnAdd;      // ">>"
    QPushButton *btnRemove;   // "<<"
    QPushButton *btnClose;

    void NewGroup();
    void EditGroup();
    void DeleteGroup();
    void btnAddClick();
    void btnRemoveClick();

private:
    void ReadLists();
    TFormKeys *FKeys;
};

// "Physician Group": one physician group's code and description.
class TfmPhysicianGroupDetail : public TfmBaseModalForm
{
    Q_OBJECT
public:
    TfmPhysicianGroupDetail(QWidget *AOwner, int APhysicianGroupPK);

    int FPhysicianGroupPK;
    TClientDataSet *cdsGroup;
    TDBEdit *ebCode;
    TDBEdit *ebDescript;

protected:
    bool ValidateAndSave() override;
    void done(int AResult) override;
};

// Shows the group window of a physician; the service ShowPhysicianGroups.
void ShowPhysicianGroupsOf(int APhysicianPK);
