// The patient data panel: its caption and page, the write actions of its lists, the medical administrator's
// confirmation, the notes on closing, the pictures and the patient's folder.

#include "ClientDataSet.h"
#include "DBControls.h"
#include "PatientFormsFixture.h"
#include "Preferences.h"
#include "TDBGrid.h"
#include "TRadioGroup.h"
#include "TfmDeletionReason.h"
#include "TfmDrugAlergyDetail.h"
#include "TfmPatientData.h"
#include "TfmPatientEncounterDetail.h"
#include "TSpellChecker.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using testsupport::Answer;
using testsupport::OnModal;
using testsupport::ShownTexts;

namespace {

// Gives each test one patient, and helpers that add rows or queue answers. Rows added straight by
// SQL are expected only in windows built afterwards, so the tests insert first and construct the
// form second.
class TfmPatientDataDbTest : public TPatientFormDbTest
{
protected:
    void SetUp() override
    {
        TPatientFormDbTest::SetUp();
        Patient = AddPatient("P1", "Smith", "John");
        // The leading blank and the small letter are deliberate: the caption shows the trimmed
        // initial in its stored case, "Smith, John q".
        SetColumn(Patient, "MNAME", " quincy");
    }
    // The caller sets the item number, because the numbering test needs a gap.
    void AddAllergy(int item, const QString &allergy)
    {
        Conn().ExecSQL("INSERT INTO TBL_ALLERGY (PatientPK, ItemID, Allergy) VALUES (:P, :I, :A)",
                       {{"P", Patient}, {"I", item}, {"A", allergy}});
    }
    int AddMedication(const QString &drug)
    {
        return fixture::Insert(Conn(), "INSERT INTO MEDICATION (PATIENTPK, TRADENAME, MEDSTATUS) VALUES (:P, :D, 'CT')",
                               {{"P", Patient}, {"D", drug}}, "MEDICATIONPK");
    }
    // Queues the reply to the next deletion reason window, so it must be called before the click
    // that opens it. In these tests index 0 is the correction and 1 the removal. The cast to a
    // reference throws if another dialog opens instead.
    static void ChooseReason(int index)
    {
        OnModal([index](QDialog &d) {
            auto &reason = dynamic_cast<TfmDeletionReason &>(d);
            reason.rgReason->SetItemIndex(index);
            reason.btnOK->click();
            return reason.result();
        });
    }
    // A picture file in the test's folder.
    static QString PictureFile(const QString &name, const char *format)
    {
        // The format is passed apart from the name, so a test can write content that does not
        // match the file's extension.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = QDir(testsupport::TempDir()).filePath(name);
        EXPECT_TRUE(image.save(path, format));
        return path;
    }
    // Reads the raw file, for comparing a stored picture byte for byte.
    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    int Patient = 0;
};

} // namespace

TEST_F(TfmPatientDataDbTest, TheCaptionNamesThePatientAndTheAdmissionsAccount)
{
    {
        // An admission of -1 means none: the caption ends after the name and the MRN is empty.
        TfmPatientData f(nullptr, Patient, -1);
        EXPECT_EQ(f.windowTitle(), "Patient Data - Smith, John q");
        EXPECT_TRUE(f.MRN().isEmpty());
    }
    const int admission = fixture::AddAdmission(Conn(), Patient, 0, 0, EncodeDate(2024, 1, 1));
    TfmPatientData f(nullptr, Patient, admission);
    // The account joins the patient key, the first three letters of the first name in capitals and
    // the admission key. Patient 7 with admission 12 would read 7-JOH-12.
    EXPECT_EQ(f.windowTitle(), QString("Patient Data - Smith, John q (%1-JOH-%2)").arg(Patient).arg(admission));
}

