#include "DBControls.h"
#include "DbError.h"
#include "UiFixture.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

namespace {
void FocusOut(QWidget *w)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

void Retype(QLineEdit &edit, const QString &text)
{
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
}
} // namespace

using DBControls = TUiTest;

TEST_F(DBControls, EditFollowsTheRowAndWritesWhatIsTyped)
{
    TDBEdit ed;
    ed.Bind(Cds.get(), "LNAME");
    EXPECT_EQ(ed.text(), "Smith");
    EXPECT_EQ(ed.maxLength(), 12);
    Cds->Next();
    EXPECT_EQ(ed.text(), "abbott");

    Retype(ed, "Abbot-Jones");
    EXPECT_EQ(Cds->State(), dsEdit);
    EXPECT_EQ(F("LNAME").AsString(), "Abbot-Jones");
    Cds->Post();
    EXPECT_EQ(ed.text(), "Abbot-Jones");

    // Emptied text is NULL; a cancel shows the row as it was.
    ed.selectAll();
    QTest::keyClick(&ed, Qt::Key_Delete);
    EXPECT_TRUE(F("LNAME").IsNull());
    Cds->Cancel();
    EXPECT_EQ(ed.text(), "Abbot-Jones");
}

TEST_F(DBControls, EditOfMoneyIsExactAndIgnoresTextThatIsNoNumberYet)
{
    TDBEdit ed;
    ed.Bind(Cds.get(), "BALANCE");
    EXPECT_EQ(ed.text(), "12.50");
    EXPECT_EQ(ed.alignment() & Qt::AlignRight, Qt::AlignRight);
    Retype(ed, "-");
    EXPECT_TRUE(F("BALANCE").IsNull());   // emptied, then "-" is not written
    QTest::keyClicks(&ed, "1,234.5678x");   // the letter is refused by the edit
    EXPECT_EQ(ed.text(), "-1,234.5678");
    EXPECT_EQ(F("BALANCE").AsCurrency().Raw(), -12345678);
    FocusOut(&ed);
    EXPECT_EQ(ed.text(), "-1234.5678");
}

TEST_F(DBControls, ControlsShowAndWriteTheFieldsOfANewRow)
{
    Cds->OnNewRecord = [](TClientDataSet &ds) { ds.FieldByName("ACTIVE").SetAsString("T"); };
    TDBEdit ed;
    ed.Bind(Cds.get(), "LNAME");
    TDBCheckBox cb;
    cb.Bind(Cds.get(), "ACTIVE");
    Cds->Last();   // Baker: ACTIVE is NULL
    EXPECT_EQ(cb.checkState(), Qt::Unchecked);
    Cds->Append();
    EXPECT_EQ(ed.text(), "");
    EXPECT_EQ(cb.checkState(), Qt::Checked);   // the default set in OnNewRecord shows
    QTest::keyClicks(&ed, "Young");
    EXPECT_EQ(Cds->State(), dsInsert);
    Cds->Post();
    EXPECT_EQ(Cds->RecordCount(), 5);
    EXPECT_EQ(F("LNAME").AsString(), "Young");
}

TEST_F(DBControls, ReadOnlyFieldsControlsAndClosedDataSetsTakeNoInput)
{
    TDBEdit ed;
    ed.Bind(Cds.get(), "LNAME");
    ed.SetReadOnly(true);
    EXPECT_TRUE(ed.isReadOnly());
    QTest::keyClicks(&ed, "x");
    EXPECT_EQ(Cds->State(), dsBrowse);
    ed.SetReadOnly(false);
    F("LNAME").ReadOnly = true;
    Cds->Next();
    EXPECT_TRUE(ed.isReadOnly());

    TDBCheckBox cb;
    cb.Bind(Cds.get(), "ACTIVE");
    cb.SetReadOnly(true);
    cb.click();
    EXPECT_EQ(Cds->State(), dsBrowse);

    Cds->Close();
    EXPECT_EQ(ed.text(), "");
    EXPECT_TRUE(ed.isReadOnly());
    Cds->Open();
    EXPECT_EQ(ed.text(), "Smith");   // the reopened dataset's new field is found
}

TEST_F(DBControls, AValueTheFieldRefusesIsShownAndNotWritten)
{
    TDBEdit ed;
    ed.Bind(Cds.get(), "LNAME");
    Cds->BeforeEdit = [](TClientDataSet &) { throw EDatabaseError("Record locked"); };
    QTest::keyClicks(&ed, "x");
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"Record locked"});
    EXPECT_EQ(ed.text(), "Smith");
    EXPECT_EQ(Cds->State(), dsBrowse);
}

TEST_F(DBControls, MemoWritesEveryLine)
{
    TDBMemo memo;
    memo.Bind(Cds.get(), "NOTES");
    EXPECT_EQ(memo.Text(), "first line");
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "second");
    EXPECT_EQ(F("NOTES").AsString(), "first line\nsecond");
    memo.clear();
    EXPECT_TRUE(F("NOTES").IsNull());
    Cds->Cancel();
    EXPECT_EQ(memo.Text(), "first line");
}

