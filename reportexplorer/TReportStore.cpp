#include "TReportStore.h"

#include "DbError.h"
#include "SQLConnection.h"
#include "TfmBaseReportForm.h"

#include <QCollator>
#include <algorithm>

namespace {

const char *const FoldersSql = "SELECT * FROM RPT_FOLDER\n"
                               "WHERE FOLDERTYPE = 'RPTAPP' OR (FOLDERTYPE = 'USER' AND DESCRIPT = :USERNAME)";
const char *const AllUserFoldersSql = "SELECT * FROM RPT_FOLDER\nWHERE FOLDERTYPE = 'RPTAPP' OR FOLDERTYPE = 'USER'";
// Explorer reports only: live ones in an explorer folder, and the bin's. The template is read on demand.
const char *const ItemsSql =
    "SELECT RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, MODIFIED, DELETED, ITEMSIZE, BINFOLDERPK FROM RPT_ITEM\n"
    "WHERE ITEMTYPE = 1\n"
    "AND ((DELETED IS NULL AND FOLDERPK IN (SELECT FOLDERPK FROM RPT_FOLDER WHERE FOLDERTYPE IN ('RPTAPP', 'USER')))\n"
    "  OR (DELETED IS NOT NULL AND FOLDERPK = -2))\n"
    "ORDER BY DESCRIPT";

int IntOf(const TField &f) { return f.IsNull() ? 0 : f.AsInteger(); }

} // namespace

QString CheckItemName(const QString &AName)
{
    if (AName.trimmed().isEmpty()) return "A name is required.";
    if (AName.trimmed().size() > 60) return "A name can have at most 60 characters.";
    return QString();
}

TReportStore::TReportStore(TSQLConnection *AConnection, TNextKey ANextFolderPK, TNextKey ANextItemPK)
    : cdsFolders(AConnection), cdsItems(AConnection), FConnection(AConnection), FNextFolderPK(std::move(ANextFolderPK)),
      FNextItemPK(std::move(ANextItemPK))
{
    cdsFolders.SetUpdateTableName("RPT_FOLDER");
    cdsFolders.SetKeyFields("FOLDERPK");
    cdsItems.SetUpdateTableName("RPT_ITEM");
    cdsItems.SetKeyFields("RPTITEMPK");
    cdsItems.SetCommandText(ItemsSql);
    // The rules of every row written through the two datasets: keys from the key procedures, the folder type of
    // the explorer, the report type of the explorer, and each change written at once.
    cdsFolders.BeforePost = [this](TClientDataSet &ds) {
        if (ds.State() != dsInsert) return;
        ds.FieldByName("FOLDERPK").SetAsInteger(FNextFolderPK());
        if (ds.FieldByName("FOLDERTYPE").IsNull()) ds.FieldByName("FOLDERTYPE").SetAsString("RPTAPP");
    };
    cdsItems.BeforePost = [this](TClientDataSet &ds) {
        if (ds.State() != dsInsert) return;
        if (ds.FieldByName("RPTITEMPK").IsNull()) ds.FieldByName("RPTITEMPK").SetAsInteger(FNextItemPK());
        ds.FieldByName("ITEMTYPE").SetAsInteger(1);
    };
    cdsFolders.AfterPost = cdsFolders.AfterDelete = [this](TClientDataSet &ds) { ApplyChanges(ds); };
    cdsItems.AfterPost = cdsItems.AfterDelete = [this](TClientDataSet &ds) { ApplyChanges(ds); };
}

void TReportStore::ApplyChanges(TClientDataSet &ADataSet)
{
    // Inside a caller's transaction the rows count as changed until it commits: only errors say it failed.
    if (ADataSet.ApplyUpdates(0) > 0) CheckApplied(ADataSet);
}

void TReportStore::OpenFolders(const QString &AUserName, bool AShowAllUserFolders)
{
    cdsFolders.Close();
    cdsFolders.SetCommandText(AShowAllUserFolders ? AllUserFoldersSql : FoldersSql);
    if (!AShowAllUserFolders) cdsFolders.ParamByName("USERNAME").SetAsString(AUserName.trimmed());
    cdsFolders.Open();
}

