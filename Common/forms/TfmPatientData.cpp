#include "TfmPatientData.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "NoteSpelling.h"
#include "PatientFormRoutines.h"
#include "Preferences.h"
#include "SQLQuery.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TSecurityControl.h"
#include "TfmAccessLog.h"
#include "TfmCaregiverDetail.h"
#include "TfmDeletionReason.h"
#include "TfmDrugAlergyDetail.h"
#include "TfmEncountersReport.h"
#include "TfmMedicationDetail.h"
#include "TfmPatientAlertDetail.h"
#include "TfmPatientEncounterDetail.h"
#include "TfmPatientNotificationDetail.h"
#include "TfmPatientNotifications.h"
#include "TfmSingleRecordLookupUnbound.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char *const PictureColumns[][2] = {{"DL", "DLTYPE"}, {"ICFRONT", "ICFRONTTYPE"}, {"ICBACK", "ICBACKTYPE"}};

// The grid's columns: every field hidden but the given ones, with their captions.
void ShowColumns(TClientDataSet &ADataSet, std::initializer_list<std::pair<const char *, const char *>> AColumns)
{
    for (int i = 0; i < ADataSet.FieldCount(); ++i) ADataSet.Fields(i).Visible = false;
    for (const auto &[field, caption] : AColumns) {
        TField &f = ADataSet.FieldByName(field);
        f.Visible = true;
        f.DisplayLabel = caption;
    }
}

// A tab: its grid over the buttons.
QWidget *GridPage(TDBGrid *&AGrid, const QList<QWidget *> &AButtons, QWidget *AExtra = nullptr)
{
    auto *page = new QWidget;
    AGrid = new TDBGrid(page);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(AGrid, 1);
    auto *row = ButtonRow(AButtons, {});
    if (AExtra) row->addWidget(AExtra);
    layout->addLayout(row);
    for (QWidget *b : AButtons) b->setParent(page);
    return page;
}

} // namespace

TfmPatientData::TfmPatientData(QWidget *AOwner, int APatientPK, int AAdmissionPK)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMaximizeButtonHint),
      FPatientPK(APatientPK), FAdmissionPK(AAdmissionPK), FHasAdmission(AAdmissionPK > 0)
{
    setWindowTitle("Patient Data");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    for (TClientDataSet **ds : {&cdsPatient, &cdsAdmission, &cdsNotes, &cdsAllergies, &cdsMedications, &cdsEncounters,
                                &cdsAlerts, &cdsNotifications, &cdsPhysicians, &cdsImages, &cdsDefaultFolder})
        *ds = new TClientDataSet(MainConnection, this);
    BuildTabs();

    const bool viewAccessLog = UserRights().ViewAccessLog == 2;
    btnViewAccessLog->setVisible(viewAccessLog);
    fbPatientFiles->actViewAccessLog->setVisible(viewAccessLog);

    OpenWith(*cdsDefaultFolder, "SELECT DEFFILEDIR FROM PRACTICE_SYSTEM", {});
    LoadPatient();
    if (FHasAdmission) {
        OpenWith(*cdsAdmission, "SELECT * FROM ADMISSION WHERE ADMISSIONPK=:PK", {{"PK", AAdmissionPK}});
        if (!cdsAdmission->IsEmpty()) FMRN = MakeRecordNumber(FPatientPK, FFirst, AAdmissionPK);
    }
    setWindowTitle(windowTitle() + " - " + FPatientName + (FHasAdmission ? " (" + FMRN + ")" : QString()));
    LoadPatientLists();

    bool ok = false;
    int page = ReadSetting("PatientData", "PageIndex").toInt(&ok);
    if (!ok || page < 0 || page >= pcPatientData->count()) page = 0;
    pcPatientData->setCurrentIndex(page);

    fbPatientFiles->PatientPK = FPatientPK;
    if (!fbPatientFiles->SetFolder(cdsPatient->IsEmpty() ? QString() : cdsPatient->FieldByName("OFFICEFILELOCATION").AsString())
        && !cdsDefaultFolder->IsEmpty())
        fbPatientFiles->SetFolder(cdsDefaultFolder->FieldByName("DEFFILEDIR").AsString());
    LoadPhysicians();
    resize(1040, 640);
}

