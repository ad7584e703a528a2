#pragma once
// The report template store as the explorer works on it: the folders of RPT_FOLDER a user may see and the
// explorer's reports of RPT_ITEM (ITEMTYPE 1, live in an explorer folder or lying in the recycle bin), with the
// rules that hold for every row written through them, and the explorer's operations on both.
//
//   TReportStore store(connection, nextFolderPK, nextItemPK);
//   store.OpenFolders(userName, showAllUserFolders);
//   store.SeedFolders(userName);   // the eight system folders and the user's own, when missing
//   store.OpenItems();
//   store.MoveReport(key, RecycleBinKey);
//
// Every change is written at once; a refused write throws with the database's reason and leaves nothing changed.

#include "ClientDataSet.h"
#include "ExplorerFolders.h"
#include "TDateTime.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class TSQLConnection;

// One explorer report (the list leaves the template out: it is read when a report is opened).
struct TReportRow
{
    int RptItemPK = 0;
    int FolderPK = 0;
    QString Descript;
    int ItemSize = 0;
    TDateTime Modified = 0;
    TDateTime Deleted = 0;   // 0 while live
    int BinFolderPK = 0;     // the folder it came from while it lies in the bin; 0 when unknown
};

class TReportStore
{
public:
    using TNextKey = std::function<int()>;
    TReportStore(TSQLConnection *AConnection, TNextKey ANextFolderPK, TNextKey ANextItemPK);

    TClientDataSet cdsFolders;
    TClientDataSet cdsItems;

    // Every "RPTAPP" folder and the user's own "USER" folder (every user's with ShowAllUserFolders 2).
    void OpenFolders(const QString &AUserName, bool AShowAllUserFolders);
    // Inserts each of the eight system folders and the user's own folder that is not there (exact name, parent
    // 0, type, SYS_FLDR 1). The number inserted.
    int SeedFolders(const QString &AUserName);
    void OpenItems();
    void Refresh();

    std::vector<TFolderRow> Folders() const;
    std::vector<TReportRow> Reports(int AFolderPK) const;   // ordered by name
    std::vector<TReportRow> AllReports() const;
    bool FindReport(int AKey, TReportRow &ARow) const;
    bool FindFolder(int AKey, TFolderRow &ARow) const;
    bool RecycleBinHasReports() const;

    // ---- folders
    // "New Folder", else "New Folder (2)", (3) ... : the first name no folder of the parent has.
    QString UniqueFolderName(int AParentPK) const;
    bool FolderNameTaken(int AParentPK, const QString &AName, int AExceptKey = 0) const;
    int AddFolder(int AParentPK, const QString &AName);   // the new key
    void RenameFolder(int AKey, const QString &AName);
    // A new parent; into the bin the former parent is remembered, out of it forgotten.
    void MoveFolder(int AKey, int AParentPK);

    // ---- reports
    bool ReportNameTaken(int AFolderPK, const QString &AName, int AExceptKey = 0) const;
    int AddReport(int AFolderPK, const QString &AName, const QByteArray &ATemplate);   // the new key
    void RenameReport(int AKey, const QString &AName);
    // Into the bin: DELETED now and the former folder remembered; out of it: DELETED cleared.
    void MoveReport(int AKey, int AFolderPK);
    void RemoveReport(int AKey);      // the row itself (reports in the bin)
    int EmptyRecycleBin();            // removes every report of the bin; the number removed
    QByteArray LoadTemplate(int AKey);
    // Writes name, template, ITEMSIZE and MODIFIED of the report.
    void SaveTemplate(int AKey, const QString &AName, const QByteArray &ATemplate);
    QString ReportDescription(int AKey);
    void SetReportDescription(int AKey, const QString &AText);

private:
    void ApplyChanges(TClientDataSet &ADataSet);
    void LocateFolder(int AKey);
    void LocateItem(int AKey);
    TSQLConnection *FConnection;
    TNextKey FNextFolderPK, FNextItemPK;
};

// What a user-typed folder or report name must be: not blank, at most 60 characters. Empty when it is fine,
// else the message.
QString CheckItemName(const QString &AName);
