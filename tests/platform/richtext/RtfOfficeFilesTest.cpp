// RTF from word processors: what their files say is read, and our copy of it reads the same.

#include "RtfDocument.h"
#include "TestSupport.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const QString Files = VELMORA_OFFICE_FILES;

QByteArray FileBytes(const QString &AName)
{
    QFile f(Files + "/" + AName);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << AName.toStdString();
    return f.readAll();
}

// The document as lines of runs: "text" with marks for what Qt keeps of the run.
QStringList Runs(const QTextDocument &ADoc)
{
    QStringList out;
    for (QTextBlock b = ADoc.begin(); b.isValid(); b = b.next()) {
        QString line;
        if (b.textList()) line += "[" + b.textList()->itemText(b) + "]";
        if (QTextCursor(b).currentTable()) line += "[cell]";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QString run = it.fragment().text();
            if (f.objectType() == RtfHiddenObject) run = "{hidden:" + f.property(RtfHiddenText).toString() + "}";
            else if (f.isImageFormat()) run = "{picture:" + f.property(RtfPictureKind).toString() + "}";
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) run = "^" + run;
            if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) run = "_" + run;
            if (f.fontStrikeOut()) run = "~" + run + "~";
            if (f.background().style() != Qt::NoBrush) run = "=" + run + "=";
            line += run;
        }
        out << line;
    }
    return out;
}

void ExpectLines(const QStringList &AHave, const QStringList &AWant)
{
    for (const QString &w : AWant) EXPECT_TRUE(AHave.contains(w)) << w.toStdString() << "\nin\n" << AHave.join('\n').toStdString();
}

QTextTable *FirstTable(const QTextDocument &ADoc)
{
    for (QTextBlock b = ADoc.begin(); b.isValid(); b = b.next())
        if (QTextTable *t = QTextCursor(b).currentTable()) return t;
    return nullptr;
}

void ExpectTable(const QTextDocument &ADoc)
{
    QTextTable *t = FirstTable(ADoc);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rows(), 2);
    EXPECT_EQ(t->columns(), 2);
    const auto text = [&](int r, int c) {
        QTextCursor c1 = t->cellAt(r, c).firstCursorPosition();
        c1.setPosition(t->cellAt(r, c).lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return c1.selectedText();
    };
    EXPECT_EQ(text(0, 0), "Drug");
    EXPECT_EQ(text(1, 1), "500 mg");
}

void ExpectPicture(const QTextDocument &ADoc)
{
    for (QTextBlock b = ADoc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                EXPECT_TRUE(f.property(RtfPictureData).toByteArray().startsWith("\x89PNG"));
                const QImage image = ADoc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
                EXPECT_EQ(image.size(), QSize(4, 3));
                EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(200, 30, 30));
                return;
            }
    ADD_FAILURE() << "no picture";
}

// Checks the file's document, then the document of our own copy of it.
void ReadAndRoundTrip(const QString &AName, const std::function<void(const QTextDocument &)> &ACheck)
{
    QTextDocument doc;
    const TRtfReadResult r = ReadRtf(FileBytes(AName), doc);
    EXPECT_TRUE(r.Complete) << r.Message.toStdString();
    EXPECT_EQ(r.NotKept, QString());
    {
        SCOPED_TRACE("as the program wrote it");
        ACheck(doc);
    }
    QTextDocument back;
    EXPECT_TRUE(ReadRtf(WriteRtf(doc), back).Complete);
    {
        SCOPED_TRACE("as we wrote it again");
        ACheck(back);
    }
    EXPECT_EQ(Runs(back).join('\n').toStdString(), Runs(doc).join('\n').toStdString());
}

} // namespace

TEST(RtfOfficeFiles, AWriterDocumentKeepsItsFormattingListsTableAndPicture)
{
    ReadAndRoundTrip("writer-lists-tables.rtf", [](const QTextDocument &doc) {
        const QStringList runs = Runs(doc);
        ExpectLines(runs, {"Leukocytes 10^3 cells/mm^3, H_2O and x^2.", "~wrong dose~ right dose",
                           "Shown {hidden:hidden note }after.", "=Allergy: penicillin= bold", "[1.]First step",
                           "[2.]Second step", "[a)]option alpha", "[b)]option beta", "Picture: {picture:pngblip}",
                           QString::fromUtf8("Пациент Łukasz Ελληνικά 日本")});
        EXPECT_FALSE(doc.toPlainText().contains("hidden note"));
        ExpectTable(doc);
        ExpectPicture(doc);
    });
}

TEST(RtfOfficeFiles, AnAbiWordDocumentKeepsItsFormattingListsTableAndPicture)
{
    ReadAndRoundTrip("abiword-formatting.rtf", [](const QTextDocument &doc) {
        ExpectLines(Runs(doc), {"Leukocytes 10^3 cells/mm^3, H_2O", "~wrong dose~ right dose", "[1.]First step",
                                "[2.]Second step", "[1.]option alpha", "Picture: {picture:pngblip}",
                                QString::fromUtf8("Пациент Łukasz Ελληνικά")});
        ExpectTable(doc);
        ExpectPicture(doc);
    });
}