TfmPatientData::~TfmPatientData()
{
    WriteSetting("PatientData", "PageIndex", QString::number(pcPatientData->currentIndex()));
    tvContacts->SetSourceModel(nullptr);
}

void TfmPatientData::Execute(int APatientPK, int AAdmissionPK)
{
    {
        TfmPatientData form(nullptr, APatientPK, AAdmissionPK);
        ShowModal(form);
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// ---- building

void TfmPatientData::BuildTabs()
{
    pcPatientData = new QTabWidget(this);
    const auto button = [](const QString &caption) { return DialogButton(caption, nullptr); };

    auto *notes = new QWidget;
    mmNotes = new TDBMemo(notes);
    (new QVBoxLayout(notes))->addWidget(mmNotes);
    pcPatientData->addTab(notes, "Patient Notes");

    btnNewEncounter = button("&New");
    btnEditEncounter = button("&Edit");
    btnDeleteEncounter = button("&Delete");
    btnPrintEncounter = button("Print");
    pmPrintEncounter = new QMenu(this);
    QAction *selected = pmPrintEncounter->addAction("Selected Encounter");
    QAction *range = pmPrintEncounter->addAction("Range Of Encounters");
    btnPrintEncounter->setMenu(pmPrintEncounter);
    auto *filter = new QWidget;
    auto *filterLayout = new QHBoxLayout(filter);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(new QLabel("Filter By Physician", filter));
    cbFilterByPhysician = new QComboBox(filter);
    cbFilterByPhysician->setMinimumWidth(220);
    filterLayout->addWidget(cbFilterByPhysician);
    pcPatientData->addTab(GridPage(tvEncounters, {btnNewEncounter, btnEditEncounter, btnDeleteEncounter, btnPrintEncounter}, filter),
                          "Patient Encounters");

    btnNewNotification = button("&New");
    btnEditNotification = button("&Edit");
    btnDeleteNotification = button("&Delete");
    pcPatientData->addTab(GridPage(tvNotifications, {btnNewNotification, btnEditNotification, btnDeleteNotification}),
                          "Patient Notifications");

    btnNewAlert = button("&New");
    btnEditAlert = button("&Edit");
    btnDeleteAlert = button("&Delete");
    pcPatientData->addTab(GridPage(tvAlerts, {btnNewAlert, btnEditAlert, btnDeleteAlert}), "Alerts");

    btnNewAllergy = button("New");
    btnEditAllergy = button("Edit");
    btnDeleteAllergy = button("Delete");
    btnNKDA = button("NKDA");
    btnNKA = button("NKA");
    btnNewMedication = button("&New");
    btnEditMedication = button("&Edit");
    btnDeleteMedication = button("&Delete");
    auto *clinical = new QWidget;
    auto *clinicalLayout = new QVBoxLayout(clinical);
    auto *gbAllergies = new QGroupBox("Allergies", clinical);
    gbAllergies->setLayout(new QVBoxLayout);
    gbAllergies->layout()->addWidget(GridPage(tvAllergies, {btnNewAllergy, btnEditAllergy, btnDeleteAllergy, btnNKDA, btnNKA}));
    auto *gbMedications = new QGroupBox("Medications", clinical);
    gbMedications->setLayout(new QVBoxLayout);
    gbMedications->layout()->addWidget(GridPage(tvMedications, {btnNewMedication, btnEditMedication, btnDeleteMedication}));
    clinicalLayout->addWidget(gbAllergies);
    clinicalLayout->addWidget(gbMedications);
    pcPatientData->addTab(clinical, "Medications/Allergies");

    fbPatientFiles = new TPatientFileBrowser;
    pcPatientData->addTab(fbPatientFiles, "Patient Files");

    pbDriversLicence = new TPictureBox;
    pbDriversLicence->imgPicture->setToolTip("Double Click To Change Image");
    pcPatientData->addTab(pbDriversLicence, "Drivers Licence");
    auto *card = new QWidget;
    auto *cardLayout = new QHBoxLayout(card);
    for (auto [box, caption] : {std::pair{&pbCardFront, "Front"}, std::pair{&pbCardBack, "Back"}}) {
        auto *group = new QGroupBox(caption, card);
        *box = new TPictureBox(group);
        (new QVBoxLayout(group))->addWidget(*box);
        cardLayout->addWidget(group);
    }
    pcPatientData->addTab(card, "Insurance Card");

    btnNewContact = button("&New");
    btnEditContact = button("&Edit");
    btnDeleteContact = button("&Delete");
    pcPatientData->addTab(GridPage(tvContacts, {btnNewContact, btnEditContact, btnDeleteContact}), "Contacts");

    btnViewAccessLog = DialogButton("View Access Log", this);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcPatientData, 1);
    layout->addLayout(ButtonRow({btnViewAccessLog}, {btnClose}));

    const auto guarded = [this](QPushButton *b, void (TfmPatientData::*action)()) {
        connect(b, &QPushButton::clicked, this, [this, action] { RunGuarded([this, action] { (this->*action)(); }); });
    };
    guarded(btnNewEncounter, &TfmPatientData::NewEncounter);
    guarded(btnEditEncounter, &TfmPatientData::EditEncounter);
    guarded(btnDeleteEncounter, &TfmPatientData::DeleteEncounter);
    connect(selected, &QAction::triggered, this, [this] { RunGuarded([this] { PrintSelectedEncounter(); }); });
    connect(range, &QAction::triggered, this, [this] { RunGuarded([this] { PrintRangeOfEncounters(); }); });
    connect(cbFilterByPhysician, &QComboBox::activated, this, [this](int i) { RunGuarded([this, i] { FilterByPhysician(i); }); });
    guarded(btnNewNotification, &TfmPatientData::NewNotification);
    guarded(btnEditNotification, &TfmPatientData::EditNotification);
    guarded(btnDeleteNotification, &TfmPatientData::DeleteNotification);
    guarded(btnNewAlert, &TfmPatientData::NewAlert);
    guarded(btnEditAlert, &TfmPatientData::EditAlert);
    guarded(btnDeleteAlert, &TfmPatientData::DeleteAlert);
    guarded(btnNewAllergy, &TfmPatientData::NewAllergy);
    guarded(btnEditAllergy, &TfmPatientData::EditAllergy);
    guarded(btnDeleteAllergy, &TfmPatientData::DeleteAllergy);
    connect(btnNKDA, &QPushButton::clicked, this, [this] { RunGuarded([this] { AddNoKnownAllergy(true); }); });
    connect(btnNKA, &QPushButton::clicked, this, [this] { RunGuarded([this] { AddNoKnownAllergy(false); }); });
    guarded(btnNewMedication, &TfmPatientData::NewMedication);
    guarded(btnEditMedication, &TfmPatientData::EditMedication);
    guarded(btnDeleteMedication, &TfmPatientData::DeleteMedication);
    guarded(btnNewContact, &TfmPatientData::NewContact);
    guarded(btnEditContact, &TfmPatientData::EditContact);
    guarded(btnDeleteContact, &TfmPatientData::DeleteContact);
    guarded(btnViewAccessLog, &TfmPatientData::ViewAccessLog);
    connect(fbPatientFiles->actViewAccessLog, &QAction::triggered, btnViewAccessLog, &QPushButton::click);
    connect(fbPatientFiles->actSave, &QAction::triggered, this, [this] { RunGuarded([this] { SavePatientFolder(); }); });
    connect(btnClose, &QPushButton::clicked, this, &TfmPatientData::btnCloseClick);
    for (TPicture p : {picDriversLicence, picCardFront, picCardBack}) {
        Box(p)->OnLoad = [this, p] { RunGuarded([this, p] { LoadPicture(p); }); };
        Box(p)->OnClear = [this, p] { RunGuarded([this, p] { ClearPicture(p); }); };
    }
}

void TfmPatientData::LoadPatient()
{
    cdsPatient->SetUpdateTableName("PATIENT");
    OpenWith(*cdsPatient, "SELECT PATIENTPK, PATIENTID, LNAME, FNAME, MNAME, OFFICEFILELOCATION FROM PATIENT WHERE PATIENTPK=:PATIENTPK",
             {{"PATIENTPK", FPatientPK}});
    if (cdsPatient->IsEmpty()) return;
    FLast = cdsPatient->FieldByName("LNAME").AsString();
    FFirst = cdsPatient->FieldByName("FNAME").AsString();
    FMiddleInitial = cdsPatient->FieldByName("MNAME").AsString().trimmed().left(1);
    FID = cdsPatient->FieldByName("PATIENTID").AsString();
    FPatientName = FLast + ", " + FFirst + (FMiddleInitial.isEmpty() ? QString() : " " + FMiddleInitial);
}

void TfmPatientData::LoadPatientLists()
{
    const TParamValues patient{{"PK", FPatientPK}};
    Spelling = AttachNoteSpelling(mmNotes);
    cdsNotes->SetUpdateTableName("PATIENT");
    OpenWith(*cdsNotes, "SELECT PATIENTPK, COMMENTS FROM PATIENT WHERE PATIENTPK=:PK", patient);
    mmNotes->Bind(cdsNotes, "COMMENTS");
    mmNotes->SetReadOnly(!CanEdit(UserRights().CaseManagerData));

    cdsAllergies->SetUpdateTableName("TBL_ALLERGY");
    OpenWith(*cdsAllergies, "SELECT PatientPK, ItemID, Allergy, Reaction, ADDEDBY, DATEADDED, DATEREMOVED, REMOVEDBY, NKDA, NKA "
                            "FROM TBL_ALLERGY WHERE PatientPK=:PK AND DATEREMOVED IS NULL",
             patient);
    ShowColumns(*cdsAllergies, {{"Allergy", "Allergy"}, {"Reaction", "Reaction"}, {"ADDEDBY", "Added By"}, {"DATEADDED", "Date Added"}});
    tvAllergies->SetDataSet(cdsAllergies);
    tvAllergies->SetRowStyle([](int) { return TRowStyle{QColor(), QColor(Qt::red)}; });

    cdsMedications->SetUpdateTableName("MEDICATION");
    // Declared in the grid's order, so the computed column stands before "Added By".
    cdsMedications->AddField("TRADENAME", ftString, 50);
    cdsMedications->AddField("NOTE", ftString, 100);
    cdsMedications->AddField("DISCONTINUED", ftDateTime);
    cdsMedications->AddCalcField("Corrected", ftString, 12);
    cdsMedications->AddField("ADDEDBY", ftString, 50);
    cdsMedications->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("Corrected").SetAsString(ds.FieldByName("DELETED").IsNull() ? QString() : "Corrected");
    };
    OpenWith(*cdsMedications,
             "SELECT MEDICATIONPK, PATIENTPK, TRADENAME, NOTE, DISCONTINUED, ADDEDBY, MEDSTATUS, LABELCODE, PRODUCTCODE, "
             "REMOVALDATE, REMOVEDBY, ADDED, FIRSTCHECKEDBY, FIRSTCHECKED, SECONDCHECKEDBY, SECONDCHECKED, THIRDCHECKEDBY, "
             "THIRDCHECKED, DELETED, DELETEDBY FROM MEDICATION WHERE PATIENTPK=:PK AND REMOVALDATE IS NULL "
             "AND (MEDSTATUS = 'CT' OR MEDSTATUS = 'HT')",
             patient);
    ShowColumns(*cdsMedications, {{"TRADENAME", "Drug"}, {"NOTE", "Note"}, {"DISCONTINUED", "Discontinued"},
                                  {"Corrected", "Corrected"}, {"ADDEDBY", "Added By"}});
    cdsMedications->FieldByName("DISCONTINUED").DisplayFormat = "ddddd";
    tvMedications->SetDataSet(cdsMedications);
    tvMedications->SetRowStyle([this](int record) {
        TRowStyle style;
        style.StrikeOut = cdsMedications->RowValue(record, cdsMedications->FieldByName("DELETED").Index()).isValid();
        return style;
    });

    OpenPatientEncounters(*cdsEncounters, FPatientPK);
    tvEncounters->SetDataSet(cdsEncounters);

    cdsAlerts->SetUpdateTableName("PATIENTALERT");
    OpenWith(*cdsAlerts, "SELECT * FROM PATIENTALERT WHERE PATIENTPK=:PK AND REMOVALDATE IS NULL", patient);
    ShowColumns(*cdsAlerts, {{"ALERTID", "Alert ID"}, {"DESCRIPT", "Description"}, {"ADDEDBY", "Added By"}, {"ADDED", "Date Added"}});
    tvAlerts->SetDataSet(cdsAlerts);

    cdsNotifications->SetUpdateTableName("PATNOTIFY");
    OpenWith(*cdsNotifications, "SELECT PATNOTIFYPK, ADDED, ADDEDBY, NOTE, DISMISSED, COMPLETED, COMPLETEDBY FROM PATNOTIFY "
                                "WHERE DISMISSED=0 AND PATIENTPK=:PK ORDER BY ADDED DESC",
             patient);
    ShowColumns(*cdsNotifications, {{"ADDED", "Added"}, {"ADDEDBY", "Added By"}, {"NOTE", "Note"}, {"COMPLETED", "Completed"},
                                    {"COMPLETEDBY", "Completed By"}});
    tvNotifications->SetDataSet(cdsNotifications);

    cdsImages->SetUpdateTableName("PATIENT");
    OpenWith(*cdsImages, "SELECT PATIENTPK, DL, DLTYPE, ICFRONT, ICFRONTTYPE, ICBACK, ICBACKTYPE FROM PATIENT WHERE PATIENTPK=:PK",
             patient);
    for (TPicture p : {picDriversLicence, picCardFront, picCardBack}) ShowPicture(p);

    RebuildContacts();
}

