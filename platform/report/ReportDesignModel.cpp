#include "ReportDesignModel.h"

#include "ReportScript.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using K = TComponentKind;
constexpr int MaxUndo = 300;
constexpr double NoMin = -std::numeric_limits<double>::infinity();

unsigned Bit(K k) { return 1u << unsigned(k); }
template <typename... Ks> unsigned Kinds(Ks... ks) { return (Bit(ks) | ...); }
const unsigned AllKinds = ~0u;
const unsigned TextKinds = Kinds(K::Label, K::Text, K::Memo, K::Variable, K::Expression, K::SystemVariable, K::Calc);
const unsigned FieldKinds = Kinds(K::Text, K::Memo, K::Image, K::CheckBox, K::Barcode, K::Calc);

// One property of a structure: how the inspector shows it, which component kinds have it, and how it is
// read and written. A setter returns why it refuses a value (empty when it took it).
template <typename S> struct TProp
{
    TPropInfo Info;
    unsigned Kinds = AllKinds;
    std::function<QVariant(const S &)> Get;
    std::function<QString(S &, const QVariant &)> Set;
};

template <typename S> TProp<S> Str(const char *name, QString S::*m, TPropType type = TPropType::String, unsigned kinds = AllKinds)
{
    return {{name, type, {}}, kinds, [m](const S &s) { return QVariant(s.*m); },
            [m](S &s, const QVariant &v) { s.*m = v.toString(); return QString(); }};
}

// Script text: refused while it does not compile.
template <typename S> TProp<S> Script(const char *name, QString S::*m, TPropType type, unsigned kinds = AllKinds)
{
    return {{name, type, {}}, kinds, [m](const S &s) { return QVariant(s.*m); },
            [m](S &s, const QVariant &v) {
                const QString error = v.toString().trimmed().isEmpty() ? QString() : ScriptSyntaxError(v.toString(), true);
                if (error.isEmpty()) s.*m = v.toString();
                return error;
            }};
}

bool ToNumber(const QVariant &v, double min, double &out)
{
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().replace(',', '.').toDouble(&ok) : v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < min) return false;
    out = std::round(d * 1000) / 1000;   // hundredths of a millimetre are the finest anyone places
    return true;
}

QString NumberRule(double min)
{
    return min == NoMin ? QString("it must be a number") : QString("it must be a number of at least %1").arg(min);
}

template <typename S> TProp<S> Num(const char *name, double S::*m, double min = NoMin, unsigned kinds = AllKinds)
{
    return {{name, TPropType::Number, {}}, kinds, [m](const S &s) { return QVariant(s.*m); },
            [m, min](S &s, const QVariant &v) { return ToNumber(v, min, s.*m) ? QString() : NumberRule(min); }};
}

template <typename S> TProp<S> Flag(const char *name, bool S::*m, unsigned kinds = AllKinds)
{
    return {{name, TPropType::Bool, {}}, kinds, [m](const S &s) { return QVariant(s.*m); },
            [m](S &s, const QVariant &v) { s.*m = v.toBool(); return QString(); }};
}

template <typename S> TProp<S> Col(const char *name, QColor S::*m, unsigned kinds = AllKinds)
{
    return {{name, TPropType::Color, {}}, kinds, [m](const S &s) { return QVariant::fromValue(s.*m); },
            [m](S &s, const QVariant &v) { s.*m = v.value<QColor>(); return QString(); }};
}

QString ChoiceRule(const QStringList &names) { return "it must be one of " + names.join(", "); }

template <typename E> bool ToEnum(const QVariant &v, E &out)
{
    const QStringList names = TemplateEnumNames<E>();
    int i = v.typeId() == QMetaType::QString ? int(names.indexOf(v.toString())) : v.toInt();
    if (i < 0 || i >= names.size()) return false;
    out = E(i);
    return true;
}

template <typename S, typename E> TProp<S> Enum(const char *name, E S::*m, unsigned kinds = AllKinds)
{
    return {{name, TPropType::Enum, TemplateEnumNames<E>()}, kinds, [m](const S &s) { return QVariant(int(s.*m)); },
            [m](S &s, const QVariant &v) { return ToEnum(v, s.*m) ? QString() : ChoiceRule(TemplateEnumNames<E>()); }};
}

const std::vector<TProp<TReportComponent>> &CompProps()
{
    using C = TReportComponent;
    static const std::vector<TProp<C>> props = [] {
        std::vector<TProp<C>> p;
        p.push_back(Str("Name", &C::Name));
        // Nothing lies outside its band: the designer could not show it where the report prints it.
        p.push_back(Num("Left", &C::Left, 0.0));
        p.push_back(Num("Top", &C::Top, 0.0));
        p.push_back(Num("Width", &C::Width, 0.0));
        p.push_back(Num("Height", &C::Height, 0.0));
        p.push_back(Flag("Visible", &C::Visible));
        p.push_back(Str("Text", &C::Text, TPropType::String, Kinds(K::Label, K::Barcode)));
        p.push_back(Str("Text", &C::Text, TPropType::Text, Kinds(K::Memo)));
        p.push_back(Script("Expression", &C::Expression, TPropType::Text, Kinds(K::Expression)));
        p.push_back(Str("Pipeline", &C::Pipeline, TPropType::Pipeline, FieldKinds));
        p.push_back({{"Pipeline", TPropType::Pipeline, {}}, Kinds(K::SubReport),
                     [](const C &c) { return QVariant(c.SubBody().Pipeline); },
                     [](C &c, const QVariant &v) { c.SubBody().Pipeline = v.toString(); return QString(); }});
        p.push_back(Str("Field", &C::Field, TPropType::Field, FieldKinds));
        p.push_back(Enum("DataType", &C::DataType, Kinds(K::Variable, K::Expression)));
        p.push_back(Enum("VarType", &C::VarType, Kinds(K::SystemVariable)));
        p.push_back(Enum("CalcType", &C::CalcType, Kinds(K::Calc)));
        p.push_back(Enum("ResetOn", &C::ResetOn, Kinds(K::Calc, K::Variable)));
        p.push_back(Str("ResetGroup", &C::ResetGroup, TPropType::Group, Kinds(K::Calc, K::Variable)));
        p.push_back(Flag("CalcOnPrint", &C::CalcOnPrint, Kinds(K::Variable)));
        p.push_back(Str("DisplayFormat", &C::DisplayFormat, TPropType::String, TextKinds & ~Bit(K::Label)));
        p.push_back({{"Font", TPropType::Font, {}}, TextKinds | Kinds(K::Barcode, K::CheckBox),
                     [](const C &c) { return QVariant::fromValue(c.Font); },
                     [](C &c, const QVariant &v) {
                         if (!v.canConvert<TReportFont>() || v.value<TReportFont>().Size <= 0) return QString("a font needs a size above 0");
                         c.Font = v.value<TReportFont>();
                         return QString();
                     }});
        p.push_back({{"Font.Color", TPropType::Color, {}}, TextKinds | Kinds(K::Barcode, K::CheckBox),
                     [](const C &c) { return QVariant::fromValue(c.Font.Color); },
                     [](C &c, const QVariant &v) {
                         c.Font.Color = v.value<QColor>().isValid() ? v.value<QColor>() : QColor(Qt::black);
                         return QString();
                     }});
        p.push_back(Enum("Align", &C::Align, TextKinds));
        p.push_back(Enum("VAlign", &C::VAlign, TextKinds & ~Bit(K::Memo)));
        p.push_back(Col("BackColor", &C::BackColor, TextKinds));
        p.push_back(Flag("WordWrap", &C::WordWrap, TextKinds));
        p.push_back(Flag("Stretch", &C::Stretch, TextKinds));
        p.push_back(Flag("SuppressRepeated", &C::SuppressRepeated, TextKinds));
        p.push_back(Enum("Shape", &C::Shape, Kinds(K::Shape)));
        p.push_back(Enum("LinePosition", &C::LinePosition, Kinds(K::Line)));
        p.push_back(Num("PenWidth", &C::PenWidth, 0.0, Kinds(K::Line, K::Shape)));
        p.push_back(Col("PenColor", &C::PenColor, Kinds(K::Line, K::Shape)));
        p.push_back(Enum("PenStyle", &C::PenStyle, Kinds(K::Line, K::Shape)));
        p.push_back(Col("BrushColor", &C::BrushColor, Kinds(K::Shape)));
        p.push_back(Str("FileName", &C::FileName, TPropType::FileName, Kinds(K::Image)));
        p.push_back(Enum("ImageMode", &C::ImageMode, Kinds(K::Image)));
        p.push_back(Flag("Checked", &C::Checked, Kinds(K::CheckBox)));
        p.push_back(Str("BooleanTrue", &C::BooleanTrue, TPropType::String, Kinds(K::CheckBox)));
        p.push_back(Enum("BarcodeType", &C::BarcodeType, Kinds(K::Barcode)));
        p.push_back(Flag("ShowText", &C::ShowText, Kinds(K::Barcode)));
        return p;
    }();
    return props;
}

