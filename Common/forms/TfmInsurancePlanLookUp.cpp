#include "TfmInsurancePlanLookUp.h"

#include "Dialogs.h"
#include "TDataServices.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Spaces and control characters off both ends.
QString TrimControls(const QString &AText)
{
    qsizetype from = 0, to = AText.size();
    while (from < to && AText[from].unicode() <= ' ') ++from;
    while (to > from && AText[to - 1].unicode() <= ' ') --to;
    return AText.mid(from, to - from);
}

} // namespace

TfmInsurancePlanLookUp::TfmInsurancePlanLookUp(QWidget *AOwner) : QDialog(AOwner)
{
    setWindowTitle("Insurance Plan");
    gbSearch = new QGroupBox("Enter Search String", this);
    edSearch = new QLineEdit(gbSearch);
    (new QVBoxLayout(gbSearch))->addWidget(edSearch);
    gbPlans = new QGroupBox("Insurance Plans", this);
    grdPlans = new QTableView(gbPlans);
    (new QVBoxLayout(gbPlans))->addWidget(grdPlans);
    btnOK = new QPushButton("&OK", this);
    btnCancel = new QPushButton("&Cancel", this);
    btnOK->setDefault(true);   // Enter anywhere clicks OK; Escape rejects, as Cancel does
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbSearch);
    layout->addWidget(gbPlans, 1);
    layout->addLayout(buttons);

    FConnection = TDataServices::GetConnection("VELDACORE");
    FPlans = std::make_unique<TClientDataSet>(FConnection.get());
    FPlans->SetCommandText("SELECT INSURANCE.DESCRIPT PAYERNAME, INSURANCEPLAN.DESCRIPT PLANNAME, "
                           "INSURANCEPLAN.INSURANCEPLANPK, INSURANCE.INSURANCEPK "
                           "FROM INSURANCEPLAN INNER JOIN INSURANCE ON INSURANCEPLAN.INSURANCEPK = INSURANCE.INSURANCEPK");
    FPlans->Open();
    // Sorted in memory, without regard to letter case, so both engines list the plans alike.
    FPlans->SetIndexFieldNames("PAYERNAME;PLANNAME");
    FPlans->FieldByName("INSURANCEPLANPK").Visible = false;
    FPlans->FieldByName("INSURANCEPK").Visible = false;
    FPlans->FieldByName("PAYERNAME").DisplayLabel = "Insurance Co";
    FPlans->FieldByName("PLANNAME").DisplayLabel = "Plan";
    FPlans->First();

    FModel = std::make_unique<TDataSetModel>(FPlans.get());
    grdPlans->setModel(FModel.get());
    grdPlans->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPlans->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPlans->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPlans->horizontalHeader()->setStretchLastSection(true);
    grdPlans->verticalHeader()->hide();
    auto showCurrent = [this](int row) {
        if (row >= 0) grdPlans->selectRow(row);
    };
    connect(FModel.get(), &TDataSetModel::CurrentRowChanged, this, showCurrent);
    connect(grdPlans->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &index) { FModel->SetCurrentRow(index.row()); });
    showCurrent(FPlans->CurrentRow());

    connect(edSearch, &QLineEdit::textChanged, this, &TfmInsurancePlanLookUp::LocatePayer);
    edSearch->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &TfmInsurancePlanLookUp::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmInsurancePlanLookUp::reject);
    resize(480, 420);
}

TfmInsurancePlanLookUp::~TfmInsurancePlanLookUp()
{
    grdPlans->setModel(nullptr);
}

void TfmInsurancePlanLookUp::LocatePayer(const QString &AText)
{
    FPlans->Locate("PAYERNAME", TrimControls(AText), loCaseInsensitive | loPartialKey);
}

void TfmInsurancePlanLookUp::reject() { done(mrCancel); }

void TfmInsurancePlanLookUp::btnOKClick()
{
    if (!FPlans->IsEmpty()) {
        FPlanPK = FPlans->FieldByName("INSURANCEPLANPK").AsInteger();
        FInsurancePK = FPlans->FieldByName("INSURANCEPK").AsInteger();
    }
    done(mrOk);
}

bool TfmInsurancePlanLookUp::eventFilter(QObject *AObject, QEvent *AEvent)
{
    // Up and Down in the search box walk the list.
    if (AObject == edSearch && AEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(AEvent)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            if (key == Qt::Key_Up) FPlans->Prior();
            else FPlans->Next();
            return true;
        }
    }
    return QDialog::eventFilter(AObject, AEvent);
}

int SelectInsurancePlan()
{
    int planPK = -1;
    {
        TfmInsurancePlanLookUp dlg;
        if (ShowModal(dlg) == mrOk) planPK = dlg.PlanPK();
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return planPK;
}
