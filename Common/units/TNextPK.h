#pragma once
// New primary keys and document numbers for the screens that insert rows themselves: one class function per
// kind, each running that kind's key procedure ("dbo." + name) on the key service's own connection, so a key never
// depends on the caller's transaction. Each thread keeps one such connection open for its later calls (opening one
// costs far more than drawing a key); it connects again when the process's main profile changes, and a call that
// fails on a connection kept from before is tried once more on a new one (the server may have dropped it).
//
//   const int pk = TNextPK::GetNextTransactionPK();
//   const QString invoiceNo = QString::number(TNextPK::GetNextInvoiceNo()).rightJustified(20, '0');
//
// A failure (no connection, no such procedure) reaches the caller; so does a procedure that yields no key
// (0 or less). On SQLite draw keys before opening a write transaction: the key's own connection would wait
// for it.

#include <QString>

class TNextPK
{
public:
    static int GetNextPatientPK() { return Fetch("NEXT_PATIENTPK"); }
    static int GetNextAdmissionPK() { return Fetch("NEXT_ADMISSIONPK"); }
    static int GetNextSpecialtyPK() { return Fetch("NEXT_SPECIALTYPK"); }
    static int GetNextProviderPK() { return Fetch("NEXT_PROVIDERPK"); }
    static int GetNextCodesetPK() { return Fetch("NEXT_CODESETPK"); }
    static int GetNextPClaimPK() { return Fetch("NEXT_PCLAIMPK"); }
    static int GetNextServicePClaimPK() { return Fetch("NEXT_SERVICEPCLAIMPK"); }
    static int GetNextTransmissionPK() { return Fetch("NEXT_TRANSMISSIONPK"); }
    static int GetNextBillingProviderPK() { return Fetch("NEXT_BILLINGPROVIDERPK"); }
    static int GetNextPhysicianGroupPK() { return Fetch("NEXT_PHYSICIANGROUPPK"); }
    static int GetNextInvoiceNo() { return Fetch("NEXT_INVOICENO"); }
    static int GetNextCreditNo() { return Fetch("NEXT_CREDITNO"); }
    static int GetNextReceiptNo() { return Fetch("NEXT_RECEIPTNO"); }
    static int GetNextWriteOffNo() { return Fetch("NEXT_WRITEOFFNO"); }
    static int GetNextPaymentNo() { return Fetch("NEXT_PAYMENTNO"); }
    static int GetNextAdjustmentNo() { return Fetch("NEXT_ADJUSTMENTNO"); }
    static int GetNextInsuranceAdjustmentNo() { return Fetch("NEXT_INSURANCEADJUSTMENTNO"); }
    static int GetNextTransactionPK() { return Fetch("NEXT_TRANSACTIONPK"); }
    static int GetNextInsurancePK() { return Fetch("NEXT_INSURANCEPK"); }
    static int GetNextInsurancePlanPK() { return Fetch("NEXT_INSURANCEPLANPK"); }
    static int GetNextPayerBalancePK() { return Fetch("NEXT_PAYERBALANCEPK"); }
    static int GetNextPatientBalancePK() { return Fetch("NEXT_PATIENTBALANCEPK"); }
    static int GetNextStatementPK() { return Fetch("NEXT_STATEMENTPK"); }
    static int GetNextStatementMessagePK() { return Fetch("NEXT_STATEMENTMESSAGEPK"); }
    static int GetNextTransNotePK() { return Fetch("NEXT_TRANSNOTEPK"); }
    static int GetNextInvoiceTypePK() { return Fetch("NEXT_INVOICETYPEPK"); }
    static int GetNextPrePayTrackPK() { return Fetch("NEXT_PREPAYTRACKPK"); }
    static int GetNextFolderPK() { return Fetch("NEXT_FOLDERPK"); }
    static int GetNextRptItemPK() { return Fetch("NEXT_RPTITEMPK"); }
    static int GetNextOpReportPK() { return Fetch("NEXT_OPREPORTPK"); }
    static int GetNextSurgeryLogPK() { return Fetch("NEXT_SURGERYLOGPK"); }
    static int GetNextComplicationPK() { return Fetch("NEXT_COMPLICATIONPK"); }
    static int GetNextICFollowUpPK() { return Fetch("NEXT_ICFOLLOWUPPK"); }
    static int GetNextProviderUserLinkPK() { return Fetch("NEXT_PROVIDERUSERLINKPK"); }
    static int GetNextUserLocationLinkPK() { return Fetch("NEXT_USERLOCATIONLINKPK"); }
    static int GetNextAppointmentPK() { return Fetch("NEXT_APPOINTMENTPK"); }
    static int GetNextAppointmentGroupPK() { return Fetch("NEXT_APPOINTMENTGROUPPK"); }
    static int GetNextAnesthesiologistPK() { return Fetch("NEXT_ANESTHESIOLOGISTPK"); }
    static int GetNextLocationPK() { return Fetch("NEXT_LOCATIONPK"); }
    static int GetNextSubLocationPK() { return Fetch("NEXT_SUBLOCATIONPK"); }
    static int GetNextCountyPK() { return Fetch("NEXT_COUNTYPK"); }
    static int GetNextConditionPK() { return Fetch("NEXT_CONDITIONPK"); }
    static int GetNextPrescriptionPK() { return Fetch("NEXT_PRESCRIPTIONPK"); }
    static int GetNextFollowUpPK() { return Fetch("NEXT_FOLLOWUPPK"); }
    static int GetNextDietPK() { return Fetch("NEXT_DIETPK"); }
    static int GetNextPatientDietPK() { return Fetch("NEXT_PATIENTDIETPK"); }
    static int GetNextTPStatusPK() { return Fetch("NEXT_TPSTATUSPK"); }
    static int GetNextTPLogPK() { return Fetch("NEXT_TPLOGPK"); }
    static int GetNextMemoComponentGroupPK() { return Fetch("NEXT_MEMOCOMPONENTGROUPPK"); }
    static int GetNextMemoComponentPK() { return Fetch("NEXT_MEMOCOMPONENTPK"); }
    static int GetNextMemoTemplatePK() { return Fetch("NEXT_MEMOTEMPLATEPK"); }
    static int GetNextPatientDocumentPK() { return Fetch("NEXT_PATIENTDOCUMENTPK"); }
    static int GetNextVendorPK() { return Fetch("NEXT_VENDORPK"); }
    static int GetNextVendorCodeSetLinkPK() { return Fetch("NEXT_VENDORCODESETLINKPK"); }
    static int GetNextDictionaryPK() { return Fetch("NEXT_DICTIONARYPK"); }
    static int GetNextICD9ProcPK() { return Fetch("NEXT_ICD9PROCPK"); }
    static int GetNextLabTypePK() { return Fetch("NEXT_LABTYPEPK"); }
    static int GetNextPatientLabPK() { return Fetch("NEXT_PATIENTLABPK"); }
    static int GetNextPatNotifyPK() { return Fetch("NEXT_PATNOTIFYPK"); }
    static int GetNextDepositToPK() { return Fetch("NEXT_DEPOSITTOPK"); }
    static int GetNextStockRoomPK() { return Fetch("NEXT_STOCKROOMPK"); }
    static int GetNextServiceEventPK() { return Fetch("NEXT_SERVICEEVENTPK"); }
    // Procedure names that follow no rule, letter for letter.
    static int GetNextPhysicianGroupLinkPK() { return Fetch("NEXT_PHYSICIANGROUP_PROVIDER_LINKPK"); }
    static int GetNextVoidedReceiptNo() { return Fetch("Next_VoidedReceiptNo"); }
    static int GetNextAdmissionPhoneSurveyPK() { return Fetch("NEXT_ADMPHONESURVEYPK"); }
    static int GetNextReceiptTypePK() { return Fetch("NEXT_RECEIPT_TYPEPK"); }
    static int GetNextAlergyItemID() { return Fetch("NEX_ALERGY_ITEMID"); }
    static int GetNextInventroryTXPK() { return Fetch("NEXT_INVENTORYTXPK"); }
    static int GetNextPurchaseOrderPK() { return Fetch("Next_PurchaseOrderPK"); }
    static int GetNextPurchaseOrderItemPK() { return Fetch("Next_PurchaseOrderItemPK"); }
    static int GetNextItemPayerPricingPK() { return Fetch("NEXT_ItemPayerPricingPK"); }
    static int GetNextPreferenceCardPK() { return Fetch("NEXT_PreferenceCardPK"); }
    static int GetNextPreferenceCardDetailPK() { return Fetch("NEXT_PreferenceCardDetailPK"); }
    static int GetNextRMAPK() { return Fetch("Next_RMAPK"); }
    static int GetNextRMAItemPK() { return Fetch("Next_RMAItemPK"); }
    static int GetNextPATWorksheetPK() { return Fetch("NEXT_PATWorksheetPK"); }
    static int GetNextStockTakePK() { return Fetch("Next_StockTakePK"); }
    static int GetNextSCIPProtocolPK() { return Fetch("Next_SCIPProtocolPK"); }

    int GetNextPrimaryKey();

private:
    explicit TNextPK(const QString &AStoredProcName);
    static int Fetch(const char *procedure);

    QString FStoredProcName;
};
