/*
 * Checks a list of recently used integer keys that keeps the newest first, moves a repeated key to
 * the front and drops the oldest beyond twenty. It is stored as a single setting and walked with a
 * cursor.
 */
#include "TSearchList.h"

#include "Preferences.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(TSearchList, NewestFirstNoDuplicatesAtMostTwenty)
{
    TSearchList list("PatientLookUp", "MostRecent");
    for (int k = 1; k <= 3; ++k) list.Add(k);
    list.Add(2);   // an existing key moves to the front
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetListItem(0), 2);
    EXPECT_EQ(list.GetListItem(1), 3);
    // Thirty keys join the three present, so thirteen drop out: 1, 3, 2 and then 10 to 19. That
    // leaves 39 down to 20.
    for (int k = 10; k < 40; ++k) list.Add(k);
    EXPECT_EQ(list.Count(), 20);
    EXPECT_EQ(list.GetListItem(0), 39);
    EXPECT_EQ(list.GetListItem(19), 20);   // the oldest went first
    EXPECT_EQ(list.IndexOf(2), -1);
}

TEST(TSearchList, SavesAsOneCommaSeparatedSettingAndLoadsItBack)
{
    TSearchList list("PatientTransactions", "MostRecent");
    list.Add(7);
    list.Add(12);
    list.Save();
    EXPECT_EQ(ReadSetting("PatientTransactions", "MostRecent"), "12,7");
    // The unreadable entry keeps its place as -1, so the count stays 3.
    WriteSetting("PatientTransactions", "MostRecent", "5,x,9");
    TSearchList again("PatientTransactions", "MostRecent");
    again.Load();
    EXPECT_EQ(again.Count(), 3);
    EXPECT_EQ(again.GetListItem(1), -1);   // not a number
}

TEST(TSearchList, CursorStopsAtTheEnds)
{
    TSearchList list("F", "K");
    list.First();
    EXPECT_TRUE(list.Eof());
    EXPECT_THROW(list.CurrentItem(), std::runtime_error);
    list.Add(1);
    list.Add(2);
    list.First();
    EXPECT_EQ(list.CurrentItem(), 2);
    list.Next();
    EXPECT_EQ(list.CurrentItem(), 1);
    list.Next();
    EXPECT_TRUE(list.Eof());
    list.Last();
    list.Prior();
    list.Prior();
    EXPECT_TRUE(list.Bof());
}
