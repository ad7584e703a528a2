/*
 * Drives the billing main window by triggering its menu and toolbar actions against a test
 * database, then checks which dialogs, child windows, messages, program launches and report
 * library calls follow. The fixture builds the main module and the window without a login, so a
 * test sets the user's levels straight into the shared rights record. A modal dialog blocks the
 * trigger that opens it, so its answer has to be registered beforehand, and answers are used up in
 * the order they were registered. Started programs are recorded instead of run, and messages are
 * collected, so a test can also prove that nothing was shown.
 */
#include "BillingTestHelpers.h"
#include "TDBGrid.h"
#include "FakeLedgerprint.h"
#include "MDIFrame.h"
#include "Preferences.h"
#include "ProgramLauncher.h"
#include "StartupTestHelpers.h"
#include "TfmBillingMain.h"
#include "TdmMain.h"
#include "TfmPending.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "PlatformFacts.h"
#include "TfmDBParams.h"
#include "TfmApplicationFont.h"
#include "TfmDBConnection.h"
#include "TfmImproperlyScheduled.h"
#include "TfmInventorySearchAdvanced.h"
#include "TfmLocationMaintanence.h"
#include "TfmNonClaimItems.h"
#include "TfmPCDetail.h"
#include "TfmPreferencesINIFolder.h"
#include "TfmRollover.h"
#include "TfmRolloverOptions.h"
#include "TfmLookUpDepartment.h"
#include "TfmLookUpICD9.h"
#include "RegistrationServices.h"
#include "TfmPayerInvoice.h"
#include "TfmCodeMaintanence.h"
#include "TfmICD10LookUp.h"
#include "TfmICD9Surgical.h"
#include "TfmItemGroups.h"
#include "TfmPriceAdjustment.h"
#include "TfmPayerTransactions.h"
#include "RegistrationServices.h"
#include "RegistrationTestHelpers.h"
#include "BillingWindowsScope.h"
#include "RegistrationWindows.h"
#include "TfmBillingProviders.h"
#include "TfmInsuranceCo.h"
#include "TfmInvoiceType.h"
#include "TfmPayers.h"
#include "TfmReceivers.h"
#include "TfmStatementMessages.h"
#include "TfmReferrals.h"
#include "TfmTextFileViewer.h"
#include "TfmFileOptions.h"
#include "TfmTransmissionDetail.h"
#include "TfmTransmissions.h"
#include "TfmUserLogin.h"
#include "TransmissionFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QStatusBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Owns the main module and the window for one test. It also replaces two process-wide hooks, the
// program starter and LookUpPatient, which have to be put back because later tests in the same
// process would otherwise call lambdas belonging to a finished test.
class TfmBillingMainDbTest : public testsupport::TDbTest
{
protected:
    // The order matters: the database comes first because the main module starts from its profile,
    // and the window is built after the module and the user name exist. The ASSERT leaves SetUp at
    // once when the module did not start, and GoogleTest then skips the test body.
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        FMain = StartMainModule(Db().Profile());
        ASSERT_FALSE(FMain->Terminated());
        CurrentUserName = "CLERK";
        FForm = std::make_unique<TfmBillingMain>();
        FForm->SetProgramFolder(Folder());
        QDir().mkpath(Folder());
        // Returning true tells the window that the start succeeded, while the launch is merely
        // stored. The lambda holds this fixture's pointer, which is why TearDown replaces the
        // starter before the fixture goes.
        SetProgramStarter([this](const TProgramLaunch &launch) {
            FLaunches.push_back(launch);
            return true;
        });
        // The workspace asks for a patient when none was saved: nobody is chosen here.
        FLookUpPatient = LookUpPatient;
        // The three flags are output parameters, so they are cleared here rather than left at
        // whatever the caller had in them. The -1 stands for no patient.
        LookUpPatient = [](int, int, bool &ARestricted, bool &ACollections, bool &ALawsuit, bool) {
            ARestricted = ACollections = ALawsuit = false;
            return -1;
        };
    }
    // Undoes SetUp backwards: the hooks first, so nothing can call into the fixture or a test's
    // locals while the window is being destroyed, then the window, then the module it was built
    // after, and the database last.
    void TearDown() override
    {
        LookUpPatient = FLookUpPatient;
        SetProgramStarter({});
        FreeICD10LookUps();
        FForm.reset();
        FMain.reset();
        ResetStartupState();
        TDbTest::TearDown();
    }

    TfmBillingMain &Form() { return *FForm; }
    TdmMain &Main() { return *FMain; }
    TSecurityControl &Rights() { return FMain->MySecurity; }
    static QString Folder() { return testsupport::TempDir() + "/program"; }
    static void Touch(const QString &path) { WriteTextFile(path, "#!/bin/sh\n"); }
    // The look-up that was installed before SetUp replaced it. A test may install yet another one
    // without saving anything, because TearDown restores from here.
    decltype(LookUpPatient) FLookUpPatient;
    QList<QMdiSubWindow *> Children() { return Form().MDIArea->subWindowList(); }
    // The next modal dialog must be of type T; it is closed with Cancel.
    template <class T> static void ExpectModal(std::function<void(T &)> check = {})
    {
        // The check is captured by value because this handler runs after ExpectModal has returned.
        // A dialog of another type is reported with its class name and still closed with Cancel,
        // so the trigger returns and the test continues instead of waiting in a modal loop.
        testsupport::OnModal([check](QDialog &d) {
            auto *dialog = dynamic_cast<T *>(&d);
            EXPECT_NE(dialog, nullptr) << d.metaObject()->className();
            if (dialog && check) check(*dialog);
            return int(mrCancel);
        });
    }

    // The recorded launches, oldest first.
    std::vector<TProgramLaunch> FLaunches;

private:
    std::unique_ptr<TdmMain> FMain;
    std::unique_ptr<TfmBillingMain> FForm;
};

// Sets one level of the record by its name (the packed record's fields cannot be reached through member pointers).
void SetLevel(TSecurityControl &rights, const char *name, int value)
{
    // Walks the table of levels and stops at the first one whose name matches exactly, including
    // case.
    for (const TSecurityLevel &level : SecurityLevels)
        if (std::strcmp(level.Name, name) == 0) return SetSecurityLevel(rights, level, value);
    // Reached when no name matched. The failure is not fatal, so the test goes on with the record
    // unchanged.
    ADD_FAILURE() << "no level " << name;
}

// A child window that keeps unsaved edits: it refuses to close.
class TUnsavedChild : public QWidget
{
protected:
    // An ignored close event makes QWidget::close() return false and leaves the window open, which
    // is what a window holding edits would do.
    void closeEvent(QCloseEvent *e) override { e->ignore(); }
};

} // namespace

