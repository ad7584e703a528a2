// Progress notes and consultations with the medical administrator's PIN, the note and order templates, the
// operative report templates in the rich-text editor, and the intra-operative order sheet from its template.

#include "ClientDataSet.h"
#include "IntraoperativeOrderSheet.h"
#include "OrderSheetTemplate.h"
#include "TDBRichEdit.h"
#include "TfmNoteDetail.h"
#include "TfmOpReportTemplate.h"
#include "TfmOrderSheetTemplates.h"
#include "TfmOrderTemplates.h"
#include "TfmPinNnumber.h"
#include "TfmPrgressNoteTemplate.h"
#include "TfmProgressNotes.h"
#include "TfmTextEditor.h"
#include "ChartNotesTestHelpers.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QTimeEdit>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QLineEdit>
#include <QTest>

namespace {

class ChartNotesTest : public TChartNotesDbTest
{
protected:
    void SetUp() override
    {
        TChartNotesDbTest::SetUp();
        AddChartUser(Conn(), 10, "NURSE", {{"PATIENTNOTEACCESS", 2}, {"NOTETEMPLATEACCESS", 2}});
        AddChartUser(Conn(), 11, "READER", {{"PATIENTNOTEACCESS", 1}, {"NOTETEMPLATEACCESS", 1}});
        AddChartUser(Conn(), 12, "MEDADMIN");
        Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET MEDICALADMIN = 'T', PINNO = :P WHERE UserID = 12",
                       {{"P", HashPassword("2468", 1000)}});
        SignIn("NURSE");
    }
    int AddNote(const QString &text, bool sealed)
    {
        Conn().ExecSQL("INSERT INTO PROGRESSNOTE (PATIENTPK, ADMISSIONPK, NOTEDATE, NOTE, ADDEDBY, LCK, PROGRESSNOTETYPE) "
                       "VALUES (:P, :A, :D, :N, 'AUTHOR', :L, 'PHYSICIAN')",
                       {{"P", Patient}, {"A", AdmissionPK}, {"D", DateTimeValue(EncodeDateTime(2020, 5, 10, 9, 0, 0, 0))},
                        {"N", text}, {"L", sealed ? TValue(-1) : NullValue(ftInteger)}});
        return Conn().ExecScalar("SELECT MAX(PROGRESSNOTEPK) FROM PROGRESSNOTE").toInt();
    }
    QVariant NoteValue(int key, const QString &column)
    {
        return Conn().ExecScalar(QString("SELECT %1 FROM PROGRESSNOTE WHERE PROGRESSNOTEPK = :K").arg(column), {{"K", key}});
    }
    // The PIN dialog's answer: that user and PIN, then OK (Cancel when the user is empty).
    static void AnswerPin(const QString &user, const QString &pin)
    {
        testsupport::OnModal([=](QDialog &d) {
            auto &f = dynamic_cast<TfmPinNnumber &>(d);
            if (user.isEmpty()) return int(mrCancel);
            f.ebUserName->setText(user);
            f.ebPin->setText(pin);
            f.btnOKClick();
            return f.result() == 0 ? int(mrCancel) : f.result();
        });
    }
    static void Focus(TClientDataSet &data, int key, const char *keyField = "PROGRESSNOTEPK")
    {
        ASSERT_TRUE(data.Locate(keyField, TValue(key)));
    }
};

} // namespace

