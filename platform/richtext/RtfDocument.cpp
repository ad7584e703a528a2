#include "RtfDocument.h"

#include <QColor>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <vector>

const char *const RtfNotRichTextText = "The file is not a rich-text (RTF) file.";
const char *const RtfTruncatedText = "The file ends before its last group closes; the part that could be read is shown.";
const char *const RtfTooDeepText = "The file nests its groups too deeply; the part before that is shown.";

namespace {

// Bullet paragraphs carry the conventional hanging indent of other writers on top of their own indents.
constexpr int BulletLeftTwips = 720;
constexpr int BulletFirstTwips = -360;
constexpr double DefaultPointSize = 12.0;

// Windows-1252 in its 0x80-0x9F range; the rest of the code page is Latin-1.
const char16_t Cp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QChar Cp1252(unsigned char c) { return c >= 0x80 && c < 0xA0 ? QChar(Cp1252High[c - 0x80]) : QChar(c); }

enum class TDest { Text, Skip, FontTable, ColorTable, BulletDef };

struct TGroup
{
    QTextCharFormat Char;
    TDest Dest = TDest::Text;
    int Uc = 1;
};

struct TPara
{
    Qt::Alignment Align = Qt::AlignLeft;
    int Left = 0, Right = 0, First = 0;   // twips
    bool Bullet = false;
};

// Destinations whose content is not text of the document.
bool SkippedDestination(const QByteArray &word)
{
    static const QList<QByteArray> words{
        "info", "stylesheet", "pict", "object", "header", "headerl", "headerr", "headerf", "footer", "footerl",
        "footerr", "footerf", "footnote", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator",
        "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "pntext", "pntxtb", "pntxta", "listtext", "filetbl",
        "private", "fldinst", "bkmkstart", "bkmkend", "annotation", "atnid", "atnauthor", "comment", "txe", "xe",
        "tc", "shp", "shpinst", "nonshppict", "blipuid", "mmathPr", "pgdsctbl", "template", "userprops", "docvar"};
    return words.contains(word);
}

class TRtfReader
{
public:
    TRtfReader(const QByteArray &data, QTextDocument &doc) : FData(data), FDoc(doc), FCursor(&doc) {}

    TRtfReadResult Read()
    {
        FDoc.clear();
        FCursor = QTextCursor(&FDoc);
        FStack.push_back(TGroup{PlainFormat(), TDest::Text, 1});
        TRtfReadResult result;
        int depth = 0;
        bool started = false;
        while (FPos < FData.size()) {
            const char c = FData[FPos];
            if (c == '{') {
                ++FPos;
                Flush();
                FSkipChars = 0;
                if (depth >= MaxRtfGroupDepth) {
                    result = {false, RtfTooDeepText};
                    break;
                }
                ++depth;
                started = true;
                FStack.push_back(FStack.back());
                FGroupStart = true;
            } else if (c == '}') {
                ++FPos;
                Flush();
                FSkipChars = 0;
                LeaveGroup();
                if (--depth <= 0) break;   // the document's group closed; anything after it is not read
            } else if (c == '\\') {
                ++FPos;
                ControlItem();
            } else {
                ++FPos;
                FGroupStart = false;
                if (c == '\r' || c == '\n') continue;
                if (c == '\t') Character(QChar('\t'));
                else if (static_cast<unsigned char>(c) >= 0x20) Character(Cp1252(static_cast<unsigned char>(c)));
            }
        }
        Flush();
        if (result.Complete && (depth > 0 || !started)) result = {false, RtfTruncatedText};
        EndParagraph(false);
        return result;
    }

private:
    TGroup &Top() { return FStack.back(); }

    QTextCharFormat PlainFormat() const
    {
        QTextCharFormat f;
        const QString family = FFonts.value(FDefaultFont);
        if (!family.isEmpty()) f.setFontFamilies(QStringList{family});
        f.setFontPointSize(DefaultPointSize);
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontUnderline(false);
        return f;
    }

    void LeaveGroup()
    {
        if (Top().Dest == TDest::FontTable) CommitFontName();
        if (FStack.size() > 1) FStack.pop_back();
    }