const TProp<TReportComponent> *FindCompProp(TComponentKind kind, const QString &name)
{
    for (const auto &p : CompProps())
        if ((p.Kinds & Bit(kind)) && p.Info.Name == name) return &p;
    return nullptr;
}

// Band properties; which of them a band shows depends on its place (see BandProperties).
const std::vector<TProp<TReportBand>> &BandProps()
{
    using B = TReportBand;
    static const std::vector<TProp<B>> props = {
        Str("Name", &B::Name), Num("Height", &B::Height, 0.0), Flag("Visible", &B::Visible), Flag("NewPage", &B::NewPage),
        Flag("PrintOnFirstPage", &B::PrintOnFirstPage), Flag("PrintOnLastPage", &B::PrintOnLastPage)};
    return props;
}

const std::vector<TProp<TReportGroup>> &GroupProps()
{
    using G = TReportGroup;
    static const std::vector<TProp<G>> props = {
        Str("Group.Name", &G::Name), Str("Group.BreakField", &G::BreakField, TPropType::Field),
        Script("Group.BreakExpression", &G::BreakExpression, TPropType::String), Flag("Group.NewPage", &G::NewPage),
        Flag("Group.KeepTogether", &G::KeepTogether), Flag("Group.ResetPageNo", &G::ResetPageNo),
        Flag("Group.ReprintHeader", &G::ReprintHeader), Num("Group.NewPageThreshold", &G::NewPageThreshold, 0.0)};
    return props;
}

const QStringList &PaperNames()
{
    static const QStringList n = {"Letter", "Legal", "A4", "A5", "Executive", "Custom"};
    return n;
}

const std::vector<TProp<TReportTemplate>> &ReportProps()
{
    using R = TReportTemplate;
    auto page = [](const char *name, double TPageSetup::*m) {
        return TProp<R>{{name, TPropType::Number, {}}, AllKinds, [m](const R &r) { return QVariant(r.Page.*m); },
                        [m](R &r, const QVariant &v) { return ToNumber(v, 0.0, r.Page.*m) ? QString() : NumberRule(0.0); }};
    };
    auto paperSize = [](const char *name, double TPageSetup::*m) {
        return TProp<R>{{name, TPropType::Number, {}}, AllKinds, [m](const R &r) { return QVariant(r.Page.*m); },
                        [m](R &r, const QVariant &v) {
                            if (!ToNumber(v, 1.0, r.Page.*m)) return NumberRule(1.0);
                            r.Page.PaperName = "Custom";
                            return QString();
                        }};
    };
    static const std::vector<TProp<R>> props = {
        Str("Name", &R::Name),
        Str("DocumentName", &R::DocumentName),
        // The main data: the rows the report's detail band prints, one by one.
        {{"Pipeline", TPropType::Pipeline, {}}, AllKinds, [](const R &r) { return QVariant(r.Body.Pipeline); },
         [](R &r, const QVariant &v) { r.Body.Pipeline = v.toString().trimmed(); return QString(); }},
        {{"Paper", TPropType::Enum, PaperNames()}, AllKinds,
         [](const R &r) {
             const int i = int(PaperNames().indexOf(r.Page.PaperName));
             return QVariant(i < 0 ? int(PaperNames().size()) - 1 : i);
         },
         [](R &r, const QVariant &v) {
             const int i = v.typeId() == QMetaType::QString ? int(PaperNames().indexOf(v.toString())) : v.toInt();
             if (i < 0 || i >= PaperNames().size()) return ChoiceRule(PaperNames());
             if (i == PaperNames().size() - 1) r.Page.PaperName = "Custom";
             else r.Page.SetPaper(PaperNames()[i]);
             return QString();
         }},
        paperSize("PaperWidth", &TPageSetup::PaperWidth),
        paperSize("PaperHeight", &TPageSetup::PaperHeight),
        {{"Landscape", TPropType::Bool, {}}, AllKinds, [](const R &r) { return QVariant(r.Page.Landscape); },
         [](R &r, const QVariant &v) { r.Page.Landscape = v.toBool(); return QString(); }},
        page("MarginLeft", &TPageSetup::MarginLeft),
        page("MarginTop", &TPageSetup::MarginTop),
        page("MarginRight", &TPageSetup::MarginRight),
        page("MarginBottom", &TPageSetup::MarginBottom),
        Enum("Device", &R::Device),
        Flag("ShowPrintDialog", &R::ShowPrintDialog),
        Enum("PreviewZoom", &R::PreviewZoom),
        Flag("PreviewMaximized", &R::PreviewMaximized),
        Str("OutputFileName", &R::OutputFileName, TPropType::FileName),
        Flag("TwoPass", &R::TwoPass),
        Enum("NoData", &R::NoData),
    };
    return props;
}

template <typename S> const TProp<S> *FindProp(const std::vector<TProp<S>> &props, const QString &name)
{
    for (const auto &p : props)
        if (p.Info.Name == name) return &p;
    return nullptr;
}

bool Present(const TReportBand &b) { return !b.IsEmpty() || !b.Name.isEmpty() || !b.Events.isEmpty(); }


QString GroupCaption(const TReportGroup &g)
{
    if (!g.BreakField.isEmpty()) return g.BreakField;
    if (!g.BreakExpression.isEmpty()) return g.BreakExpression;
    return g.Name;
}

} // namespace

// ---------------------------------------------------------------- document

TReportDesignModel::TReportDesignModel() { Load(TReportTemplate()); }

TReportDesignModel::TReportDesignModel(TReportTemplate t) { Load(std::move(t)); }