TEST_F(ChartNotesTest, NoteCommandsNeedTheRightThePinAndAnUnsealedNote)
{
    const int open = AddNote("<p>open</p>", false), sealed = AddNote("<p>sealed</p>", true);
    struct TCase
    {
        const char *Name;
        const char *User;
        int Row;
        std::function<void(TfmProgressNotes &)> Command;
        std::function<void()> Answers;
        QStringList Shown;
    };
    const std::vector<TCase> cases{
        {"view right only: New refused", "READER", open, [](TfmProgressNotes &w) { w.btnNewClick(); }, {}, {Denied}},
        {"view right only: Sign refused", "READER", open, [](TfmProgressNotes &w) { w.miSignAndSealClick(); }, {}, {Denied}},
        {"wrong PIN: Edit refused", "NURSE", open, [](TfmProgressNotes &w) { w.btnEditClick(); },
         [] { AnswerPin("MEDADMIN", "1111"); }, {InvalidPinText, "Insufficient Permmissions."}},
        {"no PIN: Delete refused", "NURSE", open, [](TfmProgressNotes &w) { w.btnDeleteClick(); },
         [] { AnswerPin("", ""); }, {"Insufficient Permmissions."}},
        {"unsealed: Counter Sign refused before the PIN", "NURSE", open,
         [](TfmProgressNotes &w) { w.miCounterSignClick(); }, {}, {"Record must be sealed first."}},
        {"sealed: Edit refused before the PIN", "NURSE", sealed, [](TfmProgressNotes &w) { w.btnEditClick(); }, {},
         {SealedNoteText}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SignIn(c.User);
        TfmProgressNotes window(nullptr, AdmissionPK);
        Focus(*window.cdsNotes, c.Row);
        testsupport::ClearShown();
        if (c.Answers) c.Answers();
        c.Command(window);
        EXPECT_EQ(testsupport::ShownTexts(), c.Shown);
    }
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM PROGRESSNOTE").toInt(), 2);
    EXPECT_TRUE(NoteValue(open, "LCK").isNull());
}

TEST_F(ChartNotesTest, ANoteIsWrittenSealedCountersignedAndDeleted)
{
    TfmProgressNotes window(nullptr, AdmissionPK);
    EXPECT_EQ(window.windowTitle(), "Progress Notes");
    EXPECT_EQ(window.PatientPK(), Patient);

    // New: the editor refuses an empty note, then writes the typed one with its author.
    testsupport::OnModal([](QDialog &d) {
        auto &editor = dynamic_cast<TfmProgressNoteDetail &>(d);
        EXPECT_EQ(editor.windowTitle(), "Progress Note Detail");
        editor.btnOKClick();
        editor.reNote->setHtml("<p>Patient <b>ambulating</b> well.</p>");
        editor.teTime->setTime(QTime(10, 7, 45));
        testsupport::Answer(mrYes);
        editor.btnOKClick();
        return editor.result();
    });
    window.btnNewClick();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"You must put in a Note.", "Apply Updates?"}));
    ASSERT_EQ(window.cdsNotes->RecordCount(), 1);
    const int key = window.cdsNotes->FieldByName("PROGRESSNOTEPK").AsInteger();
    EXPECT_GT(key, 0);
    EXPECT_EQ(NoteValue(key, "ADDEDBY").toString(), "NURSE");
    EXPECT_EQ(NoteValue(key, "PROGRESSNOTETYPE").toString(), "PHYSICIAN");
    EXPECT_TRUE(NoteValue(key, "NOTE").toString().contains("ambulating"));
    EXPECT_EQ(ToQTime(window.cdsNotes->FieldByName("NOTEDATE").AsDateTime()), QTime(10, 7));

    // Sign And Seal needs no PIN and stamps the whole minute.
    testsupport::ClearShown();
    window.miSignAndSealClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Record sealed."});
    EXPECT_EQ(NoteValue(key, "LCK").toInt(), -1);
    EXPECT_EQ(NoteValue(key, "SIGNEDBY").toString(), "NURSE");
    EXPECT_EQ(ToQTime(window.cdsNotes->FieldByName("SIGNEDTIMESTAMP").AsDateTime()).second(), 0);

    // Counter Sign with the administrator's PIN records the approver, here and in the approvals.
    testsupport::ClearShown();
    AnswerPin("medadmin", " 2468 ");
    window.miCounterSignClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Record countersigned."});
    EXPECT_EQ(NoteValue(key, "COUNTERSIGNEDBY").toString(), "MEDADMIN");
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM MEDICALADMINAPPROVAL WHERE APPROVED = 'T' AND OBJECTKEY = :K "
                                "AND SIGNEDINUSER = 'NURSE' AND USERACTION = 'Counter Sign'",
                                {{"K", key}})
                  .toInt(),
              1);

    // Delete with the PIN and a Yes.
    testsupport::ClearShown();
    AnswerPin("MEDADMIN", "2468");
    testsupport::Answer(mrYes);
    window.btnDeleteClick();
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM PROGRESSNOTE").toInt(), 0);
}

