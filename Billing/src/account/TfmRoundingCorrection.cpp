#include "TfmRoundingCorrection.h"

#include "AccountEntryRoutines.h"
#include "AccountRoutines.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "SQLQuery.h"
#include "TDataServices.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// A money column as a plain number in the user's format; empty when NULL.
QString NumberText(const TField &AField)
{
    return AField.IsNull() ? QString() : FloatToStr(AField.AsCurrency().ToDouble(), LocaleFormatSettings());
}
} // namespace

TfmRoundingCorrection::TfmRoundingCorrection(QWidget *AOwner, int ATransactionPK)
    : TfmBaseModalForm(AOwner), FTransactionPK(ATransactionPK)
{
    setWindowTitle("Rounding Correction");
    gbModal->setTitle("Transaction Detail");
    ebTotal = new QLineEdit(gbModal);
    ebTotal->setObjectName("ebTotal");
    ebDiscount = new QLineEdit(gbModal);
    ebDiscount->setObjectName("ebDiscount");
    ebTax = new QLineEdit(gbModal);
    ebTax->setObjectName("ebTax");
    auto *form = new QFormLayout(gbModal);
    form->addRow(new QLabel("Total", gbModal), ebTotal);
    form->addRow(new QLabel("Discount", gbModal), ebDiscount);
    form->addRow(new QLabel("Tax", gbModal), ebTax);

    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT TRANSACTIONDATE, DISCOUNTAMOUNT, TOTAL, TAX FROM TX WHERE TRANSACTIONPK = :PK");
    q.ParamByName("PK").SetAsInteger(ATransactionPK);
    q.Open();
    if (!q.Eof()) {
        FTransactionDate = q.FieldByName("TRANSACTIONDATE").AsDateTime();
        ebTotal->setText(NumberText(q.FieldByName("TOTAL")));
        ebDiscount->setText(NumberText(q.FieldByName("DISCOUNTAMOUNT")));
        ebTax->setText(NumberText(q.FieldByName("TAX")));
    }
    FLoadedTexts = Texts();
}

QStringList TfmRoundingCorrection::Texts() const { return {ebTotal->text(), ebDiscount->text(), ebTax->text()}; }

bool TfmRoundingCorrection::ValidateAndSave()
{
    Currency total, discount, tax;
    const QString totalText = ebTotal->text().trimmed();
    const QString discountText = ebDiscount->text().trimmed();
    const QString taxText = ebTax->text().trimmed();
    const char *message = nullptr;
    if (totalText.isEmpty()) message = "You must enter a total.";
    else if (!TryParseMoney(totalText, total)) message = "Invlid format for total.";
    else if (!discountText.isEmpty() && !TryParseMoney(discountText, discount)) message = "Invlid format for discount.";
    else if (!taxText.isEmpty() && !TryParseMoney(taxText, tax)) message = "Invlid format for tax.";
    if (message) {
        MessageDlg(message, mtError, mbOK);
        return false;
    }
    if (!CheckPeriodStart(FTransactionDate, this)) return false;

    QStringList sets{"TOTAL = :TOTAL"};
    TParamValues params{{"TOTAL", total}, {"PK", FTransactionPK}};
    if (!discountText.isEmpty()) {
        sets << "DISCOUNTAMOUNT = :DISCOUNT";
        params.emplace_back("DISCOUNT", discount);
    }
    if (!taxText.isEmpty()) {
        sets << "TAX = :TAX";
        params.emplace_back("TAX", tax);
    }
    return WriteInOneTransaction([&] {
        MainConnection->ExecSQL("UPDATE TX SET " + sets.join(", ") + " WHERE TRANSACTIONPK = :PK", params);
        return true;
    });
}

void TfmRoundingCorrection::done(int r)
{
    if (r != mrOk && Texts() != FLoadedTexts && MessageDlg(DiscardChangesText, mtConfirmation, mbYesNo) == mrNo) return;
    TfmBaseModalForm::done(r);
}

bool ShowRoundingCorrection(int ATransactionPK)
{
    TfmRoundingCorrection dialog(nullptr, ATransactionPK);
    return ShowModal(dialog) == mrOk;
}
