#include "TNextPK.h"
#include "TReportStore.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class ReportStoreDbTest : public testsupport::TDbTest
{
protected:
    std::unique_ptr<TReportStore> Store(const QString &user, bool all = false)
    {
        auto store = std::make_unique<TReportStore>(&Conn(), [] { return TNextPK::GetNextFolderPK(); },
                                                    [] { return TNextPK::GetNextRptItemPK(); });
        store->OpenFolders(user, all);
        store->SeedFolders(user);
        store->OpenItems();
        return store;
    }
    int Count(const QString &sql) { return Conn().ExecScalar(sql).toInt(); }
    QVariant Value(const QString &sql, int key) { return Conn().ExecScalar(sql, {{"K", key}}); }
};

} // namespace

TEST_F(ReportStoreDbTest, AFirstStartSeedsTheSystemFoldersAndTheUsersOwnOnce)
{
    auto store = Store("alice");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_FOLDER"), 9);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_FOLDER WHERE FOLDERTYPE = 'RPTAPP' AND PARENTPK = 0 AND SYS_FLDR = 1"), 8);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_FOLDER WHERE FOLDERTYPE = 'USER' AND DESCRIPT = 'alice' AND SYS_FLDR = 1"), 1);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT FOLDERPK) FROM RPT_FOLDER WHERE FOLDERPK > 0"), 9);

    // A second start inserts nothing; a renamed system folder is made again beside the old one.
    EXPECT_EQ(Store("alice")->SeedFolders("alice"), 0);
    Conn().ExecSQL("UPDATE RPT_FOLDER SET DESCRIPT = 'Billing' WHERE DESCRIPT = 'Billing Reports'");
    Store("alice");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_FOLDER WHERE DESCRIPT IN ('Billing', 'Billing Reports')"), 2);
}

TEST_F(ReportStoreDbTest, EachUserSeesOnlyTheirOwnFolderUnlessShownAll)
{
    Store("alice");
    Store("bob");
    const auto userFolders = [](const TReportStore &s) {
        QStringList names;
        for (const TFolderRow &r : s.Folders())
            if (r.FolderType == "USER") names << r.Descript;
        names.sort();
        return names;
    };
    EXPECT_EQ(userFolders(*Store("alice")), QStringList{"alice"});
    EXPECT_EQ(userFolders(*Store("alice", true)), (QStringList{"alice", "bob"}));
}