void TReportDesignModel::Load(TReportTemplate t)
{
    T = std::move(t);
    FSub.clear();
    FSel.clear();
    FSelBand = -1;
    FUndo.clear();
    FRedo.clear();
    FPending.reset();
    RebuildBands();
    FClean = T.ToJson();
    Notify(true);
}

bool TReportDesignModel::Modified() const { return T.ToJson() != FClean; }

void TReportDesignModel::SetUnmodified()
{
    FClean = T.ToJson();
    Notify(false);
}

void TReportDesignModel::Notify(bool templateChanged)
{
    for (const auto &l : FListeners) l(templateChanged);
}

bool TReportDesignModel::Fail(const QString &message)
{
    FError = message;
    return false;
}

bool TReportDesignModel::Refuse(const QVariant &value, const QString &property, const QString &why)
{
    const QString shown = value.toString();
    if (shown.isEmpty()) return Fail(QString("%1: %2.").arg(property, why));
    return Fail(QString("%1 is not a valid value for %2: %3.").arg(shown, property, why));
}

TReportDesignModel::TState TReportDesignModel::Snapshot() const { return {T, FSub, FSel, FSelBand}; }

void TReportDesignModel::Restore(TState s)
{
    T = std::move(s.T);
    FSub = s.Sub;
    RebuildBands();
    FSel = std::move(s.Sel);
    FSelBand = s.SelBand;
}

void TReportDesignModel::Begin()
{
    FError.clear();
    FPending = std::make_unique<TState>(Snapshot());
}

void TReportDesignModel::Commit()
{
    if (!FPending) return;
    FitBands();
    const bool changed = T.ToJson() != FPending->T.ToJson();
    if (changed) {
        FUndo.push_back(std::move(*FPending));
        if (FUndo.size() > MaxUndo) FUndo.erase(FUndo.begin());
        FRedo.clear();
    }
    FPending.reset();
    RebuildBands();
    Notify(changed);
}

namespace {
double LowestBottom(const TReportBand &b)
{
    double bottom = 0;
    for (const auto &c : b.Components) bottom = std::max(bottom, c.Top + c.Height);
    return bottom;
}
} // namespace

void TReportDesignModel::FitBands()
{
    // A band is never lower than what it holds: the preview prints all of it, so the designer shows all of it.
    ForEachBand(T, [](const TReportBand &band) {
        auto &b = const_cast<TReportBand &>(band);   // a band of T, which this model owns
        b.Height = std::max(b.Height, std::round(LowestBottom(b) * 1000) / 1000);
    });
}

double TReportDesignModel::BandMinHeight(int band) const
{
    if (band < 0 || band >= int(FBands.size())) return 0;
    return std::round(LowestBottom(Band(band)) * 1000) / 1000;
}

void TReportDesignModel::Rollback()
{
    if (!FPending) return;
    TState s = std::move(*FPending);
    FPending.reset();
    Restore(std::move(s));
}

void TReportDesignModel::Step(std::vector<TState> &from, std::vector<TState> &to)
{
    if (from.empty()) return;
    to.push_back(Snapshot());
    TState s = std::move(from.back());
    from.pop_back();
    Restore(std::move(s));
    Notify(true);
}

void TReportDesignModel::Undo() { Step(FUndo, FRedo); }

void TReportDesignModel::Redo() { Step(FRedo, FUndo); }

double TReportDesignModel::Snap(double mm) const
{
    if (!SnapToGrid || GridSize <= 0) return mm;
    return std::round(mm / GridSize) * GridSize;
}

// ---------------------------------------------------------------- names

QSet<QString> TReportDesignModel::TakenNames(const void *except) const
{
    QSet<QString> names;
    auto add = [&](const QString &name, const void *who) {
        if (who != except && !name.isEmpty()) names.insert(name.toUpper());
    };
    ForEachBand(T, [&](const TReportBand &b) {
        add(b.Name, &b);
        for (const auto &c : b.Components) add(c.Name, &c);
    });
    for (const auto &p : T.Pipelines) add(p.Name, &p);
    return names;
}

bool TReportDesignModel::NameTaken(const QString &name, const void *except) const
{
    return !name.isEmpty() && TakenNames(except).contains(name.toUpper());
}

namespace {
QString FreeName(const QString &base, const QSet<QString> &taken)
{
    for (int i = 1;; ++i) {
        const QString name = base + QString::number(i);
        if (!taken.contains(name.toUpper())) return name;
    }
}
} // namespace

QString TReportDesignModel::UniqueName(const QString &base) const { return FreeName(base, TakenNames()); }

bool TReportDesignModel::CheckName(const QString &name, const void *self)
{
    static const QRegularExpression ident("^[A-Za-z_][A-Za-z0-9_]*$");
    if (name.isEmpty()) return true;
    if (!ident.match(name).hasMatch()) return Fail(QString("\"%1\" is not a valid name (letters, digits and _).").arg(name));
    if (NameTaken(name, self)) return Fail(QString("The name \"%1\" is already used in this report.").arg(name));
    return true;
}

void TReportDesignModel::NameNewComponents(std::vector<TReportComponent> &comps) const
{
    QSet<QString> taken = TakenNames();
    std::function<void(std::vector<TReportComponent> &)> name = [&](std::vector<TReportComponent> &list) {
        for (auto &c : list) {
            if (c.Name.isEmpty() || taken.contains(c.Name.toUpper())) c.Name = FreeName(TemplateEnumNames<TComponentKind>()[int(c.Kind)], taken);
            taken.insert(c.Name.toUpper());
            if (c.Kind != K::SubReport || c.Sub.empty()) continue;
            TReportBody &b = c.Sub.front();
            std::function<void(TReportBand &)> band = [&](TReportBand &bd) {
                if (!bd.Name.isEmpty() && taken.contains(bd.Name.toUpper())) bd.Name.clear();
                taken.insert(bd.Name.toUpper());
                name(bd.Components);
                for (auto &child : bd.Children) band(child);
            };
            band(b.Title);
            band(b.Detail);
            band(b.Summary);
            for (auto &g : b.Groups) {
                band(g.Header);
                band(g.Footer);
            }
        }
    };
    name(comps);
}

// ---------------------------------------------------------------- bodies and bands

QStringList TReportDesignModel::SubReportNames() const
{
    QStringList names;
    ForEachBand(T, [&](const TReportBand &b) {
        for (const auto &c : b.Components)
            if (c.Kind == K::SubReport && !c.Name.isEmpty()) names << c.Name;
    });
    return names;
}

TReportBody *TReportDesignModel::BodyPtr()
{
    if (FSub.isEmpty()) return &T.Body;
    TReportBody *found = nullptr;
    ForEachBand(T, [&](const TReportBand &b) {
        for (const auto &c : b.Components)
            if (!found && c.Kind == K::SubReport && c.Name == FSub) found = const_cast<TReportBody *>(&c.SubBody());
    });
    if (!found) {   // the sub-report went away (renamed or deleted): back to the report's own body
        FSub.clear();
        return &T.Body;
    }
    return found;
}

const TReportBody &TReportDesignModel::CurrentBody() const { return *const_cast<TReportDesignModel *>(this)->BodyPtr(); }

