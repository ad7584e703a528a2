#include "ExplorerFolders.h"

#include <QCollator>
#include <algorithm>

const char *const AllFoldersText = "All Folders";
const char *const RecycleBinText = "Recycle Bin";

const char *const SystemFolderNames[8] = {"Billing Reports",  "Business Reports", "Patient Reports",
                                          "Provider Reports", "Sample Reports",   "Caremon Reports",
                                          "Schedule Reports", "System Auditing"};

TFolderRights RightsOfTopFolder(const QString &AName, const TKestaSecurityControl &S)
{
    if (AName == "Billing Reports") return {S.BillingReports, S.BillingReportPrint};
    if (AName == "Business Reports") return {S.BusinessReportsAccess, S.BusinessReportsPrint};
    if (AName == "Patient Reports") return {S.PatientReportAccess, S.PatientReportPrint};
    if (AName == "Provider Reports") return {S.ProviderReportAccess, S.ProviderReportPrint};
    if (AName == "Sample Reports") return {S.SampleReportAccess, S.SampleReportPrint};
    if (AName == "Schedule Reports") return {S.ScheduleReports, S.ScheduleRptPrint};
    if (AName == "System Auditing") return {S.AuditReportAccess, S.AuditReportPrint};
    return {S.ReportAccess, S.PrintReports};
}

void TFolderTree::Build(const std::vector<TFolderRow> &AFolders, const TKestaSecurityControl &ASecurity)
{
    FSecurity = ASecurity;
    FNodes.clear();
    FRows.clear();
    for (const TFolderRow &r : AFolders) FRows[r.FolderPK] = r;
    FNodes[RootFolderKey] = {RootFolderKey, AllFoldersText, RootFolderKey, true, {}};
    FNodes[RecycleBinKey] = {RecycleBinKey, RecycleBinText, RootFolderKey, true, {}};

    // A folder is placed once its parent is: repeat until a pass places nothing more.
    std::vector<const TFolderRow *> pending;
    for (const TFolderRow &r : AFolders)
        if (r.FolderPK != RootFolderKey && r.FolderPK != RecycleBinKey) pending.push_back(&r);
    bool placed = true;
    while (placed) {
        placed = false;
        for (auto it = pending.begin(); it != pending.end();) {
            const TFolderRow &r = **it;
            if (!FNodes.count(r.ParentPK) || r.ParentPK == r.FolderPK || FNodes.count(r.FolderPK)) {
                ++it;
                continue;
            }
            FNodes[r.FolderPK] = {r.FolderPK, r.Descript, r.ParentPK, r.SysFolder > 0, {}};
            FNodes[r.ParentPK].Children.push_back(r.FolderPK);
            it = pending.erase(it);
            placed = true;
        }
    }

    // Folders the user may not see go, with everything below them.
    std::vector<int> removed;
    std::function<void(int)> drop = [&](int key) {
        for (int child : FNodes[key].Children) drop(child);
        removed.push_back(key);
    };
    for (const auto &[key, node] : FNodes) {
        if (key == RootFolderKey || key == RecycleBinKey) continue;
        const int parent = node.ParentKey;
        if ((parent == RootFolderKey || parent == RecycleBinKey) && !Rights(key).CanSee()) drop(key);
    }
    for (int key : removed) {
        const int parent = FNodes[key].ParentKey;
        auto &siblings = FNodes[parent].Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), key), siblings.end());
    }
    for (int key : removed) FNodes.erase(key);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto &[key, node] : FNodes) {
        std::stable_sort(node.Children.begin(), node.Children.end(),
                         [&](int a, int b) { return collator.compare(FNodes[a].Name, FNodes[b].Name) < 0; });
    }
    // The bin stands beside the folders under the root, after them.
    auto &top = FNodes[RootFolderKey].Children;
    top.push_back(RecycleBinKey);
}

const TFolderTree::TNode *TFolderTree::Find(int AKey) const
{
    const auto it = FNodes.find(AKey);
    return it == FNodes.end() ? nullptr : &it->second;
}

std::vector<int> TFolderTree::Chain(int AKey) const
{
    std::vector<int> chain;
    const TNode *n = Find(AKey);
    while (n) {
        chain.insert(chain.begin(), n->Key);
        if (n->Key == RootFolderKey || n->Key == RecycleBinKey || n->ParentKey == RootFolderKey
            || n->ParentKey == RecycleBinKey)
            break;
        n = Find(n->ParentKey);
    }
    return chain;
}

