/*
 * Edits one payer-specific reference number of a provider or billing provider, kept in the row as
 * a single X12 REF segment. StoredREFText builds that segment and DecodeStoredREF takes it apart;
 * DeclarePayerRefColumns uses the same decoding to give lists readable columns. The base dialog
 * does the loading, editing and saving, while each of the two variants calls Load from its
 * constructor with its own table, key and owner field. Changes to the qualifier or id are written
 * into the row at once, and Save checks them again before applying.
 */
#include "TfmInsuranceRefDetail.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DetailControls.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "UserRights.h"
#include "X12Text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// This code is not in RefQualifiers, so the dialog does not offer it and RefQualifierCaption gives
// an empty caption for it.
const char *const CLIAQualifier = "X4";
const char *const OneReferencePerPayerText = "Only one Reference ID per Insurance Co allowed.";

namespace {

const char *const RefSeparator = "*";
const char *const RefTerminator = "~";

// The cut to AMaxLength comes last, so the limit counts the characters left after cleaning.
QString CleanRefElement(const QString &AValue, int AMaxLength)
{
    return x12::WithoutSeparators(x12::TrimControls(AValue), RefSeparator, ":", RefTerminator).left(AMaxLength);
}

} // namespace

// The order here is the order of the combo box entries. The list is built on the first call and
// lives until the program ends, so the returned reference stays valid.
const std::vector<TRefQualifier> &RefQualifiers()
{
    static const std::vector<TRefQualifier> list = {
        {"0B", "State Licence No"},      {"1B", "Blue Sheild Provider No"},     {"1C", "Medicare Provider No"},
        {"1D", "Medicaid Provider No"},  {"1G", "UPIN No"},                     {"1H", "CHAMPUS ID No"},
        {"EI", "Employer ID No"},        {"G2", "Provider Commercial No"},      {"LU", "Location Number No"},
        {"N5", "Plan Network ID No"},    {"SY", "SSN No"},                      {"X5", "State Indust. Acc. Prov. No"},
    };
    return list;
}

// An unlisted code gives an empty string, so a list row with such a code shows its id beside a
// blank type.
QString RefQualifierCaption(const QString &ACode)
{
    for (const TRefQualifier &q : RefQualifiers())
        if (ACode == q.Code) return q.Caption;
    return QString();
}

QString StoredREFText(const QString &AQualifier, const QString &AID)
{
    QString text = QString("REF") + RefSeparator + CleanRefElement(AQualifier, 3) + RefSeparator
                   + CleanRefElement(AID, 30) + RefTerminator;
    // Empty trailing elements are dropped one at a time: "G2" with "12345" gives "REF*G2*12345~",
    // "G2" without an id shrinks from "REF*G2*~" to "REF*G2~", and two empty values end as "REF~".
    const QString emptyLast = QString(RefSeparator) + RefTerminator;
    while (text.endsWith(emptyLast)) text.replace(text.size() - emptyLast.size(), emptyLast.size(), RefTerminator);
    return text;
}

// Both outputs are cleared first, so a refused text leaves them empty. "REF*G2~" is accepted with
// an empty id, while "REF~" fails for having no data element.
bool DecodeStoredREF(const QString &AText, QString &AQualifier, QString &AID)
{
    AQualifier.clear();
    AID.clear();
    const QString text = x12::TrimControls(AText);
    // Only the part before the first terminator is read; whatever follows it is ignored.
    const qsizetype end = text.indexOf(RefTerminator);
    if (!text.startsWith("REF") || end < 0) return false;
    const QStringList elements = text.left(end).split(RefSeparator);
    // The segment id and one or two data elements.
    if (elements.size() < 2 || elements.size() > 3) return false;
    AQualifier = elements[1];
    if (elements.size() > 2) AID = elements[2];
    return !AQualifier.isEmpty() || !AID.isEmpty();
}

// "P01" with " Acme " gives "P01: Acme"; without a description the id stands alone, with no colon.
QString PayerDisplayName(const QString &AInsuranceID, const QString &ADescript)
{
    const QString name = ADescript.trimmed();
    return name.isEmpty() ? AInsuranceID.trimmed() : AInsuranceID.trimmed() + ": " + name;
}

// The dataset's query must supply X12REF, INSURANCEID and DESCRIPT, since the handler reads them.
// The handler is assigned to OnCalcFields, so one that a window set earlier is replaced.
void DeclarePayerRefColumns(TClientDataSet &ADataSet)
{
    // Columns a window declared already keep their place.
    for (const auto &[name, size] : {std::pair{"INSNAME", 70}, std::pair{"REFID", 30}, std::pair{"REFTYPE", 40}})
        if (!ADataSet.FindField(name)) ADataSet.AddCalcField(name, ftString, size);
    ADataSet.FieldByName("INSNAME").DisplayLabel = "Insurance Co";
    ADataSet.FieldByName("REFID").DisplayLabel = "ID";
    ADataSet.FieldByName("REFTYPE").DisplayLabel = "ID Type";
    ADataSet.OnCalcFields = [](TClientDataSet &ds) {
        QString qualifier, id;
        const bool decoded = DecodeStoredREF(ds.FieldByName("X12REF").AsString(), qualifier, id);
        ds.FieldByName("REFID").SetAsString(decoded ? id : QString());
        ds.FieldByName("REFTYPE").SetAsString(decoded ? RefQualifierCaption(qualifier) : QString());
        ds.FieldByName("INSNAME")
            .SetAsString(PayerDisplayName(ds.FieldByName("INSURANCEID").AsString(), ds.FieldByName("DESCRIPT").AsString()));
    };
}

