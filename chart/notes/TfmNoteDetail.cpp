#include "TfmNoteDetail.h"
#include "DateEdits.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "DBControls.h"
#include "DatasetRoutines.h"
#include "Dialogs.h"
#include "Format.h"
#include "FormRoutines.h"
#include "TDBRichEdit.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "TfmLookUpCPT.h"
#include "TfmLookUpICD9.h"
#include "TfmProgressNotes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimeEdit>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

TClientDataSet &PageDataSet(bool AConsultation)
{
    if (!fmProgressNotes) throw std::runtime_error("The progress notes window is not open.");
    return AConsultation ? *fmProgressNotes->cdsConsultations : *fmProgressNotes->cdsNotes;
}

QString ShownTime(const TField &AField)
{
    return AField.IsNull() || AField.AsDateTime() < 2 ? QString() : FormatDateTime("h:nn:ss am/pm", AField.AsDateTime());
}

QString ShownDate(const TField &AField)
{
    return AField.IsNull() || AField.AsDateTime() < 2
               ? QString()
               : FormatDateTime(LocaleFormatSettings().ShortDateFormat, AField.AsDateTime());
}

// The standard-time name of the computer's zone, also in summer.
QString StandardZoneName()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone.displayName(QTimeZone::StandardTime, QTimeZone::LongName);
}

} // namespace

TfmNoteDetailBase::TfmNoteDetailBase(TClientDataSet &ADataSet, const QString &ATitle, const QString &ATypeField,
                                     const QStringList &ATypes, bool ANew, int APatientPK, int AAdmissionPK,
                                     const QString &ANoteType)
    : QDialog(nullptr, FixedDialogFlags), FData(ADataSet), FTypeField(ATypeField), bNewRecord(ANew),
      iPatientPK(APatientPK), iAdmissionPK(AAdmissionPK), sNoteType(ANoteType)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle(ATitle);

    if (bNewRecord) {
        FData.Append();
        FData.FieldByName(FTypeField).SetAsString(sNoteType);
        FData.FieldByName("PATIENTPK").SetAsInteger(iPatientPK);
        FData.FieldByName("ADMISSIONPK").SetAsInteger(iAdmissionPK);
    } else {
        FData.Edit();
    }
    FOpened = true;

    auto *detail = new QWidget(this);
    auto *form = new QFormLayout(detail);
    cbNoteType = new TDBLookupComboBox(detail);
    cbNoteType->setObjectName("cbNoteType");
    for (const QString &t : ATypes) cbNoteType->AddItem(t, t);
    cbNoteType->Bind(&FData, FTypeField);
    form->addRow("Note Type", cbNoteType);
    reNote = new TDBRichEdit(detail);
    reNote->setObjectName("reNote");
    reNote->Bind(&FData, "NOTE");
    reNote->setMinimumSize(460, 260);
    form->addRow("Note", reNote);

    gbDateTime = new QGroupBox("Date && Time", detail);
    gbDateTime->setTitle("Date & Time");
    deDate = new TDateEdit(gbDateTime);
    deDate->setCalendarPopup(true);
    teTime = new TTimeEdit(gbDateTime);
    teTime->setDisplayFormat("h:mm AP");
    auto *dt = new QHBoxLayout(gbDateTime);
    dt->addWidget(deDate);
    dt->addWidget(teTime);
    form->addRow(gbDateTime);
    const TDateTime now = Now();
    if (bNewRecord || FData.FieldByName("NOTEDATE").IsNull()) {
        deDate->setDate(ToQDate(now));
        teTime->setTime(ToQTime(now));
    } else {
        const TDateTime at = FData.FieldByName("NOTEDATE").AsDateTime();
        deDate->setDate(ToQDate(at));
        teTime->setTime(ToQTime(TimeToMinute(at)));
    }

    ppmNote = new QMenu(this);
    QMenu *dateTime = ppmNote->addMenu("Date/Time");
    connect(dateTime->addAction("Date && Time"), &QAction::triggered, this, [this] { miDateTimeClick(); });
    connect(dateTime->addAction("Date Only"), &QAction::triggered, this, [this] { miDateOnlyClick(); });
    connect(dateTime->addAction("Time Only"), &QAction::triggered, this, [this] { miTimeOnlyClick(); });
    for (const bool cpt : {false, true}) {
        QMenu *codes = ppmNote->addMenu(cpt ? "CPT" : "ICD9");
        const QStringList items{"Code", "Description", "Description (Code)"};
        for (int i = 0; i < items.size(); ++i)
            connect(codes->addAction(items[i]), &QAction::triggered, this,
                    [this, cpt, i] { RunGuarded([&] { InsertCode(cpt, i); }); });
    }
    reNote->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(reNote, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ppmNote->popup(reNote->viewport()->mapToGlobal(p)); });

    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnCancel);

    FExtra = new QWidget(this);
    auto *body = new QHBoxLayout;
    body->addWidget(detail, 1);
    body->addWidget(FExtra);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
}

