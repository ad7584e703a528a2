// Reading an Office Open XML workbook (the parts a book holds: sheets, cells, formulas with their stored
// results, Booleans, number formats, fonts, alignment, borders, merges, hidden rows and columns) and an old
// binary .xls of Excel 97-2003, read record by record. A file is refused before it is read into memory when it passes the
// book's limits.

#include "SheetFiles.h"
#include "SheetLibraries.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cstring>

namespace {

class TZip
{
public:
    explicit TZip(const QString &AFile)
    {
        int err = 0;
        FZip = SheetZip().zip_open(QFile::encodeName(AFile).constData(), ZIP_RDONLY, &err);
        if (!FZip) throw ESheetError(AFile + " is not an Excel workbook");
    }
    ~TZip() { SheetZip().zip_discard(FZip); }
    bool Has(const QString &AName) const { return SheetZip().zip_name_locate(FZip, AName.toUtf8().constData(), 0) >= 0; }
    QByteArray Read(const QString &AName) const
    {
        zip_stat_t st;
        if (SheetZip().zip_stat(FZip, AName.toUtf8().constData(), 0, &st) != 0) throw ESheetError("Missing part " + AName);
        if (st.size > (1ull << 28)) throw ESheetError("Part too large: " + AName);   // the book's small parts only
        zip_file_t *f = SheetZip().zip_fopen(FZip, AName.toUtf8().constData(), 0);
        if (!f) throw ESheetError("Cannot read part " + AName);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t n = SheetZip().zip_fread(f, data.data(), st.size);
        SheetZip().zip_fclose(f);
        if (n != zip_int64_t(st.size)) throw ESheetError("Cannot read part " + AName);
        return data;
    }

