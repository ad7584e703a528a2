#pragma once
// The explorer's folder rights and folder tree, without widgets: which rights govern a folder (by the name of its
// top-level folder), which folders a user sees and where, and what each explorer command needs.
//
//   TFolderTree tree;
//   tree.Build(store.Folders(), security);
//   if (!tree.Rights(folderKey).CanDesign()) ShowPermissionDenied();

#include "KestaSecurity.h"

#include <QString>
#include <map>
#include <vector>

constexpr int RootFolderKey = 0;        // "All Folders"
constexpr int TemplateFolderParent = -1;   // parent of the fixed report and claim template folders: never shown
constexpr int RecycleBinKey = -2;

extern const char *const AllFoldersText;    // "All Folders"
extern const char *const RecycleBinText;    // "Recycle Bin"

// The eight system folders, in the order they are seeded.
extern const char *const SystemFolderNames[8];

// One RPT_FOLDER row as the explorer knows it.
struct TFolderRow
{
    int FolderPK = 0;
    QString Descript;
    int ParentPK = 0;
    QString FolderType;
    int SysFolder = 0;      // SYS_FLDR; 0 for NULL
    int BinParentPK = 0;    // the parent the folder had when it went into the bin; 0 when unknown
};

// The view (and design) right and the print right of a folder; levels 0 none, 1 view, 2 full.
struct TFolderRights
{
    int View = 0;
    int Print = 0;
    bool CanSee() const { return View > 0; }
    bool CanPreview() const { return View >= 1; }
    bool CanDesign() const { return View >= 2; }     // open, design, new report, delete reports, drop reports here
    bool CanPrint() const { return Print >= 2; }     // printing, and the previewer with its print button
};

// The rights that go with a top-level folder's name (exact, case-sensitive); any other name (the user's own
// folder, "Caremon Reports", the recycle bin, "All Folders") has ReportAccess and PrintReports.
TFolderRights RightsOfTopFolder(const QString &AName, const TKestaSecurityControl &ASecurity);

class TFolderTree
{
public:
    struct TNode
    {
        int Key = 0;
        QString Name;
        int ParentKey = 0;   // the node it hangs under (0 root, -2 bin)
        bool System = false;
        std::vector<int> Children;   // sorted by name
    };

    // Places every folder under its parent (0 under the root, -2 under the bin, else under the folder of that key,
    // only once that parent is placed); a folder whose parent is not among them is not shown. Then drops every
    // node whose view right is 0 with all below it, and sorts each level by name.
    void Build(const std::vector<TFolderRow> &AFolders, const TKestaSecurityControl &ASecurity);

    const TNode *Find(int AKey) const;
    bool Contains(int AKey) const { return Find(AKey) != nullptr; }
    // Keys of the nodes from the top-level node down to the key (root and bin are their own top).
    std::vector<int> Chain(int AKey) const;
    // The node's rights. Inside the bin a folder keeps the rights of the top-level folder it came from; the bin
    // itself, the root and a binned folder whose origin is unknown have the bin's (ReportAccess, PrintReports).
    TFolderRights Rights(int AKey) const;
    // The rights of a report in a folder; a binned report keeps those of the folder it came from (ABinFolderPK).
    TFolderRights ReportRights(int AFolderPK, int ABinFolderPK) const;
    // The names from the top-level folder down, joined with "\"; the root and the bin give their own name.
    QString Path(int AKey) const;
    bool InRecycleBin(int AKey) const;
    // Whether AKey lies below AAncestor (not equal).
    bool IsBelow(int AKey, int AAncestor) const;
    // Next sibling, else previous sibling, else the parent: the node selected after AKey leaves its place.
    int Neighbour(int AKey) const;

private:
    TFolderRights OriginRights(int AFolderPK, int ADepth) const;
    std::map<int, TNode> FNodes;
    std::map<int, TFolderRow> FRows;   // every folder known, shown or not
    TKestaSecurityControl FSecurity{};
};

// The command rules of the explorer, for a folder's (or a report's) rights.
// New folder: ReportAccess 2 and not in the bin. Rename, folder delete, folder moves, emptying the bin:
// ReportAccess 2. A folder drop: ReportAccess 2, not onto itself, its current parent or anything below it,
// and (when the target is not the bin) view 2 on the target. A report drop: view 2 where the report comes from
// and, unless the target is the bin, view 2 on the target.
bool CanDropFolder(const TFolderTree &ATree, const TKestaSecurityControl &ASecurity, int AFolderKey, int ATargetKey);
bool CanDropReport(const TFolderTree &ATree, const TFolderRights &ASourceRights, int ATargetKey);
