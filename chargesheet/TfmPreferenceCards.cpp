#include "TfmPreferenceCards.h"

#include "ClientDataSet.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "TDBGrid.h"
#include "TSecurityControl.h"
#include "TdmMain.h"
#include "TfmPreferenceCardDetail.h"
#include "TfmPreferenceCardItems.h"
#include "TfmPreferenceCardPrint.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {
const char *const SelectCardText = "You must select a preference card.";
}

TfmPreferenceCards::TfmPreferenceCards(QWidget *AOwner, int AFormMode, bool AReadOnly)
    : TfmShrinkingListSearch(AOwner, AFormMode, AReadOnly)
{
    setWindowTitle("Preference Cards");
    btnPrint = DialogButton("&Print", pnButtons);
    pnButtons->layout()->addWidget(btnPrint);
    ppmGrid = new QMenu(this);
    ppmiItems = ppmGrid->addAction("Preference Card Items");
    tvGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tvGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ppmGrid->popup(tvGrid->viewport()->mapToGlobal(at)); });
    connect(ppmiItems, &QAction::triggered, this, [this] { RunGuarded([this] { ppmiItemsClick(); }); });
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnPrint, [this] { btnPrintClick(QApplication::keyboardModifiers() & Qt::ControlModifier); });

    cdsGrid->SetUpdateTableName("PreferenceCard");
    cdsGrid->SetKeyFields("PreferenceCardPK");
    // A card goes with its lines.
    cdsGrid->BeforeUpdateRecord = [](TClientDataSet &ds, TUpdateKind kind, bool &) {
        if (kind == ukDelete)
            ds.Connection()->ExecSQL("DELETE FROM PreferenceCardDetail WHERE PreferenceCardPK = :K",
                                     {{"K", TValue(ftInteger, ds.FieldByName("PreferenceCardPK").OldValue())}});
    };
    FinishCreate();
}

void TfmPreferenceCards::RunSearch(const QString &ASearchText)
{
    const QString text = QString(ASearchText).remove('\'').toUpper();
    const TDialect d(*cdsGrid->Connection());
    const bool byCode = rbCode->isChecked();
    const QString sql =
        "SELECT PreferenceCardPK, Code, Descript, Surgery, ProviderPK, Note, "
        "(SELECT " + d.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"}) +
        " FROM PROVIDER WHERE PROVIDER.PROVIDERPK=PreferenceCard.ProviderPK) Physician, "
        "(SELECT CODESET.SHORTDESC FROM CODESET WHERE CODESET.CODESETPK=PreferenceCard.Surgery) ProcedureName, "
        "(SELECT COUNT(*) FROM PreferenceCardDetail WHERE PreferenceCardDetail.PreferenceCardPK=PreferenceCard.PreferenceCardPK) "
        "ItemCount FROM PreferenceCard WHERE "
        + (byCode ? d.Like("UPPER(Code)", ":SEARCH") + " ORDER BY Code" : d.Like("UPPER(Descript)", ":SEARCH") + " ORDER BY Descript");
    WriteStartupLog(sql);
    const int current = cdsGrid->Active() && !cdsGrid->IsEmpty() ? cdsGrid->FieldByName("PreferenceCardPK").AsInteger() : -1;
    cdsGrid->Close();
    cdsGrid->SetCommandText(sql);
    cdsGrid->ParamByName("SEARCH").SetAsString(byCode ? text + "%" : "%" + text + "%");
    cdsGrid->Open();
    for (const char *joined : {"Physician", "ProcedureName", "ItemCount"}) {
        cdsGrid->FieldByName(joined).InUpdate = false;
        cdsGrid->FieldByName(joined).ReadOnly = true;
    }
    ShowColumns(*cdsGrid, {{"Code", "Code"}, {"Descript", "Description"}, {"Note", "Note"}});
    tvGrid->SetDataSet(cdsGrid);   // the columns just chosen
    if (current > 0) cdsGrid->Locate("PreferenceCardPK", TValue(current));
}

bool TfmPreferenceCards::HasCard() const { return cdsGrid->Active() && !cdsGrid->IsEmpty(); }

bool TfmPreferenceCards::AcceptRecord()
{
    if (!HasCard()) {
        MessageDlg("You must select a Preference Card.", mtError, mbOK, this);
        return false;
    }
    FPreferenceCardPK = cdsGrid->FieldByName("PreferenceCardPK").AsInteger();
    return true;
}

void TfmPreferenceCards::OpenCardDetail(int ACardPK)
{
    TfmPreferenceCardDetail detail(nullptr, ACardPK, false);
    if (ShowModal(detail) != mrOk) return;
    RunSearch(ebSearch->text());
    cdsGrid->Locate("PreferenceCardPK", TValue(detail.NewRecordPK()));
    // A new card is nothing without its items: their pages open for it at once.
    if (ACardPK < 0 && detail.NewRecordPK() > 0) {
        TfmPreferenceCardItems items(nullptr, detail.NewRecordPK());
        ShowModal(items);
        RunSearch(ebSearch->text());   // the item count
        cdsGrid->Locate("PreferenceCardPK", TValue(detail.NewRecordPK()));
    }
}

void TfmPreferenceCards::btnNewClick() { OpenCardDetail(-1); }

void TfmPreferenceCards::btnEditClick()
{
    if (!HasCard()) {
        MessageDlg(SelectCardText, mtError, mbOK, this);
        return;
    }
    OpenCardDetail(cdsGrid->FieldByName("PreferenceCardPK").AsInteger());
}

void TfmPreferenceCards::ppmiItemsClick()
{
    if (!HasCard()) {
        MessageDlg(SelectCardText, mtError, mbOK, this);
        return;
    }
    TfmPreferenceCardItems items(nullptr, cdsGrid->FieldByName("PreferenceCardPK").AsInteger());
    ShowModal(items);
    RunSearch(ebSearch->text());   // the item counts
}

void TfmPreferenceCards::btnPrintClick(bool AEdit)
{
    if (!HasCard()) {
        MessageDlg(SelectCardText, mtError, mbOK, this);
        return;
    }
    PrintCard(cdsGrid->FieldByName("PreferenceCardPK").AsInteger(), AEdit);
}

void TfmPreferenceCards::PrintCard(int ACardPK, bool AEdit)
{
    const int design = dmMain ? int(dmMain->MySecurity.ReportAccess) : 0;
    if (AEdit && design != 2) {
        MessageDlg(QString("Cannot Edit Report: ") + PermissionDeniedText, mtError, mbOK, this);
        AEdit = false;
    }
    TfmPreferenceCardPrint print(nullptr, ACardPK, design);
    const bool loaded = print.LoadReportFromTemplate(print.ReportName());
    // Without the design right a missing template is reported, not designed.
    if ((loaded && !AEdit) || design != 2) print.PrintReport();
    else print.EditReport();
}