    // The part as a stream, read as the XML reader asks: a sheet's text is never held whole.
    std::unique_ptr<QIODevice> Open(const QString &AName) const;
    // The uncompressed size the archive gives for the part.
    quint64 Size(const QString &AName) const
    {
        zip_stat_t st;
        if (SheetZip().zip_stat(FZip, AName.toUtf8().constData(), 0, &st) != 0) throw ESheetError("Missing part " + AName);
        return st.size;
    }

private:
    zip_t *FZip = nullptr;
};

class TZipPart : public QIODevice
{
public:
    explicit TZipPart(zip_file_t *AFile) : FFile(AFile) { open(QIODevice::ReadOnly); }
    ~TZipPart() override { SheetZip().zip_fclose(FFile); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *AData, qint64 AMax) override
    {
        const zip_int64_t n = SheetZip().zip_fread(FFile, AData, zip_uint64_t(AMax));
        return n < 0 ? -1 : n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file_t *FFile;
};

std::unique_ptr<QIODevice> TZip::Open(const QString &AName) const
{
    zip_file_t *f = SheetZip().zip_fopen(FZip, AName.toUtf8().constData(), 0);
    if (!f) throw ESheetError("Cannot read part " + AName);
    return std::make_unique<TZipPart>(f);
}

// Number formats Excel numbers itself, those that are dates.
QString BuiltInFormat(int AId)
{
    switch (AId) {
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 49: return "@";
    case 14: return "mm-dd-yy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "m/d/yy h:mm";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mmss.0";
    default: return QString();
    }
}

QString TooLargeText(const QString &AFile, const QString &AWhat)
{
    const TSheetLimits l = SheetLimits();
    return QString("The workbook %1 cannot be opened: %2. A workbook may hold up to %3 rows, %4 columns and %5 cells.")
        .arg(QFileInfo(AFile).fileName(), AWhat, QLocale().toString(l.MaxRows), QLocale().toString(l.MaxColumns),
             QLocale().toString(l.MaxCells));
}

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
    QHash<int, QString> numFmts;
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
        if (name == QLatin1String("numFmt")) numFmts.insert(attr.value("numFmtId").toInt(), attr.value("formatCode").toString());
        else if (name == QLatin1String("fonts")) section = Fonts;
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
                const int numFmt = attr.value("numFmtId").toInt();
                xf.Style.NumberFormat = numFmts.contains(numFmt) ? numFmts.value(numFmt) : BuiltInFormat(numFmt);
                if (xf.Style.NumberFormat.compare("General", Qt::CaseInsensitive) == 0) xf.Style.NumberFormat.clear();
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

QStringList ReadSharedStrings(QIODevice &APart, const QString &AFile)
{
    QStringList out;
    QXmlStreamReader xml(&APart);
    const qint64 most = SheetLimits().MaxCells;
    int depthInPhonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("si")) {
                if (out.size() >= most)
                    throw ESheetError(TooLargeText(AFile, QString("it holds more than %1 texts").arg(QLocale().toString(most))));
                out << QString();
            }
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

// A shared formula as the cell AAt gives it: the master's relative references moved by the distance.
QString MovedFormula(const QString &AFormula, int ARows, int ACols)
{
    static const QRegularExpression ref(R"((?<![A-Za-z0-9_.!'"$])(\$?)([A-Za-z]{1,3})(\$?)(\d{1,7})(?![A-Za-z0-9_(!]))");
    QString out;
    qsizetype from = 0;
    bool inString = false;
    for (qsizetype i = 0; i <= AFormula.size(); ++i) {
        if (i < AFormula.size() && AFormula[i] != '"') continue;
        const QString part = AFormula.mid(from, i - from);
        if (inString) {
            out += part;
        } else {
            qsizetype last = 0;
            for (auto it = ref.globalMatch(part); it.hasNext();) {
                const auto m = it.next();
                int row, col;
                if (!TSheetBook::ParseReference(m.captured(2) + m.captured(4), row, col)) continue;
                if (m.captured(1).isEmpty()) col += ACols;
                if (m.captured(3).isEmpty()) row += ARows;
                out += part.mid(last, m.capturedStart() - last);
                out += m.captured(1) + TSheetBook::ColumnName(std::max(0, col)) + m.captured(3) + QString::number(std::max(0, row) + 1);
                last = m.capturedEnd();
            }
            out += part.mid(last);
        }
        if (i < AFormula.size()) out += '"';
        inString = !inString;
        from = i + 1;
    }
    return out;
}

struct TReadContext
{
    QString File;
    const std::vector<TXf> &Xfs;
    const QStringList &Strings;
    const std::vector<int> &StyleOf;
    double DateShift = 0;   // 1462 for a book that counts its dates from 1904
    qint64 Cells = 0;       // read so far, all sheets
};

void ReadSheet(TSheetBook &ABook, int ASheet, QIODevice &APart, TReadContext &ACtx)
{
    const TSheetLimits limits = SheetLimits();
    QXmlStreamReader xml(&APart);
    TSheetData &data = ABook.Sheet(ASheet).Data;
    int row = -1, col = -1;
    struct TEdge { int Row, Col; TLineStyle Line; bool Left; };
    std::vector<TEdge> edges;   // right and bottom borders, given to the neighbours afterwards
    struct TShared { QString Formula; int Row, Col; };
    QHash<QString, TShared> shared;
    const auto checkCell = [&](int r, int c) {
        if (r >= limits.MaxRows || c >= limits.MaxColumns)
            throw ESheetError(TooLargeText(ACtx.File, QString("sheet \"%1\" has a cell at %2").arg(ABook.Sheet(ASheet).Name, TSheetBook::ColumnName(c) + QString::number(qint64(r) + 1))));
        if (++ACtx.Cells > limits.MaxCells)
            throw ESheetError(TooLargeText(ACtx.File, QString("it holds more than %1 cells").arg(QLocale().toString(limits.MaxCells))));
    };
    const auto parseRef = [](QStringView ARef, int &r, int &c) {
        // "AB12" without a regular expression: this runs for every cell.
        qsizetype i = 0;
        qint64 cc = 0, rr = 0;
        while (i < ARef.size() && i < 4 && ARef[i].isLetter()) cc = cc * 26 + (ARef[i++].toUpper().unicode() - 'A' + 1);
        const qsizetype digits = i;
        while (i < ARef.size() && i - digits < 10 && ARef[i].isDigit()) rr = rr * 10 + (ARef[i++].unicode() - '0');
        if (cc == 0 || rr == 0 || i == digits || i != ARef.size()) return false;
        r = int(std::min<qint64>(rr - 1, INT_MAX));
        c = int(cc - 1);
        return true;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        const auto attr = xml.attributes();
        if (name == QLatin1String("dimension")) {
            TSheetRange used;
            const QStringList ends = attr.value("ref").toString().split(':');
            if (parseRef(ends.value(ends.size() - 1), used.Bottom, used.Right) &&
                (used.Bottom >= limits.MaxRows || used.Right >= limits.MaxColumns))
                throw ESheetError(TooLargeText(ACtx.File, QString("sheet \"%1\" uses the cells %2").arg(ABook.Sheet(ASheet).Name, attr.value("ref").toString())));
        } else if (name == QLatin1String("col")) {
            if (attr.value("hidden") == QLatin1String("1") || attr.value("hidden") == QLatin1String("true"))
                for (int c = attr.value("min").toInt(); c <= attr.value("max").toInt() && c <= limits.MaxColumns; ++c) data.HiddenCols.insert(c - 1);
        } else if (name == QLatin1String("row")) {
            if (attr.hasAttribute("r")) {
                bool ok = false;
                const qint64 r = attr.value("r").toLongLong(&ok);
                if (!ok || r < 1) throw ESheetError("Invalid row number " + attr.value("r").toString());
                row = int(std::min<qint64>(r - 1, INT_MAX - 1));   // its cells are checked against the limits
            } else {
                ++row;
            }
            col = -1;
            if ((attr.value("hidden") == QLatin1String("1") || attr.value("hidden") == QLatin1String("true")) && row < limits.MaxRows)
                data.HiddenRows.insert(row);
        } else if (name == QLatin1String("c")) {
            int r = row, c = col + 1;
            if (attr.hasAttribute("r") && !parseRef(attr.value("r"), r, c))
                throw ESheetError("Invalid cell reference " + attr.value("r").toString());
            if (r < 0) r = 0;
            checkCell(r, c);
            row = r;
            col = c;
            const int xf = attr.value("s").toInt();
            const int style = xf >= 0 && xf < int(ACtx.StyleOf.size()) ? ACtx.StyleOf[size_t(xf)] : 0;
            if (xf >= 0 && xf < int(ACtx.Xfs.size())) {
                if (ACtx.Xfs[size_t(xf)].Right != lsDefault) edges.push_back({r, c + 1, ACtx.Xfs[size_t(xf)].Right, true});
                if (ACtx.Xfs[size_t(xf)].Bottom != lsDefault) edges.push_back({r + 1, c, ACtx.Xfs[size_t(xf)].Bottom, false});
            }
            const QString type = attr.value("t").toString();
            QString value, formula, inlineText;
            bool hasFormula = false, hasValue = false;
            while (!(xml.isEndElement() && xml.name() == QLatin1String("c")) && !xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement()) continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("f")) {
                    hasFormula = true;
                    const auto fa = xml.attributes();
                    const bool isShared = fa.value("t") == QLatin1String("shared");
                    const QString si = fa.value("si").toString();
                    formula = xml.readElementText();
                    if (isShared) {
                        if (!formula.isEmpty()) shared.insert(si, {formula, r, c});
                        else if (shared.contains(si)) {
                            const TShared &m = shared[si];
                            formula = MovedFormula(m.Formula, r - m.Row, c - m.Col);
                        }
                    }
                } else if (xml.name() == QLatin1String("t")) inlineText += xml.readElementText();
            }
            double number;
            if (hasFormula && !formula.isEmpty()) {
                ABook.RawSetFormula(ASheet, r, c, "=" + formula, style);
                TSheetCell &cell = ABook.RawCell(ASheet, r, c);
                if (!hasValue) {
                } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("inlineStr")) {
                    cell.Cached = ckText;
                    cell.CachedText = value;
                } else if (type == QLatin1String("b")) {
                    cell.Cached = ckBoolean;
                    cell.Number = value.trimmed() == QLatin1String("1") ? 1 : 0;
                } else if (ParseCellNumber(value, number)) {
                    cell.Cached = ckNumber;
                    cell.Number = IsDateFormat(ABook.Style(style).NumberFormat) ? number + ACtx.DateShift : number;
                }
            } else if (type == QLatin1String("s")) {
                const int i = value.toInt();
                ABook.RawSetText(ASheet, r, c, i >= 0 && i < ACtx.Strings.size() ? ACtx.Strings[i] : QString(), style);
            } else if (type == QLatin1String("inlineStr")) ABook.RawSetText(ASheet, r, c, inlineText, style);
            else if (type == QLatin1String("str") || type == QLatin1String("e")) ABook.RawSetText(ASheet, r, c, value, style);
            else if (type == QLatin1String("b")) ABook.RawSetBoolean(ASheet, r, c, value.trimmed() == QLatin1String("1"), style);
            else if (type == QLatin1String("d")) {
                const QDateTime when = QDateTime::fromString(value, Qt::ISODateWithMs);
                if (when.isValid()) ABook.RawSetNumber(ASheet, r, c, DateSerial(when), style);
                else ABook.RawSetText(ASheet, r, c, value, style);
            } else if (!value.isEmpty() && ParseCellNumber(value, number))
                ABook.RawSetNumber(ASheet, r, c, IsDateFormat(ABook.Style(style).NumberFormat) ? number + ACtx.DateShift : number, style);
            else ABook.RawSetText(ASheet, r, c, value, style);
        } else if (name == QLatin1String("mergeCell")) {
            TSheetRange m;
            if (ParseRangeRef(attr.value("ref").toString(), m) && !m.IsSingle() && m.Bottom < limits.MaxRows && m.Right < limits.MaxColumns)
                data.Merges.push_back(m);
        }
    }
    if (xml.hasError()) throw ESheetError("sheet: " + xml.errorString());
    for (const TEdge &e : edges) {
        if (e.Row >= limits.MaxRows || e.Col >= limits.MaxColumns) continue;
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

// ---- old binary workbooks: values, formula results, Booleans, merges and cell styles read from the file's
// records. The file is untrusted: every read is bounded and every chain is cut at the file's
// own size.

class TBytes
{
public:
    explicit TBytes(const QByteArray &AData) : FData(AData) {}
    qsizetype Size() const { return FData.size(); }
    bool Has(qsizetype AAt, qsizetype ACount) const { return AAt >= 0 && ACount >= 0 && AAt <= FData.size() - ACount; }
    quint8 U8(qsizetype AAt) const { return Has(AAt, 1) ? quint8(FData[AAt]) : 0; }
    quint16 U16(qsizetype AAt) const { return quint16(U8(AAt) | (U8(AAt + 1) << 8)); }
    quint32 U32(qsizetype AAt) const { return quint32(U16(AAt)) | (quint32(U16(AAt + 2)) << 16); }
    double F64(qsizetype AAt) const
    {
        quint64 bits = quint64(U32(AAt)) | (quint64(U32(AAt + 4)) << 32);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    QByteArray Mid(qsizetype AAt, qsizetype ACount) const { return Has(AAt, ACount) ? FData.mid(AAt, ACount) : QByteArray(); }

private:
    const QByteArray &FData;
};

// The "Workbook" (or "Book") stream of a compound document; empty when there is none.
QByteArray WorkbookStream(const QByteArray &AFile)
{
    const TBytes f(AFile);
    if (!AFile.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || f.Size() < 512) return {};
    const int shift = f.U16(0x1E), miniShift = f.U16(0x20);
    if (shift < 7 || shift > 16 || miniShift < 4 || miniShift >= shift) return {};
    const qsizetype sector = qsizetype(1) << shift, mini = qsizetype(1) << miniShift;
    const quint32 sectors = quint32(std::min<qsizetype>(f.Size() / sector, 1 << 24));
    const auto offset = [&](quint32 s) { return (qsizetype(s) + 1) << shift; };
    // The allocation table, from the header's list and the chain of further list sectors.
    std::vector<quint32> fatSectors;
    for (int i = 0; i < 109; ++i) fatSectors.push_back(f.U32(0x4C + 4 * i));
    quint32 difat = f.U32(0x44);
    for (quint32 guard = 0; difat < sectors && guard < sectors; ++guard) {
        const qsizetype at = offset(difat);
        for (qsizetype i = 0; i < sector / 4 - 1; ++i) fatSectors.push_back(f.U32(at + 4 * i));
        difat = f.U32(at + sector - 4);
    }
    std::vector<quint32> fat;
    for (const quint32 s : fatSectors) {
        if (s >= sectors || fat.size() > sectors) continue;
        for (qsizetype i = 0; i < sector / 4; ++i) fat.push_back(f.U32(offset(s) + 4 * i));
    }
    const auto chain = [&](quint32 AStart, const std::vector<quint32> &ATable, const std::function<void(quint32)> &AEach) {
        quint32 s = AStart;
        for (size_t guard = 0; s < ATable.size() && guard < ATable.size(); ++guard) {
            AEach(s);
            s = ATable[s];
        }
    };
    const auto read = [&](quint32 AStart) {
        QByteArray out;
        chain(AStart, fat, [&](quint32 s) { if (s < sectors) out += f.Mid(offset(s), sector); });
        return out;
    };
    const QByteArray dir = read(f.U32(0x30));
    const TBytes d(dir);
    qsizetype found = -1;
    QByteArray miniStream;
    for (qsizetype at = 0; d.Has(at, 128); at += 128) {
        const int len = std::min<int>(d.U16(at + 0x40), 64);
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(dir.constData() + at), std::max(0, len / 2 - 1));
        const int type = d.U8(at + 0x42);
        if (type == 5) miniStream = read(d.U32(at + 0x74));
        else if (type == 2 && found < 0 && (name == QLatin1String("Workbook") || name == QLatin1String("Book"))) found = at;
    }
    if (found < 0) return {};
    const quint32 start = d.U32(found + 0x74), size = d.U32(found + 0x78);
    QByteArray out;
    if (size < f.U32(0x38)) {
        std::vector<quint32> miniFat;
        const QByteArray table = read(f.U32(0x3C));
        const TBytes t(table);
        for (qsizetype i = 0; t.Has(i * 4, 4); ++i) miniFat.push_back(t.U32(i * 4));
        const TBytes m(miniStream);
        chain(start, miniFat, [&](quint32 s) { out += m.Mid(qsizetype(s) * mini, mini); });
    } else {
        out = read(start);
    }
    return out.left(size);
}

// A string of the records: a count, flags and the characters, one byte each or two.
QString BiffString(const TBytes &AData, qsizetype AAt, bool ALongCount, qsizetype *AEnd = nullptr)
{
    const int count = ALongCount ? AData.U16(AAt) : AData.U8(AAt);
    qsizetype at = AAt + (ALongCount ? 2 : 1);
    const int flags = AData.U8(at++);
    if (flags & 0x08) at += 2;
    if (flags & 0x04) at += 4;
    QString out;
    for (int i = 0; i < count && AData.Has(at, flags & 1 ? 2 : 1); ++i) {
        out += QChar(flags & 1 ? AData.U16(at) : AData.U8(at));
        at += flags & 1 ? 2 : 1;
    }
    if (AEnd) *AEnd = at;
    return out;
}

QString BiffError(int ACode)
{
    switch (ACode) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    default: return "#N/A";
    }
}