TEST_F(DBControls, DateEditHasAnEmptyState)
{
    TDBDateEdit de;
    de.Bind(Cds.get(), "DOB");
    EXPECT_EQ(de.Text(), "02/03/2001");
    Cds->Next();   // DOB is NULL
    EXPECT_EQ(de.Text(), "");
    EXPECT_EQ(de.Editor()->displayText(), "__/__/____");

    de.Editor()->setCursorPosition(0);
    QTest::keyClicks(de.Editor(), "0704");
    EXPECT_EQ(Cds->State(), dsBrowse);   // not a whole date yet
    QTest::keyClicks(de.Editor(), "1999");
    EXPECT_EQ(F("DOB").AsDateTime(), EncodeDate(1999, 7, 4));

    de.Editor()->selectAll();
    QTest::keyClick(de.Editor(), Qt::Key_Delete);
    EXPECT_EQ(de.Text(), "");
    EXPECT_TRUE(F("DOB").IsNull());
    Cds->Cancel();
    EXPECT_EQ(de.Text(), "");
}

TEST_F(DBControls, DateEditKeepsTheTimeOfDayAndRefusesNoDate)
{
    TDBDateEdit de;
    de.Bind(Cds.get(), "DOB");
    de.Editor()->setCursorPosition(0);
    QTest::keyClicks(de.Editor(), "12");   // 12/03/2001
    EXPECT_EQ(F("DOB").AsDateTime(), EncodeDateTime(2001, 12, 3, 10, 30, 0, 0));

    de.Editor()->setCursorPosition(3);
    QTest::keyClicks(de.Editor(), "45");   // 12/45/2001: no date, not written
    EXPECT_EQ(F("DOB").AsDateTime(), EncodeDateTime(2001, 12, 3, 10, 30, 0, 0));
    FocusOut(de.Editor());
    EXPECT_EQ(testsupport::ShownTexts(), QStringList{"'12/45/2001' is not a valid date"});
    EXPECT_EQ(de.Text(), "12/03/2001");
}

