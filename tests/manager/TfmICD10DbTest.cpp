#include "ClientDataSet.h"
#include "DbError.h"
#include "DBControls.h"
#include "ManagerTestHelpers.h"
#include "TfmICD10.h"
#include "TfmICD10Import.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

class ICD10Test : public TManagerDbTest
{
protected:
    void SetUp() override
    {
        TManagerDbTest::SetUp();
        AddUser(10, "Alice", {{"MANAGEMENTMODULE", 2}, {"DBMAINTAIN", 2}});
        SignIn("Alice");
        Conn().ExecSQL("INSERT INTO CODETYPE (CODETYPEPK, CODETYPEID, MODSEPARATOR) VALUES (2, 'ICD9', '.'), (9, 'ICD10', '.')");
        Conn().ExecSQL("INSERT INTO CODESET (CODETYPEPK, CODEID, SHORTDESC) VALUES (9, 'E119', 'Type 2 diabetes'), "
                       "(9, 'E1165', 'Type 2 diabetes with hyperglycemia'), (9, 'I10', 'Essential hypertension'), "
                       "(9, 'F17210', 'Nicotine dependence, cigarettes'), (2, 'E119', 'An ICD-9 code')");
    }
    int Count(const QString &ASQL, const TParamValues &AParams = {}) { return Conn().ExecScalar(ASQL, AParams).toInt(); }
    static QStringList Listed(TfmCodeLookUp &AList)
    {
        QStringList codes;
        TClientDataSet &ds = *AList.cdsCodes;
        for (ds.First(); !ds.Eof(); ds.Next()) codes << ds.FieldByName("CODEDISPLAY").AsString();
        return codes;
    }
    // The import window's file, as the user types it, and its Import.
    static void Import(TfmICD10Import &AWindow, const QString &AFile)
    {
        AWindow.ebFile->setText(AFile);
        AWindow.btnImport->click();
    }
};

} // namespace

TEST_F(ICD10Test, TheListSearchesTheICD10CodesAndShowsThemWithTheirPoint)
{
    TfmICD10Maintanence list(nullptr, 1, 2);
    EXPECT_EQ(list.windowTitle(), "ICD10 Codes");
    EXPECT_EQ(list.gbSearch->title(), "Enter Search String");
    const QStringList all = Listed(list);   // every code as the window opens
    for (const char *code : {"E11.65", "E11.9", "I10", "F17.210"}) EXPECT_TRUE(all.contains(code)) << code;
    list.ebCode->setText("e11");
    EXPECT_EQ(Listed(list), (QStringList{"E11.65", "E11.9"}));
    list.ebCode->setText("I1");
    EXPECT_EQ(Listed(list), QStringList{"I10"});   // three characters: no point
    list.rbOrderByDescription->click();
    list.ebDescription->setText("nicotine dependence, ci");
    EXPECT_EQ(Listed(list), QStringList{"F17.210"});
    list.ebDescription->setText("o'brien");   // a quote is text
    EXPECT_TRUE(Listed(list).isEmpty());
    EXPECT_TRUE(testsupport::Shown().empty());
}

