#include "ReportLayout.h"

#include "Format.h"

const char *const MoneyFormat = "$#,0.00;($#,0.00)";

TReportTemplate FixedReport(const QString &AName, const QString &APipeline)
{
    TReportTemplate t;
    t.Name = AName;
    t.DocumentName = AName;
    t.Page.SetPaper("Letter");
    t.Page.MarginLeft = t.Page.MarginTop = t.Page.MarginRight = t.Page.MarginBottom = 6.35;
    t.Device = TDeviceType::Screen;
    t.PreviewZoom = TZoomSetting::PageWidth;
    t.PreviewMaximized = true;
    t.NoData = TNoDataBehavior::BlankPage;
    AddPipeline(t, APipeline);
    t.Body.Pipeline = APipeline;
    return t;
}

void AddPipeline(TReportTemplate &ATemplate, const QString &AName, const QString &AMaster, const QString &ALinkField)
{
    TPipelineDef def;
    def.Name = AName;
    def.Source = TPipelineSource::Program;
    def.Master = AMaster;
    if (!ALinkField.isEmpty()) def.Links.push_back({ALinkField, ALinkField});
    ATemplate.Pipelines.push_back(def);
}

TReportComponent &AddLabel(TReportBand &ABand, const QString &AName, const QString &AText, double ALeft, double ATop,
                           double AWidth, double AFontSize, bool ABold)
{
    TReportComponent c;
    c.Kind = TComponentKind::Label;
    c.Name = AName;
    c.Text = AText;
    c.Left = ALeft;
    c.Top = ATop;
    c.Width = AWidth;
    c.Font.Size = AFontSize;
    c.Font.Bold = ABold;
    c.Height = AFontSize * 0.5;
    ABand.Components.push_back(c);
    return ABand.Components.back();
}

TReportComponent &AddField(TReportBand &ABand, const QString &AName, const QString &AField, double ALeft, double ATop,
                           double AWidth, const QString &AFormat)
{
    TReportComponent c;
    c.Kind = TComponentKind::Text;
    c.Name = AName;
    c.Field = AField;
    c.DisplayFormat = AFormat;
    c.Left = ALeft;
    c.Top = ATop;
    c.Width = AWidth;
    ABand.Components.push_back(c);
    return ABand.Components.back();
}

TReportComponent &AddMoney(TReportBand &ABand, const QString &AName, const QString &AField, double ALeft, double ATop,
                           double AWidth)
{
    TReportComponent &c = AddField(ABand, AName, AField, ALeft, ATop, AWidth, MoneyFormat);
    c.Align = THAlign::Right;
    return c;
}

TReportComponent &AddSum(TReportBand &ABand, const QString &AName, const QString &AField, double ALeft, double ATop,
                         double AWidth, const QString &AResetGroup)
{
    TReportComponent &c = AddMoney(ABand, AName, AField, ALeft, ATop, AWidth);
    c.Kind = TComponentKind::Calc;
    c.CalcType = TCalcType::Sum;
    c.DataType = TReportFieldType::Currency;
    c.ResetOn = AResetGroup.isEmpty() ? TResetOn::Report : TResetOn::Group;
    c.ResetGroup = AResetGroup;
    c.Font.Bold = true;
    return c;
}

TReportComponent &AddLine(TReportBand &ABand, const QString &AName, double ATop, double AWidth)
{
    TReportComponent c;
    c.Kind = TComponentKind::Line;
    c.Name = AName;
    c.Top = ATop;
    c.Width = AWidth;
    c.Height = 1;
    c.LinePosition = TLinePosition::Top;
    ABand.Components.push_back(c);
    return ABand.Components.back();
}

TReportComponent &AddPageNumber(TReportBand &ABand, double ATop)
{
    TReportComponent c;
    c.Kind = TComponentKind::SystemVariable;
    c.Name = "svPage";
    c.VarType = TSystemVar::PageNofM;
    c.Left = 150;
    c.Top = ATop;
    c.Width = 50;
    c.Align = THAlign::Right;
    ABand.Components.push_back(c);
    return ABand.Components.back();
}

TReportBody &AddSubReport(TReportBand &ABand, const QString &AName, const QString &APipeline)
{
    TReportComponent sub;
    sub.Kind = TComponentKind::SubReport;
    sub.Name = AName;
    sub.Width = 203;
    sub.Height = 6;
    sub.Sub.resize(1);
    sub.Sub.front().Pipeline = APipeline;
    ABand.Components.push_back(sub);
    return ABand.Components.back().Sub.front();
}

TReportGroup &AddGroup(TReportBody &ABody, const QString &AName, const QString &ABreakField)
{
    TReportGroup g;
    g.Name = AName;
    g.BreakField = ABreakField;
    ABody.Groups.push_back(g);
    return ABody.Groups.back();
}

namespace {

bool SetIn(TReportBand &ABand, const QString &AName, const QString &AText);

bool SetInBody(TReportBody &ABody, const QString &AName, const QString &AText)
{
    if (SetIn(ABody.Title, AName, AText) || SetIn(ABody.Detail, AName, AText) || SetIn(ABody.Summary, AName, AText))
        return true;
    for (TReportGroup &g : ABody.Groups)
        if (SetIn(g.Header, AName, AText) || SetIn(g.Footer, AName, AText)) return true;
    return false;
}

bool SetIn(TReportBand &ABand, const QString &AName, const QString &AText)
{
    for (TReportComponent &c : ABand.Components) {
        if (c.Name == AName) {
            c.Text = AText;
            return true;
        }
        for (TReportBody &sub : c.Sub)
            if (SetInBody(sub, AName, AText)) return true;
    }
    for (TReportBand &child : ABand.Children)
        if (SetIn(child, AName, AText)) return true;
    return false;
}

} // namespace

void SetLabelText(TReportTemplate &ATemplate, const QString &AName, const QString &AText)
{
    if (!SetIn(ATemplate.PageHeader, AName, AText) && !SetIn(ATemplate.PageFooter, AName, AText))
        SetInBody(ATemplate.Body, AName, AText);
}

QString DateTimeText(TDateTime AValue) { return FormatDateTime("c", AValue, LocaleFormatSettings()); }

QString ShortDateText(TDateTime AValue) { return FormatDateTime("ddddd", AValue, LocaleFormatSettings()); }

QString PatientNameText(const QString &ALastName, const QString &AFirstName)
{
    return ALastName.trimmed() + ", " + AFirstName.trimmed();
}
