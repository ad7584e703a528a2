// The charge sheet's main road on a freshly created demo installation, through the program's own windows and
// commands: sign in, pick the department, see who is in the house, scan an item onto the current admission (and
// the scans that are refused), add an item group, and print a surgeon's preference card.

#include "ChargeSheetProgram.h"
#include "ChargeSheetTestHelpers.h"
#include "ReportFunctions.h"
#include "ReportPreview.h"
#include "ScannerBackends.h"
#include "TScannerInterface.h"
#include "TdmChargeSheet.h"
#include "TfmChargeItemGroups.h"
#include "TfmChargeSheetMain.h"
#include "TfmLineitem.h"
#include "TfmLookUpDepartment.h"
#include "TfmPreferenceCards.h"
#include "TfmSelectFromBarcode.h"
#include "TfmUserLogin.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

void AnswerLogin(const QString &AName, const QString &APassword)
{
    testsupport::OnModal([=](QDialog &d) {
        auto &login = dynamic_cast<TfmUserLogin &>(d);
        login.ebUserID->setText(AName);
        login.ebPassword->setText(APassword);
        login.btnOK->click();
        return login.result();
    });
}

// The login, then the department asked for after it: the first one offered.
void AnswerSignIn(const QString &AName, const QString &APassword)
{
    AnswerLogin(AName, APassword);
    testsupport::OnModal([](QDialog &d) {
        auto &departments = dynamic_cast<TfmLookUpDepartment &>(d);
        departments.btnOK->click();
        return departments.result();
    });
}

} // namespace

TEST_F(TChargeSheetDbTest, ScansAndCardsOnTheDemoInstallation)
{
    UseSimulatedScanner();
    AnswerSignIn("nurse", "demo-pass");
    TChargeSheetProgram program;
    TraFunctionRegistry::Instance().Unregister("GetRptCode");
    ASSERT_TRUE(program.Start({}));
    EXPECT_GT(DefaultDepartment, 0);
    EXPECT_NE(TraFunctionRegistry::Instance().Find("GetRptCode"), nullptr);   // the preference cards' script functions
    TfmChargeSheetMain &main = *program.MainWindow();
    ASSERT_TRUE(ScannerAvailable);
    ASSERT_NE(main.Scanner(), nullptr);
    auto &scanner = dynamic_cast<TSimulatedScannerServer &>(*main.Scanner()->ScannerServer());
    ASSERT_EQ(main.CurrentAdmissionPK(), 400);   // in the house today

    // One item has the barcode: its charge line opens at once and is saved for the current admission.
    testsupport::OnModal([](QDialog &d) {
        auto &line = dynamic_cast<TfmHospitalItem &>(d);
        EXPECT_EQ(line.cdsLine->FieldByName("CODESETPK").AsInteger(), 400);
        testsupport::Answer(mrYes);   // "Total Charge $6.50. Apply Updates?"
        line.btnOK->click();
        return line.result();
    });
    scanner.Scan("0812345014001");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK = 400 AND CODESETPK = 400 AND UNITS = 1 AND ADDEDBY = 'NURSE'"), 1);
    ASSERT_EQ(main.cdsServiceEvents->RecordCount(), 1);
    EXPECT_EQ(main.cdsServiceEvents->FieldByName("CODEDISPLAY").AsString(), "SUP1401");

    // A box code finds its item too; two items sharing a barcode are listed, and Cancel adds nothing.
    testsupport::OnModal([](QDialog &d) {
        auto &select = dynamic_cast<TfmSelectFromBarcode &>(d);
        EXPECT_EQ(select.ItemCount(), 2);
        select.btnCancel->click();
        return select.result();
    });
    scanner.Scan("0812345014049");
    EXPECT_EQ(main.cdsServiceEvents->RecordCount(), 1);

    // The refusals: an unknown barcode, a label that does not read, a user who may only look, no admission.
    testsupport::ClearShown();
    scanner.Scan("9999999999999");
    scanner.SendEvent(diBarcodeEvent, {"<outArgs><scannerID>1</scannerID><arg-xml><scandata><datalabel>0xZZ</datalabel>"
                                       "</scandata></arg-xml></outArgs>", 1});
    scanner.SendEvent(diBarcodeEvent, {"<outArgs><scannerID>1", 1});
    program.Main()->MySecurity.Wardtally = 1;
    scanner.Scan("0812345014001");
    program.Main()->MySecurity.Wardtally = 2;
    main.cbFilter->setCurrentIndex(4);
    main.deFrom->setDate(QDate(2001, 1, 1));
    main.deTo->setDate(QDate(2001, 1, 1));
    main.btnSelect->click();
    scanner.Scan("0812345014001");
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"Barcode not found.", "Barcode not readable.", "Barcode not readable.",
                                                      Denied, "You must select an Admission."}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK = 400"), 1);

    // The "Preference Card" command adds a whole item group (the demo site charges groups).
    main.cbFilter->setCurrentIndex(0);
    testsupport::OnModal([](QDialog &d) {
        auto &groups = dynamic_cast<ChargeSheet::TfmItemGroups &>(d);
        groups.ebID->setText("COLON");
        groups.btnOK->click();
        return groups.result();
    });
    testsupport::ClearShown();
    main.ppmiAddGroup->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Prefrence Card was sucsefully added."});
    EXPECT_EQ(main.cdsServiceEvents->RecordCount(), 4);

    // A surgeon's card prints from its stored template.
    bool previewed = false;
    testsupport::OnModal([&](QDialog &d) {
        auto &cards = dynamic_cast<TfmPreferenceCards &>(d);
        cards.ebSearch->setText("Harlow");
        testsupport::OnModal([&](QDialog &preview) {
            previewed = dynamic_cast<TReportPreviewForm *>(&preview) != nullptr;
            return int(mrOk);
        });
        cards.btnPrintClick(false);
        return int(mrCancel);
    });
    main.miPreferenceCards->trigger();
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(testsupport::Shown().size() == 1u);
}

TEST_F(TChargeSheetDbTest, WithoutTheRightTheProgramEndsAfterThreeAttempts)
{
    testsupport::OnModal([](QDialog &d) { return dynamic_cast<TfmUserLogin &>(d).btnCancel->click(), int(mrCancel); });
    AnswerLogin("billing", "demo-pass");
    AnswerLogin("frontdesk", "demo-pass");
    TChargeSheetProgram program;
    EXPECT_FALSE(program.Start({}));
    EXPECT_EQ(program.MainWindow(), nullptr);
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, Denied, Denied}));
}

// Every command of the main window answers: it opens a window or a dialog, shows a message, or is disabled.
TEST_F(TChargeSheetDbTest, EveryCommandOfTheDemoNurseAnswers)
{
    UseSimulatedScanner();
    AnswerSignIn("nurse", "demo-pass");
    TChargeSheetProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmChargeSheetMain &main = *program.MainWindow();
    main.show();
    testsupport::ExpectEveryActionAnswers(testsupport::TriggerEveryAction(main));
}
