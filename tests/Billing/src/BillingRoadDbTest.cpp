// The billing program's main road on a freshly created demo installation, through the program's own windows and
// commands: the demo billing clerk signs in (no set-up first; on a server through the programs' login role), opens a
// patient's account, records an office visit with a charge, bills it, takes a receipt, makes the claim and prints it to
// PDF, prints the itemized bill to PDF, closes the month and runs the statements.

#include "BillingProgram.h"
#include "BillingTestHelpers.h"
#include "BillingWindowsScope.h"
#include "ClientDataSet.h"
#include "FakeLedgerprint.h"
#include "DBControls.h"
#include "Demo.h"
#include "Format.h"
#include "PasswordHash.h"
#include "ProgramLauncher.h"
#include "Preferences.h"
#include "ReportPreview.h"
#include "SQLQuery.h"
#include "Schema.h"
#include "StartupTestHelpers.h"
#include "TDBGrid.h"
#include "TDataServices.h"
#include "TRadioGroup.h"
#include "TdmMain.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "TfmBillingMain.h"
#include "TfmBillingProviders.h"
#include "TfmClaimTypes.h"
#include "TfmFilteredTransactions.h"
#include "TfmGetDate.h"
#include "TfmInventorySearchBasic.h"
#include "TfmInvoiceHeaderDetail.h"
#include "TfmItemizedBill.h"
#include "TfmLineitem.h"
#include "TfmLookUpDepartment.h"
#include "TfmOfficeAdmission.h"
#include "TfmPClaimHeader.h"
#include "TfmPatientLookUp.h"
#include "TfmPeriodSelect.h"
#include "TfmReceipt.h"
#include "TfmRollover.h"
#include "TfmStatements.h"
#include "TfmTransmissionDetail.h"
#include "TfmTransmissions.h"
#include "TInterchangeFile.h"
#include "TransmissionTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

class TBillingRoadDbTest : public testsupport::TDbTest
{
protected:
    void SetUp() override
    {
        TDbTest::SetUp();
        ResetStartupState();
        LoadDemoData(Conn());
        Conn().ExecSQL("UPDATE TBL_SYSTEMUSERS SET Password = :P", {{"P", HashPassword("demo-pass", 1000)}});
        // On a server the workstation signs in with the programs' login role, which cannot change the schema.
        TConnectionProfile station = Db().Profile();
        if (Engine() == TEngine::PostgreSQL) {
            FRole = QString("velmora_r%1").arg(QRandomGenerator::global()->bounded(1u << 30));
            SetUpLoginRole(Conn(), FRole, "clerk-station-pw");
            station.UserName = FRole;
            station.Password = "clerk-station-pw";
        }
        WriteMachineSettingsFor(station);
    }
    void TearDown() override
    {
        ResetStartupState();
        if (!FRole.isEmpty()) {   // roles belong to the whole server
            Conn().ExecSQL(QString("DROP OWNED BY \"%1\"").arg(FRole));
            Conn().ExecSQL(QString("DROP ROLE \"%1\"").arg(FRole));
        }
        TDbTest::TearDown();
    }
    QVariant Scalar(const QString &sql, const TParamValues &params = {}) { return Conn().ExecScalar(sql, params); }
    // Starts the program as the demo billing clerk, who picks the first department offered.
    static bool StartAsDemoClerk(TBillingProgram &AProgram)
    {
        AnswerLogin("billing", "demo-pass");
        testsupport::OnModal([](QDialog &d) {
            auto &departments = dynamic_cast<TfmLookUpDepartment &>(d);
            departments.btnOK->click();
            return departments.result();
        });
        return AProgram.Start({});
    }

    TBillingWindowsScope FSavedServices;
    QString FRole;
};

// The patient look-up's answer: the road's patient, found by last name.
int PickTheRoadsPatient(QDialog &d)
{
    auto &lookUp = dynamic_cast<TfmPatientLookUp &>(d);
    lookUp.rgSearch->SetItemIndex(1);
    lookUp.rgSearchClick();
    lookUp.ebLast->setText("Navarro");
    lookUp.LookUp();
    lookUp.btnOKClick();
    return lookUp.result();
}