// Runs 19 commands at levels 0 to 3, 76 triggers in all. A command that needs 2, such as miCodes,
// must be refused at 0 and 1 and open at 2 and 3; a report command that needs 1 is refused at 0
// and answers with the load error at 1, 2 and 3.
TEST_F(TfmBillingMainDbTest, EachCommandWithARightOpensOnlyFromItsLevel)
{
    struct TCase
    {
        // A pointer to member, since the table names the action while the object comes from the
        // window of the running test.
        QAction *TfmBillingMain::*Item;
        const char *Right;
        int Needed;
    };
    const TCase cases[] = {
        {&TfmBillingMain::miStatementRun, "BillingModule", 2},
        {&TfmBillingMain::BtnStatementrun, "BillingModule", 2},
        {&TfmBillingMain::miCodes, "BillingModule", 2},
        {&TfmBillingMain::DrugCodes1, "BillingModule", 2},
        {&TfmBillingMain::miHospitalItems, "BillingModule", 2},
        {&TfmBillingMain::ICD9Codes1, "BillingModule", 2},
        {&TfmBillingMain::miBillingProviders, "BillingModule", 2},
        {&TfmBillingMain::miInsurance, "BillingModule", 2},
        {&TfmBillingMain::miInsurancePlans, "BillingModule", 2},
        {&TfmBillingMain::miInvoiceTypes, "BillingModule", 2},
        {&TfmBillingMain::miLocations, "BillingModule", 2},
        {&TfmBillingMain::miReceivers, "BillingModule", 2},
        {&TfmBillingMain::ppmiProviderTransactions, "ProviderReimbursement", 2},
        // Without the library beside the program, an allowed report command shows the load error.
        {&TfmBillingMain::ppmiUnsentInstitutionalClaims, "BillingReports", 1},
        {&TfmBillingMain::ppmiUnsentProfessionalClaims, "BillingReports", 1},
        {&TfmBillingMain::miBillingNotes, "BillingReports", 1},
        {&TfmBillingMain::miAccReceivable, "BillingReports", 1},
        {&TfmBillingMain::miHospitalAdmisisonsReport, "BillingReports", 1},
        {&TfmBillingMain::miSelected, "BillingReports", 1},
    };
    // The expected load error is the system's own text for a missing file, taken from strerror so
    // that the comparison does not depend on one platform's wording.
    const QString loadError = QString::fromLocal8Bit(strerror(ENOENT));
    // The program's own master-data windows, as its start installs them.
    TBillingWindowsScope windows;
    InstallBillingRegistrationWindows();
    // The physician view asks for its physician first; none is picked here.
    TServiceScope physician(SelectPhysician, std::function<int(int, bool)>([](int, bool) { return -1; }));
    for (const TCase &c : cases) {
        QAction *item = Form().*(c.Item);
        for (int level = 0; level <= 3; ++level) {
            SCOPED_TRACE(item->objectName().toStdString() + " at level " + std::to_string(level));
            // Starts each round from a fresh record, so the level set next is the single right
            // under test and nothing carries over from the previous round or command.
            Rights() = TSecurityControl{};
            SetLevel(Rights(), c.Right, level);
            testsupport::ClearShown();
            const bool allowed = level >= c.Needed;
            const std::pair<QAction *, QString> searches[] = {
                {Form().miCodes, "CPT Search"}, {Form().DrugCodes1, "Drug Search"}, {Form().miHospitalItems, "Item Search"}};
            // A handler is registered just for the command about to run, and not at all when it
            // will be refused. One left waiting would answer the dialog of a later round and make
            // that round fail in its place. The three searches share one dialog class, so the
            // caption is what tells them apart.
            for (const auto &[searchItem, caption] : searches)
                if (allowed && item == searchItem)
                    ExpectModal<TfmInventorySearchAdvanced>(
                        [caption](TfmInventorySearchAdvanced &f) { EXPECT_EQ(f.windowTitle(), caption); });
            // Without an OK button the window is for maintenance, not for picking. isHidden()
            // reports whether the button itself was hidden, so it can be asked even while its
            // dialog is not on the screen.
            if (allowed && item == Form().miLocations)
                ExpectModal<TfmLocationMaintanence>([](TfmLocationMaintanence &f) {
                    EXPECT_TRUE(f.btnOK->isHidden());
                    EXPECT_FALSE(f.pnEditButtons->isHidden());
                    EXPECT_EQ(f.btnClose->text(), "&Close");
                });
            if (allowed && item == Form().ICD9Codes1)
                ExpectModal<TfmICD9Maintanence>([](TfmICD9Maintanence &f) {
                    EXPECT_TRUE(f.btnOK->isHidden());
                    EXPECT_FALSE(f.btnNew->isHidden());
                });
            if (allowed && item == Form().miBillingProviders)
                ExpectModal<TfmBillingProviders>([](TfmBillingProviders &f) { EXPECT_TRUE(f.btnOK->isHidden()); });
            if (allowed && item == Form().miInsurance)
                ExpectModal<TfmPayers>([](TfmPayers &f) { EXPECT_TRUE(f.btnOK->isHidden() && !f.btnNew->isHidden()); });
            if (allowed && item == Form().miInsurancePlans)
                ExpectModal<TfmInsuranceCo>([](TfmInsuranceCo &f) { EXPECT_TRUE(f.btnOK->isHidden()); });
            if (allowed && item == Form().miInvoiceTypes)
                ExpectModal<TfmInvoiceType>([](TfmInvoiceType &f) { EXPECT_TRUE(f.btnOK->isHidden()); });
            // The statement run starts with the billing provider; Cancel ends it.
            if (allowed && (item == Form().miStatementRun || item == Form().BtnStatementrun))
                ExpectModal<TfmBillingProviders>([](TfmBillingProviders &f) { EXPECT_FALSE(f.btnOK->isHidden()); });
            if (allowed && item == Form().miReceivers)
                ExpectModal<TfmReceivers>([](TfmReceivers &f) { EXPECT_FALSE(f.btnNew->isHidden()); });
            // Blocks until the dialog, if one opens, has been closed by the handler registered
            // above.
            item->trigger();
            QStringList expected;
            if (!allowed) expected << Denied;
            else if (std::strcmp(c.Right, "BillingReports") == 0) expected << loadError;
            // Compares the whole list of messages, so an allowed command that also shows an
            // unexpected message fails too.
            EXPECT_EQ(testsupport::ShownTexts(), expected);
        }
    }
}

