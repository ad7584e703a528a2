/*
 * Edits a single PATIENTENCOUNTER row through data-bound controls. The constructor opens the two
 * lookup lists, then the row by its key, appending a new one when the query finds nothing, and
 * binds the controls last, when the dataset has a row to show. ValidateAndSave checks the required
 * columns in that dataset and then applies it; done can hold the window open when changes would be
 * lost. The contact method box and ContactMethodText draw on the same table of texts and values.
 */
#include "TfmPatientEncounterDetail.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "NoteSpelling.h"
#include "PatientFormRoutines.h"
#include "TDBRichEdit.h"
#include "TDataServices.h"
#include "TSecurityControl.h"
#include "TfmPatientEncounterTypes.h"

#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace {
// The numbers are what CONTACTMETHOD stores, so renumbering an entry would relabel rows already
// saved. They are not list positions: "Mail" comes fourth but is 4, and 3 has no entry, so
// ContactMethodText(3) returns an empty string.
const std::pair<const char *, int> ContactMethods[] = {{"Telephone", 0}, {"Fax", 1}, {"Email", 2}, {"Mail", 4}};
}

QString ContactMethodText(int AMethod)
{
    for (const auto &[text, value] : ContactMethods)
        if (value == AMethod) return text;
    return QString();
}

TfmPatientEncounterDetail::TfmPatientEncounterDetail(QWidget *AOwner, int APatientEncounterPK, int APatientPK)
    : TfmBaseModalForm(AOwner)
{
    setWindowTitle("Encounter Detail");
    cdsEncounter = new TClientDataSet(MainConnection, this);
    cdsTypes = new TClientDataSet(MainConnection, this);
    cdsPhysicians = new TClientDataSet(MainConnection, this);

    deDate = new TDBDateEdit(gbModal);
    cbContactMethod = new TDBLookupComboBox(gbModal);
    for (const auto &[text, value] : ContactMethods) cbContactMethod->AddItem(text, value);
    cbEncounterType = new TDBLookupComboBox(gbModal);
    btnAddType = new QPushButton("+", gbModal);
    // Push buttons in a QDialog are auto-default; without this, Enter could open the type list
    // while "+" has the focus.
    btnAddType->setAutoDefault(false);
    btnAddType->setFixedWidth(btnAddType->sizeHint().height());
    auto *type = new QHBoxLayout;
    type->addWidget(cbEncounterType, 1);
    type->addWidget(btnAddType);
    reNote = new TDBRichEdit(gbModal);
    reNote->setMinimumSize(420, 180);
    cbPhysician = new TDBLookupComboBox(gbModal);
    auto *form = new QFormLayout(gbModal);
    form->addRow(EntryCaption("Date", true), deDate);
    form->addRow(EntryCaption("Contact Method", true), cbContactMethod);
    form->addRow(EntryCaption("Encounter Type", true), type);
    form->addRow("Note", reNote);
    form->addRow("Physician", cbPhysician);
    connect(btnAddType, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnAddTypeClick(); }); });

    OpenWith(*cdsTypes, "SELECT * FROM ENCOUNTERTYPE ORDER BY CODE", {});
    cdsTypes->SetIndexFieldNames("CODE");
    OpenPhysiciansOfPatient(*cdsPhysicians, APatientPK);
    cbEncounterType->SetListSource(cdsTypes, "ENCOUNTERTYPEPK", "DESCRIPT");
    cbPhysician->SetListSource(cdsPhysicians, "PROVIDERPK", "ProviderName");

    cdsEncounter->SetUpdateTableName("PATIENTENCOUNTER");
    OpenWith(*cdsEncounter,
             "SELECT PATIENTENCOUNTERPK, PATIENTPK, ENCOUNTERTYPEPK, ENCOUNTERDATE, CONTACTMETHOD, ENCOUNTERNOTE, ADDEDBY, "
             "PROVIDERPK FROM PATIENTENCOUNTER WHERE PATIENTENCOUNTERPK=:PK",
             {{"PK", APatientEncounterPK}});
    // Any key that matches no row leads here, not just -1.
    if (cdsEncounter->IsEmpty()) {
        // Set before Append, which fires it to fill the defaults. The encounter type gets none, so
        // it stays null until the user picks one.
        cdsEncounter->OnNewRecord = [APatientPK](TClientDataSet &ds) {
            ds.FieldByName("PATIENTPK").SetAsInteger(APatientPK);
            ds.FieldByName("ENCOUNTERDATE").SetAsDateTime(Date());
            ds.FieldByName("CONTACTMETHOD").SetAsInteger(0);
            ds.FieldByName("ADDEDBY").SetAsString(CurrentUserName);
        };
        cdsEncounter->Append();
    }
    deDate->Bind(cdsEncounter, "ENCOUNTERDATE");
    cbContactMethod->Bind(cdsEncounter, "CONTACTMETHOD");
    cbEncounterType->Bind(cdsEncounter, "ENCOUNTERTYPEPK");
    reNote->Bind(cdsEncounter, "ENCOUNTERNOTE");
    Spelling = AttachNoteSpelling(reNote);
    cbPhysician->Bind(cdsEncounter, "PROVIDERPK");
}

void TfmPatientEncounterDetail::btnAddTypeClick()
{
    TfmPatientEncounterTypes types(this, 0);
    if (ShowModal(types) != mrOk || types.EncounterTypePK() <= 0) return;
    // Reads the lookup list again before the key is set, so that a type just created in the picker
    // is there for the combo box to show.
    cdsTypes->Refresh();
    TClientDataSet &e = *cdsEncounter;
    // A field can be set only in an editing state. An appended row is already in insert state, so
    // Edit is called just for a row being browsed.
    if (e.State() == dsBrowse) e.Edit();
    e.FieldByName("ENCOUNTERTYPEPK").SetAsInteger(types.EncounterTypePK());
}

bool TfmPatientEncounterDetail::ValidateAndSave()
{
    if (!CheckAccess(UserRights().CaseManagerData, anEdit, this)) return false;
    const TClientDataSet &e = *cdsEncounter;
    const std::pair<const char *, const char *> required[] = {
        {"ENCOUNTERDATE", "You must enter a Date."},
        {"CONTACTMETHOD", "You must select a Contact Method."},
        {"ENCOUNTERTYPEPK", "You must select an Encounter Type."}};
    // Stops at the first missing column, in the order of the table above. A new encounter left at
    // its defaults passes the date and the method, since 0 (Telephone) is not null, and stops at
    // the encounter type.
    for (const auto &[field, message] : required)
        if (e.FieldByName(field).IsNull()) {
            MessageDlg(message, mtError, mbOK, this);
            return false;
        }
    return ConfirmApplyUpdates(*cdsEncounter);
}

void TfmPatientEncounterDetail::done(int result)
{
    // Returning without the base call keeps the dialog open. An OK result skips the question.
    if (result != mrOk && KeepOpenForChanges(*cdsEncounter)) return;
    TfmBaseModalForm::done(result);
}
