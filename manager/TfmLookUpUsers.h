#pragma once
// "System Users": every row of TBL_SYSTEMUSERS with its department, searched by user name or full name; New,
// Edit and Delete of users (TfmUserDetail) and, under "Additional", the user's physicians and locations.
//
// New, Delete and the link windows' buttons need UserControl 2; Edit opens the user for anyone who may open the
// list (the user window is read-only below 2). The first user (the system administrator) is never deleted.
// Keys anywhere: Esc closes, Insert New, Delete Delete, F2 Edit; a double click on a row is Edit.

#include "TfmCodeTableLookup.h"

class QMenu;

class TfmLookUpUsers : public TfmCodeTableLookup
{
    Q_OBJECT
public:
    // AUnicode: the list of SQL Server installations (wide names and the role flag); otherwise the narrow one.
    TfmLookUpUsers(QWidget *AOwner, bool AUnicode);

    QPushButton *btnAdditional;
    QMenu *ppmAdditional;
    QAction *miPhysicians;
    QAction *miLocations;

    void miPhysiciansClick();
    void miLocationsClick();

protected:
    void NewRecord() override;
    void EditRecord() override;
    void DeleteRecord() override;

private:
    int CurrentUserID() const;
    bool FUnicode;
};

class TfmLookUpUsersUnicode : public TfmLookUpUsers
{
    Q_OBJECT
public:
    explicit TfmLookUpUsersUnicode(QWidget *AOwner) : TfmLookUpUsers(AOwner, true) {}
};

class TfmLookUpUsersASCII : public TfmLookUpUsers
{
    Q_OBJECT
public:
    explicit TfmLookUpUsersASCII(QWidget *AOwner) : TfmLookUpUsers(AOwner, false) {}
};

// Shows the list of the database platform: TfmLookUpUsersUnicode when AUnicode, else TfmLookUpUsersASCII.
void ShowSystemUsers(bool AUnicode);

extern const char *const SysAdminDeleteText;   // "SysAdmin Cannot be deleted."
