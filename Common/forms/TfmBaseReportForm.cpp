#include "TfmBaseReportForm.h"

#include "ClientDataSet.h"
#include "DbError.h"
#include "Dialogs.h"
#include "ReportDesigner.h"
#include "TDataServices.h"
#include "TDateTime.h"
#include "TNextPK.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

const char *const ReportTemplateMissingText = "Report template missing";

// A write that did not reach the database is an error, not a silent loss of the row.
void CheckApplied(TClientDataSet &ds)
{
    if (ds.ChangeCount() == 0) return;
    const QString why = ds.ApplyErrors().empty() ? QString("The change could not be written.") : ds.ApplyErrors().front().Message;
    ds.CancelUpdates();
    throw EDatabaseError(why);
}

void AppendReportFolder(TClientDataSet &AFolders, const QString &AFolderType, const QString &ADescript)
{
    const int key = TNextPK::GetNextFolderPK();   // before the dataset writes: the key has a connection of its own
    AFolders.Append();
    AFolders.FieldByName("FOLDERPK").SetAsInteger(key);
    AFolders.FieldByName("PARENTPK").SetAsInteger(-1);
    AFolders.FieldByName("DESCRIPT").SetAsString(ADescript);
    AFolders.FieldByName("FOLDERTYPE").SetAsString(AFolderType);
    AFolders.Post();
    AFolders.ApplyUpdates(0);
    CheckApplied(AFolders);
    AFolders.Refresh();
}

// The report's template storage: the current RPT_ITEM row, name in DESCRIPT and template in TEMPLATE.
class TfmBaseReportForm::TItemStore : public IReportTemplateStore
{
public:
    explicit TItemStore(TfmBaseReportForm &form) : F(form) {}

    QString TemplateName() const override { return Open() ? F.cdsItems->FieldByName("DESCRIPT").AsString() : F.FReportName; }

    QByteArray LoadTemplate() override { return Open() ? F.cdsItems->FieldByName("TEMPLATE").AsBytes() : QByteArray(); }

    void SaveTemplate(const QString &name, const QByteArray &blob) override
    {
        if (!Open()) throw EDatabaseError("No template row is open for this report.");
        TClientDataSet &ds = *F.cdsItems;
        ds.Edit();
        ds.FieldByName("DESCRIPT").SetAsString(name);
        ds.FieldByName("TEMPLATE").SetAsBytes(blob);
        ds.FieldByName("ITEMSIZE").SetAsInteger(blob.size());
        ds.FieldByName("MODIFIED").SetAsDateTime(Now());
        ds.Post();   // written by the dataset's after-post rule
        CheckApplied(ds);
    }

private:
    bool Open() const { return F.cdsItems->Active() && !F.cdsItems->IsEmpty(); }
    TfmBaseReportForm &F;
};

