#pragma once
// The designer's document: a report template, the body being designed, the selection, and every editing
// operation of the designer with its undo history. It knows no widget, so each operation can be driven and
// checked on its own; the designer's windows (ReportDesigner.h) draw this model and call these operations.
//
// Bands are addressed by their index in Bands(), the bands of the body being designed stacked as on the
// page; components by (band index, index in the band's component list, which is also the painting order).
// Positions and sizes are millimetres, component positions relative to their band.

#include "ReportTemplate.h"

#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

enum class TBandKind { PageHeader, Title, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

struct TBandId
{
    TBandKind Kind = TBandKind::Detail;
    int Group = -1;           // group header and footer bands
    std::vector<int> Child;   // path from the band to one of its child bands
    bool operator==(const TBandId &) const = default;
};

struct TDesignBand
{
    TBandId Id;
    QString Caption;   // what the band's bar shows: "Detail", "Group Header: PATIENTNO", "Detail: Child 1"
    int Depth = 0;     // 0 for a band, 1 for its children, ...
};

struct TCompRef
{
    int Band = -1;
    int Index = -1;
    bool Valid() const { return Band >= 0 && Index >= 0; }
    auto operator<=>(const TCompRef &) const = default;
};

enum class TAlignKind { Lefts, HCenters, Rights, Tops, VCenters, Bottoms, CenterInBand, SpaceHorizontally, SpaceVertically };
enum class TSizeKind { GrowWidth, ShrinkWidth, GrowHeight, ShrinkHeight };

// How the property inspector edits a property; values are QString, double, bool, QColor (invalid for none),
// TReportFont, or the index of an Enum choice.
enum class TPropType { String, Text, Number, Bool, Color, Font, Enum, Field, Pipeline, Group, FileName };

struct TPropInfo
{
    QString Name;
    TPropType Type = TPropType::String;
    QStringList Choices;   // Enum
};

// What the inspector shows: the report, one band, or the selected components.
enum class TInspectTarget { Report, Band, Components };

// The owner of event scripts on the code page.
struct TScriptOwner
{
    enum TKind { OwnerReport, OwnerBand, OwnerComponent } Kind = OwnerReport;
    int Band = -1;
    int Index = -1;
    bool operator==(const TScriptOwner &) const = default;
};

class TReportDesignModel
{
public:
    TReportDesignModel();
    explicit TReportDesignModel(TReportTemplate t);

    // A new document: history and selection start empty and the model counts as unmodified.
    void Load(TReportTemplate t);
    const TReportTemplate &Template() const { return T; }
    bool Modified() const;
    void SetUnmodified();   // after a save

    // Called after every change of the template (with true) or of the selection only (with false).
    void AddListener(std::function<void(bool templateChanged)> listener) { FListeners.push_back(std::move(listener)); }

    // The message of the last refused operation ("The name ... is used twice").
    QString LastError() const { return FError; }

    // ------------------------------------------------------------ bodies and bands
    // The body being designed: the report's own, or that of a sub-report component (by name).
    QString CurrentSubReport() const { return FSub; }
    bool SetCurrentSubReport(const QString &name);
    QStringList SubReportNames() const;
    const TReportBody &CurrentBody() const;

    const std::vector<TDesignBand> &Bands() const { return FBands; }
    const TReportBand &Band(int band) const;
    int FindBand(const TBandId &id) const;   // -1 when not shown
    int DetailBand() const { return FindBand(TBandId{}); }
    double BandWidth() const;   // the printable width of the page

    bool HasBand(TBandKind kind) const;              // title, summary, page header and footer
    void SetBandShown(TBandKind kind, bool shown);   // page header and footer only in the report's own body
    // Not lower than BandMinHeight: a band holds what lies on it.
    void SetBandHeight(int band, double height);
    // The least height of a band: the bottom of its lowest component. Every change that leaves a component
    // reaching below its band makes the band that high.
    double BandMinHeight(int band) const;
    // Returns the group's index (the innermost). With a pipeline, that pipeline becomes the body's data when it
    // has none.
    int AddGroup(const QString &breakField, const QString &pipeline = QString());
    void DeleteGroup(int group);
    int AddChildBand(int band);                      // returns the child's band index
    void DeleteChildBand(int band);

    // ------------------------------------------------------------ components
    const TReportComponent &Component(TCompRef ref) const;
    QRectF Bounds(TCompRef ref) const;
    static QSizeF DefaultSize(TComponentKind kind);
    // Adds a component of the kind at the position (its default size when size is empty) and selects it.
    TCompRef AddComponent(TComponentKind kind, int band, QPointF pos, QSizeF size = {});
    // A component showing one field: a memo for memo fields, a picture for blobs, a check box for booleans.
    // On a detail band whose body has no data pipeline yet, the field's pipeline becomes it.
    TCompRef AddField(int band, const QString &pipeline, const QString &field, TReportFieldType type, QPointF pos);

    void SetBounds(TCompRef ref, const QRectF &bounds);
    struct TMove
    {
        TCompRef Ref;
        int Band = -1;   // the band it lands in
        QPointF Pos;     // its new top left corner in that band
    };
    // Moves components, possibly into other bands, as one step; the selection follows them.
    void MoveComponents(const std::vector<TMove> &moves);
    void MoveSelection(double dx, double dy);
    void ResizeSelection(double dw, double dh);
    // Aligns or sizes the selection to its first component (spacing and centring use the whole selection).
    void Align(TAlignKind kind);
    void Size(TSizeKind kind);
    void DeleteSelection();
    void BringToFront();
    void SendToBack();
    // The clipboard's form of the selection, and pasting it into a band (renamed where names are taken,
    // moved down a little when pasted onto its own position).
    QByteArray CopySelection() const;
    bool Paste(const QByteArray &data, int band);