bool TReportDesignModel::SetCurrentSubReport(const QString &name)
{
    if (!name.isEmpty() && !SubReportNames().contains(name)) return Fail(QString("There is no sub-report \"%1\".").arg(name));
    // A sub-report without a body gets one now, so its bands can be shown.
    ForEachBand(T, [&](const TReportBand &b) {
        for (const auto &c : b.Components)
            if (c.Kind == K::SubReport && c.Name == name) const_cast<TReportComponent &>(c).SubBody();
    });
    FSub = name;
    FSel.clear();
    FSelBand = -1;
    RebuildBands();
    Notify(true);
    return true;
}

TReportBand *TReportDesignModel::BandPtr(const TBandId &id)
{
    TReportBody &body = *BodyPtr();
    TReportBand *b = nullptr;
    switch (id.Kind) {
    case TBandKind::PageHeader: b = &T.PageHeader; break;
    case TBandKind::Title: b = &body.Title; break;
    case TBandKind::GroupHeader: b = &body.Groups.at(size_t(id.Group)).Header; break;
    case TBandKind::Detail: b = &body.Detail; break;
    case TBandKind::GroupFooter: b = &body.Groups.at(size_t(id.Group)).Footer; break;
    case TBandKind::Summary: b = &body.Summary; break;
    case TBandKind::PageFooter: b = &T.PageFooter; break;
    }
    for (int i : id.Child) b = &b->Children.at(size_t(i));
    return b;
}

const TReportBand &TReportDesignModel::Band(int band) const
{
    return *const_cast<TReportDesignModel *>(this)->BandPtr(FBands.at(size_t(band)).Id);
}

void TReportDesignModel::RebuildBands()
{
    FBands.clear();
    TReportBody &body = *BodyPtr();
    const bool main = FSub.isEmpty();
    std::function<void(TBandId, const TReportBand &, const QString &, int)> add = [&](TBandId id, const TReportBand &b, const QString &caption, int depth) {
        FBands.push_back({id, caption, depth});
        for (size_t i = 0; i < b.Children.size(); ++i) {
            TBandId child = id;
            child.Child.push_back(int(i));
            add(child, b.Children[i], QString("%1: Child %2").arg(caption).arg(i + 1), depth + 1);
        }
    };
    if (main && Present(T.PageHeader)) add({TBandKind::PageHeader, -1, {}}, T.PageHeader, "Page Header", 0);
    if (Present(body.Title)) add({TBandKind::Title, -1, {}}, body.Title, "Title", 0);
    for (size_t g = 0; g < body.Groups.size(); ++g)
        add({TBandKind::GroupHeader, int(g), {}}, body.Groups[g].Header, "Group Header: " + GroupCaption(body.Groups[g]), 0);
    add({TBandKind::Detail, -1, {}}, body.Detail, "Detail", 0);
    for (size_t g = body.Groups.size(); g-- > 0;)
        add({TBandKind::GroupFooter, int(g), {}}, body.Groups[g].Footer, "Group Footer: " + GroupCaption(body.Groups[g]), 0);
    if (Present(body.Summary)) add({TBandKind::Summary, -1, {}}, body.Summary, "Summary", 0);
    if (main && Present(T.PageFooter)) add({TBandKind::PageFooter, -1, {}}, T.PageFooter, "Page Footer", 0);
    // Drop what no longer exists.
    std::erase_if(FSel, [&](TCompRef r) { return r.Band >= int(FBands.size()) || r.Index >= int(Band(r.Band).Components.size()); });
    if (FSelBand >= int(FBands.size())) FSelBand = -1;
}

int TReportDesignModel::FindBand(const TBandId &id) const
{
    for (size_t i = 0; i < FBands.size(); ++i)
        if (FBands[i].Id == id) return int(i);
    return -1;
}

double TReportDesignModel::BandWidth() const { return std::max(1.0, T.Page.Width() - T.Page.MarginLeft - T.Page.MarginRight); }

bool TReportDesignModel::HasBand(TBandKind kind) const { return FindBand({kind, -1, {}}) >= 0; }

void TReportDesignModel::SetBandShown(TBandKind kind, bool shown)
{
    const bool pageBand = kind == TBandKind::PageHeader || kind == TBandKind::PageFooter;
    if (kind != TBandKind::Title && kind != TBandKind::Summary && !pageBand) return;
    if (pageBand && !FSub.isEmpty()) return;
    if (HasBand(kind) == shown) return;
    Begin();
    TReportBand &b = *BandPtr({kind, -1, {}});
    if (shown) {
        static const char *names[] = {"PageHeader", "Title", "", "", "", "Summary", "PageFooter"};
        b = TReportBand();
        b.Height = pageBand ? 12 : 20;
        b.Name = NameTaken(names[int(kind)]) ? UniqueName(names[int(kind)]) : QString(names[int(kind)]);
    } else {
        b = TReportBand();
    }
    FSel.clear();
    FSelBand = -1;
    Commit();
}

void TReportDesignModel::SetBandHeight(int band, double height)
{
    if (band < 0 || band >= int(FBands.size())) return;
    Begin();
    MutableBand(band).Height = std::max(BandMinHeight(band), std::round(height * 1000) / 1000);
    Commit();
}

int TReportDesignModel::AddGroup(const QString &breakField, const QString &pipeline)
{
    Begin();
    TReportBody &body = *BodyPtr();
    if (body.Pipeline.isEmpty()) body.Pipeline = pipeline.trimmed();
    TReportGroup g;
    QStringList used;
    auto collect = [&](const TReportBody &b) {
        for (const auto &gr : b.Groups) used << gr.Name.toUpper();
    };
    collect(T.Body);
    ForEachBand(T, [&](const TReportBand &b) {
        for (const auto &c : b.Components)
            if (c.Kind == K::SubReport && !c.Sub.empty()) collect(c.Sub.front());
    });
    for (int i = 1;; ++i)
        if (!used.contains(QString("GROUP%1").arg(i))) {
            g.Name = QString("Group%1").arg(i);
            break;
        }
    g.BreakField = breakField;
    g.Header.Height = 8;
    g.Footer.Height = 8;
    body.Groups.push_back(g);
    FSel.clear();
    Commit();
    const int index = int(BodyPtr()->Groups.size()) - 1;
    FSelBand = FindBand({TBandKind::GroupHeader, index, {}});
    Notify(false);
    return index;
}

void TReportDesignModel::DeleteGroup(int group)
{
    TReportBody &body = *BodyPtr();
    if (group < 0 || group >= int(body.Groups.size())) return;
    Begin();
    BodyPtr()->Groups.erase(BodyPtr()->Groups.begin() + group);
    FSel.clear();
    FSelBand = -1;
    Commit();
}

int TReportDesignModel::AddChildBand(int band)
{
    if (band < 0 || band >= int(FBands.size())) return -1;
    Begin();
    TBandId id = FBands[size_t(band)].Id;
    TReportBand &b = MutableBand(band);
    TReportBand child;
    child.Height = 10;
    b.Children.push_back(child);
    id.Child.push_back(int(b.Children.size()) - 1);
    FSel.clear();
    Commit();
    FSelBand = FindBand(id);
    Notify(false);
    return FSelBand;
}

void TReportDesignModel::DeleteChildBand(int band)
{
    if (band < 0 || band >= int(FBands.size()) || FBands[size_t(band)].Id.Child.empty()) return;
    Begin();
    TBandId parent = FBands[size_t(band)].Id;
    const int index = parent.Child.back();
    parent.Child.pop_back();
    TReportBand &p = *BandPtr(parent);
    p.Children.erase(p.Children.begin() + index);
    FSel.clear();
    FSelBand = -1;
    Commit();
}

