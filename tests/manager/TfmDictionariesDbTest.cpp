#include "ClientDataSet.h"
#include "DBControls.h"
#include "ManagerTestHelpers.h"
#include "TButtonEdit.h"
#include "TDBGrid.h"
#include "TfmDictionaries.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace {

class DictionariesTest : public TManagerDbTest
{
protected:
    void SetUp() override
    {
        TManagerDbTest::SetUp();
        Conn().ExecSQL("INSERT INTO DICTIONARY (DESCRIPT, DICTIONARYTYPE, SPELLING, GRAMMER) VALUES "
                       "('Medical', 0, :S, :G), ('Old words', 1, :S, NULL)",
                       {{"S", QByteArray("2\nabdomen\nbiopsy\n")}, {"G", QByteArray("SET UTF-8\n")}});
        Medical = Conn().ExecScalar("SELECT DICTIONARYPK FROM DICTIONARY WHERE DESCRIPT = 'Medical'").toInt();
    }
    QByteArray Stored(const char *AColumn, int AKey)
    {
        return Conn().ExecScalar(QString("SELECT %1 FROM DICTIONARY WHERE DICTIONARYPK = :K").arg(AColumn), {{"K", AKey}}).toByteArray();
    }
    int Medical = 0;
};

} // namespace

TEST_F(DictionariesTest, ANewDictionaryNeedsADescriptionATypeAndASpellingFile)
{
    TfmDictionaries list(nullptr, true, 2);
    EXPECT_EQ(list.windowTitle(), "Dictionaries");
    ASSERT_TRUE(list.cdsRecords->Locate("DESCRIPT", TValue("Medical")));
    EXPECT_EQ(list.gRecords->DisplayText(list.cdsRecords->RecNo() - 1, list.gRecords->ColumnOf("DictType")), "Hun Spell (Open Office)");
    ASSERT_TRUE(list.cdsRecords->Locate("DESCRIPT", TValue("Old words")));
    EXPECT_EQ(list.gRecords->DisplayText(list.cdsRecords->RecNo() - 1, list.gRecords->ColumnOf("DictType")), "ISpell");

    const QString dic = WriteFile("surgery.dic", "1\nlaparoscopy\n");
    testsupport::OnModal([&](QDialog &d) {
        auto &detail = dynamic_cast<TfmDictionaryDetail &>(d);
        EXPECT_EQ(detail.windowTitle(), "Dictionary");
        detail.btnOK->click();
        QTest::keyClicks(detail.edDESCRIPT, "Surgery");
        detail.btnOK->click();
        detail.cbDICTIONARYTYPE->DataLink().WriteValue(0);
        detail.beSpelling->SetText(testsupport::TempDir() + "/missing.dic");   // a path to no file is no file
        detail.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You must enter a description", "You must select a type",
                                                           "You must select a dictionary file"}));
        // The button's open dialog fills the box.
        testsupport::OnModal([&](QDialog &files) {
            dynamic_cast<QFileDialog &>(files).selectFile(dic);
            return int(mrOk);
        });
        detail.beSpelling->Click();
        EXPECT_EQ(detail.beSpelling->Text(), dic);
        testsupport::Answer(mrYes);   // "Apply Updates?"
        detail.btnOK->click();
        return detail.result();
    });
    list.btnNew->click();
    EXPECT_EQ(list.cdsRecords->FieldByName("DESCRIPT").AsString(), "Surgery");   // the new row is current
    const int key = list.cdsRecords->FieldByName("DICTIONARYPK").AsInteger();
    EXPECT_EQ(Stored("SPELLING", key), QByteArray("1\nlaparoscopy\n"));
    EXPECT_TRUE(Conn().ExecScalar("SELECT GRAMMER FROM DICTIONARY WHERE DICTIONARYPK = :K", {{"K", key}}).isNull());
}

TEST_F(DictionariesTest, EditingReplacesOnlyTheFilesChosen)
{
    TfmDictionaries list(nullptr, true, 2);
    ASSERT_TRUE(list.cdsRecords->Locate("DICTIONARYPK", Medical));
    const QString aff = WriteFile("medical.aff", "SET ISO8859-1\n");
    testsupport::OnModal([&](QDialog &d) {
        auto &detail = dynamic_cast<TfmDictionaryDetail &>(d);
        EXPECT_TRUE(detail.beSpelling->Text().isEmpty());
        detail.beGrammer->SetText(aff);
        testsupport::Answer(mrYes);
        detail.btnOK->click();
        return detail.result();
    });
    list.btnEdit->click();
    EXPECT_EQ(Stored("SPELLING", Medical), QByteArray("2\nabdomen\nbiopsy\n"));
    EXPECT_EQ(Stored("GRAMMER", Medical), QByteArray("SET ISO8859-1\n"));

    // Delete asks first.
    ASSERT_TRUE(list.cdsRecords->Locate("DESCRIPT", TValue("Old words")));
    testsupport::Answer(mrYes);   // "Are you sure you wish to delete this record?"
    list.btnDelete->click();
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM DICTIONARY").toInt(), 1);

    // Below level 2 the list only shows.
    testsupport::ClearShown();
    TfmDictionaries looker(nullptr, true, 1);
    looker.btnNew->click();
    looker.btnEdit->click();
    looker.btnDelete->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(3, Denied));
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM DICTIONARY").toInt(), 1);
}
