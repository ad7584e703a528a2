// The key procedures: one per kind of key, each under the name its callers use.

#include "Procedures.h"

#include "Keys.h"
#include "StoredProc.h"

namespace {

struct TKeyKind
{
    const char *Procedure;   // as called, after "dbo."
    const char *Table;       // the table whose key it draws, or null for a counter of KEYCOUNTER
    const char *Counter;
};

// Table keys draw from the table's AUTOKEY; document numbers and kinds without a table from their counter.
const TKeyKind KeyKinds[] = {
    {"NEXT_PATIENTPK", "PATIENT", nullptr},
    {"NEXT_ADMISSIONPK", "ADMISSION", nullptr},
    {"NEXT_SPECIALTYPK", "SPECIALTY", nullptr},
    {"NEXT_PROVIDERPK", "PROVIDER", nullptr},
    {"NEXT_CODESETPK", "CODESET", nullptr},
    {"NEXT_PCLAIMPK", "PCLAIM", nullptr},
    {"NEXT_SERVICEPCLAIMPK", "SERVICEPCLAIM", nullptr},
    {"NEXT_TRANSMISSIONPK", "TRANSMISSION", nullptr},
    {"NEXT_BILLINGPROVIDERPK", "BILLINGPROVIDER", nullptr},
    {"NEXT_PHYSICIANGROUPPK", "PHYSICIANGROUP", nullptr},
    {"NEXT_INVOICENO", nullptr, "INVOICENO"},
    {"NEXT_CREDITNO", nullptr, "CREDITNO"},
    {"NEXT_RECEIPTNO", nullptr, "RECEIPTNO"},
    {"NEXT_WRITEOFFNO", nullptr, "WRITEOFFNO"},
    {"NEXT_PAYMENTNO", nullptr, "PAYMENTNO"},
    {"NEXT_ADJUSTMENTNO", nullptr, "ADJUSTMENTNO"},
    {"NEXT_INSURANCEADJUSTMENTNO", nullptr, "INSURANCEADJUSTMENTNO"},
    {"NEXT_TRANSACTIONPK", "TX", nullptr},
    {"NEXT_INSURANCEPK", "INSURANCE", nullptr},
    {"NEXT_INSURANCEPLANPK", "INSURANCEPLAN", nullptr},
    {"NEXT_PAYERBALANCEPK", nullptr, "PAYERBALANCEPK"},
    {"NEXT_PATIENTBALANCEPK", "PATIENTBALANCE", nullptr},
    {"NEXT_STATEMENTPK", "PATIENTSTATEMENT", nullptr},
    {"NEXT_STATEMENTMESSAGEPK", "STATEMENTMESSAGE", nullptr},
    {"NEXT_TRANSNOTEPK", "TRANSNOTE", nullptr},
    {"NEXT_INVOICETYPEPK", "INVOICETYPE", nullptr},
    {"NEXT_PREPAYTRACKPK", "tblPREPAYTRACK", nullptr},
    {"NEXT_FOLDERPK", "RPT_FOLDER", nullptr},
    {"NEXT_RPTITEMPK", "RPT_ITEM", nullptr},
    {"NEXT_OPREPORTPK", "OPREPORT", nullptr},
    {"NEXT_SURGERYLOGPK", "tblSURGERYLOG", nullptr},
    {"NEXT_COMPLICATIONPK", "tblCOMPLICATION", nullptr},
    {"NEXT_ICFOLLOWUPPK", "ICFOLLOWUP", nullptr},
    {"NEXT_PROVIDERUSERLINKPK", "PROVIDERUSERLINK", nullptr},
    {"NEXT_USERLOCATIONLINKPK", "USERLOCATIONLINK", nullptr},
    {"NEXT_APPOINTMENTPK", "APPOINTMENT", nullptr},
    {"NEXT_APPOINTMENTGROUPPK", "APPOINTMENTGROUP", nullptr},
    {"NEXT_ANESTHESIOLOGISTPK", "ANESTHESIOLOGIST", nullptr},
    {"NEXT_LOCATIONPK", "LOCATION", nullptr},
    {"NEXT_SUBLOCATIONPK", "SUBLOCATION", nullptr},
    {"NEXT_COUNTYPK", nullptr, "COUNTYPK"},
    {"NEXT_CONDITIONPK", nullptr, "CONDITIONPK"},
    {"NEXT_PRESCRIPTIONPK", nullptr, "PRESCRIPTIONPK"},
    {"NEXT_FOLLOWUPPK", nullptr, "FOLLOWUPPK"},
    {"NEXT_DIETPK", nullptr, "DIETPK"},
    {"NEXT_PATIENTDIETPK", nullptr, "PATIENTDIETPK"},
    {"NEXT_TPSTATUSPK", nullptr, "TPSTATUSPK"},
    {"NEXT_TPLOGPK", nullptr, "TPLOGPK"},
    {"NEXT_MEMOCOMPONENTGROUPPK", nullptr, "MEMOCOMPONENTGROUPPK"},
    {"NEXT_MEMOCOMPONENTPK", nullptr, "MEMOCOMPONENTPK"},
    {"NEXT_MEMOTEMPLATEPK", nullptr, "MEMOTEMPLATEPK"},
    {"NEXT_PATIENTDOCUMENTPK", "PATIENTDOCUMENT", nullptr},
    {"NEXT_VENDORPK", nullptr, "VENDORPK"},
    {"NEXT_VENDORCODESETLINKPK", nullptr, "VENDORCODESETLINKPK"},
    {"NEXT_DICTIONARYPK", "DICTIONARY", nullptr},
    {"NEXT_ICD9PROCPK", "ICD9PROC", nullptr},
    {"NEXT_LABTYPEPK", nullptr, "LABTYPEPK"},
    {"NEXT_PATIENTLABPK", nullptr, "PATIENTLABPK"},
    {"NEXT_PATNOTIFYPK", "PATNOTIFY", nullptr},
    {"NEXT_DEPOSITTOPK", "DEPOSITTO", nullptr},
    {"NEXT_STOCKROOMPK", "STOCKROOM", nullptr},
    {"NEXT_SERVICEEVENTPK", "SERVICEEVENT", nullptr},
    // Names that follow no rule, letter for letter.
    {"NEXT_PHYSICIANGROUP_PROVIDER_LINKPK", "PHYSICIANGROUP_PROVIDER_LINK", nullptr},
    {"Next_VoidedReceiptNo", nullptr, "VOIDEDRECEIPTNO"},
    {"NEXT_ADMPHONESURVEYPK", "ADMPHONESURVEY", nullptr},
    {"NEXT_RECEIPT_TYPEPK", nullptr, "RECEIPT_TYPEPK"},
    {"NEX_ALERGY_ITEMID", nullptr, "ALERGY_ITEMID"},
    {"NEXT_INVENTORYTXPK", nullptr, "INVENTORYTXPK"},
    {"Next_PurchaseOrderPK", nullptr, "PURCHASEORDERPK"},
    {"Next_PurchaseOrderItemPK", nullptr, "PURCHASEORDERITEMPK"},
    {"NEXT_ItemPayerPricingPK", "ItemPayerPricing", nullptr},
    {"NEXT_PreferenceCardPK", "PreferenceCard", nullptr},
    {"NEXT_PreferenceCardDetailPK", "PreferenceCardDetail", nullptr},
    {"Next_RMAPK", nullptr, "RMAPK"},
    {"Next_RMAItemPK", nullptr, "RMAITEMPK"},
    {"NEXT_PATWorksheetPK", "PATWorksheet", nullptr},
    {"Next_StockTakePK", nullptr, "STOCKTAKEPK"},
    {"Next_SCIPProtocolPK", "SCIPProtocol", nullptr},
    // Outside the key service: the personnel windows call these on their main connection.
    {"NEXT_PERSONELPK", "PERSONEL", nullptr},
    {"NEXT_PERSONELTYPEPK", "PERSONELTYPE", nullptr},
};

} // namespace

