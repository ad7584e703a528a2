// "Specialty" and "Specialty Detail".

#include "ClientDataSet.h"
#include "Preferences.h"
#include "RegistrationServices.h"
#include "RegistrationTestHelpers.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TfmSpecialty.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using TSpecialtyDbTest = TRegistrationDbTest;

TEST_F(TSpecialtyDbTest, ANewSpecialtyNeedsCodeAndTaxonomyAndTakesAKeyFromTheKeyService)
{
    TfmSpecialty list(nullptr, 1);
    EXPECT_EQ(list.windowTitle(), "Specialty");
    EXPECT_TRUE(list.btnOK->isHidden());
    OnModalOf<TfmSpecialtyDetail>([](TfmSpecialtyDetail &d) {
        EXPECT_EQ(d.windowTitle(), "Specialty Detail");
        TClientDataSet &r = *d.cdsRecord;
        EXPECT_EQ(r.FieldByName("REFERENCEIDQUALIFIER").AsString(), "ZZ");
        EXPECT_EQ(r.FieldByName("ISASURGEON").AsString(), "F");
        d.btnOK->click();
        r.FieldByName("SPECIALTYID").SetAsString("ANE");
        d.btnOK->click();
        r.FieldByName("REFERENCEID").SetAsString("207L00000X");
        r.FieldByName("DESCRIPT").SetAsString("Anesthesiology");
        testsupport::Answer(mrYes);
        d.btnOK->click();
        return d.result();
    });
    list.btnNew->click();
    EXPECT_EQ(testsupport::ShownTexts(),
              QStringList({"You must enter a Code.", "You must enter a Taxonamy Code.", "Apply Updates?"}));
    EXPECT_EQ(list.cdsLookUp->FieldByName("SPECIALTYID").AsString(), "ANE");   // the list moves to the new row
    EXPECT_GT(list.cdsLookUp->FieldByName("SPECIALTYPK").AsInteger(), 0);
}

TEST_F(TSpecialtyDbTest, BelowDBMaintainTwoNewAndDeleteAreRefusedAndASpecialtyOpensReadOnly)
{
    AddSpecialty("GEN", "General");
    Rights().DBMaintain = 1;
    TfmSpecialty list(nullptr, 1);
    list.btnNew->click();
    list.btnDelete->click();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList(2, PermissionDenied));
    OnModalOf<TfmSpecialtyDetail>([](TfmSpecialtyDetail &d) {
        EXPECT_TRUE(d.ReadOnly());
        EXPECT_FALSE(d.btnOK->isEnabled());
        return int(mrCancel);
    });
    list.btnEdit->click();
    EXPECT_EQ(Count("SPECIALTY"), 1);
}

TEST_F(TSpecialtyDbTest, TheOrderIsKeptUnderItsOwnSection)
{
    AddSpecialty("B", "Alpha");
    AddSpecialty("A", "Beta");
    {
        TfmSpecialty list(nullptr, 1);
        EXPECT_EQ(list.gLookUp->DisplayText(0, 0), "A");
        list.rgSearch->Button(1)->click();
        EXPECT_EQ(list.gLookUp->DisplayText(0, 0), "B");
    }
    EXPECT_EQ(ReadSetting("Specialty", "OrderBy"), "1");
    testsupport::OnModal([](QDialog &d) {
        EXPECT_EQ(static_cast<TfmSpecialty &>(d).rgSearch->ItemIndex(), 1);
        return int(mrCancel);
    });
    ShowSpecialties(1);
}
