// Reading an Office Open XML workbook (the parts a book holds: sheets, cells, formulas, fonts, alignment,
// borders, merges, hidden rows and columns) and an old binary .xls (values only).

#include "SheetFiles.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <freexl.h>
#include <zip.h>

namespace {

class TZip
{
public:
    explicit TZip(const QString &AFile)
    {
        int err = 0;
        FZip = zip_open(QFile::encodeName(AFile).constData(), ZIP_RDONLY, &err);
        if (!FZip) throw ESheetError(AFile + " is not an Excel workbook");
    }
    ~TZip() { zip_discard(FZip); }
    bool Has(const QString &AName) const { return zip_name_locate(FZip, AName.toUtf8().constData(), 0) >= 0; }
    QByteArray Read(const QString &AName) const
    {
        zip_stat_t st;
        if (zip_stat(FZip, AName.toUtf8().constData(), 0, &st) != 0) throw ESheetError("Missing part " + AName);
        if (st.size > (1ull << 31)) throw ESheetError("Part too large: " + AName);
        zip_file_t *f = zip_fopen(FZip, AName.toUtf8().constData(), 0);
        if (!f) throw ESheetError("Cannot read part " + AName);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t n = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (n != zip_int64_t(st.size)) throw ESheetError("Cannot read part " + AName);
        return data;
    }

private:
    zip_t *FZip = nullptr;
};

TLineStyle LineStyle(QStringView AName)
{
    static const QHash<QString, TLineStyle> styles{
        {"thin", lsThin}, {"medium", lsMedium}, {"dashed", lsDashed}, {"dotted", lsDotted}, {"thick", lsThick},
        {"double", lsDouble}, {"hair", lsHair}, {"mediumDashed", lsMediumDashed}, {"dashDot", lsDashDot},
        {"mediumDashDot", lsMediumDashDot}, {"dashDotDot", lsDashDotDot}, {"mediumDashDotDot", lsMediumDashDotDot},
        {"slantDashDot", lsSlantedDashDot}};
    return styles.value(AName.toString(), lsDefault);
}

bool Flag(const QXmlStreamReader &AXml)
{
    const auto v = AXml.attributes().value("val");
    return v.isEmpty() || (v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("none"));
}

struct TXf
{
    TCellStyle Style;
    TLineStyle Right = lsDefault, Bottom = lsDefault;
};

struct TBorder
{
    TLineStyle Left = lsDefault, Top = lsDefault, Right = lsDefault, Bottom = lsDefault;
};

std::vector<TXf> ReadStyles(const QByteArray &AXml)
{
    std::vector<TCellStyle> fonts;
    std::vector<TBorder> borders;
    std::vector<TXf> xfs;
    QXmlStreamReader xml(AXml);
    enum { None, Fonts, Borders, CellXfs } section = None;
    TLineStyle *edge = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        if (xml.isEndElement()) {
            if (name == QLatin1String("fonts") || name == QLatin1String("borders") || name == QLatin1String("cellXfs")) section = None;
            continue;
        }
        if (!xml.isStartElement()) continue;
        const auto attr = xml.attributes();
        if (name == QLatin1String("fonts")) section = Fonts;
        else if (name == QLatin1String("borders")) section = Borders;
        else if (name == QLatin1String("cellXfs")) section = CellXfs;
        else if (section == Fonts) {
            if (name == QLatin1String("font")) {
                fonts.push_back(TCellStyle{});
                fonts.back().FontStyles = 0;
            } else if (!fonts.empty()) {
                TCellStyle &f = fonts.back();
                if (name == QLatin1String("b") && Flag(xml)) f.FontStyles |= fsBold;
                else if (name == QLatin1String("i") && Flag(xml)) f.FontStyles |= fsItalic;
                else if (name == QLatin1String("u") && Flag(xml)) f.FontStyles |= fsUnderline;
                else if (name == QLatin1String("strike") && Flag(xml)) f.FontStyles |= fsStrikeOut;
                else if (name == QLatin1String("sz")) f.FontSize = qRound(attr.value("val").toDouble());
                else if (name == QLatin1String("name")) f.FontName = attr.value("val").toString();
            }
        } else if (section == Borders) {
            if (name == QLatin1String("border")) borders.push_back({});
            else if (!borders.empty()) {
                TBorder &b = borders.back();
                edge = name == QLatin1String("left") ? &b.Left : name == QLatin1String("top") ? &b.Top
                     : name == QLatin1String("right") ? &b.Right : name == QLatin1String("bottom") ? &b.Bottom : nullptr;
                if (edge) *edge = LineStyle(attr.value("style"));
            }
        } else if (section == CellXfs) {
            if (name == QLatin1String("xf")) {
                TXf xf;
                const int font = attr.value("fontId").toInt(), border = attr.value("borderId").toInt();
                if (font >= 0 && font < int(fonts.size())) xf.Style = fonts[size_t(font)];
                if (border >= 0 && border < int(borders.size())) {
                    const TBorder &b = borders[size_t(border)];
                    xf.Style.LeftEdge = b.Left;
                    xf.Style.TopEdge = b.Top;
                    xf.Right = b.Right;
                    xf.Bottom = b.Bottom;
                }
                xfs.push_back(xf);
            } else if (name == QLatin1String("alignment") && !xfs.empty()) {
                static const QHash<QString, THorzAlign> aligns{{"left", haLEFT}, {"center", haCENTER}, {"right", haRIGHT},
                                                               {"fill", haFILL}, {"justify", haJUSTIFY}};
                xfs.back().Style.Align = aligns.value(attr.value("horizontal").toString(), haGENERAL);
            }
        }
    }
    if (xml.hasError()) throw ESheetError("styles: " + xml.errorString());
    return xfs;
}

