#include "ManagerTestHelpers.h"
#include "TfmDBConnection.h"
#include "TfmLookUpDefaults.h"
#include "TfmLookUpUsers.h"
#include "TfmManagerMain.h"
#include "TfmRPTCode.h"
#include "TfmRace.h"

#include <QAction>
#include <QLabel>

namespace {

class ManagerMainTest : public TManagerDbTest
{
};

} // namespace

TEST_F(ManagerMainTest, WithoutDBMaintainTheMasterTableItemsAreRefused)
{
    AddUser(10, "Alice", {{"MANAGEMENTMODULE", 2}, {"USERCONTROL", 1}});
    SignIn("Alice");
    TfmManagerMain main;
    const QList<QAction *> refused = {main.miPersonel,      main.miPhysicians,   main.miCPTHCPSCodes, main.miDrugCodes,
                                      main.miHospitalitems, main.ICD9Codes1,     main.miChargeGroups, main.miReceCodes,
                                      main.miRelationshipCodes, main.miAdmissionTypes, main.miDepartments,
                                      main.miConditions,    main.miSymptoms,     main.miICD10,        main.miICD10Codes,
                                      main.miDictionaries,  main.miPersonelTypes};
    for (QAction *item : refused) {
        testsupport::ClearShown();
        item->trigger();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied}) << item->objectName().toStdString();
    }
    // The note templates need the template right.
    for (QAction *item : {main.miOrderTemplates, main.moProgressNoteTemplate1}) {
        testsupport::ClearShown();
        item->trigger();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied}) << item->objectName().toStdString();
    }
    testsupport::ClearShown();
    // The Help items need no right either.
    testsupport::OnModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "About");
        return int(mrCancel);
    });
    main.miHelpAbout->trigger();
    testsupport::OnModal([](QDialog &d) {
        EXPECT_NE(dynamic_cast<TfmDBConnection *>(&d), nullptr);
        return int(mrCancel);
    });
    main.miDBDetails->trigger();
    EXPECT_TRUE(testsupport::Shown().empty());
    // The print-code translator asks for no right.
    testsupport::OnModal([](QDialog &d) {
        EXPECT_NE(dynamic_cast<TfmRPTCode *>(&d), nullptr);
        return int(mrClose);
    });
    main.miRPTCode->trigger();
    EXPECT_TRUE(testsupport::Shown().empty());

    testsupport::OnModal([](QDialog &d) {
        EXPECT_NE(dynamic_cast<TfmLookUpUsersUnicode *>(&d), nullptr);
        return int(mrCancel);
    });
    main.miSystemUsers->trigger();
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(ManagerMainTest, MaintenanceItemsOpenTheirListsWithoutOK)
{
    AddUser(10, "Alice", {{"MANAGEMENTMODULE", 2}, {"DBMAINTAIN", 1}});
    SignIn("Alice");
    TfmManagerMain main;
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmRace &>(d);
        EXPECT_EQ(f.windowTitle(), "Race Codes");
        EXPECT_FALSE(f.btnOK->isVisibleTo(&f));
        EXPECT_EQ(f.btnClose->text(), "&Close");
        f.btnNew->click();   // DBMaintain 1 keeps the table as it is
        return int(mrCancel);
    });
    main.miReceCodes->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    testsupport::OnModal([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Default Symptoms");
        return int(mrCancel);
    });
    main.miSymptoms->trigger();
    // Without UserControl the users list stays shut.
    testsupport::ClearShown();
    main.miSystemUsers->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
}

TEST_F(ManagerMainTest, SubstituteUserNeedsTheProgramsRight)
{
    AddUser(10, "Alice", {{"MANAGEMENTMODULE", 2}});
    AddUser(11, "Bob", {{"MANAGEMENTMODULE", 1}, {"DBMAINTAIN", 2}});
    AddUser(12, "Carol");
    SignIn("Alice");
    TfmManagerMain main;
    main.SetStatusBar();
    EXPECT_EQ(main.sbUser->text(), "User: Alice");

    AnswerLogin("Carol");
    main.miSubstituteUser->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    EXPECT_EQ(CurrentUserName, "Alice");
    EXPECT_EQ(int(FMain->MySecurity.ManagementModule), 2);

    AnswerLogin("Bob");
    main.miSubstituteUser->trigger();
    EXPECT_EQ(CurrentUserName, "Bob");
    EXPECT_EQ(main.sbUser->text(), "User: Bob");
    EXPECT_EQ(int(FMain->MySecurity.DBMaintain), 2);

    AnswerLogin("");   // Cancel changes nothing
    main.miSubstituteUser->trigger();
    EXPECT_EQ(CurrentUserName, "Bob");
}