TEST_F(ChartNotesTest, EditingKeepsTheAuthorAndAStaleRowIsNotSealed)
{
    const int key = AddNote("<p>first</p>", false);
    TfmProgressNotes window(nullptr, AdmissionPK);
    Focus(*window.cdsNotes, key);
    AnswerPin("MEDADMIN", "2468");
    testsupport::OnModal([](QDialog &d) {
        auto &editor = dynamic_cast<TfmProgressNoteDetail &>(d);
        EXPECT_EQ(editor.lbAddedBy->text(), "AUTHOR");
        editor.reNote->setPlainText("changed");
        testsupport::Answer(mrYes);
        editor.btnOKClick();
        return editor.result();
    });
    window.btnEditClick();
    EXPECT_EQ(NoteValue(key, "ADDEDBY").toString(), "AUTHOR");
    EXPECT_EQ(NoteValue(key, "NOTE").toString().contains("changed"), true);
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNT(*) FROM MEDICALADMINAPPROVAL WHERE USERACTION = 'Edit' AND "
                                "SIGNEDINUSER = 'NURSE' AND OBJECTKEY = :K", {{"K", key}}).toInt(), 1);

    // Another user changes the note's type after it was read: sealing fails and the stored row comes back.
    window.LoadPage();
    Focus(*window.cdsNotes, key);
    Conn().ExecSQL("UPDATE PROGRESSNOTE SET PROGRESSNOTETYPE = 'OFFICE' WHERE PROGRESSNOTEPK = :K", {{"K", key}});
    testsupport::ClearShown();
    window.miSignAndSealClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Record updated by another user."});
    EXPECT_TRUE(NoteValue(key, "LCK").isNull());
    Focus(*window.cdsNotes, key);
    EXPECT_EQ(window.cdsNotes->FieldByName("PROGRESSNOTETYPE").AsString(), "OFFICE");
}

TEST_F(ChartNotesTest, AConsultationIsWrittenOnItsOwnPage)
{
    TfmProgressNotes window(nullptr, AdmissionPK);
    window.pcNotes->setCurrentWidget(window.tsConsultation);
    testsupport::OnModal([](QDialog &d) {
        auto &editor = dynamic_cast<TfmConsultationDetail &>(d);
        EXPECT_EQ(editor.windowTitle(), "Consultation Detail");
        editor.reNote->setPlainText("Cleared for surgery.");
        testsupport::Answer(mrYes);
        editor.btnOKClick();
        return editor.result();
    });
    window.btnNewClick();
    EXPECT_EQ(Conn().ExecScalar("SELECT CONSULTATIONTYPE FROM TBL_CONSULTATIONS").toString(), "STANDARD");
    testsupport::ClearShown();
    window.miSignAndSealClick();
    AnswerPin("MEDADMIN", "2468");
    window.miCounterSignClick();
    EXPECT_EQ(testsupport::ShownTexts(), (QStringList{"Record sealed.", "Record countersigned."}));
    EXPECT_EQ(Conn().ExecScalar("SELECT COUNTERSIGNEDBY FROM TBL_CONSULTATIONS").toString(), "MEDADMIN");
}

