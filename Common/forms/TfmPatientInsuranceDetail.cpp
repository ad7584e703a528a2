/*
 * Edits one insurance coverage in a modal dialog, working on a private TInsuranceHistory that
 * either constructor loads, creates or copies. ShowRecord moves that record into the controls and
 * ReadRecord moves the controls back, so code that changes the record while the dialog is open
 * calls ReadRecord first and ShowRecord after, or typed input is lost. The plan is the exception:
 * its key goes straight into the record through ShowPlan and btnInsurancePlanClick.
 * ValidateAndSave reads the controls a last time, checks the required fields and overlaps, and
 * saves unless the caller keeps that task.
 */
#include "TfmPatientInsuranceDetail.h"

#include "CommonRoutines.h"
#include "DateEditText.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "TButtonEdit.h"
#include "TInsurancePlan.h"
#include "TfmInsurancePlanLookUp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// One row of a fixed drop-down: the user sees Shown, the record holds Stored. Captions can be
// reworded freely, but changing a Stored code leaves existing records without a matching entry.
struct TEntry
{
    const char *Shown;
    const char *Stored;
};

// The property behind this list is an int, so each code here must be a plain number: Select turns
// 4 into "4" to find "Group Health Plan", and ReadRecord turns it back with toInt. HowAcquired
// follows the same rule.
const TEntry HCFA1500Types[] = {{"Medicare", "0"}, {"Medicaid", "1"}, {"CHAMPUS", "2"}, {"CHAMPVA", "3"},
                                {"Group Health Plan", "4"}, {"FECA Blk Lung", "5"}, {"Other", "6"}};
const TEntry Preferences[] = {{"Primary", "P"}, {"Secondary", "S"}, {"Other", "O"}};
const TEntry Sequences[] = {{"Primary", "P"}, {"Secondary", "S"}, {"Tertiary", "T"}};
// These codes stay text all the way: "09" would lose its leading zero as a number and no longer
// match.
const TEntry FilingCodes[] = {{"Self Pay", "09"},
                              {"Central Certification", "10"},
                              {"Other Non Federal Programs", "11"},
                              {"Preferred Provider Organisation (PPO)", "12"},
                              {"Point Of Service (POS)", "13"},
                              {"Exclusive Provider Organisation (EPO)", "14"},
                              {"Indemnity Insurance", "15"},
                              {"HMO - Medicare Risk", "16"},
                              {"Automobile Medical", "AM"},
                              {"Blue Cross/Blue Sheild", "BL"},
                              {"Champus", "CH"},
                              {"Comercial Insurance Co", "CI"},
                              {"Disability", "DS"},
                              {"Health Maintenance Organisation (HMO)", "HM"},
                              {"Liability", "LI"},
                              {"Liability Medical", "LM"},
                              {"Medicare Part B", "MB"},
                              {"Medicaid", "MC"},
                              {"Other Federal Program", "OF"},
                              {"Title V", "TV"},
                              {"Veteran Administration Plan", "VA"},
                              {"Workers Compensation", "WC"},
                              {"Unknown", "ZZ"}};
// "None" is a code of its own, not an empty choice. Picking it stores "9" and so satisfies the
// Medicare secondary check in ValidateAndSave, which a list left blank on a new record does not.
const TEntry MedicareTypes[] = {{"None", "9"},
                                {"Work Age Ben/Spouse Has Group", "12"},
                                {"End Stage Renal Coord. Group", "13"},
                                {"No Fault - Auto Primary", "14"},
                                {"Workers Comp", "15"},
                                {"Public Health Service/Other Agency", "16"},
                                {"Black Lung", "41"},
                                {"Veterans Administration", "42"},
                                {"Dis., <65, Large Group", "43"},
                                {"Other Liability Ins. Primary", "47"}};
const TEntry DeductableTypes[] = {{"Copay", "CP"}, {"Deductable", "DD"}, {"Percentage Of Claim", "PC"},
                                  {"Percentage Of Item", "PI"}, {"None", "9"}};
const TEntry SignatureSources[] = {{"Signed HCFA 1500 Form On File", "C"},
                                   {"HCFA 1500 Block 12 & 13 On File", "B"},
                                   {"HCFA Block 13 On File", "M"},
                                   {"HCFA 1500 Block 12 on File", "S"},
                                   {"Provider Generated Patient Not Present", "P"}};