int TReportStore::SeedFolders(const QString &AUserName)
{
    const auto exists = [&](const QString &name, const QString &type) {
        for (const TFolderRow &r : Folders())
            if (r.Descript == name && r.ParentPK == 0 && r.FolderType == type && r.SysFolder == 1) return true;
        return false;
    };
    const auto insert = [&](const QString &name, const char *type) {
        cdsFolders.Append();
        cdsFolders.FieldByName("DESCRIPT").SetAsString(name);
        cdsFolders.FieldByName("PARENTPK").SetAsInteger(0);
        cdsFolders.FieldByName("SYS_FLDR").SetAsInteger(1);
        if (type) cdsFolders.FieldByName("FOLDERTYPE").SetAsString(type);
        cdsFolders.Post();
    };
    int inserted = 0;
    for (const char *name : SystemFolderNames) {
        if (exists(name, "RPTAPP")) continue;
        insert(name, nullptr);
        ++inserted;
    }
    if (!exists(AUserName, "USER")) {
        insert(AUserName.trimmed(), "USER");
        ++inserted;
    }
    return inserted;
}

void TReportStore::OpenItems()
{
    if (cdsItems.Active()) cdsItems.Refresh();
    else cdsItems.Open();
}

void TReportStore::Refresh()
{
    cdsFolders.Refresh();
    OpenItems();
}

std::vector<TFolderRow> TReportStore::Folders() const
{
    std::vector<TFolderRow> rows;
    if (!cdsFolders.Active()) return rows;
    const int n = cdsFolders.RecordCount();
    const int pk = cdsFolders.FieldByName("FOLDERPK").Index(), name = cdsFolders.FieldByName("DESCRIPT").Index(),
              parent = cdsFolders.FieldByName("PARENTPK").Index(), type = cdsFolders.FieldByName("FOLDERTYPE").Index(),
              sys = cdsFolders.FieldByName("SYS_FLDR").Index(), bin = cdsFolders.FieldByName("BINPARENTPK").Index();
    for (int i = 0; i < n; ++i) {
        TFolderRow r;
        r.FolderPK = cdsFolders.RowValue(i, pk).toInt();
        r.Descript = cdsFolders.RowValue(i, name).toString();
        r.ParentPK = cdsFolders.RowValue(i, parent).toInt();
        r.FolderType = cdsFolders.RowValue(i, type).toString();
        r.SysFolder = cdsFolders.RowValue(i, sys).toInt();
        r.BinParentPK = cdsFolders.RowValue(i, bin).toInt();
        rows.push_back(r);
    }
    return rows;
}

std::vector<TReportRow> TReportStore::AllReports() const
{
    std::vector<TReportRow> rows;
    if (!cdsItems.Active()) return rows;
    const auto idx = [&](const char *f) { return cdsItems.FieldByName(f).Index(); };
    const int pk = idx("RPTITEMPK"), folder = idx("FOLDERPK"), name = idx("DESCRIPT"), size = idx("ITEMSIZE"),
              modified = idx("MODIFIED"), deleted = idx("DELETED"), bin = idx("BINFOLDERPK");
    for (int i = 0; i < cdsItems.RecordCount(); ++i) {
        TReportRow r;
        r.RptItemPK = cdsItems.RowValue(i, pk).toInt();
        r.FolderPK = cdsItems.RowValue(i, folder).toInt();
        r.Descript = cdsItems.RowValue(i, name).toString();
        r.ItemSize = cdsItems.RowValue(i, size).toInt();
        const QVariant m = cdsItems.RowValue(i, modified), d = cdsItems.RowValue(i, deleted);
        r.Modified = m.isValid() && !m.isNull() ? TDateTime(m.toDouble()) : TDateTime(0);
        r.Deleted = d.isValid() && !d.isNull() ? TDateTime(d.toDouble()) : TDateTime(0);
        r.BinFolderPK = cdsItems.RowValue(i, bin).toInt();
        rows.push_back(r);
    }
    return rows;
}

