/*
 * Edits one contact in a modal window, working on a TCaregiver that the form owns. Both
 * constructors settle that object first, loaded, newly made or copied, and only then call Build,
 * which creates the controls, fills the two lists and shows the contact in them. ValidateAndSave
 * goes the other way: it copies the controls back into the same object, checks the required
 * entries and writes the object only when FSaveOnOK is set. The type list can be refilled while
 * the window is open, so list choices are carried by key, not by position.
 */
#include "TfmCaregiverDetail.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "TCaregiver.h"
#include "TCaregiverType.h"
#include "TRelationship.h"
#include "TSecurityControl.h"
#include "TfmCaregiverTypeLookUp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The key of the chosen entry, or the current key when nothing is chosen.
int ChosenKey(const QComboBox *ABox, int ACurrent)
{
    // An index below 0 means that nothing is chosen. A contact stored with type 7 whose list has
    // no entry 7 shows an empty box, and reading the box gives 7 back instead of 0.
    return ABox->currentIndex() < 0 ? ACurrent : ABox->currentData().toInt();
}

void Choose(QComboBox *ABox, int AKey)
{
    // Qt selects the first item by itself when an empty combo box is filled, so the index has to
    // be set to -1 to show no choice. findData also returns -1 for a key that is not in the list.
    ABox->setCurrentIndex(AKey > 0 ? ABox->findData(AKey) : -1);
}

} // namespace

TfmCaregiverDetail::TfmCaregiverDetail(QWidget *AOwner, int ACaregiverPK, int APAtientPK) : TfmBaseModalForm(AOwner)
{
    // No record for the key gives a null pointer; the new contact made then needs the patient key
    // at once, because no control in this window supplies it.
    FCaregiver = TCaregiverList::GetSingleRecord(ACaregiverPK);
    if (!FCaregiver) {
        FCaregiver = std::make_unique<TCaregiver>();
        FCaregiver->SetPatientPK(APAtientPK);
    }
    Build();
}

// The caller's contact is copied, so edits never reach it directly; a caller passing false for
// ASaveOnOK takes the result from Caregiver().
TfmCaregiverDetail::TfmCaregiverDetail(QWidget *AOwner, const TCaregiver &ACaregiver, bool ASaveOnOK)
    : TfmBaseModalForm(AOwner), FCaregiver(std::make_unique<TCaregiver>(ACaregiver)), FSaveOnOK(ASaveOnOK)
{
    Build();
}

// Defined here because the header only forward-declares TCaregiver, and unique_ptr needs the
// complete type to delete it.
TfmCaregiverDetail::~TfmCaregiverDetail() = default;

int TfmCaregiverDetail::CaregiverPK() const { return FCaregiver->CaregiverPK(); }