    // ------------------------------------------------------------ selection
    const std::vector<TCompRef> &Selection() const { return FSel; }
    bool IsSelected(TCompRef ref) const;
    void Select(TCompRef ref);                       // that one alone
    void ToggleSelected(TCompRef ref);               // Shift or Ctrl click
    void SetSelection(std::vector<TCompRef> refs);
    void SelectAll();                                // every component of the body
    void SelectBand(int band);                       // the band in the inspector, no component selected
    void SelectReport();
    int SelectedBand() const { return FSelBand; }
    TInspectTarget InspectTarget() const;

    // ------------------------------------------------------------ properties
    static std::vector<TPropInfo> ComponentProperties(TComponentKind kind);
    std::vector<TPropInfo> BandProperties(int band) const;
    static std::vector<TPropInfo> ReportProperties();
    QVariant ComponentProperty(TCompRef ref, const QString &name) const;
    QVariant BandProperty(int band, const QString &name) const;
    QVariant ReportProperty(const QString &name) const;
    // Each is one undoable step; false (with LastError) for a value that is refused.
    bool SetComponentProperty(TCompRef ref, const QString &name, const QVariant &value);
    bool SetSelectionProperty(const QString &name, const QVariant &value);   // every selected component that has it
    bool SetBandProperty(int band, const QString &name, const QVariant &value);
    bool SetReportProperty(const QString &name, const QVariant &value);
    // The properties every selected component has.
    std::vector<TPropInfo> SelectionProperties() const;

    // ------------------------------------------------------------ data
    void SetPipelines(std::vector<TPipelineDef> pipelines);
    void SetParameters(std::vector<TReportParameter> parameters);
    QStringList PipelineNames() const;
    // Renames a pipeline and every reference to it (bodies, components, detail pipelines, and the scripts and
    // expressions that use it).
    bool RenamePipeline(const QString &oldName, const QString &newName);
    // What uses a pipeline: the detail band or sub-report whose rows it is, components, detail pipelines and
    // scripts, as the designer names them.
    QStringList PipelineUsers(const QString &name) const;

    // ------------------------------------------------------------ scripts
    static QStringList EventNames(const TScriptOwner &owner, TComponentKind kind = TComponentKind::Label);
    QStringList OwnerEvents(const TScriptOwner &owner) const;   // with the component's kind
    QString OwnerName(const TScriptOwner &owner) const;         // as scripts and error messages name it
    QString Script(const TScriptOwner &owner, const QString &event) const;
    void SetScript(const TScriptOwner &owner, const QString &event, const QString &script);
    void SetGlobalScript(const QString &script);

    // ------------------------------------------------------------ history
    bool CanUndo() const { return !FUndo.empty(); }
    bool CanRedo() const { return !FRedo.empty(); }
    void Undo();
    void Redo();

    // ------------------------------------------------------------ grid
    double GridSize = 1.0;   // mm
    bool SnapToGrid = true;
    double Snap(double mm) const;

    // A name not yet used by a component, band or pipeline: base followed by the lowest free number.
    QString UniqueName(const QString &base) const;
    bool NameTaken(const QString &name, const void *except = nullptr) const;

private:
    struct TState
    {
        TReportTemplate T;
        QString Sub;
        std::vector<TCompRef> Sel;
        int SelBand = -1;
    };
    TState Snapshot() const;
    void Restore(TState s);
    // Every change: Begin keeps the state before it; Commit records it as one step when the template changed.
    void Begin();
    void Commit();
    void Rollback();
    void FitBands();
    void Step(std::vector<TState> &from, std::vector<TState> &to);   // undo or redo
    void Notify(bool templateChanged);
    void RebuildBands();
    TReportBody *BodyPtr();
    TReportBand *BandPtr(const TBandId &id);
    TReportBand &MutableBand(int band) { return *BandPtr(FBands.at(size_t(band)).Id); }
    TReportComponent &MutableComponent(TCompRef ref);
    bool Fail(const QString &message);
    bool Refuse(const QVariant &value, const QString &property, const QString &why);
    bool CheckName(const QString &name, const void *self);
    void NameNewComponents(std::vector<TReportComponent> &comps) const;
    QSet<QString> TakenNames(const void *except = nullptr) const;   // upper case
    std::vector<std::pair<int, TReportComponent>> TakeSelection();   // (band, component), removed from the bands
    TCompRef InsertComponent(TComponentKind kind, int band, QPointF pos, QSizeF size);
    void ApplyToSelection(const std::function<void(TReportComponent &, const TReportComponent &first, int i)> &fn);

    TReportTemplate T;
    QString FSub;
    std::vector<TDesignBand> FBands;
    std::vector<TCompRef> FSel;
    int FSelBand = -1;
    std::vector<TState> FUndo, FRedo;
    std::unique_ptr<TState> FPending;
    QByteArray FClean;
    QString FError;
    std::vector<std::function<void(bool)>> FListeners;
};

Q_DECLARE_METATYPE(TReportFont)
