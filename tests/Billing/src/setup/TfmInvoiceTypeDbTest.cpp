// "Invoice Types" and "Invoice Type Detail".

#include "ClientDataSet.h"
#include "Preferences.h"
#include "RegistrationTestHelpers.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TfmInvoiceType.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>

namespace {
class TInvoiceTypeDbTest : public TRegistrationDbTest
{
protected:
    int AddInvoiceType(const QString &code, const QString &name)
    {
        return Insert("INVOICETYPE", "INVOICETYPEPK", {{"CODE", code}, {"DESCRIPT", name}});
    }
};
} // namespace

TEST_F(TInvoiceTypeDbTest, ANewTypeIsOfferedForBothKindsAndNeedsACode)
{
    TfmInvoiceType list(nullptr, 1);
    EXPECT_TRUE(list.btnOK->isHidden());
    EXPECT_EQ(list.btnClose->text(), "&Close");
    OnModalOf<TfmInvoiceTypeDetail>([](TfmInvoiceTypeDetail &d) {
        TClientDataSet &r = *d.cdsRecord;
        EXPECT_EQ(r.FieldByName("IA").AsString() + r.FieldByName("PA").AsString(), "TT");
        EXPECT_TRUE(r.FieldByName("ACTIVE").IsNull());   // counted as active
        d.btnOK->click();
        r.FieldByName("CODE").SetAsString("SURG");
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    list.btnNew->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You Must Enter A Code", "Apply Updates?"}));
    EXPECT_EQ(list.cdsLookUp->RecordCount(), 1);
    EXPECT_GT(Value("SELECT INVOICETYPEPK FROM INVOICETYPE WHERE CODE='SURG'").toInt(), 0);
}

TEST_F(TInvoiceTypeDbTest, RightsGuardNewDeleteAndEditing)
{
    AddInvoiceType("LAB", "Laboratory");
    Rights().BillingModule = 1;
    Rights().DBMaintain = 1;
    TfmInvoiceType list(nullptr, 1);
    list.btnNew->click();
    list.btnDelete->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(2, PermissionDenied));
    OnModalOf<TfmInvoiceTypeDetail>([](TfmInvoiceTypeDetail &d) {
        EXPECT_TRUE(d.ReadOnly());
        EXPECT_FALSE(d.btnOK->isEnabled());
        // Shown, it says it is read-only and its fields look it.
        d.show();
        EXPECT_EQ(d.windowTitle(), "Invoice Type Detail (Read Only)");
        const QList<QLineEdit *> edits = d.gbDetail->findChildren<QLineEdit *>();
        EXPECT_FALSE(edits.isEmpty());
        for (QLineEdit *edit : edits) EXPECT_FALSE(edit->isEnabled());
        return int(mrCancel);
    });
    list.btnEdit->click();
    EXPECT_EQ(Count("INVOICETYPE"), 1);
}

TEST_F(TInvoiceTypeDbTest, PickNeedsARowAndTheOrderIsKeptUnderItsOwnSection)
{
    {
        TfmInvoiceType empty(nullptr, 0);
        empty.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList({"You must select an Invoice Type."}));
        EXPECT_EQ(empty.FInvoiceTypePK, -1);
    }
    const int lab = AddInvoiceType("LAB", "Alpha");
    AddInvoiceType("AMB", "Beta");
    {
        TfmInvoiceType list(nullptr, 0);
        list.rgSearch->Button(1)->click();   // by description: Alpha first
        list.btnOK->click();
        EXPECT_EQ(list.FInvoiceTypePK, lab);
        EXPECT_EQ(list.result(), mrOk);
    }
    EXPECT_EQ(ReadSetting("InvoiceType", "OrderBy"), "1");
    EXPECT_TRUE(ReadSetting("Specialty", "OrderBy").isEmpty());
}

TEST_F(TInvoiceTypeDbTest, ActiveShowsTickedForEveryStoredFormOfTrue)
{
    const int one = Insert("INVOICETYPE", "INVOICETYPEPK", {{"CODE", "ONE"}, {"DESCRIPT", "One"}, {"ACTIVE", 1}});
    Insert("INVOICETYPE", "INVOICETYPEPK", {{"CODE", "MINUS"}, {"DESCRIPT", "Minus one"}, {"ACTIVE", -1}});
    Insert("INVOICETYPE", "INVOICETYPEPK", {{"CODE", "OFF"}, {"DESCRIPT", "Off"}, {"ACTIVE", 0}});
    TfmInvoiceType list(nullptr, 1);
    QAbstractItemModel *m = list.gLookUp->model();
    const int active = list.gLookUp->ColumnOf("ACTIVE");
    QMap<QString, int> states;
    for (int row = 0; row < m->rowCount(); ++row)
        states[m->index(row, list.gLookUp->ColumnOf("CODE")).data().toString()] =
            m->index(row, active).data(Qt::CheckStateRole).toInt();
    EXPECT_EQ(states, (QMap<QString, int>{{"ONE", Qt::Checked}, {"MINUS", Qt::Checked}, {"OFF", Qt::Unchecked}}));

    OnModalOf<TfmInvoiceTypeDetail>([](TfmInvoiceTypeDetail &d) {
        QCheckBox *box = nullptr;
        for (QCheckBox *b : d.findChildren<QCheckBox *>())
            if (b->text() == "Active") box = b;
        EXPECT_TRUE(box && box->isChecked());
        return QDialog::Rejected;
    });
    ASSERT_TRUE(list.cdsLookUp->Locate("INVOICETYPEPK", TValue(one)));
    list.btnEdit->click();
}
