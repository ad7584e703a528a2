// The EDI receiver windows, headless: receiver and unit dialogs, the receivers list, the payer links window.

#include "TfmInsuranceReceiver.h"
#include "TfmReceiverDetail.h"
#include "TfmReceiverUnitDetail.h"
#include "TfmReceivers.h"

#include "MainConnectionDbTest.h"

#include "CommonRoutines.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "TDataServices.h"
#include "TestDatabase.h"
#include "DataSetModel.h"
#include "TDBGrid.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::TDbTest;

namespace {

class TReceiversDbTest : public TMainConnectionDbTest
{
protected:
    void Exec(const QString &sql, const TParamValues &params = {}) { Conn().ExecSQL(sql, params); }

    // A receiver with every value the save checks; its ISA04 encrypted.
    int AddReceiver(const QString &name)
    {
        return Scalar("INSERT INTO RECEIVER (IDCODE, RECEIVERNAME, IDCODEQUALIFIER, ENTITYIDCODE, ENTITYTYPEQUALIFIER, "
                      "AUTHINFOQUALIFIER, SECURITYINFOQUALIFIER, SECURITYINFO, SENDERIDQUALIFIER, SENDERID, "
                      "RECEIVERIDQUALIFIER, RECEIVERID, STANDARDSID, ISAVERSION, ELEMENTSEPARATOR, SEGMENTTERMINATOR, "
                      "DELIMITER) VALUES ('CH01', :N, '46', '40', '2', '00', '03', :S, 'ZZ', 'VDSC', 'ZZ', 'CH01', 'U', "
                      "'00501', '*', '~', ':') RETURNING RECEIVERPK",
                      {{"N", name}, {"S", EncryptValue("SECRET1")}})
            .toInt();
    }
    int AddUnit(int receiverPK, const QString &receiverCode, const QString &version)
    {
        return Scalar("INSERT INTO RECEIVERUNIT (RECEIVERPK, FIDCODE, SENDERUNITCODE, RECEIVERUNITCODE, RESPONSIBLEAGENCY, "
                      "VERSIONCODE) VALUES (:R, 'HC', 'SEND01', :C, 'X', :V) RETURNING RECEIVERUNITPK",
                      {{"R", receiverPK}, {"C", receiverCode}, {"V", version}})
            .toInt();
    }
    QString ReceiverColumn(int pk, const QString &column)
    {
        return Scalar(QString("SELECT %1 FROM RECEIVER WHERE RECEIVERPK = :K").arg(column), {{"K", pk}}).toString();
    }

    static void Edit(QDialog &d, const QString &field, const QString &text)
    {
        auto *edit = d.findChild<QLineEdit *>("ed" + field);
        ASSERT_TRUE(edit) << field.toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, text);   // as the user types
    }
    static void Pick(QDialog &d, const QString &field, const QString &stored)
    {
        auto *combo = d.findChild<QComboBox *>("cb" + field);
        ASSERT_TRUE(combo) << field.toStdString();
        if (stored.isNull()) {   // the user clears the choice
            QTest::keyClick(combo, Qt::Key_Delete);
            return;
        }
        const int index = stored.isEmpty() ? combo->findText(QString()) : combo->findData(stored);
        combo->setCurrentIndex(index);
        emit combo->activated(index);   // as the user chooses
    }
    // The user picks the receiver of that key in the receivers list and presses OK.
    static std::function<int(QDialog &)> PickInList(int receiverPK)
    {
        return [receiverPK](QDialog &d) {
            auto &list = dynamic_cast<TfmReceivers &>(d);
            EXPECT_TRUE(list.cdsRecords->Locate("RECEIVERPK", TValue(receiverPK)));
            list.btnOKClick();
            return list.result();
        };
    }
};

} // namespace

