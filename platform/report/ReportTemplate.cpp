#include "ReportTemplate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <type_traits>

const char *const ReportTemplateFormat = "VelmoraReport";

EReportError::EReportError(const QString &message) : std::runtime_error(message.toStdString()), FMessage(message) {}

EReportScriptError::EReportScriptError(const QString &source, int line, const QString &scriptMessage)
    : EReportError(line > 0 ? QString("Script error in %1, line %2: %3").arg(source).arg(line).arg(scriptMessage)
                            : QString("Script error in %1: %2").arg(source, scriptMessage)),
      FSource(source), FLine(line), FScriptMessage(scriptMessage)
{
}

namespace {

template <typename E> struct TEnumNames;

#define ENUM_NAMES(E, ...)                                                                                          \
    template <> struct TEnumNames<E>                                                                                \
    {                                                                                                               \
        static const QStringList &Names()                                                                           \
        {                                                                                                           \
            static const QStringList n = {__VA_ARGS__};                                                             \
            return n;                                                                                               \
        }                                                                                                           \
    };

ENUM_NAMES(TReportFieldType, "Unknown", "String", "Integer", "Float", "Currency", "Boolean", "Date", "Time", "DateTime",
           "Blob", "Memo")
ENUM_NAMES(THAlign, "Left", "Center", "Right")
ENUM_NAMES(TVAlign, "Top", "Middle", "Bottom")
ENUM_NAMES(TComponentKind, "Label", "Text", "Memo", "Variable", "Expression", "SystemVariable", "Calc", "Line",
           "Shape", "Image", "CheckBox", "Barcode", "SubReport")
ENUM_NAMES(TSystemVar, "PageNo", "PageCount", "PageNofM", "PrintDate", "PrintTime", "PrintDateTime", "DocumentName")
ENUM_NAMES(TCalcType, "Sum", "Count", "Min", "Max", "Average")
ENUM_NAMES(TResetOn, "Report", "Page", "Group")
ENUM_NAMES(TShapeKind, "Rectangle", "RoundRect", "Ellipse")
ENUM_NAMES(TLinePosition, "Top", "Bottom", "Left", "Right")
ENUM_NAMES(TPenStyle, "Solid", "Dash", "Dot")
ENUM_NAMES(TImageMode, "KeepAspect", "Stretch", "Actual")
ENUM_NAMES(TBarcodeType, "Code39", "Code128")
ENUM_NAMES(TPipelineSource, "Program", "SQL")
ENUM_NAMES(TDeviceType, "Screen", "Printer", "PDF")
ENUM_NAMES(TZoomSetting, "PageWidth", "WholePage", "100%")
ENUM_NAMES(TNoDataBehavior, "BlankPage", "Message", "NoPages")
#undef ENUM_NAMES

template <typename E> QString EnumName(E value) { return TEnumNames<E>::Names().value(int(value)); }

} // namespace

template <typename E> QStringList TemplateEnumNames() { return TEnumNames<E>::Names(); }
template QStringList TemplateEnumNames<TReportFieldType>();
template QStringList TemplateEnumNames<THAlign>();
template QStringList TemplateEnumNames<TVAlign>();
template QStringList TemplateEnumNames<TComponentKind>();
template QStringList TemplateEnumNames<TSystemVar>();
template QStringList TemplateEnumNames<TCalcType>();
template QStringList TemplateEnumNames<TResetOn>();
template QStringList TemplateEnumNames<TShapeKind>();
template QStringList TemplateEnumNames<TLinePosition>();
template QStringList TemplateEnumNames<TPenStyle>();
template QStringList TemplateEnumNames<TImageMode>();
template QStringList TemplateEnumNames<TBarcodeType>();
template QStringList TemplateEnumNames<TPipelineSource>();
template QStringList TemplateEnumNames<TDeviceType>();
template QStringList TemplateEnumNames<TZoomSetting>();
template QStringList TemplateEnumNames<TNoDataBehavior>();

