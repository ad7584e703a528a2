#include "TfmCodeMaintanence.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TCodeSet.h"
#include "TDBGrid.h"
#include "TSecurityControl.h"
#include "TfmCodeSetEdit.h"
#include "TfmCoverage.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace {

template <class TEditor>
std::unique_ptr<TfmSingleRecordEdit> OpenEditor(int ACodeSetPK)
{
    return std::make_unique<TEditor>(nullptr, ACodeSetPK, false);
}

} // namespace

TCodeMaintenance::TCodeMaintenance(TfmCodeLookUp &AList, int ASecurity, int APricing, TMaintenanceKind AKind)
    : FList(AList), FSecurity(ASecurity), FPricing(APricing), FKind(std::move(AKind))
{
    FList.cdsCodes->SetUpdateTableName("CODESET");
    FList.cdsCodes->SetKeyFields("CODESETPK");
    btnNew = DialogButton("&New", &FList);
    btnEdit = DialogButton("&Edit", &FList);
    btnDelete = DialogButton("&Delete", &FList);
    QList<QPushButton *> buttons{btnNew, btnEdit, btnDelete};
    if (FKind.Pricing) buttons << (btnPricing = DialogButton("&Pricing", &FList));
    for (int i = 0; i < buttons.size(); ++i) {
        FList.ButtonLayout()->insertWidget(i, buttons[i]);
        QObject::connect(buttons[i], &QPushButton::clicked, &FList, [this, i] {
            RunGuarded([this, i] {
                switch (i) {
                case 0: btnNewClick(); break;
                case 1: btnEditClick(); break;
                case 2: btnDeleteClick(); break;
                default: btnPricingClick(); break;
                }
            });
        });
    }
    if (FKind.PopupMenu) {
        pmCodes = new QMenu(&FList);
        for (QPushButton *b : {btnNew, btnEdit, btnDelete})
            QObject::connect(pmCodes->addAction(QString(b->text()).remove('&')), &QAction::triggered, b, &QPushButton::click);
        FList.gCodes->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(FList.gCodes, &QWidget::customContextMenuRequested, pmCodes,
                         [this](const QPoint &at) { pmCodes->popup(FList.gCodes->viewport()->mapToGlobal(at)); });
    }
}

bool TCodeMaintenance::HasRow() const
{
    const TClientDataSet &codes = *FList.cdsCodes;
    return codes.Active() && !codes.IsEmpty() && !codes.FieldByName("CODESETPK").IsNull();
}

bool TCodeMaintenance::MayChange() const { return CheckAccess(FSecurity, anEdit, &FList); }

int TCodeMaintenance::CurrentPK() const { return FList.cdsCodes->FieldByName("CODESETPK").AsInteger(); }

void TCodeMaintenance::btnNewClick()
{
    if (!MayChange()) return;
    if (ShowModal(*FKind.Editor(-1)) == mrOk) FList.Search();
}

void TCodeMaintenance::btnEditClick()
{
    if (!HasRow() || !MayChange()) return;
    if (ShowModal(*FKind.Editor(CurrentPK())) == mrOk) FList.Search();
}

void TCodeMaintenance::btnDeleteClick()
{
    if (!HasRow() || !MayChange()) return;
    TClientDataSet &codes = *FList.cdsCodes;
    if (!FKind.KeepDeleted) {
        ConfirmDeleteRecord(codes);
        return;
    }
    if (MessageDlg(ConfirmDeleteText, mtConfirmation, mbYesNo, &FList) != mrYes) return;
    codes.Edit();
    codes.FieldByName("CODETYPEPK").SetAsInteger(ctDeleted);
    codes.Post();
    codes.ApplyUpdates(0);
    FList.Search();
}

void TCodeMaintenance::btnPricingClick()
{
    if (!HasRow()) return;
    ShowCoverage(CurrentPK(), FPricing);
}

TfmCPTMaintanence::TfmCPTMaintanence(QWidget *AOwner, int AFormMode, int ASecurity, int APricing)
    : TfmLookUpCPT(AOwner, AFormMode), TCodeMaintenance(*this, ASecurity, APricing, {&OpenEditor<TfmCPTEdit>, false, true, false})
{
    setWindowTitle("CPT Codes");
}

TfmICD9Maintanence::TfmICD9Maintanence(QWidget *AOwner, int AFormMode, int ASecurity)
    : TfmLookUpICD9(AOwner, AFormMode), TCodeMaintenance(*this, ASecurity, 0, {&OpenEditor<TfmICD9Edit>, false, false, true})
{
    setWindowTitle("ICD9 Diagnosis Codes");
}

TfmDrugMaintanence::TfmDrugMaintanence(QWidget *AOwner, int AFormMode, int ASecurity, int APricing)
    : TfmLookUpDrug(AOwner, AFormMode), TCodeMaintenance(*this, ASecurity, APricing, {&OpenEditor<TfmDrugEdit>, true, true, false})
{
    setWindowTitle("Drugs");
}

TfmItemMaintanence::TfmItemMaintanence(QWidget *AOwner, int AFormMode, int ASecurity, int APricing)
    : TfmLookUpItem(AOwner, AFormMode), TCodeMaintenance(*this, ASecurity, APricing, {&OpenEditor<TfmItemEdit>, true, true, true})
{
    setWindowTitle("Items");
}
