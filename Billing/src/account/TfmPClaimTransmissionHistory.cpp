#include "TfmPClaimTransmissionHistory.h"

#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TBillingReports.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TdmMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmPClaimTransmissionHistory::TfmPClaimTransmissionHistory(QWidget *AOwner, int APCalimPK)
    : QDialog(AOwner, FixedDialogFlags), FPClaimPK(APCalimPK)
{
    setObjectName("fmPClaimTransmissionHistory");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Transmission History");
    cdsHistory = new TClientDataSet(MainConnection, this);
    TClientDataSet &h = *cdsHistory;
    h.SetCommandText("SELECT PCLAIMTRANSMISSION.TRANSMISSIONPK TRNASMISSIONPK,"
                     "PCLAIMTRANSMISSION.STSECTLNO STSECTLNO,"
                     "PCLAIMTRANSMISSION.PURPOSE PURPOSE,"
                     "PCLAIMTRANSMISSION.TRANSTYPE TRANSTYPE,"
                     "TRANSMISSION.INT_GROUP_TIME INT_GROUP_TIME,"
                     "TRANSMISSION.TRANSCONTROLNO TRANSCONTROLNO\n"
                     "FROM PCLAIMTRANSMISSION, TRANSMISSION\n"
                     "WHERE PCLAIMTRANSMISSION.TRANSMISSIONPK=TRANSMISSION.TRANSMISSIONPK\n"
                     "AND PCLAIMTRANSMISSION.PCLAIMPK=:PCLAIMPK\n"
                     "ORDER BY TRANSMISSION.INT_GROUP_TIME DESC");
    h.AddField("TRNASMISSIONPK", ftInteger).Visible = false;
    h.AddField("INT_GROUP_TIME", ftDateTime).DisplayLabel = "Transmission Date";
    h.AddField("TRANSCONTROLNO", ftString, 9).DisplayLabel = "Transmission";
    h.AddField("STSECTLNO", ftInteger).DisplayLabel = "Transaction Set";
    h.AddField("TRANSTYPE", ftString, 2).DisplayLabel = "Type";
    h.AddField("PURPOSE", ftString, 2).Visible = false;
    h.AddCalcField("TXPURPOSE", ftString, 15).DisplayLabel = "Purpose";
    h.OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("TXPURPOSE").SetAsString(ds.FieldByName("PURPOSE").AsString() == "18" ? "Reissue" : "Original");
    };
    h.ParamByName("PCLAIMPK").SetAsInteger(FPClaimPK);
    h.Open();

    gHistory = new TDBGrid(this);
    gHistory->setObjectName("gHistory");
    gHistory->SetAllowSorting(false);
    gHistory->SetDataSet(cdsHistory);
    gHistory->horizontalHeader()->setSectionsMovable(false);
    btnClose = DialogButton("&Close", this);
    btnClose->setObjectName("btnClose");
    btnReport = DialogButton("Report", this);
    btnReport->setObjectName("btnReport");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gHistory, 1);
    layout->addLayout(ButtonRow({btnReport}, {btnClose}));
    resize(620, 320);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnReport, &QPushButton::clicked, this, [this] {
        btnReportClick(QApplication::keyboardModifiers() & Qt::ControlModifier);
    });
}

void TfmPClaimTransmissionHistory::btnReportClick(bool ADesign)
{
    const bool design = ADesign && dmMain->MySecurity.BillingReports == 2;
    try {
        TBillingReports::RunReport(
            [&](TBillingReports &r) { r.ShowClaimTransmissionHistory(nullptr, FPClaimPK, design); }, FReportsFolder);
    } catch (...) {
        MessageDlg("Could not instantiate report class.", mtError, mbOK, this);
    }
}

void TfmPClaimTransmissionHistory::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous()) CentreOnWindow(this, MainWindow());
}

void ViewClaimTransmissionHistory(int APCalimPK)
{
    TfmPClaimTransmissionHistory history(nullptr, APCalimPK);
    ShowModal(history);
}
