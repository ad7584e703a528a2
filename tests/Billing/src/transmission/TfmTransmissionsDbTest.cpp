// The transmission windows, headless: the detail window's copy from the receiver unit, its checks, the build and
// the save in one transaction; the list's date windows, rights, files and pick mode.

#include "TfmTransmissionDetail.h"
#include "TfmTransmissions.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "SQLQuery.h"
#include "DBControls.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TfmFileOptions.h"
#include "TfmReceiverDetail.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TransmissionFixture.h"
#include "TransmissionTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>

using namespace transmissionfixture;
using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;
using testsupport::TDbTest;

namespace {

// Each test starts with one patient, one coverage and two unsent claims, 11 and 12, each holding a
// single 99213 line for 100. The tests change these rows by SQL first and open a window
// afterwards, so that it reads the changed state.
class TTransmissionWindowsDbTest : public TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        // The windows take no connection argument, so this global has to point at the test's
        // connection before any of them is constructed.
        MainConnection = &Conn();
        Fix = std::make_unique<TTransmissionFixture>(Conn());
        // The receiver's password is stored encrypted from the start. The copy test relies on that
        // when it compares the raw column and then decrypts it back to PW1234.
        Fix->Base(EncryptValue("PW1234"));
        Fix->AddPatient(1, "Whitfield", "Margaret", "F", EncodeDate(1948, 3, 14));
        Fix->AddCoverage(1, 1, LakesidePK, SelfRelationship, "Whitfield", "Margaret", "W123");
        for (int key : {11, 12}) {
            Fix->AddClaim({.Key = key, .Coverage = 1, .Amount = 100}, 1);
            Fix->AddLine({.Key = 100 + key, .Claim = key, .ServiceDate = EncodeDate(2025, 3, 10),
                          .ProcedureID = "HC:99213", .Amount = 100, .LineItemType = 1, .CodeID = "99213"});
        }
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so the global does not keep pointing at a
        // connection whose test is over.
        MainConnection = nullptr;
        TDbTest::TearDown();
    }

    // Gives the first column of the first row, so a query without a WHERE is only meaningful here
    // for an aggregate or for a table known to hold one row.
    QVariant Scalar(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }

    // A new transmission's window with every value OK checks.
    std::unique_ptr<TfmTransmissionDetail> ReadyDetail(int level = 2)
    {
        // Key -1 asks for a new row, which is already in insert state when the constructor
        // returns, so the fields below can be set at once. Rights level 2 may save; level 1 is
        // refused on OK.
        auto dlg = std::make_unique<TfmTransmissionDetail>(nullptr, -1, ReceiverPK, level);
        TClientDataSet &t = *dlg->cdsTransmission;
        t.FieldByName("ISAVERSION").SetAsString("00401");
        t.FieldByName("USAGE").SetAsString("P");
        t.FieldByName("ACKREQUESTED").SetAsString("0");
        t.FieldByName("VERSIONCODE").SetAsString("004010X098A1");
        // The provider is looked up by its key and not by position. A key missing from the list
        // would give index -1, which OK rejects as no provider selected.
        dlg->cbdbBillingProvider->setCurrentIndex(dlg->cbdbBillingProvider->findData(BillingProviderPK));
        return dlg;
    }

    // Counts the links of all claims and transmissions together, so a resubmitted claim counts
    // once for each time it was sent.
    int Links() { return Scalar("SELECT COUNT(*) FROM PCLAIMTRANSMISSION").toInt(); }
    // A claim counts as sent once SUBMITDATE is filled; the links are not consulted.
    bool Sent(int claim)
    {
        return !Scalar("SELECT SUBMITDATE FROM PCLAIM WHERE PCLAIMPK=:K", {{"K", claim}}).isNull();
    }

    // A stored transmission of the receiver stamped at a given time.
    void AddTransmission(int key, TDateTime when)
    {
        // The control number is the key padded to nine digits, so key 7 gives 000000007. No claim
        // links are added, which is enough for the list tests but would make file creation refuse
        // the row.
        Conn().ExecSQL("INSERT INTO TRANSMISSION (TRANSMISSIONPK, RECEIVERUNITPK, INT_GROUP_TIME, TRANSCONTROLNO, "
                       "ELEMENTSEPARATOR, SEGMENTTERMINATOR, DELIMITER, ISAVERSION, GROUPCONTROLNO, SEGMENTCOUNT, "
                       "TRANSCONTENT, VERSIONCODE, USENPI, ADDSSN) VALUES (:K, 1, :T, :C, '*', '~', ':', '00401', '1', "
                       "1, :B, '004010X098A1', 'T', 'F')",
                       {{"K", key}, {"T", DateTimeValue(when)}, {"C", QString::number(key).rightJustified(9, '0')},
                        {"B", [] {
                             // The content has to be written through AppendSegmentRecord, one call
                             // for each segment, because the column holds segment records and not
                             // plain text.
                             QByteArray b;
                             AppendSegmentRecord(b, "ST*837*0001~");
                             AppendSegmentRecord(b, "SE*2*0001~");
                             return b;
                         }()}});
    }

    // Keys come back in the dataset's own order, so callers can check the sorting too. The walk
    // leaves the cursor at the end of the dataset, not on the row that was current.
    QList<int> Listed(TfmTransmissions &list)
    {
        QList<int> keys;
        TClientDataSet &ds = *list.cdsTransmission;
        for (ds.First(); !ds.Eof(); ds.Next()) keys << ds.FieldByName("TRANSMISSIONPK").AsInteger();
        return keys;
    }

    // Held by pointer because it is built on the connection, which is used only after the base
    // SetUp has run.
    std::unique_ptr<TTransmissionFixture> Fix;
};

} // namespace