const TEntry InfoReleaseCodes[] = {{"Allowed", "Y"},
                                   {"Not Allowed", "N"},
                                   {"Limited/Restricted", "M"},
                                   {"On File At Service Provider", "A"},
                                   {"On File At Payor/Plan Sponsor", "O"},
                                   {"Informed Consent Fderal Regulation", "I"}};
// "MI" is also written by RelationshipChanged and CaregiverChanged. Without that entry the list
// would go blank after either of them, and ValidateAndSave would refuse the record.
const TEntry IDCodeTypes[] = {{"Member ID Number", "MI"}, {"Mutually Defined", "ZZ"}};
const TEntry EntityTypes[] = {{"Person", "1"}, {"Non-Person Entity", "2"}};
const TEntry HowAcquired[] = {{"Employment", "0"}, {"Individual Policy", "1"}};

// Builds a drop-down from a table, taking the array by reference so that its length is deduced and
// a new row needs no count changed. The caller owns the result until a layout gives it a parent.
template <size_t N> QComboBox *List(const TEntry (&AEntries)[N])
{
    auto *combo = new QComboBox;
    // The code is kept as a QString because Select searches with one.
    for (const TEntry &e : AEntries) combo->addItem(e.Shown, QString(e.Stored));
    // Adding the first item to an empty combo box selects it; this puts the list back to "nothing
    // chosen", which ReadText and the required checks rely on.
    combo->setCurrentIndex(-1);
    return combo;
}

// findData gives -1 for a code that is not in the list, which clears the selection. The match is
// exact and case-sensitive after trimming, so padding from the database does no harm but a code in
// other letters is not found.
void Select(QComboBox *ACombo, const QString &AValue) { ACombo->setCurrentIndex(ACombo->findData(AValue.trimmed())); }
void Select(QComboBox *ACombo, int AValue) { Select(ACombo, QString::number(AValue)); }

// A drop-down with no entry chosen leaves the property as it is.
void ReadText(const QComboBox *ACombo, const std::function<void(const QString &)> &ASet)
{
    // Since an unknown stored code shows as no selection, skipping the setter here lets that code
    // survive being shown and read again. It also means that a blank list cannot erase a value, so
    // a required list must be checked by its index and not by the property.
    if (ACombo->currentIndex() >= 0) ASet(ACombo->currentData().toString());
}

// Two decimals with the separators of the user's locale, so MoneyValue has to undo the same
// locale.
QString MoneyText(Currency AValue) { return FormatCurr("0.00", AValue, LocaleFormatSettings()); }

// Reads an amount typed in the user's locale. Text that does not parse, an empty box included,
// gives a default Currency without a message.
Currency MoneyValue(const QLineEdit *AEdit)
{
    QString text = AEdit->text().trimmed();
    const TFormatSettings fs = LocaleFormatSettings();
    // Thousand separators must go before the decimal separator becomes a point, or the two could
    // not be told apart. Where the locale writes 1.234,50 the text becomes 1234,50 and then
    // 1234.50.
    if (fs.DecimalSeparator != '.') text.remove(fs.ThousandSeparator).replace(fs.DecimalSeparator, '.');
    Currency value;
    return Currency::TryParse(text, value) ? value : Currency();
}

// Empty or unreadable text becomes UnsetDate, whatever DateFromEdit may have left in the variable.
// ValidateAndSave then decides whether a missing date matters.
TDateTime DateValue(const QLineEdit *AEdit)
{
    TDateTime date = UnsetDate;
    return DateFromEdit(AEdit, date) ? date : UnsetDate;
}

// TDateTime counts days from 30 December 1899, so 2.0 is the first day of 1900. ValidateAndSave
// treats a birth or start date before it as not entered.
const TDateTime FirstOf1900 = 2.0;   // 1 January 1900

} // namespace

