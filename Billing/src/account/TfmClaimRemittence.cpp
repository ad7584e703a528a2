#include "TfmClaimRemittence.h"

#include "ClientDataSet.h"
#include "DBControls.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TFormKeys.h"
#include "X12CompositeElements.h"
#include "PendingEdits.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

Currency Magnitude(Currency c) { return c < Currency(0) ? -c : c; }

// A non-empty amount becomes minus its magnitude.
void MakeNegative(TField &AField)
{
    if (AField.IsNull()) return;
    const Currency c = AField.AsCurrency();
    if (c > Currency(0)) AField.SetAsCurrency(-c);
}

// Every data column of the line query (the joined code columns are read only).
const char *const LineColumns[] = {
    "SERVICEPCLAIMPK", "PCLAIMPK", "SERVICEEVENTPK", "SERVICEDATE", "AMTCLAIMED", "PATDISC", "AMTPAID", "CLAIMLINENO",
    "PROCEDUREID", "QUANTITY", "MEASUREMENTCODE", "UNITCOST", "TAXAMOUNT", "FACILITYCODE", "DIAGCODEPOINTER",
    "EMERGENCY", "EPSDT", "FAMILYPLANNING", "COPAYSTATUS", "ANESTHESIAMODUNITS", "DIAGPRECEDENCE", "RENP_NM1",
    "RENP_PRV", "RENP_REF", "PSP_NM1", "PSP_REF", "SFL_NM1", "SFL_N3", "SFL_N4", "SFL_REF", "SUPP_NM1", "SUPP_REF",
    "LINENOTEREFCODE", "LINENOTE", "REVENUECODE", "BUNDLEDITEM", "BUNDLEDESC",
};

} // namespace