TEST_F(TTransmissionWindowsDbTest, NewTransmissionCopiesTheReceiverUnitAndKeepsISA04Encrypted)
{
    // The professional unit names only its billing provider; the institutional one its usage and acknowledgement.
    Conn().ExecSQL("UPDATE RECEIVERUNIT SET BILLINGPROVIDERPK=:B WHERE RECEIVERUNITPK=:U",
                   {{"B", BillingProviderPK}, {"U", ProfessionalUnitPK}});
    // Values that differ from the professional unit's open ones, so that switching units further
    // down shows whether they were really copied.
    Conn().ExecSQL("UPDATE RECEIVERUNIT SET USAGE='T', ACKREQUESTED='1' WHERE RECEIVERUNITPK=:U", {{"U", InstitutionalUnitPK}});
    TfmTransmissionDetail dlg(nullptr, -1, ReceiverPK, 2);
    EXPECT_TRUE(dlg.NewRecord());
    TClientDataSet &t = *dlg.cdsTransmission;
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.FieldByName("RECEIVERUNITPK").AsInteger(), ProfessionalUnitPK);
    EXPECT_EQ(t.FieldByName("SENDERID").AsString(), "DEMOSC");
    EXPECT_EQ(t.FieldByName("CONTROLSTANDARDSID").AsString(), "U");
    EXPECT_EQ(t.FieldByName("SENDERUNITCODE").AsString(), "DEMOSC");
    EXPECT_EQ(t.FieldByName("GROUPCONTROLNO").AsString(), "1");
    // Copied as stored: still encrypted, and not shown.
    EXPECT_EQ(t.FieldByName("SECURITYINFO").AsString(),
              Scalar("SELECT SECURITYINFO FROM RECEIVER WHERE RECEIVERPK=1").toString());
    // The field compares equal to the stored column and also decrypts to the plain password, which
    // rules out both a decrypted copy and a second encryption.
    EXPECT_EQ(DecryptValue(t.FieldByName("SECURITYINFO").AsString()), "PW1234");
    EXPECT_TRUE(dlg.ebdbSecuritynfo->text().isEmpty());
    // The unit's version id and the standards version it belongs to; the claim kind the unit takes; its billing
    // provider. Usage and acknowledgement the unit leaves open are the user's to choose.
    EXPECT_EQ(t.FieldByName("VERSIONCODE").AsString(), "004010X098A1");
    EXPECT_EQ(t.FieldByName("ISAVERSION").AsString(), "00401");
    EXPECT_TRUE(dlg.rbProfessional->isChecked());
    EXPECT_EQ(dlg.cbdbBillingProvider->currentData().toInt(), BillingProviderPK);
    for (const char *column : {"USAGE", "ACKREQUESTED"}) EXPECT_TRUE(t.FieldByName(column).IsNull()) << column;
    const TDateTime stamp = t.FieldByName("INT_GROUP_TIME").AsDateTime();
    EXPECT_TRUE(SameDate(stamp, Date()));
    int h, m, s, ms;
    DecodeTime(stamp, h, m, s, ms);
    // Neither part can be negative, so a zero sum proves both are zero: the stamp is cut to the
    // whole minute.
    EXPECT_EQ(s + ms, 0);

    // Another unit chosen while the row is new: its codes are copied.
    t.FieldByName("RECEIVERUNITPK").SetAsInteger(InstitutionalUnitPK);
    // Setting the key field is all it takes: the lookup dataset, the edit and the copied codes
    // follow from the field change, without any call to a handler.
    EXPECT_EQ(dlg.cdsReceiverUnit->FieldByName("RECEIVERUNITCODE").AsString(), "CH01I");
    EXPECT_EQ(dlg.ebdbReceivingUnit->text(), "CH01I");
    EXPECT_EQ(t.FieldByName("VERSIONCODE").AsString(), "005010X223A2");
    EXPECT_EQ(t.FieldByName("ISAVERSION").AsString(), "00501");
    EXPECT_EQ(t.FieldByName("CONTROLSTANDARDSID").AsString(), "^");
    EXPECT_TRUE(dlg.rbInstitutional->isChecked());
    EXPECT_EQ(t.FieldByName("USAGE").AsString(), "T");
    EXPECT_EQ(t.FieldByName("ACKREQUESTED").AsString(), "1");
    // The row stores the codes T and 1, while the combo boxes show the matching descriptions.
    EXPECT_EQ(dlg.cbdbUsage->currentText(), "Test Data");
    EXPECT_EQ(dlg.cbdbAckRequested->currentText(), "Requested");
    // The display names of the units.
    EXPECT_EQ(dlg.cbdbReceiver->currentText(), "Clearinghouse A: Institutional (5010, June 2010)");
    EXPECT_EQ(dlg.cbdbReceiver->itemText(0), "Clearinghouse A: Professional (4010)");
}

