// RTF files of the rich-text editor: what is written reads back the same, hand-written files read as other
// writers mean them, and hostile files end in a message or their readable part.

#include "RtfDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>
#include <functional>

namespace {

QTextCharFormat Font(const QString &family, double size)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(size);
    return f;
}

struct TRoundTrip
{
    const char *Name;
    std::function<void(QTextCursor &)> Build;
    std::function<void(const QTextDocument &)> Check;
};

QTextCharFormat FormatAt(const QTextDocument &doc, int block, int fragment = 0)
{
    auto it = doc.findBlockByNumber(block).begin();
    for (int i = 0; i < fragment; ++i) ++it;
    return it.fragment().charFormat();
}

} // namespace

TEST(RtfDocumentTest, WrittenDocumentsReadBackTheSame)
{
    const std::vector<TRoundTrip> cases{
        {"plain text", [](QTextCursor &c) { c.insertText("Patient tolerated the procedure well.", Font("Arial", 12)); },
         [](const QTextDocument &d) { EXPECT_EQ(d.toPlainText(), "Patient tolerated the procedure well."); }},
        {"bold italic underline runs",
         [](QTextCursor &c) {
             QTextCharFormat b = Font("Arial", 12), i = b, u = b;
             b.setFontWeight(QFont::Bold);
             i.setFontItalic(true);
             u.setFontUnderline(true);
             c.insertText("bold ", b);
             c.insertText("italic ", i);
             c.insertText("under", u);
         },
         [](const QTextDocument &d) {
             EXPECT_EQ(FormatAt(d, 0, 0).fontWeight(), QFont::Bold);
             EXPECT_TRUE(FormatAt(d, 0, 1).fontItalic());
             EXPECT_FALSE(FormatAt(d, 0, 1).fontWeight() == QFont::Bold);
             EXPECT_TRUE(FormatAt(d, 0, 2).fontUnderline());
         }},
        {"fonts, sizes and colours",
         [](QTextCursor &c) {
             QTextCharFormat red = Font("Times New Roman", 18);
             red.setForeground(QColor(200, 10, 20));
             c.insertText("Big red ", red);
             c.insertText("small", Font("Courier New", 8.5));
         },
         [](const QTextDocument &d) {
             EXPECT_EQ(FormatAt(d, 0, 0).fontFamilies().toStringList().value(0), "Times New Roman");
             EXPECT_EQ(FormatAt(d, 0, 0).fontPointSize(), 18);
             EXPECT_EQ(FormatAt(d, 0, 0).foreground().color(), QColor(200, 10, 20));
             EXPECT_EQ(FormatAt(d, 0, 1).fontPointSize(), 8.5);
             EXPECT_EQ(FormatAt(d, 0, 1).foreground().style(), Qt::NoBrush);
         }},
        {"alignment and indents",
         [](QTextCursor &c) {
             QTextBlockFormat centred;
             centred.setAlignment(Qt::AlignHCenter);
             c.setBlockFormat(centred);
             c.insertText("OPERATIVE REPORT", Font("Arial", 14));
             QTextBlockFormat indented;
             indented.setAlignment(Qt::AlignRight);
             indented.setLeftMargin(36);
             indented.setRightMargin(18);
             indented.setTextIndent(-9);
             c.insertBlock(indented);
             c.insertText("Indented", Font("Arial", 12));
         },
         [](const QTextDocument &d) {
             EXPECT_EQ(d.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
             const QTextBlockFormat f = d.findBlockByNumber(1).blockFormat();
             EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
             EXPECT_EQ(f.leftMargin(), 36);
             EXPECT_EQ(f.rightMargin(), 18);
             EXPECT_EQ(f.textIndent(), -9);
         }},
        {"bullets between paragraphs",
         [](QTextCursor &c) {
             c.insertText("Plan:", Font("Arial", 12));
             c.insertBlock();
             QTextListFormat lf;
             lf.setStyle(QTextListFormat::ListDisc);
             c.createList(lf);
             c.insertText("Ancef 2 g IV", Font("Arial", 12));
             c.insertBlock();
             c.insertText("NPO after midnight", Font("Arial", 12));
             c.insertBlock(QTextBlockFormat());
             c.insertText("Signed", Font("Arial", 12));
         },
         [](const QTextDocument &d) {
             ASSERT_EQ(d.blockCount(), 4);
             EXPECT_FALSE(d.findBlockByNumber(0).textList());
             ASSERT_TRUE(d.findBlockByNumber(1).textList());
             EXPECT_EQ(d.findBlockByNumber(1).textList(), d.findBlockByNumber(2).textList());
             EXPECT_FALSE(d.findBlockByNumber(3).textList());
             EXPECT_EQ(d.findBlockByNumber(1).text(), "Ancef 2 g IV");
         }},
        {"tabs, line breaks, braces and Unicode",
         [](QTextCursor &c) {
             c.insertText(QString::fromUtf8("a\tb {c} \\ d\u2028Ünïcødé — 漢字 😀"), Font("Arial", 12));
         },
         [](const QTextDocument &d) {
             EXPECT_EQ(d.firstBlock().text(), QString::fromUtf8("a\tb {c} \\ d\u2028Ünïcødé — 漢字 😀"));
         }},
        {"empty paragraphs", [](QTextCursor &c) { c.insertBlock(); c.insertBlock(); },
         [](const QTextDocument &d) { EXPECT_EQ(d.blockCount(), 3); }},
    };
    for (const TRoundTrip &t : cases) {
        SCOPED_TRACE(t.Name);
        QTextDocument original;
        QTextCursor cursor(&original);
        t.Build(cursor);
        const QByteArray rtf = WriteRtf(original);
        for (const char ch : rtf) ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "RTF is 7-bit text";
        QTextDocument read;
        const TRtfReadResult result = ReadRtf(rtf, read);
        EXPECT_TRUE(result.Complete) << result.Message.toStdString();
        EXPECT_EQ(read.toPlainText(), original.toPlainText());
        t.Check(read);
        EXPECT_EQ(QString::fromLatin1(WriteRtf(read)), QString::fromLatin1(rtf));
    }
}

TEST(RtfDocumentTest, HandWrittenFilesReadAsTheirWritersMeantThem)
{
    struct TCase
    {
        const char *Name;
        QByteArray Rtf;
        QString Text;
        std::function<void(const QTextDocument &)> Check;
    };
    const std::vector<TCase> cases{
        {"nested groups keep their own formatting",
         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman{\\*\\panose 02020603}Times New Roman;}}"
         "\\f0\\fs20 Outer {\\b bold {\\i both} bold} plain {\\f1 times}}",
         "Outer bold both bold plain times",
         [](const QTextDocument &d) {
             const QTextBlock b = d.firstBlock();
             QStringList styled;
             for (auto it = b.begin(); !it.atEnd(); ++it) {
                 const QTextCharFormat f = it.fragment().charFormat();
                 styled << QString("%1:%2%3%4").arg(it.fragment().text().trimmed())
                               .arg(f.fontWeight() == QFont::Bold ? "b" : "")
                               .arg(f.fontItalic() ? "i" : "")
                               .arg(f.fontFamilies().toStringList().value(0));
             }
             EXPECT_EQ(styled, (QStringList{"Outer:Arial", "bold:bArial", "both:biArial", "bold:bArial",
                                            "plain:Arial", "times:Times New Roman"}));
             EXPECT_EQ(FormatAt(d, 0).fontPointSize(), 10);
         }},
        {"\\u escapes with their fallbacks", "{\\rtf1\\uc1 caf\\u233?\\'e9 \\uc2\\u8364\\'80\\'80 \\uc1\\u-10179?\\u-8704?}",
         QString::fromUtf8("café\u00e9 € 😀"), {}},
        {"hex escapes are Windows-1252", "{\\rtf1 \\'93quoted\\'94 \\'b0C}", QString::fromUtf8("“quoted” °C"), {}},
        {"unknown destinations are skipped",
         "{\\rtf1{\\info{\\title Secret}{\\author Nobody}}{\\*\\generator Writer 1.0;}{\\*\\unknownthing {deep} text}"
         "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} end{\\pict\\pngblip 89504e47}}",
         QString("link end") + QChar::ObjectReplacementCharacter, {}},   // the broken picture is kept as its bytes
        {"paragraphs, tabs and Word list paragraphs",
         "{\\rtf1\\pard\\qc Title\\par\\pard\\ls1\\li720\\fi-360{\\listtext\\'b7\\tab}one\\par\\pard a\\tab b\\line c}",
         QString("Title\none\na\tb\nc"),
         [](const QTextDocument &d) {
             EXPECT_EQ(d.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
             EXPECT_TRUE(d.findBlockByNumber(1).textList());
             EXPECT_FALSE(d.findBlockByNumber(2).textList());
         }},
        {"colour table with an automatic first entry",
         "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf2 blue\\cf0 auto\\cf9 none}",
         "blueautonone",
         [](const QTextDocument &d) {
             EXPECT_EQ(FormatAt(d, 0, 0).foreground().color(), QColor(0, 0, 255));
             EXPECT_EQ(FormatAt(d, 0, 1).foreground().style(), Qt::NoBrush);
         }},
        {"raw binary data is skipped by its length", "{\\rtf1 a{\\*\\blob\\bin4 }}{x}b}", "ab", {}},
    };
    for (const TCase &t : cases) {
        SCOPED_TRACE(t.Name);
        QTextDocument doc;
        const TRtfReadResult r = ReadRtf(t.Rtf, doc);
        EXPECT_TRUE(r.Complete) << r.Message.toStdString();
        EXPECT_EQ(doc.toPlainText(), t.Text);
        if (t.Check) t.Check(doc);
    }
}

