#include "RtfDocument.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

const char *const RtfNotRichTextText = "The file is not a rich-text (RTF) file.";
const char *const RtfTruncatedText = "The file ends before its last group closes; the part that could be read is shown.";
const char *const RtfTooDeepText = "The file nests its groups too deeply; the part before that is shown.";
const char *const RtfNotKeptText = "Not kept from the file: %1.";

namespace {

// List paragraphs carry the conventional hanging indent of other writers on top of their own indents.
constexpr int BulletLeftTwips = 720;
constexpr int BulletFirstTwips = -360;
constexpr double DefaultPointSize = 12.0;
// A picture's bytes are kept up to this size; a larger one is left out and said so.
constexpr qsizetype MaxPictureBytes = 64 << 20;

// Windows-1252 in its 0x80-0x9F range; the rest of the code page is Latin-1.
const char16_t Cp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QChar Cp1252(unsigned char c) { return c >= 0x80 && c < 0xA0 ? QChar(Cp1252High[c - 0x80]) : QChar(c); }

// The code page of a font's character set; 0 for the file's own.
int CharsetCodePage(int ACharset)
{
    switch (ACharset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

QByteArray CodePageName(int ACodePage)
{
    switch (ACodePage) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 437: return "IBM437";
    case 850: return "IBM850";
    default: return "windows-" + QByteArray::number(ACodePage);
    }
}

enum class TDest {
    Text, Skip, FontTable, ColorTable, BulletDef, PnText, ListTable, LevelText, ListOverride, Picture
};

struct TGroup
{
    QTextCharFormat Char;
    TDest Dest = TDest::Text;
    int Uc = 1;
    int Font = -1;
    bool Hidden = false;
    bool PnAfter = false;   // in \pntxta: the text after the number
    // Whether the paragraph was in a table when the group opened: paragraph properties end with their group.
    bool InTable = false;
    int Nesting = 1;
};

// How a list numbers its items.
struct TListStyle
{
    QTextListFormat::Style Style = QTextListFormat::ListDisc;
    int Start = 1;
    QString Prefix, Suffix = ".";
    bool operator==(const TListStyle &) const = default;
};

QTextListFormat::Style StyleOfNfc(int ANfc)
{
    switch (ANfc) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    default: return QTextListFormat::ListDisc;
    }
}

struct TListDef
{
    int Id = 0;
    std::vector<TListStyle> Levels;
    QByteArray LevelText;   // of the level being read
};

struct TPara
{
    Qt::Alignment Align = Qt::AlignLeft;
    int Left = 0, Right = 0, First = 0;   // twips
    bool Pn = false;                      // numbered or bulleted the old way
    TListStyle PnStyle;
    int Ls = 0, Level = 0;                // numbered through the list table
    bool InTable = false;
    int Nesting = 1;
};

struct TPicture
{
    QByteArray Kind;
    QByteArray Hex, Bytes;
    int W = 0, H = 0, GoalW = 0, GoalH = 0, ScaleX = 100, ScaleY = 100;
};

// Destinations whose content is not text of the document, and what the user is told of it.
const QHash<QByteArray, QString> &SkippedDestinations()
{
    static const QHash<QByteArray, QString> words{
        {"info", {}}, {"stylesheet", {}}, {"object", "embedded objects"}, {"header", "headers and footers"},
        {"headerl", "headers and footers"}, {"headerr", "headers and footers"}, {"headerf", "headers and footers"},
        {"footer", "headers and footers"}, {"footerl", "headers and footers"}, {"footerr", "headers and footers"},
        {"footerf", "headers and footers"}, {"footnote", "footnotes"}, {"revtbl", {}}, {"rsidtbl", {}},
        {"generator", {}}, {"xmlnstbl", {}}, {"themedata", {}}, {"colorschememapping", {}}, {"latentstyles", {}},
        {"datastore", {}}, {"pntext", {}}, {"listtext", {}}, {"filetbl", {}}, {"private", {}},
        {"fldinst", "field codes (their results are kept)"}, {"bkmkstart", {}}, {"bkmkend", {}},
        {"annotation", "comments"}, {"atnid", {}}, {"atnauthor", {}}, {"comment", "comments"}, {"txe", {}}, {"xe", {}},
        {"tc", {}}, {"shp", "drawings"}, {"shpinst", "drawings"}, {"do", "drawings"}, {"nonshppict", {}},
        {"blipuid", {}}, {"mmathPr", {}}, {"pgdsctbl", {}}, {"template", {}}, {"userprops", {}}, {"docvar", {}},
        {"levelnumbers", {}}, {"listname", {}}, {"listpicture", "list pictures"}, {"picprop", {}},
        {"nesttableprops", {}}, {"nonesttables", {}}, {"ftnsep", {}}, {"ftnsepc", {}}, {"ftncn", {}},
        {"aftnsep", {}}, {"aftnsepc", {}}, {"aftncn", {}}, {"fontemb", {}}, {"fontfile", {}}, {"panose", {}},
        {"falt", {}}, {"rdf", {}}, {"pgdsc", {}}};
    return words;
}

class TRtfReader
{
public:
    TRtfReader(const QByteArray &data, QTextDocument &doc) : FData(data), FDoc(doc), FCursor(&doc) {}

