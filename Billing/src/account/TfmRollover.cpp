#include "TfmRollover.h"
#include "DateText.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialogs.h"
#include "FormRoutines.h"
#include "SQLQuery.h"
#include "TDataServices.h"
#include "TdmMain.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <stdexcept>

TDateTime (*TfmRollover::Today)() = [] { return DateOf(Now()); };

namespace {

const char *const BucketColumns[13] = {"BALCURRENT", "BAL30",  "BAL60",  "BAL90",  "BAL120", "BAL150", "BAL180",
                                       "BAL210",     "BAL240", "BAL270", "BAL300", "BAL330", "BAL360"};

const Currency Cent = Currency::FromRaw(100);               // 0.01
const Currency SmallestRemainder = Currency::FromRaw(90);   // 0.009

Currency Abs(Currency c) { return c < Currency() ? -c : c; }

TDateTime FirstOfMonth(TDateTime ADate)
{
    int year, month, day;
    DecodeDate(ADate, year, month, day);
    return EncodeDate(year, month, 1);
}

QString ShortDate(TDateTime ADate) { return DateText(ADate); }

// The amount of a header row: TOTAL + TAX + DISCOUNTAMOUNT, each NULL read as 0.
Currency RowAmount(const TDataSet &ARow)
{
    return ARow.FieldByName("TOTAL").AsCurrency() + ARow.FieldByName("TAX").AsCurrency()
        + ARow.FieldByName("DISCOUNTAMOUNT").AsCurrency();
}

TValue KeyOrNull(const TField &AField) { return AField.IsNull() ? NullValue() : TValue(AField.AsInteger()); }

} // namespace

// ---------------------------------------------------------------- aged balances

TAgedBalance TAgedBalance::ShiftedOneMonth() const
{
    TAgedBalance older;
    older.Buckets[12] = Buckets[11] + Buckets[12];
    for (size_t i = 11; i >= 1; --i) older.Buckets[i] = Buckets[i - 1];
    return older;
}

void TAgedBalance::DecrementAgedBalance(Currency A, int G)
{
    if (A > Currency()) throw std::runtime_error("Cannot decrement a negative balance");
    const auto apply = [this](Currency amount, int age) {
        if (age < 30 || age > 360 || age % 30 != 0) {
            Current() += amount;
            return Currency();
        }
        const Currency sum = At(age) + amount;
        if (sum < Currency()) {
            At(age) = Currency();
            return sum;
        }
        At(age) = sum;
        return Currency();
    };
    Currency remainder = apply(A, G);
    while (Abs(remainder) >= SmallestRemainder && G >= 0) {
        G -= 30;
        remainder = apply(remainder, G);
    }
}

int DocumentAge(TDateTime ADate, TDateTime APeriodStart)
{
    for (int months = 11; months >= 1; --months)
        if (ADate < IncMonth(APeriodStart, -months)) return (months + 1) * 30;
    return ADate < APeriodStart ? 30 : 0;
}

// ---------------------------------------------------------------- the window