void RegisterKeyProcedures()
{
    for (const TKeyKind &k : KeyKinds) {
        const QString table = k.Table ? QString(k.Table) : QString();
        const QString counter = k.Counter ? QString(k.Counter) : QString();
        TStoredProcedure proc = [table, counter](TProcContext &ctx) {
            ctx.SetReturnValue(table.isEmpty() ? DrawCounter(ctx.Connection(), counter)
                                               : DrawTableKeys(ctx.Connection(), table));
        };
        RegisterStoredProcedure(QString("dbo.") + k.Procedure, proc);
    }
    // The code sets' block reservation: the last key of a block of @IncreaseBy consecutive keys. Not the key
    // service's single-key NEXT_CODESETPK, though both draw from the same keys.
    RegisterStoredProcedure("dbo.Next_CodesetPK", [](TProcContext &ctx) {
        const int count = ctx.IsNull("@IncreaseBy") ? 1 : ctx.Integer("@IncreaseBy");
        ctx.SetReturnValue(DrawTableKeys(ctx.Connection(), "CODESET", count));
    });
}

QStringList KeyProcedureNames()
{
    QStringList names;
    for (const TKeyKind &k : KeyKinds) names << QString("dbo.") + k.Procedure;
    names << "dbo.Next_CodesetPK";
    return names;
}