std::vector<TReportRow> TReportStore::Reports(int AFolderPK) const
{
    std::vector<TReportRow> rows;
    for (const TReportRow &r : AllReports())
        if (r.FolderPK == AFolderPK) rows.push_back(r);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const TReportRow &a, const TReportRow &b) { return collator.compare(a.Descript, b.Descript) < 0; });
    return rows;
}

bool TReportStore::FindReport(int AKey, TReportRow &ARow) const
{
    for (const TReportRow &r : AllReports())
        if (r.RptItemPK == AKey) {
            ARow = r;
            return true;
        }
    return false;
}

bool TReportStore::FindFolder(int AKey, TFolderRow &ARow) const
{
    for (const TFolderRow &r : Folders())
        if (r.FolderPK == AKey) {
            ARow = r;
            return true;
        }
    return false;
}

bool TReportStore::RecycleBinHasReports() const { return !Reports(RecycleBinKey).empty(); }

QString TReportStore::UniqueFolderName(int AParentPK) const
{
    QString name = "New Folder";
    for (int n = 2; FolderNameTaken(AParentPK, name); ++n) name = QString("New Folder (%1)").arg(n);
    return name;
}

bool TReportStore::FolderNameTaken(int AParentPK, const QString &AName, int AExceptKey) const
{
    for (const TFolderRow &r : Folders())
        if (r.ParentPK == AParentPK && r.FolderPK != AExceptKey && r.Descript.compare(AName.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TReportStore::ReportNameTaken(int AFolderPK, const QString &AName, int AExceptKey) const
{
    for (const TReportRow &r : Reports(AFolderPK))
        if (r.RptItemPK != AExceptKey && r.Descript.compare(AName.trimmed(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TReportStore::LocateFolder(int AKey)
{
    if (!cdsFolders.Locate("FOLDERPK", TValue(AKey)))
        throw EDatabaseError(QString("There is no report folder with key %1.").arg(AKey));
}

void TReportStore::LocateItem(int AKey)
{
    if (!cdsItems.Locate("RPTITEMPK", TValue(AKey)))
        throw EDatabaseError(QString("There is no report with key %1.").arg(AKey));
}

int TReportStore::AddFolder(int AParentPK, const QString &AName)
{
    cdsFolders.Append();
    cdsFolders.FieldByName("DESCRIPT").SetAsString(AName.trimmed());
    cdsFolders.FieldByName("PARENTPK").SetAsInteger(AParentPK);
    cdsFolders.Post();
    return cdsFolders.FieldByName("FOLDERPK").AsInteger();
}

void TReportStore::RenameFolder(int AKey, const QString &AName)
{
    LocateFolder(AKey);
    cdsFolders.Edit();
    cdsFolders.FieldByName("DESCRIPT").SetAsString(AName.trimmed());
    cdsFolders.Post();
}

void TReportStore::MoveFolder(int AKey, int AParentPK)
{
    LocateFolder(AKey);
    const int former = cdsFolders.FieldByName("PARENTPK").AsInteger();
    cdsFolders.Edit();
    cdsFolders.FieldByName("PARENTPK").SetAsInteger(AParentPK);
    if (AParentPK == RecycleBinKey && former != RecycleBinKey) cdsFolders.FieldByName("BINPARENTPK").SetAsInteger(former);
    else if (AParentPK != RecycleBinKey) cdsFolders.FieldByName("BINPARENTPK").Clear();
    cdsFolders.Post();
}

int TReportStore::AddReport(int AFolderPK, const QString &AName, const QByteArray &ATemplate)
{
    // The row and its template land together: a report without its layout would open as an empty design.
    const int key = FNextItemPK();   // keys are drawn outside the transaction
    try {
        TDBTransaction tx(*FConnection);
        cdsItems.Append();
        cdsItems.FieldByName("RPTITEMPK").SetAsInteger(key);
        cdsItems.FieldByName("FOLDERPK").SetAsInteger(AFolderPK);
        cdsItems.FieldByName("DESCRIPT").SetAsString(AName.trimmed());
        cdsItems.FieldByName("ITEMSIZE").SetAsInteger(ATemplate.size());
        cdsItems.FieldByName("MODIFIED").SetAsDateTime(Now());
        cdsItems.Post();
        if (!ATemplate.isEmpty())
            FConnection->ExecSQL("UPDATE RPT_ITEM SET TEMPLATE = :T WHERE RPTITEMPK = :K", {{"T", ATemplate}, {"K", key}});
        tx.Commit();
        return key;
    } catch (...) {
        // The list forgets the row the rolled-back transaction took with it.
        if (cdsItems.State() != dsBrowse) cdsItems.Cancel();
        cdsItems.CancelUpdates();
        OpenItems();
        throw;
    }
}

void TReportStore::RenameReport(int AKey, const QString &AName)
{
    LocateItem(AKey);
    cdsItems.Edit();
    cdsItems.FieldByName("DESCRIPT").SetAsString(AName.trimmed());
    cdsItems.Post();
}

void TReportStore::MoveReport(int AKey, int AFolderPK)
{
    LocateItem(AKey);
    const int former = cdsItems.FieldByName("FOLDERPK").AsInteger();
    cdsItems.Edit();
    cdsItems.FieldByName("FOLDERPK").SetAsInteger(AFolderPK);
    if (AFolderPK == RecycleBinKey) {
        if (former != RecycleBinKey) {
            cdsItems.FieldByName("DELETED").SetAsDateTime(Now());
            cdsItems.FieldByName("BINFOLDERPK").SetAsInteger(former);
        }
    } else {
        cdsItems.FieldByName("DELETED").Clear();
        cdsItems.FieldByName("BINFOLDERPK").Clear();
    }
    cdsItems.Post();
}

void TReportStore::RemoveReport(int AKey)
{
    LocateItem(AKey);
    cdsItems.Delete();
}

int TReportStore::EmptyRecycleBin()
{
    const int removed = FConnection->ExecSQL("DELETE FROM RPT_ITEM WHERE FOLDERPK = -2 AND ITEMTYPE = 1");
    OpenItems();
    return removed;
}

QByteArray TReportStore::LoadTemplate(int AKey)
{
    const QVariant v = FConnection->ExecScalar("SELECT TEMPLATE FROM RPT_ITEM WHERE RPTITEMPK = :K", {{"K", AKey}});
    return v.isNull() ? QByteArray() : v.toByteArray();
}

void TReportStore::SaveTemplate(int AKey, const QString &AName, const QByteArray &ATemplate)
{
    TDBTransaction t(*FConnection);
    if (FConnection->ExecSQL("UPDATE RPT_ITEM SET DESCRIPT = :N, TEMPLATE = :T, ITEMSIZE = :S, MODIFIED = :M "
                             "WHERE RPTITEMPK = :K",
                             {{"N", AName.trimmed()}, {"T", ATemplate}, {"S", int(ATemplate.size())}, {"M", DateTimeValue(Now())},
                              {"K", AKey}})
        != 1)
        throw EDatabaseError(QString("There is no report with key %1.").arg(AKey));
    t.Commit();
    OpenItems();
}

QString TReportStore::ReportDescription(int AKey)
{
    return FConnection->ExecScalar("SELECT REPORT_DESCRIPT FROM RPT_ITEM WHERE RPTITEMPK = :K", {{"K", AKey}}).toString();
}

void TReportStore::SetReportDescription(int AKey, const QString &AText)
{
    if (FConnection->ExecSQL("UPDATE RPT_ITEM SET REPORT_DESCRIPT = :D WHERE RPTITEMPK = :K", {{"D", AText}, {"K", AKey}}) != 1)
        throw EDatabaseError(QString("There is no report with key %1.").arg(AKey));
}