TEST_F(TfmBillingMainDbTest, PayerInvoiceOpensForThePayerPicked)
{
    const auto saved = SelectPayer;
    // Answers 7 for exactly the arguments expected, mode 0 without buttons, and -1 otherwise. A
    // change in how the command asks for its payer would therefore reach the final check as a
    // wrong number instead of passing unnoticed.
    SelectPayer = [](int mode, bool buttons) { return mode == 0 && !buttons ? 7 : -1; };
    int shownFor = 0;
    ExpectModal<TfmPayerInvoice>([&shownFor](TfmPayerInvoice &d) { shownFor = d.PayerPK(); });
    Form().miPayerInvoice->trigger();
    SelectPayer = saved;
    // Still 0 if the invoice dialog never opened, so this proves both that it opened and for whom.
    EXPECT_EQ(shownFor, 7);
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(TfmBillingMainDbTest, CommandsWithoutARightAreOpenToEveryUserAndThoseNotBuiltDoNothing)
{
    // Everything is cleared and BillingModule set to 1, a level below what the guarded billing
    // commands ask for.
    Rights() = TSecurityControl{};
    Rights().BillingModule = 1;
    // Eleven dialogs are lined up for thirteen commands. miPatientAccountInquiry and
    // miStartTraceLog, sixth and seventh in the loop, have none: if either opened a dialog, it
    // would meet the handler meant for TfmICD9Surgical and fail on its type. The order here has to
    // follow the order of the loop.
    ExpectModal<TfmApplicationFont>();
    ExpectModal<TfmPreferencesINIFolder>();
    ExpectModal<TfmNonClaimItems>([](TfmNonClaimItems &f) { EXPECT_TRUE(f.btnOK->isHidden()); });
    ExpectModal<TfmDBConnection>();
    ExpectModal<TfmPCDetail>();
    ExpectModal<TfmICD9Surgical>();
    ExpectModal<TfmICD10DiagnosticLookUp>([](TfmICD10DiagnosticLookUp &f) { EXPECT_FALSE(f.pnNewEditDelete->isHidden()); });
    ExpectModal<TfmICD10PCSLookup>([](TfmICD10PCSLookup &f) { EXPECT_FALSE(f.btnPricing->isHidden()); });
    ExpectModal<TfmItemGroups>([](TfmItemGroups &f) { EXPECT_FALSE(f.btnNew->isHidden()); });
    ExpectModal<TfmPriceAdjustment>([](TfmPriceAdjustment &f) { EXPECT_FALSE(f.btnApply->isEnabled()); });
    ExpectModal<TfmStatementMessages>([](TfmStatementMessages &f) { EXPECT_FALSE(f.btnNew->isHidden()); });
    for (QAction *item : {Form().miSetFont, Form().miPreferencesINIFolder, Form().miNonClaimableItems,
                          Form().miDatabaseDetails, Form().miEnvironmentDetail,
                          Form().miPatientAccountInquiry, Form().miStartTraceLog, Form().miICD9SurgicalCodes,
                          Form().miICD10Codes, Form().miICD10PCS, Form().miItemGroups, Form().miPriceAdjustment,
                          Form().miStatementMessages}) {
        item->trigger();
        // Checked inside the loop so that a failure names the command that caused the message.
        EXPECT_TRUE(testsupport::Shown().empty()) << item->objectName().toStdString();
    }
    EXPECT_TRUE(FLaunches.empty());
}

// Exports > 837 Transmissions and its toolbar button open the transmissions list in browse mode with the user's own
// levels. From it the clerk builds a new transmission of the unsent claims, writes its interchange file, looks at
// the file and prints the transmission report.
TEST_F(TfmBillingMainDbTest, TransmissionsWalkFromANewTransmissionToItsFileAndReport)
{
    using namespace transmissionfixture;
    // The fixture data amounts to one patient with one coverage and a single unsent claim of 100
    // with one line, enough to recognise each value again in the file written below.
    TTransmissionFixture fix(Conn());
    fix.Base(EncryptValue("PW1234"));
    fix.AddPatient(1, "Whitfield", "Margaret", "F", EncodeDate(1948, 3, 14));
    fix.AddCoverage(1, 1, LakesidePK, SelfRelationship, "Whitfield", "Margaret", "W123");
    fix.AddClaim({.Key = 11, .Coverage = 1, .Amount = 100}, 1);
    fix.AddLine({.Key = 111, .Claim = 11, .ServiceDate = EncodeDate(2025, 3, 10), .ProcedureID = "HC:G0121",
                 .Amount = 100, .LineItemType = 1, .CodeID = "G0121"});
    // Has to be in the program's folder before the list opens, since the report button is shown
    // according to the library being there.
    TFakeLedgerprint fake(Folder());
    Rights().BillingModule = 2;
    Rights().BillingReports = 1;
    Rights().UserID = 7;
    const QString folder = testsupport::TempDir() + "/out";
    QDir().mkpath(folder);
    const QString path = folder + "/claims.txt";
    // Triggers the popup entry with this caption. A caption that is not found triggers nothing,
    // which shows afterwards as a missing file or a handler that was never used.
    const auto menuItem = [](TfmTransmissions &list, const QString &caption) {
        for (QAction *a : list.ppmTransmission->actions())
            if (a->text() == caption) a->trigger();
    };

    // Stays on the stack for the whole walk: each inner handler is registered from here, right
    // before the click that opens its dialog. Capturing by reference works because the trigger
    // below does not return until this handler has finished.
    testsupport::OnModal([&](QDialog &d) {
        auto *list = dynamic_cast<TfmTransmissions *>(&d);
        EXPECT_NE(list, nullptr) << d.metaObject()->className();
        // The failed expectation does not stop the handler, so it leaves here before the null
        // pointer is used.
        if (!list) return int(mrCancel);
        EXPECT_TRUE(list->btnOK->isHidden());
        EXPECT_EQ(list->btnClose->text(), "&Close");
        // isVisible() is true for a child only once its window is shown, so the list is shown by
        // hand before the report button is checked.
        list->show();
        EXPECT_TRUE(list->btnReport->isVisible());   // the library is in the program's folder

        // New: the first unit of the receiver, every unsent claim.
        testsupport::OnModal([](QDialog &d) {
            // A cast to a reference throws std::bad_cast on another dialog type, so the following
            // lines always have the right one.
            auto &detail = dynamic_cast<TfmTransmissionDetail &>(d);
            TClientDataSet &t = *detail.cdsTransmission;
            t.FieldByName("ISAVERSION").SetAsString("00401");
            t.FieldByName("USAGE").SetAsString("P");
            t.FieldByName("ACKREQUESTED").SetAsString("0");
            detail.cbdbBillingProvider->setCurrentIndex(detail.cbdbBillingProvider->findData(BillingProviderPK));
            // Lined up before the click, because the OK button asks a question that has to be
            // answered before the click returns.
            testsupport::Answer(mrYes);
            detail.btnOK->click();
            return int(mrOk);
        });
        list->btnNew->click();
        EXPECT_EQ(list->cdsTransmission->RecordCount(), 1);
        // The key the database gave the new transmission. It is read back here because both the
        // file's closing segment and the library call must carry it.
        const int key = list->cdsTransmission->FieldByName("TRANSMISSIONPK").AsInteger();

        // Create File, with line breaks.
        testsupport::OnModal([&](QDialog &d) {
            auto &options = dynamic_cast<TfmFileOptions &>(d);
            options.ebFileDir->setText(folder);
            options.ebFileName->setText("claims.txt");
            options.ckbLineBreaks->setChecked(true);
            options.btnOK->click();
            return int(mrOk);
        });
        menuItem(*list, "Create File");
        EXPECT_TRUE(QFileInfo::exists(path));

        // View File: the file chosen in the open dialog, shown in the viewer.
        testsupport::OnModal([&](QDialog &d) {
            auto &open = dynamic_cast<QFileDialog &>(d);
            // Both sides go through QDir so that different spellings of one folder compare equal.
            // The dialog has to open where the file was just written.
            EXPECT_EQ(QDir(open.directory()).absolutePath(), QDir(folder).absolutePath());
            open.selectFile(path);
            return int(mrOk);
        });
        testsupport::OnModal([&](QDialog &d) {
            auto &viewer = dynamic_cast<TfmTextFileViewer &>(d);
            const QStringList lines = viewer.memFileLines->toPlainText().split('\n');
            EXPECT_TRUE(lines.first().startsWith("ISA*00*")) << lines.first().toStdString();
            // Ties the file to the claim line added above: its procedure, and its amount of 100
            // written with two decimals.
            EXPECT_TRUE(lines.contains("SV1*HC:G0121*100.00*UN*1***1~"));
            // The key is padded with zeros to nine digits, so key 1 gives IEA*1*000000001~. Since
            // split() would leave an empty last entry after a final line break, this also shows
            // that the text ends with the segment itself.
            EXPECT_EQ(lines.last(), QString("IEA*1*%1~").arg(key, 9, 10, QChar('0')));
            return int(mrCancel);
        });
        menuItem(*list, "View File");

        // Report: one conversation with the library for the focused transmission.
        fake.Reset(1);
        list->btnReport->click();
        const QStringList calls = fake.Log().split(';', Qt::SkipEmptyParts);
        // value() gives an empty string past the end of the list, so a conversation that was too
        // short fails the comparison instead of stopping the program. Position 0 is the connect
        // call.
        EXPECT_EQ(calls.value(1), QString("RunTransmissionReport(%1)").arg(key));
        EXPECT_EQ(calls.value(2), "DBDisconnect");
        return int(mrCancel);
    });
    Form().mi837Transmission->trigger();
    // Building the transmission must have stamped the claim as submitted and linked it exactly
    // once; both are read from the tables, not from the window.
    EXPECT_FALSE(Conn().ExecScalar("SELECT SUBMITDATE FROM PCLAIM WHERE PCLAIMPK=11").isNull());
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM PCLAIMTRANSMISSION").toInt(), 1);

    // The toolbar button opens the same list, with a clerk's own level: no building below level 2.
    Rights().BillingModule = 1;
    testsupport::OnModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmTransmissions &>(d);
        list.btnNew->click();
        EXPECT_EQ(testsupport::ShownTexts().last(), PermissionDeniedText);
        return int(mrCancel);
    });
    Form().BtnTransmissions->trigger();
    // No access at all: the list does not open.
    Rights().BillingModule = 0;
    // No handler is registered, as the refusal has to come before any dialog is made.
    Form().BtnTransmissions->trigger();
    EXPECT_EQ(testsupport::ShownTexts().last(), PermissionDeniedText);
}