TfmClaimRemittence::TfmClaimRemittence(QWidget *AOwner, int AClaimPK) : QDialog(AOwner), FClaimPK(AClaimPK)
{
    setObjectName("fmClaimRemittence");
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Claim Remittence");

    cdsClaim = new TClientDataSet(MainConnection, this);
    TClientDataSet &c = *cdsClaim;
    c.SetCommandText("SELECT PCLAIMPK, CLAIMAMOUNT, WRITEOFF, REMITTED\nFROM PCLAIM\nWHERE PCLAIMPK=:PK");
    c.SetUpdateTableName("PCLAIM");
    c.SetKeyFields("PCLAIMPK");
    c.AddField("PCLAIMPK", ftInteger);
    c.AddField("CLAIMAMOUNT", ftCurrency);
    c.AddField("WRITEOFF", ftCurrency);
    c.AddField("REMITTED", ftCurrency);
    c.ParamByName("PK").SetAsInteger(FClaimPK);
    c.Open();
    if (!c.IsEmpty()) c.Edit();
    FSetAmountPaid = c.FieldByName("REMITTED").IsNull();

    cdsLines = new TClientDataSet(MainConnection, this);
    TClientDataSet &l = *cdsLines;
    QStringList columns;
    for (const char *col : LineColumns) columns << QString("SERVICEPCLAIM.%1 %1").arg(col);
    l.SetCommandText("SELECT " + columns.join(", ") +
                     ", SERVICEEVENT.CODESETPK CODESETPK, SERVICEEVENT.SERVICEDATE EVENTDATE, CODESET.CODEID CODEID, "
                     "CODESET.SHORTDESC SHORTDESC, CODESET.MOD1 MOD1, CODESET.MOD2 MOD2, CODESET.MOD3 MOD3, "
                     "CODESET.MOD4 MOD4, CODESET.BILLINGCODE BILLINGCODE, CODESET.CODETYPEPK CODETYPEPK, "
                     "CODETYPE.MODSEPARATOR MODSEPARATOR\n"
                     "FROM SERVICEPCLAIM LEFT OUTER JOIN SERVICEEVENT\n"
                     "    ON SERVICEPCLAIM.SERVICEEVENTPK=SERVICEEVENT.SERVICEEVENTPK\n"
                     "  LEFT OUTER JOIN CODESET\n    ON SERVICEEVENT.CODESETPK=CODESET.CODESETPK\n"
                     "  LEFT OUTER JOIN CODETYPE \n    ON CODESET.CODETYPEPK=CODETYPE.CODETYPEPK\n"
                     "WHERE SERVICEPCLAIM.PCLAIMPK=:PCLAIMPK\nORDER BY SERVICEPCLAIM.CLAIMLINENO");
    l.SetUpdateTableName("SERVICEPCLAIM");
    l.SetKeyFields("SERVICEPCLAIMPK");
    l.AddField("SERVICEDATE", ftDateTime).DisplayLabel = "Date Of Service";
    l.AddCalcField("DISPLAYCODE", ftString, 15).DisplayLabel = "Code";
    l.AddCalcField("DESCR", ftString, 50).DisplayLabel = "Description";
    l.AddField("QUANTITY", ftFloat).DisplayLabel = "Quantity";
    l.AddField("AMTCLAIMED", ftCurrency).DisplayLabel = "Amount Claimed";
    l.AddField("AMTPAID", ftCurrency).DisplayLabel = "Amount Paid";
    l.OnCalcFields = [](TClientDataSet &ds) {
        const auto trimmed = [&ds](const char *f) { return ds.FieldByName(f).AsString().trimmed(); };
        QString code, description;
        if (ds.FieldByName("BUNDLEDITEM").AsString() == "T") {
            code = trimmed("REVENUECODE");
            description = trimmed("BUNDLEDESC");
        } else {
            TServiceCode procedure(":");
            procedure.SetCompundElement(ds.FieldByName("PROCEDUREID").AsString());
            if (procedure.ContainsData()) {
                code = procedure.Code().trimmed();
                for (int i = 1; i <= 4; ++i)
                    if (!procedure.Modifier(i).trimmed().isEmpty())
                        code += trimmed("MODSEPARATOR") + procedure.Modifier(i).trimmed();
            }
            description = trimmed("SHORTDESC");
        }
        ds.FieldByName("DISPLAYCODE").SetAsString(code.left(15));
        ds.FieldByName("DESCR").SetAsString(description.left(50));
    };
    l.BeforePost = [](TClientDataSet &ds) { MakeNegative(ds.FieldByName("AMTPAID")); };
    l.AfterPost = [this](TClientDataSet &) { LineTotal(); };
    l.AfterScroll = [this](TClientDataSet &) { LineTotal(); };
    l.ParamByName("PCLAIMPK").SetAsInteger(FClaimPK);
    l.Open();
    for (int i = 0; i < l.FieldCount(); ++i) {
        TField &f = l.Fields(i);
        const QString n = f.FieldName();
        f.Visible = n == "SERVICEDATE" || n == "DISPLAYCODE" || n == "DESCR" || n == "QUANTITY" || n == "AMTCLAIMED" ||
                    n == "AMTPAID";
        f.ReadOnly = n != "AMTPAID";
    }

    // ---- the window
    auto *gbHeader = new QGroupBox("Claim Header", this);
    auto *header = new QFormLayout(gbHeader);
    lblAmountClaimed = new QLabel(gbHeader);
    lblAmountClaimed->setObjectName("lblAmountClaimed");
    lblAmountClaimed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblAmountClaimed->setText(c.IsEmpty() ? QString() : c.FieldByName("CLAIMAMOUNT").DisplayText());
    header->addRow("Amount Claimed:", lblAmountClaimed);
    ebAmountPaid = new TDBEdit(gbHeader);
    ebAmountPaid->setObjectName("ebAmountPaid");
    ebAmountPaid->Bind(cdsClaim, "REMITTED");
    header->addRow("Amount Paid", ebAmountPaid);
    ebWriteOff = new TDBEdit(gbHeader);
    ebWriteOff->setObjectName("ebWriteOff");
    ebWriteOff->Bind(cdsClaim, "WRITEOFF");
    header->addRow("Write Off", ebWriteOff);
    connect(ebAmountPaid, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { AmountPaidExit(); }); });
    connect(ebWriteOff, &QLineEdit::editingFinished, this, [this] { RunGuarded([this] { WriteOffExit(); }); });

    auto *gbLines = new QGroupBox("Claim Lines", this);
    gLines = new TDBGrid(gbLines);
    gLines->SetMinimumRows(5);
    gLines->setObjectName("gLines");
    gLines->SetDataSet(cdsLines);
    gLines->SetEditable(true);
    (new QVBoxLayout(gbLines))->addWidget(gLines);

    btnOK = DialogButton("&OK", this);
    btnCancel = DialogButton("&Cancel", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbHeader);
    layout->addWidget(gbLines, 1);
    layout->addLayout(ButtonRow({}, {btnOK, btnCancel}));
    resize(760, 460);
    connect(btnOK, &QPushButton::clicked, this, &TfmClaimRemittence::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *keys = new TFormKeys(this);
    keys->Bind(Qt::Key_Return, btnOK);
    keys->Bind(Qt::Key_Escape, btnCancel);
}