// ---------------------------------------------------------------- the dialog

TfmInsuranceRefDetail::TfmInsuranceRefDetail(QWidget *AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    cdsInsurance = new TClientDataSet(MainConnection, this);
    cdsRecord = new TClientDataSet(MainConnection, this);

    gbDetail = new QGroupBox(this);
    auto *form = new QFormLayout(gbDetail);
    lcbInsurance = new TDBLookupComboBox(gbDetail);
    lcbInsurance->setMinimumWidth(260);
    cbQualifier = new QComboBox(gbDetail);
    ebIDCode = new QLineEdit(gbDetail);
    form->addRow(FieldLabel("Insurance Company", true, gbDetail), lcbInsurance);
    form->addRow(FieldLabel("Qalifier", true, gbDetail), cbQualifier);
    form->addRow(FieldLabel("ID Code", true, gbDetail), ebIDCode);
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbDetail);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // slRefType runs parallel to the combo box entries: the code for entry i is slRefType[i].
    // Sorting or inserting entries in just one of them would store the wrong qualifier.
    for (const TRefQualifier &q : RefQualifiers()) {
        cbQualifier->addItem(q.Caption);
        slRefType << q.Code;
    }
    // Qt selects the first entry when a combo box is filled; clearing that makes the user choose a
    // qualifier for a new row.
    cbQualifier->setCurrentIndex(-1);

    cdsInsurance->SetCommandText("SELECT INSURANCEPK, INSURANCEID, DESCRIPT FROM INSURANCE ORDER BY INSURANCEID");
    cdsInsurance->AddCalcField("INSNAME", ftString, 70);
    cdsInsurance->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("INSNAME")
            .SetAsString(PayerDisplayName(ds.FieldByName("INSURANCEID").AsString(), ds.FieldByName("DESCRIPT").AsString()));
    };
    cdsInsurance->Open();
    cdsInsurance->First();
    lcbInsurance->SetListSource(cdsInsurance, "INSURANCEPK", "INSNAME");

    connect(btnOK, &QPushButton::clicked, this, &TfmInsuranceRefDetail::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmInsuranceRefDetail::btnCancelClick);
    // activated and textEdited fire for user input only, so the values that Load puts into the
    // controls do not count as edits.
    connect(cbQualifier, &QComboBox::activated, this, [this] { RunGuarded([this] { UserEdited(); }); });
    connect(ebIDCode, &QLineEdit::textEdited, this, [this] { RunGuarded([this] { UserEdited(); }); });
    FKeys = new TFormKeys(this);
    FKeys->Bind(Qt::Key_Return, btnOK);
    FKeys->Bind(Qt::Key_Escape, btnCancel);
}

TfmInsuranceRefDetail::~TfmInsuranceRefDetail() { cdsInsurance->Close(); }

// ASQL needs a :PK parameter and must select X12REF, INSURANCEPK and the owner field. A key that
// finds no row starts a new one, and AOwnerKey is written only then; an existing row keeps its
// owner.
void TfmInsuranceRefDetail::Load(const QString &ASQL, const QString &ATable, const QString &AKeyField,
                                 const QString &AOwnerField, int AKey, int AOwnerKey)
{
    cdsRecord->SetCommandText(ASQL);
    cdsRecord->SetUpdateTableName(ATable);
    cdsRecord->SetKeyFields(AKeyField);
    cdsRecord->ParamByName("PK").SetAsInteger(AKey);
    cdsRecord->Open();
    lcbInsurance->Bind(cdsRecord, "INSURANCEPK");
    if (cdsRecord->IsEmpty()) {
        cdsRecord->Append();
        cdsRecord->FieldByName(AOwnerField).SetAsInteger(AOwnerKey);
        return;
    }
    QString qualifier, id;
    if (DecodeStoredREF(cdsRecord->FieldByName("X12REF").AsString(), qualifier, id)) {
        // An unlisted qualifier gives index -1: the id is shown with no qualifier selected, and
        // Save refuses until one is chosen.
        cbQualifier->setCurrentIndex(int(slRefType.indexOf(qualifier)));
        ebIDCode->setText(id);
    }
    cdsRecord->Edit();
}