// Replaces each service with a recorder that notes its arguments, so the commands can be checked
// without opening the real windows. The text of a call is its service name followed by the
// arguments it received.
TEST_F(TfmBillingMainDbTest, MasterDataItemsOpenTheRegistrationWindowsInBrowseMode)
{
    QStringList calls;
    TServiceScope provider(SelectProvider, std::function<int(int, int &)>([&](int mode, int &show) {
                               calls << QString("provider %1 show %2").arg(mode).arg(show);
                               // Writes into the caller's variable on purpose. miProviders is
                               // triggered twice, and the second call must again report show 0,
                               // which proves that the value does not carry over from one opening
                               // to the next.
                               show = 2;
                               return 7;
                           }));
    TServiceScope facility(SelectServiceFacility, TPickByMode([&](int mode) {
                               calls << QString("facility %1").arg(mode);
                               return 7;
                           }));
    TServiceScope physician(SelectPhysician, std::function<int(int, bool)>([&](int mode, bool readOnly) {
                                calls << QString("physician %1 %2").arg(mode).arg(readOnly);
                                return 7;
                            }));
    TServiceScope specialty(ShowSpecialties, std::function<void(int)>([&](int mode) { calls << QString("specialty %1").arg(mode); }));
    TServiceScope billing(SelectBillingProvider, TPickByMode([&](int mode) {
                              calls << QString("billing %1").arg(mode);
                              return 7;
                          }));
    TServiceScope payer(SelectPayer, std::function<int(int, bool)>([&](int mode, bool edit) {
                            calls << QString("payer %1 %2").arg(mode).arg(edit);
                            return 7;
                        }));
    TServiceScope plan(SelectInsuranceCoPlan, TPickByMode([&](int mode) {
                           calls << QString("plan %1").arg(mode);
                           return 7;
                       }));
    TServiceScope invoiceTypes(ShowInvoiceTypes, std::function<void(int)>([&](int mode) { calls << QString("invoice types %1").arg(mode); }));

    // Providers, physicians, service facilities and specialties are open to every user of the program.
    Rights() = TSecurityControl{};
    Rights().BillingModule = 1;
    for (QAction *item : {Form().miProviders, Form().miProviders, Form().miPhysicians, Form().miServiceFacilities,
                          Form().miSpecialty, Form().miBillingProviders, Form().miInsurance, Form().miInsurancePlans,
                          Form().miInvoiceTypes})
        item->trigger();
    // Nine triggers give five calls, and the remaining four, for billing providers, insurance,
    // plans and invoice types, give one refusal each. The recorders make sure that a refused
    // command never reached its service.
    EXPECT_EQ(calls, QStringList({"provider 1 show 0", "provider 1 show 0", "physician 1 0", "facility 1", "specialty 1"}));
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(4, Denied));

    calls.clear();
    Rights().BillingModule = 2;
    for (QAction *item : {Form().miBillingProviders, Form().miInsurance, Form().miInsurancePlans, Form().miInvoiceTypes})
        item->trigger();
    // With level 2 the same four commands get through, and no other service is called. A true flag
    // is written as 1, so "payer 1 1" means mode 1 with editing.
    EXPECT_EQ(calls, QStringList({"billing 1", "payer 1 1", "plan 1", "invoice types 1"}));
}

TEST_F(TfmBillingMainDbTest, TheProgramInstallsItsRegistrationWindows)
{
    // Declared before the installation because it copies the current services when it is created
    // and writes them back when the test ends, even if an ASSERT leaves early.
    TBillingWindowsScope windows;
    InstallBillingRegistrationWindows();
    ExpectModal<TfmPayers>([](TfmPayers &f) { EXPECT_FALSE(f.btnNew->isHidden()); });
    // Calls the service directly instead of a menu command. The dialog type proves which window
    // was installed, and -1 is what a cancelled pick must give.
    EXPECT_EQ(SelectPayer(1, true), -1);
    ExpectModal<TfmInsuranceCo>();
    EXPECT_EQ(SelectInsuranceCoPlan(1), -1);
    ExpectModal<TfmBillingProviders>();
    EXPECT_EQ(SelectBillingProvider(1), -1);
    ExpectModal<TfmInvoiceType>();
    ShowInvoiceTypes(1);
    ExpectModal<TfmReferrals>();
    EXPECT_EQ(SelectReferral(true, 2, 1), -1);
}