// Opens a stored coverage by key, or starts a new one when the key finds no record, as with -1.
// FSaveOnOK keeps its default of true, so this form writes the record itself.
TfmPatientInsuranceDetail::TfmPatientInsuranceDetail(QWidget *AOwner, int AInsuranceHistoryPK, int APatientPK,
                                                     bool AReadOnly)
    : TfmBaseModalForm(AOwner), FInsuranceHistoryPK(AInsuranceHistoryPK), FPatientPK(APatientPK)
{
    CreateControls();
    FRelationshipList = TRelationshipList::GetAll();
    FInsuranceHistory = TInsuranceHistoryList::GetSingleRecord(AInsuranceHistoryPK);
    // The patient is set here because no control in the dialog shows or changes it; the other two
    // are the starting values of a new coverage.
    if (!FInsuranceHistory) {
        FInsuranceHistory = std::make_unique<TInsuranceHistory>();
        FInsuranceHistory->SetPatientPK(APatientPK);
        FInsuranceHistory->SetAssignBenefits(true);
        FInsuranceHistory->SetInsuranceSequence(PrimarySequence);
    }
    FCaregiverList = TCaregiverList::GetAllForPatient(APatientPK);
    FPatient = TPatientList::GetSinglePatient(APatientPK);
    // The order matters: the relationship and caregiver lists must be loaded before FillLists, and
    // the drop-downs filled before ShowRecord, since Select can only choose an entry that is
    // already there.
    FillLists();
    ShowPlan(FInsuranceHistory->InsurancePlanPK());
    ShowRecord();
    btnOK->setEnabled(!AReadOnly);
}

// Works on a coverage the caller holds. A null pointer starts a new one with the same defaults as
// the other constructor, except that no patient is set. No caregivers are loaded here, so
// FillLists leaves "Use Caregiver Details" disabled.
TfmPatientInsuranceDetail::TfmPatientInsuranceDetail(QWidget *AOwner, const TInsuranceHistory *AInsuranceHistory,
                                                     bool ASaveOnOK)
    : TfmBaseModalForm(AOwner), FSaveOnOK(ASaveOnOK)
{
    CreateControls();
    FRelationshipList = TRelationshipList::GetAll();
    if (AInsuranceHistory) {
        // A copy, so the caller's object stays untouched whatever the user types or cancels; the
        // result is read through Coverage().
        FInsuranceHistory = std::make_unique<TInsuranceHistory>(*AInsuranceHistory);
    } else {
        FInsuranceHistory = std::make_unique<TInsuranceHistory>();
        FInsuranceHistory->SetAssignBenefits(true);
        FInsuranceHistory->SetInsuranceSequence(PrimarySequence);
    }
    FInsuranceHistoryPK = FInsuranceHistory->InsuranceHistoryPK();
    FPatientPK = FInsuranceHistory->PatientPK();
    FPatient = TPatientList::GetSinglePatient(FPatientPK);
    FillLists();
    ShowPlan(FInsuranceHistory->InsurancePlanPK());
    ShowRecord();
}