    // Reads a number after a control word: at most ten digits count, the value is clamped.
    bool Number(int &value)
    {
        bool negative = false;
        qsizetype p = FPos;
        if (p < FData.size() && FData[p] == '-') {
            negative = true;
            ++p;
        }
        if (p >= FData.size() || FData[p] < '0' || FData[p] > '9') return false;
        long long v = 0;
        int digits = 0;
        while (p < FData.size() && FData[p] >= '0' && FData[p] <= '9') {
            if (digits++ < 10) v = v * 10 + (FData[p] - '0');
            ++p;
        }
        FPos = p;
        v = std::min<long long>(v, 2147483647LL);
        value = int(negative ? -v : v);
        return true;
    }

    void ControlItem()
    {
        struct TEnd
        {
            TRtfReader &R;
            ~TEnd() { R.FGroupStart = R.FStarred; }
        } end{*this};
        if (FPos >= FData.size()) return;
        const char c = FData[FPos];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            ++FPos;
            ControlSymbol(c);
            return;
        }
        QByteArray word;
        while (FPos < FData.size() && ((FData[FPos] >= 'a' && FData[FPos] <= 'z') || (FData[FPos] >= 'A' && FData[FPos] <= 'Z'))) {
            if (word.size() < 32) word += FData[FPos];
            ++FPos;
        }
        int param = 0;
        const bool hasParam = Number(param);
        if (FPos < FData.size() && FData[FPos] == ' ') ++FPos;
        ControlWord(word, hasParam, param);
    }

    void ControlSymbol(char c)
    {
        switch (c) {
        case '\\': case '{': case '}': Character(QChar(c)); break;
        case '~': Character(QChar(0x00A0)); break;
        case '_': Character(QChar(0x2011)); break;
        case '-': break;   // an optional hyphen
        case '\r': case '\n': Paragraph(); break;
        case '*':
            FStarred = true;
            return;   // the group still starts with the destination word that follows
        case '\'': {
            if (FPos + 2 <= FData.size()) {
                bool ok = false;
                const int v = FData.mid(FPos, 2).toInt(&ok, 16);
                FPos += 2;
                if (ok) Character(Cp1252(static_cast<unsigned char>(v)));
            } else {
                FPos = FData.size();
            }
            break;
        }
        default: break;
        }
        FStarred = false;
    }

    void ControlWord(const QByteArray &w, bool hasParam, int p)
    {
        const bool starred = FStarred;
        FStarred = false;
        const bool groupStart = FGroupStart;
        TGroup &g = Top();
        if (w == "bin") {   // raw bytes follow: skip them whatever the destination
            FPos = std::min<qsizetype>(FData.size(), FPos + std::max(0, p));
            return;
        }
        if (g.Dest == TDest::Skip) return;
        if (FSkipChars > 0 && g.Dest == TDest::Text) {
            --FSkipChars;   // a control word stands for one of the characters after \u
            return;
        }
        if (groupStart && (w == "fonttbl")) { Flush(); g.Dest = TDest::FontTable; return; }
        if (groupStart && (w == "colortbl")) { Flush(); g.Dest = TDest::ColorTable; return; }
        if (groupStart && w == "pn") { g.Dest = TDest::BulletDef; return; }
        if (SkippedDestination(w) || (starred && groupStart)) {
            Flush();
            g.Dest = TDest::Skip;
            return;
        }
        if (g.Dest == TDest::FontTable) {
            if (w == "f") {
                CommitFontName();
                FFontIndex = std::clamp(p, 0, 1 << 20);
            }
            return;
        }
        if (g.Dest == TDest::ColorTable) {
            const int v = std::clamp(p, 0, 255);
            if (w == "red") FRed = v, FColorSet = true;
            else if (w == "green") FGreen = v, FColorSet = true;
            else if (w == "blue") FBlue = v, FColorSet = true;
            return;
        }
        if (g.Dest == TDest::BulletDef) {
            if (w == "pnlvlblt") FPara.Bullet = true;
            return;
        }
        const bool on = !hasParam || p != 0;
        QTextCharFormat &f = g.Char;
        if (w == "par" || w == "sect" || w == "page" || w == "row") { Paragraph(); return; }
        if (w == "line") { Character(QChar::LineSeparator); return; }
        if (w == "tab" || w == "cell") { Character(QChar('\t')); return; }
        if (w == "emdash") { Character(QChar(0x2014)); return; }
        if (w == "endash") { Character(QChar(0x2013)); return; }
        if (w == "bullet") { Character(QChar(0x2022)); return; }
        if (w == "lquote") { Character(QChar(0x2018)); return; }
        if (w == "rquote") { Character(QChar(0x2019)); return; }
        if (w == "ldblquote") { Character(QChar(0x201C)); return; }
        if (w == "rdblquote") { Character(QChar(0x201D)); return; }
        if (w == "emspace" || w == "enspace" || w == "qmspace") { Character(QChar(' ')); return; }
        if (w == "u") {
            int v = std::clamp(p, -32768, 65535);
            if (v < 0) v += 65536;
            Character(QChar(char16_t(v)));
            FSkipChars = g.Uc;
            return;
        }
        Flush();
        if (w == "uc") g.Uc = std::clamp(p, 0, 10);
        else if (w == "deff") FDefaultFont = std::clamp(p, 0, 1 << 20);
        else if (w == "plain") f = PlainFormat();
        else if (w == "b") f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (w == "i") f.setFontItalic(on);
        else if (w == "ulnone") f.setFontUnderline(false);
        else if (w.startsWith("ul") && w != "ulc") f.setFontUnderline(w == "ul" ? on : true);
        else if (w == "f") {
            const QString family = FFonts.value(std::clamp(p, 0, 1 << 20));
            if (!family.isEmpty()) f.setFontFamilies(QStringList{family});
        } else if (w == "fs") f.setFontPointSize(std::clamp(hasParam ? p : 24, 2, 3276) / 2.0);
        else if (w == "cf") {
            if (p > 0 && p < int(FColors.size()) && FColors[p].isValid()) f.setForeground(FColors[p]);
            else f.clearForeground();
        } else if (w == "pard") FPara = TPara();
        else if (w == "ql") FPara.Align = Qt::AlignLeft;
        else if (w == "qc") FPara.Align = Qt::AlignHCenter;
        else if (w == "qr") FPara.Align = Qt::AlignRight;
        else if (w == "qj") FPara.Align = Qt::AlignJustify;
        else if (w == "li") FPara.Left = std::clamp(p, -31680, 31680);
        else if (w == "ri") FPara.Right = std::clamp(p, -31680, 31680);
        else if (w == "fi") FPara.First = std::clamp(p, -31680, 31680);
        else if (w == "ls") FPara.Bullet = true;
    }

