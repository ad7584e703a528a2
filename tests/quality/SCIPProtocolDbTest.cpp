// The surgical care protocol on the demo installation: one row per admission made by the first PreOp save, the
// sections' defaults and rules, the history's "Add" and "Edit", and the view's answers.

#include "QualityTestHelpers.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DateEditText.h"
#include "SQLQuery.h"
#include "TDBGrid.h"
#include "TDBRadioGroup.h"
#include "TRadioGroup.h"
#include "TfmSCIPFloor.h"
#include "TfmSCIPOR.h"
#include "TfmSCIPPACU.h"
#include "TfmSCIPPreOp.h"
#include "TfmSCIPProtocol.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Clicks the radio button of an answer: 0 "Yes", 1 "No", 2 "N/A".
void Choose(QWidget *ADialog, const QString &AField, int AIndex)
{
    auto *group = ADialog->findChild<TRadioGroup *>("rg" + AField);
    ASSERT_NE(group, nullptr) << AField.toStdString();
    group->Button(AIndex)->click();
}

} // namespace

class TSCIPProtocolDbTest : public TQualityDbTest
{
protected:
    // The history as "Section/UpdateType" texts, oldest first.
    QStringList History(int AProtocolPK)
    {
        QStringList rows;
        TSQLQuery query(Conn());
        query.SetSQL("SELECT Section, UpdateType, UserName FROM SCIPProtocolHistory WHERE SCIPProtocolPK = :K "
                     "ORDER BY SCIPProtocolHistoryPK");
        query.ParamByName("K").SetAsInteger(AProtocolPK);
        for (query.Open(); !query.Eof(); query.Next())
            rows << query.FieldByName("Section").AsString() + "/" + query.FieldByName("UpdateType").AsString() + "/"
                        + query.FieldByName("UserName").AsString();
        return rows;
    }
};

