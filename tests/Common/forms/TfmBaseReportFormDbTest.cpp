// The template report base form on a real template store: the "One Offs" folder, the template rows, loading,
// designing (with the design right) and printing.

#include "TfmBaseReportForm.h"

#include "ClientDataSet.h"
#include "ReportDesigner.h"
#include "ReportPreview.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TDateTime.h"
#include "TNextPK.h"
#include "TestDatabase.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A descendant as the programs write them: its report name, then its template row.
class TfmTestReport : public TfmBaseReportForm
{
public:
    TfmTestReport(const QString &name, int designLevel) : TfmBaseReportForm(nullptr, designLevel)
    {
        FReportName = name;
        OpenTemplateItem(GetOneOffFolder(), FReportName);
    }
};

class TfmBaseReportFormTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        MainConnection = &Conn();
    }
    void TearDown() override
    {
        MainConnection = nullptr;
        TDbTest::TearDown();
    }
    int Count(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params).toInt(); }
    // A form as a descendant sets itself up.
    std::unique_ptr<TfmBaseReportForm> Form(const QString &name, int designLevel = 2)
    {
        return std::make_unique<TfmTestReport>(name, designLevel);
    }
    // A layout with one label, as the designer would save it.
    static void DesignOneLabel(TReportDesigner &designer)
    {
        designer.Model().AddComponent(TComponentKind::Label, designer.Model().DetailBand(), {10, 2});
        designer.Model().SetComponentProperty(designer.Model().Selection().front(), "Text", "Itemized Bill");
    }
};

} // namespace

TEST_F(TfmBaseReportFormTest, OneOffsFolderIsCreatedOnceAndReused)
{
    ASSERT_EQ(Count("SELECT COUNT(*) FROM RPT_FOLDER"), 0);
    TfmBaseReportForm first;
    const int key = first.GetOneOffFolder();
    TSQLQuery q(Conn());
    q.SetSQL("SELECT FOLDERPK, DESCRIPT, PARENTPK, FOLDERTYPE FROM RPT_FOLDER");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("FOLDERPK").AsInteger(), key);
    EXPECT_GT(key, 0);
    EXPECT_EQ(q.FieldByName("DESCRIPT").AsString(), "One Offs");
    EXPECT_EQ(q.FieldByName("PARENTPK").AsInteger(), -1);
    EXPECT_EQ(q.FieldByName("FOLDERTYPE").AsString(), "ONEOFF");
    q.Next();
    EXPECT_TRUE(q.Eof());
    q.Close();

    TfmBaseReportForm second;
    EXPECT_EQ(second.GetOneOffFolder(), key);
    EXPECT_EQ(first.GetOneOffFolder(), key);   // refreshed, not created again
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_FOLDER"), 1);
}

TEST_F(TfmBaseReportFormTest, TemplateRowsByNameAndDeletedRowsIgnored)
{
    auto form = Form("ItemizedBill");
    const int folder = form->GetOneOffFolder();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_ITEM"), 1);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT * FROM RPT_ITEM WHERE DESCRIPT = :N");
    q.ParamByName("N").SetAsString("ItemizedBill");
    q.Open();
    EXPECT_EQ(q.FieldByName("FOLDERPK").AsInteger(), folder);
    EXPECT_EQ(q.FieldByName("ITEMTYPE").AsInteger(), 2);
    EXPECT_EQ(q.FieldByName("MODIFIED").AsDateTime(), DateOf(Now()));
    EXPECT_TRUE(q.FieldByName("TEMPLATE").IsNull());
    EXPECT_TRUE(q.FieldByName("DELETED").IsNull());
    const int key = q.FieldByName("RPTITEMPK").AsInteger();
    q.Close();
    EXPECT_EQ(form->cdsItems->FieldByName("RPTITEMPK").AsInteger(), key);
    // A second window finds the same row.
    auto again = Form("ItemizedBill");
    EXPECT_EQ(again->cdsItems->FieldByName("RPTITEMPK").AsInteger(), key);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_ITEM"), 1);

    // A name that exists only as a deleted row gets a new live row.
    const int deleted = TNextPK::GetNextRptItemPK();
    Conn().ExecSQL("INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE, DELETED) VALUES (:K, :F, 'PatientStatement', 2, :D)",
                   {{"K", deleted}, {"F", folder}, {"D", DateTimeValue(Now())}});
    auto statement = Form("PatientStatement");
    const int live = statement->cdsItems->FieldByName("RPTITEMPK").AsInteger();
    EXPECT_NE(live, deleted);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_ITEM WHERE DESCRIPT = 'PatientStatement'"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_ITEM WHERE DESCRIPT = 'PatientStatement' AND DELETED IS NULL"), 1);
    // A row of another type or another folder is not this report's either.
    const int explorerReport = TNextPK::GetNextRptItemPK();
    Conn().ExecSQL("INSERT INTO RPT_ITEM (RPTITEMPK, FOLDERPK, DESCRIPT, ITEMTYPE) VALUES (:K, :F, 'Claims', 1)",
                   {{"K", explorerReport}, {"F", folder}});
    auto claims = Form("Claims");
    EXPECT_NE(claims->cdsItems->FieldByName("RPTITEMPK").AsInteger(), explorerReport);
}