void TfmPatientData::LoadPhysicians()
{
    OpenPhysiciansOfPatient(*cdsPhysicians, FPatientPK);
    cbFilterByPhysician->clear();
    cbFilterByPhysician->addItem("[All]", -1);
    for (int row = 0; row < cdsPhysicians->RecordCount(); ++row)
        cbFilterByPhysician->addItem(cdsPhysicians->RowValue(row, cdsPhysicians->FieldByName("ProviderName").Index()).toString(),
                                     cdsPhysicians->RowValue(row, cdsPhysicians->FieldByName("PROVIDERPK").Index()));
    cbFilterByPhysician->setCurrentIndex(0);
}

bool TfmPatientData::CanChange() { return CheckAccess(UserRights().CaseManagerData, anEdit, this); }

bool TfmPatientData::HasRow(const TClientDataSet &ADataSet) const { return ADataSet.Active() && !ADataSet.IsEmpty(); }

template <class TDetail> void TfmPatientData::OpenDetail(TClientDataSet &AList, const char *AKeyField, bool AExisting)
{
    if (AExisting && !HasRow(AList)) return;
    TDetail dlg(this, AExisting ? AList.FieldByName(AKeyField).AsInteger() : -1, FPatientPK, false);
    if (ShowModal(dlg) == mrOk) AList.Refresh();
}

