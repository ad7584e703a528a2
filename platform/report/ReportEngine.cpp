#include "ReportEngine.h"

#include "ReportFunctions.h"
#include "ReportLimits.h"
#include "ReportRuntime.h"
#include "ReportScript.h"
#include "ReportText.h"
#include "SQLConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>

// ---------------------------------------------------------------- run-time helpers

void TAccumulator::Add(const QVariant &value)
{
    ++Count;
    if (!value.isValid() || value.isNull()) return;
    ++Values;
    if (value.metaType() == QMetaType::fromType<Currency>()) CurrencySum += value.value<Currency>();
    else if (reporttext::IsNumeric(value)) {
        DoubleSum += value.toDouble();
        HasDouble = true;
    }
    auto less = [](const QVariant &a, const QVariant &b) {
        if (reporttext::IsNumeric(a) && reporttext::IsNumeric(b)) return reporttext::ToTDateTime(a) < reporttext::ToTDateTime(b);
        if (reporttext::IsDateLike(a) && reporttext::IsDateLike(b)) return reporttext::ToTDateTime(a) < reporttext::ToTDateTime(b);
        return a.toString() < b.toString();
    };
    if (!Min.isValid() || less(value, Min)) Min = value;
    if (!Max.isValid() || less(Max, value)) Max = value;
}

QVariant TAccumulator::Result(TCalcType type) const
{
    switch (type) {
    case TCalcType::Count: return QVariant::fromValue(Count);
    case TCalcType::Min: return Min;
    case TCalcType::Max: return Max;
    case TCalcType::Sum:
        if (HasDouble) return DoubleSum + CurrencySum.ToDouble();
        return QVariant::fromValue(CurrencySum);
    case TCalcType::Average: {
        if (Values == 0) return 0.0;
        const double sum = DoubleSum + CurrencySum.ToDouble();
        return sum / double(Values);
    }
    }
    return {};
}

namespace {

constexpr double Eps = 1e-6;

QVariant TypedZero(TReportFieldType t)
{
    switch (t) {
    case TReportFieldType::String: case TReportFieldType::Memo: return QString();
    case TReportFieldType::Integer: return 0;
    case TReportFieldType::Float: case TReportFieldType::Date: case TReportFieldType::Time: case TReportFieldType::DateTime: return 0.0;
    case TReportFieldType::Currency: return QVariant::fromValue(Currency());
    case TReportFieldType::Boolean: return false;
    default: return {};
    }
}

// A script's value in the declared type of a variable or expression.
QVariant Coerce(const QVariant &v, TReportFieldType t)
{
    if (!v.isValid() || v.isNull()) return v;
    TraParamType pt;
    switch (t) {
    case TReportFieldType::Integer: pt = TraParamType::Integer; break;
    case TReportFieldType::Float: pt = TraParamType::Double; break;
    case TReportFieldType::Currency: pt = TraParamType::Currency; break;
    case TReportFieldType::Boolean: pt = TraParamType::Boolean; break;
    case TReportFieldType::String: case TReportFieldType::Memo: pt = TraParamType::String; break;
    case TReportFieldType::Date: case TReportFieldType::Time: case TReportFieldType::DateTime: pt = TraParamType::DateTime; break;
    default: return v;
    }
    QVariant out;
    return ConvertParamValue(v, pt, out) ? out : v;
}

// The value a SQL parameter of a declared type is bound with.
QVariant BindValue(const QVariant &v, TReportFieldType t)
{
    if (!v.isValid() || v.isNull()) return v;
    switch (t) {
    case TReportFieldType::Date:
    case TReportFieldType::DateTime:
    case TReportFieldType::Time:
        if (reporttext::IsNumeric(v)) return ToQDateTime(reporttext::ToTDateTime(v));
        return v;
    case TReportFieldType::Integer:
    case TReportFieldType::Float:
    case TReportFieldType::Currency:
    case TReportFieldType::Boolean:
    case TReportFieldType::String:
        return Coerce(v, t);
    default:
        return v;
    }
}

QString KeyOf(const QVector<QVariant> &row, const std::vector<int> &fields)
{
    QString key;
    for (int f : fields) {
        const QVariant v = f >= 0 && f < row.size() ? row[f] : QVariant();
        if (!v.isValid() || v.isNull()) key += QChar(0x1e);
        else if (reporttext::IsNumeric(v)) key += QString::number(reporttext::ToTDateTime(v), 'g', 17);
        else key += v.toString();
        key += QChar(0x1f);
    }
    return key;
}

struct TLaid
{
    double Height = 0;
    std::vector<TDrawOp> Ops;   // y relative to the segment's top, x relative to the band's left
};

struct TBandInfo
{
    int Body = 0;
    QString Source;
    std::vector<int> Comps;      // not sub-reports
    std::vector<int> Subs;       // sub-report components, by their top
    std::vector<int> Children;   // band indexes
};

struct TBodyInfo
{
    const TReportBody *Def = nullptr;
    int Ds = -1;
    int Title = -1, Detail = -1, Summary = -1;
    std::vector<int> Headers, Footers;
    std::vector<int> Traverse;           // calcs and variables that act on each record
    std::vector<int> Comps;              // every component of the body (for resets)
};

struct TActiveGroup
{
    int Body;
    int Group;
    double X;
};

struct TPageState
{
    bool Open = false;
    double Y = 0;
    double BodyBottom = 0;
    double ContentTop = 0;
    int PageNo = 0;
    int Set = -1;
};

struct TCheckpoint
{
    size_t Pages = 0;
    size_t Ops = 0;
    TPageState Page;
    TReportVars Vars;
    std::vector<int> SetSizes;
    std::vector<TCompState> Comps;
    std::vector<TBandState> Bands;
    std::vector<TActiveGroup> Active;
    int Row = 0;
    bool AtTop = false;
    bool Valid = false;
};

// The query connection of the report being generated on this thread, for ReportQueryDatabase.
thread_local TReportQueryConnection *CurrentQueries = nullptr;

class TGenerator : public IReportScriptData
{
public:
    explicit TGenerator(const TGenerateInput &in)
        : In(in), T(*in.Template), FQueries(std::make_shared<TReportQueryConnection>(in.Database)), FOuterQueries(CurrentQueries)
    {
        CurrentQueries = FQueries.get();
    }
    ~TGenerator() override { CurrentQueries = FOuterQueries; }

    TReportDocument Run();