TEST_F(TReceiversDbTest, NewReceiverChecksItsEntriesInOrderAndStoresIsa04Encrypted)
{
    TfmReceiverDetail d(nullptr, -1, false);
    EXPECT_EQ(d.windowTitle(), "Edti Receiver Detail");
    TClientDataSet &r = *d.cdsRecord;
    EXPECT_EQ(r.State(), dsInsert);
    for (auto [field, value] : {std::pair{"IDCODEQUALIFIER", "46"}, {"ENTITYIDCODE", "40"}, {"ENTITYTYPEQUALIFIER", "2"},
                                {"SBIDCODEQUALIFIER", "46"}, {"SBENTITYIDCODE", "41"}, {"STANDARDSID", "U"}})
        EXPECT_EQ(r.FieldByName(field).AsString(), value) << field;
    EXPECT_EQ(d.findChild<QComboBox *>("cbENTITYIDCODE")->currentText(), "Receiver");

    // take the defaults away again, so that every check shows
    Pick(d, "IDCODEQUALIFIER", QString());
    Pick(d, "ENTITYIDCODE", QString());
    Pick(d, "ENTITYTYPEQUALIFIER", "");   // the list's empty entry
    Pick(d, "STANDARDSID", QString());
    EXPECT_TRUE(r.FieldByName("ENTITYTYPEQUALIFIER").IsNull());

    struct { std::function<void()> Fill; const char *Message; } steps[] = {
        {[&] { Edit(d, "IDCODE", "CH01"); }, "You must enter an ID Code."},
        {[&] { Edit(d, "RECEIVERNAME", "Clearinghouse A"); }, "You must enter a Description."},
        {[&] { Pick(d, "IDCODEQUALIFIER", "46"); }, "You must enter an ID Code Qualifier."},
        {[&] { Pick(d, "ENTITYIDCODE", "40"); }, "You must enter an Entity Code."},
        {[&] { Pick(d, "ENTITYTYPEQUALIFIER", "2"); }, "You must select an Entity Type Qualifier."},
        {[&] { Pick(d, "AUTHINFOQUALIFIER", "00"); }, "You must select an Authorisation Info Qualifier."},
        {[&] { Pick(d, "SECURITYINFOQUALIFIER", "03"); }, "You must select a Security Info Qualifier."},
        {[&] { Pick(d, "SENDERIDQUALIFIER", "ZZ"); }, "You must select a Sender ID Qualifier."},
        {[&] { Edit(d, "SENDERID", "VDSC0001"); }, "You must enter a Sender ID."},
        {[&] { Pick(d, "RECEIVERIDQUALIFIER", "30"); }, "You must select a Receiver ID Qualifier."},
        {[&] { Edit(d, "RECEIVERID", "CH01"); }, "You must enter a Receiver ID."},
        {[&] { Pick(d, "STANDARDSID", "U"); }, "You must select a Standars ID."},
        {[&] { Edit(d, "ISAVERSION", "00501"); }, "You must enter a Standards Version."},
        {[&] { Pick(d, "ELEMENTSEPARATOR", "*"); }, "You must select an Element Separator."},
        {[&] { Pick(d, "SEGMENTTERMINATOR", "~"); }, "You must select a Segement Terminator."},
        {[&] { Pick(d, "DELIMITER", "|"); }, "You must select a Component Element Separator."},
    };
    QStringList expected;
    for (const auto &s : steps) {
        d.btnOKClick();
        expected << s.Message;
        EXPECT_EQ(testsupport::ShownTexts(), expected);
        EXPECT_NE(d.result(), QDialog::Accepted);
        s.Fill();
    }
    EXPECT_EQ(testsupport::Shown().front().Type, mtError);

    Edit(d, "SBEDICONTACT2", "2175550101");   // the second row writes the second number
    d.edSecurityInfo->setText("SECRET1");
    EXPECT_EQ(d.edSecurityInfo->echoMode(), QLineEdit::Password);
    testsupport::Answer(mrYes);
    d.btnOKClick();
    EXPECT_EQ(testsupport::ShownTexts().back(), ApplyUpdatesText);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.NewRecordPK(), 1);

    const int pk = Scalar("SELECT RECEIVERPK FROM RECEIVER").toInt();
    EXPECT_EQ(ReceiverColumn(pk, "DELIMITER"), "|");
    EXPECT_EQ(ReceiverColumn(pk, "RECEIVERIDQUALIFIER"), "30");
    EXPECT_EQ(ReceiverColumn(pk, "SBEDICONTACT2"), "2175550101");
    EXPECT_TRUE(ReceiverColumn(pk, "SBEDICONTACT1").isEmpty());
    const QString stored = ReceiverColumn(pk, "SECURITYINFO");
    EXPECT_NE(stored, "SECRET1");
    EXPECT_EQ(DecryptValue(stored), "SECRET1");
}

