// The Hunspell checker: words of its dictionaries, suggestions, ignoring, auto-correction, the word-by-word
// check and the edit's menu.

#include "Dialogs.h"
#include "TSpellChecker.h"
#include "TestSupport.h"
#include "TfmSpelling.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

QString Write(const QString &AName, const QByteArray &AText)
{
    const QString path = testsupport::TempDir() + "/" + AName;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(AText);
    return path;
}

TEST(TSpellCheckerTest, KnowsTheDictionarysWordsAndSuggestsNearOnes)
{
    TSpellChecker spell;
    EXPECT_TRUE(spell.IsCorrect("anything"));   // no dictionary, no complaint
    EXPECT_FALSE(spell.AddHunspellDictionary(testsupport::TempDir() + "/missing.dic", QString()));
    const QString dic = Write("en.dic", "4\ninvoice\npatient\nbalance\nnote\n");
    const QString aff = Write("en.aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
    ASSERT_TRUE(spell.AddHunspellDictionary(dic, aff));
    EXPECT_EQ(spell.DictionaryCount(), 1);
    EXPECT_EQ(spell.Misspelt("patient invoise, balance note"), QStringList({"invoise"}));
    EXPECT_TRUE(spell.Suggestions("invoise").contains("invoice"));
    spell.IgnoreAll("Invoise");
    EXPECT_TRUE(spell.IsCorrect("invoise"));

    TSpellChecker noAffix;
    ASSERT_TRUE(noAffix.AddHunspellDictionary(dic, QString()));
    EXPECT_TRUE(noAffix.IsCorrect("note"));
    EXPECT_FALSE(noAffix.IsCorrect("nite"));
}

// An edit holding one misspelt word, checked as the user types, and its pop-up menu on that word.
class TSpellMenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        spell.AddHunspellDictionary(Write("en.dic", "2\ninvoice\nnote\n"), Write("en.aff", "SET UTF-8\nTRY esianrtolc\n"));
        edit.resize(300, 100);
        edit.setPlainText("invoise");
        spell.CheckAsYouType(&edit);
        const QPoint onWord = edit.cursorRect(edit.textCursor()).center() - QPoint(20, 0);
        menu.reset(spell.CreateMenu(&edit, onWord));
    }
    TSpellChecker spell;
    QPlainTextEdit edit;
    std::unique_ptr<QMenu> menu;
};

TEST_F(TSpellMenuTest, TheMenuOffersSuggestionsAndTheSpellingCommands)
{
    QStringList captions;
    for (QAction *a : menu->actions()) captions << a->text();
    ASSERT_GE(captions.size(), 3);
    EXPECT_EQ(captions.mid(0, 5), QStringList({"invoice", "Ignore All", "Delete", "AutoCorrect", "Spelling..."}));
    menu->actions().first()->trigger();
    EXPECT_EQ(edit.toPlainText(), "invoice");
}

TEST_F(TSpellMenuTest, AutoCorrectReplacesTheWordNowAndWheneverItIsTypedAgain)
{
    QMenu *autoCorrect = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == "AutoCorrect") autoCorrect = a->menu();
    ASSERT_NE(autoCorrect, nullptr);
    autoCorrect->actions().first()->trigger();
    EXPECT_EQ(edit.toPlainText(), "invoice");

    edit.moveCursor(QTextCursor::End);
    edit.insertPlainText(" Invoise");
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.toPlainText(), "invoice Invoise");   // not yet: the word may go on
    edit.insertPlainText(",");
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.toPlainText(), "invoice Invoice,");
}

TEST(TSpellCheckerTest, SpellingAsksAboutEachMisspeltWordInTurn)
{
    TSpellChecker spell;
    spell.AddHunspellDictionary(Write("en.dic", "3\ninvoice\nnote\npaid\n"), Write("en.aff", "SET UTF-8\nTRY esianrtolcdp\n"));
    QPlainTextEdit edit;
    edit.setPlainText("nite invoise paid\nxyzzy nite");
    QStringList asked;
    const auto answer = [&](int AResult, const QString &AChangeTo = QString()) {
        testsupport::OnModal([&asked, AResult, AChangeTo](QDialog &d) {
            auto &dialog = dynamic_cast<TfmSpelling &>(d);
            asked << dialog.ebWord->text();
            if (!AChangeTo.isEmpty()) dialog.ebChangeTo->setText(AChangeTo);
            return AResult;
        });
    };
    answer(mrAll);                 // nite, here and below
    answer(mrOk);                  // invoise: its first suggestion
    answer(mrOk, "plugh");         // xyzzy: typed
    EXPECT_TRUE(spell.CheckSpelling(&edit));
    EXPECT_EQ(asked, QStringList({"nite", "invoise", "xyzzy"}));
    EXPECT_EQ(edit.toPlainText(), "nite invoice paid\nplugh nite");
    EXPECT_EQ(testsupport::ShownTexts().last(), "The spelling check is complete.");

    answer(mrCancel);
    EXPECT_FALSE(spell.CheckSpelling(&edit));   // plugh
    EXPECT_EQ(asked.last(), "plugh");
}

} // namespace

TEST(TSpellCheckerTest, ARichTextEditIsCheckedAndCorrectedKeepingItsFormat)
{
    TSpellChecker spell;
    spell.AddHunspellDictionary(Write("en.dic", "2\ninvoice\nnote\n"), Write("en.aff", "SET UTF-8\nTRY esianrtolc\n"));
    QTextEdit edit;
    edit.resize(300, 100);
    edit.setHtml("<b>invoise</b>");
    spell.CheckAsYouType(&edit);
    edit.moveCursor(QTextCursor::End);
    const QPoint onWord = edit.cursorRect(edit.textCursor()).center() - QPoint(20, 0);
    std::unique_ptr<QMenu> menu(spell.CreateMenu(&edit, onWord));
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().first()->text(), "invoice");
    menu->actions().first()->trigger();
    EXPECT_EQ(edit.toPlainText(), "invoice");
    QTextCursor start(edit.document());
    start.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(start.charFormat().fontWeight(), QFont::Bold);
}