TEST(RtfOfficeFiles, CodePagesAndFontCharacterSetsReadAsTheirCharacters)
{
    struct { const char *Name; QByteArray Rtf; const char *Text; } cases[] = {
        {"the file's code page", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'e0\\'f6\\'e8\\'e5\\'ed\\'f2}", "Пациент"},
        {"a Cyrillic font in a Western file",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}\\f0 caf\\'e9 {\\f1 \\'c4\\'e0}}", "café Да"},
        {"Central European", "{\\rtf1\\ansi\\ansicpg1250 \\'a3\\'f3d\\'9f}", "Łódź"},
        {"Greek", "{\\rtf1\\ansi\\ansicpg1253 \\'c1\\'e8\\'de\\'ed\\'e1}", "Αθήνα"},
        {"Turkish", "{\\rtf1\\ansi\\ansicpg1254 \\'dd\\'fe}", "İş"},
        {"Vietnamese", "{\\rtf1\\ansi\\ansicpg1258 Nguy\\'ea\\'de}", "Nguyê\u0303"},
        {"Thai", "{\\rtf1\\ansi\\ansicpg874 \\'a1\\'d2}", "กา"},
        {"Japanese in two bytes a character", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'93\\'fa\\'96\\'7b}", "日本"},
        {"Chinese", "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\'ce\\'c4}", "中文"},
        {"Korean", "{\\rtf1\\ansi\\ansicpg949 \\'c7\\'d1}", "한"},
        {"Traditional Chinese", "{\\rtf1\\ansi\\ansicpg950 \\'a4\\'a4}", "中"},
        {"\\u with its fallback in the code page", "{\\rtf1\\ansi\\ansicpg1251\\uc1 \\u1044\\'c4\\u1072\\'e0}", "Да"},
    };
    for (const auto &c : cases) {
        QTextDocument doc;
        ReadRtf(c.Rtf, doc);
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.Text)) << c.Name;
        QTextDocument back;
        ReadRtf(WriteRtf(doc), back);
        EXPECT_EQ(back.toPlainText(), QString::fromUtf8(c.Text)) << c.Name << " written again";
    }
}

TEST(RtfOfficeFiles, APictureQtCannotDrawIsAPlaceholderThatKeepsItsBytes)
{
    const QByteArray rtf = "{\\rtf1 before{\\pict\\emfblip\\picw100\\pich50\\picwgoal1440\\pichgoal720 01000000deadbeef}after"
                           "{\\*\\shppict{\\pict\\wmetafile8 0100090000}}{\\nonshppict{\\pict\\wmetafile8 ffff}}}";
    QTextDocument doc;
    ReadRtf(rtf, doc);
    EXPECT_EQ(Runs(doc), QStringList{"before{picture:emfblip}after{picture:wmetafile8}"});
    QTextCursor c(&doc);
    c.setPosition(7);
    const QTextImageFormat f = c.charFormat().toImageFormat();
    EXPECT_EQ(f.property(RtfPictureData).toByteArray().toHex(), "01000000deadbeef");
    EXPECT_EQ(f.width(), 96);   // an inch
    EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>().isNull());   // something to see
    const QByteArray written = WriteRtf(doc);
    EXPECT_TRUE(written.contains("\\emfblip")) << written.constData();
    EXPECT_TRUE(written.contains("01000000deadbeef"));
    EXPECT_TRUE(written.contains("\\wmetafile8"));
    EXPECT_FALSE(written.contains("ffff"));   // the alternative the file offered for old readers
}

TEST(RtfOfficeFiles, WhatCannotBeKeptIsSaidInOneLine)
{
    QTextDocument doc;
    const TRtfReadResult r = ReadRtf("{\\rtf1{\\header Clinic}Note{\\footnote one}{\\footnote two}"
                                     "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}{\\shp{\\*\\shpinst box}}"
                                     "\\trowd\\cellx100\\pard\\intbl\\itap2 inner\\nestcell\\pard end}", doc);
    EXPECT_TRUE(r.Complete);
    EXPECT_EQ(r.NotKept, "Not kept from the file: drawings, field codes (their results are kept), footnotes, "
                         "headers and footers, nested tables (their text is kept).");
    EXPECT_TRUE(doc.toPlainText().startsWith("Note1"));
    QTextDocument plain;
    EXPECT_EQ(ReadRtf("{\\rtf1 plain {\\v secret} text}", plain).NotKept, QString());
}

TEST(RtfOfficeFiles, TheWordProcessorReadsOurFileAsItsOwn)
{
    if (!testsupport::HasOfficeConverter()) GTEST_SKIP() << "skipped: no office converter (soffice) is installed";
    // Each program's file, written again by us: the word processor reads the same text, lists and table from
    // our copy as from the original.
    const auto text = [](const QString &AFile) {
        const QString txt = testsupport::OfficeConvert(AFile, "txt:Text (encoded):UTF8", "txt");
        QFile f(txt);
        EXPECT_TRUE(!txt.isEmpty() && f.open(QIODevice::ReadOnly)) << AFile.toStdString();
        QStringList lines;
        for (const QString &l : QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split('\n'))
            if (!l.trimmed().isEmpty()) lines << l.trimmed();
        return lines.join('\n').toStdString();
    };
    for (const QString name : {"writer-lists-tables.rtf", "abiword-formatting.rtf"}) {
        QTextDocument doc;
        ReadRtf(FileBytes(name), doc);
        const QString ours = testsupport::TempDir() + "/ours-" + name;
        QFile out(ours);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(WriteRtf(doc));
        out.close();
        const std::string original = text(Files + "/" + name);
        EXPECT_NE(original.find("option beta"), std::string::npos);
        EXPECT_EQ(text(ours), original) << name.toStdString();
    }
}