TEST_F(ChartNotesTest, AConsultationSealedAtAnotherWorkstationIsNeverChangedHere)
{
    Conn().ExecSQL("INSERT INTO TBL_CONSULTATIONS (PATIENTPK, ADMISSIONPK, NOTEDATE, NOTE, ADDEDBY, CONSULTATIONTYPE) "
                   "VALUES (:P, :A, :D, 'Cleared.', 'AUTHOR', 'STANDARD')",
                   {{"P", Patient}, {"A", AdmissionPK}, {"D", DateTimeValue(EncodeDateTime(2020, 5, 10, 9, 0, 0, 0))}});
    const int key = Conn().ExecScalar("SELECT MAX(CONSULTATIONSPK) FROM TBL_CONSULTATIONS").toInt();
    const auto stored = [&] {
        return Conn().ExecScalar("SELECT NOTE || '|' || COALESCE(LCK, 0) || '|' || SIGNEDBY || '|' || SIGNEDTIMESTAMP "
                                 "FROM TBL_CONSULTATIONS WHERE CONSULTATIONSPK = :K", {{"K", key}}).toString();
    };
    TfmProgressNotes window(nullptr, AdmissionPK);
    window.pcNotes->setCurrentWidget(window.tsConsultation);
    Focus(*window.cdsConsultations, key, "CONSULTATIONSPK");
    // Sealed elsewhere after this window read it.
    Conn().ExecSQL("UPDATE TBL_CONSULTATIONS SET LCK = -1, SIGNEDBY = 'OTHER', SIGNEDTIMESTAMP = :T WHERE CONSULTATIONSPK = :K",
                   {{"T", DateTimeValue(EncodeDateTime(2020, 5, 11, 7, 30, 0, 0))}, {"K", key}});
    const QString sealed = stored();
    ASSERT_TRUE(sealed.startsWith("Cleared.|-1|OTHER|")) << sealed.toStdString();

    testsupport::ClearShown();
    AnswerPin("MEDADMIN", "2468");
    testsupport::OnModal([](QDialog &d) {
        auto &editor = dynamic_cast<TfmConsultationDetail &>(d);
        editor.reNote->setPlainText("Not cleared.");
        testsupport::Answer(mrYes);   // "Apply Updates?"
        testsupport::Answer(mrNo);    // not reloaded: the edits stay
        editor.btnOK->click();
        EXPECT_EQ(editor.result(), 0);   // refused: the editor stays open with the text
        return int(mrCancel);
    });
    testsupport::Answer(mrYes);   // discard the refused text on Cancel
    window.btnEditClick();
    EXPECT_FALSE(testsupport::ShownTexts().filter(QRegularExpression("^Record not found or changed by another user")).isEmpty())
        << testsupport::ShownTexts().join(" / ").toStdString();
    EXPECT_EQ(stored(), sealed);

    // Signing again, here or after reading the seal, keeps the first signer and time.
    window.miSignAndSealClick();
    EXPECT_EQ(stored(), sealed);
    window.LoadPage();
    Focus(*window.cdsConsultations, key, "CONSULTATIONSPK");
    testsupport::ClearShown();
    window.miSignAndSealClick();
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{SealedNoteText});
    EXPECT_EQ(stored(), sealed);
}

TEST_F(ChartNotesTest, ProgressNoteTemplatesAreCheckedAndCopiedIntoANote)
{
    {
        TfmPrgressNoteTemplate list(nullptr);
        EXPECT_EQ(list.windowTitle(), "Prgress Note Template");
        testsupport::OnModal([](QDialog &d) {
            auto &detail = dynamic_cast<TfmPNTemplateDetail &>(d);
            detail.btnOKClick();
            const int nursing = detail.cbType->findText("NURSING");
            detail.cbType->setCurrentIndex(nursing);
            emit detail.cbType->activated(nursing);
            detail.ebDescription->setText("   ");
            emit detail.ebDescription->textEdited("   ");
            detail.btnOKClick();
            detail.ebDescription->setText("Admission");
            emit detail.ebDescription->textEdited("Admission");
            detail.reTemplate->setHtml("<p>Oriented to <b>room</b>.</p>");
            testsupport::Answer(mrYes);   // "Apply Updates?"
            detail.btnOKClick();
            return detail.result();
        });
        list.btnNewClick();
        EXPECT_EQ(testsupport::ShownTexts(),
                  (QStringList{"You must select a Type.", "You must enter a Description.", "Apply Updates?"}));
        EXPECT_EQ(list.cdsTemplates->RecordCount(), 1);
    }
    // A reader may look but not change.
    SignIn("READER");
    {
        TfmPrgressNoteTemplate list(nullptr);
        testsupport::ClearShown();
        list.btnNewClick();
        EXPECT_EQ(testsupport::ShownTexts(), QStringList{Denied});
    }
    SignIn("NURSE");
    TfmProgressNotes window(nullptr, AdmissionPK);
    testsupport::OnModal([](QDialog &d) {
        auto &editor = dynamic_cast<TfmProgressNoteDetail &>(d);
        EXPECT_EQ(editor.cbTemplate->currentText(), "Admission");
        editor.btnUseTemplateClick();
        testsupport::Answer(mrYes);
        editor.btnOKClick();
        return editor.result();
    });
    window.btnNewClick();
    EXPECT_TRUE(Conn().ExecScalar("SELECT NOTE FROM PROGRESSNOTE").toString().contains("<b>room</b>") ||
                Conn().ExecScalar("SELECT NOTE FROM PROGRESSNOTE").toString().contains("font-weight"));
}

