#pragma once
// The report template: page setup, data pipelines, bands and their components, event scripts. Stored as a
// versioned JSON document (the TEMPLATE blob of RPT_ITEM). Positions and sizes are millimetres; component
// positions are relative to their band's top left corner, which sits at the left page margin.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <stdexcept>
#include <vector>

class EReportError : public std::runtime_error
{
public:
    explicit EReportError(const QString &message);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// The user cancelled the report while it was being made.
class EReportCancelled : public EReportError
{
public:
    EReportCancelled() : EReportError("The report was cancelled.") {}
};

// A script that failed: where (Source is "Band.Event", "Component.Event" or "Report.Event"), on which line
// of that script (0 when unknown), and the script engine's message.
class EReportScriptError : public EReportError
{
public:
    EReportScriptError(const QString &source, int line, const QString &scriptMessage);
    QString Source() const { return FSource; }
    int Line() const { return FLine; }
    QString ScriptMessage() const { return FScriptMessage; }

private:
    QString FSource;
    int FLine;
    QString FScriptMessage;
};

enum class TReportFieldType { Unknown, String, Integer, Float, Currency, Boolean, Date, Time, DateTime, Blob, Memo };
QString FieldTypeName(TReportFieldType type);
TReportFieldType FieldTypeFromName(const QString &name);   // Unknown for an unknown name

struct TReportFont
{
    QString Name = "Arial";
    double Size = 10;   // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    QColor Color = Qt::black;

    QFont ToQFont() const;
    bool operator==(const TReportFont &) const = default;
};

enum class THAlign { Left, Center, Right };
enum class TVAlign { Top, Middle, Bottom };

enum class TComponentKind {
    Label,            // fixed caption (Text)
    Text,             // one field of a pipeline
    Memo,             // several lines: Text, or a field when Field is set; word wrap, stretch
    Variable,         // value computed by its OnCalc script
    Expression,       // script expression (Expression)
    SystemVariable,   // page number, page count, print date ...
    Calc,             // sum, count, min, max or average of a field
    Line,
    Shape,
    Image,            // from FileName, or from a blob field when Field is set
    CheckBox,         // Checked, or a field when Field is set
    Barcode,          // Text, or a field when Field is set
    SubReport,        // its own body over a (usually linked) pipeline
};
enum class TSystemVar { PageNo, PageCount, PageNofM, PrintDate, PrintTime, PrintDateTime, DocumentName };
enum class TCalcType { Sum, Count, Min, Max, Average };
enum class TResetOn { Report, Page, Group };
enum class TShapeKind { Rectangle, RoundRect, Ellipse };
enum class TLinePosition { Top, Bottom, Left, Right };
enum class TPenStyle { Solid, Dash, Dot };
enum class TImageMode { KeepAspect, Stretch, Actual };
enum class TBarcodeType { Code39, Code128 };

struct TReportBody;

struct TReportComponent
{
    TComponentKind Kind = TComponentKind::Label;
    QString Name;
    double Left = 0, Top = 0, Width = 25, Height = 5;
    bool Visible = true;
    TReportFont Font;
    THAlign Align = THAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    QColor BackColor;         // invalid: transparent

    QString Text;             // caption, memo lines, barcode data
    QString Expression;       // Expression components
    QString Pipeline;         // empty: the pipeline of the body the component lies in
    QString Field;
    QString DisplayFormat;    // number and date patterns; "yes;no" texts for booleans
    TReportFieldType DataType = TReportFieldType::Unknown;   // Variable and Expression results
    bool WordWrap = false;
    bool Stretch = false;     // grows with its text and pushes what lies below it down
    bool SuppressRepeated = false;

    TSystemVar VarType = TSystemVar::PageNo;
    TCalcType CalcType = TCalcType::Sum;
    TResetOn ResetOn = TResetOn::Report;
    QString ResetGroup;       // group name when ResetOn is Group
    bool CalcOnPrint = false; // Variables: calculate when printed instead of on each record

    TShapeKind Shape = TShapeKind::Rectangle;
    TLinePosition LinePosition = TLinePosition::Top;
    double PenWidth = 0.75;   // points
    QColor PenColor = Qt::black;
    TPenStyle PenStyle = TPenStyle::Solid;
    QColor BrushColor;        // invalid: not filled

    QString FileName;
    TImageMode ImageMode = TImageMode::KeepAspect;
    bool Checked = false;
    QString BooleanTrue = "T";   // a field text that counts as checked (besides true and non-zero numbers)
    TBarcodeType BarcodeType = TBarcodeType::Code128;
    bool ShowText = true;

    std::vector<TReportBody> Sub;   // SubReport: exactly one body
    QMap<QString, QString> Events;  // "BeforePrint", "OnCalc"