// ---------------------------------------------------------------- components

const TReportComponent &TReportDesignModel::Component(TCompRef ref) const
{
    return Band(ref.Band).Components.at(size_t(ref.Index));
}

TReportComponent &TReportDesignModel::MutableComponent(TCompRef ref) { return MutableBand(ref.Band).Components.at(size_t(ref.Index)); }

QRectF TReportDesignModel::Bounds(TCompRef ref) const
{
    const TReportComponent &c = Component(ref);
    return QRectF(c.Left, c.Top, c.Width, c.Height);
}

QSizeF TReportDesignModel::DefaultSize(TComponentKind kind)
{
    switch (kind) {
    case K::Memo: return {50, 15};
    case K::Line: return {50, 1};
    case K::Shape: return {30, 15};
    case K::Image: return {25, 25};
    case K::CheckBox: return {4, 4};
    case K::Barcode: return {50, 12};
    case K::SubReport: return {100, 10};
    default: return {25, 5};
    }
}

TCompRef TReportDesignModel::InsertComponent(TComponentKind kind, int band, QPointF pos, QSizeF size)
{
    TReportComponent c;
    c.Kind = kind;
    c.Name = UniqueName(TemplateEnumNames<TComponentKind>()[int(kind)]);
    if (size.isEmpty()) size = DefaultSize(kind);
    c.Left = pos.x();
    c.Top = std::max(0.0, pos.y());
    c.Width = size.width();
    c.Height = size.height();
    switch (kind) {
    case K::Label: c.Text = c.Name; break;
    case K::Memo: c.Text = c.Name; c.WordWrap = true; break;
    case K::Barcode: c.Text = "12345678"; break;
    case K::SubReport:
        c.Left = 0;
        c.Width = BandWidth();
        c.SubBody().Detail.Height = 6;
        break;
    default: break;
    }
    TReportBand &b = MutableBand(band);
    b.Components.push_back(c);
    const TCompRef ref{band, int(b.Components.size()) - 1};
    FSel = {ref};
    FSelBand = band;
    return ref;
}

TCompRef TReportDesignModel::AddComponent(TComponentKind kind, int band, QPointF pos, QSizeF size)
{
    if (band < 0 || band >= int(FBands.size())) return {};
    Begin();
    const TCompRef ref = InsertComponent(kind, band, pos, size);
    Commit();
    return ref;
}

TCompRef TReportDesignModel::AddField(int band, const QString &pipeline, const QString &field, TReportFieldType type, QPointF pos)
{
    if (band < 0 || band >= int(FBands.size())) return {};
    const TComponentKind kind = type == TReportFieldType::Memo ? K::Memo
                                : type == TReportFieldType::Blob ? K::Image
                                : type == TReportFieldType::Boolean ? K::CheckBox
                                                              : K::Text;
    Begin();
    // The first field dropped onto a detail band without data makes its pipeline the rows the band prints.
    if (FBands[size_t(band)].Id.Kind == TBandKind::Detail && CurrentBody().Pipeline.isEmpty()) BodyPtr()->Pipeline = pipeline;
    const TCompRef ref = InsertComponent(kind, band, pos, {});
    TReportComponent &c = MutableComponent(ref);
    c.Field = field;
    c.Text.clear();
    if (CurrentBody().Pipeline.compare(pipeline, Qt::CaseInsensitive) != 0) c.Pipeline = pipeline;
    if (type == TReportFieldType::Currency || type == TReportFieldType::Float || type == TReportFieldType::Integer) c.Align = THAlign::Right;
    Commit();
    return ref;
}

void TReportDesignModel::SetBounds(TCompRef ref, const QRectF &bounds)
{
    if (!ref.Valid()) return;
    Begin();
    TReportComponent &c = MutableComponent(ref);
    auto r3 = [](double v) { return std::round(v * 1000) / 1000; };
    c.Left = r3(bounds.x());
    c.Top = r3(bounds.y());
    c.Width = r3(std::max(0.0, bounds.width()));
    c.Height = r3(std::max(0.0, bounds.height()));
    Commit();
}

void TReportDesignModel::MoveComponents(const std::vector<TMove> &moves)
{
    if (moves.empty()) return;
    Begin();
    auto r3 = [](double v) { return std::round(v * 1000) / 1000; };
    // Those that stay in their band move in place; the others leave their band (from the back, so the
    // remaining indexes hold) and are appended to their new one.
    std::vector<std::pair<int, TReportComponent>> arriving;   // (band, component)
    std::vector<TCompRef> leaving;
    std::vector<TCompRef> staying;
    for (const TMove &m : moves) {
        TReportComponent &c = MutableComponent(m.Ref);
        c.Left = r3(m.Pos.x());
        c.Top = r3(m.Pos.y());
        if (m.Band == m.Ref.Band) staying.push_back(m.Ref);
        else {
            leaving.push_back(m.Ref);
            arriving.emplace_back(m.Band, c);
        }
    }
    std::vector<TCompRef> sorted = leaving;
    std::sort(sorted.begin(), sorted.end(), [](TCompRef a, TCompRef b) { return a > b; });
    for (TCompRef r : sorted) {
        auto &list = MutableBand(r.Band).Components;
        list.erase(list.begin() + r.Index);
    }
    std::vector<TCompRef> sel;
    for (TCompRef r : staying) {
        int shift = 0;
        for (TCompRef l : leaving)
            if (l.Band == r.Band && l.Index < r.Index) ++shift;
        sel.push_back({r.Band, r.Index - shift});
    }
    for (auto &[band, comp] : arriving) {
        auto &list = MutableBand(band).Components;
        list.push_back(std::move(comp));
        sel.push_back({band, int(list.size()) - 1});
    }
    FSel = sel;
    Commit();
}

void TReportDesignModel::MoveSelection(double dx, double dy)
{
    std::vector<TMove> moves;
    for (TCompRef r : FSel) {
        const TReportComponent &c = Component(r);
        moves.push_back({r, r.Band, QPointF(c.Left + dx, std::max(0.0, c.Top + dy))});
    }
    MoveComponents(moves);
}

void TReportDesignModel::ResizeSelection(double dw, double dh)
{
    if (FSel.empty()) return;
    Begin();
    for (TCompRef r : FSel) {
        TReportComponent &c = MutableComponent(r);
        c.Width = std::max(0.0, std::round((c.Width + dw) * 1000) / 1000);
        c.Height = std::max(0.0, std::round((c.Height + dh) * 1000) / 1000);
    }
    Commit();
}

void TReportDesignModel::ApplyToSelection(const std::function<void(TReportComponent &, const TReportComponent &, int)> &fn)
{
    if (FSel.empty()) return;
    Begin();
    const TReportComponent first = Component(FSel.front());
    for (size_t i = 0; i < FSel.size(); ++i) fn(MutableComponent(FSel[i]), first, int(i));
    Commit();
}