TEST_F(ChartNotesTest, OrderTemplatesSitInTheirTreeAndShowTheirOrders)
{
    Conn().ExecSQL("INSERT INTO TBL_ORDERTEMPLATE (ORDERTEMPLATENAME, ORDERTEMPLATECATEGORY, ORDERTEMPLATESTAGE) "
                   "VALUES ('Intra', 'PHYSICIAN', 'INTRAOP'), ('Lost', 'physician', 'INTRAOP')");
    const int intra = Conn().ExecScalar("SELECT ORDERTEMPLATEPK FROM TBL_ORDERTEMPLATE WHERE ORDERTEMPLATENAME = 'Intra'").toInt();
    Conn().ExecSQL("INSERT INTO TBL_ORDERTEMPLATEDETAIL (ORDERTEMPLATEPK, ORDERTYPE, DRUG, DOSE, ROUTE, FREQUENCY, PRN) "
                   "VALUES (:K, 'MEDICATION', ' Ancef ', '2 g', 'IV', 'Q8', -1)", {{"K", intra}});
    TfmOrderTemplates tree(nullptr);
    EXPECT_EQ(tree.btnNewItem->text(), "New Item");
    QTreeWidgetItem *physician = tree.tvTemplates->topLevelItem(1);
    ASSERT_EQ(physician->text(0), "Physician");
    ASSERT_EQ(physician->child(1)->childCount(), 1);
    EXPECT_EQ(physician->child(1)->child(0)->text(0), "Intra");
    int shown = 0;
    for (QTreeWidgetItemIterator it(tree.tvTemplates); *it; ++it) shown += (*it)->text(0) == "Lost";
    EXPECT_EQ(shown, 0);
    tree.SelectTemplateNode(intra);
    ASSERT_EQ(tree.cdsItems->RecordCount(), 1);
    EXPECT_EQ(tree.cdsItems->FieldByName("OrderDisplay").AsString(), "Ancef   2 g   IV   Q8   PRN\r\n");

    // A new template: its Drug item first saves the template, then hangs on its new key.
    {
        TfmOrderTemplateEdit editor(nullptr, -1);
        editor.cbCategory->setCurrentText("ANESTHESIA");
        editor.cbStage->setCurrentText("PREOP");
        editor.ebName->setText("Pre-op sedation");
        testsupport::Answer(mrYes);   // "Save Template Detail?"
        testsupport::Answer(mrYes);   // "Apply Updates?"
        testsupport::OnModal([](QDialog &d) {
            auto &item = dynamic_cast<TfmTemplateItemDetail &>(d);
            item.ebDrug->setText("Midazolam");
            item.ebDose->setText("2 mg");
            item.cbRoute->setCurrentText("IV");
            item.cbFrequency->setCurrentText("30MIN PREOP");
            testsupport::Answer(mrYes);
            item.btnOK->click();
            return item.result();
        });
        editor.NewItem(0);
        EXPECT_GT(editor.FOrderTemplatePK, intra + 1);
        EXPECT_EQ(Conn().ExecScalar("SELECT ORDERTEMPLATEPK FROM TBL_ORDERTEMPLATEDETAIL WHERE DRUG = 'Midazolam'").toInt(),
                  editor.FOrderTemplatePK);
        EXPECT_EQ(Conn().ExecScalar("SELECT ORDERTEMPLATECREATOR FROM TBL_ORDERTEMPLATE WHERE ORDERTEMPLATEPK = :K",
                                    {{"K", editor.FOrderTemplatePK}}).toString(), "NURSE");
    }
}