TEST_F(TReceiversDbTest, StoredIsa04IsNeverShownAndOnlyReplacedOrCleared)
{
    const int pk = AddReceiver("Clearinghouse A");
    const QString stored = ReceiverColumn(pk, "SECURITYINFO");
    {
        TfmReceiverDetail d(nullptr, pk, false);
        EXPECT_EQ(d.cdsRecord->State(), dsEdit);
        EXPECT_TRUE(d.edSecurityInfo->text().isEmpty());
        EXPECT_FALSE(d.edSecurityInfo->placeholderText().isEmpty());   // says that one is stored
        Edit(d, "AUTHINFO", "A1");
        testsupport::Answer(mrYes);
        d.btnOKClick();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ReceiverColumn(pk, "SECURITYINFO"), stored);   // an empty box keeps it
    EXPECT_EQ(ReceiverColumn(pk, "AUTHINFO"), "A1");
    {
        TfmReceiverDetail d(nullptr, pk, false);
        Pick(d, "SECURITYINFOQUALIFIER", "00");   // no security information
        testsupport::Answer(mrYes);
        d.btnOKClick();
    }
    EXPECT_TRUE(Scalar("SELECT SECURITYINFO FROM RECEIVER").isNull());
}

TEST_F(TReceiversDbTest, ComponentSeparatorMustDifferFromTheOtherSeparators)
{
    const int pk = AddReceiver("Clearinghouse A");
    for (const char *bad : {"*", "~", "A", "7"}) {
        Exec("UPDATE RECEIVER SET DELIMITER = :D", {{"D", bad}});
        TfmReceiverDetail d(nullptr, pk, false);
        testsupport::ClearShown();
        d.btnOKClick();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{ComponentSeparatorText}) << bad;
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
}

TEST_F(TReceiversDbTest, ClosingWithChangesAsksFirst)
{
    const int pk = AddReceiver("Clearinghouse A");
    TfmReceiverDetail d(nullptr, pk, false);
    d.setResult(-1);
    Edit(d, "RECEIVERNAME", "Renamed");
    testsupport::Answer(mrNo);
    d.btnCancelClick();
    EXPECT_EQ(d.result(), -1);   // still open
    EXPECT_EQ(d.cdsRecord->FieldByName("RECEIVERNAME").AsString(), "Renamed");
    testsupport::Answer(mrYes);
    d.btnCancelClick();
    EXPECT_EQ(d.result(), mrCancel);
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{DiscardChangesText, DiscardChangesText}));
    EXPECT_EQ(ReceiverColumn(pk, "RECEIVERNAME"), "Clearinghouse A");

    TfmReceiverDetail readOnly(nullptr, pk, true);
    EXPECT_FALSE(readOnly.btnOK->isEnabled());
    EXPECT_TRUE(readOnly.findChild<QLineEdit *>("edRECEIVERNAME")->isReadOnly());
}