void TfmPatientData::RemoveByAdmin(TClientDataSet &AList, const char *ADateField, const char *AByField, TDateTime AWhen)
{
    QString admin;
    if (!ConfirmMedicalAdmin(admin, this)) return;
    AList.Edit();
    AList.FieldByName(ADateField).SetAsDateTime(AWhen);
    AList.FieldByName(AByField).SetAsString(admin);
    ApplyChanges(AList);
    AList.Refresh();
}

// ---- allergies

void TfmPatientData::NewAllergy()
{
    if (!CanChange()) return;
    TfmDrugAlergyDetail dlg(this, QString(), FPatientPK, -1);
    if (ShowModal(dlg) == mrOk) cdsAllergies->Refresh();
}

void TfmPatientData::EditAllergy()
{
    if (!HasRow(*cdsAllergies) || cdsAllergies->FieldByName("ItemID").IsNull()) return;
    QString admin;
    if (!ConfirmMedicalAdmin(admin, this)) return;
    TfmDrugAlergyDetail dlg(this, QString(), FPatientPK, cdsAllergies->FieldByName("ItemID").AsInteger());
    if (ShowModal(dlg) == mrOk) cdsAllergies->Refresh();
}

void TfmPatientData::DeleteAllergy()
{
    if (HasRow(*cdsAllergies) && !cdsAllergies->FieldByName("ItemID").IsNull())
        RemoveByAdmin(*cdsAllergies, "DATEREMOVED", "REMOVEDBY", Now());
}