TEST_F(TfmPatientDataDbTest, TheAccessLogButtonNeedsViewAccessLogTwoAndThePageIsKept)
{
    // There are nine pages, 0 to 8, so 12 is out of range and the window must open on page 0.
    WriteSetting("PatientData", "PageIndex", "12");
    Rights().ViewAccessLog = 1;
    {
        TfmPatientData f(nullptr, Patient, -1);
        EXPECT_FALSE(f.btnViewAccessLog->isVisibleTo(&f));
        EXPECT_EQ(f.pcPatientData->currentIndex(), 0);
        EXPECT_EQ(f.pcPatientData->count(), 9);
        EXPECT_EQ(f.pcPatientData->tabText(8), "Contacts");
        // The end of the scope destroys the window, and the page has to be stored by then for the
        // next one to open on it.
        f.pcPatientData->setCurrentIndex(4);
    }
    EXPECT_EQ(ReadSetting("PatientData", "PageIndex"), "4");
    // The right changes before the second window is built; a value of 1 did not show the button.
    Rights().ViewAccessLog = 2;
    TfmPatientData f(nullptr, Patient, -1);
    EXPECT_TRUE(f.btnViewAccessLog->isVisibleTo(&f));
    EXPECT_EQ(f.pcPatientData->currentIndex(), 4);
}

TEST_F(TfmPatientDataDbTest, NoKnownAllergyRowsAreNumberedAfterTheHighestItem)
{
    {
        TfmPatientData f(nullptr, Patient, -1);
        // The answer is queued first, since the click blocks on the question until it is answered.
        Answer(mrYes);
        f.btnNKDA->click();
        EXPECT_EQ(ShownTexts(), QStringList{"Indicate the patient has No Known Drug Allergies?"});
    }
    // With no allergies at all, numbering starts at 1.
    EXPECT_EQ(Scalar("SELECT ItemID FROM TBL_ALLERGY WHERE NKDA = 'T'").toInt(), 1);
    Conn().ExecSQL("DELETE FROM TBL_ALLERGY");
    AddAllergy(1, "Latex");
    // The gap between 1 and 5 separates the two ways of numbering: highest plus one gives 6, while
    // the row count plus one would give 3.
    AddAllergy(5, "Dust");
    TfmPatientData f(nullptr, Patient, -1);
    Answer(mrYes);
    f.btnNKA->click();
    EXPECT_EQ(f.cdsAllergies->RecordCount(), 3);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT ItemID, Allergy, ADDEDBY, NKA, NKDA FROM TBL_ALLERGY WHERE NKA = 'T'");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ItemID").AsInteger(), 6);
    EXPECT_EQ(q.FieldByName("Allergy").AsString(), "No Known Allergies");
    EXPECT_EQ(q.FieldByName("ADDEDBY").AsString(), "clerk");
    // A No must add nothing, and the denied click after it must add nothing either, so the table
    // still holds the two allergies and the one new row.
    Answer(mrNo);
    f.btnNKA->click();
    Rights().CaseManagerData = 1;
    f.btnNKDA->click();
    EXPECT_EQ(ShownTexts().last(), "Permission Denied. Insuficient Privileges.");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TBL_ALLERGY"), 3);
}

TEST_F(TfmPatientDataDbTest, RemovingAnAllergyNeedsAMedicalAdministratorWhoIsRecorded)
{
    AddAllergy(1, "Latex");
    AddUser("doc", "Secret-1");
    // The third argument leaves this user without the administrator's right, so a correct password
    // alone does not allow the removal.
    AddUser("aide", "Secret-2", false);
    TfmPatientData f(nullptr, Patient, -1);
    SignInAs("aide", "Secret-2");
    f.btnDeleteAllergy->click();
    EXPECT_EQ(ShownTexts(), QStringList{"Permission Denied. Insuficient Privileges."});
    // Giving up the sign-in is refused as well: it brings a second message and the allergy stays.
    testsupport::OnModal([](QDialog &) { return int(mrCancel); });   // the sign-in cancelled
    f.btnDeleteAllergy->click();
    EXPECT_EQ(ShownTexts().size(), 2);
    EXPECT_EQ(f.cdsAllergies->RecordCount(), 1);

    // The name is typed in capitals here and still matches the user "doc".
    SignInAs("DOC", "Secret-1");
    // Queued after the sign-in, because the detail window opens only once that has succeeded.
    OnModal([](QDialog &d) {
        EXPECT_NE(dynamic_cast<TfmDrugAlergyDetail *>(&d), nullptr);
        return int(mrCancel);
    });
    f.btnEditAllergy->click();
    // The sign-in given for editing does not carry over; deleting asks for its own.
    SignInAs("doc", "Secret-1");
    f.btnDeleteAllergy->click();
    EXPECT_EQ(f.cdsAllergies->RecordCount(), 0);
    // The allergy has left the list but not the table. The row is only marked, with who removed it
    // and when, so a query without a filter still finds it.
    EXPECT_EQ(Scalar("SELECT REMOVEDBY FROM TBL_ALLERGY").toString(), "doc");
    EXPECT_FALSE(Scalar("SELECT DATEREMOVED FROM TBL_ALLERGY").isNull());
}