    bool FieldValue(int ds, const QString &field, QVariant &value) override;
    int RecordCount(int ds) override;

private:
    // model
    int AddBody(const TReportBody &body);
    int AddBand(const TReportBand &band, int body, const QString &fallback);
    int DataSourceFor(const QString &name);
    void CheckNames();
    // data
    void OpenData();
    TReportPipelinePtr SqlPipeline(const TDataSource &ds);
    void CheckDataSources();
    TReportPipelinePtr Handed(const QString &name) const;
    void Load(TDataSource &ds, const QVariantMap &linkValues);
    void EnsureRange(int ds);
    void MoveTo(int ds, int cur);
    QVariant ParameterValue(const QString &name, bool &found) const;
    QVariant CompFieldValue(TCompState &c);
    // scripts
    void RunEvent(const QMap<QString, QString> &events, const char *event, const QString &owner);
    bool UsesPageCount() const;
    // passes and pages
    void RunPass(bool first);
    void ResetStates();
    void ResetComps(const std::vector<int> &comps);
    void ResetComp(TCompState &c);
    void StartPage(bool newSet);
    void EndPage(bool last);
    void NewPage(bool newSet = false);
    void DiscardOpenPage();
    void EnsurePage();
    bool AtBodyTop() const { return FPage.Y <= FPage.ContentTop + Eps; }
    bool Fits(double h) const { return FPage.Y + h <= FPage.BodyBottom + 1e-4; }
    TReportPage &CurrentPage() { return FDoc.Pages.back(); }
    // bodies and bands
    void PrintBody(int body, double x, bool main);
    void StartGroup(int body, int g, int row, bool first, double x, std::vector<TCheckpoint> &cps, std::vector<bool> &forced);
    bool EndGroup(int body, int g, std::vector<TCheckpoint> &cps, std::vector<bool> &forced);
    QVariant BreakValue(int body, int g, int row);
    void Traverse(int body);
    bool PrintBand(int band, double x, int traverseBody = -1, bool fixed = false);
    void PrintSubReport(int comp, double x);
    TLaid LayoutSegment(const std::vector<int> &comps, double fromY, double designHeight);
    void Prepare(TCompState &c);
    std::vector<TDrawOp> ComponentOps(TCompState &c, double &height);
    void Place(TLaid &laid, double x, bool fixed);
    void Commit(const TDrawOp &op, double dx, double dy);
    TCheckpoint Save(int row);
    void Restore(const TCheckpoint &cp);
    QImage LoadImage(const QString &fileName);

    const TGenerateInput &In;
    const TReportTemplate &T;
    TReportQueryConnectionPtr FQueries;   // every SQL pipeline's and every lookup's
    TReportQueryConnection *FOuterQueries;
    TReportDocument FDoc;
    std::unique_ptr<TReportScriptHost> FScript;
    TReportVars FVars;
    TPageState FPage;
    std::vector<int> FSetSizes, FPrevSetSizes, FPageSets;
    std::vector<TActiveGroup> FActive;