// Creates the controls, lays them out and connects them. It has to run first in both constructors,
// because FillLists, ShowPlan and ShowRecord write to these pointers without checking them.
void TfmPatientInsuranceDetail::CreateControls()
{
    setWindowTitle("Patient Insurance Detail");
    gbModal->setTitle("Patient Insurance Detail");
    // Makes a text box with a length limit; 0 leaves Qt's default. setText also cuts to the limit,
    // so one shorter than the stored text would make ShowRecord drop the end and ReadRecord keep
    // the cut value.
    const auto edit = [](int AMaxLength) {
        auto *e = new QLineEdit;
        if (AMaxLength > 0) e->setMaxLength(AMaxLength);
        return e;
    };
    beInsurancePlan = new TButtonEdit;
    beInsurancePlan->setMinimumWidth(300);
    ebGroupNo = edit(30);
    ebGroupName = edit(60);
    ebPatientNo = edit(80);
    ebPreCertPh = edit(25);
    ebCustSrvPh = edit(25);
    cbHCFA1500Type = List(HCFA1500Types);
    deStartDate = NewDateEdit();
    deEndDate = NewDateEdit();
    cbInsurancePreference = List(Preferences);
    cbInsuranceSequence = List(Sequences);
    cbFilingCode = List(FilingCodes);
    cbInsuranceType = List(MedicareTypes);
    cbDeductableType = List(DeductableTypes);
    ebDeductable = edit(0);
    ebCopay = edit(0);
    cbAssignBenefits = new QCheckBox("Assign Benefits");
    cbSignatureSource = List(SignatureSources);
    cbInfoReleaseCode = List(InfoReleaseCodes);
    cbRelationship = new QComboBox;
    ebPrimaryLast = edit(60);
    ebPrimaryFirst = edit(60);
    // Eleven characters hold nine digits and two dashes.
    ebSSN = edit(11);
    // Lets eventFilter see the focus entering and leaving this box, where the dashes come and go.
    ebSSN->installEventFilter(this);
    dePrimaryDOB = NewDateEdit();
    ebPrimaryID = edit(80);
    cbIDCodeType = List(IDCodeTypes);
    rbMale = new QRadioButton("Male");
    rbFemale = new QRadioButton("Female");
    cbEntityType = List(EntityTypes);
    cbHowAcquired = List(HowAcquired);
    ebAdd1 = edit(50);
    ebAdd2 = edit(50);
    ebCity = edit(25);
    ebState = edit(2);
    ebZip = edit(10);
    ebCountry = edit(100);
    cbUseCaregiver = new QCheckBox("Use Caregiver Details");
    cbCaregiver = new QComboBox;
    cbCaregiver->setEnabled(false);

    auto *columns = new QHBoxLayout(gbModal);
    auto *coverage = new QFormLayout;
    // A blue caption marks a required field. It is only a visual hint: the rule itself is in
    // ValidateAndSave, so the two have to be changed together.
    const auto required = [](const QString &ACaption) {
        auto *label = new QLabel(ACaption);
        label->setStyleSheet("color: blue");
        return label;
    };
    coverage->addRow(required("Insurance Plan"), beInsurancePlan);
    coverage->addRow("Group No", ebGroupNo);
    coverage->addRow("Group Name", ebGroupName);
    coverage->addRow("Patient No", ebPatientNo);
    coverage->addRow("Pre Cert Phone", ebPreCertPh);
    coverage->addRow("Customer Service Phone", ebCustSrvPh);
    coverage->addRow("HCFA 1500 Type", cbHCFA1500Type);
    coverage->addRow(required("Start Date"), deStartDate);
    coverage->addRow("End Date", deEndDate);
    coverage->addRow(required("Insurance Type"), cbInsurancePreference);
    coverage->addRow("Claim Sequence", cbInsuranceSequence);
    coverage->addRow("Filing Indicator", cbFilingCode);
    coverage->addRow("Medicare Secondary Type", cbInsuranceType);
    coverage->addRow("DeductableType", cbDeductableType);
    coverage->addRow("Deductable", ebDeductable);
    coverage->addRow("Co Pay", ebCopay);
    coverage->addRow(QString(), cbAssignBenefits);
    coverage->addRow("Signature Sounce", cbSignatureSource);
    coverage->addRow("Release of Information", cbInfoReleaseCode);
    auto *subscriber = new QFormLayout;
    subscriber->addRow("Patients Relationship To Subscriber", cbRelationship);
    subscriber->addRow(cbUseCaregiver, cbCaregiver);
    subscriber->addRow(required("Last Name"), ebPrimaryLast);
    subscriber->addRow(required("First Name"), ebPrimaryFirst);
    subscriber->addRow("SSN#", ebSSN);
    subscriber->addRow(required("Primary DOB"), dePrimaryDOB);
    subscriber->addRow(required("Subscriber ID Code"), ebPrimaryID);
    subscriber->addRow(required("ID Code Type"), cbIDCodeType);
    // Both radio buttons get this widget as their parent, which is what makes them exclude each
    // other.
    auto *gender = new QWidget;
    auto *genderLayout = new QHBoxLayout(gender);
    genderLayout->setContentsMargins(0, 0, 0, 0);
    genderLayout->addWidget(rbMale);
    genderLayout->addWidget(rbFemale);
    subscriber->addRow("Gender", gender);
    subscriber->addRow(required("Entity Type"), cbEntityType);
    subscriber->addRow("Acquired Through", cbHowAcquired);
    auto *address = new QGroupBox("Address");
    auto *addressLayout = new QFormLayout(address);
    addressLayout->addRow(required("Address"), ebAdd1);
    addressLayout->addRow(QString(), ebAdd2);
    addressLayout->addRow(required("City"), ebCity);
    addressLayout->addRow(required("State"), ebState);
    addressLayout->addRow(required("Zip"), ebZip);
    addressLayout->addRow("Country", ebCountry);
    subscriber->addRow(address);
    columns->addLayout(coverage);
    columns->addLayout(subscriber);

    connect(beInsurancePlan, &TButtonEdit::ButtonClicked, this, [this] { RunGuarded([this] { btnInsurancePlanClick(); }); });
    // activated fires only for a choice made by the user, not for setCurrentIndex. With
    // currentIndexChanged, the Select call in ShowRecord would start RelationshipChanged again and
    // overwrite the subscriber while a record is merely being shown.
    connect(cbRelationship, &QComboBox::activated, this, [this] { RunGuarded([this] { RelationshipChanged(); }); });
    connect(cbCaregiver, &QComboBox::activated, this, [this] { RunGuarded([this] { CaregiverChanged(); }); });
    // Ticking the box only unlocks the list. The subscriber changes when a caregiver is picked,
    // and clearing the tick does not bring the earlier details back.
    connect(cbUseCaregiver, &QCheckBox::toggled, cbCaregiver, &QWidget::setEnabled);
}

