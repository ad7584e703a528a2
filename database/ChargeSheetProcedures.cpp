// The charge sheet's procedures: a whole preference card, or a whole item group, becomes charge lines of an
// admission.

#include "Procedures.h"

#include "DbError.h"
#include "SQLQuery.h"

namespace {

// The admission's service date and payer, as the charge-line window prices a new line.
struct TAdmissionPayer
{
    TValue AdmitDate;
    TValue InsurancePK;
    bool SelfPay = false;
};

TAdmissionPayer ReadAdmission(TProcContext &ctx, int AAdmissionPK)
{
    auto admission = ctx.Query("SELECT ADMITDATE FROM ADMISSION WHERE ADMISSIONPK = :A", {{"A", AAdmissionPK}});
    if (admission->Eof())
        throw EDatabaseError(QString("%1: there is no admission with key %2").arg(ctx.ProcedureName()).arg(AAdmissionPK));
    TAdmissionPayer payer;
    payer.AdmitDate = TValue(ftDateTime, admission->FieldByName("ADMITDATE").Value());
    payer.InsurancePK = NullValue(ftInteger);
    auto coverage = ctx.Query(
        "SELECT INSURANCE.INSURANCEPK, Coalesce(INSURANCE.SELFPAY, 'F') SELFPAY "
        "FROM ADMISSION, INSURANCEHISTORY, INSURANCEPLAN, INSURANCE "
        "WHERE ADMISSION.INSURANCEHISTORYPK = INSURANCEHISTORY.INSURANCEHISTORYPK "
        "AND INSURANCEHISTORY.INSURANCEPLANPK = INSURANCEPLAN.INSURANCEPLANPK "
        "AND INSURANCEPLAN.INSURANCEPK = INSURANCE.INSURANCEPK AND ADMISSION.ADMISSIONPK = :A",
        {{"A", AAdmissionPK}});
    if (!coverage->Eof()) {
        payer.InsurancePK = TValue(ftInteger, coverage->FieldByName("INSURANCEPK").Value());
        payer.SelfPay = coverage->FieldByName("SELFPAY").AsString() == "T";
    }
    return payer;
}

TValue Money(const TField &AField) { return TValue(ftCurrency, ConvertStorage(AField.DataType(), AField.Value(), ftCurrency)); }

bool AtLeastOneCent(const TField &AField) { return !AField.IsNull() && AField.AsCurrency() >= Currency::FromRaw(100); }

// One charge line of the code: its kind from the code type (service, drug, else item), its price as the
// charge-line window sets it (the payer's pricing unless self-pay, else the item's fee; a minute charge prices the
// quantity as minutes), its revenue code, and the incidental flag of items and drugs.
void AddChargeLine(TProcContext &ctx, const TAdmissionPayer &APayer, int AAdmissionPK, int ACodeSetPK, int AQuantity,
                   const QString &AUserName, TDateTime ATimeAdded)
{
    auto code = ctx.Query("SELECT CODETYPE.USEDFOR, Coalesce(CODESET.INCIDENTAL, 'F') INCIDENTAL, CODESET.AWP, "
                          "REVENUECODE.CODE REVCODE FROM CODESET "
                          "LEFT JOIN CODETYPE ON CODETYPE.CODETYPEPK = CODESET.CODETYPEPK "
                          "LEFT JOIN REVENUECODE ON REVENUECODE.REVENUECODEPK = CODESET.REVENUECODEPK "
                          "WHERE CODESET.CODESETPK = :C",
                          {{"C", ACodeSetPK}});
    if (code->Eof()) return;   // a line whose code is gone adds nothing
    const int usedFor = code->FieldByName("USEDFOR").AsInteger();
    const int lineType = usedFor == 1 ? 0 : usedFor == 5 ? 2 : 1;

    TValue cost = NullValue(ftCurrency), minuteRate = NullValue(ftCurrency), baseCharge = NullValue(ftCurrency);
    TValue minutes = NullValue(ftInteger), awp = NullValue(ftCurrency);
    int units = AQuantity;
    auto fees = ctx.Query("SELECT ITEMPK, BASEFEE, INSURANCEFEE, MINUTECHARGE, INSURANCEMINUTECHARGE, INCREMENT "
                          "FROM ITEM WHERE CODESETPK = :C",
                          {{"C", ACodeSetPK}});
    if (!fees->Eof()) {
        awp = Money(code->FieldByName("AWP"));
        std::unique_ptr<TSQLQuery> pricing;
        if (!APayer.InsurancePK.IsNull() && !APayer.SelfPay) {
            pricing = ctx.Query("SELECT Customary, MinuteCharge, Increment FROM ItemPayerPricing "
                                "WHERE ItemPK = :I AND InsurancePK = :P",
                                {{"I", fees->FieldByName("ITEMPK").AsInteger()}, {"P", APayer.InsurancePK}});
            if (pricing->Eof()) pricing.reset();
        }
        int increment = 1;
        if (pricing && AtLeastOneCent(pricing->FieldByName("MinuteCharge"))) {
            minuteRate = Money(pricing->FieldByName("MinuteCharge"));
            baseCharge = Money(pricing->FieldByName("Customary"));
            increment = std::max(1, pricing->FieldByName("Increment").AsInteger());
        } else if (pricing) {
            cost = Money(pricing->FieldByName("Customary"));
        } else if (AtLeastOneCent(fees->FieldByName("MINUTECHARGE"))) {
            minuteRate = Money(fees->FieldByName(APayer.SelfPay ? "MINUTECHARGE" : "INSURANCEMINUTECHARGE"));
            baseCharge = Money(fees->FieldByName(APayer.SelfPay ? "BASEFEE" : "INSURANCEFEE"));
            increment = std::max(1, fees->FieldByName("INCREMENT").AsInteger());
        } else {
            cost = Money(fees->FieldByName(APayer.SelfPay ? "BASEFEE" : "INSURANCEFEE"));
        }
        if (!minuteRate.IsNull()) {
            // One unit of the quantity in minutes: the rate per started increment (halves to even) and the base.
            units = 1;
            minutes = TValue(AQuantity);
            const int64_t increments = Round(double(AQuantity) / double(increment));
            cost = StorageToCurrency(ftCurrency, minuteRate.Data) * increments
                   + StorageToCurrency(ftCurrency, baseCharge.Data.isValid() ? baseCharge.Data : QVariant(qlonglong(0)));
        }
    }
    const bool incidental = lineType != 0 && code->FieldByName("INCIDENTAL").AsString() == "T";
    ctx.ExecSQL("INSERT INTO SERVICEEVENT (ADMISSIONPK, CODESETPK, SERVICEDATE, COSTPERUNIT, UNITS, LINEITEMTYPE, "
                "EXCLUDEFROMCLAIM, AWP, REVENUECODE, RELATEDTOPRIMARYDIAG, MINUTES, MINUTERATE, BASECHARGE, ADDEDBY, "
                "TIMEADDED) VALUES (:A, :C, :D, :COST, :U, :T, :X, :AWP, :R, 'T', :M, :MR, :B, :BY, :AT)",
                {{"A", AAdmissionPK}, {"C", ACodeSetPK}, {"D", APayer.AdmitDate}, {"COST", cost}, {"U", units},
                 {"T", lineType}, {"X", incidental ? "T" : "F"}, {"AWP", awp},
                 {"R", code->FieldByName("REVCODE").IsNull() ? NullValue(ftString) : TValue(code->FieldByName("REVCODE").AsString())},
                 {"M", minutes}, {"MR", minuteRate}, {"B", baseCharge}, {"BY", AUserName.left(25)},
                 {"AT", DateTimeValue(ATimeAdded)}});
}

// The lines of a card or group (CODESETPK, QTY in the order they were entered) onto the admission; lines without a
// quantity add nothing. With "@SkipCharged" 1, items the admission was charged before are left out.
void AddLines(TProcContext &ctx, const QString &AKeyParam, const QString &AExistsSql, const QString &ALinesSql)
{
    const int key = ctx.Integer(AKeyParam);
    const int admission = ctx.Integer("@AdmissionPK");
    if (ctx.IsNull(AKeyParam) || !ctx.Scalar(AExistsSql, {{"K", key}}).isValid())
        throw EDatabaseError(QString("%1: there is nothing to add with key %2").arg(ctx.ProcedureName()).arg(key));
    const TAdmissionPayer payer = ReadAdmission(ctx, admission);
    const QString user = ctx.Text("@UserName");
    const TDateTime now = Now();
    const TDateTime added = DateOf(now) + double(int64_t(TimeOf(now) * MinsPerDay)) / MinsPerDay;
    auto lines = ctx.Query(ALinesSql, {{"K", key}});
    std::vector<std::pair<int, int>> items;
    for (; !lines->Eof(); lines->Next())
        if (!lines->FieldByName("CODESETPK").IsNull() && lines->FieldByName("QTY").AsInteger() > 0)
            items.emplace_back(lines->FieldByName("CODESETPK").AsInteger(), lines->FieldByName("QTY").AsInteger());
    lines.reset();
    if (ctx.Integer("@SkipCharged") == 1) {
        std::erase_if(items, [&](const std::pair<int, int> &item) {
            return ctx.Scalar("SELECT 1 FROM SERVICEEVENT WHERE ADMISSIONPK = :A AND CODESETPK = :C", {{"A", admission}, {"C", item.first}})
                .isValid();
        });
    }
    for (const auto &[codeSet, quantity] : items) AddChargeLine(ctx, payer, admission, codeSet, quantity, user, added);
}

} // namespace

void RegisterChargeSheetProcedures()
{
    // Arguments by position: the card, the admission, the user name.
    RegisterStoredProcedure("Add_PreferenceCard", [](TProcContext &ctx) {
        AddLines(ctx, "@PreferenceCardPK", "SELECT 1 FROM PreferenceCard WHERE PreferenceCardPK = :K",
                 "SELECT CodesetPK CODESETPK, Qty QTY FROM PreferenceCardDetail WHERE PreferenceCardPK = :K "
                 "ORDER BY PreferenceCardDetailPK");
    });
    // Arguments by position: the item group, the admission, the user name.
    RegisterStoredProcedure("Add_ItemGroup", [](TProcContext &ctx) {
        AddLines(ctx, "@ItemGroupPK", "SELECT 1 FROM ITEMGROUP WHERE ITEMGROUPPK = :K",
                 "SELECT CODESETPK, QUANTITY QTY FROM GROUPITEMS WHERE ITEMGROUPPK = :K ORDER BY GROUPITEMPK");
    });
}