namespace {

template <typename E> E EnumValue(const QJsonValue &v, E def, const char *what)
{
    if (v.isUndefined()) return def;
    const int i = TEnumNames<E>::Names().indexOf(v.toString());
    if (i < 0) throw EReportError(QString("Invalid report template: unknown %1 \"%2\"").arg(what, v.toString()));
    return E(i);
}

// One list of properties per structure serves both directions: TWriter leaves out what equals the
// default, so templates stay small and readable; TReader puts the default in for what is missing.
class TWriter
{
public:
    static constexpr bool Reading = false;
    QJsonObject O;

    void Field(const char *key, const QString &v, const QString &def) { if (v != def) O[key] = v; }
    void Field(const char *key, double v, double def) { if (v != def) O[key] = v; }
    void Field(const char *key, bool v, bool def) { if (v != def) O[key] = v; }
    void Field(const char *key, const QColor &v, const QColor &def)
    {
        if (v != def) O[key] = v.isValid() ? v.name(v.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb) : QString();
    }
    void Field(const char *key, const QVariant &v, const QVariant &)
    {
        if (v.isValid() && !v.isNull()) O[key] = QJsonValue::fromVariant(v);
    }
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0> void Field(const char *key, E v, E def)
    {
        if (v != def) O[key] = EnumName(v);
    }
    void Events(const QMap<QString, QString> &events)
    {
        QJsonObject e;
        for (auto it = events.begin(); it != events.end(); ++it)
            if (!it.value().trimmed().isEmpty()) e[it.key()] = it.value();
        if (!e.isEmpty()) O["Events"] = e;
    }
    template <typename T, typename F> void Object(const char *key, const T &v, bool present, F fields)
    {
        if (!present) return;
        TWriter w;
        fields(w, v);
        O[key] = w.O;
    }
    template <typename T, typename F> void Array(const char *key, const std::vector<T> &v, F fields)
    {
        if (v.empty()) return;
        QJsonArray a;
        for (const T &e : v) {
            TWriter w;
            fields(w, e);
            a.append(w.O);
        }
        O[key] = a;
    }
};

class TReader
{
public:
    static constexpr bool Reading = true;
    const QJsonObject &O;

