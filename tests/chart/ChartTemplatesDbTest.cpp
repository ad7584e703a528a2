// The order sheet template windows' checks and deletes, the look-up's remembered order, and the face sheet's
// additional procedures.

#include "ClientDataSet.h"
#include "DataModelFixture.h"
#include "OrderSheetTemplate.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TfmFaceSheetPrint.h"
#include "TfmOpReportTemplate.h"
#include "TfmOrderSheetTemplates.h"
#include "ChartNotesTestHelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ChartTemplatesTest : public TChartNotesDbTest
{
protected:
    void SetUp() override
    {
        TChartNotesDbTest::SetUp();
        AddChartUser(Conn(), 10, "NURSE", {{"NOTETEMPLATEACCESS", 2}});
        SignIn("NURSE");
    }
};

} // namespace

TEST_F(ChartTemplatesTest, TheOrderSheetTemplateDialogsCheckAskAndSave)
{
    {
        TfmOrderSheetTemplateDetail detail(nullptr, -1);
        EXPECT_FALSE(detail.btnOK->isEnabled());   // a new template waits for typing
        detail.ebCode->setText("   ");
        EXPECT_TRUE(detail.btnOK->isEnabled());
        detail.btnOK->click();
        detail.ebCode->setText("GEN");
        testsupport::Answer(mrCancel);   // "Apply Changes?": nothing is saved, the dialog stays
        detail.btnOK->click();
        EXPECT_EQ(ChartRows("OrderSheetTemplate"), 0);
        testsupport::Answer(mrOk);
        detail.btnOK->click();
        EXPECT_EQ(detail.result(), int(mrOk));
        EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You mest enter a code", "Apply Changes?", "Apply Changes?"}));
    }
    const int templ = TOrderSheetTemplateList::GetAll()->Get(0)->OrderSheetTemplatePK();
    testsupport::ClearShown();
    {
        TfmOrderSheetTemplateItemDetail line(nullptr, -1, templ);
        line.ebItemText->setText("Ancef");
        line.ckbHasAmount->setChecked(true);
        line.btnOK->click();
        line.ebUnitsName->setText("grams-long-name");
        EXPECT_EQ(line.ebUnitsName->text(), "grams-long");   // unit names are ten characters everywhere
        testsupport::Answer(mrOk);
        line.btnOK->click();
        EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You mest enter a Units Name.", "Apply Changes?"}));
    }
    EXPECT_EQ(ChartConn().ExecScalar("SELECT AmountUnits FROM OrderSheetTemplateItem").toString(), "grams-long");

    // Delete asks first; the template goes with its lines and the list shows what is stored.
    TfmOrderSheetTemplates list(nullptr, 1, true, 2);
    list.tvData->SetFocusedRecord(0);
    testsupport::Answer(mrNo);
    list.btnDeleteClick();
    EXPECT_EQ(ChartRows("OrderSheetTemplate"), 1);
    testsupport::Answer(mrYes);
    list.btnDeleteClick();
    EXPECT_EQ(ChartRows("OrderSheetTemplate"), 0);
    EXPECT_EQ(ChartRows("OrderSheetTemplateItem"), 0);
    EXPECT_EQ(list.tvData->RecordCount(), 0);
    testsupport::ClearShown();
    list.btnEditClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{MustSelectRecordText});

    // The picker's level comes from the caller: a reader may pick but not change.
    TfmOrderSheetTemplates picker(nullptr, 0, true, 1);
    testsupport::ClearShown();
    picker.btnNewClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
}

TEST_F(ChartTemplatesTest, TheOperativeReportListKeepsItsOrderPerUser)
{
    Conn().ExecSQL("INSERT INTO OPREPORTTEMPLATE (CODE, DESCRIPT) VALUES ('B', 'Appendectomy'), ('A', 'Zygoma repair')");
    {
        TfmOpReportTemplate list(nullptr, 1, true);
        EXPECT_EQ(list.rgSearch->ItemIndex(), 0);
        EXPECT_EQ(list.cdsLookUp->FieldByName("CODE").AsString(), "A");
        list.rgSearch->SetItemIndex(1);
        list.rgSearchClick();
    }
    TfmOpReportTemplate again(nullptr, 0, false);
    EXPECT_EQ(again.rgSearch->ItemIndex(), 1);
    EXPECT_EQ(again.cdsLookUp->FieldByName("DESCRIPT").AsString(), "Appendectomy");
    EXPECT_FALSE(again.btnNew->isVisibleTo(&again));
    again.ebDescription->setText("zyg");
    EXPECT_EQ(again.cdsLookUp->FieldByName("CODE").AsString(), "A");
    again.btnOKClick();
    EXPECT_EQ(again.FTemplatePK, again.cdsLookUp->FieldByName("OPREPORTTEMPLATEPK").AsInteger());
}

TEST_F(ChartTemplatesTest, TheFaceSheetListsTwelveAdditionalProceduresAndFormatsItsCodes)
{
    const int procedure = fixture::AddCode(Conn(), "49505", "Hernia repair");
    Conn().ExecSQL("UPDATE ADMISSION SET PRINCIPALPROCEDUREPK = :P", {{"P", procedure}});
    for (int i = 1; i <= 15; ++i) {
        const int code = fixture::AddCode(Conn(), QString("P%1").arg(i, 2, 10, QChar('0')), QString("Procedure %1").arg(i));
        Conn().ExecSQL("INSERT INTO ADDLPROC (ADMISSIONPK, CODESETPK, PROCNOTE) VALUES (:A, :C, :N)",
                       {{"A", AdmissionPK}, {"C", code}, {"N", QString("note %1").arg(i)}});
    }
    const int diag = fixture::AddCode(Conn(), "S72001A", "Fracture of femur");
    Conn().ExecSQL("INSERT INTO SECONDARYDIAG (ADMISSIONPK, CODESETPK) VALUES (:A, :C)", {{"A", AdmissionPK}, {"C", diag}});
    TfmFaceSheetPrint form(nullptr, AdmissionPK);
    TClientDataSet &face = *form.cdsFaceSheet;
    ASSERT_EQ(face.RecordCount(), 1);
    EXPECT_FALSE(face.FieldByName("SecondaryProc12Code").AsString().isEmpty());
    EXPECT_FALSE(face.FindField("SecondaryProc13Code"));
    EXPECT_EQ(face.FieldByName("SecondaryDiag01Code").AsString(), "S72.001A");
    EXPECT_TRUE(face.FieldByName("SecondaryDiag02Code").AsString().isEmpty());
    EXPECT_EQ(face.FieldByName("FormattedAdmDiagCode").AsString(), "J44.9");
    EXPECT_EQ(face.FieldByName("AccNo").AsString(), MakeRecordNumber(Patient, "Margaret", AdmissionPK));
}
