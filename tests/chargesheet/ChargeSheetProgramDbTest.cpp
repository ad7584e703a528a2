// The charge sheet's main road on a freshly created demo installation, through the program's own windows and
// commands: sign in, pick the department, see who is in the house, scan an item onto the current admission (and
// the scans that are refused), add an item group, and print a surgeon's preference card.

#include "ChargeSheetProgram.h"
#include "ChargeSheetTestHelpers.h"
#include "ReportFunctions.h"
#include "ReportPreview.h"
#include "SQLQuery.h"
#include "ScannerBackends.h"
#include "TDBGrid.h"
#include "TScannerInterface.h"
#include "TdmChargeSheet.h"
#include "TfmChargeItemGroups.h"
#include "TfmChargeSheetMain.h"
#include "TfmInventorySearchBasic.h"
#include "TfmLineitem.h"
#include "TfmLookUpDepartment.h"
#include "TfmPreferenceCards.h"
#include "TfmSelectFromBarcode.h"
#include "TfmUserLogin.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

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

// The next charge-line dialog: an item line of the code, saved.
void SaveItemLine(int ACodeSetPK)
{
    testsupport::OnModal([=](QDialog &d) {
        auto &line = dynamic_cast<TfmHospitalItem &>(d);
        EXPECT_EQ(line.cdsLine->FieldByName("CODESETPK").AsInteger(), ACodeSetPK);
        testsupport::Answer(mrYes);   // "Total Charge ... Apply Updates?"
        line.btnOK->click();
        return line.result();
    });
}

} // namespace

// The program started for the demo nurse, scanning with the simulated scanner.
class TChargeSheetScanDbTest : public TChargeSheetDbTest
{
protected:
    TSimulatedScannerServer &StartScanning()
    {
        UseSimulatedScanner();
        AnswerSignIn("nurse", "demo-pass");
        EXPECT_TRUE(FProgram.Start({}));
        return dynamic_cast<TSimulatedScannerServer &>(*Main().Scanner()->ScannerServer());
    }
    TfmChargeSheetMain &Main() { return *FProgram.MainWindow(); }

    TChargeSheetProgram FProgram;
};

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

    // The implant's GS1 label finds it by its GTIN; its line shows the lot the label carries.
    SaveItemLine(409);
    scanner.Scan("(01)00812345014051(17)301231(10)LOT4711(21)SN0001");
    ASSERT_EQ(main.cdsServiceEvents->RecordCount(), 2);
    QStringList shown;
    for (int r = 0; r < main.tvCharges->RecordCount(); ++r)
        shown << main.tvCharges->DisplayText(r, main.tvCharges->ColumnOf("CODEDISPLAY")) + " "
                     + main.tvCharges->DisplayText(r, main.tvCharges->ColumnOf("LOTNUMBER"));
    EXPECT_TRUE(shown.contains("IMP1407 LOT4711")) << shown.join(", ").toStdString();
    Conn().ExecSQL("DELETE FROM SERVICEEVENT WHERE CODESETPK = 409");
    main.LoadCharges(main.CurrentAdmissionPK());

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
    testsupport::Answer(mrYes);   // the gloves scanned above are charged already: again
    main.ppmiAddGroup->trigger();
    ASSERT_EQ(testsupport::ShownTexts().size(), 2);
    EXPECT_TRUE(testsupport::ShownTexts()[0].startsWith("These items of the item group are already charged to this admission:\n\n"
                                                        "SUP1401  Surgical gloves 7.5, sterile, pair\n\nAdd them again?"));
    EXPECT_EQ(testsupport::ShownTexts()[1], "Prefrence Card was sucsefully added.");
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
    testsupport::ClearShown();
    main.miPreferenceCards->trigger();
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(testsupport::Shown().empty());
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

