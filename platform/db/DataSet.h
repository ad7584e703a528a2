#pragma once
// Fields and the common ground of the two kinds of row sets (TSQLQuery, TClientDataSet).
//
//   ds.FieldByName("LNAME").AsString();            // names are matched without regard to letter case
//   ds.FieldByName("ADMITDATE").AsDateTime();      // a NULL reads as 0, empty text, 0.0 or false
//   ds.FieldByName("TOTAL").SetAsCurrency(c);      // in Edit or Insert state
//   ds.FieldByName("DOB").IsNull();
//
// A field's type comes from the database's declaration of the column (VARCHAR(n) gives a sized text field,
// NUMERIC(19,4) a currency field, TIMESTAMP a date-time field, ...); a computed column without a declaration
// takes the type its values show. A TClientDataSet may declare fields before it opens to fix their types.

#include "Values.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TDataSet;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter, dsApplyUpdates };
enum TFieldKind { fkData, fkCalculated };

class TField
{
public:
    TField(TDataSet *dataSet, const QString &name, TFieldType type, int size, TFieldKind kind);

    const QString &FieldName() const { return FName; }
    TFieldType DataType() const { return FType; }
    int Size() const { return FSize; }
    TFieldKind FieldKind() const { return FKind; }
    bool Calculated() const { return FKind == fkCalculated; }
    int Index() const { return FIndex; }
    TDataSet *DataSet() const { return FDataSet; }

    bool IsNull() const;
    void Clear();                          // sets NULL
    QVariant Value() const;                // the stored value (see Values.h); invalid when NULL
    QVariant OldValue() const;             // the value as last read from or written to the database
    void SetValue(const TValue &value);    // converted to the field's type
    void SetValue(const QVariant &value);

    int AsInteger() const;
    qint64 AsLargeInt() const;
    QString AsString() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    Currency AsCurrency() const;
    double AsFloat() const;
    QByteArray AsBytes() const;

    void SetAsInteger(qint64 v);
    void SetAsString(const QString &v);
    void SetAsDateTime(TDateTime v);
    void SetAsBoolean(bool v);
    void SetAsCurrency(Currency v);
    void SetAsFloat(double v);
    void SetAsBytes(const QByteArray &v);

    // What a grid shows: OnGetText when set, else DisplayFormat (FormatFloat / FormatDateTime patterns), else the
    // type's usual text in the user's locale.
    QString DisplayText() const;
    QString DisplayName() const { return DisplayLabel.isEmpty() ? FName : DisplayLabel; }

    // Presentation and editing properties, set freely by screens.
    QString DisplayLabel;
    QString DisplayFormat;
    int DisplayWidth = 0;
    bool Visible = true;
    bool ReadOnly = false;
    bool Required = false;                 // Post refuses a NULL: "Field 'X' must have a value"
    bool InUpdate = true;                  // ApplyUpdates writes the field when it is a column of the update table
    std::function<QString(const TField &)> OnGetText;

private:
    friend class TDataSet;
    TDataSet *FDataSet;
    QString FName;
    TFieldType FType;
    int FSize;
    TFieldKind FKind;
    int FIndex = -1;
};

class TDataSet
{
public:
    virtual ~TDataSet();

    int FieldCount() const { return int(FFields.size()); }
    TField &Fields(int index) const { return *FFields.at(index); }
    TField &FieldByName(const QString &name) const;   // throws "Field 'X' not found"
    // The same, first trying the index `hint` at which the caller found the name before (a row's calculation
    // asks for the same few names on every row); `hint` is then set to the field's index.
    TField &FieldByName(const QString &name, int &hint) const;
    TField *FindField(const QString &name) const;
    QStringList FieldNames() const;

    TDataSetState State() const { return FState; }
    bool Active() const { return FState != dsInactive; }
    virtual bool Eof() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual void Next() = 0;

protected:
    friend class TField;
    virtual QVariant GetFieldData(const TField &field) const = 0;
    virtual QVariant GetOldFieldData(const TField &field) const { return GetFieldData(field); }
    virtual void SetFieldData(TField &field, const QVariant &storage) = 0;

    TField &AddFieldDef(const QString &name, TFieldType type, int size, TFieldKind kind);
    void RemoveFields(const std::function<bool(const TField &)> &which);
    void ClearFields();

    std::vector<std::unique_ptr<TField>> FFields;
    TDataSetState FState = dsInactive;

private:
    // Name as spelt and case-folded name -> index, made once a data set has more fields than a scan finds quickly
    // (a table read with SELECT * can have hundreds, and adding each one checks the names before it).
    void IndexField(const TField &field) const;
    mutable QHash<QString, int> FFieldIndex;
    mutable bool FFieldIndexed = false;
};
