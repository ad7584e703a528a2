#pragma once
// The account ledger (table TX) as every money report reads it, in SQL that gives the same exact figures on both
// engines. The embedded engine keeps money columns as floating values, so a sum or a threshold on them is off by
// a fraction; these expressions work on whole ten-thousandths instead and turn back into money only to be shown.
//
//   "SELECT " + ledgersql::Amount("I") + " AS InvoiceTotal, " + ledgersql::Money(ledgersql::BalanceRaw("I", ":END"))
//   + " AS Outstanding FROM TX I " + ledgersql::CurrentClaimJoin("I") + " WHERE ... AND "
//   + ledgersql::BalanceRaw("I", ":END") + " > " + ledgersql::RawLiteral(Currency::FromRaw(90))
//
// A ledger row belongs to its patient (TX.PATIENTPK) and billing provider whatever its visit, payer or procedure:
// those are joined as optional everywhere.

#include "Currency.h"

#include <QString>

namespace ledgersql {

// A money column or expression as whole ten-thousandths; NULL counts as 0.
QString Raw(const QString &AMoney);
// TOTAL + TAX + DISCOUNTAMOUNT of the TX row ATx, in ten-thousandths.
QString AmountRaw(const QString &ATx);
// Ten-thousandths back as money, exact to the fourth decimal on both engines.
QString Money(const QString &ARaw);
// Ten-thousandths rounded to the cent (halves away from zero), as money.
QString Cents(const QString &ARaw);
// The exact amount of the TX row ATx as money.
QString Amount(const QString &ATx);
// A money value as a ten-thousandths literal, for a threshold.
QString RawLiteral(Currency AValue);

// The sum, in ten-thousandths, of the header rows posted to invoice AInvoice (itself included) dated before the
// instant ABefore (a :PARAM), that meet ACond (a condition on the row alias "B"; empty: all). A prepayment not yet
// applied at that instant is not counted: it is a credit of its own (UnappliedCredit).
QString BalanceRaw(const QString &AInvoice, const QString &ABefore, const QString &ACond = QString());
// A receipt header row ATx that is a credit of its patient at the instant ABefore rather than part of an invoice:
// never applied (no invoice number), or a prepayment applied to an invoice only at or after that instant.
QString UnappliedCredit(const QString &ATx, const QString &ABefore);

// LEFT JOIN of the one current (not voided, latest) claim of invoice AInvoice as AAlias, so an invoice with a
// voided and a current claim is counted once.
QString CurrentClaimJoin(const QString &AInvoice, const QString &AAlias = "PCLAIM");

// LEFT JOINs of the coverage of the visit AAdmission (INSURANCEHISTORY) and its payer (INSURANCEPLAN, INSURANCE):
// nothing for a row without a visit or a visit without coverage.
QString CoveragePayerJoins(const QString &AAdmission);

// The payer group of a row: the payer's column AColumn, "Patient" for a self-pay row without one.
QString PayerOrPatient(const QString &AColumn);

} // namespace ledgersql