TEST_F(TfmBillingMainDbTest, PendingOpensThePendingAdmissionsForEveryUser)
{
    // No right other than BillingModule at 1 is granted, so a check of any further right would
    // turn up as a message instead of the dialog.
    Rights() = TSecurityControl{};
    Rights().BillingModule = 1;
    ExpectModal<TfmPending>([](TfmPending &p) { EXPECT_EQ(p.windowTitle(), "Pending"); });
    Form().BtnPending->trigger();
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(TfmBillingMainDbTest, MenusCarryTheirCaptionsAndTheHiddenItemsStayHidden)
{
    EXPECT_EQ(Form().windowTitle(), "Billing Module (64 Bit) " + GetVersionString());
    QStringList menus;
    // Hidden menus are skipped, so the list below is what a user sees, in order from left to
    // right.
    for (QAction *a : Form().menMain->actions())
        if (a->isVisible()) menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "Database", "Exports", "&View", "Help"}));
    EXPECT_FALSE(Form().menFunctions->menuAction()->isVisible());
    EXPECT_FALSE(Form().miAlias->isVisible());
    EXPECT_FALSE(Form().miAccReceivable->isVisible());
    EXPECT_EQ(Form().miExit->text(), "Exit");
    EXPECT_EQ(Form().miHospitalAdmisisonsReport->text(), "Hospital Admisisons Report");
    EXPECT_EQ(Form().BtnView->menu(), Form().ppmView);
    EXPECT_EQ(Form().btnReports->menu(), Form().ppmReports);
    QStringList toolbar;
    for (QAction *a : Form().tbMain->actions())
        if (!a->isSeparator()) toolbar << a->text();
    EXPECT_EQ(toolbar, QStringList({"Statement Run", "Pending", "View", "Reports", "837 Transmissions", "Stokvar", "Exit"}));
}

TEST_F(TfmBillingMainDbTest, StatusBarShowsTheUserAndThePeriodStartReadEachTime)
{
    Conn().ExecSQL("INSERT INTO PRACTICE_SYSTEM (PRACTICESYSTEMPK, PERIODSTART) VALUES (1, :D)",
                   {{"D", DateTimeValue(EncodeDate(2024, 3, 1))}});
    // The label is not tied to the table: a changed period start appears after the next call,
    // which is why the call is repeated after the update below.
    Form().SetStatusBar();
    EXPECT_EQ(Form().sbUser->text(), "User: CLERK");
    EXPECT_EQ(Form().sbPeriodStart->text(),
              "Period Start Date: 3/1/2024");

    // No period start stored: the day before the base date.
    Conn().ExecSQL("UPDATE PRACTICE_SYSTEM SET PERIODSTART = NULL");
    // With a base date of 12/30/1899 as day 0, a missing value shows as day -1, 12/29/1899. The
    // missing value must lead to neither an error nor an empty label.
    Form().SetStatusBar();
    EXPECT_EQ(Form().sbPeriodStart->text(),
              "Period Start Date: 12/29/1899");
}

TEST_F(TfmBillingMainDbTest, ShowingStartsTheWorkspaceViewAndHidesWhatIsNotThere)
{
    WriteSetting("MainForm", "OpenForm", "PR");   // only a developer's run starts with the physician view
    // The right alone is not enough: the program's file is not there yet, so the button must stay
    // hidden in the first half of the test.
    Rights().Stokvar = 1;
    // Opens another view first, so that the empty list of child windows below shows that the start
    // view closed it, not that nothing had ever been open.
    Form().ShowPayerTransactions();
    // The two steps of showing the window are called directly, without putting it on the screen,
    // so their effects can be checked one call at a time.
    Form().FormShow();
    Form().OpenStartView();
    EXPECT_TRUE(Children().isEmpty());
    EXPECT_TRUE(Form().miFilteredTransactions->isChecked());
    EXPECT_FALSE(Form().ppmiProviderTransactions->isChecked());
    EXPECT_FALSE(Form().ppmiProviderTransactions->isVisible());
    EXPECT_FALSE(Form().miCustomRpt->isVisible());
    EXPECT_FALSE(Form().btnStokvar->isVisible());
    EXPECT_FALSE(Form().spcStokvar->isVisible());
    EXPECT_FALSE(Form().btnReports->isVisible());
    EXPECT_EQ(Form().sbUser->text(), "User: CLERK");
    EXPECT_TRUE(Form().tmReminders->isActive());
    EXPECT_EQ(Form().tmReminders->interval(), 1000);
    // The reminder runs once.
    Form().tmRemindersTimer();
    EXPECT_FALSE(Form().tmReminders->isActive());
    EXPECT_TRUE(testsupport::Shown().empty());

    // With the programs and the library beside it.
    Touch(ProgramFilePath(Folder(), "Kestaview"));
    Touch(ProgramFilePath(Folder(), "Stokvar"));
    TFakeLedgerprint fake(Folder());
    // Looks at the folder and the rights again on each call, so the commands appear without
    // building a new window.
    Form().FormShow();
    EXPECT_TRUE(Form().miCustomRpt->isVisible());
    EXPECT_TRUE(Form().btnStokvar->isVisible());
    EXPECT_TRUE(Form().spcStokvar->isVisible());
    EXPECT_TRUE(Form().btnReports->isVisible());
    // The inventory program also needs its right.
    Rights().Stokvar = 0;
    Form().FormShow();
    EXPECT_FALSE(Form().btnStokvar->isVisible());
    EXPECT_FALSE(Form().spcStokvar->isVisible());
}

// Painted first, then asked for a patient: the look-up never stands in front of an empty frame.
TEST_F(TfmBillingMainDbTest, TheWorkspaceAsksForAPatientOnceTheWindowIsPainted)
{
    struct TPaints : QObject
    {
        int Count = 0;
        // Adds 1 for each paint event, as a bool converts to 0 or 1. Returning false passes the
        // event on, so the window still paints itself.
        bool eventFilter(QObject *, QEvent *AEvent) override
        {
            Count += AEvent->type() == QEvent::Paint;
            return false;
        }
    } paints;
    Form().installEventFilter(&paints);
    std::vector<int> paintsWhenAsked;
    // Records how many paints had happened at the moment of asking. The lambda refers to locals of
    // this test, and TearDown puts the original look-up back before it destroys the window.
    LookUpPatient = [&](int, int, bool &ARestricted, bool &ACollections, bool &ALawsuit, bool) {
        paintsWhenAsked.push_back(paints.Count);
        ARestricted = ACollections = ALawsuit = false;
        return -1;
    };
    Form().show();
    // show() returns before the question is asked, so the look-up must have been put off until the
    // event loop runs. The wait below runs that loop for at most five seconds.
    EXPECT_TRUE(paintsWhenAsked.empty());
    EXPECT_EQ(Form().sbUser->text(), "User: CLERK");   // the status bar is there for the first paint
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paintsWhenAsked.empty(); }, 5000));
    EXPECT_GT(paintsWhenAsked.front(), 0);
    EXPECT_TRUE(Form().miFilteredTransactions->isChecked());
    EXPECT_TRUE(Form().tmReminders->isActive());
    // Painted again: asked no more.
    Form().repaint();
    // repaint() paints at once, but a second question would again arrive through the event loop,
    // so the loop gets 50 ms to deliver one.
    QTest::qWait(50);
    EXPECT_EQ(paintsWhenAsked.size(), 1u);
    Form().removeEventFilter(&paints);
}

