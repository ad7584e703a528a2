#pragma once
// Typed values as fields and parameters hold them. The storage of each type:
//   ftInteger  qlonglong          ftString, ftMemo  QString       ftDateTime  double (TDateTime)
//   ftBoolean  bool               ftCurrency  qlonglong (ten-thousandths)    ftFloat  double
//   ftBlob     QByteArray         an invalid QVariant is NULL in every type.

#include "Currency.h"
#include "TDateTime.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

enum TFieldType {
    ftUnknown, ftInteger, ftString, ftMemo, ftDateTime, ftBoolean, ftCurrency, ftFloat, ftBlob, ftTable
};

QString FieldTypeName(TFieldType type);

// A value with its type, for parameters and for assignments that must not guess:
//   conn.ExecSQL("UPDATE TX SET TOTAL = :T WHERE TRANSACTIONDATE < :D", {{"T", Currency(5)}, {"D", DateTimeValue(d)}});
// A TDateTime is a double, so dates go through DateTimeValue(); NullValue() is NULL.
struct TValue
{
    TFieldType Type = ftUnknown;
    QVariant Data;   // storage as above; invalid = NULL

    TValue() = default;
    TValue(int v) : Type(ftInteger), Data(qlonglong(v)) {}
    TValue(qint64 v) : Type(ftInteger), Data(qlonglong(v)) {}
    TValue(const QString &v) : Type(ftString), Data(v) {}
    TValue(const char *v) : Type(ftString), Data(QString::fromUtf8(v)) {}
    TValue(bool v) : Type(ftBoolean), Data(v) {}
    TValue(Currency v) : Type(ftCurrency), Data(qlonglong(v.Raw())) {}
    TValue(double v) : Type(ftFloat), Data(v) {}
    TValue(const QByteArray &v) : Type(ftBlob), Data(v) {}
    TValue(TFieldType type, const QVariant &storage) : Type(type), Data(storage) {}

    bool IsNull() const { return !Data.isValid(); }
};

TValue DateTimeValue(TDateTime value);
TValue MemoValue(const QString &value);
TValue NullValue(TFieldType type = ftUnknown);

// Conversion of any QVariant (a driver's value, a caller's value) into the storage of a type.
// Throws EDatabaseError when the value cannot be read as that type ("'abc' is not a valid integer value").
QVariant ToStorage(TFieldType type, const QVariant &value);
// The storage of a typed value in the type `to`: as ToStorage, but money converts by its amount, not by its
// count of ten-thousandths.
QVariant ConvertStorage(TFieldType from, const QVariant &storage, TFieldType to);

// Readers of a stored value of type `type` as another type, with the dataset conversions
// (a NULL reads as 0, empty text, 0.0 or false).
qint64 StorageToInt64(TFieldType type, const QVariant &storage);
QString StorageToString(TFieldType type, const QVariant &storage);
TDateTime StorageToDateTime(TFieldType type, const QVariant &storage);
bool StorageToBoolean(TFieldType type, const QVariant &storage);
Currency StorageToCurrency(TFieldType type, const QVariant &storage);
double StorageToFloat(TFieldType type, const QVariant &storage);
QByteArray StorageToBytes(TFieldType type, const QVariant &storage);

// Date-times in the database's text form "yyyy-MM-dd hh:mm:ss.zzz" (SQLite stores them so; both engines read
// it). Parsing also takes a date alone, a "T", fewer fraction digits and a trailing zone offset (ignored).
QString DbDateTimeText(TDateTime value);
bool TryParseDbDateTime(const QString &text, TDateTime &value);
// Only the forms the engines give back ("YYYY-MM-DD", with " HH:MM:SS" and ".fff"), from bytes as stored.
bool TryParseCanonicalDbDateTime(const char *text, qsizetype size, TDateTime &value);
bool LooksLikeDbDateTime(const QString &text);   // exactly the stored form, for columns without a declared type

// Three-way comparison of two stored values of one type; NULL sorts first. Text compares by `caseInsensitive`.
int CompareStorage(TFieldType type, const QVariant &a, const QVariant &b, bool caseInsensitive);
// The comparison of two texts that CompareStorage makes.
int CompareText(QStringView a, QStringView b, bool caseInsensitive);
