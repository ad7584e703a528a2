#include "TfmCostAnalysis.h"

#include "AccountRoutines.h"
#include "ClientDataSet.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each event of the visit with its code, whatever its claim flags.
const char *const EventsSql =
    "SELECT SERVICEEVENT.SERVICEEVENTPK, CODESET.CODEID, CODESET.SHORTDESC, SERVICEEVENT.UNITS, SERVICEEVENT.AWP, "
    "SERVICEEVENT.COSTPERUNIT "
    "FROM SERVICEEVENT INNER JOIN CODESET ON CODESET.CODESETPK = SERVICEEVENT.CODESETPK "
    "WHERE SERVICEEVENT.ADMISSIONPK = :ADMISSIONPK ORDER BY SERVICEEVENT.SERVICEEVENTPK";

Currency Times(const TField &AAmount, const TField &AUnits)
{
    return AAmount.AsCurrency() * int64_t(AUnits.AsInteger());
}

QString MoneyText(Currency AValue) { return FormatCurr("#,##0.00", AValue, LocaleFormatSettings()); }

} // namespace

TfmCostAnalysis::TfmCostAnalysis(QWidget *AOwner, int AAdmissionPK) : TfmBaseModalForm(AOwner), FAdmissionPK(AAdmissionPK)
{
    setWindowTitle("Admission Cost Analysis");
    gbModal->setTitle("Service Events");
    btnOK->hide();
    btnCancel->setText("&Close");

    cdsEvents = new TClientDataSet(MainConnection, this);
    cdsEvents->SetCommandText(EventsSql);
    cdsEvents->AddField("CODEID", ftString, 15).DisplayLabel = "Code";
    TField &description = cdsEvents->AddField("SHORTDESC", ftString, 60);
    description.DisplayLabel = "Description";
    description.DisplayWidth = 30;
    cdsEvents->AddField("UNITS", ftInteger).DisplayLabel = "Units";
    AddMoneyField(*cdsEvents, "AWP", "Per Unit Cost");
    AddMoneyField(*cdsEvents, "COSTPERUNIT", "Per Unit Charge");
    cdsEvents->AddCalcField("TOTALCOST", ftCurrency).Visible = false;
    cdsEvents->AddCalcField("TOTALCHARGE", ftCurrency).Visible = false;
    ShowOnlyFields(*cdsEvents, {"CODEID", "SHORTDESC", "UNITS", "AWP", "COSTPERUNIT"});
    cdsEvents->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("TOTALCOST").SetAsCurrency(Times(ds.FieldByName("AWP"), ds.FieldByName("UNITS")));
        ds.FieldByName("TOTALCHARGE").SetAsCurrency(Times(ds.FieldByName("COSTPERUNIT"), ds.FieldByName("UNITS")));
    };

    // One row per revenue code text: a code without one (or whose revenue code is gone) counts as "N/A".
    cdsRevenueCodes = new TClientDataSet(MainConnection, this);
    cdsRevenueCodes->SetCommandText(
        "SELECT CASE WHEN REVENUECODE.REVENUECODEPK IS NULL THEN 1 ELSE 0 END AS NOREVCODE, REVENUECODE.CODE AS REVCODE, "
        "REVENUECODE.DESCRIPT AS REVDESCRIPT, SUM(COALESCE(SERVICEEVENT.AWP, 0) * SERVICEEVENT.UNITS) AS TOTALCOSTS, "
        "SUM(COALESCE(SERVICEEVENT.COSTPERUNIT, 0) * SERVICEEVENT.UNITS) AS TOTALCHARGES "
        "FROM SERVICEEVENT INNER JOIN CODESET ON CODESET.CODESETPK = SERVICEEVENT.CODESETPK "
        "LEFT JOIN REVENUECODE ON REVENUECODE.REVENUECODEPK = CODESET.REVENUECODEPK "
        "WHERE SERVICEEVENT.ADMISSIONPK = :ADMISSIONPK "
        "GROUP BY CASE WHEN REVENUECODE.REVENUECODEPK IS NULL THEN 1 ELSE 0 END, REVENUECODE.CODE, REVENUECODE.DESCRIPT "
        "ORDER BY 1, 2, 3");
    TField &revenueCode = cdsRevenueCodes->AddCalcField("REVCODETEXT", ftString, 70);
    revenueCode.DisplayLabel = "Revenue Code";
    revenueCode.DisplayWidth = 30;
    AddMoneyField(*cdsRevenueCodes, "TOTALCOSTS", "Total Costs");
    AddMoneyField(*cdsRevenueCodes, "TOTALCHARGES", "Total Charges");
    cdsRevenueCodes->AfterOpen = [](TClientDataSet &ds) {
        for (const char *hidden : {"NOREVCODE", "REVCODE", "REVDESCRIPT"}) ds.FieldByName(hidden).Visible = false;
    };
    cdsRevenueCodes->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("REVCODETEXT").SetAsString(ds.FieldByName("NOREVCODE").AsInteger() == 1
                                                      ? QString("N/A")
                                                      : ds.FieldByName("REVCODE").AsString() + ": "
                                                            + ds.FieldByName("REVDESCRIPT").AsString());
    };

    grdEvents = new TDBGrid(gbModal);
    grdEvents->setObjectName("grdEvents");
    grdEvents->setMinimumSize(640, 220);
    lbTotalCost = new QLabel(gbModal);
    lbTotalCost->setObjectName("lbTotalCost");
    lbTotalCharge = new QLabel(gbModal);
    lbTotalCharge->setObjectName("lbTotalCharge");
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel("Total Cost:", gbModal));
    totals->addWidget(lbTotalCost);
    totals->addSpacing(24);
    totals->addWidget(new QLabel("Total Charge:", gbModal));
    totals->addWidget(lbTotalCharge);
    for (QLabel *l : {lbTotalCost, lbTotalCharge}) {
        l->setMinimumWidth(90);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    pmEvents = new QMenu(this);
    miFillInCosts = pmEvents->addAction("Fill In Costs");
    grdEvents->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdEvents, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmEvents->popup(grdEvents->viewport()->mapToGlobal(pos)); });
    connect(miFillInCosts, &QAction::triggered, this, [this] { RunGuarded([this] { miFillInCostsClick(); }); });

    auto *gbRevenue = new QGroupBox("Revenue Codes", gbModal);
    grdRevenueCodes = new TDBGrid(gbRevenue);
    grdRevenueCodes->setObjectName("grdRevenueCodes");
    grdRevenueCodes->setMinimumHeight(140);
    auto *revenueLayout = new QVBoxLayout(gbRevenue);
    revenueLayout->addWidget(grdRevenueCodes);

    auto *layout = new QVBoxLayout(gbModal);
    layout->addWidget(grdEvents, 2);
    layout->addLayout(totals);
    layout->addWidget(gbRevenue, 1);

    LoadGrids();
    grdEvents->SetDataSet(cdsEvents);
    grdRevenueCodes->SetDataSet(cdsRevenueCodes);
    grdRevenueCodes->AddFooterSummary(grdRevenueCodes->ColumnOf("TOTALCOSTS"));
    grdRevenueCodes->AddFooterSummary(grdRevenueCodes->ColumnOf("TOTALCHARGES"));
}

