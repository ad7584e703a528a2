#include "TfmComplicationSelect.h"

#include "CaremonRoutines.h"
#include "ClientDataSet.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "TfmComplications.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>

TfmComplicationSelect::TfmComplicationSelect(QWidget *AOwner, int AComplicationPK) : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Complication");
    gbModal->setTitle("Select Complication");
    cdsComplications = new TClientDataSet(MainConnection, this);
    cdsComplications->SetCommandText("SELECT * FROM tblCOMPLICATION ORDER BY DESCRIPT");
    cbComplication = new QComboBox(gbModal);
    cbComplication->setObjectName("cbComplication");
    cbComplication->setMinimumWidth(320);
    btnAdd = new QToolButton(gbModal);
    btnAdd->setText("+");
    connect(btnAdd, &QToolButton::clicked, this, [this] { RunGuarded([this] { btnAddClick(); }); });
    auto *row = new QHBoxLayout(gbModal);
    row->addWidget(cbComplication, 1);
    row->addWidget(btnAdd);
    LoadList(AComplicationPK);
}

void TfmComplicationSelect::LoadList(int ASelectPK)
{
    if (cdsComplications->Active()) cdsComplications->Refresh();
    else cdsComplications->Open();
    cbComplication->clear();
    for (cdsComplications->First(); !cdsComplications->Eof(); cdsComplications->Next())
        cbComplication->addItem(cdsComplications->FieldByName("DESCRIPT").AsString(),
                                cdsComplications->FieldByName("COMPLICATIONPK").AsInteger());
    cbComplication->setCurrentIndex(cbComplication->findData(ASelectPK));
}

void TfmComplicationSelect::btnAddClick()
{
    TfmComplications list(this, 1, true, DBMaintainLevel());
    if (ShowModal(list) == mrOk)
        LoadList(cbComplication->currentIndex() < 0 ? -1 : cbComplication->currentData().toInt());
}

bool TfmComplicationSelect::ValidateAndSave()
{
    if (cbComplication->currentIndex() < 0) {
        MessageDlg("You must select a complication.", mtError, mbOK, this);
        return false;
    }
    FComplicationPK = cbComplication->currentData().toInt();
    FComplicationDescript = cbComplication->currentText();
    return true;
}
