/*
 * Runs a dialog that edits one database row through controls bound to its fields. A derived class
 * adds its controls first and then calls LoadRecord, which opens the row and fills the controls
 * through the closures collected in FShowFields. From then on each change in a control is written
 * straight to the row held in FRecord. OK passes that row to SaveRecord, while any other way of
 * closing runs through done, which may keep the dialog open.
 */
#include "TRecordEditDialog.h"

#include "DatasetRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "TDataServices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TSQLConnection &ScreenConnection()
{
    if (!MainConnection) throw EDatabaseError("The program is not connected to its database");
    return *MainConnection;
}

namespace {
// The field of the row, with the row in edit state (a save that failed or was declined left it so already).
TField &WritableField(TClientDataSet &ds, const QString &name)
{
    // Only a browsing row needs a state change; a row already in edit or insert state is written
    // as it is. An empty set has no row to edit, so one is appended.
    if (ds.State() == dsBrowse) {
        if (ds.IsEmpty()) ds.Append();
        else ds.Edit();
    }
    return ds.FieldByName(name);
}
} // namespace

TRecordEditDialog::TRecordEditDialog(QWidget *AOwner, int ARecordPK, bool AReadOnly)
    : QDialog(AOwner), FRecord(std::make_unique<TClientDataSet>(&ScreenConnection())), FRecordPK(ARecordPK),
      FNewRecordPK(ARecordPK), FReadOnly(AReadOnly)
{
    auto *layout = new QVBoxLayout(this);
    pnDetail = new QWidget(this);
    pnDetail->setObjectName("pnDetail");
    auto *panelLayout = new QVBoxLayout(pnDetail);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    gbDetail = new QGroupBox(pnDetail);
    gbDetail->setObjectName("gbDetail");
    DetailLayout = new QVBoxLayout(gbDetail);
    panelLayout->addWidget(gbDetail);
    layout->addWidget(pnDetail);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton("&OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnOK->setEnabled(!AReadOnly);
    btnCancel = new QPushButton("&Cancel", this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TRecordEditDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TRecordEditDialog::btnCancelClick);
}

TRecordEditDialog::~TRecordEditDialog() = default;

// Calls the virtual NewRecordDefaults, so it must run from the derived class, not from this
// class's constructor. Controls added after this call stay unfilled, because ShowRecord runs the
// closures registered so far.
void TRecordEditDialog::LoadRecord(const QString &ASelectSql, const QString &ATable)
{
    FRecord->Close();
    FRecord->SetCommandText(ASelectSql);
    FRecord->SetUpdateTableName(ATable);
    FRecord->ParamByName("PK").SetAsInteger(FRecordPK);
    FRecord->Open();
    if (!FRecord->IsEmpty()) {
        FRecord->Edit();
    } else {
        FRecord->Append();
        NewRecordDefaults();
    }
    ShowRecord();
}

void TRecordEditDialog::ShowRecord()
{
    for (const auto &show : FShowFields) show();
}

bool TRecordEditDialog::FieldEmpty(const QString &AFieldName) const
{
    // Text made only of spaces counts as empty, so it does not satisfy a required field.
    return FRecord->FieldByName(AFieldName).AsString().trimmed().isEmpty();
}

bool TRecordEditDialog::CheckRequired(const std::vector<std::pair<const char *, const char *>> &AFields)
{
    for (const auto &[field, message] : AFields)
        if (FieldEmpty(field)) {
            MessageDlg(message, mtError, mbOK, this);
            return false;
        }
    return true;
}

void TRecordEditDialog::btnOKClick()
{
    if (FReadOnly) {
        accept();
        return;
    }
    // FNewRecordPK starts as the key passed in. Opened on row 57, a SaveRecord that throws would
    // leave 57 there and the test at the end would close the dialog as if saved; the handler
    // therefore sets -1.
    try {
        FNewRecordPK = SaveRecord();
    } catch (const std::exception &e) {
        // the row stays as the user left it, for another try
        FNewRecordPK = -1;
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, this);
        // The failure may have come after the row was posted, which leaves it browsing; this puts
        // it back in edit state.
        if (FRecord->Active() && FRecord->State() == dsBrowse && !FRecord->IsEmpty()) FRecord->Edit();
    }
    if (FNewRecordPK > 0) accept();
}

void TRecordEditDialog::done(int r)
{
    if (r != QDialog::Accepted && FRecord->Active()) {
        TCloseAction action = caFree;
        // A true result means the user chose to stay, so the dialog's own done is not reached and
        // it remains open.
        if (ConfirmCancelChanges(*FRecord, action)) return;
    }
    QDialog::done(r);
}

QLabel *TRecordEditDialog::Caption(const QString &AText, bool ARequired)
{
    auto *label = new QLabel(AText);
    if (ARequired) label->setStyleSheet("color: blue");
    return label;
}

QLineEdit *TRecordEditDialog::AddEdit(QFormLayout *AForm, const QString &ACaption, const QString &AFieldName,
                                      int AMaxLength, bool ARequired)
{
    auto *edit = new QLineEdit;
    edit->setObjectName("ed" + AFieldName);
    edit->setMaxLength(AMaxLength);
    edit->setReadOnly(FReadOnly);
    AForm->addRow(Caption(ACaption, ARequired), edit);
    FShowFields.push_back([this, edit, AFieldName] {
        // Without the blocker, filling the edit would fire textChanged and put the row in edit
        // state with no change by the user.
        const QSignalBlocker block(edit);
        edit->setText(FRecord->FieldByName(AFieldName).AsString());
    });
    connect(edit, &QLineEdit::textChanged, this, [this, AFieldName](const QString &text) {
        TField &field = WritableField(*FRecord, AFieldName);
        if (field.AsString() == text) return;
        // An emptied edit is stored as NULL, not as empty text.
        if (text.isEmpty()) field.Clear();
        else field.SetAsString(text);
    });
    return edit;
}

QComboBox *TRecordEditDialog::AddCombo(QFormLayout *AForm, const QString &ACaption, const QString &AFieldName,
                                       const std::vector<TComboEntry> &AEntries, bool ARequired)
{
    auto *combo = new QComboBox;
    combo->setObjectName("cb" + AFieldName);
    // The stored value is kept as a QString so that findData can compare it with the field's text.
    for (const auto &e : AEntries) combo->addItem(e.Shown, QString(e.Stored));
    combo->setEnabled(!FReadOnly);
    AForm->addRow(Caption(ACaption, ARequired), combo);
    FShowFields.push_back([this, combo, AFieldName] {
        const QSignalBlocker block(combo);
        const TField &field = FRecord->FieldByName(AFieldName);
        // A NULL field, or a value that is not among the entries, shows no selection; the field
        // itself keeps its value because signals are blocked.
        combo->setCurrentIndex(field.IsNull() ? -1 : combo->findData(field.AsString()));
    });
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, AFieldName](int index) {
        TField &field = WritableField(*FRecord, AFieldName);
        const QString stored = index < 0 ? QString() : combo->itemData(index).toString();
        // No selection and an entry whose stored value is empty both make the field NULL.
        if (stored.isEmpty()) field.Clear();
        else if (field.AsString() != stored) field.SetAsString(stored);
    });
    return combo;
}