TEST_F(TChargeSheetScanDbTest, ScansDuringAnOpenLineBecomeLinesOfTheirOwnItemsInOrder)
{
    TSimulatedScannerServer &scanner = StartScanning();
    TfmChargeSheetMain &main = Main();
    ASSERT_EQ(main.CurrentAdmissionPK(), 400);

    // The stapler's line is open while the gloves, the suture and the other gloves are scanned.
    testsupport::OnModal([&](QDialog &d) {
        scanner.Scan("0812345014018");
        scanner.Scan("0812345014025");
        scanner.Scan("0812345014001");
        EXPECT_EQ(main.WaitingScans(), 3);
        EXPECT_EQ(main.lblScansWaiting->text(), "3 scans waiting");
        auto &line = dynamic_cast<TfmHospitalItem &>(d);
        EXPECT_EQ(line.cdsLine->FieldByName("CODESETPK").AsInteger(), 403);
        testsupport::Answer(mrYes);
        line.btnOK->click();
        return line.result();
    });
    for (const int code : {401, 402, 400}) SaveItemLine(code);
    scanner.Scan("0812345014032");
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.WaitingScans() == 0 && Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK = 400") == 4; }, 5000));
    EXPECT_TRUE(main.lblScansWaiting->isHidden());
    TSQLQuery q(Conn());
    q.SetSQL("SELECT CODESETPK, UNITS FROM SERVICEEVENT WHERE ADMISSIONPK = 400 ORDER BY SERVICEEVENTPK");
    q.Open();
    QStringList lines;
    for (; !q.Eof(); q.Next()) lines << QString("%1 x%2").arg(q.FieldByName("CODESETPK").AsInteger()).arg(q.FieldByName("UNITS").AsInteger());
    EXPECT_EQ(lines, (QStringList{"403 x1", "401 x1", "402 x1", "400 x1"}));

    // A scanner that stops says so in the status bar until it is back.
    emit scanner.DeviceStatusChanged(false, "The barcode scanner stopped.");
    EXPECT_FALSE(main.lblScanner->isHidden());
    EXPECT_EQ(main.lblScanner->text(), "The barcode scanner stopped.");
    emit scanner.DeviceStatusChanged(true, "The barcode scanner is back.");
    EXPECT_TRUE(main.lblScanner->isHidden());
}

TEST_F(TChargeSheetDbTest, AWedgeScanWithTheItemSearchOpenPressesNothingAndIsChargedAfterIt)
{
    {
        TRegistry reg;
        reg.RootKey = HKEY_LOCAL_MACHINE;
        ASSERT_TRUE(reg.OpenKey(ScannerSettingsKey, true));
        reg.WriteString("Backend", "Wedge");
        ASSERT_TRUE(reg.CloseKey());
    }
    AnswerSignIn("nurse", "demo-pass");
    TChargeSheetProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmChargeSheetMain &main = *program.MainWindow();
    ASSERT_NE(dynamic_cast<TWedgeScannerServer *>(main.Scanner()->ScannerServer()), nullptr);

    testsupport::OnModal([&](QDialog &d) {
        auto &search = dynamic_cast<TfmInventorySearchBasic &>(d);
        search.show();
        search.activateWindow();
        search.ebSearch->setFocus();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&search) || QApplication::focusWidget() == search.ebSearch);
        ulong t = 1000;
        for (const QChar c : QString("0812345014018\r")) {
            const int key = c == '\r' ? int(Qt::Key_Return) : int(c.unicode());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            press.setTimestamp(t += 5);
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
        // Nothing typed, nothing picked: the search is as the user left it, and the scan waits.
        EXPECT_EQ(search.ebSearch->text(), "");
        EXPECT_EQ(search.result(), 0);
        EXPECT_EQ(main.WaitingScans(), 1);
        search.hide();
        return int(mrCancel);
    });
    SaveItemLine(401);
    main.ppmiItem->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK = 400") == 1; }, 5000));
    EXPECT_EQ(Count("SELECT CODESETPK FROM SERVICEEVENT WHERE ADMISSIONPK = 400"), 401);
}