TfmRollover::TfmRollover(QWidget *AOwner, int APatientPK, int ABillingProviderPK, bool AReset, TDateTime AResetFrom,
                         TDateTime AResetTo)
    : QDialog(AOwner, FixedDialogFlags), FPatientPK(APatientPK), FBillingProviderPK(ABillingProviderPK), FReset(AReset),
      FResetFrom(AResetFrom), FResetTo(AResetTo)
{
    ApplyDesignedFont(this);
    ApplyFontSizeSetting(this);
    setWindowTitle("Rollover");
    gbRollover = new QGroupBox("Rollover", this);
    btnStart = DialogButton("Start", gbRollover);
    btnStart->setObjectName("btnStart");
    (new QHBoxLayout(gbRollover))->addWidget(btnStart, 0, Qt::AlignLeft);
    gbProgress = new QGroupBox("Progress", this);
    pbProgress = new QProgressBar(gbProgress);
    pbProgress->setObjectName("pbProgress");
    pbProgress->setRange(0, 1);
    pbProgress->setValue(0);
    (new QHBoxLayout(gbProgress))->addWidget(pbProgress);
    sbRollover = new QStatusBar(this);
    sbRollover->setObjectName("sbRollover");
    sbRollover->setSizeGripEnabled(false);
    sbPanel0 = new QLabel(sbRollover);
    sbPanel0->setMinimumWidth(90);
    sbPanel1 = new QLabel(sbRollover);
    sbRollover->addWidget(sbPanel0);
    sbRollover->addWidget(sbPanel1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(gbRollover);
    layout->addWidget(gbProgress);
    layout->addWidget(sbRollover);
    resize(460, 220);
    connect(btnStart, &QPushButton::clicked, this, &TfmRollover::btnStartClick);

    TSQLConnection &conn = *MainConnection;
    if (FPatientPK > 0) {
        TSQLQuery q(conn);
        q.SetSQL("SELECT FNAME, LNAME FROM PATIENT WHERE PATIENTPK=:PK");
        q.ParamByName("PK").SetAsInteger(FPatientPK);
        q.Open();
        setWindowTitle("Rollover Patient: "
                       + FormatPersonName(q.FieldByName("LNAME").AsString(), q.FieldByName("FNAME").AsString(), QString()));
    }
    TSQLQuery providers(conn);
    providers.SetSQL("SELECT BILLINGPROVIDERPK, LASTORGNAME, FNAME FROM BILLINGPROVIDER ORDER BY LASTORGNAME");
    for (providers.Open(); !providers.Eof(); providers.Next()) {
        const int pk = providers.FieldByName("BILLINGPROVIDERPK").AsInteger();
        if (FBillingProviderPK > 0 && pk != FBillingProviderPK) continue;
        FBillingProviders.push_back({pk, providers.FieldByName("LASTORGNAME").AsString(), providers.FieldByName("FNAME").AsString()});
    }

    FStoredPeriodStart = dmMain->PeriodStart();
    FPeriodStart = FStoredPeriodStart;
    if (FPeriodStart < 0) {
        const TDateTime earliest = EarliestTransaction(-1);
        FPeriodStart = earliest < 0 ? -1.0 : FirstOfMonth(earliest);
    }
    FPeriodEnd = IncMonth(FPeriodStart, 1) - 1;
}

TDateTime TfmRollover::EarliestTransaction(int APatientPK)
{
    TSQLQuery q(*MainConnection);
    q.SetSQL(APatientPK > 0 ? "SELECT MIN(TRANSACTIONDATE) MINTRANS FROM TX WHERE PATIENTPK=:PK AND LINETYPE=0"
                            : "SELECT MIN(TRANSACTIONDATE) MINTRANS FROM TX WHERE LINETYPE=0");
    if (APatientPK > 0) q.ParamByName("PK").SetAsInteger(APatientPK);
    q.Open();
    return q.Eof() || q.FieldByName("MINTRANS").IsNull() ? -1.0 : q.FieldByName("MINTRANS").AsDateTime();
}

void TfmRollover::reject()
{
    // A run in progress finishes its month first.
    if (!FRunning) QDialog::reject();
}

bool TfmRollover::PrepareRun()
{
    if (FReset) {
        // A reset runs from a real date up to a month before the open period, never past it.
        if (FResetFrom < 0 && FPatientPK > 0) FResetFrom = EarliestTransaction(FPatientPK);
        if (FResetFrom < 0) FResetFrom = EarliestTransaction(-1);
        if (FResetFrom < 0) {
            MessageDlg("There are no transactions to roll over.", mtError, mbOK, this);
            return false;
        }
        if (FResetTo < 0 || (FStoredPeriodStart >= 0 && FirstOfMonth(FResetTo) >= FStoredPeriodStart)) {
            MessageDlg("Reset To must be a month before the current period start.", mtError, mbOK, this);
            return false;
        }
        FPeriodStart = FirstOfMonth(FResetFrom);
        FPeriodEnd = IncMonth(FirstOfMonth(FResetTo), 1) - 1;
    } else if (FPeriodStart < 0) {
        MessageDlg("There are no transactions to roll over.", mtError, mbOK, this);
        return false;
    }
    const TDateTime today = Today();
    if (today >= FPeriodStart && today < FPeriodEnd + 1) {
        MessageDlg("Current period is not yet over.", mtError, mbOK, this);
        return false;
    }
    // Closing months rewrites balances the statements and reports read: the user confirms what is closed.
    return MessageDlg("Rollover from " + ShortDate(FPeriodStart) + " to " + ShortDate(FPeriodEnd) + "?\n"
                          + "Billing provider: " + ProviderNames(),
                      mtConfirmation, mbOKCancel, this)
        == mrOk;
}

QString TfmRollover::ProviderNames() const
{
    QStringList names;
    for (const TBillingProviderRow &provider : FBillingProviders) {
        QString name = provider.LastOrgName.trimmed();
        if (!provider.FName.trimmed().isEmpty()) name += ", " + provider.FName.trimmed();
        names << name;
    }
    return names.isEmpty() ? QString("(none)") : names.join("; ");
}

void TfmRollover::btnStartClick()
{
    if (FRunning) return;
    RunGuarded([this] {
        if (!PrepareRun()) return;
        // Only a full run of the open month moves the period start.
        const bool advance = !FReset && FPatientPK <= 0 && FBillingProviderPK <= 0;
        btnStart->setEnabled(false);
        FRunning = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([this] {
            QApplication::restoreOverrideCursor();
            FRunning = false;
            btnStart->setEnabled(true);
            pbProgress->setValue(0);
        });
        const TDateTime first = FPeriodStart;
        int months = 0;
        FRowsWritten = 0;
        while (FPeriodEnd > FPeriodStart) {
            RolloverMonth(advance);
            FPeriodStart = IncMonth(FPeriodStart, 1);
            ++months;
        }
        QString report = QString("Rollover finished: %1 month(s) closed (%2 to %3), %4 balance row(s) written.")
                             .arg(months)
                             .arg(ShortDate(first), ShortDate(FPeriodStart - 1))
                             .arg(FRowsWritten);
        if (advance) report += "\nThe billing period now starts " + ShortDate(FStoredPeriodStart) + ".";
        MessageDlg(report, mtInformation, mbOK, this);
        done(mrOk);
    });
}

void TfmRollover::RolloverMonth(bool AAdvancePeriodStart)
{
    TDBTransaction transaction(*MainConnection);
    for (const TBillingProviderRow &provider : FBillingProviders) {
        sbPanel0->setText(ShortDate(FPeriodStart));
        QString name = "Rolling Over " + provider.LastOrgName.trimmed();
        if (!provider.FName.trimmed().isEmpty()) name += ", " + provider.FName.trimmed();
        sbPanel1->setText(name);
        QCoreApplication::processEvents();
        RolloverBillingProvider(provider.PK);
    }
    if (AAdvancePeriodStart) {
        const TDateTime next = IncMonth(FPeriodStart, 1);
        const int changed =
            FStoredPeriodStart < 0
                ? MainConnection->ExecSQL("UPDATE PRACTICE_SYSTEM SET PERIODSTART=:PERIODSTARTDATE WHERE PERIODSTART IS NULL",
                                          {{"PERIODSTARTDATE", DateTimeValue(next)}})
                : MainConnection->ExecSQL(
                      "UPDATE PRACTICE_SYSTEM SET PERIODSTART=:PERIODSTARTDATE WHERE PERIODSTART=:EXPECTED",
                      {{"PERIODSTARTDATE", DateTimeValue(next)}, {"EXPECTED", DateTimeValue(FStoredPeriodStart)}});
        if (changed == 0) {
            if (MainConnection->ExecScalar("SELECT COUNT(*) FROM PRACTICE_SYSTEM").toInt() == 0)
                throw EDatabaseError("The practice settings hold no billing period start; nothing was rolled over.");
            throw EDatabaseError("The billing period start was changed by another user; the month " + ShortDate(FPeriodStart)
                                 + " was not rolled over.");
        }
        FStoredPeriodStart = next;
    }
    transaction.Commit();
}

void TfmRollover::RolloverBillingProvider(int ABillingProviderPK)
{
    TSQLQuery q(*MainConnection);
    q.SQL() << "SELECT DISTINCT(PATIENT.PATIENTPK) FROM PATIENT, TX WHERE PATIENT.PATIENTPK=TX.PATIENTPK AND "
               "TX.BILLINGPROVIDERPK=:BILLINGPROVIDERPK";
    if (FPatientPK > 0) q.SQL() << "AND TX.PATIENTPK=:PATIENTPK";
    q.ParamByName("BILLINGPROVIDERPK").SetAsInteger(ABillingProviderPK);
    if (FPatientPK > 0) q.ParamByName("PATIENTPK").SetAsInteger(FPatientPK);
    std::vector<int> patients;
    for (q.Open(); !q.Eof(); q.Next()) patients.push_back(q.Fields(0).AsInteger());
    q.Close();
    pbProgress->setRange(0, qMax(1, int(patients.size())));
    pbProgress->setValue(0);
    for (int patient : patients) {
        pbProgress->setValue(pbProgress->value() + 1);
        RolloverPatient(patient, ABillingProviderPK);
    }
    pbProgress->setValue(0);
}

void TfmRollover::RolloverPatient(int APatientPK, int ABillingProviderPK)
{
    TSQLConnection &conn = *MainConnection;
    const auto readBalance = [&](TDateTime AMonth, int &AKey) {
        TAgedBalance balance;
        TSQLQuery q(conn);
        q.SetSQL("SELECT * FROM PATIENTBALANCE WHERE PATIENTPK=:PK AND BILLINGPROVIDERPK=:BILLINGPROVIDERPK "
                 "AND PERIODSTARTDATE=:PERIODSTARTDATE");
        q.ParamByName("PK").SetAsInteger(APatientPK);
        q.ParamByName("BILLINGPROVIDERPK").SetAsInteger(ABillingProviderPK);
        q.ParamByName("PERIODSTARTDATE").SetAsDateTime(AMonth);
        q.Open();
        AKey = q.Eof() ? -1 : q.FieldByName("PATIENTBALANCEPK").AsInteger();
        if (!q.Eof())
            for (size_t i = 0; i < 13; ++i) balance.Buckets[i] = q.FieldByName(BucketColumns[i]).AsCurrency();
        return balance;
    };

    // The month before, one month older; without it every bucket starts at 0.
    int previousKey = -1;
    TAgedBalance balance = readBalance(IncMonth(FPeriodStart, -1), previousKey).ShiftedOneMonth();

    // The month's header rows, read whole before the look-ups and links below use the connection.
    struct TRow
    {
        int Type;
        TDateTime Date;
        Currency Total, Amount;
        QString InvoiceNo, AdjustmentNo, Prepaid;
        bool HasInvoice, HasAdjustment, HasPrepaid;
        TValue InsurancePK;
        int AdmissionPK;
    };
    std::vector<TRow> rows;
    {
        TSQLQuery tx(conn);
        tx.SetSQL("SELECT * FROM TX WHERE PATIENTPK=:PK AND BILLINGPROVIDERPK=:BILLINGPROVIDERPK AND TRANSACTIONDATE>=:DATEFROM "
                  "AND TRANSACTIONDATE<:DATETO AND TX.LINETYPE=0 ORDER BY TRANSACTIONDATE");
        tx.ParamByName("PK").SetAsInteger(APatientPK);
        tx.ParamByName("BILLINGPROVIDERPK").SetAsInteger(ABillingProviderPK);
        tx.ParamByName("DATEFROM").SetAsDateTime(FPeriodStart);
        tx.ParamByName("DATETO").SetAsDateTime(IncMonth(FPeriodStart, 1));
        for (tx.Open(); !tx.Eof(); tx.Next()) {
            const TField &invoiceNo = tx.FieldByName("INVOICENO");
            const TField &adjustmentNo = tx.FieldByName("ADJUSTMENTNO");
            const TField &prepaid = tx.FieldByName("PREPAID");
            rows.push_back({tx.FieldByName("TRANSACTIONTYPE").AsInteger(), tx.FieldByName("TRANSACTIONDATE").AsDateTime(),
                            tx.FieldByName("TOTAL").AsCurrency(), RowAmount(tx), invoiceNo.AsString(), adjustmentNo.AsString(),
                            prepaid.AsString(), !invoiceNo.IsNull(), !adjustmentNo.IsNull(), !prepaid.IsNull(),
                            KeyOrNull(tx.FieldByName("INSURANCEPK")), tx.FieldByName("ADMISSIONPK").AsInteger()});
        }
    }
    for (const TRow &row : rows) {
        switch (row.Type) {
        case 0: case 3: case 4: case 7: {
            balance.Current() += row.Amount;
            if (!row.HasPrepaid) break;
            // The prepayment moves from the bucket it has been aging in to current, where it meets the charge.
            Currency total;
            int age = 0;
            ApplyPrepayment(row.Prepaid, row.InvoiceNo, row.Date, row.InsurancePK, row.AdmissionPK, total, age);
            if (Abs(total) > Cent) balance.At(age) -= total;
            balance.Current() += total;
            break;
        }
        case 1: case 2: case 5: case 6:
            if (!row.HasInvoice && !row.HasAdjustment) balance.Current() += row.Total;
            else if (!row.HasInvoice) balance.DecrementAgedBalance(row.Amount, GetAdjustmentAge(row.AdjustmentNo));
            else balance.DecrementAgedBalance(row.Amount, GetInvoiceAge(row.InvoiceNo));
            break;
        default:
            break;
        }
    }

    // The month's row, written again when the month is rolled again.
    int key = -1;
    readBalance(FPeriodStart, key);
    TParamValues values{{"PATIENTPK", APatientPK},
                        {"BILLINGPROVIDERPK", ABillingProviderPK},
                        {"PERIODSTARTDATE", DateTimeValue(FPeriodStart)}};
    QStringList columns{"PATIENTPK", "BILLINGPROVIDERPK", "PERIODSTARTDATE"};
    for (size_t i = 0; i < 13; ++i) {
        values.emplace_back(BucketColumns[i], balance.Buckets[i]);
        columns << BucketColumns[i];
    }
    if (key > 0) {
        QStringList sets;
        for (const QString &c : columns) sets << c + "=:" + c;
        values.emplace_back("PATIENTBALANCEPK", key);
        conn.ExecSQL("UPDATE PATIENTBALANCE SET " + sets.join(", ") + " WHERE PATIENTBALANCEPK=:PATIENTBALANCEPK", values);
    } else {
        // The key comes from the insert: the same keys the key service hands out, drawn inside the month's
        // transaction.
        conn.ExecSQL("INSERT INTO PATIENTBALANCE (" + columns.join(", ") + ") VALUES (:" + columns.join(", :") + ")", values);
    }
    ++FRowsWritten;
}

int TfmRollover::DocumentNumberAge(const QString &ANumberColumn, int ATransactionType, const QString &ANumber)
{
    TSQLQuery q(*MainConnection);
    q.SetSQL(QString("SELECT TRANSACTIONDATE FROM TX WHERE %1=:INVOICENO AND TRANSACTIONTYPE=%2 AND LINETYPE=0")
                 .arg(ANumberColumn)
                 .arg(ATransactionType));
    q.ParamByName("INVOICENO").SetAsString(ANumber);
    q.Open();
    // A number no document has reads as the day value 0, the oldest age.
    return DocumentAge(q.Eof() ? 0.0 : q.FieldByName("TRANSACTIONDATE").AsDateTime(), FPeriodStart);
}

int TfmRollover::GetInvoiceAge(const QString &AInvoiceNo) { return DocumentNumberAge("INVOICENO", 0, AInvoiceNo); }

int TfmRollover::GetAdjustmentAge(const QString &AAdjustmentNo) { return DocumentNumberAge("ADJUSTMENTNO", 4, AAdjustmentNo); }

bool TfmRollover::ApplyPrepayment(const QString &AReceiptNo, const QString &AInvoiceNo, TDateTime ADate,
                                  const TValue &AInsurancePK, int AAdmissionPK, Currency &ATotal, int &AAge)
{
    ATotal = Currency();
    AAge = 0;
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT TRANSACTIONPK, TRANSACTIONDATE, ADMISSIONPK, RECEIPTNO, INVOICENO, TOTAL, INSURANCEPK, INVOICED FROM TX "
             "WHERE RECEIPTNO=:RECEIPTNO AND TRANSACTIONTYPE=2 AND LINETYPE=0 AND TRANSACTIONDATE<=:TXDATE");
    q.ParamByName("RECEIPTNO").SetAsString(AReceiptNo);
    q.ParamByName("TXDATE").SetAsDateTime(ADate);
    q.Open();
    if (q.Eof()) return false;
    const int receipt = q.FieldByName("TRANSACTIONPK").AsInteger();
    const TDateTime receiptDate = q.FieldByName("TRANSACTIONDATE").AsDateTime();
    const Currency total = q.FieldByName("TOTAL").AsCurrency();
    q.Next();
    if (!q.Eof()) return false;
    q.Close();

    AAge = DocumentAge(receiptDate, FPeriodStart);
    ATotal = total;
    TParamValues values{{"INVOICENO", AInvoiceNo}, {"INSURANCEPK", AInsurancePK}, {"INVOICED", DateTimeValue(ADate)},
                        {"PK", receipt}};
    QString sql = "UPDATE TX SET INVOICENO=:INVOICENO, INSURANCEPK=:INSURANCEPK, INVOICED=:INVOICED";
    if (AAdmissionPK > 0) {
        sql += ", ADMISSIONPK=:ADMISSIONPK";
        values.emplace_back("ADMISSIONPK", AAdmissionPK);
    }
    MainConnection->ExecSQL(sql + " WHERE TRANSACTIONPK=:PK", values);
    return true;
}
