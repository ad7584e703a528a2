#include "LedgerSql.h"

namespace ledgersql {

QString Raw(const QString &AMoney) { return QString("CAST(ROUND(COALESCE(%1, 0) * 10000) AS BIGINT)").arg(AMoney); }

QString AmountRaw(const QString &ATx)
{
    return QString("(%1 + %2 + %3)").arg(Raw(ATx + ".TOTAL"), Raw(ATx + ".TAX"), Raw(ATx + ".DISCOUNTAMOUNT"));
}

// Division by a decimal literal: an integer divided by an integer would lose the fraction on the embedded engine.
QString Money(const QString &ARaw) { return QString("ROUND((%1) / 10000.0, 4)").arg(ARaw); }

QString Cents(const QString &ARaw) { return QString("ROUND(ROUND((%1) / 100.0) / 100.0, 2)").arg(ARaw); }

QString Amount(const QString &ATx) { return Money(AmountRaw(ATx)); }

QString RawLiteral(Currency AValue) { return QString::number(qlonglong(AValue.Raw())); }

QString UnappliedCredit(const QString &ATx, const QString &ABefore)
{
    return QString("(%1.TRANSACTIONTYPE = 2 AND %1.LINETYPE = 0 AND (COALESCE(%1.INVOICENO, '') = '' OR "
                   "(COALESCE(%1.PREPAY, 'F') = 'T' AND %1.INVOICED IS NOT NULL AND %1.INVOICED >= %2)))")
        .arg(ATx, ABefore);
}

QString BalanceRaw(const QString &AInvoice, const QString &ABefore, const QString &ACond)
{
    QString sql = QString("(SELECT COALESCE(SUM(%1), 0) FROM TX LB WHERE LB.INVOICENO = %2.INVOICENO AND LB.LINETYPE = 0")
                      .arg(AmountRaw("LB"), AInvoice);
    if (!ABefore.isEmpty())
        sql += QString(" AND LB.TRANSACTIONDATE < %1 AND NOT (LB.TRANSACTIONTYPE = 2 AND COALESCE(LB.PREPAY, 'F') = 'T' "
                       "AND LB.INVOICED IS NOT NULL AND LB.INVOICED >= %1)")
                   .arg(ABefore);
    if (!ACond.isEmpty()) sql += " AND " + ACond;
    return sql + ")";
}

QString CurrentClaimJoin(const QString &AInvoice, const QString &AAlias)
{
    return QString("LEFT JOIN PCLAIM %1 ON %1.PCLAIMPK = (SELECT MAX(CC.PCLAIMPK) FROM PCLAIM CC "
                   "WHERE CC.TRANSACTIONPK = %2.TRANSACTIONPK AND COALESCE(CC.VOIDED, 'F') <> 'T')")
        .arg(AAlias, AInvoice);
}

QString CoveragePayerJoins(const QString &AAdmission)
{
    return QString("LEFT JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = %1.INSURANCEHISTORYPK "
                   "LEFT JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK "
                   "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK ")
        .arg(AAdmission);
}

QString PayerOrPatient(const QString &AColumn) { return QString("COALESCE(%1, 'Patient')").arg(AColumn); }

} // namespace ledgersql
