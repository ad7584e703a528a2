// The stock transaction notes: the list of one note type and its one-note editor, under the user's DBMaintain level.

#include "AccountTestHelpers.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "TfmTransNote.h"
#include "TfmTransNoteDetail.h"

#include <QPushButton>
#include <QTest>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

class TfmTransNoteDbTest : public TAccountDialogDbTest
{
protected:
    int AddNote(int type, const QString &text)
    {
        return Insert("INSERT INTO TRANSNOTE (TRANSNOTETYPE, TRANSNOTE) VALUES (:T, :N) RETURNING TRANSNOTEPK",
                      {{"T", type}, {"N", text}});
    }
    QStringList Notes(TfmTransNote &list)
    {
        QStringList notes;
        TClientDataSet &ds = *list.cdsRecords;
        for (int r = 0; r < ds.RecordCount(); ++r) notes << ds.RowDisplayText(r, ds.FieldByName("TRANSNOTE").Index());
        return notes;
    }
};

// The editor that opens next: the text is typed and OK pressed ("Apply Updates?" answered Yes).
void TypeNoteAndSave(const QString &text)
{
    OnModal([text](QDialog &d) {
        auto &detail = dynamic_cast<TfmTransNoteDetail &>(d);
        EXPECT_TRUE(detail.btnOK->isEnabled());
        QTest::keyClicks(detail.ebTransNote, text);
        Answer(mrYes);
        detail.btnOK->click();
        return detail.result();
    });
}

} // namespace

TEST_F(TfmTransNoteDbTest, ANewNoteTakesTheListsTypeAndAtMost25Characters)
{
    AddNote(1, "Credit reason");
    TfmTransNote receipts(nullptr, true, 2, 2);
    EXPECT_EQ(receipts.windowTitle(), "Trans Note");
    EXPECT_TRUE(Notes(receipts).isEmpty());

    const QString note25 = "Paid by cheque at window1";
    ASSERT_EQ(note25.size(), 25);
    TypeNoteAndSave(note25 + "X");
    receipts.btnNew->click();
    EXPECT_EQ(Notes(receipts), QStringList{note25});
    EXPECT_EQ(Scalar("SELECT TRANSNOTETYPE FROM TRANSNOTE WHERE TRANSNOTE = :N", {{"N", note25}}).toInt(), 2);

    TfmTransNote credits(nullptr, true, 2, 1);
    EXPECT_EQ(Notes(credits), QStringList{"Credit reason"});
}

TEST_F(TfmTransNoteDbTest, BelowLevel2NotesAreOnlyReadAndNeitherAddedNorDeleted)
{
    AddNote(2, "Thank you");
    TfmTransNote list(nullptr, true, 1, 2);
    list.btnNew->click();
    list.btnDelete->click();
    EXPECT_EQ(ShownTexts(), (QStringList{PermissionDeniedText, PermissionDeniedText}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TRANSNOTE").toInt(), 1);

    OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmTransNoteDetail &>(d);
        EXPECT_FALSE(detail.btnOK->isEnabled());
        EXPECT_EQ(detail.ebTransNote->text(), "Thank you");
        return int(mrCancel);
    });
    list.btnEdit->click();
}

TEST_F(TfmTransNoteDbTest, AnEmptyNoteIsStoredAndADeletedNoteLeavesTheList)
{
    const int kept = AddNote(2, "Kept");
    TfmTransNote list(nullptr, true, 2, 2);
    OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmTransNoteDetail &>(d);
        Answer(mrYes);
        detail.btnOK->click();
        return detail.result();
    });
    list.btnNew->click();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TRANSNOTE WHERE TRANSNOTETYPE = 2 AND TRANSNOTE IS NULL").toInt(), 1);

    ASSERT_TRUE(list.cdsRecords->Locate("TRANSNOTEPK", TValue(kept)));
    Answer(mrYes);   // "Are you sure you wish to delete this record?"
    list.btnDelete->click();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TRANSNOTE WHERE TRANSNOTEPK = :K", {{"K", kept}}).toInt(), 0);
    EXPECT_EQ(list.cdsRecords->RecordCount(), 1);
}