void TfmNoteDetailBase::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous()) reNote->setFocus();
}

bool TfmNoteDetailBase::Validate()
{
    if (FData.FieldByName("NOTE").AsString().trimmed().isEmpty()) {
        MessageDlg("You must put in a Note.", mtError, mbOK, this);
        return false;
    }
    if (FData.FieldByName(FTypeField).AsString().trimmed().isEmpty()) {
        MessageDlg("You must select a Note Type.", mtError, mbOK, this);
        return false;
    }
    return true;
}

void TfmNoteDetailBase::btnOKClick()
{
    if (!Validate()) return;
    if (FData.State() == dsBrowse) FData.Edit();
    const TDateTime date = FromQDate(deDate->date());
    FData.FieldByName("NOTEDATE").SetAsDateTime(DateOf(date) + TimeToMinute(FromQTime(teTime->time())));
    // The note keeps its author: who changed it later is recorded with the approval of the change.
    if (bNewRecord || FData.FieldByName("ADDEDBY").AsString().trimmed().isEmpty())
        FData.FieldByName("ADDEDBY").SetAsString(CurrentUserName.left(70));
    const TDateTime now = Now();
    FData.FieldByName("ENTRYTIMESTAMP").SetAsDateTime(DateOf(now) + TimeToMinute(now));
    if (ConfirmApplyUpdates(FData)) {
        bContinue = true;
        done(mrOk);
    }
}

void TfmNoteDetailBase::done(int AResult)
{
    if (FOpened && KeepOpenForChanges(FData)) return;
    FOpened = false;
    QDialog::done(AResult);
}

void TfmNoteDetailBase::InsertNoteText(const QString &AText)
{
    reNote->textCursor().insertText(AText);
}

void TfmNoteDetailBase::miDateTimeClick()
{
    const TDateTime now = Now();
    InsertNoteText(FormatDateTime(LocaleFormatSettings().ShortDateFormat, now) + " " + FormatDateTime("h:nn am/pm", now) +
                   " " + StandardZoneName());
}

void TfmNoteDetailBase::miDateOnlyClick()
{
    InsertNoteText(FormatDateTime(LocaleFormatSettings().ShortDateFormat, Now()));
}

void TfmNoteDetailBase::miTimeOnlyClick() { InsertNoteText(FormatDateTime("h:nn am/pm", Now())); }

void TfmNoteDetailBase::InsertCode(bool ACPT, int AWhat)
{
    std::unique_ptr<TfmCodeLookUp> lookUp;
    if (ACPT) lookUp = std::make_unique<TfmLookUpCPT>(nullptr, 0);
    else lookUp = std::make_unique<TfmLookUpICD9>(nullptr, 0);
    if (ShowModal(*lookUp) != mrOk) return;
    const QString code = lookUp->FormattedCode(), description = lookUp->Description();
    InsertNoteText(AWhat == 0 ? code : AWhat == 1 ? description : description + "(" + code + ")");
}

