/*
 * Loads every plan joined to its payer once, when the dialog is built, and from then on works on
 * that in-memory list. Typing moves the dataset's current row, which the grid shows, and OK copies
 * the two keys from that row into the dialog. SelectInsurancePlan wraps the whole exchange and
 * hands back just the plan key.
 */
#include "TfmInsurancePlanLookUp.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Spaces and control characters off both ends.
QString TrimControls(const QString &AText)
{
    // For " acme" followed by a tab, from stops at 1 and to at 5, so mid(1, 4) gives "acme". Text
    // of blanks alone makes from meet to, and the result is empty.
    qsizetype from = 0, to = AText.size();
    while (from < to && AText[from].unicode() <= ' ') ++from;
    while (to > from && AText[to - 1].unicode() <= ' ') --to;
    return AText.mid(from, to - from);
}

} // namespace

TfmInsurancePlanLookUp::TfmInsurancePlanLookUp(QWidget *AOwner) : QDialog(AOwner)
{
    ApplyDesignedFont(this);
    setWindowTitle("Insurance Plan");
    gbSearch = new QGroupBox("Enter Search String", this);
    edSearch = new QLineEdit(gbSearch);
    (new QVBoxLayout(gbSearch))->addWidget(edSearch);
    gbPlans = new QGroupBox("Insurance Plans", this);
    grdPlans = new TDBGrid(gbPlans);
    grdPlans->SetAllowSorting(false);   // by payer, then plan
    (new QVBoxLayout(gbPlans))->addWidget(grdPlans);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbSearch);
    layout->addWidget(gbPlans, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));

    FConnection = TDataServices::GetConnection("VELDACORE");
    FPlans = std::make_unique<TClientDataSet>(FConnection.get());
    FPlans->SetCommandText("SELECT INSURANCE.DESCRIPT PAYERNAME, INSURANCEPLAN.DESCRIPT PLANNAME, "
                           "INSURANCEPLAN.INSURANCEPLANPK, INSURANCE.INSURANCEPK "
                           "FROM INSURANCEPLAN INNER JOIN INSURANCE ON INSURANCEPLAN.INSURANCEPK = INSURANCE.INSURANCEPK");
    FPlans->Open();
    // Sorted in memory, without regard to letter case, so both engines list the plans alike.
    FPlans->SetIndexFieldNames("PAYERNAME;PLANNAME");
    // Both keys stay in the dataset because btnOKClick reads them from the current row; they are
    // merely kept out of the grid.
    FPlans->FieldByName("INSURANCEPLANPK").Visible = false;
    FPlans->FieldByName("INSURANCEPK").Visible = false;
    FPlans->FieldByName("PAYERNAME").DisplayLabel = "Insurance Co";
    FPlans->FieldByName("PLANNAME").DisplayLabel = "Plan";
    FPlans->First();
    grdPlans->SetDataSet(FPlans.get());
    MoveGridWithArrowKeys(edSearch, grdPlans);

    connect(edSearch, &QLineEdit::textChanged, this, &TfmInsurancePlanLookUp::LocatePayer);
    connect(btnOK, &QPushButton::clicked, this, &TfmInsurancePlanLookUp::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmInsurancePlanLookUp::reject);
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);
    resize(480, 420);
}

TfmInsurancePlanLookUp::~TfmInsurancePlanLookUp()
{
    // The grid is a child widget, deleted by the base class destructor after the member FPlans is
    // already gone, so it must let go of the dataset here.
    grdPlans->SetDataSet(nullptr);   // before the plans go
}

void TfmInsurancePlanLookUp::LocatePayer(const QString &AText)
{
    FPlans->Locate("PAYERNAME", TrimControls(AText), loCaseInsensitive | loPartialKey);
}

// Qt's own reject would finish with QDialog::Rejected; this gives callers mrCancel instead.
void TfmInsurancePlanLookUp::reject() { done(mrCancel); }

void TfmInsurancePlanLookUp::btnOKClick()
{
    // With an empty list the dialog still closes with mrOk and both keys stay -1, so test the key
    // and not just the result.
    if (!FPlans->IsEmpty()) {
        FPlanPK = FPlans->FieldByName("INSURANCEPLANPK").AsInteger();
        FInsurancePK = FPlans->FieldByName("INSURANCEPK").AsInteger();
    }
    done(mrOk);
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
