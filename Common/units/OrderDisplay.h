#pragma once
// How an order reads on screen and on paper: a nursing or test order is its text; a medication order is its drug
// line (drug, dose, route and frequency three blanks apart, "   PRN" when as needed) with the comment below it.

#include <QString>

QString OrderDisplayText(const QString &AOrderType, const QString &AOrderBody, const QString &ADrug, const QString &ADose,
                         const QString &ARoute, const QString &AFrequency, bool APRN, const QString &AComment);
// The kind of an order: 0 medication, 1 nursing or testing.
int OrderItemKind(const QString &AOrderType);