TfmBaseReportForm::TfmBaseReportForm(QWidget *AOwner, int ADesignLevel)
    : QDialog(AOwner), FDesignLevel(ADesignLevel), FStore(std::make_unique<TItemStore>(*this))
{
    cdsFolders = std::make_unique<TClientDataSet>(MainConnection);
    cdsFolders->SetCommandText("SELECT * FROM RPT_FOLDER\nWHERE FOLDERTYPE='ONEOFF'");
    cdsFolders->SetUpdateTableName("RPT_FOLDER");
    cdsFolders->SetKeyFields("FOLDERPK");
    cdsFolders->AddField("FOLDERPK", ftInteger);
    cdsFolders->AddField("DESCRIPT", ftString, 60);
    cdsFolders->AddField("PARENTPK", ftInteger);
    cdsFolders->AddField("FOLDERTYPE", ftString, 25);

    cdsItems = std::make_unique<TClientDataSet>(MainConnection);
    cdsItems->SetCommandText("SELECT * FROM RPT_ITEM\nWHERE FOLDERPK=:FOLDERPK\nAND DELETED IS NULL\nAND ITEMTYPE = 2\nAND DESCRIPT=:DESCRIPT");
    cdsItems->SetUpdateTableName("RPT_ITEM");
    cdsItems->SetKeyFields("RPTITEMPK");
    cdsItems->AddField("RPTITEMPK", ftInteger);
    cdsItems->AddField("FOLDERPK", ftInteger);
    cdsItems->AddField("DESCRIPT", ftString, 60);
    cdsItems->AddField("ITEMSIZE", ftInteger);
    cdsItems->AddField("ITEMTYPE", ftInteger);
    cdsItems->AddField("MODIFIED", ftDateTime);
    cdsItems->AddField("DELETED", ftDateTime);
    cdsItems->AddField("TEMPLATE", ftBlob);
    cdsItems->AddField("DATASET", ftString, 1);
    cdsItems->AddField("DATASOURCE", ftBlob);
    cdsItems->AfterPost = [this](TClientDataSet &ds) { cdsItemsAfterPost(ds); };

    // The report: letter paper, quarter-inch margins, previewed at page width (the template's defaults), its SQL
    // on the main connection, and the program's rows under "MainReportData".
    if (MainConnection) rptReport.SetConnection(MainConnection->Database());
    SetReportPipeline(std::make_shared<TMemoryPipeline>(QList<TPipelineField>()));

    QFont f("Calibri");
    f.setPixelSize(15);
    setFont(f);
    if (!QApplication::windowIcon().isNull()) setWindowIcon(QApplication::windowIcon());
    btnPrintReport = new QPushButton("&Print", this);
    btnEdit = new QPushButton("&Edit", this);
    btnClose = new QPushButton("&Close", this);
    connect(btnPrintReport, &QPushButton::clicked, this, &TfmBaseReportForm::btnPrintReportClick);
    connect(btnEdit, &QPushButton::clicked, this, &TfmBaseReportForm::btnEditClick);
    connect(btnClose, &QPushButton::clicked, this, &TfmBaseReportForm::btnCloseClick);
    auto *panel = new QHBoxLayout;
    panel->addWidget(btnPrintReport);
    panel->addWidget(btnEdit);
    panel->addStretch();
    panel->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(panel);
    resize(420, 120);
    setFixedSize(size());
    if (const QScreen *screen = QApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
}

TfmBaseReportForm::~TfmBaseReportForm() = default;

void TfmBaseReportForm::SetReportPipeline(std::shared_ptr<TReportPipeline> pipeline)
{
    pplReportPipeLine = std::move(pipeline);
    rptReport.SetDataPipeline("MainReportData", pplReportPipeLine);
}

int TfmBaseReportForm::GetOneOffFolder()
{
    if (cdsFolders->Active()) cdsFolders->Refresh();
    else cdsFolders->Open();
    if (cdsFolders->IsEmpty()) AppendReportFolder(*cdsFolders, "ONEOFF", "One Offs");
    cdsFolders->First();
    return cdsFolders->FieldByName("FOLDERPK").AsInteger();
}

void TfmBaseReportForm::OpenTemplateItem(int AFolderPK, const QString &AReportName)
{
    cdsItems->Close();
    cdsItems->ParamByName("FOLDERPK").SetAsInteger(AFolderPK);
    cdsItems->ParamByName("DESCRIPT").SetAsString(AReportName);
    cdsItems->Open();
    FLoaded = false;
    if (!cdsItems->IsEmpty()) {
        cdsItems->First();
        return;
    }
    AppendTemplateItem(AFolderPK, AReportName);
    cdsItems->Refresh();
}

int TfmBaseReportForm::AppendTemplateItem(int AFolderPK, const QString &AReportName, const QByteArray *ATemplate)
{
    const int key = TNextPK::GetNextRptItemPK();
    cdsItems->Append();
    cdsItems->FieldByName("RPTITEMPK").SetAsInteger(key);
    cdsItems->FieldByName("FOLDERPK").SetAsInteger(AFolderPK);
    cdsItems->FieldByName("ITEMTYPE").SetAsInteger(2);
    cdsItems->FieldByName("MODIFIED").SetAsDateTime(DateOf(Now()));
    cdsItems->FieldByName("DESCRIPT").SetAsString(AReportName);
    if (ATemplate) cdsItems->FieldByName("TEMPLATE").SetAsBytes(*ATemplate);
    cdsItems->Post();   // the after-post rule writes it
    cdsItems->ApplyUpdates(-1);
    CheckApplied(*cdsItems);
    return key;
}

bool TfmBaseReportForm::LoadReportFromTemplate(const QString &AReportName)
{
    if (!cdsItems->Active()) return false;
    rptReport.Template.Name = AReportName;
    if (!HasTemplate()) return false;
    rptReport.LoadTemplate(FStore->LoadTemplate());
    rptReport.Template.Name = AReportName;
    FLoaded = true;
    return true;
}

bool TfmBaseReportForm::HasTemplate() const
{
    return cdsItems->Active() && !cdsItems->IsEmpty() && !cdsItems->FieldByName("TEMPLATE").IsNull();
}

bool TfmBaseReportForm::CheckTemplate()
{
    if (HasTemplate()) return true;
    MessageDlg(ReportTemplateMissingText, mtError, mbOK, this);
    return false;
}

bool TfmBaseReportForm::PrintReport()
{
    if (!CheckTemplate()) return false;
    if (!FLoaded) LoadReportFromTemplate(FReportName);
    return rptReport.Print();
}

void TfmBaseReportForm::EditReport()
{
    if (FDesignLevel < 2) {
        ShowPermissionDenied(this);
        return;
    }
    if (HasTemplate() && !FLoaded) LoadReportFromTemplate(FReportName);
    if (rptReport.Template.Name.isEmpty()) rptReport.Template.Name = FReportName;
    TReportDesigner designer(rptReport, this);
    designer.setWindowTitle("Report Editor");
    designer.setWindowIcon(windowIcon());
    designer.SetTemplateStore(FStore.get());
    ShowModal(designer);
    if (HasTemplate()) FLoaded = true;   // the designer left its saved template in the report
}

void TfmBaseReportForm::FormShow()
{
    if (HasTemplate()) return;
    if (FDesignLevel >= 2) EditReport();
    else MessageDlg(ReportTemplateMissingText, mtError, mbOK, this);
}

void TfmBaseReportForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once the window is up, so the designer opens over it.
    QTimer::singleShot(0, this, [this] {
        try {
            FormShow();
        } catch (const std::exception &e) {
            MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, this);
        }
    });
}

void TfmBaseReportForm::btnPrintReportClick()
{
    // A button's work must not throw into the event loop: errors are shown.
    try {
        PrintReport();
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, this);
    }
}

void TfmBaseReportForm::btnEditClick()
{
    try {
        EditReport();
    } catch (const std::exception &e) {
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, this);
    }
}

void TfmBaseReportForm::btnCloseClick() { close(); }

void TfmBaseReportForm::cdsItemsAfterPost(TClientDataSet &DataSet) { DataSet.ApplyUpdates(-1); }

void PrintOrDesign(TfmBaseReportForm &AForm, bool ADesign)
{
    const bool loaded = AForm.LoadReportFromTemplate(AForm.ReportName());
    if (ADesign && AForm.DesignLevel() < 2) {
        MessageDlg(QString("Cannot Edit Report: ") + PermissionDeniedText, mtError, mbOK);
        ADesign = false;
    }
    if (loaded && !ADesign) AForm.PrintReport();
    else if (AForm.DesignLevel() >= 2) AForm.EditReport();
    else MessageDlg(ReportTemplateMissingText, mtError, mbOK);
}
