// The Hunspell checker: words of its dictionaries, suggestions, ignoring, and the edit's menu.

#include "TSpellChecker.h"
#include "TestSupport.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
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

TEST(TSpellCheckerTest, TheMenuOffersSuggestionsIgnoreAllAndDelete)
{
    TSpellChecker spell;
    spell.AddHunspellDictionary(Write("en.dic", "2\ninvoice\nnote\n"), Write("en.aff", "SET UTF-8\nTRY esianrtolc\n"));
    QPlainTextEdit edit;
    edit.resize(300, 100);
    edit.setPlainText("invoise");
    spell.CheckAsYouType(&edit);
    const QPoint onWord = edit.cursorRect(edit.textCursor()).center() - QPoint(20, 0);
    std::unique_ptr<QMenu> menu(spell.CreateMenu(&edit, onWord));
    QStringList captions;
    for (QAction *a : menu->actions()) captions << a->text();
    ASSERT_GE(captions.size(), 3);
    EXPECT_EQ(captions.mid(0, 3), QStringList({"invoice", "Ignore All", "Delete"}));
    menu->actions().first()->trigger();
    EXPECT_EQ(edit.toPlainText(), "invoice");
}

} // namespace
