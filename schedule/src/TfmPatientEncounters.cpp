#include "TfmPatientEncounters.h"

#include "ClientDataSet.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TfmEncountersReport.h"
#include "TfmPatientEncounterDetail.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfmPatientEncounters::TfmPatientEncounters(QWidget *AOwner, int APatientPK, int AAdmissionPK)
    : TfmBasePatientData(AOwner, APatientPK, AAdmissionPK, "Patient Encounters")
{
    setObjectName("fmPatientEncounters");
    cdsEncounters = new TClientDataSet(MainConnection, this);
    grdEncounters = new TDBGrid(gbDetails);
    grdEncounters->setObjectName("grdEncounters");
    cbPhysician = new QComboBox(gbDetails);
    cbPhysician->setMinimumWidth(220);
    btnPrint = new QToolButton(this);
    btnPrint->setText("Print");
    btnPrint->setPopupMode(QToolButton::InstantPopup);
    auto *printMenu = new QMenu(btnPrint);
    ppmiSelected = printMenu->addAction("Selected");
    ppmiRange = printMenu->addAction("Range");
    btnPrint->setMenu(printMenu);
    auto *filter = new QHBoxLayout;
    filter->addWidget(new QLabel("Filter By Physician:", gbDetails));
    filter->addWidget(cbPhysician);
    filter->addStretch();
    filter->addWidget(btnPrint);
    auto *layout = new QVBoxLayout(gbDetails);
    layout->addLayout(filter);
    layout->addWidget(grdEncounters);
    ConnectGuarded(btnNew, [this] { btnNewClick(); });
    ConnectGuarded(btnEdit, [this] { btnEditClick(); });
    ConnectGuarded(btnDelete, [this] { btnDeleteClick(); });
    connect(ppmiSelected, &QAction::triggered, this, [this] { RunGuarded([this] { ppmiSelectedClick(); }); });
    connect(ppmiRange, &QAction::triggered, this, [this] { RunGuarded([this] { ppmiRangeClick(); }); });
    connect(grdEncounters, &TDBGrid::RecordActivated, this, [this] { RunGuarded([this] { btnEditClick(); }); });
    FormCreate();
    cbPhysician->addItem("[All]", -1);
    for (int row = 0; row < cdsPhysicians->RecordCount(); ++row)
        cbPhysician->addItem(cdsPhysicians->RowValue(row, cdsPhysicians->FieldByName("ProviderName").Index()).toString(),
                             cdsPhysicians->RowValue(row, cdsPhysicians->FieldByName("PROVIDERPK").Index()));
    cbPhysician->setCurrentIndex(0);
    connect(cbPhysician, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { cbPhysicianChange(); }); });
}

void TfmPatientEncounters::LoadData()
{
    OpenPatientEncounters(*cdsEncounters, FPatientPK);
    grdEncounters->SetDataSet(cdsEncounters);
}

void TfmPatientEncounters::cbPhysicianChange()
{
    FilterEncountersByPhysician(*cdsEncounters, cbPhysician->currentIndex() <= 0 ? -1 : cbPhysician->currentData().toInt());
}

void TfmPatientEncounters::btnNewClick()
{
    TfmPatientEncounterDetail detail(this, -1, FPatientPK);
    if (ShowModal(detail) == mrOk) cdsEncounters->Refresh();
}

void TfmPatientEncounters::btnEditClick()
{
    if (cdsEncounters->IsEmpty()) return;
    TfmPatientEncounterDetail detail(this, cdsEncounters->FieldByName("PATIENTENCOUNTERPK").AsInteger(), FPatientPK);
    if (ShowModal(detail) == mrOk) cdsEncounters->Refresh();
}

void TfmPatientEncounters::btnDeleteClick()
{
    if (cdsEncounters->IsEmpty()) return;
    QString admin;
    if (!RequestUserLogin(admin)) return;
    ConfirmDeleteRecord(*cdsEncounters);
}

void TfmPatientEncounters::ppmiSelectedClick()
{
    if (!cdsEncounters->IsEmpty()) PrintPatientEncounter(cdsEncounters->FieldByName("PATIENTENCOUNTERPK").AsInteger());
}

void TfmPatientEncounters::ppmiRangeClick() { ShowEncountersReport(FPatientPK); }
