#include "TfmCustomEvent.h"

#include "DatasetRoutines.h"
#include "DateEdits.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DbError.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "NoteSpelling.h"
#include "PatientFormRoutines.h"
#include "TDataServices.h"
#include "TNextPK.h"
#include "TSecurityControl.h"
#include "TdmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

QStringList TfmCustomEvent::DurationTexts(const QString &ALastText)
{
    QStringList texts{"15 Min", "30 Min", "45 min"};
    for (int hour = 1; hour < 10; ++hour) {
        texts << (hour == 1 ? QString("1 Hour") : QString("%1 Hours").arg(hour));
        for (const char *quarter : {":15", ":30", ":45"}) texts << QString::number(hour) + quarter;
    }
    texts << ALastText;
    return texts;
}

TfmCustomEvent::TfmCustomEvent(QWidget *AOwner, TDateTime AStartTime, int AAppointmentPK, int AProviderPK,
                               const QString &ACaption, const QString &ALastDuration, int ALocationPK)
    : QDialog(AOwner), FAppointmentPK(AAppointmentPK), FStartTime(AStartTime), FProviderPK(AProviderPK),
      FLocationPK(ALocationPK)
{
    setWindowTitle(ACaption);
    ApplyDesignedFont(this);
    TSQLConnection *conn = MainConnection;
    cdsProviders = new TClientDataSet(conn, this);
    cdsProviders->SetCommandText("SELECT PROVIDERPK, LASTORGNAME, FNAME, SCHEDULECOLOR, ISACTIVE FROM PROVIDER WHERE "
                                 "INTERNAL='T' ORDER BY LASTORGNAME");
    cdsProviders->AddCalcField("PROVIDERNAME", ftString, 100);
    cdsProviders->OnCalcFields = [](TClientDataSet &ds) {
        const QString first = ds.FieldByName("FNAME").AsString().trimmed();
        ds.FieldByName("PROVIDERNAME")
            .SetAsString(ds.FieldByName("LASTORGNAME").AsString().trimmed() + (first.isEmpty() ? QString() : ", " + first));
    };
    cdsLocations = new TClientDataSet(conn, this);
    cdsLocations->AddCalcField("LocationDescript", ftString, 120);
    cdsLocations->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("LocationDescript")
            .SetAsString(ds.FieldByName("DESCRIPT").AsString().trimmed() + " ("
                         + ds.FieldByName("LOCATIONID").AsString().trimmed() + ")");
    };
    cdsEvent = new TClientDataSet(conn, this);
    cdsEvent->SetCommandText("SELECT * FROM APPOINTMENT WHERE APPOINTMENTPK = :PK");
    cdsEvent->SetUpdateTableName("APPOINTMENT");
    cdsEvent->SetKeyFields("APPOINTMENTPK");
    BuildWindow(ALastDuration);
}

TfmCustomEvent::~TfmCustomEvent() = default;

void TfmCustomEvent::BuildWindow(const QString &ALastDuration)
{
    gbTop = new QGroupBox(this);
    auto *top = new QGridLayout(gbTop);
    cbProvider = new TDBLookupComboBox(gbTop);
    cbProvider->setObjectName("cbProvider");
    cbLocation = new TDBLookupComboBox(gbTop);
    cbLocation->setObjectName("cbLocation");
    cbShowTimeAs = new QComboBox(gbTop);
    cbShowTimeAs->setObjectName("cbShowTimeAs");
    deDate = NewOptionalDateEdit(gbTop);
    deDate->setObjectName("deDate");
    teStart = new TTimeEdit(gbTop);
    teStart->setObjectName("teStart");
    teStart->setDisplayFormat("hh:mm AP");
    cbDuration = new QComboBox(gbTop);
    cbDuration->setObjectName("cbDuration");
    cbDuration->addItems(DurationTexts(ALastDuration));
    cbDuration->setCurrentIndex(-1);
    ckAllDay = new QCheckBox("All Day", gbTop);
    ckRecurring = new QCheckBox("Recurring", gbTop);
    btnRecurrence = new QPushButton("Recurrence...", gbTop);
    ckRecurring->hide();
    btnRecurrence->hide();
    const auto caption = [&](const QString &text, int row, int column, QWidget *control) {
        top->addWidget(new QLabel(text, gbTop), row, column);
        top->addWidget(control, row, column + 1);
    };
    caption("Provider", 0, 0, cbProvider);
    caption("Location", 1, 0, cbLocation);
    caption("Show Time As", 2, 0, cbShowTimeAs);
    caption("Date", 0, 2, deDate);
    caption("Start Time", 1, 2, teStart);
    caption("Duration", 2, 2, cbDuration);
    top->addWidget(ckAllDay, 3, 3);
    top->addWidget(ckRecurring, 3, 1);
    top->addWidget(btnRecurrence, 3, 0);
    top->setColumnStretch(1, 1);

    gbMiddle = new QGroupBox(this);
    gbBottom = new QGroupBox(this);
    mmMessage = new QTextEdit(gbBottom);
    mmMessage->setObjectName("mmMessage");
    mmMessage->setAcceptRichText(false);
    (new QVBoxLayout(gbBottom))->addWidget(mmMessage);
    Spelling = AttachNoteSpelling(mmMessage);

    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbTop);
    layout->addWidget(gbMiddle, 1);
    layout->addWidget(gbBottom);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    ConnectGuarded(btnCancel, [this] { btnCancelClick(); });
    connect(ckAllDay, &QCheckBox::toggled, this, [this](bool on) { cbDuration->setEnabled(!on && !FReadOnly); });
    resize(720, 560);
}