    std::vector<TCompState> FComps;
    std::vector<TBandState> FBands;
    std::vector<TBandInfo> FBandInfo;
    std::vector<TBodyInfo> FBodies;
    std::vector<TDataSource> FData;
    std::vector<int> FPageResetComps;
    QMap<QString, std::vector<int>> FGroupResetComps;   // group name (upper) -> components
    int FPageHeader = -1, FPageFooter = -1;
    QVariantMap FParams;   // upper-case names
    double FPrintStamp = 0;
    QHash<QString, QImage> FImages;
};

// ---------------------------------------------------------------- model

int TGenerator::DataSourceFor(const QString &name)
{
    for (size_t i = 0; i < FData.size(); ++i)
        if (FData[i].Name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    TDataSource ds;
    ds.Name = name;
    ds.Def = T.FindPipeline(name);
    FData.push_back(std::move(ds));
    return int(FData.size() - 1);
}

int TGenerator::AddBand(const TReportBand &band, int body, const QString &fallback)
{
    TBandState s;
    s.Def = &band;
    s.Source = band.Name.isEmpty() ? fallback : band.Name;
    s.Visible = band.Visible;
    s.Height = band.Height;
    FBands.push_back(s);
    FBandInfo.push_back({body, s.Source, {}, {}, {}});
    const int index = int(FBands.size() - 1);
    for (size_t i = 0; i < band.Components.size(); ++i) {
        const TReportComponent &def = band.Components[i];
        TCompState c;
        c.Def = &def;
        c.Source = def.Name.isEmpty() ? QString("%1 component %2").arg(s.Source).arg(i + 1) : def.Name;
        c.Body = body;
        FComps.push_back(c);
        const int ci = int(FComps.size() - 1);
        if (body >= 0) FBodies[size_t(body)].Comps.push_back(ci);
        if (def.Kind == TComponentKind::SubReport) {
            FBandInfo[size_t(index)].Subs.push_back(ci);
            AddBody(def.SubBody());
        } else {
            FBandInfo[size_t(index)].Comps.push_back(ci);
        }
    }
    auto &subs = FBandInfo[size_t(index)].Subs;
    std::stable_sort(subs.begin(), subs.end(), [&](int a, int b) { return FComps[size_t(a)].Def->Top < FComps[size_t(b)].Def->Top; });
    for (size_t i = 0; i < band.Children.size(); ++i) {
        const int child = AddBand(band.Children[i], body, QString("%1 child %2").arg(s.Source).arg(i + 1));
        FBandInfo[size_t(index)].Children.push_back(child);
    }
    return index;
}

int TGenerator::AddBody(const TReportBody &body)
{
    FBodies.push_back({});
    const int b = int(FBodies.size() - 1);
    FBodies[size_t(b)].Def = &body;
    if (!body.Pipeline.isEmpty()) FBodies[size_t(b)].Ds = DataSourceFor(body.Pipeline);
    const QString prefix = b == 0 ? QString() : QString("SubReport%1 ").arg(b);
    const int title = AddBand(body.Title, b, prefix + "Title");
    FBodies[size_t(b)].Title = title;
    for (const auto &g : body.Groups) {
        const int h = AddBand(g.Header, b, (g.Name.isEmpty() ? prefix + "Group" : g.Name) + "Header");
        const int f = AddBand(g.Footer, b, (g.Name.isEmpty() ? prefix + "Group" : g.Name) + "Footer");
        FBodies[size_t(b)].Headers.push_back(h);
        FBodies[size_t(b)].Footers.push_back(f);
    }
    const int detail = AddBand(body.Detail, b, prefix + "Detail");
    FBodies[size_t(b)].Detail = detail;
    const int summary = AddBand(body.Summary, b, prefix + "Summary");
    FBodies[size_t(b)].Summary = summary;
    return b;
}

void TGenerator::CheckNames()
{
    static const QRegularExpression ident("^[A-Za-z_][A-Za-z0-9_]*$");
    static const QStringList reserved = {"Report", "Value", "Math", "Date", "Object", "String", "Number", "Array",
                                         "JSON", "Boolean", "Function", "RegExp", "Error", "Proxy", "undefined"};
    QHash<QString, QString> used;   // name -> what
    auto use = [&](const QString &name, const QString &what) {
        if (name.isEmpty()) return;
        if (!ident.match(name).hasMatch())
            throw EReportError(QString("The %1 name \"%2\" is not a valid name (letters, digits and _).").arg(what, name));
        if (reserved.contains(name) || TraFunctionRegistry::Instance().Find(name))
            throw EReportError(QString("The %1 name \"%2\" is reserved.").arg(what, name));
        if (used.contains(name)) throw EReportError(QString("The name \"%1\" is used twice in the report.").arg(name));
        used.insert(name, what);
    };
    for (const auto &c : FComps) use(c.Def->Name, "component");
    for (const auto &b : FBands) use(b.Def->Name, "band");
    for (const auto &ds : FData) use(ds.Name, "pipeline");
    QStringList groups;
    for (const auto &body : FBodies)
        for (const auto &g : body.Def->Groups) {
            if (g.Name.isEmpty()) continue;
            if (groups.contains(g.Name, Qt::CaseInsensitive)) throw EReportError(QString("The group name \"%1\" is used twice.").arg(g.Name));
            groups << g.Name;
        }
}

// ---------------------------------------------------------------- data

QVariant TGenerator::ParameterValue(const QString &name, bool &found) const
{
    const auto it = FParams.find(name.toUpper());
    found = it != FParams.end();
    if (!found) return {};
    const TReportParameter *def = T.FindParameter(name);
    return def ? BindValue(it.value(), def->DataType) : it.value();
}

TReportPipelinePtr TGenerator::Handed(const QString &name) const
{
    for (auto it = In.Pipelines.begin(); it != In.Pipelines.end(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return nullptr;
}

void TGenerator::Load(TDataSource &ds, const QVariantMap &linkValues)
{
    TReportPipeline &p = *ds.Pipeline;
    for (const QString &name : p.ParamNames()) {
        const auto it = linkValues.find(name.toUpper());
        if (it != linkValues.end()) {
            p.SetParamValue(name, it.value());
            continue;
        }
        bool found;
        const QVariant v = ParameterValue(name, found);
        if (found) p.SetParamValue(name, v);
    }
    p.Open();
    ds.Fields = p.Fields();
    ds.FieldIndex.clear();
    for (int i = 0; i < ds.Fields.size(); ++i) ds.FieldIndex.insert(ds.Fields[i].Name.toUpper(), i);
    ds.Rows.clear();
    const int n = int(ds.Fields.size());
    for (p.First(); !p.Eof(); p.Next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) row[i] = p.Value(i);
        ds.Rows.push_back(std::move(row));
    }
    ds.Loaded = true;
    ds.LinkIndex.clear();
}

TReportPipelinePtr TGenerator::SqlPipeline(const TDataSource &ds)
{
    return std::make_shared<TSqlPipeline>(FQueries, ds.Def->Sql, ds.Name);
}

void TGenerator::OpenData()
{
    for (auto &ds : FData) {
        if (TReportPipelinePtr handed = Handed(ds.Name)) ds.Pipeline = handed;
        else if (ds.Def && ds.Def->Source == TPipelineSource::Sql) ds.Pipeline = SqlPipeline(ds);
        else if (ds.Def) throw EReportError(QString("The report's data pipeline %1 was not handed in.").arg(ds.Name));
        else throw EReportError(QString("The report uses the data pipeline %1, which it does not have.").arg(ds.Name));
    }
    for (size_t i = 0; i < FData.size(); ++i) {
        TDataSource &ds = FData[i];
        if (!ds.Def || ds.Def->Master.isEmpty()) continue;
        int master = -1;
        for (size_t j = 0; j < FData.size(); ++j)
            if (FData[j].Name.compare(ds.Def->Master, Qt::CaseInsensitive) == 0) master = int(j);
        if (master < 0) {
            // A master that nothing prints still needs its rows.
            master = DataSourceFor(ds.Def->Master);
            TDataSource &m = FData[size_t(master)];
            if (TReportPipelinePtr handed = Handed(m.Name)) m.Pipeline = handed;
            else if (m.Def && m.Def->Source == TPipelineSource::Sql) m.Pipeline = SqlPipeline(m);
            else throw EReportError(QString("The master pipeline %1 of %2 is missing.").arg(ds.Def->Master, FData[i].Name));
        }
        FData[i].Master = master;
        if (master == int(i)) throw EReportError(QString("The pipeline %1 is its own master.").arg(FData[i].Name));
        const QStringList params = FData[i].Pipeline->ParamNames();
        for (const auto &l : FData[i].Def->Links)
            if (params.contains(l.DetailField, Qt::CaseInsensitive) || params.contains(l.MasterField, Qt::CaseInsensitive))
                FData[i].LinkByParams = true;
    }
    for (auto &ds : FData) {
        if (ds.Master >= 0) continue;
        Load(ds, {});
        ds.Range.resize(ds.Rows.size());
        for (size_t r = 0; r < ds.Rows.size(); ++r) ds.Range[r] = int(r);
        ds.Cur = ds.Range.empty() ? -1 : 0;
    }
    for (auto &ds : FData) {
        if (ds.Master < 0) continue;
        const TDataSource &m = FData[size_t(ds.Master)];
        ds.Links.clear();
        for (const auto &l : ds.Def->Links) {
            const int mf = m.Loaded ? m.Find(l.MasterField) : -1;
            if (m.Loaded && mf < 0)
                throw EReportError(QString("The link field %1 is not in the pipeline %2.").arg(l.MasterField, m.Name));
            ds.Links.push_back({mf, -1});
        }
        ds.LoadedKey = QString(QChar(0x1d));   // nothing loaded yet
    }
}

// A report that would print one row where its writer expects them all, or a total of nothing, says why instead.
void TGenerator::CheckDataSources()
{
    const TBodyInfo &main = FBodies[0];
    if (main.Ds < 0) {
        const int detail = main.Detail;
        std::vector<int> bands{detail};
        for (size_t i = 0; i < bands.size(); ++i)
            for (int child : FBandInfo[size_t(bands[i])].Children) bands.push_back(child);
        for (int b : bands)
            for (int ci : FBandInfo[size_t(b)].Comps) {
                const TReportComponent &d = *FComps[size_t(ci)].Def;
                if (d.Field.isEmpty() || d.Pipeline.isEmpty() || d.Kind == TComponentKind::Calc) continue;
                for (const TDataSource &ds : FData)
                    if (ds.Master < 0 && ds.Name.compare(d.Pipeline, Qt::CaseInsensitive) == 0 && ds.Range.size() > 1)
                        throw EReportError(QString("The detail band has no data pipeline, so it would print only the first of the "
                                                   "rows of %1: choose %1 as the Pipeline of the detail band.")
                                               .arg(ds.Name));
            }
    }
    // A calculation over a pipeline that no band prints row by row would total nothing.
    for (const TCompState &c : FComps) {
        const TReportComponent &d = *c.Def;
        if (d.Kind != TComponentKind::Calc || d.Pipeline.isEmpty()) continue;
        bool printed = false;
        for (const TBodyInfo &b : FBodies) printed = printed || (b.Ds >= 0 && FData[size_t(b.Ds)].Name.compare(d.Pipeline, Qt::CaseInsensitive) == 0);
        if (!printed)
            throw EReportError(QString("%1 totals the pipeline %2, but no band prints its rows: choose %2 as the Pipeline of the "
                                       "detail band.")
                                   .arg(c.Source, d.Pipeline));
    }
}

void TGenerator::EnsureRange(int index)
{
    TDataSource &ds = FData[size_t(index)];
    if (ds.Master < 0) return;
    EnsureRange(ds.Master);
    TDataSource &m = FData[size_t(ds.Master)];
    // Link fields of a master loaded late are resolved here.
    for (size_t i = 0; i < ds.Links.size(); ++i)
        if (ds.Links[i].first < 0) {
            ds.Links[i].first = m.Find(ds.Def->Links[i].MasterField);
            if (ds.Links[i].first < 0)
                throw EReportError(QString("The link field %1 is not in the pipeline %2.").arg(ds.Def->Links[i].MasterField, m.Name));
        }
    std::vector<int> masterFields;
    for (const auto &l : ds.Links) masterFields.push_back(l.first);
    const QVector<QVariant> *mrow = m.Row();
    const QString key = mrow ? KeyOf(*mrow, masterFields) : QString(QChar(0x1c));
    if (key == ds.LoadedKey) return;
    ds.LoadedKey = key;
    ds.Range.clear();
    ds.Cur = -1;
    if (!mrow) return;
    if (ds.LinkByParams) {
        QVariantMap values;
        for (size_t i = 0; i < ds.Links.size(); ++i) {
            const QVariant v = mrow->at(ds.Links[i].first);
            values[ds.Def->Links[i].DetailField.toUpper()] = v;
            values[ds.Def->Links[i].MasterField.toUpper()] = v;
        }
        Load(ds, values);
        for (size_t r = 0; r < ds.Rows.size(); ++r) ds.Range.push_back(int(r));
    } else {
        if (!ds.Loaded) Load(ds, {});
        if (ds.LinkIndex.isEmpty() && !ds.Rows.empty()) {
            std::vector<int> detailFields;
            for (size_t i = 0; i < ds.Links.size(); ++i) {
                ds.Links[i].second = ds.Find(ds.Def->Links[i].DetailField);
                if (ds.Links[i].second < 0)
                    throw EReportError(QString("The link field %1 is not in the pipeline %2.").arg(ds.Def->Links[i].DetailField, ds.Name));
                detailFields.push_back(ds.Links[i].second);
            }
            for (size_t r = 0; r < ds.Rows.size(); ++r) ds.LinkIndex[KeyOf(ds.Rows[r], detailFields)].push_back(int(r));
        }
        ds.Range = ds.LinkIndex.value(key);
    }
    ds.Cur = ds.Range.empty() ? -1 : 0;
}

void TGenerator::MoveTo(int index, int cur)
{
    FData[size_t(index)].Cur = cur;
}

bool TGenerator::FieldValue(int index, const QString &field, QVariant &value)
{
    if (index < 0 || index >= int(FData.size())) return false;
    EnsureRange(index);
    const TDataSource &ds = FData[size_t(index)];
    const int f = ds.Find(field);
    if (f < 0) return false;
    value = ds.Value(f);
    return true;
}

int TGenerator::RecordCount(int index)
{
    if (index < 0 || index >= int(FData.size())) return 0;
    EnsureRange(index);
    return int(FData[size_t(index)].Range.size());
}

QVariant TGenerator::CompFieldValue(TCompState &c)
{
    if (c.DataSource < 0) {
        const QString pipeline = !c.Def->Pipeline.isEmpty() ? c.Def->Pipeline
                                 : c.Body >= 0 && FBodies[size_t(c.Body)].Ds >= 0 ? FData[size_t(FBodies[size_t(c.Body)].Ds)].Name
                                                                                : QString();
        if (pipeline.isEmpty()) throw EReportError(QString("%1 shows the field %2 but has no pipeline.").arg(c.Source, c.Def->Field));
        for (size_t i = 0; i < FData.size(); ++i)
            if (FData[i].Name.compare(pipeline, Qt::CaseInsensitive) == 0) c.DataSource = int(i);
        if (c.DataSource < 0) throw EReportError(QString("%1 uses the pipeline %2, which the report does not have.").arg(c.Source, pipeline));
    }
    EnsureRange(c.DataSource);
    const TDataSource &ds = FData[size_t(c.DataSource)];
    if (c.Field < 0 && ds.Loaded) {
        c.Field = ds.Find(c.Def->Field);
        if (c.Field < 0) throw EReportError(QString("The pipeline %1 has no field %2 (%3).").arg(ds.Name, c.Def->Field, c.Source));
    }
    return ds.Value(c.Field);
}

// ---------------------------------------------------------------- scripts

void TGenerator::RunEvent(const QMap<QString, QString> &events, const char *event, const QString &owner)
{
    const auto it = events.find(event);
    if (it == events.end() || it.value().trimmed().isEmpty()) return;
    FScript->Run(owner + "." + event, it.value());
}

bool TGenerator::UsesPageCount() const
{
    if (T.TwoPass) return true;
    for (const auto &c : FComps) {
        const TReportComponent &d = *c.Def;
        if (d.Kind == TComponentKind::SystemVariable && (d.VarType == TSystemVar::PageCount || d.VarType == TSystemVar::PageNofM))
            return true;
        if (d.Expression.contains("PageCount")) return true;
        for (const auto &e : d.Events) if (e.contains("PageCount")) return true;
    }
    for (const auto &b : FBands)
        for (const auto &e : b.Def->Events) if (e.contains("PageCount")) return true;
    return T.GlobalScript.contains("PageCount");
}

// ---------------------------------------------------------------- generation

TReportDocument TGenerator::Run()
{
    FDoc = TReportDocument();
    FDoc.DocumentName = T.DocumentName.isEmpty() ? T.Name : T.DocumentName;
    FDoc.PaperWidth = T.Page.Width();
    FDoc.PaperHeight = T.Page.Height();
    FVars.DocumentName = FDoc.DocumentName;
    FVars.TemplateName = T.Name.isEmpty() ? FDoc.DocumentName : T.Name;
    FVars.ScriptBudgetMs = ReportTimeBudgetMs();
    FVars.ScriptMemoryLimit = ReportScriptMemoryLimit();
    FPrintStamp = Now();

    // Indexes must stay put: the script proxies point into these vectors.
    FPageHeader = AddBand(T.PageHeader, -1, "PageHeader");
    FPageFooter = AddBand(T.PageFooter, -1, "PageFooter");
    AddBody(T.Body);
    for (auto &c : FComps)
        if (c.Body < 0) c.Body = 0;   // page header and footer read the main pipeline
    for (const auto &p : T.Pipelines) DataSourceFor(p.Name);
    // Row sets handed in reach the scripts too, unless the template uses their name for something else.
    for (auto it = In.Pipelines.begin(); it != In.Pipelines.end(); ++it) {
        bool taken = false;
        for (const auto &c : FComps) taken = taken || c.Def->Name.compare(it.key(), Qt::CaseInsensitive) == 0;
        for (const auto &b : FBands) taken = taken || b.Def->Name.compare(it.key(), Qt::CaseInsensitive) == 0;
        if (!taken && it.value()) DataSourceFor(it.key());
    }
    CheckNames();

    for (size_t i = 0; i < FComps.size(); ++i) {
        const TReportComponent &d = *FComps[i].Def;
        if (d.ResetOn == TResetOn::Page) FPageResetComps.push_back(int(i));
        if (d.ResetOn == TResetOn::Group) FGroupResetComps[d.ResetGroup.toUpper()].push_back(int(i));
        if (d.Kind == TComponentKind::Variable && !d.CalcOnPrint) FBodies[size_t(FComps[i].Body)].Traverse.push_back(int(i));
        if (d.Kind == TComponentKind::Calc) {
            const QString pipeline = !d.Pipeline.isEmpty() ? d.Pipeline : FBodies[size_t(FComps[i].Body)].Def->Pipeline;
            for (auto &b : FBodies)
                if (b.Ds >= 0 && FData[size_t(b.Ds)].Name.compare(pipeline, Qt::CaseInsensitive) == 0) b.Traverse.push_back(int(i));
            if (pipeline.isEmpty()) FBodies[size_t(FComps[i].Body)].Traverse.push_back(int(i));
            if (!d.Field.isEmpty() && !pipeline.isEmpty()) FComps[i].DataSource = DataSourceFor(pipeline);
        }
    }

    for (const auto &p : T.Parameters) FParams[p.Name.toUpper()] = p.Value;
    for (auto it = In.Parameters.begin(); it != In.Parameters.end(); ++it) FParams[it.key().toUpper()] = it.value();

    FScript = std::make_unique<TReportScriptHost>(*this, FVars);
    for (auto &c : FComps) FScript->AddComponent(c);
    for (auto &b : FBands) FScript->AddBand(b);
    {
        QVariantMap shown;   // the template's own spelling of each name
        for (const auto &p : T.Parameters) shown[p.Name] = FParams.value(p.Name.toUpper());
        for (auto it = In.Parameters.begin(); it != In.Parameters.end(); ++it)
            if (!T.FindParameter(it.key())) shown[it.key()] = it.value();
        FScript->SetParameters(shown);
    }
    // Only what a script changed replaces a value: the others keep their type (a date stays a date).
    const QVariantMap before = FScript->Parameters();
    RunEvent(T.Events, "BeforeGenerate", "Report");
    const QVariantMap after = FScript->Parameters();
    for (auto it = after.begin(); it != after.end(); ++it)
        if (!before.contains(it.key()) || !reporttext::SameValue(before.value(it.key()), it.value()))
            FParams[it.key().toUpper()] = it.value();

    OpenData();
    for (size_t i = 0; i < FData.size(); ++i) FScript->AddPipeline(FData[i].Name, int(i));

    const TBodyInfo &main = FBodies[0];
    if (main.Ds >= 0) EnsureRange(main.Ds);
    CheckDataSources();
    const bool noData = main.Ds >= 0 && FData[size_t(main.Ds)].Range.empty();
    if (noData && T.NoData != TNoDataBehavior::BlankPage) {
        RunEvent(T.Events, "AfterGenerate", "Report");
        return std::move(FDoc);
    }

    FVars.TwoPass = UsesPageCount();
    if (FVars.TwoPass) {
        RunPass(true);
        FPrevSetSizes = FSetSizes;
    }
    RunPass(false);
    for (size_t i = 0; i < FDoc.Pages.size(); ++i) FDoc.Pages[i].PageCount = FSetSizes[size_t(FPageSets[i])];
    RunEvent(T.Events, "AfterGenerate", "Report");
    return std::move(FDoc);
}

void TGenerator::ResetComp(TCompState &c)
{
    const TReportComponent &d = *c.Def;
    if (d.Kind == TComponentKind::Variable) c.Value = TypedZero(d.DataType);
    if (d.Kind == TComponentKind::Calc) c.Acc.Reset();
}

void TGenerator::ResetComps(const std::vector<int> &comps)
{
    for (int i : comps) ResetComp(FComps[size_t(i)]);
}

void TGenerator::ResetStates()
{
    for (auto &c : FComps) {
        const TReportComponent &d = *c.Def;
        c.Visible = d.Visible;
        c.Text = d.Text;
        c.Font = d.Font;
        c.Left = d.Left;
        c.Top = d.Top;
        c.Width = d.Width;
        c.Height = d.Height;
        c.Checked = d.Checked;
        c.PrintValue = QVariant();
        c.PrintText.clear();
        c.HasLast = false;
        ResetComp(c);
    }
    for (auto &b : FBands) {
        b.Visible = b.Def->Visible;
        b.Height = b.Def->Height;
    }
}

void TGenerator::RunPass(bool first)
{
    FVars.FirstPass = first;
    FDoc.Pages.clear();
    FSetSizes.clear();
    FPageSets.clear();
    FActive.clear();
    FPage = TPageState();
    ResetStates();
    if (!T.GlobalScript.trimmed().isEmpty()) FScript->RunGlobal("Report.GlobalScript", T.GlobalScript);
    for (auto &ds : FData) {
        if (ds.Master >= 0) ds.LoadedKey = QString(QChar(0x1d));
        else ds.Cur = ds.Range.empty() ? -1 : 0;
    }
    StartPage(true);
    PrintBody(0, T.Page.MarginLeft, true);
    EndPage(true);
}

// ---------------------------------------------------------------- pages

void TGenerator::StartPage(bool newSet)
{
    if (In.Progress && !In.Progress(int(FDoc.Pages.size()))) throw EReportCancelled();
    TReportPage page;
    page.AbsoluteNo = int(FDoc.Pages.size()) + 1;
    if (newSet || FPage.Set < 0) {
        FSetSizes.push_back(0);
        FPage.Set = int(FSetSizes.size()) - 1;
        FPage.PageNo = 0;
    }
    ++FPage.PageNo;
    ++FSetSizes[size_t(FPage.Set)];
    page.PageNo = FPage.PageNo;
    FDoc.Pages.push_back(std::move(page));
    FPageSets.push_back(FPage.Set);
    FPage.Open = true;
    FVars.PageNo = FPage.PageNo;
    FVars.AbsolutePageNo = int(FDoc.Pages.size());
    FVars.PageCount = FVars.FirstPass || size_t(FPage.Set) >= FPrevSetSizes.size() ? 0 : FPrevSetSizes[size_t(FPage.Set)];

    FPage.Y = T.Page.MarginTop;
    const double footer = FBands[size_t(FPageFooter)].Def->IsEmpty() ? 0 : FBands[size_t(FPageFooter)].Height;
    FPage.BodyBottom = T.Page.Height() - T.Page.MarginBottom - footer;
    ResetComps(FPageResetComps);
    for (auto &c : FComps) c.HasLast = false;

    const TReportBand &header = *FBands[size_t(FPageHeader)].Def;
    if (!header.IsEmpty() && (FDoc.Pages.size() > 1 || header.PrintOnFirstPage))
        PrintBand(FPageHeader, T.Page.MarginLeft, -1, true);
    for (const auto &a : FActive)
        if (FBodies[size_t(a.Body)].Def->Groups[size_t(a.Group)].ReprintHeader)
            PrintBand(FBodies[size_t(a.Body)].Headers[size_t(a.Group)], a.X, -1, true);
    FPage.ContentTop = FPage.Y;
}

void TGenerator::EndPage(bool last)
{
    if (!FPage.Open) return;
    const TReportBand &footer = *FBands[size_t(FPageFooter)].Def;
    if (!footer.IsEmpty() && (!last || footer.PrintOnLastPage)) {
        FPage.Y = FPage.BodyBottom;
        PrintBand(FPageFooter, T.Page.MarginLeft, -1, true);
    }
    FPage.Open = false;
}

void TGenerator::NewPage(bool newSet)
{
    EndPage(false);
    StartPage(newSet);
}

void TGenerator::DiscardOpenPage()
{
    if (!FPage.Open) return;
    FDoc.Pages.pop_back();
    FPageSets.pop_back();
    --FSetSizes[size_t(FPage.Set)];
    --FPage.PageNo;
    FPage.Open = false;
}

void TGenerator::EnsurePage()
{
    if (!FPage.Open) StartPage(false);
}

// ---------------------------------------------------------------- bodies

QVariant TGenerator::BreakValue(int body, int g, int row)
{
    const TBodyInfo &b = FBodies[size_t(body)];
    const TReportGroup &grp = b.Def->Groups[size_t(g)];
    TDataSource &ds = FData[size_t(b.Ds)];
    const int saved = ds.Cur;
    ds.Cur = row;
    QVariant v;
    if (!grp.BreakExpression.trimmed().isEmpty()) {
        v = FScript->Evaluate((grp.Name.isEmpty() ? FBandInfo[size_t(b.Headers[size_t(g)])].Source : grp.Name) + ".BreakExpression",
                              grp.BreakExpression);
    } else if (!grp.BreakField.isEmpty()) {
        const int f = ds.Find(grp.BreakField);
        if (f < 0) throw EReportError(QString("The group field %1 is not in the pipeline %2.").arg(grp.BreakField, ds.Name));
        v = ds.Value(f);
    }
    ds.Cur = saved;
    return v;
}

void TGenerator::Traverse(int body)
{
    for (int i : FBodies[size_t(body)].Traverse) {
        TCompState &c = FComps[size_t(i)];
        const TReportComponent &d = *c.Def;
        if (d.Kind == TComponentKind::Calc) {
            c.Acc.Add(d.Field.isEmpty() ? QVariant() : CompFieldValue(c));
        } else if (d.Kind == TComponentKind::Variable) {
            const QString script = d.Events.value("OnCalc");
            if (!script.trimmed().isEmpty()) c.Value = Coerce(FScript->RunCalc(c.Source + ".OnCalc", script, c.Value), d.DataType);
        }
    }
}

TCheckpoint TGenerator::Save(int row)
{
    TCheckpoint cp;
    cp.Pages = FDoc.Pages.size();
    cp.Ops = FDoc.Pages.empty() ? 0 : FDoc.Pages.back().Ops.size();
    cp.Page = FPage;
    cp.Vars = FVars;
    cp.SetSizes = FSetSizes;
    cp.Comps = FComps;
    cp.Bands = FBands;
    cp.Active = FActive;
    cp.Row = row;
    cp.AtTop = AtBodyTop();
    cp.Valid = true;
    return cp;
}

void TGenerator::Restore(const TCheckpoint &cp)
{
    FDoc.Pages.resize(cp.Pages);
    FPageSets.resize(cp.Pages);
    if (!FDoc.Pages.empty()) FDoc.Pages.back().Ops.resize(cp.Ops);
    FPage = cp.Page;
    FVars = cp.Vars;
    FSetSizes = cp.SetSizes;
    // Element-wise, so the script proxies keep pointing at the same objects.
    for (size_t i = 0; i < FComps.size(); ++i) FComps[i] = cp.Comps[i];
    for (size_t i = 0; i < FBands.size(); ++i) FBands[i] = cp.Bands[i];
    FActive = cp.Active;
}

void TGenerator::StartGroup(int body, int g, int row, bool first, double x, std::vector<TCheckpoint> &cps,
                            std::vector<bool> &forced)
{
    const TBodyInfo &b = FBodies[size_t(body)];
    const TReportGroup &grp = b.Def->Groups[size_t(g)];
    if (!first && grp.ResetPageNo) {
        // The group's pages count from 1; a page holding nothing but headers yet is started afresh.
        if (AtBodyTop()) DiscardOpenPage();
        else EndPage(false);
        StartPage(true);
    } else if (!first && grp.NewPage && !AtBodyTop()) {
        NewPage();
    } else if (grp.NewPageThreshold > 0 && !AtBodyTop() && FPage.BodyBottom - FPage.Y < grp.NewPageThreshold) NewPage();
    if (!grp.Name.isEmpty()) ResetComps(FGroupResetComps.value(grp.Name.toUpper()));
    for (int i : b.Comps) FComps[size_t(i)].HasLast = false;
    cps[size_t(g)] = TCheckpoint();
    if (grp.KeepTogether && !forced[size_t(g)]) cps[size_t(g)] = Save(row);
    PrintBand(b.Headers[size_t(g)], x);
    FActive.push_back({body, g, x});
}

bool TGenerator::EndGroup(int body, int g, std::vector<TCheckpoint> &cps, std::vector<bool> &forced)
{
    const TBodyInfo &b = FBodies[size_t(body)];
    PrintBand(b.Footers[size_t(g)], FActive.empty() ? T.Page.MarginLeft : FActive.back().X);
    if (!FActive.empty()) FActive.pop_back();
    const TCheckpoint &cp = cps[size_t(g)];
    const bool wasForced = forced[size_t(g)];
    forced[size_t(g)] = false;
    // A group kept together that crossed a page: start it again on a page of its own, once.
    if (cp.Valid && !wasForced && FDoc.Pages.size() != cp.Pages && !cp.AtTop) {
        Restore(cp);
        NewPage();
        forced[size_t(g)] = true;
        return false;
    }
    return true;
}

void TGenerator::PrintBody(int body, double x, bool main)
{
    const TBodyInfo &b = FBodies[size_t(body)];
    const int groups = int(b.Def->Groups.size());
    if (b.Ds >= 0) EnsureRange(b.Ds);
    const int n = b.Ds >= 0 ? int(FData[size_t(b.Ds)].Range.size()) : 1;
    if (b.Ds >= 0) MoveTo(b.Ds, n > 0 ? 0 : -1);
    if (!main) ResetComps([&] {
        std::vector<int> l;
        for (int i : b.Comps)
            if (FComps[size_t(i)].Def->ResetOn == TResetOn::Report) l.push_back(i);
        return l;
    }());

    if (PrintBand(b.Title, x) && FBands[size_t(b.Title)].Def->NewPage) NewPage();

    std::vector<TCheckpoint> cps(static_cast<size_t>(groups));
    std::vector<bool> forced(size_t(groups), false);
    std::vector<QVariant> values(static_cast<size_t>(groups));
    int r = 0, startLevel = 0;
    while (r < n) {
        if (In.Progress && !In.Progress(int(FDoc.Pages.size()))) throw EReportCancelled();
        if (b.Ds >= 0) MoveTo(b.Ds, r);
        for (int g = startLevel; g < groups; ++g) {
            StartGroup(body, g, r, r == 0, x, cps, forced);
            values[size_t(g)] = b.Ds >= 0 ? BreakValue(body, g, r) : QVariant();
        }
        if (b.Ds >= 0) MoveTo(b.Ds, r);
        PrintBand(b.Detail, x, body);

        const int next = r + 1;
        int level = groups;
        if (next >= n) level = 0;
        else
            for (int g = 0; g < groups; ++g)
                if (!reporttext::SameValue(values[size_t(g)], BreakValue(body, g, next))) {
                    level = g;
                    break;
                }
        bool restarted = false;
        for (int g = groups - 1; g >= level; --g) {
            if (b.Ds >= 0) MoveTo(b.Ds, r);
            if (!EndGroup(body, g, cps, forced)) {
                r = cps[size_t(g)].Row;
                startLevel = g;
                restarted = true;
                break;
            }
        }
        if (restarted) continue;
        r = next;
        startLevel = level;
    }
    if (b.Ds >= 0 && n > 0) MoveTo(b.Ds, n - 1);

    const TBandState &summary = FBands[size_t(b.Summary)];
    if (!summary.Def->IsEmpty() && summary.Def->NewPage && !AtBodyTop()) NewPage();
    PrintBand(b.Summary, x);
}

void TGenerator::PrintSubReport(int comp, double x)
{
    TCompState &c = FComps[size_t(comp)];
    int body = -1;
    for (size_t i = 0; i < FBodies.size(); ++i)
        if (FBodies[i].Def == &c.Def->SubBody()) body = int(i);
    if (body < 0 || !c.Visible) return;
    const TBodyInfo &b = FBodies[size_t(body)];
    if (b.Ds >= 0) {
        EnsureRange(b.Ds);
        if (FData[size_t(b.Ds)].Range.empty()) return;
    }
    PrintBody(body, x + c.Left, false);
}

// ---------------------------------------------------------------- bands and components

bool TGenerator::PrintBand(int band, double x, int traverseBody, bool fixed)
{
    TBandState &bs = FBands[size_t(band)];
    const TBandInfo &info = FBandInfo[size_t(band)];
    if (bs.Def->IsEmpty() && traverseBody < 0) return false;
    if (!fixed) EnsurePage();
    for (int attempt = 0; attempt < 2; ++attempt) {
        RunEvent(bs.Def->Events, "BeforePrint", info.Source);
        if (!bs.Visible) {
            if (traverseBody >= 0) Traverse(traverseBody);   // records count even when their band is hidden
            return false;
        }
        std::vector<std::pair<QVariant, TAccumulator>> saved;
        if (traverseBody >= 0) {
            for (int i : FBodies[size_t(traverseBody)].Traverse) saved.emplace_back(FComps[size_t(i)].Value, FComps[size_t(i)].Acc);
            Traverse(traverseBody);
        }
        const double firstSegment = info.Subs.empty() || fixed ? bs.Height : FComps[size_t(info.Subs.front())].Top;
        std::vector<int> comps;
        for (int i : info.Comps)
            if (info.Subs.empty() || fixed || FComps[size_t(i)].Top < firstSegment + FComps[size_t(info.Subs.front())].Height - Eps)
                comps.push_back(i);
        TLaid laid = LayoutSegment(comps, 0, firstSegment);
        double needed = laid.Height;
        for (const auto &op : laid.Ops) needed = std::max(needed, op.Rect.bottom());
        if (!fixed && attempt == 0 && !Fits(needed) && !AtBodyTop()) {
            // Move to a new page and lay the band out again there (page numbers and page sums change).
            if (traverseBody >= 0) {
                const auto &tr = FBodies[size_t(traverseBody)].Traverse;
                for (size_t k = 0; k < tr.size(); ++k) {
                    FComps[size_t(tr[k])].Value = saved[k].first;
                    FComps[size_t(tr[k])].Acc = saved[k].second;
                }
            }
            NewPage();
            continue;
        }
        Place(laid, x, fixed);
        if (!fixed) {
            for (size_t s = 0; s < info.Subs.size(); ++s) {
                const TCompState &sub = FComps[size_t(info.Subs[s])];
                const double top = sub.Top + sub.Height;
                const double end = s + 1 < info.Subs.size() ? FComps[size_t(info.Subs[s + 1])].Top : bs.Height;
                PrintSubReport(info.Subs[s], x);
                std::vector<int> below;
                for (int i : info.Comps) {
                    const double t = FComps[size_t(i)].Top;
                    if (t >= top - Eps && (s + 1 >= info.Subs.size() || t < end - Eps)) below.push_back(i);
                }
                TLaid rest = LayoutSegment(below, top, std::max(0.0, end - top));
                Place(rest, x, false);
            }
        }
        break;
    }
    for (int child : info.Children) PrintBand(child, x, -1, fixed);
    RunEvent(bs.Def->Events, "AfterPrint", info.Source);
    return true;
}

void TGenerator::Prepare(TCompState &c)
{
    const TReportComponent &d = *c.Def;
    QVariant value;
    TReportFieldType hint = TReportFieldType::Unknown;
    auto fieldType = [&]() {
        const TDataSource &ds = FData[size_t(c.DataSource)];
        return c.Field >= 0 && c.Field < ds.Fields.size() ? ds.Fields[c.Field].Type : TReportFieldType::Unknown;
    };
    switch (d.Kind) {
    case TComponentKind::Label:
    case TComponentKind::Line:
    case TComponentKind::Shape:
    case TComponentKind::SubReport:
        break;
    case TComponentKind::Text:
    case TComponentKind::Memo:
    case TComponentKind::Image:
    case TComponentKind::CheckBox:
    case TComponentKind::Barcode:
        if (!d.Field.isEmpty()) {
            value = CompFieldValue(c);
            hint = fieldType();
        } else if (d.Kind == TComponentKind::Text) {
            throw EReportError(QString("%1 has no field.").arg(c.Source));
        }
        break;
    case TComponentKind::Variable:
        if (d.CalcOnPrint) {
            const QString script = d.Events.value("OnCalc");
            if (!script.trimmed().isEmpty()) c.Value = Coerce(FScript->RunCalc(c.Source + ".OnCalc", script, c.Value), d.DataType);
        }
        value = c.Value;
        hint = d.DataType;
        break;
    case TComponentKind::Expression:
        value = Coerce(FScript->Evaluate(c.Source + ".Expression", d.Expression), d.DataType);
        hint = d.DataType;
        break;
    case TComponentKind::SystemVariable:
        switch (d.VarType) {
        case TSystemVar::PageNo: value = FVars.PageNo; break;
        case TSystemVar::PageCount: value = FVars.PageCount; break;
        case TSystemVar::PageNofM: value = QString("Page %1 of %2").arg(FVars.PageNo).arg(FVars.PageCount); break;
        case TSystemVar::PrintDate: value = DateOf(FPrintStamp); hint = TReportFieldType::Date; break;
        case TSystemVar::PrintTime: value = TimeOf(FPrintStamp); hint = TReportFieldType::Time; break;
        case TSystemVar::PrintDateTime: value = FPrintStamp; hint = TReportFieldType::DateTime; break;
        case TSystemVar::DocumentName: value = FVars.DocumentName; break;
        }
        break;
    case TComponentKind::Calc:
        value = c.Acc.Result(d.CalcType);
        if (d.CalcType == TCalcType::Min || d.CalcType == TCalcType::Max) hint = c.DataSource >= 0 ? fieldType() : TReportFieldType::Unknown;
        break;
    }
    // Dates keep their kind for scripts and the spreadsheet export.
    if ((hint == TReportFieldType::Date || hint == TReportFieldType::DateTime || hint == TReportFieldType::Time) && reporttext::IsNumeric(value))
        value = ToQDateTime(reporttext::ToTDateTime(value));
    c.PrintValue = value;
    c.PrintText = reporttext::FormatValue(value, hint, d.DisplayFormat, In.FormatSettings);
    c.FormattedText = c.PrintText;
    if (d.Kind == TComponentKind::CheckBox && !d.Field.isEmpty()) {
        const int id = value.metaType().id();
        c.Checked = id == QMetaType::Bool ? value.toBool()
                    : reporttext::IsNumeric(value) ? value.toDouble() != 0
                                                   : (!value.isNull() && value.toString().trimmed().compare(d.BooleanTrue, Qt::CaseInsensitive) == 0);
    }
    RunEvent(d.Events, "BeforePrint", c.Source);
}

QImage TGenerator::LoadImage(const QString &fileName)
{
    auto it = FImages.find(fileName);
    if (it != FImages.end()) return it.value();
    QString path = fileName;
    if (QDir::isRelativePath(path)) path = QDir(QCoreApplication::applicationDirPath()).filePath(path);
    QImage img(path);
    FImages.insert(fileName, img);
    return img;
}

std::vector<TDrawOp> TGenerator::ComponentOps(TCompState &c, double &height)
{
    const TReportComponent &d = *c.Def;
    std::vector<TDrawOp> ops;
    height = c.Height;
    TDrawOp base;
    base.Component = c.Source;
    base.DisplayFormat = d.DisplayFormat;
    base.Rect = QRectF(c.Left, 0, c.Width, c.Height);
    auto background = [&](double h) {
        if (!d.BackColor.isValid()) return;
        TDrawOp bg = base;
        bg.Kind = TDrawKind::Rect;
        bg.Rect.setHeight(h);
        bg.BrushColor = d.BackColor;
        ops.insert(ops.begin(), bg);
    };
    switch (d.Kind) {
    case TComponentKind::Line: {
        TDrawOp op = base;
        op.Kind = TDrawKind::Line;
        op.PenWidth = d.PenWidth;
        op.PenColor = d.PenColor;
        op.PenStyle = d.PenStyle;
        const double l = c.Left, r = c.Left + c.Width, t = 0, b = c.Height;
        switch (d.LinePosition) {
        case TLinePosition::Top: op.Rect = QRectF(QPointF(l, t), QPointF(r, t)); break;
        case TLinePosition::Bottom: op.Rect = QRectF(QPointF(l, b), QPointF(r, b)); break;
        case TLinePosition::Left: op.Rect = QRectF(QPointF(l, t), QPointF(l, b)); break;
        case TLinePosition::Right: op.Rect = QRectF(QPointF(r, t), QPointF(r, b)); break;
        }
        ops.push_back(op);
        return ops;
    }
    case TComponentKind::Shape: {
        TDrawOp op = ShapeDrawOp(d, base.Rect);
        op.Component = base.Component;
        op.DisplayFormat = base.DisplayFormat;
        ops.push_back(op);
        return ops;
    }
    case TComponentKind::Image: {
        TDrawOp op = base;
        op.Kind = TDrawKind::Image;
        op.ImageMode = d.ImageMode;
        if (!d.Field.isEmpty()) {
            const QVariant v = c.PrintValue;
            if (v.metaType().id() == QMetaType::QByteArray) op.Image = QImage::fromData(v.toByteArray());
        } else if (!d.FileName.isEmpty()) {
            op.Image = LoadImage(d.FileName);
        }
        if (!op.Image.isNull()) ops.push_back(op);
        return ops;
    }
    case TComponentKind::CheckBox: {
        TDrawOp op = base;
        op.Kind = TDrawKind::CheckBox;
        op.Checked = c.Checked;
        op.PenColor = c.Font.Color;
        op.Value = c.Checked;
        ops.push_back(op);
        return ops;
    }
    case TComponentKind::Barcode: {
        const QString data = d.Field.isEmpty() ? c.Text : c.PrintText;
        if (data.isEmpty()) return ops;
        const std::vector<int> widths = barcode::Encode(d.BarcodeType, data);
        int modules = 0;
        for (int w : widths) modules += w;
        const double textH = d.ShowText ? reporttext::LineHeight(c.Font) : 0;
        const double barH = std::max(0.0, c.Height - textH);
        const double unit = c.Width / std::max(1, modules);
        double xpos = c.Left;
        for (size_t i = 0; i < widths.size(); ++i) {
            if (i % 2 == 0) {
                TDrawOp bar = base;
                bar.Kind = TDrawKind::Rect;
                bar.Rect = QRectF(xpos, 0, widths[i] * unit, barH);
                bar.BrushColor = Qt::black;
                ops.push_back(bar);
            }
            xpos += widths[i] * unit;
        }
        if (d.ShowText) {
            TDrawOp text = base;
            text.Rect = QRectF(c.Left, barH, c.Width, textH);
            text.Text = data;
            text.Font = c.Font;
            text.Align = THAlign::Center;
            text.Value = data;
            ops.push_back(text);
        }
        return ops;
    }
    default:
        break;
    }
    // Text of every kind.
    const QString text = c.UsesPrintText() ? c.PrintText : c.Text;
    const bool suppressed = d.SuppressRepeated && c.HasLast && c.LastText == text;
    if (d.SuppressRepeated) {
        c.LastText = text;
        c.HasLast = true;
    }
    const bool multiline = d.Kind == TComponentKind::Memo || d.WordWrap || d.Stretch;
    if (!multiline) {
        background(c.Height);
        if (suppressed || text.isEmpty()) return ops;
        TDrawOp op = base;
        op.Text = text;
        op.Font = c.Font;
        op.Align = d.Align;
        op.VAlign = d.VAlign;
        op.Value = c.UsesPrintText() && text == c.FormattedText ? c.PrintValue : QVariant(text);
        ops.push_back(op);
        return ops;
    }
    const QStringList lines = text.isEmpty() ? QStringList() : reporttext::WrapText(text, c.Font, c.Width, d.WordWrap);
    const double lineH = reporttext::LineHeight(c.Font);
    int shown = int(lines.size());
    if (d.Stretch) height = std::max(c.Height, shown * lineH);
    else shown = std::min(shown, std::max(lines.isEmpty() ? 0 : 1, int((c.Height + 1e-6) / lineH)));
    background(height);
    if (suppressed) return ops;
    for (int i = 0; i < shown; ++i) {
        TDrawOp op = base;
        op.Rect = QRectF(c.Left, i * lineH, c.Width, lineH);
        op.Text = lines[i];
        op.Font = c.Font;
        op.Align = d.Align;
        op.Value = lines.size() == 1 && c.UsesPrintText() && text == c.FormattedText ? c.PrintValue : QVariant(lines[i]);
        ops.push_back(op);
    }
    return ops;
}

TLaid TGenerator::LayoutSegment(const std::vector<int> &comps, double fromY, double designHeight)
{
    struct TItem
    {
        double Top, DesignBottom, Left, Right, Shift = 0, Growth = 0;
        std::vector<TDrawOp> Ops;
    };
    std::vector<int> order = comps;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return FComps[size_t(a)].Top < FComps[size_t(b)].Top; });
    std::vector<TItem> items;
    double growth = 0;
    for (int i : order) {
        TCompState &c = FComps[size_t(i)];
        Prepare(c);
        if (!c.Visible) continue;
        double height = c.Height;
        TItem item;
        item.Top = c.Top - fromY;
        item.DesignBottom = item.Top + c.Height;
        item.Left = c.Left;
        item.Right = c.Left + c.Width;
        item.Ops = ComponentOps(c, height);
        item.Growth = c.Def->Stretch ? std::max(0.0, height - c.Height) : 0;
        // What lies below a stretched component moves down with it; what lies beside it stays.
        for (const TItem &above : items)
            if (above.Shift + above.Growth > 0 && above.DesignBottom <= item.Top + Eps && above.Left < item.Right - Eps &&
                item.Left < above.Right - Eps)
                item.Shift = std::max(item.Shift, above.Shift + above.Growth);
        for (auto &op : item.Ops) op.Rect.translate(0, item.Top + item.Shift);
        growth = std::max(growth, item.Shift + item.Growth);
        items.push_back(std::move(item));
    }
    TLaid laid;
    laid.Height = designHeight + growth;
    for (auto &item : items)
        for (auto &op : item.Ops) laid.Ops.push_back(std::move(op));
    return laid;
}

void TGenerator::Commit(const TDrawOp &op, double dx, double dy)
{
    TDrawOp o = op;
    o.Rect.translate(dx, dy);
    CurrentPage().Ops.push_back(std::move(o));
}

void TGenerator::Place(TLaid &laid, double x, bool fixed)
{
    if (fixed || Fits(laid.Height)) {
        for (const auto &op : laid.Ops) Commit(op, x, FPage.Y);
        FPage.Y += laid.Height;
        return;
    }
    if (!AtBodyTop()) {
        NewPage();
        if (Fits(laid.Height)) {
            for (const auto &op : laid.Ops) Commit(op, x, FPage.Y);
            FPage.Y += laid.Height;
            return;
        }
    }
    // Taller than a page: split between operations (memo lines), continuing on the next pages.
    std::vector<TDrawOp> rest = std::move(laid.Ops);
    std::stable_sort(rest.begin(), rest.end(), [](const TDrawOp &a, const TDrawOp &b) { return a.Rect.top() < b.Rect.top(); });
    double offset = 0;
    for (;;) {
        const double cut = offset + (FPage.BodyBottom - FPage.Y);
        std::vector<TDrawOp> remaining;
        bool placed = false;
        for (auto &op : rest) {
            if (op.Rect.bottom() <= cut + 1e-4) {
                Commit(op, x, FPage.Y - offset);
                placed = true;
            } else {
                remaining.push_back(std::move(op));
            }
        }
        if (!placed && !remaining.empty() && AtBodyTop()) {   // larger than a whole page: draw it clipped
            Commit(remaining.front(), x, FPage.Y - remaining.front().Rect.top());
            remaining.erase(remaining.begin());
        }
        if (remaining.empty()) {
            FPage.Y = std::min(FPage.BodyBottom, FPage.Y + (laid.Height - offset));
            return;
        }
        NewPage();
        offset = remaining.front().Rect.top();
        rest = std::move(remaining);
    }
}

} // namespace

QSqlDatabase ReportQueryDatabase()
{
    if (!CurrentQueries) return {};
    return CurrentQueries->Connection().Database();
}

TReportDocument GenerateReport(const TGenerateInput &input)
{
    if (!input.Template) throw EReportError("No report template.");
    TGenerator g(input);
    return g.Run();
}