QStringList ReadSharedStrings(const QByteArray &AXml)
{
    QStringList out;
    QXmlStreamReader xml(AXml);
    int depthInPhonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("si")) out << QString();
            else if (xml.name() == QLatin1String("rPh")) ++depthInPhonetic;
            else if (xml.name() == QLatin1String("t") && !depthInPhonetic && !out.isEmpty()) out.last() += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("rPh")) {
            --depthInPhonetic;
        }
    }
    if (xml.hasError()) throw ESheetError("sharedStrings: " + xml.errorString());
    return out;
}

bool ParseRangeRef(const QString &ARef, TSheetRange &ARange)
{
    const QStringList parts = ARef.split(':');
    if (!TSheetBook::ParseReference(parts[0], ARange.Top, ARange.Left)) return false;
    if (parts.size() < 2) {
        ARange.Bottom = ARange.Top;
        ARange.Right = ARange.Left;
        return true;
    }
    return TSheetBook::ParseReference(parts[1], ARange.Bottom, ARange.Right);
}

void ReadSheet(TSheetBook &ABook, int ASheet, const QByteArray &AXml, const std::vector<TXf> &AXfs,
               const QStringList &AStrings, const std::vector<int> &AStyleOf)
{
    QXmlStreamReader xml(AXml);
    TSheetData &data = ABook.Sheet(ASheet).Data;
    int row = -1, col = -1;
    struct TEdge { int Row, Col; TLineStyle Line; bool Left; };
    std::vector<TEdge> edges;   // right and bottom borders, given to the neighbours afterwards
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        const auto attr = xml.attributes();
        if (name == QLatin1String("col")) {
            if (attr.value("hidden") == QLatin1String("1") || attr.value("hidden") == QLatin1String("true"))
                for (int c = attr.value("min").toInt(); c <= attr.value("max").toInt() && c <= 16384; ++c) data.HiddenCols.insert(c - 1);
        } else if (name == QLatin1String("row")) {
            row = attr.hasAttribute("r") ? attr.value("r").toInt() - 1 : row + 1;
            col = -1;
            if (attr.value("hidden") == QLatin1String("1") || attr.value("hidden") == QLatin1String("true")) data.HiddenRows.insert(row);
        } else if (name == QLatin1String("c")) {
            int r = row, c = col + 1;
            if (attr.hasAttribute("r") && !TSheetBook::ParseReference(attr.value("r").toString(), r, c))
                throw ESheetError("Invalid cell reference " + attr.value("r").toString());
            row = r;
            col = c;
            const int xf = attr.value("s").toInt();
            const int style = xf >= 0 && xf < int(AStyleOf.size()) ? AStyleOf[size_t(xf)] : 0;
            if (xf >= 0 && xf < int(AXfs.size())) {
                if (AXfs[size_t(xf)].Right != lsDefault) edges.push_back({r, c + 1, AXfs[size_t(xf)].Right, true});
                if (AXfs[size_t(xf)].Bottom != lsDefault) edges.push_back({r + 1, c, AXfs[size_t(xf)].Bottom, false});
            }
            const QString type = attr.value("t").toString();
            QString value, formula, inlineText;
            bool hasFormula = false;
            while (!(xml.isEndElement() && xml.name() == QLatin1String("c")) && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement()) continue;
                if (xml.name() == QLatin1String("v")) value = xml.readElementText();
                else if (xml.name() == QLatin1String("f")) {
                    hasFormula = true;
                    formula = xml.readElementText();
                } else if (xml.name() == QLatin1String("t")) inlineText += xml.readElementText();
            }
            double number;
            if (hasFormula && !formula.isEmpty()) ABook.RawSetFormula(ASheet, r, c, "=" + formula, style);
            else if (type == QLatin1String("s")) {
                const int i = value.toInt();
                ABook.RawSetText(ASheet, r, c, i >= 0 && i < AStrings.size() ? AStrings[i] : QString(), style);
            } else if (type == QLatin1String("inlineStr")) ABook.RawSetText(ASheet, r, c, inlineText, style);
            else if (type == QLatin1String("str") || type == QLatin1String("e")) ABook.RawSetText(ASheet, r, c, value, style);
            else if (type == QLatin1String("b")) ABook.RawSetText(ASheet, r, c, value == "1" ? "TRUE" : "FALSE", style);
            else if (!value.isEmpty() && ParseCellNumber(value, number)) ABook.RawSetNumber(ASheet, r, c, number, style);
            else ABook.RawSetText(ASheet, r, c, value, style);
        } else if (name == QLatin1String("mergeCell")) {
            TSheetRange m;
            if (ParseRangeRef(attr.value("ref").toString(), m) && !m.IsSingle()) data.Merges.push_back(m);
        }
    }
    if (xml.hasError()) throw ESheetError("sheet: " + xml.errorString());
    for (const TEdge &e : edges) {
        TSheetCell &cell = ABook.RawCell(ASheet, e.Row, e.Col);
        TCellStyle s = ABook.Style(cell.Style);
        if ((e.Left ? s.LeftEdge : s.TopEdge) != lsDefault) continue;   // the cell's own edge wins
        (e.Left ? s.LeftEdge : s.TopEdge) = e.Line;
        cell.Style = ABook.StyleIndex(s);
    }
}