    TReportBody &SubBody();
    const TReportBody &SubBody() const;
};

struct TReportBand
{
    QString Name;
    double Height = 0;
    bool Visible = true;
    bool NewPage = false;          // title: a new page after it; summary: a new page before it
    bool PrintOnFirstPage = true;  // page header and footer
    bool PrintOnLastPage = true;
    std::vector<TReportComponent> Components;
    std::vector<TReportBand> Children;   // printed right below the band
    QMap<QString, QString> Events;       // "BeforePrint", "AfterPrint"

    bool IsEmpty() const { return Height <= 0 && Components.empty() && Children.empty(); }
};

struct TReportGroup
{
    QString Name;
    QString BreakField;        // a field of the body's pipeline ...
    QString BreakExpression;   // ... or a script expression
    bool NewPage = false;      // each group after the first starts a new page
    bool KeepTogether = false; // a group that would span pages starts on a new page when it fits there
    bool ResetPageNo = false;  // each group counts its own pages (page N of M per group)
    bool ReprintHeader = false;// the header is printed again at the top of a page the group continues on
    double NewPageThreshold = 0;   // a new page when less than this is left for the group's start
    TReportBand Header;
    TReportBand Footer;
};

struct TReportBody
{
    QString Pipeline;   // empty: the detail band prints once
    TReportBand Title;
    TReportBand Detail;
    TReportBand Summary;
    std::vector<TReportGroup> Groups;   // outermost first
};

enum class TPipelineSource { Program, Sql };

struct TPipelineLink
{
    QString MasterField;
    QString DetailField;
};

struct TPipelineDef
{
    QString Name;
    TPipelineSource Source = TPipelineSource::Program;   // Program: a row set the program hands in by name
    QString Sql;                                        // parameters as :NAME, always bound
    QString Master;                                     // master pipeline of a detail pipeline
    std::vector<TPipelineLink> Links;
};

struct TReportParameter
{
    QString Name;
    TReportFieldType DataType = TReportFieldType::String;
    QVariant Value;
};

struct TPageSetup
{
    QString PaperName = "Letter";
    double PaperWidth = 215.9;   // portrait
    double PaperHeight = 279.4;
    bool Landscape = false;
    double MarginLeft = 6.35, MarginTop = 6.35, MarginRight = 6.35, MarginBottom = 6.35;

    double Width() const { return Landscape ? PaperHeight : PaperWidth; }
    double Height() const { return Landscape ? PaperWidth : PaperHeight; }
    // Sets the paper by name ("Letter", "Legal", "A4", "A5", "Executive"); false for an unknown name.
    bool SetPaper(const QString &name);
};

enum class TDeviceType { Screen, Printer, Pdf };
enum class TZoomSetting { PageWidth, WholePage, Percent100 };
enum class TNoDataBehavior { BlankPage, Message, NoPages };

struct TReportTemplate
{
    static constexpr int CurrentVersion = 1;

    QString Name;
    QString DocumentName;
    TPageSetup Page;
    TDeviceType Device = TDeviceType::Screen;
    bool ShowPrintDialog = true;
    TZoomSetting PreviewZoom = TZoomSetting::PageWidth;
    bool PreviewMaximized = true;
    QString OutputFileName;   // the PDF device's file
    bool TwoPass = false;     // also on by itself when the template shows the page count
    TNoDataBehavior NoData = TNoDataBehavior::BlankPage;

    std::vector<TReportParameter> Parameters;
    std::vector<TPipelineDef> Pipelines;
    QString GlobalScript;            // declarations run before each pass
    QMap<QString, QString> Events;   // "BeforeGenerate", "AfterGenerate"

    TReportBand PageHeader;
    TReportBand PageFooter;
    TReportBody Body;

    const TPipelineDef *FindPipeline(const QString &name) const;
    const TReportParameter *FindParameter(const QString &name) const;

    QByteArray ToJson() const;
    // Throws EReportError for a document that is not one of our templates or is from a newer version.
    static TReportTemplate FromJson(const QByteArray &json);

    // What the designer warns of before a report prints otherwise than its author meant: each sub-report that has
    // no data pipeline, whose bands then print once without rows.
    QStringList DesignWarnings() const;
};

// Every band of the template, the sub-reports' bands included: the page header, the body, the page footer.
void ForEachBand(const TReportTemplate &ATemplate, const std::function<void(const TReportBand &)> &AFunction);

// The names an enumeration's values have in the stored template, in the order of the values.
template <typename E> QStringList TemplateEnumNames();

// The text that marks a template in the blob; other engines' templates do not carry it.
extern const char *const ReportTemplateFormat;   // "VelmoraReport"
