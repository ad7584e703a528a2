#pragma once
// Payer reference ids: the id a payer knows a provider, physician or billing provider by, stored per payer as the
// text of one X12 REF segment (REF*1C*A12345~), and the dialog that edits one of them.
//
//   QString text = StoredREFText("1C", "A12345");           // "REF*1C*A12345~"
//   QString qualifier, id;
//   if (DecodeStoredREF(text, qualifier, id)) ...           // "1C", "A12345"
//
//   DeclarePayerRefColumns(*cdsRefIds);   // before Open: INSNAME, REFID and REFTYPE of rows that hold X12REF,
//                                          // INSURANCEID and DESCRIPT
//
// The CLIA numbers of providers and billing providers are kept in the same form with qualifier "X4".

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDBLookupComboBox;
class TFormKeys;

struct TRefQualifier
{
    const char *Code;
    const char *Caption;
};
// The qualifiers the dialog offers, in the order of its list.
const std::vector<TRefQualifier> &RefQualifiers();
// The caption of a qualifier of the list; empty for any other.
QString RefQualifierCaption(const QString &ACode);

// "REF*<qualifier>*<id>~" with "*", "~" and ":" removed from both values, the qualifier cut to 3 and the id to 30
// characters, and no empty trailing element.
QString StoredREFText(const QString &AQualifier, const QString &AID);
// The two values of a stored text; false (both empty) when the text is no REF segment or holds no data.
bool DecodeStoredREF(const QString &AText, QString &AQualifier, QString &AID);
extern const char *const CLIAQualifier;   // "X4"

// A payer as the lists show it: the trimmed code, then ": " and the trimmed name when there is one.
QString PayerDisplayName(const QString &AInsuranceID, const QString &ADescript);
// Adds the calculated columns INSNAME ("Insurance Co"), REFID ("ID") and REFTYPE ("ID Type") to a row set of
// reference ids; call before it opens.
void DeclarePayerRefColumns(TClientDataSet &ADataSet);

class TfmInsuranceRefDetail : public QDialog
{
    Q_OBJECT
public:
    explicit TfmInsuranceRefDetail(QWidget *AOwner);
    ~TfmInsuranceRefDetail() override;

    QStringList slRefType;          // the qualifier codes, parallel to cbQualifier
    TClientDataSet *cdsInsurance;   // the payers, by code
    TClientDataSet *cdsRecord;      // the reference id row
    QGroupBox *gbDetail;
    TDBLookupComboBox *lcbInsurance;
    QComboBox *cbQualifier;
    QLineEdit *ebIDCode;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // The OK steps: checks, the REF text, "Apply Updates?"; true when the row was written.
    bool Save();
    void btnOKClick();
    void btnCancelClick();

protected:
    // Reads the row of AKey (parameter PK of ASQL; its key field AKeyField); with no row appends one whose
    // owner column holds AOwnerKey.
    void Load(const QString &ASQL, const QString &ATable, const QString &AKeyField, const QString &AOwnerField,
              int AKey, int AOwnerKey);
    // Whether the user may save (told why not); the provider variant always may.
    virtual bool MaySave() { return true; }
    void done(int AResult) override;

private:
    void UserEdited();
    TFormKeys *FKeys;
};

// "Insurance ID Detail": a reference id of a provider or physician (table INSURANCEPROVIDERREF).
class TfmInsuranceProviderRefDetail : public TfmInsuranceRefDetail
{
    Q_OBJECT
public:
    TfmInsuranceProviderRefDetail(QWidget *AOwner, int AInsuranceProviderRefPK, int AProviderPK);
};

// The reference id of a billing provider (table INSURANCEBILLINGREF); saving needs BillingModule 2 or more.
class TfmBillingInsuranceRef : public TfmInsuranceRefDetail
{
    Q_OBJECT
public:
    TfmBillingInsuranceRef(QWidget *AOwner, int AInsuranceProviderRefPK, int ABillingProviderPK);

protected:
    bool MaySave() override;
};

extern const char *const OneReferencePerPayerText;   // "Only one Reference ID per Insurance Co allowed."