void TfmCustomEvent::OpenLocations()
{
    const bool all = dmMain->MySecurity.AppointmentAccess == 2;
    cdsLocations->Close();
    cdsLocations->SetCommandText(
        QString("SELECT SUBLOCATION.SUBLOCATIONPK, SUBLOCATION.DESCRIPT, SUBLOCATION.APPTCOLOUR APPTCOLOR, "
                "LOCATION.LOCATIONID FROM SUBLOCATION INNER JOIN LOCATION ON LOCATION.LOCATIONPK = SUBLOCATION.LOCATIONPK ")
        + (all ? "" : "INNER JOIN USERLOCATIONLINK ON USERLOCATIONLINK.LOCATIONPK = SUBLOCATION.LOCATIONPK AND "
                      "USERLOCATIONLINK.UserID = :USERID ")
        + "WHERE SUBLOCATION.DELETED<>'T' ORDER BY SUBLOCATION.DESCRIPT");
    if (!all) cdsLocations->ParamByName("USERID").SetAsInteger(dmMain->UserID());
    cdsLocations->Open();
}

void TfmCustomEvent::FormCreate()
{
    cdsProviders->Open();
    OpenLocations();
    for (const char *state : {"Free", "Tentative", "Busy", "Out of Office"}) cbShowTimeAs->addItem(state);
    cdsEvent->ParamByName("PK").SetAsInteger(FAppointmentPK);
    cdsEvent->Open();
    if (cdsEvent->RecordCount() == 1) {
        cdsEvent->Edit();
    } else {
        // A new entry offers only active providers; an old one keeps showing its provider.
        cdsProviders->SetFilter("ISACTIVE='T'");
        cdsProviders->SetFiltered(true);
        cdsEvent->Append();
        if (FProviderPK > 0 && cdsProviders->Locate("PROVIDERPK", TValue(FProviderPK)))
            cdsEvent->FieldByName("PROVIDERPK").SetAsInteger(FProviderPK);
        if (FLocationPK > 0 && cdsLocations->Locate("SUBLOCATIONPK", TValue(FLocationPK)))
            cdsEvent->FieldByName("SUBLOCATIONPK").SetAsInteger(FLocationPK);
        if (FStartTime >= 1.0) {
            cdsEvent->FieldByName("APPOINTMENTTIME").SetAsDateTime(FStartTime);
            cdsEvent->FieldByName("ENDTIME").SetAsDateTime(FStartTime + 900.0 / SecsPerDay);
        }
    }
    FStoredStart = cdsEvent->FieldByName("APPOINTMENTTIME").AsDateTime();
    cbProvider->SetListSource(cdsProviders, "PROVIDERPK", "PROVIDERNAME");
    cbProvider->Bind(cdsEvent, "PROVIDERPK");
    cbLocation->SetListSource(cdsLocations, "SUBLOCATIONPK", "LocationDescript");
    cbLocation->Bind(cdsEvent, "SUBLOCATIONPK");

    FReadOnly = dmMain->MySecurity.SchedulerEvent < 2;
    ShowEventFields();
    LoadEventDetails();
    if (FReadOnly) {
        ShowReadOnly(this);
        for (QWidget *w : std::initializer_list<QWidget *>{cbShowTimeAs, deDate, teStart, cbDuration, ckAllDay})
            w->setEnabled(false);
        mmMessage->setReadOnly(true);
        btnOK->hide();
    }
    const QString by = cdsEvent->FieldByName("UPDATEDBY").AsString().trimmed();
    if (!by.isEmpty())
        setWindowTitle(windowTitle() + " (Last Updated By: " + cdsEvent->FieldByName("UPDATEDBY").AsString() + " on "
                       + FormatDateTime("ddddd hh:nn AM/PM", cdsEvent->FieldByName("LASTUPDATED").AsDateTime(),
                                        LocaleFormatSettings())
                       + ")");
}