void TReportDesignModel::Align(TAlignKind kind)
{
    if (kind == TAlignKind::SpaceHorizontally || kind == TAlignKind::SpaceVertically) {
        if (FSel.size() < 3) return;
        const bool h = kind == TAlignKind::SpaceHorizontally;
        std::vector<TCompRef> order = FSel;
        std::sort(order.begin(), order.end(), [&](TCompRef a, TCompRef b) {
            return h ? Component(a).Left < Component(b).Left : Component(a).Top < Component(b).Top;
        });
        const TReportComponent &first = Component(order.front()), &last = Component(order.back());
        double sizes = 0;
        for (TCompRef r : order) sizes += h ? Component(r).Width : Component(r).Height;
        const double span = h ? last.Left + last.Width - first.Left : last.Top + last.Height - first.Top;
        const double gap = (span - sizes) / double(order.size() - 1);
        Begin();
        double pos = h ? first.Left : first.Top;
        for (TCompRef r : order) {
            TReportComponent &c = MutableComponent(r);
            (h ? c.Left : c.Top) = std::round(pos * 1000) / 1000;
            pos += (h ? c.Width : c.Height) + gap;
        }
        Commit();
        return;
    }
    const double bandWidth = BandWidth();
    ApplyToSelection([&](TReportComponent &c, const TReportComponent &a, int) {
        switch (kind) {
        case TAlignKind::Lefts: c.Left = a.Left; break;
        case TAlignKind::HCenters: c.Left = a.Left + (a.Width - c.Width) / 2; break;
        case TAlignKind::Rights: c.Left = a.Left + a.Width - c.Width; break;
        case TAlignKind::Tops: c.Top = a.Top; break;
        case TAlignKind::VCenters: c.Top = a.Top + (a.Height - c.Height) / 2; break;
        case TAlignKind::Bottoms: c.Top = a.Top + a.Height - c.Height; break;
        case TAlignKind::CenterInBand: c.Left = (bandWidth - c.Width) / 2; break;
        default: break;
        }
        c.Left = std::round(c.Left * 1000) / 1000;
        c.Top = std::round(c.Top * 1000) / 1000;
    });
}

void TReportDesignModel::Size(TSizeKind kind)
{
    if (FSel.size() < 2) return;
    double minW = 1e9, maxW = 0, minH = 1e9, maxH = 0;
    for (TCompRef r : FSel) {
        const TReportComponent &c = Component(r);
        minW = std::min(minW, c.Width);
        maxW = std::max(maxW, c.Width);
        minH = std::min(minH, c.Height);
        maxH = std::max(maxH, c.Height);
    }
    ApplyToSelection([&](TReportComponent &c, const TReportComponent &, int) {
        switch (kind) {
        case TSizeKind::GrowWidth: c.Width = maxW; break;
        case TSizeKind::ShrinkWidth: c.Width = minW; break;
        case TSizeKind::GrowHeight: c.Height = maxH; break;
        case TSizeKind::ShrinkHeight: c.Height = minH; break;
        }
    });
}

std::vector<std::pair<int, TReportComponent>> TReportDesignModel::TakeSelection()
{
    std::vector<TCompRef> sorted = FSel;
    std::sort(sorted.begin(), sorted.end(), [](TCompRef a, TCompRef b) { return a > b; });
    std::vector<std::pair<int, TReportComponent>> taken;
    for (TCompRef r : sorted) {
        auto &list = MutableBand(r.Band).Components;
        taken.emplace(taken.begin(), r.Band, std::move(list[size_t(r.Index)]));
        list.erase(list.begin() + r.Index);
    }
    FSel.clear();
    return taken;   // in band and painting order
}

void TReportDesignModel::DeleteSelection()
{
    if (FSel.empty()) return;
    Begin();
    FSelBand = FSel.front().Band;
    TakeSelection();
    Commit();
}

void TReportDesignModel::BringToFront()
{
    if (FSel.empty()) return;
    Begin();
    for (auto &[band, comp] : TakeSelection()) {
        auto &list = MutableBand(band).Components;
        list.push_back(std::move(comp));
        FSel.push_back({band, int(list.size()) - 1});
    }
    Commit();
}

void TReportDesignModel::SendToBack()
{
    if (FSel.empty()) return;
    Begin();
    QMap<int, int> placed;   // band -> components put in front so far
    for (auto &[band, comp] : TakeSelection()) {
        auto &list = MutableBand(band).Components;
        const int at = placed[band]++;
        list.insert(list.begin() + at, std::move(comp));
        FSel.push_back({band, at});
    }
    Commit();
}

QByteArray TReportDesignModel::CopySelection() const
{
    if (FSel.empty()) return {};
    TReportTemplate clip;
    for (TCompRef r : FSel) clip.Body.Detail.Components.push_back(Component(r));
    return clip.ToJson();
}

bool TReportDesignModel::Paste(const QByteArray &data, int band)
{
    if (band < 0 || band >= int(FBands.size())) return false;
    std::vector<TReportComponent> comps;
    try {
        comps = TReportTemplate::FromJson(data).Body.Detail.Components;
    } catch (const EReportError &) {
        return false;
    }
    if (comps.empty()) return false;
    Begin();
    TReportBand &target = MutableBand(band);
    bool onTop = false;
    for (const auto &c : comps)
        for (const auto &o : target.Components)
            if (o.Kind == c.Kind && o.Left == c.Left && o.Top == c.Top) onTop = true;
    const double offset = onTop ? std::max(GridSize, 1.0) * 2 : 0;
    NameNewComponents(comps);
    FSel.clear();
    for (auto &c : comps) {
        c.Left += offset;
        c.Top += offset;
        target.Components.push_back(c);
        FSel.push_back({band, int(target.Components.size()) - 1});
    }
    FSelBand = band;
    Commit();
    return true;
}

// ---------------------------------------------------------------- selection

bool TReportDesignModel::IsSelected(TCompRef ref) const { return std::find(FSel.begin(), FSel.end(), ref) != FSel.end(); }

void TReportDesignModel::Select(TCompRef ref)
{
    FSel.clear();
    if (ref.Valid()) {
        FSel.push_back(ref);
        FSelBand = ref.Band;
    }
    Notify(false);
}

void TReportDesignModel::ToggleSelected(TCompRef ref)
{
    if (!ref.Valid()) return;
    auto it = std::find(FSel.begin(), FSel.end(), ref);
    if (it != FSel.end()) FSel.erase(it);
    else FSel.push_back(ref);
    FSelBand = ref.Band;
    Notify(false);
}

void TReportDesignModel::SetSelection(std::vector<TCompRef> refs)
{
    std::erase_if(refs, [&](TCompRef r) {
        return r.Band < 0 || r.Band >= int(FBands.size()) || r.Index < 0 || r.Index >= int(Band(r.Band).Components.size());
    });
    FSel = std::move(refs);
    if (!FSel.empty()) FSelBand = FSel.front().Band;
    Notify(false);
}

void TReportDesignModel::SelectAll()
{
    std::vector<TCompRef> all;
    for (size_t b = 0; b < FBands.size(); ++b)
        for (size_t i = 0; i < Band(int(b)).Components.size(); ++i) all.push_back({int(b), int(i)});
    SetSelection(all);
}

void TReportDesignModel::SelectBand(int band)
{
    FSel.clear();
    FSelBand = band >= 0 && band < int(FBands.size()) ? band : -1;
    Notify(false);
}

void TReportDesignModel::SelectReport()
{
    FSel.clear();
    FSelBand = -1;
    Notify(false);
}