    void CommitFontName()
    {
        const QString name = FFontName.trimmed();
        if (FFontIndex >= 0 && !name.isEmpty() && !FFonts.contains(FFontIndex)) FFonts.insert(FFontIndex, name);
        FFontName.clear();
    }

    void Character(QChar c)
    {
        TGroup &g = Top();
        if (g.Dest == TDest::Skip || g.Dest == TDest::BulletDef) return;
        if (FSkipChars > 0 && g.Dest == TDest::Text) {
            --FSkipChars;
            return;
        }
        if (g.Dest == TDest::FontTable) {
            if (c == ';') {
                CommitFontName();
                FFontIndex = -1;
            } else if (FFontName.size() < 256) {
                FFontName += c;
            }
            return;
        }
        if (g.Dest == TDest::ColorTable) {
            if (c == ';') {
                FColors.push_back(FColorSet ? QColor(FRed, FGreen, FBlue) : QColor());
                FRed = FGreen = FBlue = 0;
                FColorSet = false;
            }
            return;
        }
        if (!FPending.isEmpty() && FPendingFormat != g.Char) Flush();
        if (FPending.isEmpty()) FPendingFormat = g.Char;
        FPending += c;
    }

    void Flush()
    {
        if (FPending.isEmpty()) return;
        FCursor.insertText(FPending, FPendingFormat);
        FPending.clear();
    }

    void Paragraph()
    {
        if (Top().Dest != TDest::Text) return;
        Flush();
        EndParagraph(true);
    }

    void EndParagraph(bool more)
    {
        QTextBlockFormat b;
        b.setAlignment(FPara.Align);
        const int left = FPara.Bullet ? FPara.Left - BulletLeftTwips : FPara.Left;
        const int first = FPara.Bullet ? FPara.First - BulletFirstTwips : FPara.First;
        b.setLeftMargin(left / 20.0);
        b.setRightMargin(FPara.Right / 20.0);
        b.setTextIndent(first / 20.0);
        FCursor.setBlockFormat(b);
        if (FPara.Bullet) {
            if (FList) FList->add(FCursor.block());
            else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                FList = FCursor.createList(lf);
            }
        } else {
            FList = nullptr;
        }
        if (more) FCursor.insertBlock(QTextBlockFormat(), Top().Char);
    }

    const QByteArray &FData;
    QTextDocument &FDoc;
    QTextCursor FCursor;
    qsizetype FPos = 0;
    std::vector<TGroup> FStack;
    TPara FPara;
    QTextList *FList = nullptr;
    bool FStarred = false;
    bool FGroupStart = false;
    int FSkipChars = 0;
    QString FPending;
    QTextCharFormat FPendingFormat;
    QHash<int, QString> FFonts;
    int FDefaultFont = 0;
    int FFontIndex = -1;
    QString FFontName;
    std::vector<QColor> FColors;   // the colour table; an entry without values is the automatic colour
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorSet = false;
};