void TfmCustomEvent::ShowEventFields()
{
    const TClientDataSet &e = *cdsEvent;
    if (e.FieldByName("APPOINTMENTTIME").IsNull()) {
        deDate->setDate(QDate::currentDate());
        const QTime now = QTime::currentTime();
        teStart->setTime(QTime(now.hour(), now.minute()));
    } else {
        const TDateTime start = e.FieldByName("APPOINTMENTTIME").AsDateTime();
        deDate->setDate(ToQDate(start));
        teStart->setTime(ToQTime(start));
    }
    const TField &options = e.FieldByName("OPTIONS");
    if (!options.IsNull() && (options.AsInteger() & 1)) {
        ckAllDay->setChecked(true);
        cbDuration->setEnabled(false);
    } else {
        ckAllDay->setChecked(false);
        cbDuration->setEnabled(true);
        const qint64 minutes = std::abs(MilliSecondsBetween(e.FieldByName("ENDTIME").AsDateTime(),
                                                            e.FieldByName("APPOINTMENTTIME").AsDateTime()))
                               / 60000;
        cbDuration->setCurrentIndex(int(std::min<qint64>(minutes + 1, 600) / 15) - 1);
    }
    const TField &state = e.FieldByName("APPOINTMENTSTATE");
    cbShowTimeAs->setCurrentIndex(!state.IsNull() && state.AsInteger() >= 0 && state.AsInteger() <= 3 ? state.AsInteger() : -1);
    mmMessage->setPlainText(e.FieldByName("APPTMESSAGE").AsString());
}

bool TfmCustomEvent::ValidateEvent()
{
    const auto refuse = [this](const char *text) {
        MessageDlg(text, mtInformation, mbOK, this);
        return false;
    };
    const TClientDataSet &e = *cdsEvent;
    if (e.FieldByName("PROVIDERPK").IsNull()) return refuse("You must select a Provider.");
    if (e.FieldByName("SUBLOCATIONPK").IsNull()) return refuse("You must select a Location.");
    TDateTime date = 0;
    if (!OptionalDate(deDate, date)) return refuse("You must select a Date.");
    if (!ckAllDay->isChecked() && cbDuration->currentIndex() < 0)
        return refuse("You must select a Start Time and Duration.");
    if (cbShowTimeAs->currentIndex() < 0) return refuse("You must indicate what to show time as.");
    return true;
}

void TfmCustomEvent::EditEvent()
{
    if (cdsEvent->State() == dsBrowse) cdsEvent->Edit();
}

void TfmCustomEvent::StoreEventFields()
{
    EditEvent();
    TClientDataSet &e = *cdsEvent;
    const QVariant colour = cdsLocations->Lookup("SUBLOCATIONPK", {TValue(e.FieldByName("SUBLOCATIONPK").AsInteger())},
                                                 "APPTCOLOR");
    e.FieldByName("LABELCOLOR").SetValue(colour);
    e.FieldByName("LASTUPDATED").SetAsDateTime(Now());
    e.FieldByName("UPDATEDBY").SetAsString(CurrentUserName);
    TDateTime date = 0;
    OptionalDate(deDate, date);
    const int options = e.FieldByName("OPTIONS").IsNull() ? 0 : e.FieldByName("OPTIONS").AsInteger();
    if (ckAllDay->isChecked()) {
        e.FieldByName("APPOINTMENTTIME").SetAsDateTime(DateOf(date));
        e.FieldByName("ENDTIME").SetAsDateTime(DateOf(date) + 1.0);
        e.FieldByName("OPTIONS").SetAsInteger(options | 1);
    } else {
        const QTime t = teStart->time();
        const TDateTime start = DateOf(date) + EncodeTime(t.hour(), t.minute(), 0, 0);
        e.FieldByName("APPOINTMENTTIME").SetAsDateTime(start);
        e.FieldByName("ENDTIME").SetAsDateTime(IncMinute(start, cbDuration->currentIndex() * 15 + 15));
        e.FieldByName("OPTIONS").SetAsInteger(options & 0xFFFE);
    }
    e.FieldByName("APPOINTMENTSTATE").SetAsInteger(cbShowTimeAs->currentIndex());
    e.FieldByName("APPTMESSAGE").SetAsString(mmMessage->toPlainText().left(4000));
    if (e.FieldByName("APPOINTMENTPK").IsNull()) e.FieldByName("APPOINTMENTPK").SetAsInteger(TNextPK::GetNextAppointmentPK());
}

