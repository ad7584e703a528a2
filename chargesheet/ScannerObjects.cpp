#include "ScannerObjects.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// A read XML element: its name, its own text and its child elements.
struct TXmlNode
{
    QString Name;
    QString Text;
    std::vector<std::unique_ptr<TXmlNode>> Children;

    const TXmlNode *Find(const QString &AName) const
    {
        for (const auto &c : Children)
            if (c->Name == AName) return c.get();
        return nullptr;
    }
};

constexpr int MaxDepth = 32;
constexpr int MaxNodes = 20000;

// The document's elements under an unnamed root. Throws EScannerDataError, naming AWhat, for a text that is too
// large, is not well-formed XML, declares a document type, or nests or repeats beyond the limits.
std::unique_ptr<TXmlNode> ParseXml(const QString &AXml, int AMaxSize, const QString &AWhat)
{
    const auto fail = [&](const QString &AWhy) { throw EScannerDataError(QString("The %1 is not readable: %2").arg(AWhat, AWhy)); };
    if (AXml.size() > AMaxSize) fail(QString("it is longer than %1 characters.").arg(AMaxSize));
    auto root = std::make_unique<TXmlNode>();
    std::vector<TXmlNode *> open{root.get()};
    int nodes = 0;
    QXmlStreamReader xml(AXml);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD: fail("a document type declaration is not allowed."); break;
        case QXmlStreamReader::StartElement: {
            if (int(open.size()) > MaxDepth) fail("its elements are nested too deeply.");
            if (++nodes > MaxNodes) fail("it has too many elements.");
            auto node = std::make_unique<TXmlNode>();
            node->Name = xml.name().toString();
            TXmlNode *raw = node.get();
            open.back()->Children.push_back(std::move(node));
            open.push_back(raw);
            break;
        }
        case QXmlStreamReader::EndElement: open.pop_back(); break;
        case QXmlStreamReader::Characters:
            if (open.size() > 1) open.back()->Text += xml.text();
            break;
        default: break;
        }
    }
    if (xml.hasError())
        fail(QString("%1 (line %2, column %3).").arg(xml.errorString()).arg(xml.lineNumber()).arg(xml.columnNumber()));
    return root;
}

int IntegerOf(const TXmlNode &ANode, const QString &AWhat)
{
    bool ok = false;
    const int value = ANode.Text.trimmed().toInt(&ok);
    if (!ok)
        throw EScannerDataError(QString("The %1 is not readable: %2 \"%3\" is not a number.").arg(AWhat, ANode.Name, ANode.Text.trimmed()));
    return value;
}

bool AllDigits(const QString &AText)
{
    if (AText.isEmpty()) return false;
    for (const QChar c : AText)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------- objects

TDateTime TScanner::TranslateDOM(const QString &ADOM)
{
    const bool shortDay = ADOM.size() >= 2 && (ADOM[1] < '0' || ADOM[1] > '9');
    const QString day = shortDay ? ADOM.mid(0, 1) : ADOM.mid(0, 2);
    const QString month = (shortDay ? ADOM.mid(1, 3) : ADOM.mid(2, 3)).toUpper();
    const QString year = shortDay ? ADOM.mid(4, 2) : ADOM.mid(5, 2);
    if (!AllDigits(day) || !AllDigits(year)) return Date();
    static const QStringList months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const int m = int(months.indexOf(month)) + 1;
    if (m == 0) return Date();
    const int y = year.toInt();
    TDateTime result = 0;
    return TryEncodeDate(y >= 60 ? 1900 + y : 2000 + y, m, day.toInt(), result) ? result : Date();
}

TScanner *TScannerList::AddScanner()
{
    FItems.push_back(std::make_unique<TScanner>());
    return FItems.back().get();
}

void TScannerList::Clear()
{
    while (!FItems.empty()) FItems.pop_back();   // last first
}

QString TBarcodeEventData::GetLabel() const
{
    QString text = DataLabelString;
    text.replace("0x", "$", Qt::CaseInsensitive);
    text = text.trimmed();
    if (text.isEmpty()) return {};
    static const QRegularExpression blanks("\\s+");
    QString label;
    for (const QString &item : text.split(blanks, Qt::SkipEmptyParts)) {
        bool ok = false;
        const bool hex = item.startsWith('$');
        const QString digits = hex ? item.mid(1) : item;
        static const QRegularExpression hexDigits("^[0-9A-Fa-f]{1,8}$"), decDigits("^[0-9]{1,10}$");
        uint code = 0;
        if ((hex ? hexDigits : decDigits).match(digits).hasMatch()) code = digits.toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            throw EScannerDataError(QString("The barcode label is not readable: \"%1\" is not a character code.").arg(item));
        const char32_t c = code;
        label += QString::fromUcs4(&c, 1);
    }
    return label;
}

// ---------------------------------------------------------------- readers

std::unique_ptr<TScannerList> ReadScannerList(const QString &AXml)
{
    const QString what = "scanner list";
    const auto root = ParseXml(AXml, MaxScannerListText, what);
    const TXmlNode *scanners = root->Find("scanners");
    if (!scanners || scanners->Children.empty()) return nullptr;
    auto list = std::make_unique<TScannerList>();
    for (const auto &child : scanners->Children) {
        TScanner &s = *list->AddScanner();
        if (const TXmlNode *n = child->Find("scannerID")) s.ScannerID = IntegerOf(*n, what);
        if (const TXmlNode *n = child->Find("serialnumber")) s.SerialNumber = n->Text;
        if (const TXmlNode *n = child->Find("GUID")) s.GUID = n->Text;
        if (const TXmlNode *n = child->Find("VID")) s.VID = IntegerOf(*n, what);
        if (const TXmlNode *n = child->Find("PID")) s.PID = IntegerOf(*n, what);
        if (const TXmlNode *n = child->Find("modelnumber")) s.ModelNumber = n->Text;
        if (const TXmlNode *n = child->Find("DoM")) s.DateOfManufacture = TScanner::TranslateDOM(n->Text);
        if (const TXmlNode *n = child->Find("firmware")) s.Firmware = n->Text;
    }
    return list;
}

std::unique_ptr<TBarcodeEventData> ReadBarcodeEvent(const QString &AXml)
{
    const auto root = ParseXml(AXml, MaxBarcodeEventText, "barcode event");
    const TXmlNode *outArgs = root->Find("outArgs");
    if (!outArgs) return nullptr;
    const TXmlNode *scannerID = outArgs->Find("scannerID");
    if (!scannerID) return nullptr;
    auto event = std::make_unique<TBarcodeEventData>();
    event->ScannerID = scannerID->Text;
    const TXmlNode *argXml = outArgs->Find("arg-xml");
    const TXmlNode *scanData = argXml ? argXml->Find("scandata") : nullptr;
    if (!scanData) return event;
    for (const auto &child : scanData->Children) {
        const QString &name = child->Name;
        if (name == "modelnumber") event->ModelNumber = child->Text;
        else if (name == "serialnumber") event->SerialNumber = child->Text.trimmed();
        else if (name == "GUID") event->GUID = child->Text.trimmed();
        else if (name == "datatype") event->DataType = child->Text.trimmed();
        else if (name == "datalabel") event->DataLabelString = child->Text.trimmed();
        else if (name == "rawdata") event->RawDataString = child->Text.trimmed();
    }
    return event;
}
