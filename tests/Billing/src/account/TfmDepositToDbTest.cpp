// The deposit-to accounts: the look-up with its order setting and rights, and the one-account editor.

#include "AccountTestHelpers.h"
#include "ClientDataSet.h"
#include "DBControls.h"
#include "TRadioGroup.h"
#include "TfmDepositTo.h"
#include "TfmDepositToDetail.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

class TfmDepositToDbTest : public TAccountDialogDbTest
{
protected:
    int AddAccount(const QString &code, const QString &descript)
    {
        return Insert("INSERT INTO DEPOSITTO (CODE, DESCRIPT) VALUES (:C, :D) RETURNING DEPOSITTOPK",
                      {{"C", code}, {"D", descript}});
    }
    int Accounts() { return Scalar("SELECT COUNT(*) FROM DEPOSITTO").toInt(); }
};

} // namespace

TEST_F(TfmDepositToDbTest, BillingModule2AddsAndDeletesButDBMaintain1OnlyReads)
{
    Rights().BillingModule = 2;
    Rights().DBMaintain = 1;
    const int bank = AddAccount("BANK", "First Bank");
    TfmDepositTo lookUp(nullptr, 1);   // opened for choosing whatever the mode
    EXPECT_FALSE(lookUp.btnOK->isHidden());
    EXPECT_EQ(lookUp.btnClose->text(), "&Cancel");

    OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmDepositToDetail &>(d);
        EXPECT_FALSE(detail.btnOK->isEnabled());
        EXPECT_EQ(detail.ebDescript->text(), "First Bank");
        return int(mrCancel);
    });
    lookUp.btnEdit->click();

    OnModal([](QDialog &d) {
        auto &detail = dynamic_cast<TfmDepositToDetail &>(d);
        detail.btnOK->click();   // no code yet
        QTest::keyClicks(detail.ebCode, "CASH");
        Answer(mrYes);           // "Apply Updates?"; the description is optional
        detail.btnOK->click();
        return detail.result();
    });
    lookUp.btnNew->click();
    EXPECT_EQ(ShownTexts(), (QStringList{"You Must Enter A Code", "Apply Updates?"}));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM DEPOSITTO WHERE CODE = 'CASH' AND DESCRIPT IS NULL").toInt(), 1);
    EXPECT_EQ(lookUp.cdsLookUp->RecordCount(), 2);

    ASSERT_TRUE(lookUp.cdsLookUp->Locate("DEPOSITTOPK", TValue(bank)));
    Answer(mrYes);
    lookUp.btnDelete->click();
    EXPECT_EQ(Accounts(), 1);
}

TEST_F(TfmDepositToDbTest, BelowBillingModule2NothingIsAddedOrDeleted)
{
    Rights().BillingModule = 1;
    AddAccount("BANK", "First Bank");
    TfmDepositTo lookUp(nullptr, 1);
    lookUp.btnNew->click();
    lookUp.btnDelete->click();
    EXPECT_EQ(ShownTexts(), (QStringList{PermissionDeniedText, PermissionDeniedText}));
    EXPECT_EQ(Accounts(), 1);
}

TEST_F(TfmDepositToDbTest, OKNeedsARowAndTheOrderIsKeptForNextTime)
{
    {
        TfmDepositTo empty(nullptr, 1);
        empty.btnOK->click();
        EXPECT_EQ(ShownTexts(), QStringList{"You must select a Deposit To option."});
        EXPECT_EQ(empty.result(), 0);
        EXPECT_EQ(empty.DepositToPK(), -1);
    }
    AddAccount("B", "Zeta");
    const int alpha = AddAccount("Z", "Alpha");
    {
        TfmDepositTo lookUp(nullptr, 1);
        EXPECT_EQ(lookUp.cdsLookUp->IndexFieldNames(), "CODE");   // by code when nothing is stored
        lookUp.rgSearch->Button(1)->click();
        EXPECT_EQ(lookUp.cdsLookUp->FieldByName("DEPOSITTOPK").AsInteger(), alpha);
        lookUp.btnOK->click();
        EXPECT_EQ(lookUp.result(), int(mrOk));
        EXPECT_EQ(lookUp.DepositToPK(), alpha);
    }
    TfmDepositTo again(nullptr, 1);
    EXPECT_EQ(again.rgSearch->ItemIndex(), 1);
    EXPECT_EQ(again.cdsLookUp->IndexFieldNames(), "DESCRIPT");
}