TInspectTarget TReportDesignModel::InspectTarget() const
{
    if (!FSel.empty()) return TInspectTarget::Components;
    return FSelBand >= 0 ? TInspectTarget::Band : TInspectTarget::Report;
}

// ---------------------------------------------------------------- properties

std::vector<TPropInfo> TReportDesignModel::ComponentProperties(TComponentKind kind)
{
    std::vector<TPropInfo> list;
    for (const auto &p : CompProps())
        if (p.Kinds & Bit(kind)) list.push_back(p.Info);
    return list;
}

std::vector<TPropInfo> TReportDesignModel::SelectionProperties() const
{
    if (FSel.empty()) return {};
    std::vector<TPropInfo> list = ComponentProperties(Component(FSel.front()).Kind);
    for (TCompRef r : FSel) {
        const TComponentKind kind = Component(r).Kind;
        std::erase_if(list, [&](const TPropInfo &info) {
            const auto *p = FindCompProp(kind, info.Name);
            return !p || p->Info.Type != info.Type;
        });
    }
    if (FSel.size() > 1) std::erase_if(list, [](const TPropInfo &info) { return info.Name == "Name"; });
    return list;
}

QVariant TReportDesignModel::ComponentProperty(TCompRef ref, const QString &name) const
{
    const TReportComponent &c = Component(ref);
    const auto *p = FindCompProp(c.Kind, name);
    return p ? p->Get(c) : QVariant();
}

bool TReportDesignModel::SetComponentProperty(TCompRef ref, const QString &name, const QVariant &value)
{
    if (!ref.Valid()) return false;
    const auto *p = FindCompProp(Component(ref).Kind, name);
    if (!p) return Fail(QString("A %1 has no property %2.").arg(TemplateEnumNames<TComponentKind>()[int(Component(ref).Kind)], name));
    Begin();
    TReportComponent &c = MutableComponent(ref);
    const QString oldName = c.Name;
    if (name == "Name" && !CheckName(value.toString().trimmed(), &c)) {
        Rollback();
        return false;
    }
    if (const QString why = p->Set(c, name == "Name" ? QVariant(value.toString().trimmed()) : value); !why.isEmpty()) {
        Rollback();
        return Refuse(value, name, why);
    }
    // A sub-report being designed keeps its place under its new name.
    if (name == "Name" && c.Kind == K::SubReport && FSub == oldName) FSub = c.Name;
    Commit();
    return true;
}

bool TReportDesignModel::SetSelectionProperty(const QString &name, const QVariant &value)
{
    if (FSel.empty()) return false;
    if (FSel.size() == 1) return SetComponentProperty(FSel.front(), name, value);
    if (name == "Name") return Fail("Several components cannot have one name.");
    Begin();
    for (TCompRef r : FSel) {
        TReportComponent &c = MutableComponent(r);
        const auto *p = FindCompProp(c.Kind, name);
        if (const QString why = p ? p->Set(c, value) : QString(); !why.isEmpty()) {
            Rollback();
            return Refuse(value, name, why);
        }
    }
    Commit();
    return true;
}

std::vector<TPropInfo> TReportDesignModel::BandProperties(int band) const
{
    std::vector<TPropInfo> list;
    if (band < 0 || band >= int(FBands.size())) return list;
    const TDesignBand &d = FBands[size_t(band)];
    const bool top = d.Id.Child.empty();
    for (const auto &p : BandProps()) {
        if (p.Info.Name == "NewPage" && !(top && (d.Id.Kind == TBandKind::Title || d.Id.Kind == TBandKind::Summary))) continue;
        if (p.Info.Name.startsWith("PrintOn") && !(top && (d.Id.Kind == TBandKind::PageHeader || d.Id.Kind == TBandKind::PageFooter))) continue;
        list.push_back(p.Info);
    }
    if (top && d.Id.Kind == TBandKind::Detail) list.push_back({"Pipeline", TPropType::Pipeline, {}});
    if (top && (d.Id.Kind == TBandKind::GroupHeader || d.Id.Kind == TBandKind::GroupFooter))
        for (const auto &p : GroupProps()) list.push_back(p.Info);
    return list;
}

QVariant TReportDesignModel::BandProperty(int band, const QString &name) const
{
    if (band < 0 || band >= int(FBands.size())) return {};
    const TDesignBand &d = FBands[size_t(band)];
    if (name == "Pipeline") return CurrentBody().Pipeline;
    if (name.startsWith("Group.")) {
        const auto *p = FindProp(GroupProps(), name);
        return p && d.Id.Group >= 0 ? p->Get(CurrentBody().Groups.at(size_t(d.Id.Group))) : QVariant();
    }
    const auto *p = FindProp(BandProps(), name);
    return p ? p->Get(Band(band)) : QVariant();
}

bool TReportDesignModel::SetBandProperty(int band, const QString &name, const QVariant &value)
{
    if (band < 0 || band >= int(FBands.size())) return false;
    const TDesignBand d = FBands[size_t(band)];
    Begin();
    QString why;
    if (name == "Pipeline") {
        BodyPtr()->Pipeline = value.toString().trimmed();
    } else if (name.startsWith("Group.")) {
        const auto *p = FindProp(GroupProps(), name);
        if (!p || d.Id.Group < 0) {
            Rollback();
            return Fail(QString("The band has no property %1.").arg(name));
        }
        TReportGroup &g = BodyPtr()->Groups.at(size_t(d.Id.Group));
        if (name == "Group.Name") {
            const QString n = value.toString().trimmed();
            for (const auto &other : BodyPtr()->Groups)
                if (&other != &g && !n.isEmpty() && other.Name.compare(n, Qt::CaseInsensitive) == 0) {
                    Rollback();
                    return Fail(QString("The group name \"%1\" is already used.").arg(n));
                }
        }
        why = p->Set(g, value);
    } else {
        const auto *p = FindProp(BandProps(), name);
        TReportBand &b = MutableBand(band);
        if (!p || (name == "Name" && !CheckName(value.toString().trimmed(), &b))) {
            Rollback();
            return p ? false : Fail(QString("The band has no property %1.").arg(name));
        }
        why = p->Set(b, name == "Name" ? QVariant(value.toString().trimmed()) : value);
        const double least = BandMinHeight(band);
        if (why.isEmpty() && name == "Height" && b.Height < least - 1e-9) {
            Rollback();
            return Fail(QString("The band holds components down to %1 mm, so it cannot be lower than that.").arg(least));
        }
    }
    if (!why.isEmpty()) {
        Rollback();
        return Refuse(value, name, why);
    }
    Commit();
    if (FSelBand < 0) FSelBand = band;
    return true;
}

std::vector<TPropInfo> TReportDesignModel::ReportProperties()
{
    std::vector<TPropInfo> list;
    for (const auto &p : ReportProps()) list.push_back(p.Info);
    return list;
}

QVariant TReportDesignModel::ReportProperty(const QString &name) const
{
    const auto *p = FindProp(ReportProps(), name);
    return p ? p->Get(T) : QVariant();
}

bool TReportDesignModel::SetReportProperty(const QString &name, const QVariant &value)
{
    const auto *p = FindProp(ReportProps(), name);
    if (!p) return Fail(QString("The report has no property %1.").arg(name));
    Begin();
    if (const QString why = p->Set(T, value); !why.isEmpty()) {
        Rollback();
        return Refuse(value, name, why);
    }
    Commit();
    return true;
}