TEST_F(TReceiversDbTest, UnitDialogChecksItsCodesAndBelongsToItsReceiver)
{
    const int receiver = AddReceiver("Clearinghouse A");
    TfmReceiverUnitDetail d(nullptr, -1, false, receiver);
    EXPECT_EQ(d.windowTitle(), "Edit Receiver Unit");
    auto *versions = d.findChild<QComboBox *>("cbVERSIONCODE");
    ASSERT_EQ(versions->count(), 6);
    EXPECT_EQ(versions->itemText(0), "Professional 4010 ");
    EXPECT_EQ(versions->itemData(5).toString(), "005010X223A3");

    d.btnOKClick();
    Edit(d, "SENDERUNITCODE", "SEND01");
    d.btnOKClick();
    Edit(d, "RECEIVERUNITCODE", "RECV01");
    d.btnOKClick();
    Pick(d, "VERSIONCODE", "005010X222A2");
    // What a new transmission to the unit starts with.
    const int provider = 41;
    Conn().ExecSQL("INSERT INTO BILLINGPROVIDER (BILLINGPROVIDERPK, LASTORGNAME) VALUES (41, 'Lakeside Clinic')");
    Pick(d, "USAGE", "T");
    Pick(d, "ACKREQUESTED", "1");
    auto *providers = d.findChild<QComboBox *>("cbBILLINGPROVIDERPK");
    ASSERT_TRUE(providers);
    EXPECT_EQ(providers->findText("Lakeside Clinic"), -1);   // listed as the dialog opened
    testsupport::Answer(mrYes);
    d.btnOKClick();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You must enter a Sending Unit Code.", "You must enter a Receiving Unit Code.",
                                                      "You must select a Version ID.", ApplyUpdatesText}));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    auto q = Conn().ExecScalar("SELECT RECEIVERPK FROM RECEIVERUNIT WHERE FIDCODE = 'HC' AND RESPONSIBLEAGENCY = 'X' "
                               "AND VERSIONCODE = '005010X222A2' AND RECEIVERUNITCODE = 'RECV01' AND USAGE = 'T' "
                               "AND ACKREQUESTED = '1'");
    EXPECT_EQ(q.toInt(), receiver);
    TfmReceiverUnitDetail again(nullptr, Conn().ExecScalar("SELECT RECEIVERUNITPK FROM RECEIVERUNIT").toInt(), false, receiver);
    auto *listed = again.findChild<QComboBox *>("cbBILLINGPROVIDERPK");
    Pick(again, "BILLINGPROVIDERPK", QString::number(provider));
    EXPECT_EQ(listed->currentText(), "Lakeside Clinic");
    testsupport::Answer(mrYes);
    again.btnOKClick();
    EXPECT_EQ(Conn().ExecScalar("SELECT BILLINGPROVIDERPK FROM RECEIVERUNIT").toInt(), provider);
}

TEST_F(TReceiversDbTest, ReceiversListShowsUnitsUnderTheirReceiver)
{
    const int a = AddReceiver("Clearinghouse A");
    const int b = AddReceiver("Prairie Direct");
    AddUnit(a, "RECV-A1", "005010X223A3");
    AddUnit(a, "RECV-A2", "999");
    AddUnit(b, "RECV-B1", "004010X098A1");

    TfmReceivers list(nullptr, true, 2);
    EXPECT_EQ(list.windowTitle(), "Claim Transmission Receivers");
    TDataSetModel *receivers = list.tvRecords->DataSetModel();
    TDataSetModel *units = list.tvUnits->DataSetModel();
    ASSERT_EQ(receivers->columnCount(), 2);
    EXPECT_EQ(receivers->headerData(0, Qt::Horizontal).toString(), "ID");
    EXPECT_EQ(receivers->headerData(1, Qt::Horizontal).toString(), "Name");
    ASSERT_EQ(units->columnCount(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c) headers << units->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"ID Code", "Sender Code", "Receiver Code", "Version Code"}));

    ASSERT_TRUE(list.cdsRecords->Locate("RECEIVERPK", TValue(a)));
    ASSERT_EQ(units->rowCount(), 2);
    QStringList shown;
    for (int row = 0; row < 2; ++row)
        shown << units->index(row, 2).data().toString() + "|" + units->index(row, 3).data().toString();
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"RECV-A1|Institutional (5010), June 2014", "RECV-A2|"}));
    ASSERT_TRUE(list.cdsRecords->Locate("RECEIVERPK", TValue(b)));
    ASSERT_EQ(units->rowCount(), 1);
    EXPECT_EQ(units->index(0, 3).data().toString(), "Professional (4010)");

    list.btnOKClick();
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.RecordPK(), b);
}