TEST_F(TfmBillingMainDbTest, OneViewAtATime)
{
    Form().miPayerTransactions->trigger();
    ASSERT_EQ(Children().size(), 1);
    auto *payer = dynamic_cast<TfmPayerTransactions *>(Children().front()->widget());
    ASSERT_NE(payer, nullptr);
    EXPECT_EQ(payer->windowTitle(), "Payer Transactions");
    EXPECT_EQ(payer->gbFilters->title(), "Filters");
    EXPECT_TRUE(Children().front()->isMaximized());
    // The view has no close button of its own, so it is left by choosing another view or closing
    // the program.
    EXPECT_FALSE(Children().front()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(Form().miPayerTransactions->isChecked());

    // The items are checked by their commands, whatever state the click would toggle them to.
    Form().miFilteredTransactions->trigger();
    Form().miFilteredTransactions->trigger();
    EXPECT_TRUE(Children().isEmpty());
    EXPECT_TRUE(Form().miFilteredTransactions->isChecked());
    EXPECT_FALSE(Form().ppmiProviderTransactions->isChecked());

    Rights().ProviderReimbursement = 2;
    TServiceScope physician(SelectPhysician, std::function<int(int, bool)>([](int, bool) { return -1; }));
    Form().ppmiProviderTransactions->trigger();
    EXPECT_TRUE(Form().ppmiProviderTransactions->isChecked());
    EXPECT_FALSE(Form().miFilteredTransactions->isChecked());
    Rights().ProviderReimbursement = 1;
    // The click flips the check mark before the right is looked at, so the refusal also has to
    // bring the mark back to the view that is still open.
    Form().ppmiProviderTransactions->trigger();   // refused: nothing changes
    EXPECT_TRUE(Form().ppmiProviderTransactions->isChecked());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
}

TEST_F(TfmBillingMainDbTest, AWindowWithUnsavedEditsKeepsTheViewFromChanging)
{
    // Added first so that it is reached last: by then the payer view has already closed, and one
    // child is left.
    auto *unsaved = new TUnsavedChild;
    ShowMDIChild(Form().MDIArea, unsaved);
    ShowMDIChild(Form().MDIArea, new TfmPayerTransactions);
    // Last first: the payer view closes, the window with edits refuses, and the view stays as it was.
    Form().ShowFilteredTransactions();
    ASSERT_EQ(Children().size(), 1);
    EXPECT_EQ(Children().front()->widget(), unsaved);
    EXPECT_FALSE(Form().miFilteredTransactions->isChecked());
    EXPECT_FALSE(Form().close());

    // Deletes the frame around the child, and the child goes with it, because a QMdiSubWindow is
    // the parent of its widget. That gets past the refused close event, and the same two calls
    // then succeed.
    delete MDISubWindowOf(unsaved);
    Form().ShowFilteredTransactions();
    EXPECT_TRUE(Form().miFilteredTransactions->isChecked());
    EXPECT_TRUE(Form().close());
}

TEST_F(TfmBillingMainDbTest, SwitchUserKeepsTheNewUserOnlyWithTheBillingRight)
{
    // The last number is the user's billing level: Alice may enter the program, while Bob, with 0,
    // may not although his password is correct.
    AddSystemUser(Conn(), 10, "Alice", 2);
    AddSystemUser(Conn(), 11, "Bob", 0);
    Rights().BillingModule = 1;
    Rights().UserID = 5;
    // A marker: switching the user must rewrite the user's name in the status bar but leave the
    // period start alone.
    Form().sbPeriodStart->setText("unchanged");

    AnswerLogin("Bob", "pw-Bob");
    Form().miSwitchUser->trigger();
    // The login itself succeeds, so the refusal comes from Bob's level. The name, the user id and
    // the rights must then be those from before the dialog, not a mix of both users.
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    EXPECT_EQ(CurrentUserName, "CLERK");
    // The int() makes a copy, since a field of a packed record cannot be bound to the reference
    // that EXPECT_EQ takes.
    EXPECT_EQ(int(Rights().UserID), 5);
    EXPECT_EQ(int(Rights().BillingModule), 1);

    // Typed in lower case on purpose: the login accepts it, and the name shown afterwards is the
    // stored spelling, Alice.
    AnswerLogin("alice", "pw-Alice");
    Form().miSwitchUser->trigger();
    EXPECT_EQ(CurrentUserName, "Alice");
    EXPECT_EQ(int(Rights().UserID), 10);
    EXPECT_EQ(int(Rights().BillingModule), 2);
    EXPECT_EQ(Form().sbUser->text(), "User: Alice");
    EXPECT_EQ(Form().sbPeriodStart->text(), "unchanged");

    testsupport::OnModal([](QDialog &) { return int(mrCancel); });
    Form().miSwitchUser->trigger();
    EXPECT_EQ(CurrentUserName, "Alice");
}

TEST_F(TfmBillingMainDbTest, DefaultDepartmentIsKeptForNowAndForTheNextStart)
{
    Conn().ExecSQL("INSERT INTO LOCATION (LOCATIONPK, DESCRIPT) VALUES (1, 'Main Campus')");
    Conn().ExecSQL("INSERT INTO DEPARTMENT (DEPARTMENTPK, LOCATIONPK, CODE, DESCRIPT) VALUES (3, 1, 'BILL', 'Billing')");
    // A value that no row in the table has, so a cancelled dialog that still changed the
    // department would be noticed.
    DefaultDepartment = 9;
    testsupport::OnModal([](QDialog &d) {
        dynamic_cast<TfmLookUpDepartment &>(d).btnCancel->click();
        return int(mrCancel);
    });
    Form().miDefaultDeprtment->trigger();
    EXPECT_EQ(DefaultDepartment, 9);
    EXPECT_EQ(ReadSetting("Billing", "DefaultDepartment"), "");

    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmLookUpDepartment &>(d);
        // The table holds a single department, so row 0 is the one with key 3. OK is clicked for
        // real, and the dialog's own result is handed back.
        f.grdDepartments->selectRow(0);
        f.btnOK->click();
        return f.result();
    });
    Form().miDefaultDeprtment->trigger();
    // The choice has to reach both places: the variable used by the running program and the
    // setting read at the next start.
    EXPECT_EQ(DefaultDepartment, 3);
    EXPECT_EQ(ReadSetting("Billing", "DefaultDepartment"), "3");
}