    void Field(const char *key, QString &v, const QString &def) { v = O.contains(key) ? O[key].toString() : def; }
    void Field(const char *key, double &v, double def) { v = O.contains(key) ? O[key].toDouble(def) : def; }
    void Field(const char *key, bool &v, bool def) { v = O.contains(key) ? O[key].toBool(def) : def; }
    void Field(const char *key, QColor &v, const QColor &def)
    {
        if (!O.contains(key)) v = def;
        else v = O[key].toString().isEmpty() ? QColor() : QColor(O[key].toString());
    }
    void Field(const char *key, QVariant &v, const QVariant &def)
    {
        v = O.contains(key) && !O[key].isNull() ? O[key].toVariant() : def;
    }
    template <typename E, std::enable_if_t<std::is_enum_v<E>, int> = 0> void Field(const char *key, E &v, E def)
    {
        v = EnumValue(O[key], def, key);
    }
    void Events(QMap<QString, QString> &events)
    {
        events.clear();
        const QJsonObject e = O["Events"].toObject();
        for (auto it = e.begin(); it != e.end(); ++it) events[it.key()] = it.value().toString();
    }
    template <typename T, typename F> void Object(const char *key, T &v, bool, F fields)
    {
        if (!O.contains(key)) return;
        const QJsonObject o = O[key].toObject();
        TReader r{o};
        fields(r, v);
    }
    template <typename T, typename F> void Array(const char *key, std::vector<T> &v, F fields)
    {
        v.clear();
        for (const auto &e : O[key].toArray()) {
            const QJsonObject o = e.toObject();
            TReader r{o};
            T item;
            fields(r, item);
            v.push_back(std::move(item));
        }
    }
};

template <typename IO, typename F> void FontFields(IO &io, F &f)
{
    const TReportFont d;
    io.Field("Name", f.Name, d.Name);
    io.Field("Size", f.Size, d.Size);
    io.Field("Bold", f.Bold, d.Bold);
    io.Field("Italic", f.Italic, d.Italic);
    io.Field("Underline", f.Underline, d.Underline);
    io.Field("StrikeOut", f.StrikeOut, d.StrikeOut);
    io.Field("Color", f.Color, d.Color);
}

template <typename IO, typename B> void BodyFields(IO &io, B &b);

template <typename IO, typename C> void ComponentFields(IO &io, C &c)
{
    const TReportComponent d;
    if constexpr (IO::Reading) {
        if (!io.O.contains("Type")) throw EReportError("Invalid report template: a component has no type");
    }
    io.Field("Type", c.Kind, TComponentKind(-1));   // always written
    io.Field("Name", c.Name, d.Name);
    io.Field("Left", c.Left, d.Left);
    io.Field("Top", c.Top, d.Top);
    io.Field("Width", c.Width, d.Width);
    io.Field("Height", c.Height, d.Height);
    io.Field("Visible", c.Visible, d.Visible);
    io.Object("Font", c.Font, !(c.Font == d.Font), [](auto &sub, auto &f) { FontFields(sub, f); });
    io.Field("Align", c.Align, d.Align);
    io.Field("VAlign", c.VAlign, d.VAlign);
    io.Field("BackColor", c.BackColor, d.BackColor);
    io.Field("Text", c.Text, d.Text);
    io.Field("Expression", c.Expression, d.Expression);
    io.Field("Pipeline", c.Pipeline, d.Pipeline);
    io.Field("Field", c.Field, d.Field);
    io.Field("DisplayFormat", c.DisplayFormat, d.DisplayFormat);
    io.Field("DataType", c.DataType, d.DataType);
    io.Field("WordWrap", c.WordWrap, d.WordWrap);
    io.Field("Stretch", c.Stretch, d.Stretch);
    io.Field("SuppressRepeated", c.SuppressRepeated, d.SuppressRepeated);
    io.Field("VarType", c.VarType, d.VarType);
    io.Field("CalcType", c.CalcType, d.CalcType);
    io.Field("ResetOn", c.ResetOn, d.ResetOn);
    io.Field("ResetGroup", c.ResetGroup, d.ResetGroup);
    io.Field("CalcOnPrint", c.CalcOnPrint, d.CalcOnPrint);
    io.Field("Shape", c.Shape, d.Shape);
    io.Field("LinePosition", c.LinePosition, d.LinePosition);
    io.Field("PenWidth", c.PenWidth, d.PenWidth);
    io.Field("PenColor", c.PenColor, d.PenColor);
    io.Field("PenStyle", c.PenStyle, d.PenStyle);
    io.Field("BrushColor", c.BrushColor, d.BrushColor);
    io.Field("FileName", c.FileName, d.FileName);
    io.Field("ImageMode", c.ImageMode, d.ImageMode);
    io.Field("Checked", c.Checked, d.Checked);
    io.Field("BooleanTrue", c.BooleanTrue, d.BooleanTrue);
    io.Field("BarcodeType", c.BarcodeType, d.BarcodeType);
    io.Field("ShowText", c.ShowText, d.ShowText);
    if constexpr (IO::Reading) {
        if (c.Kind == TComponentKind::SubReport) io.Object("Body", c.SubBody(), true, [](auto &sub, auto &b) { BodyFields(sub, b); });
    } else if (!c.Sub.empty()) {
        io.Object("Body", c.Sub.front(), true, [](auto &sub, auto &b) { BodyFields(sub, b); });
    }
    io.Events(c.Events);
}

template <typename IO, typename B> void BandFields(IO &io, B &b)
{
    const TReportBand d;
    io.Field("Name", b.Name, d.Name);
    io.Field("Height", b.Height, d.Height);
    io.Field("Visible", b.Visible, d.Visible);
    io.Field("NewPage", b.NewPage, d.NewPage);
    io.Field("PrintOnFirstPage", b.PrintOnFirstPage, d.PrintOnFirstPage);
    io.Field("PrintOnLastPage", b.PrintOnLastPage, d.PrintOnLastPage);
    io.Array("Components", b.Components, [](auto &sub, auto &c) { ComponentFields(sub, c); });
    io.Array("Children", b.Children, [](auto &sub, auto &c) { BandFields(sub, c); });
    io.Events(b.Events);
}

template <typename IO, typename B> void OptionalBand(IO &io, const char *key, B &b)
{
    io.Object(key, b, !b.IsEmpty() || !b.Name.isEmpty() || !b.Events.isEmpty(), [](auto &sub, auto &band) { BandFields(sub, band); });
}

template <typename IO, typename G> void GroupFields(IO &io, G &g)
{
    const TReportGroup d;
    io.Field("Name", g.Name, d.Name);
    io.Field("BreakField", g.BreakField, d.BreakField);
    io.Field("BreakExpression", g.BreakExpression, d.BreakExpression);
    io.Field("NewPage", g.NewPage, d.NewPage);
    io.Field("KeepTogether", g.KeepTogether, d.KeepTogether);
    io.Field("ResetPageNo", g.ResetPageNo, d.ResetPageNo);
    io.Field("ReprintHeader", g.ReprintHeader, d.ReprintHeader);
    io.Field("NewPageThreshold", g.NewPageThreshold, d.NewPageThreshold);
    OptionalBand(io, "Header", g.Header);
    OptionalBand(io, "Footer", g.Footer);
}

template <typename IO, typename B> void BodyFields(IO &io, B &b)
{
    io.Field("Pipeline", b.Pipeline, QString());
    OptionalBand(io, "Title", b.Title);
    OptionalBand(io, "Detail", b.Detail);
    OptionalBand(io, "Summary", b.Summary);
    io.Array("Groups", b.Groups, [](auto &sub, auto &g) { GroupFields(sub, g); });
}

template <typename IO, typename P> void PageFields(IO &io, P &p)
{
    const TPageSetup d;
    io.Field("Paper", p.PaperName, d.PaperName);
    io.Field("Width", p.PaperWidth, d.PaperWidth);
    io.Field("Height", p.PaperHeight, d.PaperHeight);
    io.Field("Landscape", p.Landscape, d.Landscape);
    io.Field("MarginLeft", p.MarginLeft, d.MarginLeft);
    io.Field("MarginTop", p.MarginTop, d.MarginTop);
    io.Field("MarginRight", p.MarginRight, d.MarginRight);
    io.Field("MarginBottom", p.MarginBottom, d.MarginBottom);
}

template <typename IO, typename T> void TemplateFields(IO &io, T &t)
{
    const TReportTemplate d;
    io.Field("Name", t.Name, d.Name);
    io.Field("DocumentName", t.DocumentName, d.DocumentName);
    io.Object("Page", t.Page, true, [](auto &sub, auto &p) { PageFields(sub, p); });
    io.Field("Device", t.Device, d.Device);
    io.Field("ShowPrintDialog", t.ShowPrintDialog, d.ShowPrintDialog);
    io.Field("PreviewZoom", t.PreviewZoom, d.PreviewZoom);
    io.Field("PreviewMaximized", t.PreviewMaximized, d.PreviewMaximized);
    io.Field("OutputFileName", t.OutputFileName, d.OutputFileName);
    io.Field("TwoPass", t.TwoPass, d.TwoPass);
    io.Field("NoData", t.NoData, d.NoData);
    io.Array("Parameters", t.Parameters, [](auto &sub, auto &p) {
        sub.Field("Name", p.Name, QString());
        sub.Field("DataType", p.DataType, TReportFieldType::String);
        sub.Field("Value", p.Value, QVariant());
    });
    io.Array("Pipelines", t.Pipelines, [](auto &sub, auto &p) {
        sub.Field("Name", p.Name, QString());
        sub.Field("Source", p.Source, TPipelineSource::Program);
        sub.Field("SQL", p.Sql, QString());
        sub.Field("Master", p.Master, QString());
        sub.Array("Links", p.Links, [](auto &link, auto &l) {
            link.Field("Master", l.MasterField, QString());
            link.Field("Detail", l.DetailField, QString());
        });
    });
    io.Field("GlobalScript", t.GlobalScript, d.GlobalScript);
    io.Events(t.Events);
    OptionalBand(io, "PageHeader", t.PageHeader);
    OptionalBand(io, "PageFooter", t.PageFooter);
    io.Object("Body", t.Body, true, [](auto &sub, auto &b) { BodyFields(sub, b); });
}

} // namespace