void TfmClaimRemittence::AmountPaidExit()
{
    if (cdsClaim->IsEmpty()) return;
    TField &paid = cdsClaim->FieldByName("REMITTED");
    FSetAmountPaid = paid.IsNull();
    MakeNegative(paid);
}

void TfmClaimRemittence::WriteOffExit()
{
    if (!cdsClaim->IsEmpty()) MakeNegative(cdsClaim->FieldByName("WRITEOFF"));
}

Currency TfmClaimRemittence::LineTotal()
{
    TClientDataSet &c = *cdsClaim;
    TClientDataSet &l = *cdsLines;
    if (c.IsEmpty()) return Currency(0);
    const bool linesChanged = l.Active() && !l.IsEmpty() && (l.ChangeCount() > 0 || l.Modified());
    if (!linesChanged) return c.FieldByName("REMITTED").AsCurrency();
    Currency total;
    for (int row = 0; row < l.RecordCount(); ++row) {
        const QVariant paid = l.RowValue(row, l.FieldByName("AMTPAID").Index());
        if (paid.isValid() && !paid.isNull()) total += Currency::FromRaw(paid.toLongLong());
    }
    if (l.State() == dsEdit || l.State() == dsInsert) {
        // the row being edited counts with its new value
        const int current = l.CurrentRow();
        const QVariant before = current >= 0 ? l.RowValue(current, l.FieldByName("AMTPAID").Index()) : QVariant();
        if (before.isValid() && !before.isNull()) total -= Currency::FromRaw(before.toLongLong());
        total += -Magnitude(l.FieldByName("AMTPAID").AsCurrency());
    }
    if (FSetAmountPaid && total != Currency(0)) {
        if (c.State() == dsBrowse) c.Edit();
        c.FieldByName("REMITTED").SetAsCurrency(-Magnitude(total));
        c.FieldByName("WRITEOFF").SetAsCurrency(-(c.FieldByName("CLAIMAMOUNT").AsCurrency() - Magnitude(total)));
    }
    return total;
}

bool TfmClaimRemittence::CheckRemittance()
{
    TClientDataSet &c = *cdsClaim;
    const Currency total = LineTotal();
    if (Magnitude(total) > c.FieldByName("CLAIMAMOUNT").AsCurrency()) {
        MessageDlg("The Total remitted for this claim will exceed the claim amount.", mtError, mbOK, this);
        return false;
    }
    if (total == Currency(0) || total == c.FieldByName("REMITTED").AsCurrency()) return true;
    MessageDlg("The Line Remittance Total must equal the Claim Remittence Total.", mtError, mbOK, this);
    return false;
}

bool TfmClaimRemittence::SaveRemittance()
{
    TClientDataSet &c = *cdsClaim;
    TClientDataSet &l = *cdsLines;
    if (c.IsEmpty()) return true;
    if (c.State() == dsBrowse) c.Edit();
    for (const char *f : {"REMITTED", "WRITEOFF"})
        if (c.FieldByName(f).IsNull()) c.FieldByName(f).SetAsCurrency(Currency(0));
    c.Post();
    l.CheckBrowseMode();
    const auto failed = [](TClientDataSet &ds) {
        return ds.ApplyErrors().empty() ? QString("The remittance could not be saved.") : ds.ApplyErrors().front().Message;
    };
    try {
        TDBTransaction transaction(*MainConnection);
        if (c.ApplyUpdates(0) != 0) throw EDatabaseError(failed(c));
        if (l.ChangeCount() > 0 && l.ApplyUpdates(0) != 0) throw EDatabaseError(failed(l));
        transaction.Commit();
    } catch (const std::exception &e) {
        c.Edit();
        MessageDlg(QString::fromUtf8(e.what()), mtError, mbOK, this);
        return false;
    }
    return true;
}

void TfmClaimRemittence::btnOKClick()
{
    if (!CommitPendingEdits(this)) return;
    RunGuarded([this] {
        cdsLines->CheckBrowseMode();
        if (CheckRemittance() && SaveRemittance()) done(mrOk);
    });
}

bool RemitClaim(int AClaimPK)
{
    TfmClaimRemittence dialog(nullptr, AClaimPK);
    return ShowModal(dialog) == mrOk;
}