TEST_F(TfmBillingMainDbTest, AliasSavesTheConnectionValuesWithThePasswordEncrypted)
{
    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        // Nothing has been saved yet, so the fields must come up empty, and after Cancel no
        // setting may have been written.
        EXPECT_EQ(f.ebUserName->text(), "");
        EXPECT_EQ(f.ebHost->text(), "");
        return int(mrCancel);
    });
    Form().miAlias->trigger();
    EXPECT_EQ(ReadSetting("MSSQLParams", "User_Name"), "");

    testsupport::OnModal([](QDialog &d) {
        auto &f = dynamic_cast<TfmDBParams &>(d);
        f.ebUserName->setText("billing");
        f.ebPassword->setText("s3cret");
        f.ebDatabase->setText("velmora");
        f.ebHost->setText("db1");
        return int(mrOk);
    });
    Form().miAlias->trigger();
    EXPECT_EQ(ReadSetting("MSSQLParams", "User_Name"), "billing");
    EXPECT_EQ(ReadSetting("MSSQLParams", "DataBase"), "velmora");
    EXPECT_EQ(ReadSetting("MSSQLParams", "HostName"), "db1");
    const QString stored = ReadSetting("MSSQLParams", "Password");
    // Being different from the typed password is not enough, so the stored text is also decrypted
    // and must give the typed password back.
    EXPECT_NE(stored, "s3cret");
    QString clear;
    TCryptoAPI::aesDecryptString(stored, clear);
    EXPECT_EQ(clear, "s3cret");
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(TfmBillingMainDbTest, WindowKeysStayOutOfTextFields)
{
    Form().show();
    QApplication::setActiveWindow(&Form());
    // Keyboard focus and shortcuts depend on the window being active, so without this the key
    // presses below would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
    Form().ShowPayerTransactions();
    auto *payer = dynamic_cast<TfmPayerTransactions *>(Children().front()->widget());
    // The group box is the parent and deletes the field. It stands for any text field inside a
    // view.
    auto *text = new QLineEdit(payer->gbFilters);
    text->show();
    text->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return text->hasFocus(); }, 2000));

    // Ctrl+X and Ctrl+A belong to the text field.
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(text, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Children().size(), 1);
    EXPECT_TRUE(Form().isVisible());

    // Anywhere else Ctrl+A asks for the saved connection values; Ctrl+X never ends the program, in a grid neither.
    Form().MDIArea->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().MDIArea->hasFocus(); }, 2000));
    testsupport::OnModal([](QDialog &d) {
        EXPECT_NE(dynamic_cast<TfmDBParams *>(&d), nullptr);
        return int(mrCancel);
    });
    QTest::keyClick(Form().MDIArea, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Form().MDIArea, Qt::Key_X, Qt::ControlModifier);
    // Repeats Ctrl+X from a grid when the payer view has one, because a grid handles keys on its
    // own.
    if (auto *grid = payer->findChild<QAbstractItemView *>()) {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    }
    EXPECT_EQ(Children().size(), 1);
    EXPECT_TRUE(Form().isVisible());
    // Exit is the menu's, and the platform's quit key.
    EXPECT_EQ(Form().miExit->shortcut(), QKeySequence(QKeySequence::Quit));
    Form().miExit->trigger();
    EXPECT_TRUE(Children().isEmpty());
    EXPECT_FALSE(Form().isVisible());
}

TEST_F(TfmBillingMainDbTest, OtherProgramsStartWithTheArgumentsAndConnectionValuesHandedOn)
{
    // The path and the password both contain a space, to show that each is handed on as one value
    // and is not split.
    Form().SetProgramArguments({"-i", "/etc/velmora/demo file.ini", "-u", "clerk", "-p", "s3 cret"});
    Form().miCustomRpt->trigger();   // started without looking for the file
    ASSERT_EQ(FLaunches.size(), 1u);
    EXPECT_EQ(FLaunches[0].Program, ProgramFilePath(Folder(), "Kestaview"));
    // The user and password are taken out of the argument list and passed in the environment,
    // because a command line can be read in a process list.
    EXPECT_EQ(FLaunches[0].Arguments, QStringList({"-i", "/etc/velmora/demo file.ini"}));
    EXPECT_EQ(FLaunches[0].Environment.value(ConnectionUserVariable), "clerk");
    EXPECT_EQ(FLaunches[0].Environment.value(ConnectionPasswordVariable), "s3 cret");

    // A missing file means neither a launch nor a message. Unlike the command above, this one
    // looks for its file first, and it works as soon as the file is there.
    Form().btnStokvar->trigger();   // its file is looked for at the click
    EXPECT_EQ(FLaunches.size(), 1u);
    Touch(ProgramFilePath(Folder(), "Stokvar"));
    Form().btnStokvar->trigger();
    ASSERT_EQ(FLaunches.size(), 2u);
    EXPECT_EQ(FLaunches[1].Program, ProgramFilePath(Folder(), "Stokvar"));
    EXPECT_EQ(FLaunches[1].Arguments, FLaunches[0].Arguments);
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(TfmBillingMainDbTest, TestModeStartsTheProgramAgainOnTheTestSettingsAndEndsThisOne)
{
    Form().SetProgramArguments({"-u", "clerk", "-p", "secret"});
    Form().ShowPayerTransactions();
    Form().miTestMode->trigger();
    ASSERT_EQ(FLaunches.size(), 1u);
    EXPECT_EQ(FLaunches[0].Program, QCoreApplication::applicationFilePath());
    // The user's own arguments are dropped and replaced by the test settings file, and no
    // connection values go along: a login for the normal database must not be carried over into
    // test mode.
    EXPECT_EQ(FLaunches[0].Arguments, QStringList({"-i", QDir(Folder()).filePath("DBParamsBrunqTest.ini")}));
    EXPECT_TRUE(FLaunches[0].Environment.isEmpty());
    EXPECT_TRUE(Children().isEmpty());   // this program closed its windows on the way out
}

TEST_F(TfmBillingMainDbTest, ReportCommandsHoldOneConversationWithTheLibrary)
{
    TFakeLedgerprint fake(Folder());
    Rights().BillingReports = 1;
    Rights().UserID = 7;
    // The start of the connect call, as far as host and database. The remainder is checked by its
    // ending, which leaves the user and password lines between them out of the comparison.
    const QString connect =
        "DBConnect(HostName=" + Main().HostName() + "\r\nDataBase=" + Db().Profile().Database;

    struct TCase
    {
        QAction *TfmBillingMain::*Item;
        const char *Report;
    };
    const TCase cases[] = {
        {&TfmBillingMain::ppmiUnsentInstitutionalClaims, "GetUnsentClaims(window,1)"},
        {&TfmBillingMain::ppmiUnsentProfessionalClaims, "GetUnsentClaims(window,0)"},
        {&TfmBillingMain::miBillingNotes, "GetBillingNotes(window)"},
        {&TfmBillingMain::miAccReceivable, "ARReport(window)"},
        {&TfmBillingMain::miHospitalAdmisisonsReport, "PrintAdmissionsReport(window)"},
        {&TfmBillingMain::miSelected, "RunSelectedReport(window)"},
    };
    for (const TCase &c : cases) {
        // Empties the log for each command, so that exactly three calls are expected each time:
        // connect, the report, disconnect.
        fake.Reset(1);
        (Form().*(c.Item))->trigger();
        const QStringList calls = fake.Log().split(';', Qt::SkipEmptyParts);
        ASSERT_EQ(calls.size(), 3) << fake.Log().toStdString();
        EXPECT_TRUE(calls[0].startsWith(connect)) << calls[0].toStdString();
        // The library gets the user's id and report level from the program's rights record, so it
        // can apply the same rights without a login of its own.
        EXPECT_TRUE(calls[0].endsWith("|user 7|reports 1)")) << calls[0].toStdString();
        EXPECT_EQ(calls[1], c.Report);
        EXPECT_EQ(calls[2], "DBDisconnect");
    }
    EXPECT_TRUE(testsupport::Shown().empty());

    // Not connected: no report, the library lets go, and the user is told.
    fake.Reset(0);
    Form().miBillingNotes->trigger();
    EXPECT_EQ(fake.Log().split(';', Qt::SkipEmptyParts).size(), 2);
    EXPECT_TRUE(fake.Log().endsWith(";DBDisconnect;"));
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Could not instantiate report class."});
    testsupport::ClearShown();

    // Any error on the way.
    fake.Reset(-1);
    // Here the connect call raises an error. The user gets the same message as for a refused
    // connection, and the error must not leave the command.
    Form().miBillingNotes->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Could not instantiate report class."});
}

TEST_F(TfmBillingMainDbTest, AboutShowsTheLibrarysBoxAndNothingWithoutIt)
{
    // No library, or a library without the export: nothing at all.
    Form().miAbout->trigger();
    // Puts a library into the folder under another file name, so the folder is no longer empty,
    // and About must still stay silent.
    TFakeLedgerprint other(Folder(), QFileInfo(ProgramLibraryPath("bannerlib")).fileName());
    Form().miAbout->trigger();
    EXPECT_TRUE(testsupport::Shown().empty());

    // The suite's own library shows its About box modally, with its own copy of the window kit.
    Form().SetProgramFolder(QCoreApplication::applicationDirPath());
    QString title;
    QTimer closer;
    // The box comes from the library and not from a dialog class the test can answer, so a timer
    // looks for the active modal widget every 20 ms, notes its title and closes it. It has to be
    // running before the trigger, which blocks while the box is open.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            title = box->windowTitle();
            box->close();
        }
    });
    closer.start(20);
    Form().miAbout->trigger();
    // An empty title here means that no box ever appeared.
    EXPECT_EQ(title, "About");
}