// The text a component printed on the first page of the document; empty when it printed nothing.
QString Printed(const TReportDocument &doc, const QString &component)
{
    for (const TDrawOp &op : doc.Pages.at(0).Ops)
        if (op.Kind == TDrawKind::Text && op.Component == component) return op.Text;
    return {};
}

// The next print preview: its document is read, then saved as PDF to the path as the user would.
void OnPreviewSavedAs(const QString &path, const std::function<void(const TReportDocument &)> &read)
{
    testsupport::OnModal([=](QDialog &d) {
        auto &preview = dynamic_cast<TReportPreviewForm &>(d);
        read(*preview.Preview()->Document());
        testsupport::OnModal([=](QDialog &save) {
            dynamic_cast<QFileDialog &>(save).selectFile(path);
            return int(mrOk);
        });
        preview.Preview()->ExportPdf();
        return int(mrOk);
    });
}

} // namespace

TEST_F(TBillingRoadDbTest, VisitInvoiceReceiptClaimPrintAndStatementOnTheDemoInstallation)
{
    const QDate today = QDate::currentDate();
    const QDate visitDay(today.year(), today.month(), 1);
    const TDateTime visit = FromQDate(visitDay.addMonths(-1));   // in the demo's open month

    // Sign in as the demo billing clerk, pick the department, and find the patient for the account workspace.
    TBillingProgram program;
    ASSERT_TRUE(StartAsDemoClerk(program));
    TfmBillingMain &main = *program.MainWindow();
    if (!FRole.isEmpty()) EXPECT_EQ(MainConnection->ExecScalar("SELECT current_user").toString(), FRole);
    testsupport::OnModal(PickTheRoadsPatient);
    main.show();   // the look-up comes once the window is painted
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.MDIArea->subWindowList().isEmpty(); }, 10000));
    ASSERT_EQ(main.MDIArea->subWindowList().size(), 1);
    auto *account = dynamic_cast<TfmFilteredTransactions *>(main.MDIArea->subWindowList().first()->widget());
    ASSERT_NE(account, nullptr);
    ASSERT_EQ(account->cdsPatient->FieldByName("PATIENTPK").AsInteger(), 2);
    // Every invoice the ledger holds for the patient is listed, also those without a payer on their row.
    const auto listedInvoices = [&] {
        QStringList numbers;
        TClientDataSet &ds = *account->cdsInvoices;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("TRANSACTIONTYPE").AsInteger() == 0) numbers << ds.FieldByName("INVOICENO").AsString();
        numbers.sort();
        return numbers;
    };
    const auto ledgerInvoices = [&] {
        QStringList numbers;
        TSQLQuery q(Conn());
        q.SetSQL("SELECT INVOICENO FROM TX WHERE PATIENTPK=2 AND LINETYPE=0 AND TRANSACTIONTYPE=0");
        for (q.Open(); !q.Eof(); q.Next()) numbers << q.Fields(0).AsString();
        numbers.sort();
        return numbers;
    };
    EXPECT_FALSE(ledgerInvoices().isEmpty());
    EXPECT_EQ(listedInvoices(), ledgerInvoices());
    // The balance panel (the month before the period start) is what the grid's rows dated before the period
    // start still owe, and what the ledger holds up to then.
    const auto expectBalancesAgree = [&](const char *when) {
        SCOPED_TRACE(when);
        Currency panel, grid;
        TClientDataSet &b = *account->cdsPatientBalances;
        for (b.First(); !b.Eof(); b.Next())
            for (const char *f : {"BAL12M", "BAL6M", "BAL120", "BAL90", "BAL60", "BAL30", "BALCURRENT"})
                panel += b.FieldByName(f).AsCurrency();
        const TDateTime periodStart = program.Main()->PeriodStart();
        TClientDataSet &ds = *account->cdsInvoices;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("TRANSACTIONDATE").AsDateTime() < periodStart)
                grid += ds.FieldByName("TRANSACTIONTYPE").AsInteger() == 0 ? ds.FieldByName("Outstanding").AsCurrency()
                                                                            : ds.FieldByName("TOTAL").AsCurrency();
        const Currency ledger = Currency::FromDouble(
            Scalar("SELECT Coalesce(SUM(TOTAL + Coalesce(TAX, 0) + Coalesce(DISCOUNTAMOUNT, 0)), 0) FROM TX "
                   "WHERE PATIENTPK=2 AND LINETYPE=0 AND TRANSACTIONDATE < :D",
                   {{"D", DateTimeValue(periodStart)}})
                .toDouble());
        EXPECT_EQ(FormatCurr("0.00", panel), FormatCurr("0.00", ledger));
        EXPECT_EQ(FormatCurr("0.00", grid), FormatCurr("0.00", ledger));
        return ledger;
    };
    expectBalancesAgree("before the rollover");

    // Statement Run: provider 1 and the month the dialog offers (the one before the period start).
    const auto runStatements = [&](TDateTime AMonth, const std::function<void(TfmStatements &)> &AInspect) {
        testsupport::OnModal([](QDialog &d) {
            auto &providers = dynamic_cast<TfmBillingProviders &>(d);
            EXPECT_TRUE(providers.cdsLookUp->Locate("BILLINGPROVIDERPK", TValue(1)));
            providers.btnOKClick();
            return providers.result();
        });
        testsupport::OnModal([=](QDialog &d) {
            auto &period = dynamic_cast<TfmStatementPeriodSelect &>(d);
            period.btnOKClick();
            EXPECT_EQ(period.FPeriodStart, AMonth);
            return period.result();
        });
        testsupport::OnModal([&](QDialog &d) {
            AInspect(dynamic_cast<TfmStatements &>(d));
            return int(mrOk);
        });
        main.miStatementRun->trigger();
    };
    // Before any rollover the closed month's run lists every patient who owed then, each with an address, and
    // what each line owes adds up to the patient's ageing and to the ledger at the month's end.
    const TDateTime closedMonth = FromQDate(visitDay.addMonths(-2));
    int closedPatients = 0;
    runStatements(closedMonth, [&](TfmStatements &run) {
        std::map<int, Currency> owedBy, ageingOf;
        TClientDataSet &s = *run.cdsStatements;
        for (s.First(); !s.Eof(); s.Next()) {
            const int patient = s.FieldByName("PATIENTPK").AsInteger();
            EXPECT_FALSE(s.FieldByName("PATADDRESS").AsString().isEmpty()) << patient;
            owedBy[patient] += s.FieldByName("AMOUNTOWED").AsCurrency();
            Currency ageing;
            for (const char *f : {"BALANCECURRENT", "BALANCE30DAY", "BALANCE60DAY", "BALANCE90DAY", "BALANCE120DAY"})
                ageing += s.FieldByName(f).AsCurrency();
            ageingOf[patient] = ageing;
        }
        closedPatients = int(owedBy.size());
        const TDateTime cutOff = FromQDate(visitDay.addMonths(-1));
        for (const auto &[patient, owedThen] : owedBy) {
            const double ledger =
                Scalar("SELECT Coalesce(SUM(TOTAL + Coalesce(TAX, 0) + Coalesce(DISCOUNTAMOUNT, 0)), 0) FROM TX "
                       "WHERE PATIENTPK=:P AND BILLINGPROVIDERPK=1 AND LINETYPE=0 AND TRANSACTIONDATE < :D",
                       {{"P", patient}, {"D", DateTimeValue(cutOff)}})
                    .toDouble();
            EXPECT_EQ(FormatCurr("0.00", owedThen), FormatCurr("0.00", Currency::FromDouble(ledger))) << patient;
            EXPECT_EQ(FormatCurr("0.00", ageingOf[patient]), FormatCurr("0.00", owedThen)) << patient;
        }
    });
    EXPECT_GT(closedPatients, 0);

    // New > Office Visit: the visit, saved, then its charge through "New", the code search and the charge line.
    int admission = -1;
    testsupport::OnModal([&](QDialog &d) {
        auto &office = dynamic_cast<TfmOfficeAdmission &>(d);
        TClientDataSet &a = *office.cdsAdmission;
        a.FieldByName("ADMITDATE").SetAsDateTime(visit);
        a.FieldByName("PROVIDERPK").SetAsInteger(1);
        a.FieldByName("INSURANCEHISTORYPK").SetAsInteger(3);
        a.FieldByName("LOCATIONPK").SetAsInteger(2);
        a.FieldByName("CODESETPK").SetAsInteger(17);   // I10
        const int claimType = office.lcbInvoiceType->findText("CLAIM");
        EXPECT_GE(claimType, 0);
        office.lcbInvoiceType->setCurrentIndex(claimType);
        emit office.lcbInvoiceType->activated(claimType);   // as the user picks it
        office.SetPrimaryProcedure(8);                  // G0121
        testsupport::Answer(mrYes);                     // "Apply Updates?"
        office.btnSaveAdmission->click();
        admission = office.AdmissionPK();
        testsupport::OnModal([](QDialog &s) {
            auto &search = dynamic_cast<TfmInventorySearchBasic &>(s);
            search.rbCode->setChecked(true);
            search.ebSearch->setText("G0121");
            search.SelectCurrent();
            return search.result();
        });
        testsupport::OnModal([](QDialog &l) {
            auto &line = dynamic_cast<TfmServiceItem &>(l);
            testsupport::Answer(mrYes);   // "Total Charge $1,150.00 Apply Updates?"
            line.btnOK->click();
            return line.result();
        });
        office.btnNew->click();
        office.btnCancel->click();
        return office.result();
    });
    account->miOfficeVisit->trigger();
    ASSERT_GT(admission, 0);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SERVICEEVENT WHERE ADMISSIONPK=:A AND CODESETPK=8", {{"A", admission}}).toInt(), 1);
    ASSERT_TRUE(account->cdsAdmissions->Locate("ADMISSIONPK", TValue(admission)));

    // New > Invoice > Claim Invoice: the visit's charge becomes the invoice's line; the billing provider, invoice
    // type and physician group come from the visit.
    testsupport::OnModal([](QDialog &d) {
        auto &invoice = dynamic_cast<TfmInvoiceHeaderDetail &>(d);
        EXPECT_EQ(invoice.cdsLines->RecordCount(), 1);
        EXPECT_EQ(invoice.cdsHeader->FieldByName("BILLINGPROVIDERPK").AsInteger(), 1);
        EXPECT_EQ(invoice.cdsHeader->FieldByName("PHYSICIANGROUPPK").AsInteger(), 750);
        EXPECT_EQ(invoice.cdsHeader->FieldByName("INVOICETYPEPK").AsInteger(), 1);
        EXPECT_EQ(invoice.ebdbInvoiceTotal->text(), "1,150.00");   // as the line grid shows it
        testsupport::Answer(mrYes);
        invoice.btnOK->click();
        return invoice.result();
    });
    account->miClaimInvoice->trigger();
    const QString invoiceNo = Scalar("SELECT INVOICENO FROM TX WHERE ADMISSIONPK=:A AND LINETYPE=0", {{"A", admission}}).toString();
    ASSERT_FALSE(invoiceNo.isEmpty()) << testsupport::ShownTexts().join("|").toStdString();
    EXPECT_EQ(Scalar("SELECT ADDEDBY FROM TX WHERE INVOICENO=:I AND LINETYPE=0", {{"I", invoiceNo}}).toString(), "BILLING");
    EXPECT_EQ(Scalar("SELECT SUM(TOTAL) FROM TX WHERE INVOICENO=:I AND LINETYPE=0", {{"I", invoiceNo}}).toDouble(), 1150.0);

    // New > Receipt on the invoice: $30.00 by cheque, on the visit's day, into the operating account.
    ASSERT_TRUE(account->cdsInvoices->Locate("INVOICENO", TValue(invoiceNo)));
    testsupport::OnModal([&](QDialog &d) {
        auto &receipt = dynamic_cast<TfmReceipt &>(d);
        TClientDataSet &r = *receipt.cdsRecord;
        r.FieldByName("TRANSACTIONDATE").SetAsDateTime(visit);
        QTest::keyClicks(receipt.ebdbTotal, "30.00");
        receipt.ebdbTotalExit();
        r.FieldByName("DEPOSITTOPK").SetAsInteger(750);
        r.FieldByName("CHEQUENO").SetAsString("4417");
        testsupport::Answer(mrYes);
        receipt.btnOK->click();
        return receipt.result();
    });
    account->miReceipt->trigger();
    EXPECT_EQ(Scalar("SELECT SUM(TOTAL) FROM TX WHERE INVOICENO=:I AND TRANSACTIONTYPE=2", {{"I", invoiceNo}}).toDouble(),
              -30.0);
    // The receipt's number shows as the invoice's does: without the zeros it is stored with.
    ASSERT_TRUE(account->cdsInvoices->Locate("INVOICENO", TValue(invoiceNo)));
    ASSERT_TRUE(account->cdsReceipts->Locate("INVOICENO", TValue(invoiceNo)));
    const TField &receiptNo = account->cdsReceipts->FieldByName("TRANSACTIONNO");
    EXPECT_EQ(receiptNo.DisplayText(), QString::number(receiptNo.AsString().toLongLong()));

    // New > Claim: the professional claim of the invoice; the invoice now counts it.
    ASSERT_TRUE(account->cdsInvoices->Locate("INVOICENO", TValue(invoiceNo)));
    testsupport::OnModal([](QDialog &d) {
        auto &claim = dynamic_cast<TfmPClaimHeader &>(d);
        testsupport::Answer(mrYes);
        claim.btnOKClick();
        return claim.result();
    });
    account->miNewClaim->trigger();
    const int claim = Scalar("SELECT PCLAIMPK FROM PCLAIM, TX WHERE PCLAIM.TRANSACTIONPK=TX.TRANSACTIONPK "
                             "AND TX.INVOICENO=:I AND TX.LINETYPE=0", {{"I", invoiceNo}}).toInt();
    ASSERT_GT(claim, 0) << testsupport::ShownTexts().join("|").toStdString();
    ASSERT_TRUE(account->cdsInvoices->Locate("INVOICENO", TValue(invoiceNo)));
    EXPECT_EQ(account->cdsInvoices->FieldByName("ClaimCount").AsInteger(), 1);

    // Print: submitted today, on the demo CMS-1500, saved as PDF from the preview. Box 1 marks the patient's
    // group plan; the claim is stamped as sent only now that it printed.
    ASSERT_TRUE(account->cdsPClaim->Locate("PCLAIMPK", TValue(claim)));
    const QString pdf = QDir(testsupport::TempDir()).filePath("claim.pdf");
    QString box1Group, box1Medicare, patientName, procedure, birthDate, subscriberBirth, subscriberStreet;
    testsupport::OnModal([](QDialog &d) {
        auto &date = dynamic_cast<TfmGetDate &>(d);
        date.btnOK->click();
        return date.result();
    });
    testsupport::OnModal([](QDialog &d) {
        auto &types = dynamic_cast<TfmClaimTypes &>(d);
        EXPECT_EQ(types.cdsTemplates->FieldByName("DESCRIPT").AsString(), "CMS-1500");
        types.btnOKClick();
        return types.result();
    });
    OnPreviewSavedAs(pdf, [&](const TReportDocument &doc) {
        box1Group = Printed(doc, "dbTypeGRP");
        box1Medicare = Printed(doc, "dbTypeMedicare");
        patientName = Printed(doc, "dbPatientName");
        procedure = Printed(doc, "dbProcCode");
        birthDate = Printed(doc, "dbBirthDate");
        subscriberBirth = Printed(doc, "dbSubscriberDOB");
        subscriberStreet = Printed(doc, "dbSubscriberAddress");
    });
    account->miPrintClaim->trigger();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(box1Group, "X");
    EXPECT_EQ(box1Medicare, "");
    EXPECT_TRUE(patientName.startsWith("Navarro")) << patientName.toStdString();
    EXPECT_EQ(procedure, "G0121");
    const QString born = QDate(today.year() - 51, 7, 2).toString("MM dd yyyy");   // the demo patient's birthday
    EXPECT_EQ(birthDate, born);
    EXPECT_EQ(subscriberBirth, born);
    EXPECT_EQ(subscriberStreet, "845 Lake Shore Drive");
    EXPECT_EQ(Scalar("SELECT PROCEDUREID FROM SERVICEPCLAIM WHERE PCLAIMPK=:K", {{"K", claim}}).toString(), "HC:G0121");
    EXPECT_EQ(DateOf(Scalar("SELECT SUBMITDATE FROM PCLAIM WHERE PCLAIMPK=:K", {{"K", claim}}).toDouble()), Date());

    // Print on the invoice: the itemized bill with the payments received, from the demo's template, saved as PDF.
    ASSERT_TRUE(account->cdsInvoices->Locate("INVOICENO", TValue(invoiceNo)));
    const QString billPdf = QDir(testsupport::TempDir()).filePath("bill.pdf");
    QString billPatient, billCode, billTotal, billPaid, billDue;
    testsupport::OnModal([](QDialog &d) {
        auto &type = dynamic_cast<TfmItemizedBilllType &>(d);
        type.rbShowInsurancePaid->setChecked(true);
        type.btnOKClick();
        return type.result();
    });
    OnPreviewSavedAs(billPdf, [&](const TReportDocument &doc) {
        billPatient = Printed(doc, "dbPatientName");
        billCode = Printed(doc, "dbCodeDisplay");
        billTotal = Printed(doc, "dbInvoiceTotal");
        billPaid = Printed(doc, "dbReceiptTotal");
        billDue = Printed(doc, "dbBalanceDue");
    });
    account->btnPrint->click();
    EXPECT_GT(QFileInfo(billPdf).size(), 0);
    EXPECT_TRUE(billPatient.startsWith("Navarro, Luis")) << billPatient.toStdString();
    EXPECT_EQ(billCode, "G0121");
    EXPECT_EQ(billTotal, "1,150.00");
    EXPECT_EQ(billPaid, "-30.00");
    EXPECT_EQ(billDue, "1,120.00");

    // File > Rollover closes last month; the statement run of that month lists the patient owing $1,120.00.
    testsupport::OnModal([](QDialog &d) {
        auto &rollover = dynamic_cast<TfmRollover &>(d);
        testsupport::Answer(mrOk);
        rollover.btnStartClick();
        return rollover.result();
    });
    main.Rollover1->trigger();
    EXPECT_EQ(program.Main()->PeriodStart(), FromQDate(visitDay));
    EXPECT_EQ(FormatCurr("0.00", expectBalancesAgree("after the rollover")), "1120.00");
    // The demo's own invoices of the patient fall into last month only in a month's first days: the visit's line
    // is told by its date, and the balance is what all of the patient's lines owe.
    QString visitLine;
    Currency owed, balance;
    int patientLines = 0;
    std::unique_ptr<TFakeLedgerprint> fake;
    runStatements(visit, [&](TfmStatements &run) {
        TClientDataSet &s = *run.cdsStatements;
        for (s.First(); !s.Eof(); s.Next()) {
            if (s.FieldByName("PATIENTPK").AsInteger() != 2) continue;
            ++patientLines;
            owed += s.FieldByName("AMOUNTOWED").AsCurrency();
            balance = s.FieldByName("BALANCECURRENT").AsCurrency();
            if (DateOf(s.FieldByName("DATEOFSERVICE").AsDateTime()) == visit)
                visitLine = s.FieldByName("PATNAME").AsString() + "|" + s.FieldByName("SERVICES").AsString() + "|"
                            + FormatCurr("0.00", s.FieldByName("AMOUNTOWED").AsCurrency());
        }
        // Print before Save: the run is saved first (only stored lines print), then handed to the billing
        // reports library (a stand-in here: the library's own dialogs are its tests' matter).
        run.FReportsFolder = testsupport::TempDir() + "/program";
        fake = std::make_unique<TFakeLedgerprint>(run.FReportsFolder);
        testsupport::Answer(mrYes);
        run.btnPrint->click();
        EXPECT_FALSE(run.btnSave->isEnabled());
    });
    EXPECT_EQ(visitLine, "Navarro, Luis|Office Visit|1120.00");
    EXPECT_EQ(balance, owed);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PATIENTSTATEMENT WHERE PATIENTPK=2").toInt(), patientLines);
    EXPECT_TRUE(fake->Log().contains("GetPatientStatements(0,-1,false)")) << fake->Log().toStdString();
    // The stored statement is the patient's letter: the address it goes to and the ageing the ledger holds.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PATIENTSTATEMENT WHERE PATIENTPK=2 AND PATADDRESS='845 Lake Shore Drive' "
                     "AND PATCITY IS NOT NULL AND BALANCECURRENT=:B", {{"B", balance.ToDouble()}}).toInt(),
              patientLines);

    // 837 Transmissions > New, the demo's institutional unit picked: the window starts with the unit's billing
    // provider, version, usage and acknowledgement, and builds the demo's hospital claim into a file the
    // implementation guide accepts.
    testsupport::OnModal([&](QDialog &d) {
        auto &list = dynamic_cast<TfmTransmissions &>(d);
        if (list.cbdbReceiver->currentIndex() < 0) list.cbdbReceiver->setCurrentIndex(0);
        testsupport::OnModal([&](QDialog &dd) {
            auto &detail = dynamic_cast<TfmTransmissionDetail &>(dd);
            TClientDataSet &t = *detail.cdsTransmission;
            t.FieldByName("RECEIVERUNITPK").SetAsInteger(2);   // as the receiver list sets it
            EXPECT_TRUE(detail.rbInstitutional->isChecked());
            EXPECT_EQ(detail.cbdbBillingProvider->currentData().toInt(), 1);
            EXPECT_EQ(t.FieldByName("VERSIONCODE").AsString(), "005010X223A2");
            EXPECT_EQ(t.FieldByName("ISAVERSION").AsString(), "00501");
            EXPECT_EQ(t.FieldByName("USAGE").AsString(), "T");
            EXPECT_EQ(t.FieldByName("ACKREQUESTED").AsString(), "1");
            testsupport::Answer(mrYes);   // "Apply Updates?"
            detail.btnOK->click();
            return detail.result();
        });
        list.btnNew->click();
        return int(mrCancel);
    });
    main.mi837Transmission->trigger();
    const int transmission = Scalar("SELECT MAX(TRANSMISSIONPK) FROM TRANSMISSION WHERE RECEIVERUNITPK=2").toInt();
    ASSERT_GT(transmission, 0) << testsupport::ShownTexts().join("|").toStdString();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PCLAIMTRANSMISSION WHERE TRANSMISSIONPK=:T AND PCLAIMPK=701",
                     {{"T", transmission}}).toInt(), 1);
    const QByteArray file = transmissiontest::KeepFile("road-institutional", ReadTransmission(Conn(), transmission));
    const QStringList isa = QString::fromLatin1(file).section('~', 0, 0).split('*');
    ASSERT_EQ(isa.size(), 17);
    EXPECT_EQ(isa.at(14), "1");   // acknowledgement requested
    EXPECT_EQ(isa.at(15), "T");   // test data

    // Ctrl+X in a grid of the account leaves the program running.
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto *grid = account->findChild<TDBGrid *>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.MDIArea->subWindowList().size(), 1);
}

