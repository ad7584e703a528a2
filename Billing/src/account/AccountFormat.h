#pragma once
// How the account windows show dates, amounts and note bodies.

#include "Currency.h"
#include "TDateTime.h"

#include <QByteArray>
#include <QString>

class TField;

// The short date in the user's format ("1/5/2024").
QString ShortDate(TDateTime AValue);
// The field's date as a short date; empty for NULL.
QString ShortDateOf(const TField &AField);
// A document number as the account windows show it: without the leading zeros it is stored with
// ("00000000000000001002" shows "1002"); empty stays empty.
QString DocumentNumberText(const QString &ANumber);
// Shows the text field's document numbers that way wherever it is displayed; its value stays as stored.
void ShowAsDocumentNumber(TField &AField);
// An amount formatted "$#0.00" ("$120.00", "-$5.00"); DollarText puts the sign after the "$".
QString DollarFormatText(Currency AValue);
// The sum of the header-row amount fields TOTAL + DISCOUNTAMOUNT + TAX, each NULL read as 0.
Currency HeaderAmount(const TField &ATotal, const TField &ADiscount, const TField &ATax);
// A stored note body (rich-text HTML or plain text, UTF-8) as plain text.
QString NotePlainText(const QByteArray &ANote);

class TClientDataSet;
// A grid over the dataset shows only its first AColumns fields (those declared before it opens, in that order):
// every field after them is hidden each time the dataset reopens. Call before a grid is bound to the dataset.
void ShowFirstFieldsOnly(TClientDataSet &ADataSet, int AColumns);
