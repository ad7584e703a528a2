// Caregiver types (data class, dialog, list) and the contact dialog.

#include "DbError.h"
#include "PatientFormsFixture.h"
#include "TCaregiver.h"
#include "TCaregiverType.h"
#include "TDBGrid.h"
#include "TfmCaregiverDetail.h"
#include "TfmCaregiverTypeDetail.h"
#include "TfmCaregiverTypeLookUp.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QApplication>
#include <QFocusEvent>
#include <gtest/gtest.h>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

class CaregiversDbTest : public TPatientFormDbTest
{
protected:
    int AddType(const QString &code, const QString &descript)
    {
        TCaregiverType t;
        t.SetCode(code);
        t.SetDescript(descript);
        t.Save();
        return t.CaregiverTypePK();
    }
    int AddRelationship(const QString &descript)
    {
        return fixture::Insert(Conn(), "INSERT INTO RELATIONSHIP (RelationshipID, EdIID, Descript) VALUES ('X', '01', :D)",
                               {{"D", descript}}, "RelationshipPK");
    }
    static void Focus(QWidget *AWidget, QEvent::Type AType)
    {
        QFocusEvent event(AType);
        QApplication::sendEvent(AWidget, &event);
    }
    static QStringList Column(const TDBGrid &grid, int column)
    {
        QStringList texts;
        for (int r = 0; r < grid.RecordCount(); ++r) texts << grid.DisplayText(r, column);
        return texts;
    }
};

} // namespace

TEST_F(CaregiversDbTest, TypesAreSavedListedByDescriptionAndDeletedWhenUnused)
{
    EXPECT_EQ(TCaregiverTypeList::GetAll(), nullptr);
    const int guardian = AddType("GU", "Guardian");
    const int aunt = AddType("AU", "Aunt");
    EXPECT_GT(guardian, 0);
    auto all = TCaregiverTypeList::GetAll();
    ASSERT_TRUE(all);
    ASSERT_EQ(all->Count(), 2);
    EXPECT_EQ(all->CaregiverType(0)->Descript(), "Aunt");
    EXPECT_THROW(all->CaregiverType(2), EArgumentOutOfRangeException);
    auto copy = std::make_unique<TCaregiverTypeList>(*all);
    auto taken = copy->Extract(aunt);
    ASSERT_TRUE(taken);
    EXPECT_EQ(copy->Count(), 1);
    EXPECT_EQ(all->Count(), 2);
    EXPECT_EQ(copy->Extract(aunt), nullptr);

    auto edited = TCaregiverTypeList::GetSingleRecord(guardian);
    ASSERT_TRUE(edited);
    edited->SetDescript("Legal guardian");
    edited->Save();
    EXPECT_EQ(edited->CaregiverTypePK(), guardian);
    EXPECT_EQ(TCaregiverTypeList::GetSingleRecord(guardian)->Descript(), "Legal guardian");

    const int patient = AddPatient("P1", "Smith", "John");
    Conn().ExecSQL("INSERT INTO Caregiver (PatientPK, LName, CaregiverTypePK) VALUES (:P, 'Smith', :T)",
                   {{"P", patient}, {"T", guardian}});
    EXPECT_THROW(edited->Delete(), EDatabaseError);   // still used by a contact
    taken->Delete();
    EXPECT_EQ(TCaregiverTypeList::GetSingleRecord(aunt), nullptr);
}

TEST_F(CaregiversDbTest, TheTypeDialogNeedsACode)
{
    TfmCaregiverTypeDetail dlg(nullptr, 0);
    dlg.ebDescription->setText("Neighbour");
    dlg.btnOK->click();
    EXPECT_EQ(ShownTexts(), QStringList{"You must enter a Code."});
    dlg.ebCode->setText(" NB ");
    dlg.btnOK->click();
    ASSERT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(TCaregiverTypeList::GetSingleRecord(dlg.CaregiverTypePK())->Code(), "NB");
}

TEST_F(CaregiversDbTest, TheTypeListAsksBeforeDeletingAndKeepsItsSort)
{
    AddType("GU", "Guardian");
    AddType("AU", "Aunt");
    {
        TfmCaregiverTypeLookUp list(nullptr, 1, true, 2);
        ASSERT_EQ(list.tvData->RecordCount(), 2);
        list.tvData->SetColumnSortOrder(2, soAscending);
        list.tvData->SetFocusedRecord(list.tvData->FindRecord(2, "Guardian"));
        Answer(mrNo);
        list.btnDelete->click();
        EXPECT_EQ(list.tvData->RecordCount(), 2);
        Answer(mrYes);
        list.btnDelete->click();
        EXPECT_EQ(Column(*list.tvData, 2), QStringList{"Aunt"});
        list.tvData->SetFocusedRecord(-1);
        list.btnEdit->click();
        EXPECT_EQ(ShownTexts(), (QStringList{"Are you sure you want to delete this record?",
                                             "Are you sure you want to delete this record?", "You must select a record."}));
    }
    TfmCaregiverTypeLookUp list(nullptr, 0, false, 1);
    EXPECT_EQ(list.tvData->SortColumns(), (QList<TGridSortColumn>{{2, soAscending}}));
    list.tvData->SetFocusedRecord(0);
    list.btnOK->click();
    EXPECT_EQ(list.PrimaryKey(), Scalar("SELECT CaregiverTypePK FROM CaregiverType").toInt());
}