// Fills the two drop-downs whose entries come from the database. Either list may be null, which
// leaves its drop-down empty.
void TfmPatientInsuranceDetail::FillLists()
{
    cbRelationship->clear();
    if (FRelationshipList)
        for (int i = 0; i < FRelationshipList->Count(); ++i) {
            const TRelationship *r = FRelationshipList->GetRelationship(i);
            // The key is stored as text because Select looks up numbers through their text form.
            // The caregiver key below stays an int, as it is never searched for, only read.
            cbRelationship->addItem(r->Descript(), QString::number(r->RelationshipPK()));
        }
    cbCaregiver->clear();
    if (FCaregiverList)
        for (int i = 0; i < FCaregiverList->Count(); ++i) {
            const TCaregiver *c = FCaregiverList->GetCaregiver(i);
            cbCaregiver->addItem(c->LName() + ", " + c->FName(), c->CaregiverPK());
        }
    // Filling the empty list has selected its first caregiver. Without this reset, a name would
    // appear chosen although its details were never taken over, and ValidateAndSave would not
    // notice.
    cbCaregiver->setCurrentIndex(-1);
    cbUseCaregiver->setEnabled(cbCaregiver->count() > 0);
}

// The record must exist before this is called, since a plan that is found is written into it. If
// none is found, the box is emptied and the Medicare flag cleared, but the key in the record stays
// as it was.
void TfmPatientInsuranceDetail::ShowPlan(int AInsurancePlanPK)
{
    beInsurancePlan->SetText(QString());
    FMedicare = false;
    const auto plan = TInsurancePlanList::GetSingleRecord(AInsurancePlanPK);
    if (!plan) return;
    FInsuranceHistory->SetInsurancePlanPK(plan->InsurancePlanPK());
    beInsurancePlan->SetText(plan->Descript().trimmed() + "(" + plan->Payer().trimmed() + ")");
    // Kept for ValidateAndSave, which asks for a secondary type only on Medicare plans. Every
    // change of plan must therefore pass through here.
    FMedicare = plan->Medicare();
}

// A result of 0 or less from the look-up keeps the present plan, which is then shown again. Only
// the plan box is redrawn, so unsaved input in the other controls is not disturbed.
void TfmPatientInsuranceDetail::btnInsurancePlanClick()
{
    const int plan = SelectInsurancePlan();
    if (plan > 0) FInsuranceHistory->SetInsurancePlanPK(plan);
    ShowPlan(FInsuranceHistory->InsurancePlanPK());
}