    TRtfReadResult Read()
    {
        FDoc.clear();
        FCursor = QTextCursor(&FDoc);
        FStack.push_back(TGroup{PlainFormat(), TDest::Text, 1, -1, false, false});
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
                    result = {false, RtfTooDeepText, {}};
                    break;
                }
                ++depth;
                started = true;
                FStack.push_back(FStack.back());
                FStack.back().InTable = FPara.InTable;
                FStack.back().Nesting = FPara.Nesting;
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
                if (Top().Dest == TDest::Picture) {
                    if (FPicture && FPicture->Hex.size() < 2 * MaxPictureBytes && std::isxdigit(static_cast<unsigned char>(c))) FPicture->Hex += c;
                    continue;
                }
                if (c == '\t') Character(QChar('\t'));
                else if (static_cast<unsigned char>(c) >= 0x80) Byte(static_cast<unsigned char>(c));
                else if (static_cast<unsigned char>(c) >= 0x20) Character(QChar(c));
            }
        }
        Flush();
        if (result.Complete && (depth > 0 || !started)) result = {false, RtfTruncatedText, {}};
        EndParagraph(false);
        QStringList lost(FLost.begin(), FLost.end());
        lost.sort();
        if (!lost.isEmpty()) result.NotKept = QString(RtfNotKeptText).arg(lost.join(", "));
        return result;
    }