void TfmCostAnalysis::LoadGrids()
{
    cdsEvents->Close();
    cdsEvents->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    cdsEvents->Open();

    FTotalCost = FTotalCharge = Currency();
    for (cdsEvents->First(); !cdsEvents->Eof(); cdsEvents->Next()) {
        FTotalCost += cdsEvents->FieldByName("TOTALCOST").AsCurrency();
        FTotalCharge += cdsEvents->FieldByName("TOTALCHARGE").AsCurrency();
    }
    cdsEvents->First();
    lbTotalCost->setText(MoneyText(FTotalCost));
    lbTotalCharge->setText(MoneyText(FTotalCharge));

    cdsRevenueCodes->Close();
    cdsRevenueCodes->ParamByName("ADMISSIONPK").SetAsInteger(FAdmissionPK);
    cdsRevenueCodes->Open();
}

void TfmCostAnalysis::miFillInCostsClick()
{
    MainConnection->ExecSQL("UPDATE SERVICEEVENT SET AWP = (SELECT CODESET.AWP FROM CODESET "
                            "WHERE CODESET.CODESETPK = SERVICEEVENT.CODESETPK) "
                            "WHERE ADMISSIONPK = :ADMISSIONPK AND AWP IS NULL",
                            {{"ADMISSIONPK", FAdmissionPK}});
    LoadGrids();
}

void ShowCostAnalysis(int AAdmissionPK)
{
    RunGuarded([&] {
        TfmCostAnalysis dialog(nullptr, AAdmissionPK);
        ShowModal(dialog);
    });
}