TEST_F(TfmBillingMainDbTest, TheParametersHandedToTheLibraryReachTheProgramsDatabase)
{
    // What a library's data module does with them (ledgerprint's DBConnect), here in the program's own process.
    Rights().BillingReports = 2;
    ASSERT_EQ(LibraryDBConnect(TBillingReports::MainConnectionParams(), &Rights()), 1);
    EXPECT_EQ(LibraryDBDisconnect(), 1);
    // Connecting and disconnecting through the library's entry points must leave the program's own
    // main module in place.
    EXPECT_EQ(dmMain, &Main());
}

TEST_F(TfmBillingMainDbTest, ReminderListsImproperlyScheduledPatientsOnlyForLevelTwo)
{
    const int provider = Conn().ExecScalar("INSERT INTO PROVIDER (FNAME, LASTORGNAME) VALUES ('A', 'B') RETURNING PROVIDERPK").toInt();
    const int patient =
        Conn().ExecScalar("INSERT INTO PATIENT (LNAME, FNAME, LAWSUIT) VALUES ('Lane', 'Lou', 1) RETURNING PATIENTPK").toInt();
    // Dates count in days, so today plus 1.5 is tomorrow at noon. That keeps the appointment in
    // the future at whatever hour the test runs.
    const int appointment = Conn()
                                .ExecScalar("INSERT INTO APPOINTMENT (APPOINTMENTTIME, PROVIDERPK) VALUES (:T, :P) RETURNING APPOINTMENTPK",
                                            {{"T", DateTimeValue(DateOf(Now()) + 1.5)}, {"P", provider}})
                                .toInt();
    Conn().ExecSQL("INSERT INTO APPOINTMENTGROUP (APPOINTMENTPK, PATIENTPK) VALUES (:A, :P)", {{"A", appointment}, {"P", patient}});
    // This right is not a rising scale: 1 and 3 list nothing, and 2 alone brings up the dialog. A
    // comparison with "at least 2" would fail here at 3.
    for (int level : {1, 3}) {
        Rights().ShowWronglyScheduled = level;
        Form().tmRemindersTimer();   // no dialog expected
    }
    Rights().ShowWronglyScheduled = 2;
    ExpectModal<TfmImproperlyScheduled>([](TfmImproperlyScheduled &f) { EXPECT_EQ(f.tvAppointments->RecordCount(), 1); });
    Form().tmRemindersTimer();
    // Nothing to list: nothing shown.
    Conn().ExecSQL("UPDATE PATIENT SET LAWSUIT = 0");
    // Same level and same appointment, but the patient no longer has the lawsuit mark that put the
    // appointment on the list. No handler is waiting, so an empty dialog would be noticed.
    Form().tmRemindersTimer();
}

TEST_F(TfmBillingMainDbTest, PreferencesFolderIsStoredForTheUser)
{
    // The row has to exist for the folder to be stored in it, and it carries the user name that
    // SetUp made current.
    AddSystemUser(Conn(), 7, "CLERK", 2);
    const QString folder = testsupport::TempDir() + "/clerk-prefs";
    QDir().mkpath(folder);
    testsupport::OnModal([&](QDialog &d) {
        auto &dlg = dynamic_cast<TfmPreferencesINIFolder &>(d);
        dlg.ebDirectory->setText(folder);
        dlg.btnOK->click();
        return dlg.result();
    });
    Form().miPreferencesINIFolder->trigger();
    // The folder must be in use right away as well as stored, so the running program does not need
    // a restart.
    EXPECT_EQ(PreferencesFolder, folder);
    EXPECT_EQ(Conn().ExecScalar("SELECT PreferencesINI FROM TBL_SYSTEMUSERS WHERE UserID = 7").toString(), folder);
}

TEST_F(TfmBillingMainDbTest, RolloverShowsItsOptionsOnlyForReRollTwoAndRefreshesThePeriodStart)
{
    // Closing a month needs the right to change accounts, whatever the re-roll right: a clerk who may enter
    // invoices and receipts but only view the billing module cannot open it.
    Rights().ReRoll = 2;
    Rights().Invoice = 2;
    Rights().Receipt = 2;
    Rights().BillingModule = 1;
    Form().Rollover1->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    testsupport::ClearShown();
    // The one right changed since the refusal, which shows that it alone decides whether the
    // window opens.
    Rights().BillingModule = 2;
    // Another right that is not a rising scale: 1 and 3 go straight to the rollover, and 2 asks
    // for the options first.
    for (int level : {1, 3}) {
        Rights().ReRoll = level;
        ExpectModal<TfmRollover>();
        Form().Rollover1->trigger();
    }
    Rights().ReRoll = 2;
    ExpectModal<TfmRolloverOptions>();   // cancelled: no rollover
    Form().Rollover1->trigger();

    // A finished run re-reads the period start into the status bar.
    Conn().ExecSQL("INSERT INTO PRACTICE_SYSTEM (PRACTICESYSTEMPK, PERIODSTART) VALUES (1, :D)",
                   {{"D", DateTimeValue(EncodeDate(2020, 1, 1))}});
    Rights().ReRoll = 0;
    testsupport::OnModal([](QDialog &d) {
        auto &rollover = dynamic_cast<TfmRollover &>(d);
        // Lined up before the start, because the run asks for a confirmation that must be answered
        // before btnStartClick() can return.
        testsupport::Answer(mrOk);
        rollover.btnStartClick();
        return rollover.result();
    });
    Form().Rollover1->trigger();
    // The run moves the period on by one month, from 1/1/2020 to 2/1/2020, and the label shows it
    // without a further call from the test.
    EXPECT_EQ(Form().sbPeriodStart->text(),
              "Period Start Date: 2/1/2020");
}