TEST_F(ChartNotesTest, AnOperativeReportTemplateKeepsItsFormattingAndItsFileIsRealRtf)
{
    {
        TfmOpReportTemplate list(nullptr, 1, true);
        EXPECT_FALSE(list.btnOK->isVisibleTo(&list));
        EXPECT_EQ(list.btnClose->text(), "&Close");
    }
    TfmOpReportTemplateEditor editor(nullptr, -1);
    EXPECT_EQ(editor.FileName(), "Untitled");
    editor.ebCode->setText("HERNIA");
    editor.reEditor->setHtml("<p>Mesh <b>placed</b>.</p><ul><li>Closed in layers</li></ul>");
    ASSERT_TRUE(editor.SaveTemplate());
    const int key = Conn().ExecScalar("SELECT OPREPORTTEMPLATEPK FROM OPREPORTTEMPLATE WHERE CODE = 'HERNIA'").toInt();
    ASSERT_GT(key, 0);

    // The editor's file is RTF that reads back as the same formatted text.
    const QString file = testsupport::TempDir() + "/hernia.rtf";
    editor.SaveToFile(file);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("{\\rtf1"));
    TfmOpReportTemplateEditor again(nullptr, key);
    EXPECT_EQ(again.ebCode->text(), "HERNIA");
    EXPECT_EQ(again.reEditor->toPlainText(), editor.reEditor->toPlainText());
    ASSERT_TRUE(again.OpenFile(file));
    QTextCursor c(again.reEditor->document()->findBlockByNumber(0));
    c.setPosition(c.block().position() + 7);   // inside "placed"
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_TRUE(again.reEditor->document()->findBlockByNumber(1).textList());
    // What a file has that the editor cannot keep is said in the status bar.
    QFile other(testsupport::TempDir() + "/footnote.rtf");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("{\\rtf1 Incision{\\footnote closed with staples} closed.}");
    other.close();
    ASSERT_TRUE(again.OpenFile(other.fileName()));
    EXPECT_EQ(again.sbStatus->currentMessage(), "Not kept from the file: footnotes.");

    // Save on a new text asks for a name; cancelling keeps the text modified.
    TfmTextEditor plain(nullptr);
    plain.reEditor->insertPlainText("draft");
    testsupport::OnModal([](QDialog &) { return int(mrCancel); });
    plain.FileSave();
    EXPECT_TRUE(plain.reEditor->document()->isModified());
    EXPECT_EQ(TfmTextEditor::LeftIndentForMarker(70, 4, 10), 41);
}

TEST_F(ChartNotesTest, TheTextEditorShowsItsHintsTheFontAtTheCursorAndOpensReadOnly)
{
    TfmTextEditor editor(nullptr);
    editor.show();
    // A menu command's hint shows in the editor's own status bar: the menu sends it to the menu bar it was opened from.
    editor.miFileOpen->showStatusText(editor.mmMain);
    EXPECT_EQ(editor.sbStatus->currentMessage(), "Open an existing file");

    // The size at the cursor, of text with its own size and of plain text in the editor's (pixel) font.
    QFile rtf(testsupport::TempDir() + "/sizes.rtf");
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1{\\fonttbl{\\f0 Courier New;}}\\f0\\fs28 Large\\par\\fs16 Small\\par}");
    rtf.close();
    // Chosen read-only in the open dialog.
    testsupport::OnModal([&](QDialog &d) {
        auto &dialog = dynamic_cast<QFileDialog &>(d);
        auto *readOnly = dialog.findChild<QCheckBox *>("ckReadOnly");
        EXPECT_TRUE(readOnly && readOnly->isVisibleTo(&dialog));
        if (readOnly) readOnly->setChecked(true);
        dialog.selectFile(rtf.fileName());
        return int(mrOk);
    });
    editor.FileOpen();
    ASSERT_EQ(editor.FileName(), rtf.fileName());
    EXPECT_TRUE(editor.reEditor->isReadOnly());
    const auto sizeAt = [&](int block) {
        QTextCursor c(editor.reEditor->document()->findBlockByNumber(block));
        c.movePosition(QTextCursor::NextCharacter);
        editor.reEditor->setTextCursor(c);
        return editor.seFontSize->value();
    };
    EXPECT_EQ(sizeAt(0), 14);
    EXPECT_EQ(sizeAt(1), 8);
    EXPECT_EQ(sizeAt(0), 14);

    QFile text(testsupport::TempDir() + "/plain.txt");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain words");
    text.close();
    ASSERT_TRUE(editor.OpenFile(text.fileName()));
    EXPECT_FALSE(editor.reEditor->isReadOnly());
    EXPECT_GT(sizeAt(0), 0);
}