private:
    TGroup &Top() { return FStack.back(); }

    QTextCharFormat PlainFormat() const
    {
        QTextCharFormat f;
        const QString family = FFonts.value(FDefaultFont).Name;
        if (!family.isEmpty()) f.setFontFamilies(QStringList{family});
        f.setFontPointSize(DefaultPointSize);
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontUnderline(false);
        return f;
    }

    void LeaveGroup()
    {
        TGroup &g = Top();
        if (g.Dest == TDest::FontTable) CommitFontName();
        if (g.Dest == TDest::LevelText && FStack.size() > 1 && FStack[FStack.size() - 2].Dest != TDest::LevelText) CommitLevelText();
        const bool pictureEnds = g.Dest == TDest::Picture && FStack.size() > 1 && FStack[FStack.size() - 2].Dest != TDest::Picture;
        if (g.Dest == TDest::Text && FStack.size() > 1) {
            FPara.InTable = g.InTable;
            FPara.Nesting = g.Nesting;
        }
        if (FStack.size() > 1) FStack.pop_back();
        if (pictureEnds) InsertPicture();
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
                if (ok) Byte(static_cast<unsigned char>(v));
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
        if (w == "bin") {   // raw bytes follow: a picture's, or skipped whatever the destination
            const qsizetype n = std::min<qsizetype>(FData.size() - FPos, std::max(0, p));
            if (g.Dest == TDest::Picture && FPicture && FPicture->Bytes.size() + n <= MaxPictureBytes) FPicture->Bytes += FData.mid(FPos, n);
            FPos += n;
            return;
        }
        if (g.Dest == TDest::Skip) return;
        if (FSkipChars > 0 && (g.Dest == TDest::Text || g.Dest == TDest::PnText)) {
            --FSkipChars;   // a control word stands for one of the characters after \u
            return;
        }
        if (groupStart) {
            if (w == "fonttbl") { Flush(); g.Dest = TDest::FontTable; return; }
            if (w == "colortbl") { Flush(); g.Dest = TDest::ColorTable; return; }
            if (w == "pn") { g.Dest = TDest::BulletDef; FPara.Pn = true; FPara.PnStyle = TListStyle{}; return; }
            if (w == "listtable") { Flush(); g.Dest = TDest::ListTable; return; }
            if (w == "listoverridetable") { Flush(); g.Dest = TDest::ListOverride; return; }
            if (w == "shppict") return;   // the picture inside is the one to keep
            if (w == "pict") {
                Flush();
                g.Dest = TDest::Picture;
                FPicture = std::make_unique<TPicture>();
                return;
            }
            if (g.Dest == TDest::ListTable && w == "list") { FLists.push_back({}); return; }
            if (g.Dest == TDest::ListTable && w == "listlevel") {
                if (!FLists.empty() && FLists.back().Levels.size() < 9) FLists.back().Levels.push_back({});
                return;
            }
            if (g.Dest == TDest::ListTable && w == "leveltext") { g.Dest = TDest::LevelText; FLevelBytes.clear(); return; }
            if (g.Dest == TDest::BulletDef && (w == "pntxta" || w == "pntxtb")) {
                g.Dest = TDest::PnText;
                g.PnAfter = w == "pntxta";
                (g.PnAfter ? FPara.PnStyle.Suffix : FPara.PnStyle.Prefix).clear();
                return;
            }
        }
        if (const auto it = SkippedDestinations().constFind(w); it != SkippedDestinations().constEnd() || (starred && groupStart)) {
            if (it != SkippedDestinations().constEnd() && !it->isEmpty() && (g.Dest == TDest::Text)) FLost.insert(*it);
            Flush();
            g.Dest = TDest::Skip;
            return;
        }
        switch (g.Dest) {
        case TDest::FontTable:
            if (w == "f") {
                CommitFontName();
                FFontIndex = std::clamp(p, 0, 1 << 20);
            } else if (w == "fcharset" && FFontIndex >= 0) {
                FFontCodePage = CharsetCodePage(p);
                FFontSymbol = p == 2;
            } else if (w == "cpg" && FFontIndex >= 0 && p > 0) {
                FFontCodePage = p;
            }
            return;
        case TDest::ColorTable: {
            const int v = std::clamp(p, 0, 255);
            if (w == "red") FRed = v, FColorSet = true;
            else if (w == "green") FGreen = v, FColorSet = true;
            else if (w == "blue") FBlue = v, FColorSet = true;
            return;
        }
        case TDest::BulletDef:
        case TDest::PnText: {
            TListStyle &s = FPara.PnStyle;
            if (w == "pnlvlblt") s.Style = QTextListFormat::ListDisc;
            else if (w == "pndec") s.Style = QTextListFormat::ListDecimal;
            else if (w == "pnlcltr") s.Style = QTextListFormat::ListLowerAlpha;
            else if (w == "pnucltr") s.Style = QTextListFormat::ListUpperAlpha;
            else if (w == "pnlcrm") s.Style = QTextListFormat::ListLowerRoman;
            else if (w == "pnucrm") s.Style = QTextListFormat::ListUpperRoman;
            else if (w == "pnstart") s.Start = std::clamp(p, 0, 32767);
            else if (g.Dest == TDest::PnText && w == "u") PnCharacter(UnicodeOf(p));
            return;
        }
        case TDest::ListTable:
            if (FLists.empty()) return;
            if (w == "listid") FLists.back().Id = p;
            else if (!FLists.back().Levels.empty()) {
                TListStyle &s = FLists.back().Levels.back();
                if (w == "levelnfc" || w == "levelnfcn") s.Style = StyleOfNfc(p);
                else if (w == "levelstartat") s.Start = std::clamp(p, 0, 32767);
            }
            return;
        case TDest::LevelText:
            if (w == "u") FLevelBytes += char(0x7F);   // a bullet's own character: not a number's text
            return;
        case TDest::ListOverride:
            if (w == "listid") FOverrideList = p;
            else if (w == "ls") FOverrides[p] = FOverrideList;
            return;
        case TDest::Picture:
            if (!FPicture) return;
            if (w == "pngblip" || w == "jpegblip" || w == "emfblip" || w == "wmetafile" || w == "dibitmap" ||
                w == "wbitmap" || w == "macpict" || w == "pmmetafile")
                FPicture->Kind = w + (hasParam ? QByteArray::number(p) : QByteArray());
            else if (w == "picw") FPicture->W = std::clamp(p, 0, 1 << 20);
            else if (w == "pich") FPicture->H = std::clamp(p, 0, 1 << 20);
            else if (w == "picwgoal") FPicture->GoalW = std::clamp(p, 0, 1 << 22);
            else if (w == "pichgoal") FPicture->GoalH = std::clamp(p, 0, 1 << 22);
            else if (w == "picscalex") FPicture->ScaleX = std::clamp(p, 1, 10000);
            else if (w == "picscaley") FPicture->ScaleY = std::clamp(p, 1, 10000);
            return;
        default: break;
        }
        const bool on = !hasParam || p != 0;
        QTextCharFormat &f = g.Char;
        if (w == "par" || w == "sect" || w == "page") { Paragraph(); return; }
        if (w == "row" || w == "nestrow") { EndRow(w == "nestrow"); return; }
        if (w == "cell" || w == "nestcell") { EndCell(w == "nestcell"); return; }
        if (w == "line") { Character(QChar::LineSeparator); return; }
        if (w == "tab") { Character(QChar('\t')); return; }
        if (w == "emdash") { Character(QChar(0x2014)); return; }
        if (w == "endash") { Character(QChar(0x2013)); return; }
        if (w == "bullet") { Character(QChar(0x2022)); return; }
        if (w == "lquote") { Character(QChar(0x2018)); return; }
        if (w == "rquote") { Character(QChar(0x2019)); return; }
        if (w == "ldblquote") { Character(QChar(0x201C)); return; }
        if (w == "rdblquote") { Character(QChar(0x201D)); return; }
        if (w == "emspace" || w == "enspace" || w == "qmspace") { Character(QChar(' ')); return; }
        if (w == "u") {
            Character(UnicodeOf(p));
            FSkipChars = g.Uc;
            return;
        }
        if (w == "trowd") { FRowCells.clear(); return; }
        if (w == "cellx") {
            if (FRowCells.size() < 64) FRowCells.push_back(std::clamp(p, 0, 31680 * 2));
            return;
        }
        if (w.startsWith("clbrdr") || w.startsWith("trbrdr")) { FRowBorders = true; return; }
        Flush();
        if (w == "uc") g.Uc = std::clamp(p, 0, 10);
        else if (w == "deff") FDefaultFont = std::clamp(p, 0, 1 << 20);
        else if (w == "ansicpg" && p > 0) FCodePage = p;
        else if (w == "mac") FCodePage = 10000;
        else if (w == "pc") FCodePage = 437;
        else if (w == "pca") FCodePage = 850;
        else if (w == "plain") {
            f = PlainFormat();
            g.Hidden = false;
            g.Font = -1;
        } else if (w == "b") f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (w == "i") f.setFontItalic(on);
        else if (w == "strike" || w == "striked") f.setFontStrikeOut(on);
        else if (w == "v") g.Hidden = on;
        else if (w == "super") f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        else if (w == "sub") f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        else if (w == "nosupersub") f.setVerticalAlignment(QTextCharFormat::AlignNormal);
        else if (w == "up" || w == "dn")
            f.setVerticalAlignment(!hasParam || p > 0 ? (w == "up" ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript)
                                                      : QTextCharFormat::AlignNormal);
        else if (w == "highlight" || w == "chcbpat" || w == "cb") {
            if (p > 0 && p < int(FColors.size()) && FColors[size_t(p)].isValid()) f.setBackground(FColors[size_t(p)]);
            else f.clearBackground();
        } else if (w == "ulnone") f.setFontUnderline(false);
        else if (w.startsWith("ul") && w != "ulc") f.setFontUnderline(w == "ul" ? on : true);
        else if (w == "f") {
            g.Font = std::clamp(p, 0, 1 << 20);
            const QString family = FFonts.value(g.Font).Name;
            if (!family.isEmpty()) f.setFontFamilies(QStringList{family});
        } else if (w == "fs") f.setFontPointSize(std::clamp(hasParam ? p : 24, 2, 3276) / 2.0);
        else if (w == "cf") {
            if (p > 0 && p < int(FColors.size()) && FColors[size_t(p)].isValid()) f.setForeground(FColors[size_t(p)]);
            else f.clearForeground();
        } else if (w == "pard") {
            const bool inTable = false;
            FPara = TPara();
            FPara.InTable = inTable;
        } else if (w == "intbl") FPara.InTable = true;
        else if (w == "itap") {
            FPara.Nesting = std::clamp(p, 0, 64);
            FPara.InTable = p > 0;
        } else if (w == "ql") FPara.Align = Qt::AlignLeft;
        else if (w == "qc") FPara.Align = Qt::AlignHCenter;
        else if (w == "qr") FPara.Align = Qt::AlignRight;
        else if (w == "qj") FPara.Align = Qt::AlignJustify;
        else if (w == "li") FPara.Left = std::clamp(p, -31680, 31680);
        else if (w == "ri") FPara.Right = std::clamp(p, -31680, 31680);
        else if (w == "fi") FPara.First = std::clamp(p, -31680, 31680);
        else if (w == "ls") FPara.Ls = std::clamp(p, 1, 1 << 20);
        else if (w == "ilvl") FPara.Level = std::clamp(p, 0, 8);
    }

    static QChar UnicodeOf(int p)
    {
        int v = std::clamp(p, -32768, 65535);
        if (v < 0) v += 65536;
        return QChar(char16_t(v));
    }

    // ---- characters and code pages

    int CurrentCodePage() const
    {
        const int font = FStack.back().Font >= 0 ? FStack.back().Font : FDefaultFont;
        const auto it = FFonts.constFind(font);
        if (it != FFonts.constEnd() && it->CodePage) return it->CodePage;
        return FCodePage;
    }

    // A byte of text in the code page of the current font (or of the file): kept until the characters it
    // belongs to are complete, since the East Asian code pages take two bytes for one character.
    void Byte(unsigned char b)
    {
        TGroup &g = Top();
        if (g.Dest == TDest::LevelText) {
            if (FLevelBytes.size() < 64) FLevelBytes += char(b);
            return;
        }
        if (g.Dest == TDest::Skip || g.Dest == TDest::BulletDef || g.Dest == TDest::Picture || g.Dest == TDest::ListTable ||
            g.Dest == TDest::ListOverride || g.Dest == TDest::ColorTable)
            return;
        if (FSkipChars > 0 && (g.Dest == TDest::Text || g.Dest == TDest::PnText)) {
            --FSkipChars;
            return;
        }
        const int cp = g.Dest == TDest::FontTable ? (FFontCodePage ? FFontCodePage : FCodePage) : CurrentCodePage();
        if (!FBytes.isEmpty() && cp != FBytesCodePage) DecodeBytes();
        FBytesCodePage = cp;
        FBytes += char(b);
        if (FBytes.size() >= 4096) DecodeBytes();
    }

    void DecodeBytes()
    {
        if (FBytes.isEmpty()) return;
        const QByteArray bytes = FBytes;
        FBytes.clear();
        QString text;
        if (FBytesCodePage == 1252 || FBytesCodePage == 0) {
            for (const char c : bytes) text += Cp1252(static_cast<unsigned char>(c));
        } else {
            auto &decoder = FDecoders[FBytesCodePage];
            if (!decoder) decoder = std::make_unique<QStringDecoder>(CodePageName(FBytesCodePage).constData());
            if (decoder->isValid()) {
                text = decoder->decode(bytes);
                *decoder = QStringDecoder(CodePageName(FBytesCodePage).constData());   // no state across runs
            } else {
                for (const char c : bytes) text += Cp1252(static_cast<unsigned char>(c));
            }
        }
        for (const QChar c : text) PutCharacter(c);
    }

    void Character(QChar c)
    {
        DecodeBytes();
        PutCharacter(c);
    }

    void PnCharacter(QChar c)
    {
        QString &s = Top().PnAfter ? FPara.PnStyle.Suffix : FPara.PnStyle.Prefix;
        if (s.size() < 16 && c != '\t') s += c;
    }

    void PutCharacter(QChar c)
    {
        TGroup &g = Top();
        if (g.Dest == TDest::Skip || g.Dest == TDest::BulletDef || g.Dest == TDest::Picture || g.Dest == TDest::ListTable ||
            g.Dest == TDest::ListOverride)
            return;
        if (g.Dest == TDest::LevelText) {
            if (FLevelBytes.size() < 64) FLevelBytes += c.unicode() < 0x80 ? char(c.unicode()) : char(0x7F);
            return;
        }
        if (FSkipChars > 0 && (g.Dest == TDest::Text || g.Dest == TDest::PnText)) {
            --FSkipChars;
            return;
        }
        if (g.Dest == TDest::PnText) {
            PnCharacter(c);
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
                if (FColors.size() < 4096) FColors.push_back(FColorSet ? QColor(FRed, FGreen, FBlue) : QColor());
                FRed = FGreen = FBlue = 0;
                FColorSet = false;
            }
            return;
        }
        if (!FPending.isEmpty() && (FPendingFormat != g.Char || FPendingHidden != g.Hidden)) Flush();
        if (FPending.isEmpty()) {
            FPendingFormat = g.Char;
            FPendingHidden = g.Hidden;
        }
        FPending += c;
    }

    void CommitFontName()
    {
        DecodeBytes();
        const QString name = FFontName.trimmed();
        if (FFontIndex >= 0 && !FFonts.contains(FFontIndex) && FFonts.size() < 4096)
            FFonts.insert(FFontIndex, {name, FFontSymbol ? 0 : FFontCodePage});
        FFontName.clear();
        FFontCodePage = 0;
        FFontSymbol = false;
    }

    // "\'02\'00.;": the text before and after the level's number.
    void CommitLevelText()
    {
        if (FLists.empty() || FLists.back().Levels.empty()) return;
        TListStyle &s = FLists.back().Levels.back();
        const QByteArray t = FLevelBytes.endsWith(';') ? FLevelBytes.chopped(1) : FLevelBytes;
        qsizetype first = -1, last = -1;
        for (qsizetype i = 1; i < t.size(); ++i)
            if (static_cast<unsigned char>(t[i]) < 9) {
                if (first < 0) first = i;
                last = i;
            }
        if (first < 0) {
            s.Style = QTextListFormat::ListDisc;
            return;
        }
        s.Prefix = QString::fromLatin1(t.mid(1, first - 1));
        s.Suffix = QString::fromLatin1(t.mid(last + 1));
    }

    void Flush()
    {
        DecodeBytes();
        if (FPending.isEmpty()) return;
        EnterTableState();
        if (FPendingHidden) {
            // Hidden text stays in the document as an object of no size that carries it.
            QTextCharFormat f = FPendingFormat;
            f.setObjectType(RtfHiddenObject);
            f.setProperty(RtfHiddenText, FPending);
            FCursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
        } else {
            FCursor.insertText(FPending, FPendingFormat);
        }
        FPending.clear();
    }

    // ---- pictures

    void InsertPicture()
    {
        std::unique_ptr<TPicture> pict = std::move(FPicture);
        if (!pict || Top().Dest != TDest::Text) return;
        QByteArray bytes = pict->Bytes;
        if (bytes.isEmpty()) bytes = QByteArray::fromHex(pict->Hex);
        if (bytes.isEmpty()) return;
        if (pict->Kind.isEmpty()) pict->Kind = "unknown";
        QImage image;
        if (pict->Kind == "pngblip" || pict->Kind == "jpegblip") image = QImage::fromData(bytes);
        // The size on the page: the goal in twips, scaled; else the picture's own.
        double w = pict->GoalW ? pict->GoalW / 15.0 : (!image.isNull() ? image.width() : pict->W / 26.46);
        double h = pict->GoalH ? pict->GoalH / 15.0 : (!image.isNull() ? image.height() : pict->H / 26.46);
        w = w * pict->ScaleX / 100.0;
        h = h * pict->ScaleY / 100.0;
        if (w < 1 || h < 1 || w > 20000 || h > 20000) {
            w = image.isNull() ? 96 : image.width();
            h = image.isNull() ? 72 : image.height();
        }
        if (image.isNull()) image = Placeholder(int(w), int(h), pict->Kind);
        const QString name = QString("rtf-picture-%1").arg(++FPictures);
        FDoc.addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat f;
        f.setName(name);
        f.setWidth(w);
        f.setHeight(h);
        f.setProperty(RtfPictureData, bytes);
        f.setProperty(RtfPictureKind, QString::fromLatin1(pict->Kind));
        EnterTableState();
        FCursor.insertImage(f);
    }

    // What shows for a picture Qt cannot draw: a framed box that names its kind.
    static QImage Placeholder(int AWidth, int AHeight, const QByteArray &AKind)
    {
        QImage image(std::clamp(AWidth, 16, 2000), std::clamp(AHeight, 16, 2000), QImage::Format_RGB32);
        image.fill(QColor(235, 235, 235));
        QPainter p(&image);
        p.setPen(QColor(120, 120, 120));
        p.drawRect(0, 0, image.width() - 1, image.height() - 1);
        p.drawLine(0, 0, image.width() - 1, image.height() - 1);
        p.drawLine(0, image.height() - 1, image.width() - 1, 0);
        const QString kind = AKind.startsWith("emf") ? "EMF" : AKind.startsWith("wmetafile") ? "WMF" : "picture";
        p.drawText(image.rect(), Qt::AlignCenter, kind);
        return image;
    }

    // ---- tables

    // Puts the cursor where the paragraph being read belongs: into a table that starts, a row that follows,
    // or out of a table that ended.
    void EnterTableState()
    {
        const bool inTable = FPara.InTable && FPara.Nesting <= 1;
        if (inTable && !FTable) {
            // A table follows its paragraph: the empty one that the paragraph mark before it made goes.
            if (FCursor.block().length() == 1 && FCursor.block().previous().isValid() && !FCursor.currentTable() &&
                !FCursor.block().previous().text().isEmpty()) {
                FCursor.movePosition(QTextCursor::PreviousBlock);
                FCursor.movePosition(QTextCursor::EndOfBlock);
                FCursor.deleteChar();
            }
            QTextTableFormat tf;
            tf.setBorder(FRowBorders ? 1 : 0);
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setCellPadding(3);
            tf.setCellSpacing(0);
            QList<QTextLength> widths;
            for (size_t i = 0; i < FRowCells.size(); ++i) {
                const int from = i ? FRowCells[i - 1] : 0;
                widths << QTextLength(QTextLength::FixedLength, std::max(12, FRowCells[i] - from) / 15.0);
            }
            if (!widths.isEmpty()) tf.setColumnWidthConstraints(widths);
            FTable = FCursor.insertTable(1, std::max<int>(1, int(FRowCells.size())), tf);
            FRow = FColumn = 0;
            FRowDone = FCellDone = false;
            FCursor = FTable->cellAt(0, 0).firstCursorPosition();
        } else if (inTable && FRowDone) {
            FTable->appendRows(1);
            ++FRow;
            FColumn = 0;
            FRowDone = FCellDone = false;
            FCursor = FTable->cellAt(FRow, 0).firstCursorPosition();
        } else if (inTable && FCellDone) {
            FCellDone = false;
            ++FColumn;
            if (FColumn >= FTable->columns()) {
                if (FTable->columns() >= 64) FColumn = FTable->columns() - 1;
                else FTable->appendColumns(1);
            }
            FCursor = FTable->cellAt(FRow, FColumn).firstCursorPosition();
        } else if (!FPara.InTable && FTable) {
            FCursor = FTable->lastCursorPosition();
            FCursor.movePosition(QTextCursor::NextBlock);
            FTable = nullptr;
        }
    }

    void EndCell(bool ANested)
    {
        if (Top().Dest != TDest::Text) return;
        if (ANested || FPara.Nesting > 1) {
            FLost.insert("nested tables (their text is kept)");
            Character(QChar('\t'));
            return;
        }
        FPara.InTable = true;
        Flush();
        EnterTableState();
        if (!FTable) return;
        ApplyBlockFormat();
        FCellDone = true;   // the next cell starts when its content does
    }

    void EndRow(bool ANested)
    {
        if (Top().Dest != TDest::Text) return;
        if (ANested || FPara.Nesting > 1) {
            Paragraph();
            return;
        }
        Flush();
        if (FTable) {
            FRowDone = true;
            FCellDone = false;
        }
    }

    void Paragraph()
    {
        if (Top().Dest != TDest::Text) return;
        Flush();
        EnterTableState();
        EndParagraph(true);
    }

    QTextListFormat ListOf(const TPara &APara, bool &AIsList) const
    {
        AIsList = false;
        TListStyle style;
        if (APara.Ls > 0) {
            const auto o = FOverrides.find(APara.Ls);
            const int id = o == FOverrides.end() ? -1 : o->second;
            const auto def = std::find_if(FLists.begin(), FLists.end(), [&](const TListDef &d) { return d.Id == id; });
            if (def != FLists.end() && !def->Levels.empty())
                style = def->Levels[size_t(std::min<int>(APara.Level, int(def->Levels.size()) - 1))];
            AIsList = true;
        } else if (APara.Pn) {
            style = APara.PnStyle;
            AIsList = true;
        }
        QTextListFormat lf;
        lf.setStyle(style.Style);
        lf.setIndent(APara.Level + 1);
        if (style.Style != QTextListFormat::ListDisc) {
            lf.setProperty(RtfListStart, style.Start);   // this Qt numbers every list from 1
            lf.setNumberPrefix(style.Prefix);
            lf.setNumberSuffix(style.Suffix);
        }
        return lf;
    }

    void ApplyBlockFormat()
    {
        bool isList = false;
        const QTextListFormat lf = ListOf(FPara, isList);
        QTextBlockFormat b;
        b.setAlignment(FPara.Align);
        const int left = isList ? FPara.Left - BulletLeftTwips : FPara.Left;
        const int first = isList ? FPara.First - BulletFirstTwips : FPara.First;
        b.setLeftMargin(left / 20.0);
        b.setRightMargin(FPara.Right / 20.0);
        b.setTextIndent(first / 20.0);
        FCursor.setBlockFormat(b);
        if (isList) {
            const qint64 key = FPara.Ls > 0 ? qint64(FPara.Ls) * 16 + FPara.Level : -1;
            // Qt deletes a list whose last paragraph went (as the empty one before a table does).
            QPointer<QTextList> &list = FPara.Ls > 0 ? FListsByLs[key] : FPnList;
            if (list && FPara.Ls <= 0 && list->format() != lf) list = nullptr;
            if (list && list->document() == &FDoc && !FCursor.currentTable() == !FTable) list->add(FCursor.block());
            else list = FCursor.createList(lf);
            if (FPara.Ls > 0) FPnList = nullptr;
        } else {
            FPnList = nullptr;
        }
    }

    void EndParagraph(bool more)
    {
        ApplyBlockFormat();
        if (more) FCursor.insertBlock(QTextBlockFormat(), Top().Char);
    }

    struct TFont
    {
        QString Name;
        int CodePage = 0;
    };

    const QByteArray &FData;
    QTextDocument &FDoc;
    QTextCursor FCursor;
    qsizetype FPos = 0;
    std::vector<TGroup> FStack;
    TPara FPara;
    QPointer<QTextList> FPnList;
    std::map<qint64, QPointer<QTextList>> FListsByLs;
    bool FStarred = false;
    bool FGroupStart = false;
    int FSkipChars = 0;
    QString FPending;
    QTextCharFormat FPendingFormat;
    bool FPendingHidden = false;
    QHash<int, TFont> FFonts;
    int FDefaultFont = 0;
    int FFontIndex = -1;
    int FFontCodePage = 0;
    bool FFontSymbol = false;
    QString FFontName;
    int FCodePage = 1252;
    QByteArray FBytes;
    int FBytesCodePage = 1252;
    std::map<int, std::unique_ptr<QStringDecoder>> FDecoders;
    std::vector<QColor> FColors;   // the colour table; an entry without values is the automatic colour
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorSet = false;
    std::vector<TListDef> FLists;
    QByteArray FLevelBytes;
    std::map<int, int> FOverrides;   // \ls -> \listid
    int FOverrideList = 0;
    std::unique_ptr<TPicture> FPicture;
    int FPictures = 0;
    QTextTable *FTable = nullptr;
    int FRow = 0, FColumn = 0;
    bool FRowDone = false, FCellDone = false;
    std::vector<int> FRowCells;   // the right edges of the row's cells, twips
    bool FRowBorders = false;
    QSet<QString> FLost;
};

