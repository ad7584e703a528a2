#include "TdmBilling.h"

#include "StartupDialogs.h"
#include "TBillingConfig.h"
#include "TdmMain.h"

TdmBilling::TdmBilling(TdmMain &AMain, QObject *AOwner) : QObject(AOwner), FMain(AMain)
{
    cdsTransactionTotal.SetConnection(FMain.dbMain());
    cdsTransactionTotal.SetCommandText("SELECT TAX, DISCOUNTAMOUNT, TOTAL FROM TX WHERE TRANSACTIONTYPE = :TRANSACTIONTYPE "
                                       "AND LINETYPE = 0 AND TRANSACTIONNO = :TXNO");
    DataModuleCreate();
}

void TdmBilling::DataModuleCreate()
{
    // A member of the trusted domain is known by its account: no department step.
    if (FMain.DomainTrusted()) FMain.LoadUserSecurity();
    if (FMain.MySecurity.BillingModule > 0) return;
    // The program ends; a user without the right is shown nothing more.
    if (!FMain.SignInWithGateRight([](const TSecurityControl &s) { return int(s.BillingModule); })) return;

    FMain.ChooseDefaultDepartment();
}

bool TdmBilling::UseICD10()
{
    const auto config = TBillingConfig::GetBillingConfig();
    const int setting = config ? config->ICD10Settings() : 0;
    if (setting == 2) return true;
    if (setting != 1) return false;
    return AskICD10();
}

Currency TdmBilling::GetInvoiceTotal(const QString &AInvoiceNo)
{
    cdsTransactionTotal.Close();
    cdsTransactionTotal.ParamByName("TRANSACTIONTYPE").SetAsInteger(0);
    cdsTransactionTotal.ParamByName("TXNO").SetAsString(AInvoiceNo);
    cdsTransactionTotal.Open();
    Currency total;
    if (!cdsTransactionTotal.IsEmpty())
        total = cdsTransactionTotal.FieldByName("TAX").AsCurrency()
                + cdsTransactionTotal.FieldByName("DISCOUNTAMOUNT").AsCurrency()
                + cdsTransactionTotal.FieldByName("TOTAL").AsCurrency();
    cdsTransactionTotal.Close();
    return total;
}
