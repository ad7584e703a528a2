#include "TfmConfirmation.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "GridColumns.h"
#include "TDBGrid.h"
#include "TdmMain.h"
#include "PendingEdits.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The confirmation method: a drop-down list of the fixed choices.
class TMethodDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *AParent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QComboBox(AParent);
        box->addItems({"Phone", "Fax", "Voicemail", "Email", "Mail", "In Person"});
        return box;
    }
    void setEditorData(QWidget *AEditor, const QModelIndex &AIndex) const override
    {
        auto *box = static_cast<QComboBox *>(AEditor);
        box->setCurrentIndex(box->findText(AIndex.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget *AEditor, QAbstractItemModel *AModel, const QModelIndex &AIndex) const override
    {
        AModel->setData(AIndex, static_cast<QComboBox *>(AEditor)->currentText(), Qt::EditRole);
    }
};

// The work telephone, struck out where the patient must not be called at work.
class TWorkPhoneDelegate : public QStyledItemDelegate
{
public:
    TWorkPhoneDelegate(TClientDataSet &ADataSet, QObject *AParent) : QStyledItemDelegate(AParent), FData(ADataSet) {}

protected:
    void initStyleOption(QStyleOptionViewItem *AOption, const QModelIndex &AIndex) const override
    {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        const TField *callWork = FData.FindField("CALLWK");
        if (callWork && FData.RowValue(AIndex.row(), callWork->Index()).toString() == "F")
            AOption->font.setStrikeOut(true);
    }

private:
    TClientDataSet &FData;
};

} // namespace

TfmConfirmation::TfmConfirmation(QWidget *AOwner, int AAppointmentPK) : QDialog(AOwner)
{
    setObjectName("fmConfirmation");
    setWindowTitle("Letter");
    ApplyDesignedFont(this);
    cdsPatients = new TClientDataSet(dmMain->dbMain(), this);
    cdsPatients->SetCommandText(
        "SELECT APPOINTMENTGROUP.APPOINTMENTGROUPPK APPOINTMENTGROUPPK, APPOINTMENTGROUP.APPOINTMENTPK APPOINTMENTPK, "
        "APPOINTMENTGROUP.PATIENTPK PATIENTPK, APPOINTMENTGROUP.NOSHOW NOSHOW, APPOINTMENTGROUP.CONFIRMED CONFIRMED, "
        "APPOINTMENTGROUP.CONFIRMDATE CONFIRMDATE, APPOINTMENTGROUP.CONFIRMLETTERDATE CONFIRMLETTERDATE, PATIENT.LNAME "
        "LNAME, PATIENT.FNAME FNAME, PATIENT.PHONEHM PHONEHM, PATIENT.PHONEMBL PHONEMBL, PATIENT.PHONEWK PHONEWK, "
        "PATIENT.CALLWK CALLWK FROM APPOINTMENTGROUP, PATIENT WHERE APPOINTMENTGROUP.APPOINTMENTPK=:APPOINTMENTPK AND "
        "APPOINTMENTGROUP.PATIENTPK=PATIENT.PATIENTPK AND APPOINTMENTGROUP.CANCELLED IS NULL ORDER BY PATIENT.LNAME");
    cdsPatients->SetUpdateTableName("APPOINTMENTGROUP");
    cdsPatients->SetKeyFields("APPOINTMENTGROUPPK");
    cdsPatients->AddCalcField("PatientName", ftString, 100);
    cdsPatients->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("PatientName")
            .SetAsString(FormatPersonName(ds.FieldByName("LNAME").AsString(), ds.FieldByName("FNAME").AsString(), QString()));
    };
    cdsPatients->ParamByName("APPOINTMENTPK").SetAsInteger(AAppointmentPK);
    cdsPatients->Open();
    // The patient's own columns are shown only.
    for (const char *name : {"LNAME", "FNAME", "PHONEHM", "PHONEMBL", "PHONEWK", "CALLWK"})
        cdsPatients->FieldByName(name).InUpdate = false;
    ShowColumns(*cdsPatients, {{"PatientName", "Patient"},
                               {"PHONEHM", "Phone Hm."},
                               {"PHONEMBL", "Mbl Phone"},
                               {"PHONEWK", "Ph. Wk."},
                               {"CONFIRMDATE", "Confirmed"},
                               {"CONFIRMED", "Confirm Method"},
                               {"CONFIRMLETTERDATE", "Letter Sent"}});
    cdsPatients->FieldByName("PatientName").ReadOnly = true;
    cdsPatients->First();

    grdPatients = new TDBGrid(this);
    grdPatients->setObjectName("grdPatients");
    grdPatients->SetDataSet(cdsPatients);
    grdPatients->SetAllowSorting(false);
    grdPatients->SetEditable(true);
    grdPatients->setItemDelegateForColumn(grdPatients->ColumnOf("CONFIRMED"), new TMethodDelegate(grdPatients));
    grdPatients->setItemDelegateForColumn(grdPatients->ColumnOf("PHONEWK"),
                                          new TWorkPhoneDelegate(*cdsPatients, grdPatients));
    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grdPatients);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    ConnectGuarded(btnOK, [this] { btnOKClick(); });
    ConnectGuarded(btnCancel, [this] { btnCancelClick(); });
    resize(760, 300);
}

TfmConfirmation::~TfmConfirmation() = default;

void TfmConfirmation::btnOKClick()
{
    if (!CommitPendingEdits(this)) return;
    cdsPatients->CheckBrowseMode();
    if (cdsPatients->ChangeCount() > 0) {
        if (MessageDlg("Apply Updates to Data?", mtConfirmation, mbYesNo, this) != mrYes) return;
        ApplyOrRaise(*cdsPatients);
    }
    accept();
}

void TfmConfirmation::btnCancelClick()
{
    cdsPatients->CheckBrowseMode();
    cdsPatients->CancelUpdates();
    done(mrCancel);
}