bool TfmCustomEvent::ApplyEvent()
{
    FEventPK = cdsEvent->FieldByName("APPOINTMENTPK").AsInteger();
    cdsEvent->Post();
    try {
        ApplyOrRaise(*cdsEvent);
    } catch (const EDatabaseError &e) {
        if (RefusedAsChanged(*cdsEvent)) OfferReload(e.Message());
        else ShowSaveError(e.Message());
        return false;
    }
    return true;
}

bool TfmCustomEvent::RefusedAsChanged(const TClientDataSet &ADataSet)
{
    return !ADataSet.ApplyErrors().empty() && ADataSet.ApplyErrors().front().Changed;
}

bool TfmCustomEvent::OfferReload(const QString &AMessage, const std::vector<TClientDataSet *> &AAlso)
{
    EditEvent();
    if (!AskReloadChanged(AMessage, this)) return false;
    DropChanges(AAlso, true);
    FStoredStart = cdsEvent->FieldByName("APPOINTMENTTIME").AsDateTime();
    ShowEventFields();
    LoadEventDetails();
    FEdited = false;
    return true;
}

void TfmCustomEvent::ShowSaveError(const QString &AMessage)
{
    EditEvent();
    MessageDlg(AMessage, mtError, mbOK, this);
}

bool TfmCustomEvent::AskCancelUpdates(const std::vector<TClientDataSet *> &AAlso)
{
    if (MessageDlg("Cancel Updates?", mtConfirmation, mbYesNo, this) != mrYes) return false;
    DropChanges(AAlso, false);
    return true;
}

void TfmCustomEvent::DropChanges(const std::vector<TClientDataSet *> &AAlso, bool AReadAgain)
{
    std::vector<TClientDataSet *> sets{cdsEvent};
    sets.insert(sets.end(), AAlso.begin(), AAlso.end());
    for (TClientDataSet *ds : sets) {
        if (!ds->Active()) continue;
        ds->Cancel();
        ds->CancelUpdates();
        if (!AReadAgain) continue;
        ds->Refresh();
        if (!ds->IsEmpty()) ds->Edit();
    }
}

void TfmCustomEvent::btnOKClick()
{
    if (FReadOnly) return;
    if (SaveEvent()) done(mrOk);
}

void TfmCustomEvent::btnCancelClick()
{
    if (CancelEvent()) done(mrCancel);
}

void TfmCustomEvent::TrackEdits(const std::vector<TClientDataSet *> &AAlso)
{
    const auto edited = [this] { FEdited = true; };
    connect(cbShowTimeAs, &QComboBox::currentIndexChanged, this, edited);
    connect(cbDuration, &QComboBox::currentIndexChanged, this, edited);
    connect(deDate, &QDateEdit::dateChanged, this, edited);
    connect(teStart, &QTimeEdit::timeChanged, this, edited);
    connect(ckAllDay, &QCheckBox::toggled, this, edited);
    connect(mmMessage, &QTextEdit::textChanged, this, edited);
    std::vector<TClientDataSet *> sets{cdsEvent};
    sets.insert(sets.end(), AAlso.begin(), AAlso.end());
    for (TClientDataSet *ds : sets) {
        connect(ds, &TClientDataSet::FieldChanged, this, edited);
        connect(ds, &TClientDataSet::RowInserted, this, edited);
        connect(ds, &TClientDataSet::RowRemoved, this, edited);
    }
    FEdited = false;
}

void TfmCustomEvent::reject()
{
    if (FEdited && !FReadOnly && MessageDlg("Discard changes to record?", mtConfirmation, mbYesNo, this) != mrYes) return;
    done(mrCancel);
}