TEST_F(TReceiversDbTest, ReceiversListCommandsWorkOnTheFocusedLevel)
{
    const int a = AddReceiver("Clearinghouse A");
    const int unit = AddUnit(a, "RECV-A1", "005010X222A1");
    TfmReceivers list(nullptr, true, 2);

    // a new receiver through its dialog; the list reads it
    testsupport::OnModal([](QDialog &dialog) {
        auto &d = dynamic_cast<TfmReceiverDetail &>(dialog);
        EXPECT_EQ(d.RecordPK(), -1);
        d.cdsRecord->FieldByName("IDCODE").SetAsString("PD01");
        d.cdsRecord->FieldByName("RECEIVERNAME").SetAsString("Prairie Direct");
        for (auto [field, value] : {std::pair{"AUTHINFOQUALIFIER", "00"}, {"SECURITYINFOQUALIFIER", "00"},
                                    {"SENDERIDQUALIFIER", "ZZ"}, {"SENDERID", "VDSC"}, {"RECEIVERIDQUALIFIER", "ZZ"},
                                    {"RECEIVERID", "PD01"}, {"ISAVERSION", "00401"}, {"ELEMENTSEPARATOR", "*"},
                                    {"SEGMENTTERMINATOR", "~"}, {"DELIMITER", ":"}})
            d.cdsRecord->FieldByName(field).SetAsString(value);
        testsupport::Answer(mrYes);
        d.btnOKClick();
        return d.result();
    });
    list.btnNewClick();
    EXPECT_EQ(list.cdsRecords->RecordCount(), 2);

    // the unit level edits the focused unit
    ASSERT_TRUE(list.cdsRecords->Locate("RECEIVERPK", TValue(a)));
    list.SetFocusedLevel(TfmReceivers::lvUnits);
    testsupport::OnModal([unit](QDialog &dialog) {
        auto &d = dynamic_cast<TfmReceiverUnitDetail &>(dialog);
        EXPECT_EQ(d.RecordPK(), unit);
        EXPECT_FALSE(d.ReadOnly());
        Edit(d, "RECEIVERUNITCODE", "RECV-A9");
        testsupport::Answer(mrYes);
        d.btnOKClick();
        return d.result();
    });
    list.btnEditClick();
    EXPECT_EQ(list.cdsUnits().FieldByName("RECEIVERUNITCODE").AsString(), "RECV-A9");

    testsupport::Answer(mrYes);
    list.btnDeleteClick();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RECEIVERUNIT").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RECEIVER").toInt(), 2);   // a unit's delete leaves its receiver

    list.SetFocusedLevel(TfmReceivers::lvReceivers);
    testsupport::Answer(mrYes);
    list.btnDeleteClick();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RECEIVER").toInt(), 1);
    EXPECT_EQ(list.cdsRecords->RecordCount(), 1);
}

TEST_F(TReceiversDbTest, ReceiversListRefusesChangesBelowLevelTwoAndNeedsAReceiver)
{
    {
        TfmReceivers empty(nullptr, true, 2);
        empty.btnEditClick();
        empty.btnOKClick();
        EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You must select a Receiver", "You must select a Receiver."}));
        EXPECT_NE(empty.result(), QDialog::Accepted);
    }
    const int a = AddReceiver("Clearinghouse A");
    testsupport::ClearShown();
    TfmReceivers list(nullptr, true, 1);
    list.btnNewClick();
    list.btnDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{PermissionDeniedText, PermissionDeniedText}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM RECEIVER").toInt(), 1);

    testsupport::OnModal([a](QDialog &dialog) {   // Edit shows the receiver read-only
        auto &d = dynamic_cast<TfmReceiverDetail &>(dialog);
        EXPECT_EQ(d.RecordPK(), a);
        EXPECT_TRUE(d.ReadOnly());
        return int(mrCancel);
    });
    list.btnEditClick();

    TfmReceivers picker(nullptr, false, 2);
    EXPECT_FALSE(picker.btnNew->isVisibleTo(&picker));
    EXPECT_TRUE(picker.btnOK->isVisibleTo(&picker));
}