QString FieldTypeName(TReportFieldType type) { return EnumName(type); }

TReportFieldType FieldTypeFromName(const QString &name)
{
    const int i = TEnumNames<TReportFieldType>::Names().indexOf(name);
    return i < 0 ? TReportFieldType::Unknown : TReportFieldType(i);
}

QFont TReportFont::ToQFont() const
{
    QFont f(Name);
    f.setPointSizeF(Size > 0 ? Size : 10);
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    f.setStrikeOut(StrikeOut);
    return f;
}

TReportBody &TReportComponent::SubBody()
{
    if (Sub.empty()) Sub.emplace_back();
    return Sub.front();
}

const TReportBody &TReportComponent::SubBody() const
{
    static const TReportBody empty;
    return Sub.empty() ? empty : Sub.front();
}

bool TPageSetup::SetPaper(const QString &name)
{
    struct P { const char *Name; double W, H; };
    static const P papers[] = {{"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}, {"A4", 210, 297},
                               {"A5", 148, 210},         {"Executive", 184.15, 266.7}};
    for (const P &p : papers)
        if (name.compare(p.Name, Qt::CaseInsensitive) == 0) {
            PaperName = p.Name;
            PaperWidth = p.W;
            PaperHeight = p.H;
            return true;
        }
    return false;
}

const TPipelineDef *TReportTemplate::FindPipeline(const QString &name) const
{
    for (const auto &p : Pipelines)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const TReportParameter *TReportTemplate::FindParameter(const QString &name) const
{
    for (const auto &p : Parameters)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

QByteArray TReportTemplate::ToJson() const
{
    TWriter w;
    w.O["Format"] = ReportTemplateFormat;
    w.O["Version"] = CurrentVersion;
    TemplateFields(w, *this);
    return QJsonDocument(w.O).toJson(QJsonDocument::Indented);
}

TReportTemplate TReportTemplate::FromJson(const QByteArray &json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject() || doc.object()["Format"].toString() != ReportTemplateFormat)
        throw EReportError("The stored layout is not a report template of this program.");
    const QJsonObject o = doc.object();
    const int version = o["Version"].toInt(0);
    if (version < 1 || version > CurrentVersion)
        throw EReportError(QString("The report template has version %1; this program reads versions up to %2.")
                               .arg(version)
                               .arg(CurrentVersion));
    TReader r{o};
    TReportTemplate t;
    TemplateFields(r, t);
    return t;
}

namespace {
void ForEachBand(const TReportBody &body, const std::function<void(const TReportBand &)> &fn);
void ForEachBandTree(const TReportBand &band, const std::function<void(const TReportBand &)> &fn)
{
    fn(band);
    for (const auto &c : band.Components)
        if (c.Kind == TComponentKind::SubReport && !c.Sub.empty()) ForEachBand(c.Sub.front(), fn);
    for (const auto &child : band.Children) ForEachBandTree(child, fn);
}
void ForEachBand(const TReportBody &body, const std::function<void(const TReportBand &)> &fn)
{
    ForEachBandTree(body.Title, fn);
    for (const auto &g : body.Groups) {
        ForEachBandTree(g.Header, fn);
        ForEachBandTree(g.Footer, fn);
    }
    ForEachBandTree(body.Detail, fn);
    ForEachBandTree(body.Summary, fn);
}
} // namespace

void ForEachBand(const TReportTemplate &t, const std::function<void(const TReportBand &)> &fn)
{
    ForEachBandTree(t.PageHeader, fn);
    ForEachBand(t.Body, fn);
    ForEachBandTree(t.PageFooter, fn);
}

QStringList TReportTemplate::DesignWarnings() const
{
    QStringList out;
    ForEachBand(*this, [&](const TReportBand &band) {
        for (const TReportComponent &c : band.Components)
            if (c.Kind == TComponentKind::SubReport && (c.Sub.empty() || c.Sub.front().Pipeline.trimmed().isEmpty()))
                out << QString("The sub-report %1 has no data pipeline: it prints its bands once, without rows. Choose "
                               "its pipeline in the properties.")
                           .arg(c.Name.isEmpty() ? QString("without a name") : c.Name);
    });
    return out;
}