// ---------------------------------------------------------------- data

void TReportDesignModel::SetPipelines(std::vector<TPipelineDef> pipelines)
{
    Begin();
    T.Pipelines = std::move(pipelines);
    Commit();
}

void TReportDesignModel::SetParameters(std::vector<TReportParameter> parameters)
{
    Begin();
    T.Parameters = std::move(parameters);
    Commit();
}

QStringList TReportDesignModel::PipelineNames() const
{
    QStringList names;
    for (const auto &p : T.Pipelines) names << p.Name;
    return names;
}

namespace {

// Calls `fn` with every script of the template (events, declarations, expressions, group break expressions) and
// a name for it as the code page shows it.
void ForEachScript(TReportTemplate &t, const std::function<void(QString &script, const QString &where)> &fn)
{
    fn(t.GlobalScript, "Report.GlobalScript");
    for (auto it = t.Events.begin(); it != t.Events.end(); ++it) fn(it.value(), "Report." + it.key());
    std::function<void(TReportBody &)> body;
    std::function<void(TReportBand &, const QString &)> band = [&](TReportBand &b, const QString &caption) {
        const QString owner = b.Name.isEmpty() ? caption : b.Name;
        for (auto it = b.Events.begin(); it != b.Events.end(); ++it) fn(it.value(), owner + "." + it.key());
        for (auto &c : b.Components) {
            for (auto it = c.Events.begin(); it != c.Events.end(); ++it) fn(it.value(), c.Name + "." + it.key());
            if (c.Kind == K::Expression) fn(c.Expression, c.Name + ".Expression");
            if (c.Kind == K::SubReport && !c.Sub.empty()) body(c.Sub.front());
        }
        for (size_t i = 0; i < b.Children.size(); ++i) band(b.Children[i], QString("%1 child %2").arg(owner).arg(i + 1));
    };
    body = [&](TReportBody &bd) {
        band(bd.Title, "Title");
        for (auto &g : bd.Groups) {
            fn(g.BreakExpression, g.Name + ".BreakExpression");
            band(g.Header, g.Name + "Header");
            band(g.Footer, g.Name + "Footer");
        }
        band(bd.Detail, "Detail");
        band(bd.Summary, "Summary");
    };
    band(t.PageHeader, "PageHeader");
    band(t.PageFooter, "PageFooter");
    body(t.Body);
}

// Every place that names a pipeline outside scripts: bodies (the report's or a sub-report's), components and
// detail pipelines, with a name for each.
void ForEachPipelineUse(TReportTemplate &t, const std::function<void(QString &name, const QString &where)> &fn)
{
    for (auto &p : t.Pipelines) fn(p.Master, QString("the pipeline %1 (its master)").arg(p.Name));
    fn(t.Body.Pipeline, "the detail band (its data pipeline)");
    ForEachBand(t, [&](const TReportBand &band) {
        for (const auto &constComp : band.Components) {
            auto &c = const_cast<TReportComponent &>(constComp);   // a component of t, which the caller may change
            fn(c.Pipeline, c.Name);
            if (c.Kind == K::SubReport && !c.Sub.empty()) fn(c.Sub.front().Pipeline, QString("the sub-report %1").arg(c.Name));
        }
    });
}

} // namespace

QStringList TReportDesignModel::PipelineUsers(const QString &name) const
{
    QStringList users;
    TReportTemplate t = T;
    ForEachPipelineUse(t, [&](QString &used, const QString &where) {
        if (!used.isEmpty() && used.compare(name, Qt::CaseInsensitive) == 0 && !users.contains(where)) users << where;
    });
    ForEachScript(t, [&](QString &script, const QString &where) {
        if (ScriptUsesName(script, name)) users << where;
    });
    return users;
}

bool TReportDesignModel::RenamePipeline(const QString &oldName, const QString &newName)
{
    const QString name = newName.trimmed();
    if (name == oldName) return true;
    auto it = std::find_if(T.Pipelines.begin(), T.Pipelines.end(), [&](const TPipelineDef &p) { return p.Name == oldName; });
    if (it == T.Pipelines.end()) return Fail(QString("There is no pipeline \"%1\".").arg(oldName));
    if (name.isEmpty()) return Fail("A pipeline needs a name.");
    if (!CheckName(name, &*it)) return false;
    Begin();
    it->Name = name;
    ForEachPipelineUse(T, [&](QString &used, const QString &) {
        if (used.compare(oldName, Qt::CaseInsensitive) == 0) used = name;
    });
    // Scripts name the pipeline as a global of the script language, which tells case apart.
    ForEachScript(T, [&](QString &script, const QString &) { script = RenameScriptName(script, oldName, name); });
    Commit();
    return true;
}

// ---------------------------------------------------------------- scripts

QStringList TReportDesignModel::EventNames(const TScriptOwner &owner, TComponentKind kind)
{
    switch (owner.Kind) {
    case TScriptOwner::OwnerReport: return {"BeforeGenerate", "AfterGenerate"};
    case TScriptOwner::OwnerBand: return {"BeforePrint", "AfterPrint"};
    case TScriptOwner::OwnerComponent: return kind == K::Variable ? QStringList{"OnCalc", "BeforePrint"} : QStringList{"BeforePrint"};
    }
    return {};
}

QStringList TReportDesignModel::OwnerEvents(const TScriptOwner &owner) const
{
    return EventNames(owner, owner.Kind == TScriptOwner::OwnerComponent ? Component({owner.Band, owner.Index}).Kind : K::Label);
}

QString TReportDesignModel::OwnerName(const TScriptOwner &owner) const
{
    switch (owner.Kind) {
    case TScriptOwner::OwnerReport: return "Report";
    case TScriptOwner::OwnerBand: {
        const TReportBand &b = Band(owner.Band);
        return b.Name.isEmpty() ? FBands[size_t(owner.Band)].Caption : b.Name;
    }
    case TScriptOwner::OwnerComponent: {
        const TReportComponent &c = Component({owner.Band, owner.Index});
        return c.Name.isEmpty() ? QString("%1 component %2").arg(FBands[size_t(owner.Band)].Caption).arg(owner.Index + 1) : c.Name;
    }
    }
    return {};
}

QString TReportDesignModel::Script(const TScriptOwner &owner, const QString &event) const
{
    switch (owner.Kind) {
    case TScriptOwner::OwnerReport: return T.Events.value(event);
    case TScriptOwner::OwnerBand: return Band(owner.Band).Events.value(event);
    case TScriptOwner::OwnerComponent: return Component({owner.Band, owner.Index}).Events.value(event);
    }
    return {};
}

void TReportDesignModel::SetScript(const TScriptOwner &owner, const QString &event, const QString &script)
{
    if (Script(owner, event) == script) return;
    Begin();
    QMap<QString, QString> *events = owner.Kind == TScriptOwner::OwnerReport ? &T.Events
                                     : owner.Kind == TScriptOwner::OwnerBand ? &MutableBand(owner.Band).Events
                                                                        : &MutableComponent({owner.Band, owner.Index}).Events;
    if (script.trimmed().isEmpty()) events->remove(event);
    else (*events)[event] = script;
    Commit();
}

void TReportDesignModel::SetGlobalScript(const QString &script)
{
    if (T.GlobalScript == script) return;
    Begin();
    T.GlobalScript = script;
    Commit();
}