TEST_F(ChartNotesTest, AnOrderSheetStartsFromItsTemplateAndSavesTwiceWithoutDuplicates)
{
    TOrderSheetTemplate templ;
    templ.SetCode("GEN");
    templ.SetDescript("General");
    templ.Save();
    for (const auto &[text, amount, units] : std::vector<std::tuple<QString, bool, QString>>{
             {"Ancef", true, "g"}, {"Warm blanket", false, ""}, {"Saline", true, "mL"}}) {
        TOrderSheetTemplateItem line;
        line.SetOrderSheetTemplatePK(templ.OrderSheetTemplatePK());
        line.SetItemText(text);
        line.SetHasAmount(amount);
        line.SetAmountUnits(units);
        line.Save();
    }
    const auto admission = LoadAdmission();
    testsupport::OnModal([&](QDialog &d) {
        auto &picker = dynamic_cast<TfmOrderSheetTemplates &>(d);
        EXPECT_EQ(picker.btnClose->text(), "&Cancel");
        picker.tvData->SetFocusedRecord(0);
        picker.btnOKClick();
        return picker.result();
    });
    auto sheet = OpenOrderSheetFor(*admission, 2);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->Items.Count(), 3);
    TfmIntraoperativeOrderSheet window(nullptr, *admission, std::move(sheet));
    TIntraOpDataSource &source = *window.DataSource();
    EXPECT_TRUE(source.setData(source.index(0, TIntraOpDataSource::colSelected), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(source.setData(source.index(0, TIntraOpDataSource::colUnits), "2", Qt::EditRole));
    EXPECT_FALSE(source.setData(source.index(1, TIntraOpDataSource::colUnits), "9", Qt::EditRole));
    EXPECT_EQ(source.data(source.index(1, TIntraOpDataSource::colUnitDescript), Qt::DisplayRole).toString(), "");
    window.memOther->setPlainText("Warm the room\nCall family");
    window.btnSaveClick();
    window.btnSaveClick();
    EXPECT_EQ(ChartRows("IntraOpOrderSheet"), 1);
    EXPECT_EQ(ChartRows("IntraOpOrderSheetItem"), 3);
    EXPECT_EQ(ChartConn().ExecScalar("SELECT OtherOrders FROM IntraOpOrderSheet").toString(), "Warm the room\r\nCall family");
    EXPECT_EQ(ChartConn().ExecScalar("SELECT UnitValue FROM IntraOpOrderSheetItem WHERE DescriptionText = 'Ancef'").toString(), "2");
    TIntraOpDataSource &reread = *window.DataSource();
    EXPECT_EQ(reread.headerData(TIntraOpDataSource::colDescript, Qt::Horizontal, Qt::DisplayRole).toString(), "Order");
    EXPECT_FALSE(reread.data(reread.index(0, TIntraOpDataSource::colSelected), Qt::DisplayRole).isValid());   // no "true"

    // An amount still being typed when Save is pressed is saved; a tick not saved asks before the window closes.
    window.show();
    window.gOrderSheetItems->setCurrentIndex(window.gOrderSheetItems->model()->index(0, TIntraOpDataSource::colUnits));
    window.gOrderSheetItems->edit(window.gOrderSheetItems->currentIndex());
    auto *editor = qobject_cast<QLineEdit *>(window.focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "3");
    window.btnSaveClick();
    EXPECT_EQ(ChartConn().ExecScalar("SELECT UnitValue FROM IntraOpOrderSheetItem WHERE DescriptionText = 'Ancef'").toString(), "3");
    EXPECT_FALSE(window.Modified());
    window.DataSource()->setData(window.DataSource()->index(1, TIntraOpDataSource::colSelected), Qt::Checked, Qt::CheckStateRole);
    testsupport::ClearShown();
    testsupport::Answer(mrNo);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Discard changes to record?"});

    // The stored sheet opens without asking for a template.
    auto stored = OpenOrderSheetFor(*admission, 2);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->Items.Get(0)->Selected() || stored->Items.Get(1)->Selected() || stored->Items.Get(2)->Selected());

    // Cancelling the picker of an admission without a sheet opens nothing.
    ChartConn().ExecSQL("DELETE FROM IntraOpOrderSheetItem");
    ChartConn().ExecSQL("DELETE FROM IntraOpOrderSheet");
    testsupport::OnModal([](QDialog &) { return int(mrCancel); });
    EXPECT_FALSE(OpenOrderSheetFor(*admission, 2));
}