TEST(RtfDocumentTest, HostileFilesGiveAMessageOrTheirReadablePart)
{
    struct TCase
    {
        const char *Name;
        QByteArray Rtf;
        int Complete;   // 1 complete, 0 cut short, -1 either
        QString Message;
        QString Text;   // what must be read (a prefix check when the file is incomplete)
    };
    QByteArray deep = "{\\rtf1 top";
    for (int i = 0; i < 100000; ++i) deep += '{';
    deep += "lost";
    QByteArray junk;
    for (int i = 0; i < 4096; ++i) junk += char((i * 7919 + 13) % 256);
    const std::vector<TCase> cases{
        {"truncated in the middle of a group", "{\\rtf1 Pre-op note {\\b sealed", 0, RtfTruncatedText, "Pre-op note sealed"},
        {"truncated in a control word", "{\\rtf1 text\\fs2", 0, RtfTruncatedText, "text"},
        {"truncated in a hex escape", "{\\rtf1 text\\'9", 0, RtfTruncatedText, "text"},
        {"deep nesting is cut", deep, 0, RtfTooDeepText, "top"},
        {"huge numbers are clamped", "{\\rtf1\\fs999999999999999999999\\li-99999999999999 \\uc99999999999 x\\u99999999999?y}",
         1, "", "x"},
        {"a \\bin longer than the file", "{\\rtf1 a\\bin999999999999 rest}", 0, RtfTruncatedText, "a"},
        {"binary junk after the header", "{\\rtf1 " + junk + "}", -1, "", ""},
        {"only the header", "{\\rtf", 0, RtfTruncatedText, ""},
    };
    for (const TCase &t : cases) {
        SCOPED_TRACE(t.Name);
        QTextDocument doc;
        const TRtfReadResult r = ReadRtf(t.Rtf, doc);
        if (t.Complete >= 0) {
            EXPECT_EQ(r.Complete, t.Complete == 1);
            EXPECT_EQ(r.Message, t.Message);
        }
        EXPECT_TRUE(doc.toPlainText().startsWith(t.Text)) << doc.toPlainText().toStdString();
        WriteRtf(doc);
    }
    QTextDocument doc;
    for (const QByteArray &notRtf : {QByteArray(), QByteArray("PK\x03\x04 zip"), junk, QByteArray("{\\rtx1 hi}")})
        EXPECT_THROW(ReadRtf(notRtf, doc), ERtfError);
    try {
        ReadRtf("plain words", doc);
    } catch (const ERtfError &e) {
        EXPECT_STREQ(e.what(), RtfNotRichTextText);
    }
}
