#include "TemplateReports.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "ReportLayout.h"
#include "ReportPeriods.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"
#include "TdmMain.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include "TDBGrid.h"

// ---------------------------------------------------------------- shared

std::function<int()> &TemplateDesignLevel()
{
    static std::function<int()> level = [] { return 0; };
    return level;
}

QString CodeDisplayText(int ACodeType, const QString &ACode, const QStringList &AModifiers, const QString &ASeparator)
{
    const QString code = ACode.trimmed();
    if (ACodeType == 1) {
        QString text = code;
        for (const QString &m : AModifiers)
            if (!m.trimmed().isEmpty()) text += ASeparator.trimmed() + m.trimmed();
        return text;
    }
    if (ACodeType == 3 || ACodeType == 7) return code.mid(0, 5) + "-" + code.mid(5, 4) + "-" + code.mid(9, 2);
    return code;
}

QString PersonName(const QString &ALast, const QString &AFirst) { return FormatPersonName(ALast, AFirst, QString()); }

QString TransactionTypeLabel(int AType, const QString &AWriteOff)
{
    static const QStringList names = {"Invoice", "Credit", "Receipt", "Payment", "Adjustment"};
    if (AType == 5) return AWriteOff;
    return AType >= 0 && AType < names.size() ? names[AType] : QString();
}

TfmTemplateReport::TfmTemplateReport(QWidget *AOwner, const QString &AReportName, const QString &ACaption)
    : TfmBaseReportForm(AOwner, TemplateDesignLevel()())
{
    setWindowTitle(ACaption);
    FReportName = AReportName;
    OpenTemplateItem(GetOneOffFolder(), FReportName);
}

TfmTemplateReport::~TfmTemplateReport() = default;

TClientDataSet *TfmTemplateReport::NewDataSet(const QString &ASql, bool AMain)
{
    auto *ds = new TClientDataSet(MainConnection, this);
    ds->SetCommandText(ASql);
    if (AMain) BindMain(*ds);
    return ds;
}

void TfmTemplateReport::BindMain(TClientDataSet &ADataSet) { SetReportPipeline(std::make_shared<TDataSetPipeline>(ADataSet)); }

void TfmTemplateReport::BindPipeline(const QString &AName, TClientDataSet &ADataSet)
{
    rptReport.SetDataPipeline(AName, std::make_shared<TDataSetPipeline>(ADataSet));
}

void TfmTemplateReport::AddControl(QWidget *AControl)
{
    auto *box = qobject_cast<QVBoxLayout *>(layout());
    box->insertWidget(box->count() - 1, AControl);
}

void TfmTemplateReport::SetWindowSize(int AWidth, int AHeight)
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(AWidth, AHeight);
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        if (box->count() && box->itemAt(0)->spacerItem()) delete box->takeAt(0);
}

void ShowGridColumns(TDBGrid *AGrid, TClientDataSet &ADataSet, const QList<QPair<QString, QString>> &AColumns)
{
    for (int i = 0; i < ADataSet.FieldCount(); ++i) ADataSet.Fields(i).Visible = false;
    for (const auto &[field, caption] : AColumns) {
        TField &f = ADataSet.FieldByName(field);
        f.Visible = true;
        f.DisplayLabel = caption;
    }
    AGrid->SetDataSet(&ADataSet);
}

const char *const ProcedureCondition =
    "AND (ADMISSION.PRINCIPALPROCEDUREPK = :CODESETPK\n"
    "  OR ADMISSION.ADMISSIONPK IN (SELECT ADDLPROC.ADMISSIONPK FROM ADDLPROC WHERE ADDLPROC.CODESETPK = :ADDLCODESETPK))\n";

void BindProcedure(TClientDataSet &ADataSet, int ACodeSetPK)
{
    ADataSet.ParamByName("CODESETPK").SetAsInteger(ACodeSetPK);
    ADataSet.ParamByName("ADDLCODESETPK").SetAsInteger(ACodeSetPK);
}

void FillBillingProviders(QComboBox *ABox)
{
    TClientDataSet list(MainConnection);
    list.SetCommandText("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME");
    list.Open();
    for (list.First(); !list.Eof(); list.Next())
        ABox->addItem(PersonName(list.FieldByName("LASTORGNAME").AsString(), list.FieldByName("FNAME").AsString()),
                      list.FieldByName("BILLINGPROVIDERPK").AsInteger());
    ABox->setCurrentIndex(-1);
}

