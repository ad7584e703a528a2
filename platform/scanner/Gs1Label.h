#pragma once
// The element strings of GS1 labels (GS1-128, GS1 DataMatrix and QR): "(01)09501101530003(17)261231(10)AB12",
// the same without parentheses with the group separator (GS, 0x1D) after each variable-length element, and
// either with the symbology identifier a scanner may put in front ("]C1", "]d2", "]Q3", "]e0").
//
//   const TGs1Reading r = ReadGs1Label(label);
//   if (r.Kind == TGs1Reading::Read) ... r.Label.Gtin, r.Label.Lot, r.Label.Expiry, r.Label.Serial
//   else if (r.Kind == TGs1Reading::Unreadable) ... r.Error says which identifier did not read
//   GtinLookupCodes(r.Label.Gtin)    // the GTIN-14 and the GTIN-13/12 it holds, as items store them

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TGs1Label
{
    QString Gtin;     // (01), 14 digits
    QString Lot;      // (10)
    QDate Expiry;     // (17); a day "00" is the month's last day
    QString Serial;   // (21)
    QList<QPair<QString, QString>> Elements;   // every identifier and its data, in label order
};

struct TGs1Reading
{
    enum TKind {
        NotGs1,       // no GS1 data: a plain barcode
        Read,         // Label holds it
        Unreadable,   // GS1 data whose identifiers do not read (Error says why)
    };
    TKind Kind = NotGs1;
    TGs1Label Label;
    QString Error;
};

// AToday decides the century of a two-digit expiry year (the GS1 rule: up to 49 years back, 50 ahead).
TGs1Reading ReadGs1Label(const QString &AText, const QDate &AToday = QDate::currentDate());

// The codes an item may be stored under for a GTIN-14: the 14 digits, and the GTIN-13 and GTIN-12 it holds
// behind its leading zeros.
QStringList GtinLookupCodes(const QString &AGtin14);