TEST_F(TfmPatientDataDbTest, ACorrectedMedicationStaysStruckThroughAndARemovedOneLeaves)
{
    const int corrected = AddMedication("Aspirin");
    const int removed = AddMedication("Ibuprofen");
    AddUser("doc", "Secret-1");
    TfmPatientData f(nullptr, Patient, -1);
    ASSERT_EQ(f.cdsMedications->RecordCount(), 2);
    // The delete button works on the dataset's current row, so the medication must be located
    // first.
    f.cdsMedications->Locate("MEDICATIONPK", corrected);
    // A correction asks for the reason alone, without a sign-in, and records the user already at
    // work, "clerk", in DELETEDBY.
    ChooseReason(0);
    f.btnDeleteMedication->click();
    ASSERT_EQ(f.cdsMedications->RecordCount(), 2);
    EXPECT_EQ(Scalar("SELECT DELETEDBY FROM MEDICATION WHERE MEDICATIONPK = :K", {{"K", corrected}}).toString(), "clerk");
    // Located again, so the check does not depend on where the deletion left the cursor.
    f.cdsMedications->Locate("MEDICATIONPK", corrected);
    EXPECT_EQ(f.cdsMedications->FieldByName("Corrected").AsString(), "Corrected");
    // FindRecord gives a row of the source model, while the grid may show rows in another order.
    // The row is therefore mapped to the grid before its font is read.
    const int record = f.tvMedications->FindRecord(f.tvMedications->ColumnOf("TRADENAME"), "Aspirin");
    EXPECT_TRUE(f.tvMedications->model()->index(f.tvMedications->GridModel()->mapFromSource(
                                                  f.tvMedications->SourceModel()->index(record, 0)).row(), 0)
                    .data(Qt::FontRole).value<QFont>().strikeOut());

    f.cdsMedications->Locate("MEDICATIONPK", removed);
    // The answers are queued in the order the windows open: the reason first, then the sign-in.
    ChooseReason(1);
    SignInAs("doc", "Secret-1");
    f.btnDeleteMedication->click();
    // Only the corrected row is still listed. The removed one remains in the table and carries the
    // administrator's name in REMOVEDBY.
    EXPECT_EQ(f.cdsMedications->RecordCount(), 1);
    EXPECT_EQ(Scalar("SELECT REMOVEDBY FROM MEDICATION WHERE MEDICATIONPK = :K", {{"K", removed}}).toString(), "doc");
}