// ---- writing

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

int StartOf(const QTextListFormat &AFormat) { return AFormat.hasProperty(RtfListStart) ? AFormat.intProperty(RtfListStart) : 1; }

int NfcOf(QTextListFormat::Style AStyle)
{
    switch (AStyle) {
    case QTextListFormat::ListDecimal: return 0;
    case QTextListFormat::ListUpperRoman: return 1;
    case QTextListFormat::ListLowerRoman: return 2;
    case QTextListFormat::ListUpperAlpha: return 3;
    case QTextListFormat::ListLowerAlpha: return 4;
    default: return 23;
    }
}

class TRtfWriter
{
public:
    explicit TRtfWriter(const QTextDocument &ADocument) : FDoc(ADocument) {}

    QByteArray Write()
    {
        Collect(FDoc.rootFrame());
        if (FFonts.isEmpty()) FFonts << FDoc.defaultFont().family();
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < FFonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil " + Escaped(QString(FFonts[i]).remove(';')) + ";}";
        out += "}\n";
        if (!FColors.isEmpty()) {
            out += "{\\colortbl;";
            for (const QRgb c : FColors)
                out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                       QByteArray::number(qBlue(c)) + ';';
            out += "}\n";
        }
        if (!FLists.isEmpty()) {
            out += "{\\*\\listtable";
            for (int i = 0; i < FLists.size(); ++i) {
                const QTextListFormat lf = FLists[i]->format();
                const int nfc = NfcOf(lf.style());
                out += "{\\list\\listtemplateid" + QByteArray::number(i + 1) + "\\listsimple{\\listlevel\\levelnfc" +
                       QByteArray::number(nfc) + "\\levelnfcn" + QByteArray::number(nfc) + "\\leveljc0\\levelfollow0\\levelstartat" +
                       QByteArray::number(StartOf(lf)) + "{\\leveltext";
                if (nfc == 23) {
                    out += "\\'01\\u8226 ?;}{\\levelnumbers;}";
                } else {
                    const QString prefix = lf.numberPrefix(), suffix = lf.numberSuffix();
                    out += "\\'" + QByteArray::number(int(prefix.size() + 1 + suffix.size()), 16).rightJustified(2, '0') +
                           Escaped(prefix) + "\\'00" + Escaped(suffix) + ";}{\\levelnumbers\\'" +
                           QByteArray::number(int(prefix.size() + 1), 16).rightJustified(2, '0') + ";}";
                }
                out += "\\fi-360\\li720}\\listid" + QByteArray::number(i + 1) + "}";
            }
            out += "}\n{\\*\\listoverridetable";
            for (int i = 0; i < FLists.size(); ++i)
                out += "{\\listoverride\\listid" + QByteArray::number(i + 1) + "\\listoverridecount0\\ls" + QByteArray::number(i + 1) + "}";
            out += "}\n";
        }
        bool first = true;
        WriteFrame(out, FDoc.rootFrame(), first);
        out += "}\n";
        return out;
    }