TEST_F(DBControls, CheckBoxReadsAndWritesItsStoredValues)
{
    TDBCheckBox text;
    text.Bind(Cds.get(), "ACTIVE");   // "T"/"F" by default for text
    TDBCheckBox number;
    number.Bind(Cds.get(), "FLAG");   // -1/0 by default for numbers
    TDBCheckBox yn;
    yn.Bind(Cds.get(), "ACTIVE");
    yn.SetValues("Y;T", "N;F");
    TDBCheckBox flag;
    flag.Bind(Cds.get(), "SIGNED");   // Boolean

    EXPECT_EQ(text.checkState(), Qt::Checked);
    EXPECT_EQ(number.checkState(), Qt::Checked);
    EXPECT_EQ(yn.checkState(), Qt::Checked);
    EXPECT_EQ(flag.checkState(), Qt::Checked);
    text.click();
    EXPECT_EQ(F("ACTIVE").AsString(), "F");
    number.click();
    EXPECT_EQ(F("FLAG").AsInteger(), 0);
    flag.click();
    EXPECT_FALSE(F("SIGNED").AsBoolean());
    yn.click();
    EXPECT_EQ(F("ACTIVE").AsString(), "Y");   // the first of the list is written
    EXPECT_EQ(text.checkState(), Qt::PartiallyChecked);   // "Y" is neither "T" nor "F"
    Cds->Post();

    Cds->SetRecNo(3);   // ACTIVE "X", FLAG 1
    EXPECT_EQ(text.checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(number.checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Cds->State(), dsBrowse);   // shown, not changed
    number.click();
    EXPECT_EQ(F("FLAG").AsInteger(), -1);
    Cds->Cancel();
    Cds->Last();   // NULLs
    EXPECT_EQ(text.checkState(), Qt::Unchecked);
    EXPECT_EQ(number.checkState(), Qt::Unchecked);
}

TEST_F(DBControls, LookupComboShowsTheTextAndStoresTheValue)
{
    TClientDataSet payers(Conn.get());
    Conn->ExecSQL("CREATE TABLE PAYER (PAYERPK INTEGER PRIMARY KEY, NAME VARCHAR(20))");
    Conn->ExecSQL("INSERT INTO PAYER VALUES (10, 'Medicare'), (20, 'Blue Shield'), (30, 'Self Pay')");
    payers.SetCommandText("SELECT PAYERPK, NAME FROM PAYER ORDER BY NAME");
    payers.Open();

    TDBLookupComboBox cb;
    cb.SetListSource(&payers, "PAYERPK", "NAME");
    cb.Bind(Cds.get(), "PAYER");
    EXPECT_EQ(cb.count(), 3);
    EXPECT_EQ(cb.currentText(), "Medicare");
    EXPECT_EQ(cb.KeyValue().toInt(), 10);

    cb.setFocus();
    QTest::keyClick(&cb, Qt::Key_Down);   // Self Pay
    EXPECT_EQ(F("PAYER").AsInteger(), 30);
    QTest::keyClick(&cb, Qt::Key_Delete);
    EXPECT_TRUE(F("PAYER").IsNull());
    EXPECT_EQ(cb.currentIndex(), -1);
    Cds->Post();

    Cds->Last();   // 99: no such payer
    EXPECT_EQ(cb.currentIndex(), -1);
    EXPECT_EQ(Cds->State(), dsBrowse);

    // Fixed items; a Required field is not cleared.
    TDBLookupComboBox city;
    city.AddItem("Austin, TX", "Austin");
    city.AddItem("Boston, MA", "Boston");
    city.Bind(Cds.get(), "CITY");
    EXPECT_EQ(city.currentText(), "Boston, MA");
    F("CITY").Required = true;
    QTest::keyClick(&city, Qt::Key_Delete);
    EXPECT_EQ(F("CITY").AsString(), "Boston");
    QTest::keyClick(&city, Qt::Key_Up);
    EXPECT_EQ(F("CITY").AsString(), "Austin");
}

TEST_F(DBControls, MaskEditDoesNotStoreTheLiterals)
{
    TDBMaskEdit ssn("999-99-9999");
    ssn.Bind(Cds.get(), "SSN");
    EXPECT_EQ(ssn.displayText(), "123-45-6789");
    Cds->Next();   // NULL
    EXPECT_EQ(ssn.displayText(), "___-__-____");
    ssn.setCursorPosition(0);
    QTest::keyClicks(&ssn, "55566");
    EXPECT_EQ(F("SSN").AsString(), "55566");
    QTest::keyClicks(&ssn, "7777");
    EXPECT_EQ(ssn.displayText(), "555-66-7777");
    EXPECT_EQ(F("SSN").AsString(), "555667777");
    ssn.selectAll();
    QTest::keyClick(&ssn, Qt::Key_Delete);
    EXPECT_TRUE(F("SSN").IsNull());
    Cds->Cancel();

    Cds->Next();   // stored with its literals
    EXPECT_EQ(ssn.displayText(), "987-65-4321");
    ssn.SetSaveLiterals(true);
    ssn.setCursorPosition(0);
    QTest::keyClicks(&ssn, "1");
    EXPECT_EQ(F("SSN").AsString(), "187-65-4321");

    EXPECT_EQ(StripMaskLiterals("(999) 000-0000;_", "(555) 123-45__"), "55512345");
    EXPECT_EQ(StripMaskLiterals(">AA\\-9", "AB-7"), "AB7");
}

TEST_F(DBControls, SetDataControlsReadOnlyReachesEveryControl)
{
    QWidget form;
    auto *ed = new TDBEdit(&form);
    auto *de = new TDBDateEdit(&form);
    auto *cb = new TDBLookupComboBox(&form);
    ed->Bind(Cds.get(), "LNAME");
    de->Bind(Cds.get(), "DOB");
    cb->Bind(Cds.get(), "PAYER");
    cb->AddItem("Ten", 10);
    cb->AddItem("Twenty", 20);
    SetDataControlsReadOnly(&form, true);
    EXPECT_TRUE(ed->isReadOnly());
    EXPECT_TRUE(de->Editor()->isReadOnly());
    QTest::keyClick(cb, Qt::Key_Down);
    EXPECT_EQ(F("PAYER").AsInteger(), 10);
    EXPECT_EQ(Cds->State(), dsBrowse);
}

TEST_F(DBControls, AReadOnlyWindowSaysSoAndShowsValuesAsTheGridDoes)
{
    QWidget form;
    form.setWindowTitle("Patient");
    auto *money = new TDBEdit(&form);
    auto *name = new TDBEdit(&form);
    Cds->Edit();
    F("BALANCE").SetAsCurrency(Currency(1150));
    Cds->Post();
    money->Bind(Cds.get(), "BALANCE");
    name->Bind(Cds.get(), "LNAME");
    F("LNAME").OnGetText = [](const TField &f) { return f.AsString().toUpper(); };
    // Editable: what can be typed back.
    EXPECT_EQ(money->text(), "1150.00");
    EXPECT_EQ(name->text(), "Smith");
    ShowReadOnly(&form);
    // Read-only: grouped, as the field presents itself, disabled, and the title tells why.
    EXPECT_EQ(money->text(), "1,150.00");
    EXPECT_EQ(name->text(), "SMITH");
    EXPECT_FALSE(money->isEnabled());
    form.show();
    EXPECT_EQ(form.windowTitle(), QString("Patient") + ReadOnlyTitleSuffix);
    form.hide();
    form.show();
    EXPECT_EQ(form.windowTitle(), QString("Patient") + ReadOnlyTitleSuffix);   // said once
}
