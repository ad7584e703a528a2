#pragma once
// The row colours with which the account workspace marks visits and invoices by their account status, kept in
// the user's preferences (section "PatientTransactions") as decimal colour numbers: 0x00BBGGRR for a colour of
// its own, or a system colour (0xFF0000nn, stored as the negative 32-bit number, e.g. -16777208 the window
// text). A missing or non-numeric value is the system colour: window text for a font, window for a background.
//
//   const TAccountRowStyles styles = LoadAccountRowStyles();
//   grid->SetRowStyle([&](int record) { return styles[arPaidInFull]; });
//   WriteAccountRowColour(arVoided, QColor(Qt::gray), QColor(Qt::white));   // the colour dialog's OK

#include "TGridModel.h"

#include <QColor>
#include <QString>
#include <array>

enum TAccountRowStatus {
    arCollections, arAttorney, arPaidInFull, arAppeals, arCheck, arWrittenOff, arTakeback, arPaymentPlan, arVoided,
};
constexpr int AccountRowStatusCount = arVoided + 1;

using TAccountRowStyles = std::array<TRowStyle, AccountRowStatusCount>;

extern const char *const AccountRowColourSection;   // "PatientTransactions"
// The font and background keys of each status, in the order of TAccountRowStatus.
struct TAccountRowColourKeys
{
    const char *Font;
    const char *Background;
};
extern const std::array<TAccountRowColourKeys, AccountRowStatusCount> AccountRowColourKeys;

// System colour numbers of the two defaults.
constexpr qint32 clWindowText = qint32(0xFF000008);
constexpr qint32 clWindow = qint32(0xFF000005);

// The colour a stored number stands for. The two defaults (window text, window) give an invalid colour: the
// grid's own.
QColor ColorFromColourNumber(qint64 AValue);
// The number stored for a colour (an invalid colour: ADefault).
qint32 ColourNumberFromColor(const QColor &AColor, qint32 ADefault);

// Every status's colours from the preferences.
TAccountRowStyles LoadAccountRowStyles();
// Reads one stored colour number; ADefault when missing or not a whole number.
qint32 ReadColourNumber(const QString &AKey, qint32 ADefault);
void WriteAccountRowColour(TAccountRowStatus AStatus, const QColor &AFont, const QColor &ABackground);