bool TFolderTree::InRecycleBin(int AKey) const
{
    if (AKey == RecycleBinKey) return true;
    const TNode *n = Find(AKey);
    while (n && n->Key != RootFolderKey && n->Key != RecycleBinKey) n = Find(n->ParentKey);
    return n && n->Key == RecycleBinKey;
}

bool TFolderTree::IsBelow(int AKey, int AAncestor) const
{
    const TNode *n = Find(AKey);
    while (n && n->Key != RootFolderKey && n->Key != RecycleBinKey) {
        if (n->ParentKey == AAncestor) return true;
        n = Find(n->ParentKey);
    }
    return false;
}

// The rights of the top-level folder a folder belongs to, following binned folders back to where they came from.
TFolderRights TFolderTree::OriginRights(int AFolderPK, int ADepth) const
{
    const TFolderRights bin = RightsOfTopFolder(RecycleBinText, FSecurity);
    if (ADepth > 64) return bin;   // a broken chain of parents
    const auto it = FRows.find(AFolderPK);
    if (it == FRows.end()) return bin;
    const TFolderRow &r = it->second;
    if (r.ParentPK == RootFolderKey) return RightsOfTopFolder(r.Descript, FSecurity);
    if (r.ParentPK == RecycleBinKey) {
        if (r.BinParentPK == RootFolderKey) return RightsOfTopFolder(r.Descript, FSecurity);
        return r.BinParentPK == 0 ? bin : OriginRights(r.BinParentPK, ADepth + 1);
    }
    return OriginRights(r.ParentPK, ADepth + 1);
}

TFolderRights TFolderTree::Rights(int AKey) const
{
    if (AKey == RootFolderKey) return RightsOfTopFolder(AllFoldersText, FSecurity);
    if (AKey == RecycleBinKey) return RightsOfTopFolder(RecycleBinText, FSecurity);
    return OriginRights(AKey, 0);
}

TFolderRights TFolderTree::ReportRights(int AFolderPK, int ABinFolderPK) const
{
    if (AFolderPK != RecycleBinKey) return Rights(AFolderPK);
    if (ABinFolderPK == 0 || ABinFolderPK == RecycleBinKey) return Rights(RecycleBinKey);
    return OriginRights(ABinFolderPK, 0);
}

QString TFolderTree::Path(int AKey) const
{
    QStringList names;
    for (int key : Chain(AKey)) names << Find(key)->Name;
    return names.join('\\');
}

int TFolderTree::Neighbour(int AKey) const
{
    const TNode *n = Find(AKey);
    if (!n || AKey == RootFolderKey) return RootFolderKey;
    const auto &siblings = Find(n->ParentKey)->Children;
    const auto it = std::find(siblings.begin(), siblings.end(), AKey);
    if (it != siblings.end() && it + 1 != siblings.end()) return *(it + 1);
    if (it != siblings.begin() && it != siblings.end()) return *(it - 1);
    return n->ParentKey;
}

bool CanDropFolder(const TFolderTree &ATree, const TKestaSecurityControl &ASecurity, int AFolderKey, int ATargetKey)
{
    const TFolderTree::TNode *folder = ATree.Find(AFolderKey);
    if (!folder || AFolderKey == RootFolderKey || AFolderKey == RecycleBinKey) return false;
    if (!ATree.Contains(ATargetKey) || ATargetKey == AFolderKey || ATargetKey == folder->ParentKey) return false;
    if (ATree.IsBelow(ATargetKey, AFolderKey)) return false;   // a folder cannot hold itself
    if (ASecurity.ReportAccess < 2) return false;
    return ATargetKey == RecycleBinKey || ATree.Rights(ATargetKey).CanDesign();
}

bool CanDropReport(const TFolderTree &ATree, const TFolderRights &ASourceRights, int ATargetKey)
{
    if (!ATree.Contains(ATargetKey) || ATargetKey == RootFolderKey) return false;
    if (!ASourceRights.CanDesign()) return false;
    return ATargetKey == RecycleBinKey || ATree.Rights(ATargetKey).CanDesign();
}