TEST_F(TSCIPProtocolDbTest, TheFirstPreOpSaveMakesTheAdmissionsProtocol)
{
    SignIn("QUALITY");
    TfmSCIPProtocol window(nullptr, 500);
    EXPECT_EQ(window.windowTitle(), "SCIP Protocol");
    EXPECT_TRUE(window.btnPreOp->isEnabled());
    for (QPushButton *b : {window.btnOR, window.btnPACU, window.btnFloor, window.btnHistory}) EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(window.RowValue("Admission Details", "Patient Name"), "");

    OnModalOf<TfmSCIPPreOp>([](TfmSCIPPreOp &d) {
        EXPECT_EQ(d.windowTitle(), "SCIP Pre Op");
        EXPECT_EQ(d.UpdateType(), 0);
        EXPECT_EQ(d.rgMRSA->ItemIndex(), 3);   // "N/A"
        EXPECT_EQ(d.lblDrugName[6]->text(), "Levaquin 500mg IVPB");
        // A beta blocker before surgery needs its answer for the last 24 hours.
        Choose(&d, "PreOpBetaBlocker", 0);
        testsupport::ClearShown();
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must indicate if beta blockers were taken within 24 hrs of surgery."});
        Choose(&d, "PreOpBetaBlocker24hrs", 0);
        d.ebTimeGiven[1]->setText("07:45");
        testsupport::Answer(mrYes);   // "Apply Updates?"
        d.btnOK->click();
        return d.result();
    });
    window.btnPreOp->click();
    const int protocol = Count("SELECT SCIPProtocolPK FROM SCIPProtocol WHERE AdmissionPK = 500");
    ASSERT_GT(protocol, 0);
    EXPECT_EQ(window.SCIPProtocolPK(), protocol);
    EXPECT_EQ(History(protocol), QStringList{"PreOp/0/QUALITY"});
    for (QPushButton *b : {window.btnOR, window.btnPACU, window.btnFloor, window.btnHistory}) EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(window.RowValue("Admission Details", "Patient Name"), "Brennan, Siobhan K");
    EXPECT_EQ(window.RowValue("PreOp", "MRSA"), "N/A");
    EXPECT_EQ(window.RowValue("PreOp", "Was the patient on beta blocker prior to surgery?"), "Yes");
    EXPECT_EQ(window.RowValue("PreOp", "Ancef (Cefazolin) 2 gm IV"), "07:45");
    EXPECT_EQ(window.RowValue("OR", "If patient did not take beta blocker, did they get re-dosed "), "N/A");   // never saved
    EXPECT_EQ(window.RowValue("OR", "Foley"), "No");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SCIPProtocol WHERE AdmissionPK = 500 AND PreOpDrug02TimeGiven = :T",
                    {{"T", DateTimeValue(Date() + EncodeTime(7, 45, 0, 0))}}),
              1);

    // OK without a change adds no history; a change is an "Edit". One row per admission, whatever key is handed in.
    OnModalOf<TfmSCIPPreOp>([](TfmSCIPPreOp &d) {
        EXPECT_EQ(d.UpdateType(), 1);
        d.btnOK->click();
        return d.result();
    });
    window.btnPreOp->click();
    TfmSCIPPreOp again(nullptr, -1, 500);
    EXPECT_EQ(again.SCIPProtocolPK(), protocol);
    again.ebPreOpTemp->setText("98.6");
    emit again.ebPreOpTemp->textEdited("98.6");
    testsupport::Answer(mrYes);
    again.btnOK->click();
    EXPECT_EQ(History(protocol), (QStringList{"PreOp/0/QUALITY", "PreOp/1/QUALITY"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SCIPProtocol WHERE AdmissionPK = 500"), 1);
}

TEST_F(TSCIPProtocolDbTest, SectionsHaveTheirDefaultsAndRules)
{
    SignIn("QUALITY");
    TfmSCIPProtocol window(nullptr, 502);
    ASSERT_EQ(window.SCIPProtocolPK(), 500);

    // The ward section filled first: its defaults saved as "Add".
    OnModalOf<TfmSCIPFloor>([](TfmSCIPFloor &d) {
        EXPECT_EQ(d.UpdateType(), 0);
        EXPECT_EQ(d.rgMRSA->ItemIndex(), 3);
        Choose(&d, "FloorFoley", 0);
        ShowDateInEdit(d.ebFoleyRemovedDate, Date() - 8);
        d.ebFoleyRemovedTime->setText("06:30");
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    window.btnFloor->click();
    EXPECT_EQ(window.RowValue("Floor", "Did the patient have a Foley? "), "Yes");
    EXPECT_EQ(window.RowValue("Floor", "Was MRSA protocol followed? "), "N/A");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SCIPProtocol WHERE SCIPProtocolPK = 500 AND FloorFoleyRemoved = :T",
                    {{"T", DateTimeValue(Date() - 8 + EncodeTime(6, 30, 0, 0))}}),
              1);

    // Recovery opened and closed without entries counts as never filled.
    OnModalOf<TfmSCIPPACU>([](TfmSCIPPACU &d) {
        EXPECT_EQ(d.UpdateType(), 0);
        d.btnOK->click();
        return d.result();
    });
    window.btnPACU->click();
    OnModalOf<TfmSCIPPACU>([](TfmSCIPPACU &d) {
        EXPECT_EQ(d.UpdateType(), 0);
        d.ebWarmingMethod->setText("Bair hugger");
        emit d.ebWarmingMethod->textEdited("Bair hugger");
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    window.btnPACU->click();

    // The operating room: a Foley needs its time; "No" clears it.
    OnModalOf<TfmSCIPOR>([](TfmSCIPOR &d) {
        EXPECT_EQ(d.UpdateType(), 1);   // the demo's OR section is filled
        EXPECT_EQ(d.ebFoleyInserted->text(), "08:10");
        Choose(&d, "ORFoley", 1);
        EXPECT_EQ(d.ebFoleyInserted->text(), "");
        Choose(&d, "ORFoley", 0);
        testsupport::ClearShown();
        d.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{"You must indicate the time the Foley was inserted."});
        d.ebFoleyInserted->setText("08:40");
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    window.btnOR->click();
    EXPECT_EQ(window.RowValue("OR", "          Time Inserted"), "08:40");
    EXPECT_EQ(History(500), (QStringList{"PreOp/0/QUALITY", "OR/0/QUALITY", "Floor/0/QUALITY", "PACU/0/QUALITY", "OR/1/QUALITY"}));

    // Leaving a section with changes asks first.
    OnModalOf<TfmSCIPOR>([](TfmSCIPOR &d) {
        Choose(&d, "ORBetaBlockerRedosed", 1);
        testsupport::Answer(mrNo);
        d.btnCancel->click();
        EXPECT_EQ(d.result(), 0);   // still open
        testsupport::Answer(mrYes);
        d.btnCancel->click();
        return d.result();
    });
    window.btnOR->click();
    EXPECT_EQ(History(500).size(), 5);
}

TEST_F(TSCIPProtocolDbTest, TheHistoryAndTheSectionsFollowTheRights)
{
    SignIn("QUALITY");
    Rights().ViewAccessLog = 1;
    {
        TfmSCIPProtocol window(nullptr, 502);
        EXPECT_TRUE(window.btnHistory->isHidden());
    }
    Rights().ViewAccessLog = 2;
    TfmSCIPProtocol window(nullptr, 502);
    EXPECT_FALSE(window.btnHistory->isHidden());
    OnModalOf<TfmSCIPProtocolHistory>([](TfmSCIPProtocolHistory &h) {
        EXPECT_EQ(h.windowTitle(), "SCIP Protocol History");
        EXPECT_FALSE(h.btnOK->isVisibleTo(&h));
        EXPECT_EQ(h.btnCancel->text(), "&Close");
        EXPECT_EQ(h.cdsRecords->RecordCount(), 2);
        EXPECT_EQ(h.cdsRecords->FieldByName("Section").AsString(), "OR");
        EXPECT_EQ(h.cdsRecords->FieldByName("UserAction").AsString(), "Add");
        return int(mrCancel);
    });
    window.btnHistory->click();

    Rights().CaremonIC = 1;
    testsupport::ClearShown();
    window.btnPreOp->click();
    window.btnOR->click();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{Denied, Denied}));
}