void TfmCaregiverDetail::Build()
{
    setWindowTitle("Caregiver/Contact Detail");
    // A length of 0 or less would leave the box at Qt's own limit. The width follows the length: a
    // state box of 2 characters gets at least 40 pixels, a city box of 25 gets 180.
    const auto edit = [this](int AMaxLength) {
        auto *e = new QLineEdit(gbModal);
        if (AMaxLength > 0) e->setMaxLength(AMaxLength);
        e->setMinimumWidth(AMaxLength > 2 ? 180 : 40);
        return e;
    };
    ebLName = edit(50);
    ebFName = edit(50);
    cbType = new QComboBox(gbModal);
    btnAddType = new QPushButton("+", gbModal);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // "+" instead of confirming the window.
    btnAddType->setAutoDefault(false);
    btnAddType->setFixedWidth(btnAddType->sizeHint().height());
    cbRelationship = new QComboBox(gbModal);
    cbEmergencyContact = new QCheckBox("Primary Emergecny Contact", gbModal);
    cbCanDiscuss = new QCheckBox("Can Discuss Patient", gbModal);
    // Eleven characters hold nine digits and two hyphens, the longest form the box shows.
    ebSSN = edit(11);
    ebSSN->installEventFilter(this);
    ebPhoneHm = edit(25);
    ebPhoneWk = edit(25);
    ebPhoneMbl = edit(25);
    ebAdd1 = edit(100);
    ebAdd2 = edit(100);
    ebCity = edit(25);
    ebState = edit(2);
    ebZip = edit(10);
    ebEmployer = edit(100);
    ebEmpAdd1 = edit(50);
    ebEmpAdd2 = edit(50);
    ebEmpCity = edit(25);
    ebEmpState = edit(2);
    ebEmpZip = edit(10);
    deDOB = NewOptionalDateEdit(gbModal);

    auto *type = new QHBoxLayout;
    type->addWidget(cbType, 1);
    type->addWidget(btnAddType);
    auto *person = new QFormLayout;
    person->addRow(EntryCaption("Last Name", true), ebLName);
    person->addRow(EntryCaption("First Name", true), ebFName);
    person->addRow(EntryCaption("Type", true), type);
    person->addRow(EntryCaption("Relationship", true), cbRelationship);
    person->addRow(cbEmergencyContact);
    person->addRow(cbCanDiscuss);
    person->addRow("SSN", ebSSN);
    person->addRow("DOB", deDOB);
    person->addRow("Home Phone", ebPhoneHm);
    person->addRow("Work Phone", ebPhoneWk);
    person->addRow("Mobile Phone", ebPhoneMbl);
    auto *address = new QFormLayout;
    address->addRow("Address", ebAdd1);
    address->addRow("", ebAdd2);
    address->addRow("City", ebCity);
    address->addRow("State", ebState);
    address->addRow("Zip", ebZip);
    address->addRow("Employer", ebEmployer);
    address->addRow("Address", ebEmpAdd1);
    address->addRow("", ebEmpAdd2);
    address->addRow("City", ebEmpCity);
    address->addRow("State", ebEmpState);
    address->addRow("Zip", ebEmpZip);
    auto *columns = new QHBoxLayout(gbModal);
    columns->addLayout(person);
    columns->addSpacing(12);
    columns->addLayout(address);
    connect(btnAddType, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddTypeClick(); }); });

    // Both lists have to be filled before ShowCaregiver runs, since Choose can only select a key
    // that already has an entry.
    FillTypes();
    if (auto relationships = TRelationshipList::GetAll())
        for (const auto &r : *relationships) cbRelationship->addItem(r->Descript(), r->RelationshipPK());
    ShowCaregiver();
}

void TfmCaregiverDetail::FillTypes()
{
    // Taken before clear(), which drops the selection. On the first call the box is still empty
    // and the contact's own key is used; later an unsaved choice wins, so with 3 in the contact
    // and 5 chosen in the box, 5 is selected again.
    const int current = ChosenKey(cbType, FCaregiver->CaregiverTypePK());
    cbType->clear();
    if (auto types = TCaregiverTypeList::GetAll())
        for (const auto &t : *types) cbType->addItem(t->Descript(), t->CaregiverTypePK());
    Choose(cbType, current);
}

void TfmCaregiverDetail::ShowCaregiver()
{
    const TCaregiver &c = *FCaregiver;
    ebLName->setText(c.LName());
    ebFName->setText(c.FName());
    Choose(cbType, c.CaregiverTypePK());
    Choose(cbRelationship, c.RelationshipPK());
    // Any nonzero value ticks the box, while ValidateAndSave writes -1 for ticked and 0 for not
    // ticked.
    cbEmergencyContact->setChecked(c.EmergencyContact() != 0);
    cbCanDiscuss->setChecked(c.CanDiscuss() == "T");
    ebSSN->setText(c.SSN().isEmpty() ? QString() : FormatSSN(c.SSN()));
    ebPhoneHm->setText(c.PhoneHm());
    ebPhoneWk->setText(c.PhoneWk());
    ebPhoneMbl->setText(c.PhoneMbl());
    ebAdd1->setText(c.Add1());
    ebAdd2->setText(c.Add2());
    ebCity->setText(c.City());
    ebState->setText(c.State());
    ebZip->setText(c.Zip());
    ebEmployer->setText(c.Employer());
    ebEmpAdd1->setText(c.EmpAdd1());
    ebEmpAdd2->setText(c.EmpAdd2());
    ebEmpCity->setText(c.EmpCity());
    ebEmpState->setText(c.EmpState());
    ebEmpZip->setText(c.EmpZip());
    SetOptionalDate(deDOB, c.DOB());
}