// Overwrites the controls from the record, discarding anything typed since the last ReadRecord.
// The plan box and the caregiver list are not part of it.
void TfmPatientInsuranceDetail::ShowRecord()
{
    const TInsuranceHistory &h = *FInsuranceHistory;
    ebGroupNo->setText(h.GroupNo());
    ebGroupName->setText(h.GroupName());
    ebPatientNo->setText(h.PatientNo());
    ebPreCertPh->setText(h.PreCertPh());
    ebCustSrvPh->setText(h.CustSrvPh());
    Select(cbHCFA1500Type, h.HCFA1500Type());
    ShowDateInEdit(deStartDate, h.StartDate());
    ShowDateInEdit(deEndDate, h.EndDate());
    Select(cbInsurancePreference, h.InsurancePreference());
    Select(cbInsuranceSequence, h.InsuranceSequence());
    Select(cbFilingCode, h.FilingCode());
    Select(cbInsuranceType, h.InsuranceType());
    Select(cbDeductableType, h.DeductableType());
    ebDeductable->setText(MoneyText(h.Deductable()));
    ebCopay->setText(MoneyText(h.Copay()));
    cbAssignBenefits->setChecked(h.AssignBenefits());
    Select(cbSignatureSource, h.SignatureSource());
    Select(cbInfoReleaseCode, h.InfoReleaseCode());
    Select(cbRelationship, h.RelationshipPK());
    ebPrimaryLast->setText(h.PrimaryLast());
    ebPrimaryFirst->setText(h.PrimaryFirst());
    ebSSN->setText(FormatSSN(h.PrimarySSN()));
    ShowDateInEdit(dePrimaryDOB, h.PrimaryDOB());
    ebPrimaryID->setText(h.PrimaryID());
    Select(cbIDCodeType, h.PrimaryIDQualifier());
    (h.PrimaryGender() == "F" ? rbFemale : rbMale)->setChecked(true);
    Select(cbEntityType, h.EntityTypeQualifier());
    Select(cbHowAcquired, h.HowAcquired());
    ebAdd1->setText(h.PrimaryAdd1());
    ebAdd2->setText(h.PrimaryAdd2());
    ebCity->setText(h.PrimaryCity());
    ebState->setText(h.PrimaryState());
    ebZip->setText(h.PrimaryZip());
    ebCountry->setText(h.PrimaryCountry());
}

// Copies the controls into the record without checking them, so the record may be incomplete
// afterwards. Text is trimmed, which lets ValidateAndSave find a box of blanks with isEmpty.
void TfmPatientInsuranceDetail::ReadRecord()
{
    TInsuranceHistory &h = *FInsuranceHistory;
    h.SetGroupNo(ebGroupNo->text().trimmed());
    h.SetGroupName(ebGroupName->text().trimmed());
    h.SetPatientNo(ebPatientNo->text().trimmed());
    h.SetPreCertPh(ebPreCertPh->text().trimmed());
    h.SetCustSrvPh(ebCustSrvPh->text().trimmed());
    ReadText(cbHCFA1500Type, [&](const QString &v) { h.SetHCFA1500Type(v.toInt()); });
    h.SetStartDate(DateValue(deStartDate));
    h.SetEndDate(DateValue(deEndDate));
    ReadText(cbInsurancePreference, [&](const QString &v) { h.SetInsurancePreference(v); });
    ReadText(cbInsuranceSequence, [&](const QString &v) { h.SetInsuranceSequence(v); });
    ReadText(cbFilingCode, [&](const QString &v) { h.SetFilingCode(v); });
    ReadText(cbInsuranceType, [&](const QString &v) { h.SetInsuranceType(v); });
    ReadText(cbDeductableType, [&](const QString &v) { h.SetDeductableType(v); });
    h.SetDeductable(MoneyValue(ebDeductable));
    h.SetCopay(MoneyValue(ebCopay));
    h.SetAssignBenefits(cbAssignBenefits->isChecked());
    ReadText(cbSignatureSource, [&](const QString &v) { h.SetSignatureSource(v); });
    ReadText(cbInfoReleaseCode, [&](const QString &v) { h.SetInfoReleaseCode(v); });
    ReadText(cbRelationship, [&](const QString &v) { h.SetRelationshipPK(v.toInt()); });
    h.SetPrimaryLast(ebPrimaryLast->text().trimmed());
    h.SetPrimaryFirst(ebPrimaryFirst->text().trimmed());
    // The record holds the number without dashes, whether or not the box was showing it formatted.
    h.SetPrimarySSN(ebSSN->text().remove('-').trimmed());
    h.SetPrimaryDOB(DateValue(dePrimaryDOB));
    h.SetPrimaryID(ebPrimaryID->text().trimmed());
    ReadText(cbIDCodeType, [&](const QString &v) { h.SetPrimaryIDQualifier(v); });
    h.SetPrimaryGender(rbFemale->isChecked() ? "F" : "M");
    ReadText(cbEntityType, [&](const QString &v) { h.SetEntityTypeQualifier(v); });
    ReadText(cbHowAcquired, [&](const QString &v) { h.SetHowAcquired(v.toInt()); });
    h.SetPrimaryAdd1(ebAdd1->text().trimmed());
    h.SetPrimaryAdd2(ebAdd2->text().trimmed());
    h.SetPrimaryCity(ebCity->text().trimmed());
    h.SetPrimaryState(ebState->text().trimmed());
    h.SetPrimaryZip(ebZip->text().trimmed());
    h.SetPrimaryCountry(ebCountry->text().trimmed());
}