QString PartPath(const QString &ATarget)
{
    if (ATarget.startsWith('/')) return ATarget.mid(1);
    QString t = ATarget;
    while (t.startsWith("../")) t = t.mid(3);
    return t.startsWith("xl/") ? t : "xl/" + t;
}

} // namespace

void LoadXlsx(TSheetBook &ABook, const QString &AFileName)
{
    TZip zip(AFileName);
    QHash<QString, QString> targets;   // relationship id -> part
    {
        QXmlStreamReader xml(zip.Read("xl/_rels/workbook.xml.rels"));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Relationship"))
                targets.insert(xml.attributes().value("Id").toString(), PartPath(xml.attributes().value("Target").toString()));
    }
    QList<QPair<QString, QString>> sheets;   // name, part
    {
        QXmlStreamReader xml(zip.Read("xl/workbook.xml"));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
                QString id;
                for (const auto &a : xml.attributes())
                    if (a.name() == QLatin1String("id")) id = a.value().toString();
                sheets.append({xml.attributes().value("name").toString(), targets.value(id)});
            }
        if (xml.hasError()) throw ESheetError("workbook: " + xml.errorString());
    }
    const std::vector<TXf> xfs = zip.Has("xl/styles.xml") ? ReadStyles(zip.Read("xl/styles.xml")) : std::vector<TXf>{};
    const QStringList strings = zip.Has("xl/sharedStrings.xml") ? ReadSharedStrings(zip.Read("xl/sharedStrings.xml")) : QStringList{};

    // Read into a fresh book first, so an error leaves the caller's book untouched.
    TSheetBook fresh;
    fresh.Clear();
    std::vector<int> styleOf;
    for (const TXf &xf : xfs) styleOf.push_back(fresh.StyleIndex(xf.Style));
    for (const auto &[name, part] : sheets) {
        const int index = fresh.AddSheet(name);
        if (!part.isEmpty() && zip.Has(part)) ReadSheet(fresh, index, zip.Read(part), xfs, strings, styleOf);
    }
    if (fresh.SheetCount() == 0) fresh.AddSheet();
    ABook.Clear();
    std::vector<int> map;
    for (int i = 0; i < fresh.StyleCount(); ++i) map.push_back(ABook.StyleIndex(fresh.Style(i)));
    for (int i = 0; i < fresh.SheetCount(); ++i) {
        const int index = ABook.AddSheet(fresh.Sheet(i).Name);
        TSheet &sheet = ABook.Sheet(index);
        sheet.Data = std::move(fresh.Sheet(i).Data);
        for (auto &row : sheet.Data.Rows)
            for (auto &cell : row) cell.Style = map[size_t(cell.Style)];
    }
}