TEST_F(TReceiversDbTest, PayerLinksAddChangeAndDeleteOneLinkPerReceiver)
{
    const int a = AddReceiver("Clearinghouse A");
    const int b = AddReceiver("Prairie Direct");
    const int payer = 3;
    TfmInsuranceReceiver links(nullptr, payer, 2);
    EXPECT_EQ(links.windowTitle(), "Insurance Receivers");
    EXPECT_TRUE(links.cdsLinks().IsEmpty());

    testsupport::OnModal(PickInList(a));
    links.btnNewClick();
    ASSERT_EQ(links.cdsLinks().RecordCount(), 1);
    EXPECT_EQ(links.cdsLinks().FieldByName("RECIEVERNAME").AsString(), "Clearinghouse A");
    EXPECT_EQ(Scalar("SELECT INSURANCEPK FROM INSURANCERECEIVER WHERE RECEIVERPK = :R", {{"R", a}}).toInt(), payer);

    testsupport::OnModal(PickInList(a));   // the same receiver again
    links.btnNewClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{AlreadyLinkedText});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM INSURANCERECEIVER").toInt(), 1);

    testsupport::OnModal([](QDialog &) { return int(mrCancel); });   // Edit with the picker cancelled
    links.btnEditClick();
    EXPECT_EQ(Scalar("SELECT RECEIVERPK FROM INSURANCERECEIVER").toInt(), a);

    testsupport::OnModal(PickInList(b));
    links.btnEditClick();
    EXPECT_EQ(Scalar("SELECT RECEIVERPK FROM INSURANCERECEIVER").toInt(), b);
    EXPECT_EQ(links.cdsLinks().FieldByName("RECIEVERNAME").AsString(), "Prairie Direct");

    // a change not yet applied blocks every command
    links.cdsLinks().Edit();
    links.cdsLinks().FieldByName("RECEIVERPK").SetAsInteger(a);
    testsupport::ClearShown();
    links.btnNewClick();
    links.btnEditClick();
    links.btnDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{ApplyChangesFirstText, ApplyChangesFirstText, ApplyChangesFirstText}));
    links.cdsLinks().Cancel();

    testsupport::ClearShown();
    testsupport::Answer(mrYes);
    links.btnDeleteClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{ConfirmDeleteText});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM INSURANCERECEIVER").toInt(), 0);

    // the database keeps one link per payer and receiver as well
    Exec("INSERT INTO INSURANCERECEIVER (RECEIVERPK, INSURANCEPK) VALUES (:R, :P)", {{"R", a}, {"P", payer}});
    EXPECT_THROW(Exec("INSERT INTO INSURANCERECEIVER (RECEIVERPK, INSURANCEPK) VALUES (:R, :P)", {{"R", a}, {"P", payer}}),
                 EDatabaseError);
}

TEST_F(TReceiversDbTest, PayerLinksNeedLevelTwoAndOpenForTheirPayer)
{
    const int a = AddReceiver("Clearinghouse A");
    Exec("INSERT INTO INSURANCERECEIVER (RECEIVERPK, INSURANCEPK) VALUES (:R, 3)", {{"R", a}});
    Exec("INSERT INTO INSURANCERECEIVER (RECEIVERPK, INSURANCEPK) VALUES (:R, 4)", {{"R", a}});

    testsupport::OnModal([](QDialog &dialog) {
        auto &links = dynamic_cast<TfmInsuranceReceiver &>(dialog);
        EXPECT_EQ(links.iInsuranceCo(), 4);
        EXPECT_EQ(links.cdsLinks().RecordCount(), 1);
        links.btnNewClick();
        links.btnEditClick();
        links.btnDeleteClick();
        QTest::keyClick(&links, Qt::Key_Insert);
        return int(mrCancel);
    });
    ShowInsuranceReceivers(4, 1);
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(4, PermissionDeniedText));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM INSURANCERECEIVER").toInt(), 2);
}