QByteArray Escaped(const QString &text)
{
    QByteArray out;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') out += '\\', out += char(u);
        else if (u == '\t') out += "\\tab ";
        else if (u == 0x2028 || u == 0x2029 || u == '\n') out += "\\line ";
        else if (u == 0x00A0) out += "\\~";
        else if (u == QChar::ObjectReplacementCharacter) continue;
        else if (u >= 0x20 && u < 0x7F) out += char(u);
        else if (u < 0x20) continue;
        else out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
    }
    return out;
}

QString FamilyOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() || families.front().isEmpty() ? doc.defaultFont().family() : families.front();
}

double PointSizeOf(const QTextCharFormat &f, const QTextDocument &doc)
{
    if (f.fontPointSize() > 0) return f.fontPointSize();
    return doc.defaultFont().pointSizeF() > 0 ? doc.defaultFont().pointSizeF() : DefaultPointSize;
}

} // namespace

bool LooksLikeRtf(const QByteArray &AData)
{
    qsizetype p = 0;
    while (p < AData.size() && (AData[p] == ' ' || AData[p] == '\r' || AData[p] == '\n' || AData[p] == '\t')) ++p;
    return AData.mid(p, 5) == "{\\rtf";
}

TRtfReadResult ReadRtf(const QByteArray &AData, QTextDocument &ADocument)
{
    if (!LooksLikeRtf(AData)) throw ERtfError(RtfNotRichTextText);
    TRtfReader reader(AData, ADocument);
    return reader.Read();
}

QByteArray WriteRtf(const QTextDocument &ADocument)
{
    QStringList fonts;
    QList<QRgb> colors;
    for (QTextBlock b = ADocument.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            const QString family = FamilyOf(f, ADocument);
            if (!fonts.contains(family)) fonts << family;
            if (f.foreground().style() != Qt::NoBrush && !colors.contains(f.foreground().color().rgb()))
                colors << f.foreground().color().rgb();
        }
    if (fonts.isEmpty()) fonts << ADocument.defaultFont().family();

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil " + Escaped(QString(fonts[i]).remove(';')) + ";}";
    out += "}\n";
    if (!colors.isEmpty()) {
        out += "{\\colortbl;";
        for (const QRgb c : colors)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                   QByteArray::number(qBlue(c)) + ';';
        out += "}\n";
    }
    for (QTextBlock b = ADocument.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const bool bullet = b.textList() != nullptr;
        out += "\\pard";
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter) out += "\\qc";
        else if (a & Qt::AlignJustify) out += "\\qj";
        else if (a & Qt::AlignRight) out += "\\qr";
        const int left = qRound(bf.leftMargin() * 20) + (bullet ? BulletLeftTwips : 0);
        const int first = qRound(bf.textIndent() * 20) + (bullet ? BulletFirstTwips : 0);
        const int right = qRound(bf.rightMargin() * 20);
        if (left) out += "\\li" + QByteArray::number(left);
        if (right) out += "\\ri" + QByteArray::number(right);
        if (first) out += "\\fi" + QByteArray::number(first);
        if (bullet) out += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'B7}}{\\pntext\\'B7\\tab}";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            out += "\\plain\\f" + QByteArray::number(fonts.indexOf(FamilyOf(f, ADocument))) + "\\fs" +
                   QByteArray::number(qRound(PointSizeOf(f, ADocument) * 2));
            if (f.fontWeight() >= QFont::DemiBold) out += "\\b";
            if (f.fontItalic()) out += "\\i";
            if (f.fontUnderline()) out += "\\ul";
            if (f.foreground().style() != Qt::NoBrush)
                out += "\\cf" + QByteArray::number(colors.indexOf(f.foreground().color().rgb()) + 1);
            out += ' ' + Escaped(frag.text());
        }
        if (b.next().isValid()) out += "\\par\n";
    }
    out += "}\n";
    return out;
}