void LoadXls(TSheetBook &ABook, const QString &AFileName)
{
    const void *handle = nullptr;
    if (freexl_open(QFile::encodeName(AFileName).constData(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        throw ESheetError(AFileName + " is not an Excel workbook");
    }
    struct TClose
    {
        const void *H;
        ~TClose() { freexl_close(H); }
    } closer{handle};
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) throw ESheetError("Cannot read " + AFileName);
    TSheetBook fresh;
    fresh.Clear();
    for (unsigned short s = 0; s < count; ++s) {
        const char *name = nullptr;
        freexl_get_worksheet_name(handle, s, &name);
        const int index = fresh.AddSheet(name ? QString::fromUtf8(name) : QString());
        if (freexl_select_active_worksheet(handle, s) != FREEXL_OK) throw ESheetError("Cannot read " + AFileName);
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(handle, &rows, &cols);
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
                switch (v.type) {
                case FREEXL_CELL_INT: fresh.RawSetNumber(index, int(r), c, v.value.int_value); break;
                case FREEXL_CELL_DOUBLE: fresh.RawSetNumber(index, int(r), c, v.value.double_value); break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: fresh.RawSetText(index, int(r), c, QString::fromUtf8(v.value.text_value), 0); break;
                default: break;
                }
            }
    }
    if (fresh.SheetCount() == 0) fresh.AddSheet();
    ABook.Clear();
    for (int i = 0; i < fresh.SheetCount(); ++i) {
        const int index = ABook.AddSheet(fresh.Sheet(i).Name);
        ABook.Sheet(index).Data = std::move(fresh.Sheet(i).Data);
    }
}

void LoadSheetFile(TSheetBook &ABook, const QString &AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly)) throw ESheetError("Cannot open " + AFileName + ": " + f.errorString());
    const QByteArray head = f.read(8);
    f.close();
    if (head.startsWith("PK")) LoadXlsx(ABook, AFileName);
    else if (head.startsWith("\xD0\xCF\x11\xE0")) LoadXls(ABook, AFileName);
    else throw ESheetError(AFileName + " is not an Excel workbook");
    if (ABook.OnChange) ABook.OnChange(-1);
}
