#include "TfmNotesViewer.h"

#include "AccountFormat.h"
#include "ClientDataSet.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "RegistrationServices.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmNotesViewer::TfmNotesViewer(QWidget *AOwner, int AAdmissionPK)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMaximizeButtonHint),
      FAdmissionPK(AAdmissionPK)
{
    setObjectName("fmNotesViewer");
    setWindowTitle("Notes Viewer");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);

    const TDialect d(*MainConnection);
    const QString amount = d.IsNull("INV.TOTAL", "0.00") + " + " + d.IsNull("INV.DISCOUNTAMOUNT", "0.00") + " + "
                           + d.IsNull("INV.TAX", "0.00");
    cdsNotes = new TClientDataSet(MainConnection, this);
    cdsNotes->SetCommandText(
        "SELECT BILLINGNOTE.BILLINGNOTEPK, BILLINGNOTE.ADMISSIONPK, BILLINGNOTE.TRANSACTIONPK,\n"
        "BILLINGNOTE.ADDED Added, BILLINGNOTE.ADDEDBY AddedBy, ADMISSION.ADMITDATE AdmitDate, BILLINGNOTE.NOTE Note,\n"
        "(SELECT INV.TRANSACTIONDATE FROM TX INV WHERE INV.TRANSACTIONPK=BILLINGNOTE.TRANSACTIONPK) InvoiceDate,\n"
        "(SELECT " + amount + " FROM TX INV WHERE INV.TRANSACTIONPK=BILLINGNOTE.TRANSACTIONPK) InvoiceAmount,\n"
        "(SELECT BILLINGPROVIDER.BILLINGPROVIDERID FROM TX INV, BILLINGPROVIDER\n"
        "  WHERE INV.TRANSACTIONPK=BILLINGNOTE.TRANSACTIONPK\n"
        "  AND BILLINGPROVIDER.BILLINGPROVIDERPK=INV.BILLINGPROVIDERPK) BillProvCode\n"
        "FROM BILLINGNOTE, ADMISSION\n"
        "WHERE BILLINGNOTE.ADMISSIONPK=ADMISSION.ADMISSIONPK\n"
        "AND BILLINGNOTE.ADMISSIONPK=:ADMISSIONPK\n"
        "ORDER BY BILLINGNOTE.ADDED DESC");
    cdsNotes->SetKeyFields("BILLINGNOTEPK");
    // The grid's columns, in order; the rest are hidden.
    cdsNotes->AddField("Added", ftDateTime).DisplayFormat = "ddddd t";
    cdsNotes->AddField("AddedBy", ftString, 50);
    cdsNotes->AddField("InvoiceDate", ftDateTime).DisplayFormat = "ddddd";
    cdsNotes->AddField("InvoiceAmount", ftCurrency);
    TField &note = cdsNotes->AddField("Note", ftBlob);
    note.OnGetText = [](const TField &f) { return NotePlainText(f.AsBytes()); };
    cdsNotes->AddField("BillProvCode", ftString, 15).DisplayLabel = " ";
    ShowFirstFieldsOnly(*cdsNotes, 6);
    cdsNotes->ParamByName("ADMISSIONPK").SetAsInteger(AAdmissionPK);

    gbNotes = new QGroupBox("Notes", this);
    grdNotes = new TDBGrid(gbNotes);
    grdNotes->setObjectName("grdNotes");
    grdNotes->SetEmptyText(QString());
    grdNotes->setWordWrap(true);
    grdNotes->verticalHeader()->setDefaultSectionSize(5 * fontMetrics().lineSpacing() + 6);
    grdNotes->SetDataSet(cdsNotes);
    (new QVBoxLayout(gbNotes))->addWidget(grdNotes);
    btnClose = DialogButton("&Close", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbNotes, 1);
    layout->addLayout(ButtonRow({}, {btnClose}));
    resize(820, 520);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdNotes, &TDBGrid::RecordActivated, this, [this] { RunGuarded([this] { OpenCurrentNote(); }); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Escape, btnClose);

    cdsNotes->Open();
    if (!cdsNotes->IsEmpty())
        setWindowTitle("Billing Notes For Date of Service " + ShortDateOf(cdsNotes->FieldByName("AdmitDate")));
}

void TfmNotesViewer::OpenCurrentNote()
{
    if (cdsNotes->IsEmpty() || cdsNotes->FieldByName("BILLINGNOTEPK").IsNull()) return;
    const TField &transaction = cdsNotes->FieldByName("TRANSACTIONPK");
    EditBillingNote(FAdmissionPK, transaction.IsNull() ? -1 : transaction.AsInteger(),
                    cdsNotes->FieldByName("BILLINGNOTEPK").AsInteger(), true);
}

void TfmNotesViewer::showEvent(QShowEvent *AEvent)
{
    QDialog::showEvent(AEvent);
    if (!AEvent->spontaneous()) CentreOnWindow(this, MainWindow());
}