void TfmPatientData::AddNoKnownAllergy(bool ADrug)
{
    if (!CanChange()) return;
    if (MessageDlg(ADrug ? "Indicate the patient has No Known Drug Allergies?" : "Indicate the patient has No Known Allergies?",
                   mtConfirmation, mbYesNo, this) != mrYes)
        return;
    const QVariant highest =
        MainConnection->ExecScalar("SELECT MAX(ItemID) MAXID FROM TBL_ALLERGY WHERE PatientPK=:PK", {{"PK", FPatientPK}});
    TClientDataSet &a = *cdsAllergies;
    a.Append();
    a.FieldByName("PatientPK").SetAsInteger(FPatientPK);
    a.FieldByName("ItemID").SetAsInteger(highest.isValid() && !highest.isNull() ? highest.toInt() + 1 : 1);
    a.FieldByName("Allergy").SetAsString(ADrug ? "No Known Drug Allergies" : "No Known Allergies");
    a.FieldByName("ADDEDBY").SetAsString(CurrentUserName);
    a.FieldByName("DATEADDED").SetAsDateTime(Date());
    a.FieldByName(ADrug ? "NKDA" : "NKA").SetAsString("T");
    ApplyChanges(a);
}

// ---- medications

void TfmPatientData::NewMedication() { OpenDetail<TfmMedicationDetail>(*cdsMedications, "MEDICATIONPK", false); }

