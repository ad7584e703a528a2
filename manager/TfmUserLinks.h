#pragma once
// The windows that link one system user to rows of another table: the internal physicians of the user
// (PROVIDERUSERLINK, "Selected Providers" of PATIENTACCESS) and the user's locations (USERLOCATIONLINK,
// "Selected Locations" of APPOINTMENTACCESS). Two grids: what may still be linked, and what is linked.
//
// ">" links the selected row, ">>" every row still available (all in one write), "<" removes the selected link
// and "<<" every link (one write as well). Each button needs UserControl 2 and writes at once; the window has no
// OK or Cancel.

#include "ClientDataSet.h"

#include <QDialog>

class QGroupBox;
class QPushButton;
class TDBGrid;

class TfmUserLinks : public QDialog
{
    Q_OBJECT
public:
    void btnAddClick();
    void btnAddAllClick();
    void btnRemoveClick();
    void btnRemoveAllClick();

    QGroupBox *gbAvailable;
    QGroupBox *gbLinked;
    TDBGrid *grdAvailable;
    TDBGrid *grdLinked;
    QPushButton *btnAdd;        // ">"
    QPushButton *btnAddAll;     // ">>"
    QPushButton *btnRemove;     // "<"
    QPushButton *btnRemoveAll;  // "<<"
    QPushButton *btnClose;
    TClientDataSet cdsAvailable;
    TClientDataSet cdsLinked;

    int UserID() const { return FUserID; }

protected:
    struct TLinkKind
    {
        QString Caption;            // followed by the user name
        QString AvailableCaption;
        QString LinkedCaption;
        QString AvailableSQL;       // parameter :ID, the user
        QString LinkedSQL;          // parameter :ID
        QString LinkTable;
        QString LinkKey;            // the link table's key
        QString TargetKey;          // the linked table's key, in both lists
        int (*NextLinkKey)();
        QString CloseCaption;
        QString ShownField;         // the one column of both grids
        QString ShownCaption;
        bool PersonName;            // ShownField is "Last, First" of LASTORGNAME and FNAME
    };
    TfmUserLinks(QWidget *AOwner, int AUserID, const QString &AUserName, const TLinkKind &AKind);
    void RefreshLists();

private:
    void AddLink(int ATargetKey);
    void RemoveLinks(bool AAll);
    TLinkKind FKind;
    int FUserID;
};

// "Physicians For User <name>": the internal physicians, shown "Last, First".
class TfmUserPhysician : public TfmUserLinks
{
    Q_OBJECT
public:
    TfmUserPhysician(QWidget *AOwner, int AUserID, const QString &AUserName);
};

// "Locations For User <name>".
class TfmUserLocation : public TfmUserLinks
{
    Q_OBJECT
public:
    TfmUserLocation(QWidget *AOwner, int AUserID, const QString &AUserName);
};