// Takes the chosen relationship into the record and, for the one whose EDIID is "18", fills the
// subscriber from the patient. Other relationships leave the subscriber details as they stand.
void TfmPatientInsuranceDetail::RelationshipChanged()
{
    if (cbRelationship->currentIndex() < 0) return;
    FInsuranceHistory->SetRelationshipPK(cbRelationship->currentData().toInt());
    // Saves what has been typed into the record first; ShowRecord at the end would otherwise put
    // back older values in fields such as the group number and dates.
    ReadRecord();
    const TRelationship *self = nullptr;
    if (FRelationshipList)
        for (int i = 0; i < FRelationshipList->Count(); ++i)
            if (FRelationshipList->GetRelationship(i)->RelationshipPK() == FInsuranceHistory->RelationshipPK())
                self = FRelationshipList->GetRelationship(i);
    // Leaving here without ShowRecord is fine, because the controls already show what was just
    // read from them.
    if (!self || self->EDIID().trimmed() != "18" || !FPatient) return;
    TInsuranceHistory &h = *FInsuranceHistory;
    h.SetPrimaryLast(FPatient->LastName());
    h.SetPrimaryFirst(FPatient->FirstName());
    // The subscriber ID is the "Patient No" as typed a moment ago, since ReadRecord has just
    // stored it.
    h.SetPrimaryID(h.PatientNo());
    h.SetPrimaryDOB(FPatient->DOB());
    h.SetPrimaryIDQualifier("MI");
    h.SetPrimaryAdd1(FPatient->Addressline1());
    h.SetPrimaryAdd2(FPatient->Addressline2());
    h.SetPrimaryCity(FPatient->City());
    h.SetPrimaryState(FPatient->State());
    h.SetPrimaryZip(FPatient->PostalCode());
    h.SetPrimaryGender(FPatient->Gender());
    // Cleared so that the country of a former subscriber does not stay beside the patient's
    // address.
    h.SetPrimaryCountry(QString());
    ShowRecord();
}

// Fills the subscriber from the chosen caregiver. The date of birth, gender and relationship are
// not touched and keep what ReadRecord has just taken from the controls.
void TfmPatientInsuranceDetail::CaregiverChanged()
{
    const int key = cbCaregiver->currentIndex() >= 0 ? cbCaregiver->currentData().toInt() : 0;
    if (key <= 0 || !FCaregiverList) return;
    ReadRecord();
    for (int i = 0; i < FCaregiverList->Count(); ++i) {
        const TCaregiver *c = FCaregiverList->GetCaregiver(i);
        if (c->CaregiverPK() != key) continue;
        TInsuranceHistory &h = *FInsuranceHistory;
        h.SetPrimaryLast(c->LName());
        h.SetPrimaryFirst(c->FName());
        // The caregiver's SSN serves both as the subscriber ID and as the SSN; ShowRecord formats
        // only the second.
        h.SetPrimaryID(c->SSN());
        h.SetPrimarySSN(c->SSN());
        h.SetPrimaryIDQualifier("MI");
        h.SetPrimaryAdd1(c->Add1());
        h.SetPrimaryAdd2(c->Add2());
        h.SetPrimaryCity(c->City());
        h.SetPrimaryState(c->State());
        h.SetPrimaryZip(c->Zip());
        // A caregiver with no country keeps the one already entered, unlike the patient's details,
        // which clear it.
        if (!c->Country().trimmed().isEmpty()) h.SetPrimaryCountry(c->Country());
        break;
    }
    ShowRecord();
}