void TfmPatientData::EditMedication() { OpenDetail<TfmMedicationDetail>(*cdsMedications, "MEDICATIONPK", true); }

void TfmPatientData::DeleteMedication()
{
    if (!HasRow(*cdsMedications) || !CanChange()) return;
    TfmDeletionReason reason(this);
    if (ShowModal(reason) != mrOk) return;
    TClientDataSet &m = *cdsMedications;
    if (reason.Removal()) {
        RemoveByAdmin(m, "REMOVALDATE", "REMOVEDBY", NowToMinute());
        return;
    }
    if (!reason.Correction()) return;
    m.Edit();
    m.FieldByName("DELETED").SetAsDateTime(NowToMinute());
    m.FieldByName("DELETEDBY").SetAsString(CurrentUserName);
    ApplyChanges(m);
    m.Refresh();
}

// ---- alerts

void TfmPatientData::NewAlert() { OpenDetail<TfmPatientAlertDetail>(*cdsAlerts, "PATIENTALERTPK", false); }

void TfmPatientData::EditAlert() { OpenDetail<TfmPatientAlertDetail>(*cdsAlerts, "PATIENTALERTPK", true); }

void TfmPatientData::DeleteAlert()
{
    if (HasRow(*cdsAlerts)) RemoveByAdmin(*cdsAlerts, "REMOVALDATE", "REMOVEDBY", Now());
}

// ---- encounters

void TfmPatientData::NewEncounter()
{
    TfmPatientEncounterDetail dlg(nullptr, -1, FPatientPK);
    if (ShowModal(dlg) == mrOk) cdsEncounters->Refresh();
}

