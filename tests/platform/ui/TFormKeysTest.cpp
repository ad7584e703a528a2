#include "TDBGrid.h"
#include "TFormKeys.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TForm
{
    QWidget Form;
    QLineEdit *Edit = new QLineEdit(&Form);
    QPlainTextEdit *Memo = new QPlainTextEdit(&Form);
    TDBGrid *Grid = new TDBGrid(&Form);
    QPushButton *OK = new QPushButton("&OK", &Form);
    QPushButton *Cancel = new QPushButton("&Cancel", &Form);
    QPushButton *New = new QPushButton("&New", &Form);
    QPushButton *Delete = new QPushButton("&Delete", &Form);
    QStringList Clicked;
    TFormKeys *Keys = new TFormKeys(&Form);

    TForm()
    {
        for (QPushButton *b : {OK, Cancel, New, Delete})
            QObject::connect(b, &QPushButton::clicked, [this, b] { Clicked << b->text(); });
        Keys->Bind(Qt::Key_Return, OK);
        Keys->Bind(Qt::Key_Escape, Cancel);
        Keys->Bind(Qt::Key_Insert, New, TFormKeys::WhileShown(New));
        Keys->Bind(Qt::Key_Delete, Delete);
        Grid->SetColumns({"Code"});
        Grid->AddRow({"A"});
    }
};

} // namespace

TEST(FormKeys, KeysClickTheirButtonsWhateverControlHasTheFocus)
{
    TForm f;
    QTest::keyClick(f.Edit, Qt::Key_Return);
    QTest::keyClick(f.Grid, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(f.Memo, Qt::Key_Escape);
    QTest::keyClick(f.Grid, Qt::Key_Delete);
    QTest::keyClick(f.Grid, Qt::Key_Insert);
    EXPECT_EQ(f.Clicked, (QStringList{"&OK", "&OK", "&Cancel", "&Delete", "&New"}));

    f.Clicked.clear();
    f.New->hide();
    f.OK->setEnabled(false);
    QTest::keyClick(f.Grid, Qt::Key_Insert);   // New is not shown
    QTest::keyClick(f.Edit, Qt::Key_Return);   // OK is disabled
    QTest::keyClick(f.Edit, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(f.Edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(f.Clicked.isEmpty());

    QWidget other;   // another window's keys are not this form's
    auto *edit = new QLineEdit(&other);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(f.Clicked.isEmpty());
}

TEST(FormKeys, ControlsKeepTheKeysTheyNeed)
{
    TForm f;
    f.Memo->setPlainText("one");
    f.Memo->moveCursor(QTextCursor::End);
    QTest::keyClick(f.Memo, Qt::Key_Return);
    EXPECT_EQ(f.Memo->toPlainText(), "one\n");
    f.Edit->setText("abc");
    f.Edit->setCursorPosition(0);
    QTest::keyClick(f.Edit, Qt::Key_Delete);
    EXPECT_EQ(f.Edit->text(), "bc");
    QTest::keyClick(f.Cancel, Qt::Key_Return);   // a focused button takes Enter itself
    EXPECT_EQ(f.Clicked, QStringList{"&Cancel"});

    f.Clicked.clear();
    f.Edit->setReadOnly(true);
    QTest::keyClick(f.Edit, Qt::Key_Delete);     // nothing to edit: the form's Delete
    EXPECT_EQ(f.Clicked, QStringList{"&Delete"});

    // A cell being edited keeps Enter and Esc.
    f.Clicked.clear();
    f.Grid->SetEditable(true);
    f.Grid->edit(f.Grid->model()->index(0, 0));
    auto *editor = f.Grid->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(TFormKeys::ControlKeepsKey(editor, Qt::Key_Escape));
    EXPECT_TRUE(TFormKeys::ControlKeepsKey(editor, Qt::Key_Return));
    EXPECT_TRUE(TFormKeys::ControlKeepsKey(f.Grid, Qt::Key_F2));
    EXPECT_FALSE(TFormKeys::ControlKeepsKey(f.Grid, Qt::Key_Return));
}