struct TBiffCell
{
    int Row, Col, Xf;
    enum TKind { StyleOnly, IsNumber, IsText, IsBoolean } Kind = StyleOnly;
    double Number = 0;
    QString Text;
};

struct TBiffSheet
{
    QString Name;
    std::vector<TBiffCell> Cells;
    std::vector<TSheetRange> Merges;
};

struct TBiffBook
{
    std::vector<TCellStyle> Xfs;
    bool Date1904 = false;
    bool Biff8 = false;   // Excel 97-2003; older formats are refused
    std::vector<TBiffSheet> Sheets;
};

// A number stored in four bytes: an integer or the top of a double, either perhaps a hundredth.
double RkNumber(quint32 ARk)
{
    double v;
    if (ARk & 2) {
        v = double(qint32(ARk) >> 2);
    } else {
        const quint64 bits = quint64(ARk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return ARk & 1 ? v / 100 : v;
}

// The shared strings: the SST record and its continuations, where a string's characters may go on in the next
// record after a flags byte of their own.
QStringList SharedStrings(const std::vector<QByteArray> &ASegments, qint64 AMost)
{
    QStringList out;
    size_t seg = 0;
    qsizetype at = 8;   // past the two counts
    const auto byte = [&](bool &AOk) -> quint8 {
        while (seg < ASegments.size() && at >= ASegments[seg].size()) {
            ++seg;
            at = 0;
        }
        if (seg >= ASegments.size()) {
            AOk = false;
            return 0;
        }
        return quint8(ASegments[seg][at++]);
    };
    const auto skip = [&](qint64 ACount, bool &AOk) {
        for (qint64 i = 0; i < ACount && AOk; ++i) byte(AOk);
    };
    bool ok = true;
    while (ok && out.size() < AMost) {
        const int count = byte(ok) | (byte(ok) << 8);
        int flags = byte(ok);
        if (!ok) break;
        int runs = 0;
        qint64 ext = 0;
        if (flags & 0x08) runs = byte(ok) | (byte(ok) << 8);
        if (flags & 0x04) ext = qint64(byte(ok)) | (qint64(byte(ok)) << 8) | (qint64(byte(ok)) << 16) | (qint64(byte(ok)) << 24);
        QString text;
        for (int i = 0; i < count && ok; ++i) {
            if (seg < ASegments.size() && at >= ASegments[seg].size() && seg + 1 < ASegments.size()) {
                ++seg;   // the characters go on in the next record, which says their width again
                at = 0;
                flags = (flags & ~1) | (byte(ok) & 1);
            }
            const int lo = byte(ok);
            text += QChar(char16_t(flags & 1 ? lo | (byte(ok) << 8) : lo));
        }
        skip(qint64(runs) * 4, ok);
        skip(std::min<qint64>(ext, 1 << 24), ok);
        if (ok) out << text;
    }
    return out;
}

TBiffBook ReadBiff(const QByteArray &AStream, const QString &AFile)
{
    if (AStream.isEmpty()) throw ESheetError(AFile + " is not an Excel workbook");
    TBiffBook book;
    const TBytes s(AStream);
    std::vector<TCellStyle> fonts;
    QHash<int, QString> formats;
    QHash<quint32, QString> sheetAt;   // a sheet's name by where its records start
    TBiffSheet *sheet = nullptr;
    TBiffCell *pendingString = nullptr;   // a formula whose text result is the next record
    std::vector<QByteArray> sst;          // the shared strings' records
    bool inSst = false;
    QStringList strings;
    const TSheetLimits limits = SheetLimits();
    qint64 cells = 0;
    const auto add = [&](int r, int c, int xf) -> TBiffCell * {
        if (!sheet) return nullptr;
        if (r >= limits.MaxRows || c >= limits.MaxColumns)
            throw ESheetError(TooLargeText(AFile, QString("sheet \"%1\" has a cell at %2").arg(sheet->Name, TSheetBook::ColumnName(c) + QString::number(r + 1))));
        if (++cells > limits.MaxCells)
            throw ESheetError(TooLargeText(AFile, QString("it holds more than %1 cells").arg(QLocale().toString(limits.MaxCells))));
        sheet->Cells.push_back({r, c, xf});
        return &sheet->Cells.back();
    };
    for (qsizetype at = 0; s.Has(at, 4);) {
        const int type = s.U16(at), len = s.U16(at + 2);
        const qsizetype p = at + 4;
        const QByteArray body = s.Mid(p, len);
        const TBytes r(body);
        if (type != 0x0207) pendingString = nullptr;
        if (inSst && type != 0x003C) {
            inSst = false;
            strings = SharedStrings(sst, limits.MaxCells);
            sst.clear();
        }
        switch (type) {
        case 0x00FC:
            inSst = true;
            sst = {body};
            break;
        case 0x003C:
            if (inSst && sst.size() < 100000) sst.push_back(body);
            break;
        case 0x0809:   // the start of a part: the globals, or a sheet
            if (at == 0) book.Biff8 = r.U16(0) == 0x0600;
            sheet = nullptr;
            if (r.U16(2) == 0x0010 && sheetAt.contains(quint32(at))) {
                book.Sheets.push_back({sheetAt.value(quint32(at)), {}, {}});
                sheet = &book.Sheets.back();
            }
            break;
        case 0x0085: sheetAt.insert(r.U32(0), BiffString(r, 6, false)); break;
        case 0x0022: book.Date1904 = r.U16(0) == 1; break;
        case 0x0031: {
            TCellStyle f;
            f.FontSize = std::max(1, r.U16(0) / 20);
            f.FontStyles = (r.U16(2) & 0x02 ? fsItalic : 0) | (r.U16(2) & 0x08 ? fsStrikeOut : 0) |
                           (r.U16(6) >= 700 ? fsBold : 0) | (r.U8(10) ? fsUnderline : 0);
            f.FontName = BiffString(r, 14, false);
            fonts.push_back(f);
            if (fonts.size() == 4) fonts.push_back(f);   // the files never use font 4
            break;
        }
        case 0x041E: formats.insert(r.U16(0), BiffString(r, 2, true)); break;
        case 0x00E0: {
            const int font = r.U16(0), format = r.U16(2);
            TCellStyle x = font < int(fonts.size()) ? fonts[size_t(font)] : TCellStyle{};
            x.NumberFormat = formats.contains(format) ? formats.value(format) : BuiltInFormat(format);
            if (x.NumberFormat.compare("General", Qt::CaseInsensitive) == 0) x.NumberFormat.clear();
            const int align = r.U8(6) & 7;
            x.Align = align <= haJUSTIFY ? THorzAlign(align) : haGENERAL;
            const quint32 lines = r.U16(10);
            const auto line = [](quint32 v) { return v == 0 || v > 13 ? lsDefault : TLineStyle(v); };
            x.LeftEdge = line(lines & 0xF);
            x.TopEdge = line((lines >> 8) & 0xF);
            book.Xfs.push_back(x);
            break;
        }
        case 0x0006: {   // a formula: its stored result
            TBiffCell *c = add(r.U16(0), r.U16(2), r.U16(4));
            if (!c) break;
            if (r.U16(12) == 0xFFFF) {
                switch (r.U8(6)) {
                case 0: c->Kind = TBiffCell::IsText; pendingString = c; break;
                case 1: c->Kind = TBiffCell::IsBoolean; c->Number = r.U8(8) ? 1 : 0; break;
                case 2: c->Kind = TBiffCell::IsText; c->Text = BiffError(r.U8(8)); break;
                default: c->Kind = TBiffCell::IsText; break;
                }
            } else {
                c->Kind = TBiffCell::IsNumber;
                c->Number = r.F64(6);
                if (!std::isfinite(c->Number)) c->Kind = TBiffCell::StyleOnly;
            }
            break;
        }
        case 0x0207:
            if (pendingString) pendingString->Text = BiffString(r, 0, true);
            pendingString = nullptr;
            break;
        case 0x0205: {
            TBiffCell *c = add(r.U16(0), r.U16(2), r.U16(4));
            if (!c) break;
            if (r.U8(7)) {
                c->Kind = TBiffCell::IsText;
                c->Text = BiffError(r.U8(6));
            } else {
                c->Kind = TBiffCell::IsBoolean;
                c->Number = r.U8(6) ? 1 : 0;
            }
            break;
        }
        case 0x0201: add(r.U16(0), r.U16(2), r.U16(4)); break;
        case 0x0203: case 0x027E: case 0x00FD: case 0x0204: case 0x00D6: {
            TBiffCell *c = add(r.U16(0), r.U16(2), r.U16(4));
            if (!c || !book.Biff8) break;
            if (type == 0x0203 || type == 0x027E) {
                c->Number = type == 0x0203 ? r.F64(6) : RkNumber(r.U32(6));
                c->Kind = std::isfinite(c->Number) ? TBiffCell::IsNumber : TBiffCell::StyleOnly;
            } else {
                c->Kind = TBiffCell::IsText;
                if (type == 0x00FD) {
                    const quint32 i = r.U32(6);
                    c->Text = i < quint32(strings.size()) ? strings[int(i)] : QString();
                } else {
                    c->Text = BiffString(r, 6, true);
                }
            }
            break;
        }
        case 0x00BD: case 0x00BE: {   // several cells of a row
            const int step = type == 0x00BD ? 6 : 2;
            const int row = r.U16(0), first = r.U16(2);
            for (int i = 0; r.Has(4 + i * step, step + 2) && i < 256; ++i) {
                TBiffCell *c = add(row, first + i, r.U16(4 + i * step));
                if (c && type == 0x00BD && book.Biff8) {
                    c->Kind = TBiffCell::IsNumber;
                    c->Number = RkNumber(r.U32(4 + i * step + 2));
                }
            }
            break;
        }
        case 0x00E5:
            if (sheet)
                for (int i = 0; i < r.U16(0) && r.Has(2 + i * 8, 8); ++i) {
                    const qsizetype m = 2 + i * 8;
                    TSheetRange range{r.U16(m), r.U16(m + 4), r.U16(m + 2), r.U16(m + 6)};
                    if (range.Bottom >= range.Top && range.Right >= range.Left && !range.IsSingle() && range.Bottom < limits.MaxRows &&
                        range.Right < limits.MaxColumns)
                        sheet->Merges.push_back(range);
                }
            break;
        default: break;
        }
        at = p + len;
    }
    return book;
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
    bool date1904 = false;
    {
        QXmlStreamReader xml(zip.Read("xl/workbook.xml"));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("workbookPr")) {
                const auto v = xml.attributes().value("date1904");
                date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (xml.isStartElement() && xml.name() == QLatin1String("sheet")) {
                QString id;
                for (const auto &a : xml.attributes())
                    if (a.name() == QLatin1String("id")) id = a.value().toString();
                sheets.append({xml.attributes().value("name").toString(), targets.value(id)});
            }
        if (xml.hasError()) throw ESheetError("workbook: " + xml.errorString());
    }
    const std::vector<TXf> xfs = zip.Has("xl/styles.xml") ? ReadStyles(zip.Read("xl/styles.xml")) : std::vector<TXf>{};
    QStringList strings;
    if (zip.Has("xl/sharedStrings.xml")) strings = ReadSharedStrings(*zip.Open("xl/sharedStrings.xml"), AFileName);

    // Read into a fresh book first, so an error leaves the caller's book untouched.
    TSheetBook fresh;
    fresh.Clear();
    std::vector<int> styleOf;
    for (const TXf &xf : xfs) styleOf.push_back(fresh.StyleIndex(xf.Style));
    TReadContext ctx{AFileName, xfs, strings, styleOf, date1904 ? 1462.0 : 0.0};
    for (const auto &[name, part] : sheets) {
        const int index = fresh.AddSheet(name);
        if (part.isEmpty() || !zip.Has(part)) continue;
        const std::unique_ptr<QIODevice> stream = zip.Open(part);
        ReadSheet(fresh, index, *stream, ctx);
    }
    if (fresh.SheetCount() == 0) fresh.AddSheet();
    ABook.Clear();
    std::vector<int> map;
    for (int i = 0; i < fresh.StyleCount(); ++i) map.push_back(ABook.StyleIndex(fresh.Style(i)));
    for (int i = 0; i < fresh.SheetCount(); ++i) {
        const int index = ABook.AddSheet(fresh.Sheet(i).Name);
        TSheet &sheet = ABook.Sheet(index);
        sheet.Data = std::move(fresh.Sheet(i).Data);
        for (const auto &[r, row] : sheet.Data.Cells.Rows())
            for (const auto &[c, cell] : row) sheet.Data.Cells.At(r, c).Style = map[size_t(cell.Style)];
    }
}


void LoadXls(TSheetBook &ABook, const QString &AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) throw ESheetError("Cannot open " + AFileName + ": " + file.errorString());
    const TBiffBook biff = ReadBiff(WorkbookStream(file.readAll()), AFileName);
    file.close();
    TSheetBook fresh;
    fresh.Clear();
    // What the library does not give: formula results, Booleans, merges and the cells' styles (and for the
    // files of the last binary format, every value).
    const auto apply = [&](int index, const TBiffSheet &ASheet) {
        fresh.Sheet(index).Data.Merges = ASheet.Merges;
        for (const TBiffCell &cell : ASheet.Cells) {
            const TSheetCell *have = fresh.Cell(index, cell.Row, cell.Col);
            int style = cell.Xf >= 0 && cell.Xf < int(biff.Xfs.size()) ? fresh.StyleIndex(biff.Xfs[size_t(cell.Xf)]) : 0;
            if (have && have->Kind == ckNumber && IsDateFormat(fresh.Style(have->Style).NumberFormat) &&
                !IsDateFormat(fresh.Style(style).NumberFormat))
                style = fresh.WithNumberFormat(style, fresh.Style(have->Style).NumberFormat);
            const bool date = IsDateFormat(fresh.Style(style).NumberFormat);
            switch (cell.Kind) {
            case TBiffCell::IsNumber:
                if (fresh.Style(style).NumberFormat == BooleanNumberFormat) fresh.RawSetBoolean(index, cell.Row, cell.Col, cell.Number != 0, style);
                else fresh.RawSetNumber(index, cell.Row, cell.Col, cell.Number + (date && biff.Date1904 ? 1462 : 0), style);
                break;
            case TBiffCell::IsText: fresh.RawSetText(index, cell.Row, cell.Col, cell.Text, style); break;
            case TBiffCell::IsBoolean: fresh.RawSetBoolean(index, cell.Row, cell.Col, cell.Number != 0, style); break;
            case TBiffCell::StyleOnly:
                if (have && have->Kind == ckNumber && date && !IsDateFormat(fresh.Style(have->Style).NumberFormat)) {
                    fresh.RawSetNumber(index, cell.Row, cell.Col, have->Number + (biff.Date1904 ? 1462 : 0), style);   // a number a later record styles as a date
                } else if (have && have->Kind == ckNumber && fresh.Style(style).NumberFormat == BooleanNumberFormat) {
                    fresh.RawSetBoolean(index, cell.Row, cell.Col, have->Number != 0, style);
                } else if (have || style) {
                    fresh.RawSetStyle(index, cell.Row, cell.Col, style);
                }
                break;
            }
        }
    };
    // The formats before Excel 97 are not read: the library that read them could be made to overwrite memory by
    // a damaged file, and such files are saved in a later format by every spreadsheet program.
    if (!biff.Biff8)
        throw ESheetError(AFileName + " is a workbook of a format older than Excel 97, which is not opened here: save it "
                                      "as an Excel 97-2003 or .xlsx workbook first.");
    for (const TBiffSheet &sheet : biff.Sheets) apply(fresh.AddSheet(sheet.Name), sheet);
    if (fresh.SheetCount() == 0) fresh.AddSheet();
    ABook.Clear();
    std::vector<int> map;
    for (int i = 0; i < fresh.StyleCount(); ++i) map.push_back(ABook.StyleIndex(fresh.Style(i)));
    for (int i = 0; i < fresh.SheetCount(); ++i) {
        const int index = ABook.AddSheet(fresh.Sheet(i).Name);
        TSheet &sheet = ABook.Sheet(index);
        sheet.Data = std::move(fresh.Sheet(i).Data);
        for (const auto &[r, row] : sheet.Data.Cells.Rows())
            for (const auto &[c, cell] : row) sheet.Data.Cells.At(r, c).Style = map[size_t(cell.Style)];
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