void TfmPatientData::EditEncounter()
{
    if (!HasRow(*cdsEncounters)) return;
    TfmPatientEncounterDetail dlg(nullptr, cdsEncounters->FieldByName("PATIENTENCOUNTERPK").AsInteger(), FPatientPK);
    if (ShowModal(dlg) == mrOk) cdsEncounters->Refresh();
}

void TfmPatientData::DeleteEncounter()
{
    if (!HasRow(*cdsEncounters)) return;
    QString admin;
    if (!ConfirmMedicalAdmin(admin, this)) return;
    ConfirmDeleteRecord(*cdsEncounters);
}

void TfmPatientData::PrintSelectedEncounter()
{
    if (HasRow(*cdsEncounters)) PrintPatientEncounter(cdsEncounters->FieldByName("PATIENTENCOUNTERPK").AsInteger());
}

void TfmPatientData::PrintRangeOfEncounters() { ShowEncountersReport(FPatientPK); }

void TfmPatientData::FilterByPhysician(int AIndex)
{
    FilterEncountersByPhysician(*cdsEncounters, AIndex <= 0 ? -1 : cbFilterByPhysician->itemData(AIndex).toInt());
}

// ---- notifications

void TfmPatientData::NewNotification()
{
    if (!CheckAccess(UserRights().PatientNotifications, anOpen, this)) return;
    TfmPatientNotificationDetail dlg(this, -1, false, FPatientPK);
    if (ShowModal(dlg) == mrOk) cdsNotifications->Refresh();
}

void TfmPatientData::EditNotification()
{
    if (!HasRow(*cdsNotifications)) {
        MessageDlg(MustSelectNotificationText, mtError, mbOK, this);
        return;
    }
    if (!MayChangeNotification(cdsNotifications->FieldByName("ADDEDBY").AsString())) return;
    TfmPatientNotificationDetail dlg(this, cdsNotifications->FieldByName("PATNOTIFYPK").AsInteger(), false, FPatientPK);
    if (ShowModal(dlg) == mrOk) cdsNotifications->Refresh();
}

void TfmPatientData::DeleteNotification() { DismissNotification(*cdsNotifications); }

// ---- contacts

void TfmPatientData::RebuildContacts()
{
    TBusyCursor busy;
    tvContacts->setUpdatesEnabled(false);
    auto source = std::make_unique<TCaregiverDataSource>(
        TCaregiverList::GetAllForPatient(FPatientPK),
        QStringList{"Key", "Name", "Home Ph", "Mobile Ph", "Employer", "Work Ph", "SSN#", "Type"},
        [](const TCaregiver &c, int column) -> QVariant {
            switch (column) {
            case 0: return c.CaregiverPK();
            case 1: return c.LName() + ", " + c.FName();
            case 2: return c.PhoneHm();
            case 3: return c.PhoneMbl();
            case 4: return c.Employer();
            case 5: return c.PhoneWk();
            case 6: return FormatSSN(c.SSN());
            default: return c.CaregiverType();
            }
        });
    tvContacts->SetSourceModel(source.get());
    FContacts = std::move(source);
    tvContacts->setColumnHidden(0, true);
    tvContacts->setUpdatesEnabled(true);
}

void TfmPatientData::NewContact()
{
    if (!CanChange()) return;
    TfmCaregiverDetail dlg(this, -1, FPatientPK);
    if (ShowModal(dlg) == mrOk) RebuildContacts();
}

void TfmPatientData::EditContact()
{
    const int record = tvContacts->FocusedRecord();
    if (record < 0) {
        MessageDlg(MustSelectRecordText, mtError, mbOK, this);
        return;
    }
    if (!CanChange()) return;
    TfmCaregiverDetail dlg(this, tvContacts->Value(record, 0).toInt(), FPatientPK);
    if (ShowModal(dlg) == mrOk) RebuildContacts();
}