TEST_F(ICD10Test, TheEditorTakesACodeAsTypedAndAnotherUserOnlyLooks)
{
    TfmICD10Maintanence list(nullptr, 1, 2);
    testsupport::OnModal([](QDialog &d) {
        auto &edit = dynamic_cast<TfmICD10Edit &>(d);
        EXPECT_EQ(edit.windowTitle(), "ICD10 Edit");
        for (const char *code : {"", "E1", "11.9", "E11-9"}) {
            edit.ebCode->setText(code);
            edit.btnOK->click();
        }
        EXPECT_EQ(testsupport::ShownTexts(), QStringList(4, "You must enter a valid Code."));
        testsupport::ClearShown();
        edit.ebCode->setText("s72.001a");
        edit.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must enter an Abbreviation."});
        QTest::keyClicks(edit.edSHORTDESC, "Fracture of neck of right femur");
        testsupport::Answer(mrYes);   // "Apply Updates?"
        edit.btnOK->click();
        return edit.result();
    });
    list.btnNew->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CODESET WHERE CODEID = 'S72001A' AND CODETYPEPK = 9 AND TAXABLE = 'F' "
                    "AND CLAIMCHARGE = 'F'"),
              1);
    list.ebCode->setText("S72");
    EXPECT_EQ(Listed(list), QStringList{"S72.001A"});

    // A stored code comes back in its shown form; closing with a changed code asks first.
    list.ebCode->setText("E119");
    testsupport::OnModal([](QDialog &d) {
        auto &edit = dynamic_cast<TfmICD10Edit &>(d);
        EXPECT_EQ(edit.ebCode->text(), "E11.9");
        edit.ebCode->clear();
        QTest::keyClicks(edit.ebCode, "E11.8");
        testsupport::Answer(mrNo);   // "Discard changes to record?"
        edit.btnCancel->click();
        EXPECT_EQ(edit.result(), 0);   // still open
        testsupport::Answer(mrYes);
        edit.btnOK->click();
        return edit.result();
    });
    list.btnEdit->click();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CODESET WHERE CODEID = 'E118' AND SHORTDESC = 'Type 2 diabetes'"), 1);

    testsupport::ClearShown();
    TfmICD10Maintanence looker(nullptr, 1, 1);
    looker.ebCode->setText("E11");
    looker.btnNew->click();
    looker.btnEdit->click();
    looker.btnDelete->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(3, Denied));
}

TEST_F(ICD10Test, TheImportWritesNewCodesAndCountsWhatItSkipsAndRefuses)
{
    const int before = Count("SELECT COUNT(*) FROM CODESET");
    TfmICD10Import window(nullptr, 2);
    EXPECT_EQ(window.windowTitle(), "Import ICD10");
    Import(window, MANAGER_FIXTURES "/icd10_codes.txt");
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList{"Import finished: 8 inserted, 3 skipped, 1 failed.\n\n"
                          "Line 6: \"NOTACODE\" is not an ICD-10 code."});
    EXPECT_TRUE(window.lbProgress->isHidden());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CODESET"), before + 8);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CODESET WHERE CODETYPEPK = 9 AND TAXABLE = 'F' AND CLAIMCHARGE = 'F' AND "
                    "CODEID IN ('A000', 'M3500', 'R69', 'S72001A', 'Z3A01', 'A0100', 'V0410XA', 'K2970')"),
              8);
    EXPECT_EQ(Count("SELECT COUNT(DISTINCT CODESETPK) FROM CODESET"), before + 8);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CODESET WHERE CODEID = 'K2970' AND COALESCE(SHORTDESC, '') = ''"), 1);
    const auto text = [&](const char *AColumn, const char *ACode) {
        return Conn().ExecScalar(QString("SELECT %1 FROM CODESET WHERE CODEID = :C").arg(AColumn), {{"C", ACode}}).toString();
    };
    EXPECT_EQ(text("SHORTDESC", "M3500"), QString::fromUtf8("Sjögren syndrome, unspecified"));   // the ANSI code page
    EXPECT_EQ(text("LONGDESC", "A0100"), "  Typhoid fever, unspecified");   // as it follows the eighth character
    EXPECT_EQ(text("SHORTDESC", "V0410XA").size(), 60);
    EXPECT_EQ(text("LONGDESC", "V0410XA").size(), 200);
    EXPECT_TRUE(text("LONGDESC", "V0410XA").startsWith("Pedestrian injured"));

    // The same file again: every code is stored already.
    testsupport::ClearShown();
    Import(window, MANAGER_FIXTURES "/icd10_codes.txt");
    EXPECT_TRUE(testsupport::ShownTexts().value(0).startsWith("Import finished: 0 inserted, 11 skipped, 1 failed."));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CODESET"), before + 8);
}