TEST_F(TTransmissionWindowsDbTest, OKChecksRightsValuesAndSeparators)
{
    // The values are all valid here, so only the rights level can be the cause of the refusal.
    auto low = ReadyDetail(1);
    low->btnOK->click();
    EXPECT_EQ(ShownTexts().last(), PermissionDeniedText);

    // Each case spoils one field of an otherwise valid row, so the message can only come from that
    // field. Blanks count as no acknowledgement. The component separator may be neither a letter
    // nor the asterisk that already separates the elements.
    const struct { const char *Column; QString Value; QString Message; } cases[] = {
        {"ISAVERSION", QString(), "You must enter a Standards Version."},
        {"ACKREQUESTED", "  ", "You indicater if an Acknowledgement is requested."},
        {"DELIMITER", "A", ComponentSeparatorText},
        {"DELIMITER", "*", ComponentSeparatorText},
        {"INT_GROUP_TIME", QString(), "You must enter the Date && Time of the interchange."},
    };
    for (const auto &c : cases) {
        auto dlg = ReadyDetail();
        TField &f = dlg->cdsTransmission->FieldByName(c.Column);
        // A default QString is null and clears the field, whereas two blanks are not null and are
        // stored as they are. This keeps a missing value and a blank one apart in the table above.
        c.Value.isNull() ? f.Clear() : f.SetAsString(c.Value);
        dlg->btnOK->click();
        EXPECT_EQ(ShownTexts().last(), c.Message) << c.Column;
        // ReadyDetail does not show the window, so it is the result that carries this check: a
        // refused OK must not end the dialog with mrOk.
        EXPECT_TRUE(dlg->isVisible() || dlg->result() != mrOk);
    }
    auto noProvider = ReadyDetail();
    noProvider->cbdbBillingProvider->setCurrentIndex(-1);
    noProvider->btnOK->click();
    EXPECT_EQ(ShownTexts().last(), "You must select a Billing Provider.");
    // One count at the end covers every refusal above, since all of them worked on the same
    // database.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TRANSMISSION").toInt(), 0);
}