void TfmPatientData::DeleteContact()
{
    const int record = tvContacts->FocusedRecord();
    if (record < 0) {
        MessageDlg(MustSelectRecordText, mtError, mbOK, this);
        return;
    }
    if (!CanChange()) return;
    if (MessageDlg("Are you sure you want to delete this record?", mtConfirmation, mbYesNo, this) != mrYes) return;
    std::unique_ptr<TCaregiver> gone = FContacts->List().Extract(tvContacts->Value(record, 0).toInt());
    try {
        if (gone) gone->Delete();
    } catch (...) {
        RebuildContacts();
        throw;
    }
    RebuildContacts();
}

void TfmPatientData::ViewAccessLog()
{
    TfmAccessLog log(this, QString(), FPatientPK);
    ShowModal(log);
}

// ---- pictures and the patient's folder

TPictureBox *TfmPatientData::Box(TPicture APicture) const
{
    switch (APicture) {
    case picCardFront: return pbCardFront;
    case picCardBack: return pbCardBack;
    default: return pbDriversLicence;
    }
}

void TfmPatientData::ShowPicture(TPicture APicture)
{
    const auto &[content, type] = PictureColumns[APicture];
    if (!HasRow(*cdsImages)) {
        Box(APicture)->ShowPicture(QByteArray(), QString());
        return;
    }
    const TField &data = cdsImages->FieldByName(content);
    Box(APicture)->ShowPicture(data.IsNull() ? QByteArray() : data.AsBytes(), cdsImages->FieldByName(type).AsString());
}

void TfmPatientData::LoadPicture(TPicture APicture)
{
    if (!CanChange()) return;
    QString file;
    const QString folder = HasRow(*cdsPatient) ? cdsPatient->FieldByName("OFFICEFILELOCATION").AsString() : QString();
    if (ChoosePictureFile(this, folder, file)) ImportPicture(APicture, file);
}

void TfmPatientData::ImportPicture(TPicture APicture, const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) throw EDatabaseError("Cannot open file \"" + AFileName + "\". " + file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw EDatabaseError("Cannot read file \"" + AFileName + "\". " + file.errorString());
    if (bytes.isNull()) bytes = QByteArray("");   // an empty file is still a stored (empty) picture
    if (!HasRow(*cdsImages)) return;
    const auto &[content, type] = PictureColumns[APicture];
    cdsImages->Edit();
    cdsImages->FieldByName(content).SetAsBytes(bytes);
    cdsImages->FieldByName(type).SetAsString(PictureTypeOfFile(AFileName));
    ApplyChanges(*cdsImages);
    ShowPicture(APicture);
}

void TfmPatientData::ClearPicture(TPicture APicture)
{
    if (!HasRow(*cdsImages) || !CanChange()) return;
    const auto &[content, type] = PictureColumns[APicture];
    cdsImages->Edit();
    cdsImages->FieldByName(content).Clear();
    cdsImages->FieldByName(type).Clear();
    ApplyChanges(*cdsImages);
    ShowPicture(APicture);
}

void TfmPatientData::SavePatientFolder()
{
    if (cdsPatient->RecordCount() != 1 || !CanChange()) return;
    cdsPatient->Edit();
    cdsPatient->FieldByName("OFFICEFILELOCATION").SetAsString(QDir::toNativeSeparators(fbPatientFiles->Folder()));
    ApplyChanges(*cdsPatient);
}

// ---- closing

bool TfmPatientData::SaveNotes()
{
    if (!cdsNotes->Active() || mmNotes->ReadOnly()) return true;
    QString error;
    try {
        cdsNotes->CheckBrowseMode();
        if (cdsNotes->ApplyUpdates(0) == 0) return true;
        error = cdsNotes->ApplyErrors().empty() ? QString("The notes could not be saved.") : cdsNotes->ApplyErrors().front().Message;
    } catch (const EDatabaseError &e) {
        error = e.Message();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    // The typed notes stay for another try.
    MessageDlg(error, mtError, mbOK, this);
    return false;
}

void TfmPatientData::btnCloseClick() { done(mrCancel); }

void TfmPatientData::done(int result)
{
    // The notes are kept whichever way the window closes.
    if (!SaveNotes()) return;
    QDialog::done(result == QDialog::Rejected ? int(mrCancel) : result);
}