TEST_F(CaregiversDbTest, AContactsSsnIsTypedWithOrWithoutHyphensAndStoredAsDigits)
{
    const int patient = AddPatient("P1", "Smith", "John");
    const int type = AddType("EC", "Emergency");
    const int spouse = AddRelationship("Spouse");
    int key = 0;
    {
        TfmCaregiverDetail dlg(nullptr, -1, patient);
        dlg.btnOK->click();
        EXPECT_EQ(ShownTexts(), QStringList{"You Must Enter A First & Last Name."});
        dlg.ebLName->setText("Smith");
        dlg.ebFName->setText("Jane");
        dlg.btnOK->click();
        EXPECT_EQ(ShownTexts().last(), "You Must Select A Type.");
        dlg.cbType->setCurrentIndex(dlg.cbType->findData(type));
        dlg.btnOK->click();
        EXPECT_EQ(ShownTexts().last(), "You Must Select A Relationship.");
        dlg.cbRelationship->setCurrentIndex(dlg.cbRelationship->findData(spouse));
        Focus(dlg.ebSSN, QEvent::FocusIn);
        dlg.ebSSN->setText("123456789");
        Focus(dlg.ebSSN, QEvent::FocusOut);            // leaving the box shows the hyphens
        EXPECT_EQ(dlg.ebSSN->text(), "123-45-6789");
        Focus(dlg.ebSSN, QEvent::FocusIn);
        EXPECT_EQ(dlg.ebSSN->text(), "123456789");   // entering it drops them
        dlg.ebSSN->setText("123-45-6789");             // typed with hyphens: stays so
        dlg.cbEmergencyContact->setChecked(true);
        dlg.btnOK->click();
        ASSERT_EQ(dlg.result(), mrOk);
        key = dlg.CaregiverPK();
    }
    auto c = TCaregiverList::GetSingleRecord(key);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->SSN(), "123456789");
    EXPECT_EQ(c->CanDiscuss(), "F");
    EXPECT_EQ(c->EmergencyContact(), -1);
    EXPECT_FALSE(IsDateSet(c->DOB()));

    TfmCaregiverDetail again(nullptr, key, patient);
    EXPECT_EQ(again.ebSSN->text(), "123-45-6789");
    EXPECT_EQ(again.cbType->currentData().toInt(), type);
    EXPECT_TRUE(again.cbEmergencyContact->isChecked());
}

TEST_F(CaregiversDbTest, AShortSsnStaysAsTypedAndIsRefusedOnSave)
{
    const int patient = AddPatient("P1", "Smith", "John");
    TCaregiver c;
    c.SetPatientPK(patient);
    c.SetLName("Smith");
    c.SetFName("Jane");
    c.SetCaregiverTypePK(AddType("EC", "Emergency"));
    c.SetRelationshipPK(AddRelationship("Spouse"));
    c.SetDOB(EncodeDate(1980, 2, 3));
    TfmCaregiverDetail dlg(nullptr, c, false);
    EXPECT_EQ(dlg.deDOB->date(), QDate(1980, 2, 3));
    Focus(dlg.ebSSN, QEvent::FocusIn);
    dlg.ebSSN->setText("12345");
    Focus(dlg.ebSSN, QEvent::FocusOut);
    EXPECT_EQ(dlg.ebSSN->text(), "12345");
    EXPECT_TRUE(ShownTexts().isEmpty());
    dlg.deDOB->setDate(dlg.deDOB->minimumDate());   // emptied: no date of birth
    dlg.btnOK->click();                              // not saved on OK: the copy only
    ASSERT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(dlg.Caregiver().SSN(), "12345");
    EXPECT_FALSE(IsDateSet(dlg.Caregiver().DOB()));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Caregiver"), 0);
    EXPECT_THROW(dlg.Caregiver().Save(), EDatabaseError);   // the stored SSN is nine digits or none
}

TEST_F(CaregiversDbTest, PlusOpensTheTypesAndChoosesTheContactsTypeAgain)
{
    const int patient = AddPatient("P1", "Smith", "John");
    const int type = AddType("EC", "Emergency");
    TfmCaregiverDetail dlg(nullptr, -1, patient);
    dlg.cbType->setCurrentIndex(dlg.cbType->findData(type));
    OnModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmCaregiverTypeLookUp &>(d);
        EXPECT_TRUE(list.pnNewEditDelete->isVisibleTo(&list));
        OnModal([](QDialog &d2) {
            auto &detail = dynamic_cast<TfmCaregiverTypeDetail &>(d2);
            detail.ebCode->setText("AA");
            detail.ebDescription->setText("Aardvark keeper");
            detail.btnOK->click();
            return detail.result();
        });
        list.btnNew->click();
        EXPECT_EQ(list.tvData->RecordCount(), 2);
        return int(mrCancel);
    });
    dlg.btnAddTypeClick();
    EXPECT_EQ(dlg.cbType->count(), 2);
    EXPECT_EQ(dlg.cbType->itemText(0), "Aardvark keeper");
    EXPECT_EQ(dlg.cbType->currentData().toInt(), type);
}