// Hyphens are taken out while the SSN box has the focus and put back when it leaves, so
// 123-45-6789 is edited as 123456789. Text that ValidateSSN refuses stays as typed. The event is
// always passed on to the base class, because the box still needs its own focus handling.
bool TfmCaregiverDetail::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == ebSSN) {
        if (AEvent->type() == QEvent::FocusIn) {
            ebSSN->setText(ebSSN->text().remove('-'));
        } else if (AEvent->type() == QEvent::FocusOut) {
            QString message;
            const QString text = ebSSN->text();
            if (!text.isEmpty() && ValidateSSN(text, message)) ebSSN->setText(FormatSSN(text));
        }
    }
    return TfmBaseModalForm::eventFilter(AWatched, AEvent);
}

void TfmCaregiverDetail::btnAddTypeClick()
{
    {
        // The inner block destroys the look-up window before the list is read again. Its result is
        // not tested: types added, changed or deleted there are already written when it closes.
        TfmCaregiverTypeLookUp types(this, 1, true, UserRights().CaseManagerData);
        ShowModal(types);
    }
    FillTypes();
}

bool TfmCaregiverDetail::ValidateAndSave()
{
    TCaregiver &c = *FCaregiver;
    // The object is filled before anything is checked, so the checks see trimmed values and a name
    // of blanks counts as empty. After a refused OK it keeps the typed values, and the next
    // attempt overwrites them.
    c.SetLName(ebLName->text().trimmed());
    c.SetFName(ebFName->text().trimmed());
    c.SetCaregiverTypePK(ChosenKey(cbType, c.CaregiverTypePK()));
    c.SetRelationshipPK(ChosenKey(cbRelationship, c.RelationshipPK()));
    c.SetSSN(ebSSN->text().remove('-').trimmed());
    c.SetEmergencyContact(cbEmergencyContact->isChecked() ? -1 : 0);
    c.SetCanDiscuss(cbCanDiscuss->isChecked() ? "T" : "F");
    c.SetPhoneHm(ebPhoneHm->text().trimmed());
    c.SetPhoneWk(ebPhoneWk->text().trimmed());
    c.SetPhoneMbl(ebPhoneMbl->text().trimmed());
    c.SetAdd1(ebAdd1->text().trimmed());
    c.SetAdd2(ebAdd2->text().trimmed());
    c.SetCity(ebCity->text().trimmed());
    c.SetState(ebState->text().trimmed());
    c.SetZip(ebZip->text().trimmed());
    c.SetEmployer(ebEmployer->text().trimmed());
    c.SetEmpAdd1(ebEmpAdd1->text().trimmed());
    c.SetEmpAdd2(ebEmpAdd2->text().trimmed());
    c.SetEmpCity(ebEmpCity->text().trimmed());
    c.SetEmpState(ebEmpState->text().trimmed());
    c.SetEmpZip(ebEmpZip->text().trimmed());
    // An emptied date box clears the date of birth.
    TDateTime dob = 0;
    c.SetDOB(OptionalDate(deDOB, dob) ? dob : -1.0);

    const char *message = nullptr;
    // Only the first failing check is reported, in the order name, type, relationship. Keys of 0
    // or less count as not chosen.
    if (c.LName().isEmpty() || c.FName().isEmpty()) message = "You Must Enter A First & Last Name.";
    else if (c.CaregiverTypePK() <= 0) message = "You Must Select A Type.";
    else if (c.RelationshipPK() <= 0) message = "You Must Select A Relationship.";
    if (message) {
        MessageDlg(message, mtError, mbOK, this);
        return false;
    }
    // Without FSaveOnOK the form still closes as accepted, and storing the contact is left to the
    // caller.
    if (FSaveOnOK) c.Save();
    return true;
}