TEST_F(ICD10Test, AnUnusableFileOrACancelledImportWritesNothing)
{
    const int before = Count("SELECT COUNT(*) FROM CODESET");
    TfmICD10Import window(nullptr, 2);
    Import(window, testsupport::TempDir() + "/missing.txt");
    Import(window, WriteFile("codes.txt", "A000    Cholera\nA001    Chol"));
    const QStringList shown = testsupport::ShownTexts();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], "Impoert File Does not Exist.");
    EXPECT_TRUE(shown[1].startsWith("The file ends in the middle of line 2")) << shown[1].toStdString();

    // 250 codes; Cancel is pressed while the count shows the first hundred.
    QByteArray codes;
    for (int i = 0; i < 250; ++i) codes += QString("Q%1   Code %2\n").arg(i, 4, 10, QChar('0')).arg(i).toLatin1();
    const QString file = WriteFile("codes.txt", codes);
    QString seen;
    QTimer::singleShot(0, &window, [&] {
        seen = window.lbProgress->isHidden() ? QString() : window.lbProgress->text();
        window.btnCancel->click();
    });
    testsupport::ClearShown();
    Import(window, file);
    EXPECT_EQ(seen, "100 Records Imported");
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"The import was cancelled. Nothing was imported."});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CODESET"), before);
    EXPECT_FALSE(window.Importing());
    EXPECT_TRUE(window.btnImport->isEnabled());

    // Without DBMaintain 2 the window only opens.
    testsupport::ClearShown();
    TfmICD10Import looker(nullptr, 1);
    Import(looker, file);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CODESET"), before);
}

TEST_F(ICD10Test, TheImportReportsProgressEveryHundredRowsAndDrawsKeysInBlocks)
{
    TICD10CodeFile file;
    for (int i = 0; i < 250; ++i) file.Codes.push_back({i + 1, QString("Q%1").arg(i, 4, 10, QChar('0')), "Code"});
    const int lastKey = Count("SELECT MAX(CODESETPK) FROM CODESET");
    std::vector<int> progress;
    const TICD10ImportResult result = ImportICD10Codes(Conn(), file, [&](int n) { return progress.push_back(n), true; });
    EXPECT_EQ(progress, (std::vector<int>{100, 200}));
    EXPECT_EQ(result.Inserted, 250);
    // One block: consecutive keys after the last one, in file order.
    EXPECT_EQ(Count("SELECT MIN(CODESETPK) FROM CODESET WHERE CODEID LIKE 'Q%'"), lastKey + 1);
    EXPECT_EQ(Count("SELECT MAX(CODESETPK) FROM CODESET WHERE CODEID LIKE 'Q%'"), lastKey + 250);
    EXPECT_EQ(Count("SELECT CODESETPK FROM CODESET WHERE CODEID = 'Q0249'"), lastKey + 250);
}

TEST_F(ICD10Test, AnImportThatFailsOrLosesItsConnectionMidwayWritesNothing)
{
    TICD10CodeFile file;
    for (int i = 0; i < 250; ++i) file.Codes.push_back({i + 1, QString("Q%1").arg(i, 4, 10, QChar('0')), "Code"});
    const int before = Count("SELECT COUNT(*) FROM CODESET");
    const int lastKey = Count("SELECT MAX(CODESETPK) FROM CODESET");
    // A key the import is about to write is taken meanwhile: the database's refusal reaches the caller.
    try {
        ImportICD10Codes(Conn(), file, [&](int n) {
            if (n == 100)
                Conn().ExecSQL("INSERT INTO CODESET (CODESETPK, CODETYPEPK, CODEID) VALUES (:K, 2, 'X')", {{"K", lastKey + 150}});
            return true;
        });
        ADD_FAILURE() << "the import went through";
    } catch (const EDatabaseError &e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
    EXPECT_FALSE(Conn().InTransaction());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CODESET"), before);
    if (Engine() != TEngine::PostgreSQL) return;

    // The server drops the connection midway: told as such, and the server kept nothing of it.
    auto other = Db().Connect();
    const int pid = Conn().ExecScalar("SELECT pg_backend_pid()").toInt();
    EXPECT_THROW(ImportICD10Codes(Conn(), file,
                                  [&](int n) {
                                      if (n == 100) other->ExecScalar("SELECT pg_terminate_backend(:P)", {{"P", pid}});
                                      return true;
                                  }),
                 EConnectionLost);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CODESET"), before);
    EXPECT_EQ(ImportICD10Codes(Conn(), file).Inserted, 250);
}