void TfmInsuranceRefDetail::UserEdited()
{
    // The qualifier and the id are not bound to the row: each change goes into its text at once, so that closing
    // the dialog knows there is something to lose.
    if (!cdsRecord->Active()) return;
    if (cdsRecord->State() == dsBrowse) cdsRecord->Edit();
    const int index = cbQualifier->currentIndex();
    // Half-finished input is stored too: the id "123" without a qualifier becomes "REF**123~".
    // Save is what insists on both parts.
    cdsRecord->FieldByName("X12REF")
        .SetAsString(StoredREFText(index >= 0 ? slRefType.value(index) : QString(), ebIDCode->text().trimmed()));
}

// Returns true only when ApplyUpdates reports 0 errors. The checks come before the row is touched,
// and every later way out that keeps the dialog open puts the row back into edit mode.
bool TfmInsuranceRefDetail::Save()
{
    if (!MaySave()) return false;
    const auto refuse = [this](const char *AText) {
        MessageDlg(AText, mtError, mbOK, this);
        return false;
    };
    if (cdsRecord->FieldByName("INSURANCEPK").IsNull()) return refuse("You must select an Insurance Co.");
    const int index = cbQualifier->currentIndex();
    if (cbQualifier->currentText().isEmpty() || index < 0) return refuse("You must select a Qualifier.");
    if (ebIDCode->text().trimmed().isEmpty()) return refuse("You must select enter an IDCode.");
    if (cdsRecord->State() == dsBrowse) cdsRecord->Edit();
    cdsRecord->FieldByName("X12REF").SetAsString(StoredREFText(slRefType.value(index), ebIDCode->text().trimmed()));

    CheckConnection();
    // The pending edit has to be finished first, so that ChangeCount takes it into account.
    cdsRecord->CheckBrowseMode();
    const auto backToEdit = [this] {
        if (!cdsRecord->IsEmpty()) cdsRecord->Edit();
    };
    // With no changes the question is skipped and the code goes straight on to ApplyUpdates.
    if (cdsRecord->ChangeCount() > 0 && MessageDlg("Apply Updates?", mtConfirmation, mbYesNo, this) != mrYes) {
        backToEdit();
        return false;
    }
    try {
        if (cdsRecord->ApplyUpdates(0) == 0) return true;
    } catch (...) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        // The row is made editable again before the exception travels on, so the user can correct
        // the entry and retry.
        backToEdit();
        throw;
    }
    // The database keeps one id per owner and payer.
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    MessageDlg(OneReferencePerPayerText, mtError, mbOK, this);
    backToEdit();
    return false;
}

void TfmInsuranceRefDetail::btnOKClick()
{
    RunGuarded([this] {
        if (Save()) done(mrOk);
    });
}

// Goes through done, so unsaved changes can still hold the dialog open.
void TfmInsuranceRefDetail::btnCancelClick() { done(mrCancel); }

// Qt's reject also ends up here, so closing by any result but mrOk first asks KeepOpenForChanges.
// After mrOk Save has already applied the row. QDialog::Rejected is turned into mrCancel, giving
// callers one code for cancelling.
void TfmInsuranceRefDetail::done(int AResult)
{
    if (AResult != mrOk && KeepOpenForChanges(*cdsRecord)) return;
    QDialog::done(AResult == QDialog::Rejected ? int(mrCancel) : AResult);
}

// ---------------------------------------------------------------- the two variants

TfmInsuranceProviderRefDetail::TfmInsuranceProviderRefDetail(QWidget *AOwner, int AInsuranceProviderRefPK,
                                                             int AProviderPK)
    : TfmInsuranceRefDetail(AOwner)
{
    setWindowTitle("Insurance ID Detail");
    Load("SELECT INSURANCEPROVIDERREFPK, PROVIDERPK, INSURANCEPK, X12REF FROM INSURANCEPROVIDERREF "
         "WHERE INSURANCEPROVIDERREFPK=:PK",
         "INSURANCEPROVIDERREF", "INSURANCEPROVIDERREFPK", "PROVIDERPK", AInsuranceProviderRefPK, AProviderPK);
}

// Despite its name, AInsuranceProviderRefPK is matched against INSURANCEBILLINGREFPK here, so pass
// a key of INSURANCEBILLINGREF.
TfmBillingInsuranceRef::TfmBillingInsuranceRef(QWidget *AOwner, int AInsuranceProviderRefPK, int ABillingProviderPK)
    : TfmInsuranceRefDetail(AOwner)
{
    setWindowTitle("fmBillingInsuranceRef");
    Load("SELECT INSURANCEBILLINGREFPK, INSURANCEPK, BILLINGPROVIDERPK, X12REF FROM INSURANCEBILLINGREF "
         "WHERE INSURANCEBILLINGREFPK=:PK",
         "INSURANCEBILLINGREF", "INSURANCEBILLINGREFPK", "BILLINGPROVIDERPK", AInsuranceProviderRefPK,
         ABillingProviderPK);
}

// Save calls this before anything else; when it returns false the dialog stays open and the row is
// left as it was.
bool TfmBillingInsuranceRef::MaySave() { return CheckAccess(UserRights().BillingModule, anEdit, this); }