TfmProgressNoteDetail::TfmProgressNoteDetail(bool ANew, int APatientPK, int AAdmissionPK, const QString &ANoteType)
    : TfmNoteDetailBase(PageDataSet(false), "Progress Note Detail", "PROGRESSNOTETYPE",
                        {"PHYSICIAN", "OFFICE", "NURSING"}, ANew, APatientPK, AAdmissionPK, ANoteType)
{
    auto *extra = new QVBoxLayout(FExtra);
    const auto signature = [&](const QString &caption, QLabel *&name, QLabel *&at, const char *nameField,
                               const char *timeField) {
        auto *box = new QGroupBox(caption, FExtra);
        auto *form = new QFormLayout(box);
        name = new QLabel(box);
        at = new QLabel(box);
        form->addRow("Name", name);
        form->addRow("Date / Time", at);
        if (!bNewRecord) {
            const TField &stamp = FData.FieldByName(timeField);
            name->setText(FData.FieldByName(nameField).AsString().trimmed());
            at->setText((ShownDate(stamp) + " " + ShownTime(stamp)).trimmed());
        }
        extra->addWidget(box);
    };
    signature("Added By", lbAddedBy, lbAddedAt, "ADDEDBY", "ENTRYTIMESTAMP");
    signature("Signed By", lbSignedBy, lbSignedAt, "SIGNEDBY", "SIGNEDTIMESTAMP");
    signature("Countersigned By", lbCounterSignedBy, lbCounterSignedAt, "COUNTERSIGNEDBY", "COUNTERSIGNEDTIMESTAMP");

    auto *templates = new QGroupBox("Template", FExtra);
    auto *t = new QVBoxLayout(templates);
    cdsTemplates = new TClientDataSet(MainConnection, this);
    cdsTemplates->SetCommandText("SELECT PROGRESSNOTETEMPLATEPK, PROGRESSNOTETYPE, PROGRESSNOTEDESCRIPT, "
                                 "PROGRESSNOTEBODY FROM TBL_PROGRESSNOTETEMPLATE "
                                 "ORDER BY PROGRESSNOTETYPE, PROGRESSNOTEDESCRIPT");
    cdsTemplates->Open();
    cbTemplate = new QComboBox(templates);
    cbTemplate->setObjectName("cbTemplate");
    for (cdsTemplates->First(); !cdsTemplates->Eof(); cdsTemplates->Next())
        cbTemplate->addItem(cdsTemplates->FieldByName("PROGRESSNOTEDESCRIPT").AsString().trimmed(),
                            cdsTemplates->FieldByName("PROGRESSNOTETEMPLATEPK").AsInteger());
    cdsTemplates->First();
    mmTemplate = new TDBMemo(templates);
    mmTemplate->setReadOnly(true);
    mmTemplate->setMaximumHeight(140);
    btnUseTemplate = new QPushButton("<< Use Template", templates);
    const auto showTemplate = [this] {
        if (cbTemplate->currentIndex() >= 0)
            cdsTemplates->Locate("PROGRESSNOTETEMPLATEPK", TValue(cbTemplate->currentData().toInt()));
        const QString body = cdsTemplates->IsEmpty() ? QString() : cdsTemplates->FieldByName("PROGRESSNOTEBODY").AsString();
        QTextDocument doc;
        if (Qt::mightBeRichText(body)) doc.setHtml(body);
        else doc.setPlainText(body);
        mmTemplate->setPlainText(doc.toPlainText());
    };
    connect(cbTemplate, &QComboBox::currentIndexChanged, this, showTemplate);
    showTemplate();
    connect(btnUseTemplate, &QPushButton::clicked, this, [this] { RunGuarded([this] { btnUseTemplateClick(); }); });
    t->addWidget(new QLabel("Select Template", templates));
    t->addWidget(cbTemplate);
    t->addWidget(mmTemplate);
    t->addWidget(btnUseTemplate);
    extra->addWidget(templates);
    extra->addStretch();
}

void TfmProgressNoteDetail::btnUseTemplateClick()
{
    const QString body = cdsTemplates->IsEmpty() || cbTemplate->currentIndex() < 0
                             ? QString()
                             : cdsTemplates->FieldByName("PROGRESSNOTEBODY").AsString();
    if (FData.State() == dsBrowse) FData.Edit();
    if (body.isEmpty()) FData.FieldByName("NOTE").Clear();
    else FData.FieldByName("NOTE").SetAsString(body);
}

TfmConsultationDetail::TfmConsultationDetail(bool ANew, int APatientPK, int AAdmissionPK, const QString &ANoteType)
    : TfmNoteDetailBase(PageDataSet(true), "Consultation Detail", "CONSULTATIONTYPE", {"STANDARD"}, ANew, APatientPK,
                        AAdmissionPK, ANoteType)
{
    FExtra->hide();
}

bool TfmConsultationDetail::Validate()
{
    if (deDate->text().trimmed().isEmpty() || teTime->text().trimmed().isEmpty()) {
        MessageDlg("You must put in a valid Date and Time.", mtError, mbOK, this);
        return false;
    }
    return TfmNoteDetailBase::Validate();
}

namespace {
template <class TEditor> bool ShowNoteEditor(bool ANew, int APatientPK, int AAdmissionPK, const QString &ANoteType)
{
    TEditor editor(ANew, APatientPK, AAdmissionPK, ANoteType);
    ShowModal(editor);
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return editor.Continue();
}
} // namespace

bool ShowProgressNoteDetail(bool ANew, int APatientPK, int AAdmissionPK, const QString &ANoteType)
{
    return ShowNoteEditor<TfmProgressNoteDetail>(ANew, APatientPK, AAdmissionPK, ANoteType);
}

bool ShowConsultationDetail(bool ANew, int APatientPK, int AAdmissionPK, const QString &ANoteType)
{
    return ShowNoteEditor<TfmConsultationDetail>(ANew, APatientPK, AAdmissionPK, ANoteType);
}