TEST_F(TfmBaseReportFormTest, NoTemplateBeforeItIsDesigned)
{
    TfmBaseReportForm form(nullptr, 2);
    EXPECT_FALSE(form.LoadReportFromTemplate("ItemizedBill"));   // items not open
    form.OpenTemplateItem(form.GetOneOffFolder(), "ItemizedBill");
    EXPECT_FALSE(form.LoadReportFromTemplate("ItemizedBill"));   // no template yet
    EXPECT_EQ(form.rptReport.Template.Name, "ItemizedBill");
}

TEST_F(TfmBaseReportFormTest, DesignerOpensByItselfAndSavesIntoTheRow)
{
    auto form = Form("ItemizedBill");
    bool opened = false;
    testsupport::OnModal([&](QDialog &dlg) {
        auto *designer = dynamic_cast<TReportDesigner *>(&dlg);
        EXPECT_NE(designer, nullptr);
        if (!designer) return int(mrCancel);
        opened = true;
        EXPECT_EQ(designer->windowTitle(), "Report Editor");
        DesignOneLabel(*designer);
        EXPECT_TRUE(designer->Save());
        return int(mrOk);
    });
    const TDateTime before = Now();
    form->FormShow();
    ASSERT_TRUE(opened);

    TSQLQuery q(Conn());
    q.SetSQL("SELECT DESCRIPT, TEMPLATE, ITEMSIZE, MODIFIED FROM RPT_ITEM");
    q.Open();
    const QByteArray blob = q.FieldByName("TEMPLATE").AsBytes();
    ASSERT_FALSE(blob.isEmpty());
    EXPECT_EQ(q.FieldByName("DESCRIPT").AsString(), "ItemizedBill");
    EXPECT_EQ(q.FieldByName("ITEMSIZE").AsInteger(), blob.size());
    EXPECT_GE(q.FieldByName("MODIFIED").AsDateTime(), before - 1.0 / 86400);
    EXPECT_EQ(blob, form->rptReport.Template.ToJson());
    EXPECT_EQ(TReportTemplate::FromJson(blob).Name, "ItemizedBill");
    q.Close();

    // The next window loads it, and showing that window opens no designer.
    auto next = Form("ItemizedBill");
    ASSERT_TRUE(next->LoadReportFromTemplate("ItemizedBill"));
    EXPECT_EQ(next->rptReport.Template.ToJson(), blob);
    EXPECT_EQ(next->rptReport.Template.Body.Detail.Components.at(0).Text, "Itemized Bill");
    next->FormShow();   // a designer here would fail the test: no modal handler is queued

    // Printing previews it; the caller learns whether the pages left the preview.
    testsupport::OnModal([&](QDialog &dlg) {
        auto *preview = dynamic_cast<TReportPreviewForm *>(&dlg);
        EXPECT_NE(preview, nullptr);
        const TReportDocument *doc = preview ? preview->Preview()->Document() : nullptr;
        EXPECT_TRUE(doc && doc->PageCount() == 1 && !doc->Pages[0].FindText("Itemized Bill").empty());
        return int(mrOk);
    });
    EXPECT_FALSE(next->PrintReport());   // closed without printing
    const QString pdf = QDir(testsupport::TempDir()).filePath("bill.pdf");
    testsupport::OnModal([&](QDialog &dlg) {
        testsupport::OnModal([&](QDialog &save) {
            dynamic_cast<QFileDialog &>(save).selectFile(pdf);
            return int(mrOk);
        });
        EXPECT_TRUE(dynamic_cast<TReportPreviewForm &>(dlg).Preview()->ExportPdf());
        return int(mrOk);
    });
    EXPECT_TRUE(next->PrintReport());   // saved as PDF from the preview
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(TfmBaseReportFormTest, DesignNeedsTheDesignRight)
{
    auto form = Form("ItemizedBill", 1);
    form->FormShow();   // no template, no right: told, and no designer
    EXPECT_EQ(testsupport::ShownTexts(), QStringList({"Report template missing"}));
    form->btnEditClick();
    EXPECT_EQ(testsupport::ShownTexts().last(), "Permission Denied. Insuficient Privileges.");
    form->btnPrintReportClick();   // nothing to print
    EXPECT_EQ(testsupport::ShownTexts().last(), "Report template missing");
    EXPECT_EQ(testsupport::ShownTexts().size(), 3);
}

TEST_F(TfmBaseReportFormTest, AFailedSaveIsReportedAndKeepsTheDesign)
{
    auto form = Form("ItemizedBill");
    // The row went away under the window (another user removed it): the designer says so and stays open.
    Conn().ExecSQL("DELETE FROM RPT_ITEM");
    testsupport::OnModal([&](QDialog &dlg) {
        auto &designer = dynamic_cast<TReportDesigner &>(dlg);
        DesignOneLabel(designer);
        EXPECT_FALSE(designer.Save());
        EXPECT_TRUE(designer.Model().Modified());
        return int(mrCancel);
    });
    form->EditReport();
    EXPECT_TRUE(testsupport::ShownTexts().value(0).startsWith("The report could not be saved."));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RPT_ITEM"), 0);
}