TEST_F(TfmPatientDataDbTest, AlertsAndEncountersAreRemovedOnlyWithAnAdministratorsSignIn)
{
    AddUser("doc", "Secret-1");
    // The alert's id ends in blanks, and the removal has to find the row with them.
    Conn().ExecSQL("INSERT INTO PATIENTALERT (PATIENTPK, ALERTID, DESCRIPT) VALUES (:P, 'Latex Al  ', 'Latex')", {{"P", Patient}});
    const int type = fixture::Insert(Conn(), "INSERT INTO ENCOUNTERTYPE (CODE, DESCRIPT) VALUES ('PH', 'Phone')", {}, "ENCOUNTERTYPEPK");
    Conn().ExecSQL("INSERT INTO PATIENTENCOUNTER (PATIENTPK, ENCOUNTERTYPEPK, ENCOUNTERDATE) VALUES (:P, :T, :D)",
                   {{"P", Patient}, {"T", type}, {"D", DateTimeValue(EncodeDate(2024, 2, 1))}});
    TfmPatientData f(nullptr, Patient, -1);
    // An alert is removed after the sign-in without a further question, and its row is kept and
    // marked with REMOVEDBY.
    SignInAs("doc", "Secret-1");
    f.btnDeleteAlert->click();
    EXPECT_EQ(f.cdsAlerts->RecordCount(), 0);
    EXPECT_EQ(Scalar("SELECT REMOVEDBY FROM PATIENTALERT").toString(), "doc");

    ASSERT_EQ(f.cdsEncounters->RecordCount(), 1);
    // An encounter takes two answers, the sign-in and then the confirmation, and unlike the alert
    // its row is really deleted.
    SignInAs("doc", "Secret-1");
    Answer(mrYes);
    f.btnDeleteEncounter->click();
    EXPECT_EQ(ShownTexts(), QStringList{"Are you sure you wish to delete this record?"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PATIENTENCOUNTER"), 0);
}

TEST_F(TfmPatientDataDbTest, TheEncountersAreFilteredByPhysician)
{
    const int ann = fixture::AddProvider(Conn(), "Ann", "Reyes");
    const int bob = fixture::AddProvider(Conn(), "Bob", "Stone");
    // Done before the window is built, so that its physician box holds [All] and these two.
    Conn().ExecSQL("UPDATE PROVIDER SET Internal = 'T'");
    const int type = fixture::Insert(Conn(), "INSERT INTO ENCOUNTERTYPE (CODE, DESCRIPT) VALUES ('PH', 'Phone')", {}, "ENCOUNTERTYPEPK");
    // Two encounters for Ann and one for Bob, all on the same day.
    for (int provider : {ann, bob, ann})
        Conn().ExecSQL("INSERT INTO PATIENTENCOUNTER (PATIENTPK, ENCOUNTERTYPEPK, ENCOUNTERDATE, PROVIDERPK) VALUES (:P, :T, :D, :R)",
                       {{"P", Patient}, {"T", type}, {"D", DateTimeValue(EncodeDate(2024, 2, 1))}, {"R", provider}});
    // The fourth encounter has no physician and is one day newer, so it heads the list. It must
    // survive the lookup of provider names, with an empty name.
    Conn().ExecSQL("INSERT INTO PATIENTENCOUNTER (PATIENTPK, ENCOUNTERTYPEPK, ENCOUNTERDATE) VALUES (:P, :T, :D)",
                   {{"P", Patient}, {"T", type}, {"D", DateTimeValue(EncodeDate(2024, 2, 2))}});
    TfmPatientData f(nullptr, Patient, -1);
    ASSERT_EQ(f.cbFilterByPhysician->count(), 3);
    EXPECT_EQ(f.cbFilterByPhysician->itemText(0), "[All]");
    EXPECT_EQ(f.cdsEncounters->FieldByName("ProviderName").AsString(), "");   // the newest has no physician
    // FilterByPhysician takes a position in the box, not a provider key, so findData translates
    // the key first.
    f.FilterByPhysician(f.cbFilterByPhysician->findData(ann));
    EXPECT_EQ(f.cdsEncounters->RecordCount(), 2);
    EXPECT_EQ(f.cdsEncounters->FieldByName("ProviderName").AsString(), "Ann Reyes");
    // Position 0 is [All], which also brings back the encounter without a physician: 2 + 1 + 1 =
    // 4.
    f.FilterByPhysician(0);
    EXPECT_EQ(f.cdsEncounters->RecordCount(), 4);
}

TEST_F(TfmPatientDataDbTest, NotificationsAndContactsNeedARowToEditOrDelete)
{
    const int relationship = fixture::Insert(Conn(), "INSERT INTO RELATIONSHIP (Descript) VALUES ('Spouse')", {}, "RelationshipPK");
    const int type = fixture::Insert(Conn(), "INSERT INTO CaregiverType (Code, Descript) VALUES ('EC', 'Emergency')", {}, "CaregiverTypePK");
    // The number goes into the table encrypted, so the value 123-45-6789 checked below shows that
    // the list both decrypts and formats it.
    Conn().ExecSQL("INSERT INTO Caregiver (PatientPK, LName, FName, SSN, RelationshipPK, CaregiverTypePK) "
                   "VALUES (:P, 'Smith', 'Jane', :S, :R, :T)",
                   {{"P", Patient}, {"S", EncryptValue("123456789")}, {"R", relationship}, {"T", type}});
    TfmPatientData f(nullptr, Patient, -1);
    f.btnEditNotification->click();
    // A contact does exist, yet Edit refuses: no row counts as selected until SetFocusedRecord is
    // called below.
    f.btnEditContact->click();
    EXPECT_EQ(ShownTexts(), (QStringList{"You must select a notificatiion.", "You must select a record."}));

    ASSERT_EQ(f.tvContacts->RecordCount(), 1);
    // Column numbers include the hidden column 0, so the name is column 1 and the formatted number
    // column 6.
    EXPECT_EQ(f.tvContacts->DisplayText(0, 1), "Smith, Jane");
    EXPECT_EQ(f.tvContacts->DisplayText(0, 6), "123-45-6789");
    EXPECT_EQ(f.tvContacts->DisplayText(0, 7), "Emergency");
    EXPECT_TRUE(f.tvContacts->isColumnHidden(0));
    f.tvContacts->SetFocusedRecord(0);
    // No keeps the contact. Yes then deletes the row itself, as the count on the table shows.
    Answer(mrNo);
    f.btnDeleteContact->click();
    EXPECT_EQ(f.tvContacts->RecordCount(), 1);
    Answer(mrYes);
    f.btnDeleteContact->click();
    EXPECT_EQ(f.tvContacts->RecordCount(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Caregiver"), 0);
}

TEST_F(TfmPatientDataDbTest, TheNotesAreSavedWhicheverWayTheWindowCloses)
{
    {
        TfmPatientData f(nullptr, Patient, -1);
        f.mmNotes->setPlainText("Prefers mornings");
        f.reject();   // Esc or the title bar's button
        EXPECT_EQ(f.result(), mrCancel);
    }
    EXPECT_EQ(Scalar("SELECT COMMENTS FROM PATIENT WHERE PATIENTPK = :P", {{"P", Patient}}).toString(), "Prefers mornings");

    TfmPatientData f(nullptr, Patient, -1);
    f.mmNotes->setPlainText("Changed");
    // Removing the patient behind the open window makes saving the notes find no row, the same as
    // a change by another user.
    Conn().ExecSQL("DELETE FROM PATIENT WHERE PATIENTPK = :P", {{"P", Patient}});
    f.btnClose->click();
    EXPECT_EQ(ShownTexts(), QStringList{"Record not found or changed by another user"});
    EXPECT_EQ(f.result(), 0);   // kept open with the notes
    EXPECT_EQ(f.mmNotes->toPlainText(), "Changed");
}

TEST_F(TfmPatientDataDbTest, PicturesAreStoredWithTheirTypeAndClearedOneByOne)
{
    TfmPatientData f(nullptr, Patient, -1);
    EXPECT_FALSE(f.pbCardFront->HasPicture());
    // The type is taken from the extension and normalised: "JPEG" in capitals is stored as JPG,
    // and "tiff" below as tif.
    const QString jpeg = PictureFile("front.JPEG", "JPG");
    f.ImportPicture(TfmPatientData::picCardFront, jpeg);
    const QString tiff = PictureFile("back.tiff", "PNG");   // any content the general decoder knows
    f.ImportPicture(TfmPatientData::picCardBack, tiff);
    TSQLQuery q(Conn());
    q.SetSQL("SELECT ICFRONT, ICFRONTTYPE, ICBACKTYPE FROM PATIENT WHERE PATIENTPK = :P");
    q.ParamByName("P").SetAsInteger(Patient);
    q.Open();
    EXPECT_EQ(q.FieldByName("ICFRONTTYPE").AsString(), "JPG");
    EXPECT_EQ(q.FieldByName("ICBACKTYPE").AsString(), "tif");
    // The file's bytes are stored unchanged, not encoded again from the decoded image.
    EXPECT_EQ(q.FieldByName("ICFRONT").AsBytes(), Bytes(jpeg));
    EXPECT_FALSE(f.pbCardFront->Image().isNull());
    EXPECT_FALSE(f.pbCardBack->Image().isNull());
    // With a picture in place, the import button gives way to it.
    EXPECT_FALSE(f.pbCardFront->btnImport->isVisibleTo(f.pbCardFront));

    // Clearing one picture empties both its data and its type and leaves the other card side
    // alone.
    f.pbCardBack->miClear->trigger();
    EXPECT_FALSE(f.pbCardBack->HasPicture());
    EXPECT_TRUE(f.pbCardFront->HasPicture());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PATIENT WHERE ICBACK IS NULL AND ICBACKTYPE IS NULL AND ICFRONT IS NOT NULL"), 1);

    // A missing file raises an exception before anything is written, so the column stays NULL.
    EXPECT_THROW(f.ImportPicture(TfmPatientData::picDriversLicence, QDir(testsupport::TempDir()).filePath("missing.png")),
                 std::exception);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PATIENT WHERE DL IS NULL"), 1);

    // The import button opens a QFileDialog that the modal hook can reach; the handler selects the
    // file and accepts in place of the user.
    OnModal([&](QDialog &d) {
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        dialog.selectFile(jpeg);
        return int(mrOk);
    });
    f.pbDriversLicence->btnImport->click();
    EXPECT_TRUE(f.pbDriversLicence->HasPicture());
}

TEST_F(TfmPatientDataDbTest, TheChosenFolderBecomesThePatientsFolderAndFileAccessIsRecorded)
{
    const QString base = testsupport::TempDir();
    const QString practice = QDir(base).filePath("practice");
    const QString own = QDir(base).filePath("own");
    QDir().mkpath(practice);
    QDir().mkpath(own);
    Conn().ExecSQL("INSERT INTO PRACTICE_SYSTEM (DEFFILEDIR) VALUES (:D)", {{"D", practice}});
    // The patient's own folder comes before the practice's, but this one does not exist, so the
    // panel falls back to the practice folder.
    SetColumn(Patient, "OFFICEFILELOCATION", QDir(base).filePath("gone"));   // a missing folder is skipped
    {
        TfmPatientData f(nullptr, Patient, -1);
        EXPECT_EQ(f.fbPatientFiles->Folder(), QDir::cleanPath(practice));
        ASSERT_TRUE(f.fbPatientFiles->SetFolder(own));
        // Saving makes the folder now shown the patient's own. The next window must open there
        // instead of in the practice folder.
        f.fbPatientFiles->actSave->trigger();
    }
    TfmPatientData f(nullptr, Patient, -1);
    EXPECT_EQ(f.fbPatientFiles->Folder(), QDir::cleanPath(own));
    // The patient's folder is only the starting point; browsing can go above it.
    f.fbPatientFiles->UpOneLevel();
    EXPECT_EQ(f.fbPatientFiles->Folder(), QDir::cleanPath(base));

    // The apostrophe in the name checks that the path reaches the access log as a value and does
    // not break the statement.
    const QString file = QDir(own).filePath("scan's.pdf");
    // Creates an empty file; the temporary QFile closes it again at the end of the statement.
    QFile(file).open(QIODevice::WriteOnly);
    QStringList opened;
    // Replaces the opener, so the test records the path and no outside program starts.
    f.fbPatientFiles->OpenFile = [&](const QString &path) { opened << path; };
    f.fbPatientFiles->EntryActivated(file);
    EXPECT_EQ(opened, QStringList{file});
    Answer(mrYes);
    EXPECT_TRUE(f.fbPatientFiles->DeleteEntry(file));
    EXPECT_FALSE(QFile::exists(file));
    TSQLQuery q(Conn());
    // Sorted by key to read the entries as they were written: Open first, then Delete.
    q.SetSQL("SELECT ObjectName, ObjectKey, UserName, UserAction FROM AccessLog ORDER BY AccessLogPK");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ObjectName").AsString(), QDir::toNativeSeparators(file));
    EXPECT_EQ(q.FieldByName("ObjectKey").AsInteger(), Patient);
    EXPECT_EQ(q.FieldByName("UserAction").AsString(), "Open");
    q.Next();
    EXPECT_EQ(q.FieldByName("UserAction").AsString(), "Delete");
}

TEST_F(TfmPatientDataDbTest, TheNotesAndTheEncounterNoteAreCheckedWithTheHunspellDictionaries)
{
    const QString dic = QDir(testsupport::TempDir()).filePath("1spell.dic");
    QFile file(dic);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A Hunspell .dic file starts with its word count, so this dictionary knows the single word
    // "note".
    file.write("1\nnote\n");
    file.close();
    // Both entries name the same file and differ only in the first argument. That argument, not
    // the content, decides which one the checker loads. The list is filled before the windows are
    // built.
    dmMain->DictionaryList.Add(0, dic, QString());
    dmMain->DictionaryList.Add(1, dic, QString());
    TfmPatientData f(nullptr, Patient, -1);
    EXPECT_EQ(f.Spelling->DictionaryCount(), 1);   // only the Hunspell one
    EXPECT_EQ(f.Spelling->Misspelt("note nnote"), QStringList{"nnote"});
    // The encounter window has a checker of its own and must take its words from the same list.
    TfmPatientEncounterDetail encounter(nullptr, -1, Patient);
    EXPECT_EQ(encounter.Spelling->Misspelt("nnote"), QStringList{"nnote"});
}
