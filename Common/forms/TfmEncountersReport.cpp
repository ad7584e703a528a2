#include "TfmEncountersReport.h"

#include "CommonRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "PatientFormRoutines.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TfmPatientEncounterDetail.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TReportComponent Item(TComponentKind AKind, const QString &AName, double ALeft, double ATop, double AWidth, double AHeight = 5)
{
    TReportComponent c;
    c.Kind = AKind;
    c.Name = AName;
    c.Left = ALeft;
    c.Top = ATop;
    c.Width = AWidth;
    c.Height = AHeight;
    return c;
}

TReportComponent Caption(const QString &AName, const QString &AText, double ALeft, double ATop, double AWidth)
{
    TReportComponent c = Item(TComponentKind::Label, AName, ALeft, ATop, AWidth);
    c.Text = AText;
    c.Font.Bold = true;
    return c;
}

TReportComponent Value(const QString &AName, const QString &AField, double ALeft, double ATop, double AWidth)
{
    TReportComponent c = Item(TComponentKind::Text, AName, ALeft, ATop, AWidth);
    c.Field = AField;
    return c;
}

} // namespace

TfmEncountersReport::TfmEncountersReport(QWidget *AOwner)
    : QDialog(AOwner, FixedDialogFlags),
      FSQL("SELECT PATIENTENCOUNTER.PATIENTENCOUNTERPK, PATIENTENCOUNTER.PATIENTPK, PATIENTENCOUNTER.ENCOUNTERTYPEPK, "
           "PATIENTENCOUNTER.ENCOUNTERDATE, PATIENTENCOUNTER.CONTACTMETHOD, PATIENTENCOUNTER.ADDEDBY, "
           "PATIENTENCOUNTER.ENCOUNTERNOTE, ENCOUNTERTYPE.DESCRIPT, PATIENT.LNAME, PATIENT.FNAME "
           "FROM PATIENTENCOUNTER "
           "INNER JOIN ENCOUNTERTYPE ON ENCOUNTERTYPE.ENCOUNTERTYPEPK = PATIENTENCOUNTER.ENCOUNTERTYPEPK "
           "INNER JOIN PATIENT ON PATIENT.PATIENTPK = PATIENTENCOUNTER.PATIENTPK ")
{
    setWindowTitle("Encounters Report");
    ApplyDesignedFont(this);
    gbDateRange = new QGroupBox("Select Date Range", this);
    cbAll = new QCheckBox("All", gbDateRange);
    cbAll->setChecked(true);
    deFrom = NewOptionalDateEdit(gbDateRange);
    deTo = NewOptionalDateEdit(gbDateRange);
    for (QDateEdit *edit : {deFrom, deTo}) {
        SetOptionalDate(edit, Date());
        edit->setEnabled(false);
    }
    auto *range = new QFormLayout(gbDateRange);
    range->addRow(cbAll);
    range->addRow("From", deFrom);
    range->addRow("To", deTo);
    cbMostRecentFirst = new QCheckBox("Most Recent First", this);
    btnPrint = DialogButton("&Print", this);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbDateRange);
    layout->addWidget(cbMostRecentFirst);
    layout->addLayout(ButtonRow({}, {btnPrint, btnClose}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cbAll, &QCheckBox::toggled, this, [this](bool all) {
        deFrom->setEnabled(!all);
        deTo->setEnabled(!all);
    });
    connect(btnPrint, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnPrintClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

bool TfmEncountersReport::LoadPatientEncounters()
{
    TParamValues params{{"PATIENTPK", PatientPK}};
    QString condition = "WHERE PATIENTENCOUNTER.PATIENTPK = :PATIENTPK";
    FRangeLabel = "All Patient Encounters";
    if (deFrom->isEnabled()) {
        TDateTime from = 0, to = 0;
        if (!OptionalDate(deFrom, from) || !OptionalDate(deTo, to) || from > to) {
            MessageDlg("You must select a valid date range.", mtError, mbOK, this);
            return false;
        }
        // Whole days: from midnight of From up to midnight after To.
        condition += " AND PATIENTENCOUNTER.ENCOUNTERDATE >= :FROMDAY AND PATIENTENCOUNTER.ENCOUNTERDATE < :BEFOREDAY";
        params.push_back({"FROMDAY", DateTimeValue(DateOf(from))});
        params.push_back({"BEFOREDAY", DateTimeValue(DateOf(to) + 1)});
        const TFormatSettings fs = LocaleFormatSettings();
        FRangeLabel = "From: " + FormatDateTime("ddddd", from, fs) + "  To: " + FormatDateTime("ddddd", to, fs);
    }
    LoadRows(condition, params, cbMostRecentFirst->isChecked());
    BuildLayout("Patient Encounters:");
    return true;
}

void TfmEncountersReport::LoadEncounter(int APatientEncounterPK)
{
    FRangeLabel.clear();
    LoadRows("WHERE PATIENTENCOUNTER.PATIENTENCOUNTERPK = :PK", {{"PK", APatientEncounterPK}}, true);
    BuildLayout("Patient Encounter:");
}

void TfmEncountersReport::LoadRows(const QString &ACondition, TParamValues AParams, bool ANewestFirst)
{
    FRows = std::make_shared<TMemoryPipeline>(QList<TPipelineField>{
        {"PATIENTENCOUNTERPK", TReportFieldType::Integer}, {"PATIENTPK", TReportFieldType::Integer},
        {"ENCOUNTERTYPEPK", TReportFieldType::Integer}, {"ENCOUNTERDATE", TReportFieldType::DateTime},
        {"CONTACTMETHOD", TReportFieldType::Integer}, {"ADDEDBY", TReportFieldType::String},
        {"ENCOUNTERNOTE", TReportFieldType::Memo}, {"DESCRIPT", TReportFieldType::String},
        {"LNAME", TReportFieldType::String}, {"FNAME", TReportFieldType::String},
        {"METHOD", TReportFieldType::String}, {"PATNAME", TReportFieldType::String}});
    TSQLQuery q(*MainConnection);
    q.SetSQL(FSQL + ACondition + " ORDER BY PATIENTENCOUNTER.ENCOUNTERDATE" + (ANewestFirst ? " DESC" : ""));
    for (const auto &[name, value] : AParams) q.ParamByName(name).SetValue(value);
    for (q.Open(); !q.Eof(); q.Next()) {
        const QString last = q.FieldByName("LNAME").AsString().trimmed();
        const QString first = q.FieldByName("FNAME").AsString().trimmed();
        const TField &method = q.FieldByName("CONTACTMETHOD");
        FRows->AppendRow({q.FieldByName("PATIENTENCOUNTERPK").AsInteger(), q.FieldByName("PATIENTPK").AsInteger(),
                          q.FieldByName("ENCOUNTERTYPEPK").AsInteger(), ToQDateTime(q.FieldByName("ENCOUNTERDATE").AsDateTime()),
                          method.IsNull() ? QVariant() : QVariant(method.AsInteger()), q.FieldByName("ADDEDBY").AsString(),
                          NoteText(q.FieldByName("ENCOUNTERNOTE").AsBytes()), q.FieldByName("DESCRIPT").AsString(),
                          q.FieldByName("LNAME").AsString(), q.FieldByName("FNAME").AsString(),
                          method.IsNull() ? QString() : ContactMethodText(method.AsInteger()), last + ", " + first});
    }
}

void TfmEncountersReport::BuildLayout(const QString &ATitle)
{
    TReportTemplate &t = Report.Template;
    t = TReportTemplate();
    t.Name = "Encounters Report";
    t.DocumentName = "Encounters Report";
    t.Page.SetPaper("Letter");
    t.NoData = TNoDataBehavior::Message;
    t.Body.Pipeline = "MainReportData";

    TReportGroup group;
    group.Name = "grpPatient";
    group.BreakField = "LNAME";
    group.Header.Name = "GroupHeader";
    group.Header.Height = 18;
    TReportComponent title = Caption("lblTitle", ATitle, 0, 1, 60);
    title.Font.Size = 12;
    group.Header.Components.push_back(title);
    TReportComponent name = Value("dbPatName", "PATNAME", 62, 1, 120);
    name.Font.Size = 12;
    name.Font.Bold = true;
    group.Header.Components.push_back(name);
    TReportComponent range = Item(TComponentKind::Label, "lblRange", 0, 9, 180);
    range.Text = FRangeLabel;
    group.Header.Components.push_back(range);
    t.Body.Groups.push_back(group);

    TReportBand &detail = t.Body.Detail;
    detail.Name = "Detail";
    detail.Height = 20;
    detail.Components.push_back(Caption("lblDate", "Date:", 0, 1, 14));
    TReportComponent date = Value("dbDate", "ENCOUNTERDATE", 15, 1, 35);
    date.DisplayFormat = "ddddd";
    detail.Components.push_back(date);
    detail.Components.push_back(Caption("lblAddedBy", "Contaced By:", 55, 1, 25));
    detail.Components.push_back(Value("dbAddedBy", "ADDEDBY", 81, 1, 45));
    detail.Components.push_back(Caption("lblType", "Type:", 0, 7, 14));
    detail.Components.push_back(Value("dbType", "DESCRIPT", 15, 7, 60));
    detail.Components.push_back(Caption("lblMethod", "Contact Method:", 80, 7, 30));
    detail.Components.push_back(Value("dbMethod", "METHOD", 111, 7, 40));
    TReportComponent note = Item(TComponentKind::Memo, "dbNote", 0, 13, 200, 6);
    note.Field = "ENCOUNTERNOTE";
    note.WordWrap = true;
    note.Stretch = true;
    detail.Components.push_back(note);

    t.PageFooter.Name = "PageFooter";
    t.PageFooter.Height = 8;
    t.PageFooter.Components.push_back(Caption("lblPrinted", "Printed:", 0, 2, 16));
    TReportComponent printed = Item(TComponentKind::SystemVariable, "sysPrinted", 17, 2, 60);
    printed.VarType = TSystemVar::PrintDateTime;
    t.PageFooter.Components.push_back(printed);
    TReportComponent page = Item(TComponentKind::SystemVariable, "sysPage", 160, 2, 40);
    page.VarType = TSystemVar::PageNofM;
    page.Align = THAlign::Right;
    t.PageFooter.Components.push_back(page);

    Report.SetFormatSettings(LocaleFormatSettings());
    Report.ClearDataPipelines();
    Report.SetDataPipeline("MainReportData", FRows);
}

void TfmEncountersReport::btnPrintClick()
{
    if (LoadPatientEncounters()) Report.Preview();
}

void PrintPatientEncounter(int APatientEncounterPK)
{
    {
        TfmEncountersReport form;
        RunGuarded([&] {
            form.LoadEncounter(APatientEncounterPK);
            form.Report.Preview();
        });
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void ShowEncountersReport(int APatientPK)
{
    {
        TfmEncountersReport form;
        form.PatientPK = APatientPK;
        ShowModal(form);
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
