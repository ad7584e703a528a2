// The administration program's main road on a freshly made demo installation: the administrator signs in, finds
// and edits an ICD-10 code, imports a code file, stores a spelling dictionary that the spell checker then uses,
// and translates a report's print code back to who printed it and when.

#include "ClientDataSet.h"
#include "DBControls.h"
#include "Demo.h"
#include "Format.h"
#include "ManagerProgram.h"
#include "ManagerTestHelpers.h"
#include "NoteSpelling.h"
#include "ReportPrintCode.h"
#include "TButtonEdit.h"
#include "TSpellChecker.h"
#include "TfmDictionaries.h"
#include "TfmICD10.h"
#include "TfmICD10Import.h"
#include "TfmManagerMain.h"
#include "TfmRPTCode.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

class ManagerDemoTest : public TManagerDbTest
{
protected:
    void SetUp() override
    {
        TManagerDbTest::SetUp();
        SetDemoPasswordHasher([](const QString &p) { return HashPassword(p, 1000); });
        qputenv("VELMORA_DEMO_PASSWORD", "demo-pass");
        LoadDemoData(Conn());
        qunsetenv("VELMORA_DEMO_PASSWORD");
        SetDemoPasswordHasher(nullptr);
        FMain.reset();
        ResetStartupState();
        CurrentUserName = "nobody";
    }
    QVariant Value(const QString &ASQL, const TParamValues &AParams = {}) { return Conn().ExecScalar(ASQL, AParams); }
    // The next modal window is a T; the handler works in it and says how it closes.
    template <class T> static void InWindow(std::function<int(T &)> AWork)
    {
        testsupport::OnModal([=](QDialog &d) {
            auto *window = dynamic_cast<T *>(&d);
            EXPECT_NE(window, nullptr) << d.windowTitle().toStdString();
            return window ? AWork(*window) : int(mrCancel);
        });
    }
};

} // namespace

TEST_F(ManagerDemoTest, TheAdministratorKeepsTheCodesAndDictionariesAndReadsAPrintCode)
{
    testsupport::OnModal([](QDialog &d) {
        auto &login = dynamic_cast<TfmUserLogin &>(d);
        login.ebUserID->setText("ADMIN");
        login.ebPassword->setText("demo-pass");
        login.btnOK->click();
        return login.result();
    });
    TManagerProgram program;
    ASSERT_TRUE(program.Start({}));
    TfmManagerMain &main = *program.MainWindow();
    main.show();

    // Codes > ICD 10 Codes: find the diabetes code by what is typed and give it a clearer description.
    InWindow<TfmICD10Maintanence>([](TfmICD10Maintanence &list) {
        QTest::keyClicks(list.ebCode, "e11");
        EXPECT_TRUE(list.cdsCodes->Locate("CODEDISPLAY", TValue("E11.9")));
        InWindow<TfmICD10Edit>([](TfmICD10Edit &edit) {
            EXPECT_EQ(edit.ebCode->text(), "E11.9");
            edit.edSHORTDESC->clear();
            QTest::keyClicks(edit.edSHORTDESC, "Type 2 diabetes, no complications");
            testsupport::Answer(mrYes);   // "Apply Updates?"
            edit.btnOK->click();
            return edit.result();
        });
        list.btnEdit->click();
        return int(mrClose);
    });
    main.miICD10->trigger();
    EXPECT_EQ(Value("SELECT SHORTDESC FROM CODESET WHERE CODEID = 'E119' AND CODETYPEPK = 9").toString(),
              "Type 2 diabetes, no complications");

    // Import > ICD 10 Codes: a small code file; the demo holds E11.9 already.
    const int codes = Value("SELECT COUNT(*) FROM CODESET WHERE CODETYPEPK = 9").toInt();
    InWindow<TfmICD10Import>([](TfmICD10Import &import) {
        import.ebFile->setText(MANAGER_FIXTURES "/icd10_codes.txt");
        import.btnImport->click();
        EXPECT_FALSE(import.lbProgress->isVisible());
        import.btnClose->click();
        return import.result();
    });
    testsupport::ClearShown();
    main.miICD10Codes->trigger();
    ASSERT_EQ(testsupport::ShownTexts().size(), 1);
    EXPECT_TRUE(testsupport::ShownTexts()[0].startsWith("Import finished: 8 inserted, 3 skipped, 1 failed."));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CODESET WHERE CODETYPEPK = 9").toInt(), codes + 8);

    // File > Dictionaries: a new Hunspell dictionary from the files on this computer.
    const QString dic = WriteFile("surgery.dic", "2\nlaparoscopy\ncholecystectomy\n");
    const QString aff = WriteFile("surgery.aff", "SET UTF-8\n");
    InWindow<TfmDictionaries>([&](TfmDictionaries &list) {
        InWindow<TfmDictionaryDetail>([&](TfmDictionaryDetail &detail) {
            QTest::keyClicks(detail.edDESCRIPT, "Surgery words");
            detail.cbDICTIONARYTYPE->DataLink().WriteValue(0);
            detail.beSpelling->SetText(dic);
            detail.beGrammer->SetText(aff);
            testsupport::Answer(mrYes);
            detail.btnOK->click();
            return detail.result();
        });
        list.btnNew->click();
        return int(mrCancel);
    });
    main.miDictionaries->trigger();
    // The other programs' spell checkers take it from the database.
    program.Main()->GetDictionaries();
    TSpellChecker spelling;
    EXPECT_EQ(AddHunspellDictionaries(spelling, program.Main()->DictionaryList), 1);
    EXPECT_TRUE(spelling.IsCorrect("cholecystectomy"));
    EXPECT_FALSE(spelling.IsCorrect("cholecistectomy"));

    // File > Translate RPT Code: a code the report scripts print for the administrator.
    const QDateTime printed(QDate::currentDate().addDays(-2), QTime(9, 41));
    InWindow<TfmRPTCode>([&](TfmRPTCode &translator) {
        translator.ebCode->setText(EncodeReportPrintCode(1, printed));
        translator.btnTranslate->click();
        EXPECT_EQ(translator.lbPrintedBy->text(), "Printed By: ADMIN - System Administrator");
        EXPECT_EQ(translator.lbPrintedOn->text(),
                  "Printed On: " + FormatDateTime("c", FromQDateTime(printed), LocaleFormatSettings()));
        return int(mrClose);
    });
    main.miRPTCode->trigger();
}