TEST_F(ReportStoreDbTest, FoldersAndReportsRenameMoveAndMakeTheRoundTripThroughTheBin)
{
    auto store = Store("alice");
    int billing = 0;
    for (const TFolderRow &r : store->Folders())
        if (r.Descript == "Billing Reports") billing = r.FolderPK;
    const int monthly = store->AddFolder(billing, "Monthly");
    EXPECT_EQ(Value("SELECT FOLDERTYPE FROM RPT_FOLDER WHERE FOLDERPK = :K", monthly).toString(), "RPTAPP");
    EXPECT_TRUE(Value("SELECT SYS_FLDR FROM RPT_FOLDER WHERE FOLDERPK = :K", monthly).isNull());
    EXPECT_EQ(store->UniqueFolderName(billing), "New Folder");
    store->AddFolder(billing, "New Folder");
    EXPECT_EQ(store->UniqueFolderName(billing), "New Folder (2)");

    const int report = store->AddReport(monthly, "Claims", QByteArray("{}"));
    EXPECT_EQ(Value("SELECT ITEMTYPE FROM RPT_ITEM WHERE RPTITEMPK = :K", report).toInt(), 1);
    EXPECT_EQ(Value("SELECT ITEMSIZE FROM RPT_ITEM WHERE RPTITEMPK = :K", report).toInt(), 2);
    store->RenameReport(report, "Open Claims");
    store->RenameFolder(monthly, "Month End");
    EXPECT_EQ(Value("SELECT DESCRIPT FROM RPT_ITEM WHERE RPTITEMPK = :K", report).toString(), "Open Claims");
    EXPECT_EQ(Value("SELECT DESCRIPT FROM RPT_FOLDER WHERE FOLDERPK = :K", monthly).toString(), "Month End");
    EXPECT_TRUE(store->ReportNameTaken(monthly, "open claims"));

    // Into the bin and out again: the report, then the folder.
    store->MoveReport(report, RecycleBinKey);
    EXPECT_EQ(Value("SELECT FOLDERPK FROM RPT_ITEM WHERE RPTITEMPK = :K", report).toInt(), RecycleBinKey);
    EXPECT_FALSE(Value("SELECT DELETED FROM RPT_ITEM WHERE RPTITEMPK = :K", report).isNull());
    EXPECT_EQ(Value("SELECT BINFOLDERPK FROM RPT_ITEM WHERE RPTITEMPK = :K", report).toInt(), monthly);
    EXPECT_EQ(Store("bob")->Reports(RecycleBinKey).size(), 1u);   // the bin is every user's
    store->MoveReport(report, monthly);
    EXPECT_TRUE(Value("SELECT DELETED FROM RPT_ITEM WHERE RPTITEMPK = :K", report).isNull());
    EXPECT_TRUE(Value("SELECT BINFOLDERPK FROM RPT_ITEM WHERE RPTITEMPK = :K", report).isNull());
    EXPECT_EQ(store->Reports(monthly).size(), 1u);

    store->MoveFolder(monthly, RecycleBinKey);
    EXPECT_EQ(Value("SELECT BINPARENTPK FROM RPT_FOLDER WHERE FOLDERPK = :K", monthly).toInt(), billing);
    store->MoveFolder(monthly, billing);
    EXPECT_EQ(Value("SELECT PARENTPK FROM RPT_FOLDER WHERE FOLDERPK = :K", monthly).toInt(), billing);
    EXPECT_TRUE(Value("SELECT BINPARENTPK FROM RPT_FOLDER WHERE FOLDERPK = :K", monthly).isNull());

    // Emptying the bin removes its reports only; templates of fixed reports are never listed.
    store->MoveReport(report, RecycleBinKey);
    Conn().ExecSQL("INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE) VALUES (900, :F, 'Claims', 2)", {{"F", monthly}});
    store->OpenItems();
    EXPECT_TRUE(store->Reports(monthly).empty());
    EXPECT_EQ(store->EmptyRecycleBin(), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_ITEM"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_FOLDER WHERE FOLDERPK > 0"), 12);   // bob's own folder too
}

TEST_F(ReportStoreDbTest, ARefusedWriteIsReportedAndChangesNothing)
{
    auto store = Store("alice");
    const int folder = store->Folders().front().FolderPK;
    const int report = store->AddReport(folder, "Kept", QByteArray());
    Conn().ExecSQL("DELETE FROM RPT_ITEM WHERE RPTITEMPK = :K", {{"K", report}});   // another user removed it
    EXPECT_ANY_THROW(store->SaveTemplate(report, "Kept", QByteArray("{}")));
    EXPECT_ANY_THROW(store->SetReportDescription(report, "text"));
}

TEST_F(ReportStoreDbTest, AReportWhoseTemplateCannotBeStoredIsNotAddedAtAll)
{
    auto store = Store("alice");
    int billing = 0;
    for (const TFolderRow &r : store->Folders())
        if (r.Descript == "Billing Reports") billing = r.FolderPK;
    if (Engine() == TEngine::SQLite) {
        Conn().ExecSQL("CREATE TRIGGER REFUSE_TEMPLATE BEFORE UPDATE OF TEMPLATE ON RPT_ITEM BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        Conn().ExecSQL("CREATE FUNCTION refuse_template() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
        Conn().ExecSQL("CREATE TRIGGER REFUSE_TEMPLATE BEFORE UPDATE OF TEMPLATE ON RPT_ITEM FOR EACH ROW EXECUTE FUNCTION refuse_template()");
    }
    const int before = Count("SELECT COUNT(*) FROM RPT_ITEM");
    EXPECT_ANY_THROW(store->AddReport(billing, "Half Made", QByteArray("{}")));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_ITEM"), before);
    EXPECT_FALSE(store->ReportNameTaken(billing, "Half Made"));
    // The store goes on working: an empty report needs no template.
    EXPECT_GT(store->AddReport(billing, "Empty", QByteArray()), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_ITEM"), before + 1);
}