TEST_F(TChargeSheetScanDbTest, Gs1LabelsFindTheirItemByGtinAndKeepLotAndExpiry)
{
    TSimulatedScannerServer &scanner = StartScanning();

    // Raw with group separators, symbology identifier first; the GTIN-14 holds the gloves' GTIN-13.
    SaveItemLine(400);
    scanner.Scan("]C101008123450140011" "0A-17" + QString(QChar(0x1D)) + "17281100");
    // Parenthesised, the implant with its serial number.
    SaveItemLine(409);
    scanner.Scan("(01)00812345014051(10)LOT4711(17)301231(21)SN0001");
    TSQLQuery q(Conn());
    q.SetSQL("SELECT CODESETPK, LOTNUMBER, EXPIRYDATE, SERIALNUMBER FROM SERVICEEVENT WHERE ADMISSIONPK = 400 ORDER BY SERVICEEVENTPK");
    q.Open();
    QStringList lines;
    for (; !q.Eof(); q.Next())
        lines << QString("%1 %2 %3 %4").arg(q.FieldByName("CODESETPK").AsInteger()).arg(q.FieldByName("LOTNUMBER").AsString())
                     .arg(ToQDate(q.FieldByName("EXPIRYDATE").AsDateTime()).toString(Qt::ISODate)).arg(q.FieldByName("SERIALNUMBER").AsString());
    EXPECT_EQ(lines, (QStringList{"400 A-17 2028-11-30 ", "409 LOT4711 2030-12-31 SN0001"}));

    // A label whose identifiers do not read says which, and adds nothing.
    testsupport::ClearShown();
    scanner.Scan("(01)00812345014001(89)X");
    ASSERT_EQ(testsupport::ShownTexts().size(), 1);
    EXPECT_TRUE(testsupport::ShownTexts()[0].contains("(89)")) << testsupport::ShownTexts()[0].toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK = 400"), 2);
}

TEST_F(TChargeSheetScanDbTest, ASecondCardNamesTheItemsAlreadyChargedAndAsksBeforeAddingThemAgain)
{
    Conn().ExecSQL("UPDATE BillingConfig SET PreferenceCardType = 1 WHERE BillingConfigPK = 1");
    StartScanning();
    TfmChargeSheetMain &main = Main();
    ASSERT_EQ(main.PreferenceCardType(), 1);
    const auto pickCard = [](const QString &ACode) {
        testsupport::OnModal([=](QDialog &d) {
            auto &cards = dynamic_cast<TfmPreferenceCards &>(d);
            cards.ebSearch->setText(ACode);
            cards.btnOK->click();
            return cards.result();
        });
    };
    const auto lines = [&] { return Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK = 400"); };

    // The closure card first: nothing on the admission yet, so nothing is asked.
    pickCard("closure");
    main.ppmiAddGroup->trigger();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Prefrence Card was sucsefully added."});
    const int closure = lines();
    ASSERT_GT(closure, 0);
    Conn().ExecSQL("INSERT INTO SERVICEEVENT (ADMISSIONPK, CODESETPK, UNITS, LINEITEMTYPE) VALUES (400, 400, 1, 1)");

    // The colonoscopy card holds the gloves already charged: named, and No adds only the other items.
    testsupport::ClearShown();
    pickCard("Harlow");
    testsupport::Answer(mrNo);
    main.ppmiAddGroup->trigger();
    ASSERT_EQ(testsupport::Shown().size(), 2u) << testsupport::ShownTexts().join("|").toStdString();
    EXPECT_TRUE(testsupport::ShownTexts()[0].contains("SUP1401  Surgical gloves 7.5, sterile, pair")) << testsupport::ShownTexts()[0].toStdString();
    EXPECT_FALSE(testsupport::ShownTexts()[0].contains("SUP1402"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK = 400 AND CODESETPK = 400"), 1);
    EXPECT_EQ(lines(), closure + 1 + 6);

    // The same card again: every item is charged; Cancel adds nothing, Yes adds them all again.
    pickCard("Harlow");
    testsupport::Answer(mrCancel);
    main.ppmiAddGroup->trigger();
    EXPECT_EQ(lines(), closure + 7);
    pickCard("Harlow");
    testsupport::Answer(mrYes);
    main.ppmiAddGroup->trigger();
    EXPECT_EQ(lines(), closure + 14);
}
