#pragma once
// The searchable pick lists of the report parameter dialogs: "Select BillingProvider", "Select Provider" (internal
// providers) and "Select Payer". Order by code or description; typing moves to the first row that begins with the
// trimmed text (letter case ignored); Up and Down in a search box move the rows; Enter clicks OK, Esc Cancel.
//
//   TfmSelectBillingProvider list(nullptr);
//   if (ShowModal(list) == mrOk) use(list.PrimaryKeyValue(), list.FullName());
//
// OK takes the current row ("You must select a record." when there is none); the key is -1 until then.

#include "ReportParameterRoutines.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDBGrid;
class TLookUpSearch;
class TRadioGroup;

class TfmSelectEntity : public TfmReportParameterDialog
{
    Q_OBJECT
public:
    // The query answers PK, CODE, LNAME and FNAME; ADescription computes the shown description of a row.
    TfmSelectEntity(QWidget *AOwner, const QString &ACaption, const QString &ASQL, int ACodeSize,
                    const std::function<QString(const TClientDataSet &)> &ADescription);

    int PrimaryKeyValue() const { return FPK; }

    TRadioGroup *rgSearch;   // "Order By": "Code", "Description"
    QGroupBox *gbSearch;
    QLineEdit *ebCode;
    QLineEdit *ebDescription;
    TDBGrid *gRecords;
    TDBGrid *tvRecords;      // the grid's view: the same widget
    TClientDataSet *cdsLookUp;

    void rgSearchClick();
    // "You must select a record." without a current row.
    bool ValidateSelection() override;

protected:
    // Takes the current row's key; false without a row. Descendants take their names after it.
    virtual bool TakeSelection();
    int FPK = -1;

private:
    TLookUpSearch *FSearch;
};

// A billing provider or provider list: the chosen row's names as well.
class TfmSelectPersonEntity : public TfmSelectEntity
{
    Q_OBJECT
public:
    TfmSelectPersonEntity(QWidget *AOwner, const QString &ACaption, const QString &ASQL);
    QString LastName() const { return FLastName; }
    QString FirstName() const { return FFirstName; }
    QString FullName() const { return FFullName; }

protected:
    bool TakeSelection() override;

private:
    QString FLastName, FFirstName, FFullName;
};

class TfmSelectBillingProvider : public TfmSelectPersonEntity
{
    Q_OBJECT
public:
    explicit TfmSelectBillingProvider(QWidget *AOwner = nullptr);
};

class TfmSelectProvider : public TfmSelectPersonEntity
{
    Q_OBJECT
public:
    explicit TfmSelectProvider(QWidget *AOwner = nullptr);
};

class TfmSelectPayer : public TfmSelectEntity
{
    Q_OBJECT
public:
    explicit TfmSelectPayer(QWidget *AOwner = nullptr);
    QString PayerName() const { return FPayerName; }

protected:
    bool TakeSelection() override;

private:
    QString FPayerName;
};

// A person picked from one of the two lists: key -1 and empty names until picked.
struct TPickedPerson
{
    int PK = -1;
    QString LastName, FirstName, FullName;
};
// Shows the list modally; on OK copies its choice into APerson and answers true. Cancel leaves APerson as it was.
bool PickBillingProvider(TPickedPerson &APerson);
bool PickProvider(TPickedPerson &APerson);

class TButtonEdit;
class QWidget;

// A read-only button edit showing a picked person's full name; its button picks again, and a later Cancel keeps
// the earlier choice.
class TPersonPick : public QObject
{
    Q_OBJECT
public:
    TPersonPick(QWidget *AParent, bool (*APick)(TPickedPerson &));
    TButtonEdit *Edit;
    TPickedPerson Person;
    // Shows the list; on OK takes its choice and shows the name.
    bool Pick();
    void Clear();   // key -1, names empty

private:
    bool (*FPick)(TPickedPerson &);
};