private:
    void Collect(const QTextFrame *AFrame)
    {
        for (auto it = AFrame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame *child = it.currentFrame()) {
                Collect(child);
                continue;
            }
            const QTextBlock b = it.currentBlock();
            if (QTextList *list = b.textList(); list && !FLists.contains(list)) FLists << list;
            for (auto f = b.begin(); !f.atEnd(); ++f) {
                const QTextCharFormat cf = f.fragment().charFormat();
                const QString family = FamilyOf(cf, FDoc);
                if (!FFonts.contains(family)) FFonts << family;
                for (const QBrush &brush : {cf.foreground(), cf.background()})
                    if (brush.style() != Qt::NoBrush && !FColors.contains(brush.color().rgb())) FColors << brush.color().rgb();
            }
        }
    }

    void WriteFrame(QByteArray &out, const QTextFrame *AFrame, bool &AFirst)
    {
        for (auto it = AFrame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame *child = it.currentFrame()) {
                if (const auto *table = qobject_cast<const QTextTable *>(child)) {
                    if (!AFirst) out += "\\par\n";   // the reader drops the empty paragraph this leaves before the table
                    WriteTable(out, table);
                    AFirst = true;   // the paragraph after a table needs no break of its own
                } else {
                    WriteFrame(out, child, AFirst);
                }
                continue;
            }
            if (!AFirst) out += "\\par\n";
            AFirst = false;
            WriteBlock(out, it.currentBlock(), false);
        }
    }

    void WriteTable(QByteArray &out, const QTextTable *ATable)
    {
        const QTextTableFormat tf = ATable->format();
        const QList<QTextLength> widths = tf.columnWidthConstraints();
        const bool borders = tf.border() > 0;
        for (int r = 0; r < ATable->rows(); ++r) {
            out += "\\trowd\\trgaph108";
            int edge = 0;
            for (int c = 0; c < ATable->columns(); ++c) {
                const QTextLength w = c < widths.size() ? widths[c] : QTextLength();
                edge += w.type() == QTextLength::FixedLength && w.rawValue() > 0 ? qRound(w.rawValue() * 15) : 9000 / std::max(1, ATable->columns());
                if (borders) out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10";
                out += "\\cellx" + QByteArray::number(edge);
            }
            out += "\n";
            for (int c = 0; c < ATable->columns(); ++c) {
                const QTextTableCell cell = ATable->cellAt(r, c);
                bool firstBlock = true;
                if (cell.row() == r && cell.column() == c)
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (it.currentFrame()) continue;   // a table in a cell: its text is left out
                        if (!firstBlock) out += "\\par\n";
                        firstBlock = false;
                        WriteBlock(out, it.currentBlock(), true);
                    }
                if (firstBlock) out += "\\pard\\intbl";
                out += "\\cell\n";
            }
            out += "\\row\n";
        }
        out += "\\pard";
    }

    void WriteBlock(QByteArray &out, const QTextBlock &b, bool AInTable)
    {
        const QTextBlockFormat bf = b.blockFormat();
        QTextList *list = b.textList();
        out += "\\pard";
        if (AInTable) out += "\\intbl";
        const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter) out += "\\qc";
        else if (a & Qt::AlignJustify) out += "\\qj";
        else if (a & Qt::AlignRight) out += "\\qr";
        const int left = qRound(bf.leftMargin() * 20) + (list ? BulletLeftTwips : 0);
        const int first = qRound(bf.textIndent() * 20) + (list ? BulletFirstTwips : 0);
        const int right = qRound(bf.rightMargin() * 20);
        if (left) out += "\\li" + QByteArray::number(left);
        if (right) out += "\\ri" + QByteArray::number(right);
        if (first) out += "\\fi" + QByteArray::number(first);
        if (list) {
            // The list table's numbering only: a second, older numbering beside it makes readers merge lists.
            const QTextListFormat lf = list->format();
            const bool bullet = NfcOf(lf.style()) == 23;
            out += "\\ls" + QByteArray::number(FLists.indexOf(list) + 1) + "\\ilvl0";
            out += bullet ? QByteArray("{\\listtext\\'B7\\tab}") : "{\\listtext " + Escaped(list->itemText(b)) + "\\tab}";
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            // Each run in a group of its own: its formatting ends with it.
            out += "{\\plain\\f" + QByteArray::number(FFonts.indexOf(FamilyOf(f, FDoc))) + "\\fs" +
                   QByteArray::number(qRound(PointSizeOf(f, FDoc) * 2));
            if (f.fontWeight() >= QFont::DemiBold) out += "\\b";
            if (f.fontItalic()) out += "\\i";
            if (f.fontUnderline()) out += "\\ul";
            if (f.fontStrikeOut()) out += "\\strike";
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) out += "\\super";
            else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) out += "\\sub";
            if (f.foreground().style() != Qt::NoBrush)
                out += "\\cf" + QByteArray::number(FColors.indexOf(f.foreground().color().rgb()) + 1);
            if (f.background().style() != Qt::NoBrush)
                out += "\\highlight" + QByteArray::number(FColors.indexOf(f.background().color().rgb()) + 1);
            if (f.objectType() == RtfHiddenObject) {
                out += "\\v " + Escaped(f.property(RtfHiddenText).toString()) + "}";
            } else if (f.isImageFormat()) {
                out += ' ';
                for (int i = 0; i < frag.length(); ++i) WritePicture(out, f.toImageFormat());
                out += '}';
            } else {
                out += ' ' + Escaped(frag.text()) + '}';
            }
        }
    }

    void WritePicture(QByteArray &out, const QTextImageFormat &AFormat)
    {
        QByteArray bytes = AFormat.property(RtfPictureData).toByteArray();
        QByteArray kind = AFormat.property(RtfPictureKind).toString().toLatin1();
        QSize size;
        if (bytes.isEmpty() || kind.isEmpty() || kind == "unknown") {
            const QVariant resource = FDoc.resource(QTextDocument::ImageResource, QUrl(AFormat.name()));
            QImage image = resource.value<QImage>();
            if (image.isNull()) image = QImage::fromData(resource.toByteArray());
            if (image.isNull()) return;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            kind = "pngblip";
            size = image.size();
        } else if (kind == "pngblip" || kind == "jpegblip") {
            size = QImage::fromData(bytes).size();
        }
        const int goalW = qRound((AFormat.width() > 0 ? AFormat.width() : size.width()) * 15);
        const int goalH = qRound((AFormat.height() > 0 ? AFormat.height() : size.height()) * 15);
        out += "{\\pict\\" + kind;
        if (size.isValid()) out += "\\picw" + QByteArray::number(size.width()) + "\\pich" + QByteArray::number(size.height());
        else out += "\\picw" + QByteArray::number(qRound(goalW * 1.764)) + "\\pich" + QByteArray::number(qRound(goalH * 1.764));
        out += "\\picwgoal" + QByteArray::number(goalW) + "\\pichgoal" + QByteArray::number(goalH) + "\n";
        const QByteArray hex = bytes.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128) out += hex.mid(i, 128) + '\n';
        out += "}";
    }

    const QTextDocument &FDoc;
    QStringList FFonts;
    QList<QRgb> FColors;
    QList<QTextList *> FLists;
};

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

QByteArray WriteRtf(const QTextDocument &ADocument) { return TRtfWriter(ADocument).Write(); }