// Shows the SSN as bare digits while it is being edited and formatted once the focus leaves. Only
// the display changes here, as ReadRecord strips the dashes in either state.
bool TfmPatientInsuranceDetail::eventFilter(QObject *AObject, QEvent *AEvent)
{
    if (AObject == ebSSN && AEvent->type() == QEvent::FocusIn) {
        ebSSN->setText(ebSSN->text().remove('-'));
    } else if (AObject == ebSSN && AEvent->type() == QEvent::FocusOut) {
        QString message;
        const QString text = ebSSN->text().trimmed();
        // A number that fails the check stays as typed, and the message is not shown, so leaving
        // the box never interrupts the user.
        if (!text.isEmpty() && ValidateSSN(text, message)) ebSSN->setText(FormatSSN(text));
    }
    // The event goes on to the base class, so the text box still handles its own focus change.
    return TfmBaseModalForm::eventFilter(AObject, AEvent);
}

// Runs the checks in order and stops at the first failure, so the user sees one message at a time.
// True means that the coverage passed and, when FSaveOnOK is set, was also saved.
bool TfmPatientInsuranceDetail::ValidateAndSave()
{
    // Shows the message and returns false, so a check can report and leave in one statement.
    const auto refuse = [this](const QString &AText) {
        MessageDlg(AText, mtError, mbOK, this);
        return false;
    };
    ReadRecord();
    const TInsuranceHistory &h = *FInsuranceHistory;
    if (h.InsurancePlanPK() <= 0) return refuse("You must select an Insurance Plan.");
    // The control is tested and not the property: ReadText skips a blank list, so the record could
    // still hold an older code that the list does not show. The entity type and insurance type
    // checks do the same.
    if (cbIDCodeType->currentIndex() < 0) return refuse("You must select an ID Code Type.");
    if (h.PrimaryLast().isEmpty()) return refuse("You must enter a subscriber last name.");
    if (h.PrimaryFirst().isEmpty()) return refuse("You must enter a subscriber first name.");
    if (h.PrimaryID().isEmpty()) return refuse("You must enter a subscriber ID Code.");
    if (h.PrimaryDOB() < FirstOf1900) return refuse("You must enter a subscriber Date Of Birth.");
    if (cbEntityType->currentIndex() < 0) return refuse("You must select a subscriber Entity Type.");
    if (h.PrimaryAdd1().isEmpty()) return refuse("You must enter a subscriber Address.");
    if (h.PrimaryCity().isEmpty()) return refuse("You must enter a subscriber City.");
    if (h.PrimaryState().isEmpty()) return refuse("You must enter a subscriber State.");
    if (h.PrimaryZip().isEmpty()) return refuse("You must enter a subscriber Zip Code.");
    // Applies only to a Medicare plan that is not first in the claim sequence; an empty sequence
    // also counts as not first. The property is tested here, so a stored code missing from the
    // list still passes.
    if (FMedicare && h.InsuranceSequence().trimmed() != PrimarySequence && h.InsuranceType().trimmed().isEmpty())
        return refuse("You must select a Medicare Secondary Type.");
    if (h.StartDate() < FirstOf1900) return refuse("You must enter a start date.");
    if (cbInsurancePreference->currentIndex() < 0) return refuse("You must select an Insurance Type.");
    // An end date up to and including 1 January 1900 counts as none, making the coverage
    // open-ended.
    const bool ends = h.EndDate() > FirstOf1900;
    // Equal dates pass, so a coverage may last a single day: start 45000 with end 45000 is
    // accepted, with end 44999 it is refused.
    if (ends && h.EndDate() < h.StartDate()) return refuse("Start Date cannot be after End Date.");
    // An open-ended coverage has no end to compare, so it has its own overlap check. Both return
    // the text to show, and an empty text means no conflict. This comes after the date checks so
    // that it works on a valid period.
    const QString conflict = ends ? h.HasConflict() : h.HasConflictNoEndDate();
    if (!conflict.isEmpty()) return refuse(conflict);
    // The caller wanted the checks only and now finds the checked values in Coverage().
    if (!FSaveOnOK) return true;
    try {
        FInsuranceHistory->Save();
    } catch (const EDatabaseError &e) {
        // A failed save is reported and answered with false, like a failed check, so the caller
        // never takes it for a stored record.
        return refuse("Error Saving Record: " + e.Message());
    } catch (const std::exception &e) {
        return refuse("Error Saving Record: " + QString::fromUtf8(e.what()));
    }
    // Read again after saving, because a new coverage had no stored key when the dialog opened.
    FInsuranceHistoryPK = FInsuranceHistory->InsuranceHistoryPK();
    MessageDlg("Record Saved", mtInformation, mbOK, this);
    return true;
}
