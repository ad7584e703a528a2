#include "TfmSelectInsurance.h"

#include "Dialogs.h"
#include "FormRoutines.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TRadioGroup.h"

#include <QPushButton>
#include <QVBoxLayout>

TfmSelectInsurance::TfmSelectInsurance(QWidget *AOwner, int APrimaryPK, int ASecondaryPK)
    : QDialog(AOwner), FSelected(APrimaryPK), FPrimary(APrimaryPK), FSecondary(ASecondaryPK)
{
    setWindowTitle("Select Insurance");
    setWindowFlags(FixedDialogFlags);
    ApplyDesignedFont(this);
    rgInsType = new TRadioGroup("Insurance Type", {"Primary(" + GetPayerName(APrimaryPK) + ")",
                                                   "Secondary(" + GetPayerName(ASecondaryPK) + ")"}, this);
    rgInsType->setObjectName("rgInsType");
    rgInsType->SetColumns(2);
    rgInsType->SetItemIndex(0);
    btnOK = DialogButton("&OK", this);
    btnOK->setObjectName("btnOK");
    connect(btnOK, &QPushButton::clicked, this, &TfmSelectInsurance::btnOKClick);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rgInsType);
    layout->addLayout(ButtonRow({}, {btnOK}));
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    ApplyFontSizeSetting(this);
    adjustSize();
    setFixedSize(size());
    CentreOnWindow(this, MainWindow());
}

QString TfmSelectInsurance::GetPayerName(int AInsuranceHistoryPK)
{
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT INSURANCE.DESCRIPT PAYER\n"
             "FROM INSURANCE, INSURANCEPLAN, INSURANCEHISTORY\n"
             "WHERE INSURANCE.INSURANCEPK=INSURANCEPLAN.INSURANCEPK\n"
             "AND INSURANCEPLAN.INSURANCEPLANPK=INSURANCEHISTORY.INSURANCEPLANPK\n"
             "AND INSURANCEHISTORY.INSURANCEHISTORYPK=:PK");
    q.ParamByName("PK").SetAsInteger(AInsuranceHistoryPK);
    q.Open();
    return q.Eof() ? QString() : q.FieldByName("PAYER").AsString();
}

void TfmSelectInsurance::btnOKClick()
{
    if (rgInsType->ItemIndex() == 0) FSelected = FPrimary;
    else if (rgInsType->ItemIndex() == 1) FSelected = FSecondary;
    done(mrOk);
}