// Every command of the main window answers: it opens a window or a dialog, shows a message, or is disabled.
TEST_F(TBillingRoadDbTest, EveryCommandOfTheDemoBillingClerkAnswers)
{
    QString started;
    SetProgramStarter([&](const TProgramLaunch &ALaunch) {
        started = QFileInfo(ALaunch.Program).fileName();
        return true;
    });
    TBillingProgram program;
    ASSERT_TRUE(StartAsDemoClerk(program));
    TfmBillingMain &main = *program.MainWindow();
    bool askedForPatient = false;
    // The workspace's patient look-up, once the window is painted: a patient's account is open as a clerk works.
    testsupport::OnModal([&](QDialog &d) {
        askedForPatient = true;
        return PickTheRoadsPatient(d);
    });
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return askedForPatient; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.MDIArea->subWindowList().isEmpty(); }, 10000));
    // The account's commands and invoice panel are in reach on a 1280-pixel screen without scrolling sideways;
    // here, on a smaller screen, the workspace scrolls what it cannot show.
    {
        QWidget *account = main.MDIArea->subWindowList().constFirst()->widget();
        const auto *scrolled = account->findChild<QScrollArea *>("sbBody");
        const QWidget &body = scrolled ? *scrolled->widget() : *account;
        EXPECT_LE(body.minimumSizeHint().width(), 1280 - (main.width() - main.MDIArea->viewport()->width()));
        if (!scrolled) EXPECT_LE(account->minimumSizeHint().height(), main.MDIArea->viewport()->height());
    }
    const auto answers = testsupport::TriggerEveryAction(main, [&] {
        return started.isEmpty() ? QString() : "starts " + std::exchange(started, QString());
    });
    SetProgramStarter(nullptr);
    testsupport::ExpectEveryActionAnswers(answers);
}