TEST_F(TTransmissionWindowsDbTest, OKSavesRowStampsAndLinksTogether)
{
    auto dlg = ReadyDetail();
    Answer(mrNo);   // "Apply Updates?": nothing is saved, the window stays
    // The build runs before the question is asked. Answering No drops nothing from the builder, so
    // its stamps and links for claims 11 and 12 can be handed to the save below.
    dlg->btnOK->click();
    EXPECT_EQ(ShownTexts().last(), ApplyUpdatesText);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TRANSMISSION").toInt(), 0);
    EXPECT_EQ(Links(), 0);
    EXPECT_FALSE(Sent(11));

    // Meanwhile another build sent claim 12: the save is refused whole and says which claim was taken.
    Conn().ExecSQL("UPDATE PCLAIM SET SUBMITDATE=:D WHERE PCLAIMPK=12", {{"D", DateTimeValue(EncodeDate(2025, 3, 1))}});
    // These links were built while claim 12 was still unsent, so they are stale by now. Claim 11
    // could have been saved, yet it must stay unsent too, because stamps, links and row succeed or
    // fail together.
    EXPECT_FALSE(dlg->SaveTransmission(dlg->Builder()->Stamps(), dlg->Builder()->Links()));
    EXPECT_EQ(ShownTexts().last(), ClaimsTakenText({12}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TRANSMISSION").toInt(), 0);
    EXPECT_EQ(Links(), 0);
    EXPECT_FALSE(Sent(11));
    // The row has to remain a pending insert after the failed save, or the next OK would have
    // nothing to insert.
    EXPECT_EQ(dlg->cdsTransmission->UpdateStatus(), usInserted);

    // The next OK builds afresh from what is still unsent and saves it; no link is stored twice. The bar and the
    // status show the build done.
    Answer(mrYes);
    dlg->btnOK->click();
    EXPECT_EQ(dlg->spClaims->text(), "Built 1 claim(s) in 1 transaction set(s)");
    EXPECT_EQ(dlg->psClaimProcessing->value(), dlg->psClaimProcessing->maximum());
    // The maximum is one because claim 12 now has a submit date and is left out of the fresh
    // build.
    EXPECT_EQ(dlg->psClaimProcessing->value(), 1);
    EXPECT_EQ(dlg->result(), mrOk);
    // No WHERE is needed: the refused attempts left no row, so this save's row is the only one.
    const int key = Scalar("SELECT TRANSMISSIONPK FROM TRANSMISSION").toInt();
    EXPECT_GT(key, 0);
    const TDataRow row = ReadTransmission(Conn(), key);
    // The control number is derived from the new key, padded with zeros to nine digits.
    EXPECT_EQ(row.Text("TRANSCONTROLNO"), QString::number(key).rightJustified(9, '0'));
    EXPECT_EQ(row.Int("SEGMENTCOUNT"), 1);
    EXPECT_EQ(row.Text("USENPI"), "T");
    EXPECT_EQ(row.Text("ADDSSN"), "F");
    EXPECT_EQ(row.Bytes("TRANSCONTENT"), dlg->Builder()->Content());
    EXPECT_EQ(Links(), 1);
    EXPECT_EQ(Scalar("SELECT STSECTLNO FROM PCLAIMTRANSMISSION WHERE PCLAIMPK=11").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT TRANSTYPE FROM PCLAIMTRANSMISSION WHERE PCLAIMPK=11").toString(), "CH");
    EXPECT_TRUE(Sent(11));
    TSQLQuery submitted(Conn());
    submitted.SetSQL("SELECT SUBMITDATE FROM PCLAIM WHERE PCLAIMPK=11");
    submitted.Open();
    // Dates are counted in days, so the tolerance of 1e-6 is about 0.09 seconds. The claim carries
    // the interchange's own time, not the moment of saving.
    EXPECT_NEAR(submitted.FieldByName("SUBMITDATE").AsDateTime(), row.Date("INT_GROUP_TIME"), 1e-6);

    // Edit/Resubmit: the same claims again, the key and control number kept, a further link per claim.
    TfmTransmissionDetail again(nullptr, key, ReceiverPK, 2);
    // Claim 11 already has a submit date, but opening the stored key takes it again because it
    // belongs to this transmission.
    EXPECT_FALSE(again.NewRecord());
    again.cbdbBillingProvider->setCurrentIndex(again.cbdbBillingProvider->findData(BillingProviderPK));
    Answer(mrYes);
    again.btnOK->click();
    EXPECT_EQ(again.result(), mrOk);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TRANSMISSION").toInt(), 1);
    // One link from the first save and one from the resubmission, both for claim 11. Claim 12 is
    // still not linked.
    EXPECT_EQ(Links(), 2);
}

TEST_F(TTransmissionWindowsDbTest, ClosingWithoutSaveAsksFirst)
{
    auto dlg = ReadyDetail();
    // Shown without a modal loop, so the test goes on running and can check visibility after each
    // way of closing.
    dlg->show();
    Answer(mrNo);
    dlg->btnCancel->click();
    EXPECT_EQ(ShownTexts().last(), DiscardChangesText);
    EXPECT_TRUE(dlg->isVisible());
    Answer(mrYes);
    dlg->close();   // the title bar's button
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(TTransmissionWindowsDbTest, ChosenClaimsOnly)
{
    // An office claim without an admission date shows its date of service, never 1899.
    Conn().ExecSQL("UPDATE PCLAIM SET ADMITDATE = NULL WHERE PCLAIMPK = 12");
    // The added 0.25 is six in the morning. The expected value is the bare date, so the time of
    // day must not disturb the column.
    Conn().ExecSQL("UPDATE SERVICEPCLAIM SET SERVICEDATE = :D WHERE PCLAIMPK = 12",
                   {{"D", DateTimeValue(EncodeDate(2025, 3, 4) + 0.25)}});
    auto dlg = ReadyDetail();
    dlg->rbProfessional->setChecked(true);
    dlg->btnSelectClick();
    ASSERT_TRUE(dlg->Claims());
    EXPECT_EQ(dlg->gTransmission->RecordCount(), 2);
    const QAbstractItemModel &claims = *dlg->gTransmission->SourceModel();
    QDate officeServed;
    // The row is found by its key column, so this check does not depend on the sort order.
    for (int r = 0; r < claims.rowCount(); ++r)
        if (claims.index(r, TClaimsDataSource::colPK).data().toInt() == 12)
            officeServed = claims.index(r, TClaimsDataSource::colDOS).data().toDate();
    EXPECT_EQ(officeServed, QDate(2025, 3, 4));
    EXPECT_EQ(dlg->GetIncludedClaimKeys(), "");   // nothing included after Select
    // The same command works as a toggle: with nothing included it includes every row, and with
    // all rows included it clears them.
    dlg->ppmiIncludeAllClick();
    EXPECT_EQ(dlg->GetIncludedClaimKeys(), "11,12");
    dlg->ppmiIncludeAllClick();
    EXPECT_EQ(dlg->GetIncludedClaimKeys(), "");
    // The argument is a row index counted from zero, so 1 is the second row, claim 12.
    dlg->ToggleInclude(1);
    EXPECT_EQ(dlg->GetIncludedClaimKeys(), "12");

    // With the box cleared, the build takes only the included claims. Claim 11 is just as unsent
    // but must stay out.
    dlg->ckbAll->setChecked(false);
    Answer(mrYes);
    dlg->btnOK->click();
    EXPECT_EQ(Links(), 1);
    EXPECT_TRUE(Sent(12));
    EXPECT_FALSE(Sent(11));

    // Nothing chosen: the two messages, nothing read.
    auto none = ReadyDetail();
    none->ckbAll->setChecked(false);
    none->btnOK->click();
    // The list of shown texts grows through the whole test, so only its last two entries belong to
    // this click.
    EXPECT_EQ(ShownTexts().mid(ShownTexts().size() - 2),
              QStringList({"No Claims Selected.", "There are no items to be transmitted to the selected."}));
}

// A date range runs to the end of its To day, once: a claim admitted at 23:59 on it is listed, one admitted at
// midnight after it is not.
TEST_F(TTransmissionWindowsDbTest, SelectByDateRangeRunsToTheEndOfTheToDay)
{
    // The two admissions lie one minute apart on either side of the limit. An end taken as
    // midnight at the start of 31 March would lose claim 11; an end that includes 1 April would
    // let claim 12 in.
    Conn().ExecSQL("UPDATE PCLAIM SET ADMITDATE=:D WHERE PCLAIMPK=11",
                   {{"D", DateTimeValue(EncodeDateTime(2025, 3, 31, 23, 59, 0, 0))}});
    Conn().ExecSQL("UPDATE PCLAIM SET ADMITDATE=:D WHERE PCLAIMPK=12", {{"D", DateTimeValue(EncodeDate(2025, 4, 1))}});
    auto dlg = ReadyDetail();
    dlg->rbProfessional->setChecked(true);
    dlg->ckbAll->setChecked(false);
    // Setting a check box or combo box from code does not emit clicked() or activated(), so the
    // handlers are called by hand, here and after the filter choice.
    dlg->ckbAllClick();
    dlg->cbFilter->setCurrentIndex(3);
    dlg->UpdateDateRangeControls();
    dlg->dtFrom->setDate(QDate(2025, 3, 1));
    dlg->dtTo->setDate(QDate(2025, 3, 31));
    dlg->btnSelectClick();
    ASSERT_TRUE(dlg->Claims());
    // An assertion that stops the test, because the next line reads the first claim and needs it
    // to exist.
    ASSERT_EQ(dlg->Claims()->Count(), 1);
    EXPECT_EQ(dlg->Claims()->Claims(0)->PClaimPK(), 11);
}

// A 5010 interchange: ISA11 becomes the repetition separator, the group and the sets name the unit's version, and
// an interchange version that is not the unit's is refused.
TEST_F(TTransmissionWindowsDbTest, A5010TransmissionTakesTheRepetitionSeparatorAndTheUnitsVersion)
{
    auto dlg = ReadyDetail();
    TClientDataSet &t = *dlg->cdsTransmission;
    EXPECT_EQ(t.FieldByName("CONTROLSTANDARDSID").AsString(), "U");
    // The separator follows the interchange version in both directions: 00501 gives the caret and
    // 00401 brings back the U.
    t.FieldByName("ISAVERSION").SetAsString("00501");
    EXPECT_EQ(t.FieldByName("CONTROLSTANDARDSID").AsString(), "^");
    t.FieldByName("ISAVERSION").SetAsString("00401");
    EXPECT_EQ(t.FieldByName("CONTROLSTANDARDSID").AsString(), "U");

    // The first unit sends 4010 professional claims.
    t.FieldByName("ISAVERSION").SetAsString("00501");
    dlg->btnOK->click();
    EXPECT_EQ(ShownTexts().last(), "The receiver unit sends 004010X098A1 claims: choose the Standards Version 04010.");
    EXPECT_EQ(Links(), 0);

    // Choosing the 5010 unit replaces the version code that caused the refusal, so the same window
    // can now build both claims.
    t.FieldByName("RECEIVERUNITPK").SetAsInteger(Professional5010UnitPK);
    t.FieldByName("ISAVERSION").SetAsString("00501");
    Answer(mrYes);
    dlg->btnOK->click();
    EXPECT_EQ(Links(), 2);
    const TDataRow row = ReadTransmission(Conn(), Scalar("SELECT MAX(TRANSMISSIONPK) FROM TRANSMISSION").toInt());
    EXPECT_EQ(row.Text("VERSIONCODE"), "005010X222A1");
    EXPECT_EQ(row.Text("CONTROLSTANDARDSID"), "^");
    TInterchangeFile file(row);
    // ISA11 and ISA12 are neighbours, so this one fragment checks the repetition separator and the
    // interchange version together.
    EXPECT_TRUE(file.GetISASegment().contains("*^*00501*"));
    EXPECT_EQ(SegmentRecords(row.Bytes("TRANSCONTENT")).front(), "ST*837*0001*005010X222A1~");
}

// A claim its guide refuses stops the build with the claim's name and what it lacks; nothing of the batch is saved.
// One service on two claims of a batch is told before the build, naming the claims; the user may stop there.
TEST_F(TTransmissionWindowsDbTest, AServiceOnTwoClaimsOfTheBatchIsToldBeforeTheBuild)
{
    Conn().ExecSQL("UPDATE SERVICEPCLAIM SET SERVICEEVENTPK=111 WHERE PCLAIMPK=12");
    auto dlg = ReadyDetail();
    // A single answer is enough: No to the shared service question ends the click before any
    // build, so the question about applying updates is not reached.
    Answer(mrNo);
    dlg->btnOK->click();
    EXPECT_EQ(ShownTexts().last(), "A service is on more than one claim of this transmission:\n"
                                   "99213 Line code: claims 11, 12\n\nBuild the transmission anyway?");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TRANSMISSION").toInt(), 0);
    EXPECT_NE(dlg->result(), mrOk);
    // Told, the user may still send both (a replacement claim beside the original, say).
    Answer(mrYes);
    Answer(mrYes);   // "Apply Updates?"
    dlg->btnOK->click();
    EXPECT_EQ(dlg->result(), mrOk);
    EXPECT_EQ(Links(), 2);
}

TEST_F(TTransmissionWindowsDbTest, ARefusedClaimSavesNothingOfTheBatch)
{
    // Only claim 12 is incomplete. Claim 11 could be built alone, which makes its unsent state
    // below the proof that the batch is not saved in part. No answer is queued, because the build
    // stops before the save question.
    Conn().ExecSQL("UPDATE PCLAIM SET INFORELEASECODE=NULL WHERE PCLAIMPK=12");
    auto dlg = ReadyDetail();
    dlg->btnOK->click();
    EXPECT_EQ(ShownTexts().last(),
              "Claim 12 (Whitfield, Margaret) cannot be transmitted: it has no release of information code.");
    EXPECT_EQ(dlg->spClaims->text(), "The transmission was not built.");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TRANSMISSION").toInt(), 0);
    EXPECT_EQ(Links(), 0);
    EXPECT_FALSE(Sent(11));
    EXPECT_NE(dlg->result(), mrOk);
}

TEST_F(TTransmissionWindowsDbTest, SecondaryProceduresShowTheirCodes)
{
    TfmTransmissionDetail dlg(nullptr, -1, ReceiverPK, 2);
    // Each element after HI is a qualifier and a code joined by a colon. The qualifier is dropped
    // and a point goes after the second digit, so BQ:0123 shows as 01.23. Rows without a code stay
    // empty.
    dlg.ShowSecondaryProcedures("HI*BQ:0123*BQ:4701~");
    EXPECT_EQ(dlg.erICD9[0]->text(1), "01.23");
    EXPECT_EQ(dlg.erICD9[1]->text(1), "47.01");
    EXPECT_EQ(dlg.erICD9[2]->text(1), "");
}

TEST_F(TTransmissionWindowsDbTest, ListShowsTheFilterWindowEndInclusive)
{
    // With these dates a row is listed when its stamp is later than 1 March 00:00 and not later
    // than 11 March 00:00.
    const TDateTime from = EncodeDate(2025, 3, 1), to = EncodeDate(2025, 3, 10);
    AddTransmission(1, from);                 // exactly the start: not listed
    AddTransmission(2, from + 0.5);
    AddTransmission(3, to + 1);               // exactly the end (the To day plus 24 hours): listed
    // One minute is 1/1440 of a day, so this row lies just past the inclusive end.
    AddTransmission(4, to + 1 + 1.0 / 1440);
    TfmTransmissions list(nullptr, 2, 1);
    list.cbFilter->setCurrentIndex(5);
    list.cbFilterChange();
    EXPECT_TRUE(list.dtFrom->isEnabled() && list.btnSelect->isEnabled());
    list.dtFrom->setDate(ToQDate(from));
    list.dtTo->setDate(ToQDate(to));
    list.btnSelectClick();
    EXPECT_EQ(Listed(list), QList<int>({3, 2}));   // newest first
    // A To date before the From date is not an error; it simply matches nothing.
    list.dtTo->setDate(ToQDate(from - 1));
    list.btnSelectClick();
    EXPECT_TRUE(Listed(list).isEmpty());

    list.cbFilter->setCurrentIndex(0);
    list.cbFilterChange();
    EXPECT_FALSE(list.dtFrom->isEnabled());
    TDateTime start, end;
    list.FilterWindow(start, end);
    // The first filter reaches from seven days back to the end of today, hence the added day. The
    // tolerance only absorbs floating point rounding.
    EXPECT_NEAR(start, Date() - 7, 1e-9);
    EXPECT_NEAR(end, Date() + 1, 1e-9);
}

TEST_F(TTransmissionWindowsDbTest, ListRightsDeleteAndPickMode)
{
    // Stamped today, so that the windows below list it without any filter being set.
    AddTransmission(7, Date());
    {
        TfmTransmissions list(nullptr, 1, 0);
        list.btnNewClick();
        list.btnDeleteClick();
        list.miCreateFileClick();
        list.btnReportClick();
        // Exactly four texts for four actions: each one is refused once, and none goes on to ask
        // or open anything.
        EXPECT_EQ(ShownTexts(), QStringList(4, PermissionDeniedText));
        EXPECT_EQ(Listed(list), QList<int>{7});
    }
    // Pick mode: OK gives the focused key; Cancel gives -1.
    OnModal([](QDialog &d) {
        static_cast<TfmTransmissions &>(d).btnOK->click();
        return mrOk;
    });
    EXPECT_EQ(ShowTransmissions(false, 2, 1), 7);
    OnModal([](QDialog &d) {
        auto &list = static_cast<TfmTransmissions &>(d);
        EXPECT_EQ(list.btnClose->text(), "&Cancel");
        list.btnClose->click();
        return mrCancel;
    });
    EXPECT_EQ(ShowTransmissions(false, 2, 1), -1);

    TfmTransmissions list(nullptr, 2, 1);
    Answer(mrYes);
    // The only row is the focused one, so the delete needs no selection first.
    list.btnDeleteClick();
    EXPECT_EQ(ShownTexts().last(), ConfirmDeleteText);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM TRANSMISSION").toInt(), 0);
}

TEST_F(TTransmissionWindowsDbTest, CreateFileWritesTheSameBytesEachTimeAndRefusesWhatNoPayerAccepts)
{
    // The two claims built as the detail window builds them, stored with the receiver's ids.
    TTransmissionBuilder builder(Conn(), ReadReceiverUnit(Conn(), ProfessionalUnitPK));
    // Six in the morning today. The same time is passed to StoreTransmission below, so the stored
    // row agrees with what the builder wrote.
    builder.Options.IntGroupTime = Date() + 0.25;
    builder.Options.Usage = "P";
    builder.OpenClaims({.ReceiverPK = ReceiverPK, .X12Type = 0, .BillingProviderPK = BillingProviderPK,
                        .AllUnsent = true});
    builder.Build();
    // Key 42 reappears in the file as control number 000000042 in the closing IEA segment.
    transmissiontest::StoreTransmission(Conn(), builder, 42, ProfessionalUnitPK, "00401", "004010X098A1",
                                        Date() + 0.25);
    // The links are needed as well as the content: a transmission without claims is refused, as
    // the last refusal case shows.
    SaveClaimLinks(Conn(), 42, builder.Links());
    TfmTransmissions list(nullptr, 2, 1);
    const QString dir = transmissiontest::OutputDir();
    const auto createFile = [&](const QString &name) {
        // Registered anew for each round and before the menu action, which opens the options
        // dialog and waits for it.
        OnModal([&](QDialog &d) {
            auto &options = static_cast<TfmFileOptions &>(d);
            options.ebFileDir->setText(dir);
            options.ebFileName->setText(name);
            options.ckbLineBreaks->setChecked(true);
            options.btnOK->click();
            return mrOk;
        });
        list.miCreateFileClick();
    };
    // Both rounds use the same name. The second must replace the file and not append to it, or the
    // size read afterwards would not match both messages.
    for (int round = 0; round < 2; ++round) createFile("list-create-file.txt");
    const QString path = dir + "/list-create-file.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(ShownTexts(), QStringList(2, QString("%1 bytes written to %2").arg(bytes.size()).arg(path)));
    EXPECT_TRUE(bytes.startsWith("ISA*00*"));
    // The ids are padded with blanks to 15 characters: DEMOSC gets nine and CH01 gets eleven.
    EXPECT_TRUE(bytes.contains("*ZZ*DEMOSC         *ZZ*CH01           *"));
    EXPECT_TRUE(bytes.contains("~\r\nCLM*11*100.00*"));
    // One transaction set in group 1, then one group in the interchange. The line break option
    // puts a break after every segment, the last one included.
    EXPECT_TRUE(bytes.endsWith("~\r\nGE*1*1~\r\nIEA*1*000000042~\r\n"));
    EXPECT_EQ(list.ViewFolder(), QFileInfo(path).absolutePath());
    // A second write of the same transmission gives the same bytes.
    qint64 count = 0;
    // Written under another name, so the comparison is with a newly created file and not with the
    // one already read.
    const QString again = testsupport::TempDir() + "/again.txt";
    ASSERT_TRUE(list.WriteTransmissionFile(again, true, count));
    QFile rewritten(again);
    rewritten.open(QIODevice::ReadOnly);
    EXPECT_EQ(rewritten.readAll(), bytes);

    // An interchange without its parties' ids or control number, or without a claim, is refused and not written.
    const struct
    {
        // The statements have no WHERE because transmission 42 is the only row. NULL and a single
        // blank are both used, since each must count as empty, and one message names all the empty
        // parts.
        const char *Change, *Message;
    } refusals[] = {
        {"UPDATE TRANSMISSION SET SENDERID=NULL, RECEIVERIDQUALIFIER=' '",
         "The interchange cannot be written: its sender id (ISA06), receiver id qualifier (ISA07) are empty. Enter "
         "them in the transmission's detail."},
        {"UPDATE TRANSMISSION SET TRANSCONTROLNO=''",
         "The interchange cannot be written: its control number (ISA13) is empty. Enter it in the transmission's "
         "detail."},
        {"DELETE FROM PCLAIMTRANSMISSION",
         "The interchange cannot be written: the transmission holds no claims. Build it with its claims first."},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.Change);
        // Each change is made inside a transaction that is rolled back at the end of the round, so
        // every case starts from the intact transmission and shows its own message.
        Conn().StartTransaction();
        Conn().ExecSQL(r.Change);
        // Opened after the change, because a list opened earlier would still hold the old row.
        TfmTransmissions refused(nullptr, 2, 1);
        const QString name = testsupport::TempDir() + "/refused.txt";
        // A file left over from before would make the check that nothing was written fail for the
        // wrong reason.
        QFile::remove(name);
        EXPECT_FALSE(refused.WriteTransmissionFile(name, true, count));
        EXPECT_EQ(ShownTexts().last(), r.Message);
        EXPECT_FALSE(QFile::exists(name));
        Conn().Rollback();
    }
}
