#include "ReportProcedures.h"

#include "DbError.h"
#include "Dialect.h"
#include "LedgerSql.h"
#include "SQLConnection.h"
#include "TDateTime.h"

#include <functional>
#include <map>

namespace {

// The first (MIN) or latest (MAX) date over the invoice's header rows of its billing provider dated before :END that
// meet ACond (a condition on the row alias LB).
QString DateOver(const QString &AAggregate, const QString &ACond)
{
    return QString("(SELECT %1(LB.TRANSACTIONDATE) FROM TX LB WHERE LB.INVOICENO = I.INVOICENO AND LB.LINETYPE = 0 "
                   "AND LB.BILLINGPROVIDERPK = I.BILLINGPROVIDERPK AND LB.TRANSACTIONDATE < :END%2)")
        .arg(AAggregate, ACond.isEmpty() ? QString() : " AND " + ACond);
}
QString LastDate(const QString &ACond) { return DateOver("MAX", ACond); }
// The sum of the amounts of the invoice's rows dated before :END that meet ACond, exact in ten-thousandths (a
// prepayment not yet applied at :END is a credit of its own), and to the cent.
QString SumOverRaw(const QString &ACond) { return ledgersql::BalanceRaw("I", ":END", ACond); }
QString SumOver(const QString &ACond) { return ledgersql::Cents(SumOverRaw(ACond)); }
QString Physician(const TDialect &d)
{
    return "CASE WHEN P.PROVIDERPK IS NULL THEN 'No Physician' ELSE " +
           d.Concat({"COALESCE(P.LASTORGNAME, '')", "', '", "COALESCE(P.FNAME, '')"}) + " END";
}
const QString OpenThreshold = ledgersql::RawLiteral(Currency::FromRaw(90));

const char *const PatientReceipt = "LB.TRANSACTIONTYPE = 2 AND LB.RECEIPTTYPE = 'P'";
const char *const PayerReceipt = "LB.TRANSACTIONTYPE = 2 AND LB.RECEIPTTYPE = 'I'";
const char *const OtherReceipt = "LB.TRANSACTIONTYPE = 2 AND (LB.RECEIPTTYPE IS NULL OR LB.RECEIPTTYPE NOT IN ('P', 'I'))";
const char *const Adjustment = "LB.TRANSACTIONTYPE IN (1, 3, 4, 5, 6, 7)";

// "Current" to "120+ Days" by the month boundaries from the invoice date to :END.
QString AgeBucket(const TDialect &d)
{
    const QString m = d.MonthsBetween("I.TRANSACTIONDATE", ":END");
    return QString("CASE WHEN %1 <= 1 THEN 'Current' WHEN %1 = 2 THEN '30 Days' WHEN %1 = 3 THEN '60 Days' "
                   "WHEN %1 = 4 THEN '90 Days' ELSE '120+ Days' END")
        .arg(m);
}

// One row per invoice (header row I of type 0) meeting AWhere, with what was invoiced, paid by patient, payer and
// others, adjusted, and what is still owed as of :END. The columns every activity procedure chooses from.
QString InvoiceActivity(const TDialect &d, const QString &AWhere)
{
    const QString payerFirst = DateOver("MIN", PayerReceipt);
    const QStringList c{
        Physician(d) + " AS Physician",
        "I.TRANSACTIONDATE AS TransactionDate",
        d.TextToInt("I.INVOICENO") + " AS InvoiceNo",
        d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}) + " AS Patient",
        "C.CODEID AS ProcedureCode",
        "C.SHORTDESC AS ProcedureDesc",
        "A.ADMITDATE AS ProcedureDate",
        ledgersql::Cents(ledgersql::AmountRaw("I")) + " AS InvoicedAmount",
        SumOver(PatientReceipt) + " AS PatientPayment",
        LastDate(PatientReceipt) + " AS PatientPaymentDate",
        SumOver(OtherReceipt) + " AS OtherPayment",
        LastDate(OtherReceipt) + " AS OtherPaymentDate",
        ledgersql::PayerOrPatient("INSURANCE.DESCRIPT") + " AS Payer",
        SumOver(PayerReceipt) + " AS PayerPayment",
        payerFirst + " AS PayerPaymentDate",
        d.DaysBetween("I.TRANSACTIONDATE", payerFirst) + " AS PayerPaymentDays",
        d.MonthsBetween("I.TRANSACTIONDATE", payerFirst) + " AS Months",
        SumOver("LB.TRANSACTIONTYPE = 2") + " AS TotalReceipted",
        SumOver(Adjustment) + " AS Adjustments",
        LastDate(Adjustment) + " AS AdjustmentDate",
        SumOver("") + " AS TotalOutstanding",
        SumOverRaw("") + " AS OutstandingRaw",
        AgeBucket(d) + " AS Age",
        "I.PROVIDERPK AS InvoiceProviderPK",
        "A.PROVIDERPK AS PhysicianPK"};
    return "SELECT " + c.join(", ") +
           " FROM TX I JOIN PATIENT ON PATIENT.PATIENTPK = I.PATIENTPK "
           "LEFT JOIN ADMISSION A ON A.ADMISSIONPK = I.ADMISSIONPK "
           "LEFT JOIN PROVIDER P ON P.PROVIDERPK = A.PROVIDERPK "
           "LEFT JOIN CODESET C ON C.CODESETPK = A.PRINCIPALPROCEDUREPK "
           "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = I.INSURANCEPK "
           "WHERE I.LINETYPE = 0 AND I.TRANSACTIONTYPE = 0 AND " + AWhere;
}

QString Rate(const QString &APaid)
{
    return QString("CASE WHEN InvoicedAmount <> 0 THEN ROUND(CAST(ABS(%1) * 100.0 / InvoicedAmount AS NUMERIC), 2) END").arg(APaid);
}

// AccountsReceivable(@PeriodStart, @BillingProviderPK, @Days): the open invoices of the billing provider dated at
// least @Days days before the period start (today when the practice has none), with their balance as of it,
// what patient, payer and others paid, the patient's contact and employer, and the payer's.
TReportStatement AccountsReceivable(const TDialect &d, const std::vector<TValue> &a)
{
    TDateTime asOf = a[0].IsNull() ? -1 : a[0].Data.toDouble();
    if (asOf <= 0) asOf = Date() + 1;
    const int days = a[2].Data.toInt();
    const QString end = ":END";
    // A receipt or prepayment not applied at :END: a credit of its patient, with its own amount.
    const QString credit = ledgersql::UnappliedCredit("I", ":END");
    const QStringList c{
        "I.TRANSACTIONDATE AS InvoiceDate", ledgersql::Cents(ledgersql::AmountRaw("I")) + " AS InvoiceTotal",
        SumOver("LB.TRANSACTIONTYPE = 1") + " AS Credits", SumOver(PatientReceipt) + " AS PatientReceipts",
        SumOver(PayerReceipt) + " AS PayerReceipts", SumOver(OtherReceipt) + " AS OtherReceipts",
        SumOver("LB.TRANSACTIONTYPE = 5") + " AS WriteOffs", SumOver("LB.TRANSACTIONTYPE IN (4, 6, 7)") + " AS Adjustments",
        SumOver("LB.TRANSACTIONTYPE = 3") + " AS Payments",
        "CASE WHEN " + credit + " THEN " + ledgersql::Cents(ledgersql::AmountRaw("I")) + " ELSE " + SumOver("") + " END AS Outstanding",
        "PATIENT.PATIENTID AS PatientID", "PATIENT.LNAME AS PatientLast", "PATIENT.FNAME AS PatientFirst",
        "PATIENT.SSN AS SocialSecurity", "PATIENT.PHONEHM AS HomePhone", "PATIENT.PHONEWK AS WorkPhone",
        "PATIENT.PHONEMBL AS MobilePhone", d.DateText101("PATIENT.DOB") + " AS DOB", "PATIENT.EMPLOYER AS EmployerName",
        "PATIENT.EMPLOYERADD AS EmployerAddress", "PATIENT.EMPLOYERCITY AS EmployerCity", "PATIENT.EMPLOYERSTATE AS EmployerState",
        "PATIENT.EMPLOYERZIP AS EmployerZip", ledgersql::PayerOrPatient("INSURANCE.DESCRIPT") + " AS Payer", "INSURANCE.BILLINGCITY AS PayerCity",
        "INSURANCE.BILLINGSTATE AS PayerState",
        "CASE WHEN A.ADMISSIONPK IS NULL THEN '' ELSE " + d.Concat({"COALESCE(P.LASTORGNAME, '')", "', '", "COALESCE(P.FNAME, '')"}) +
            " END AS Provider",
        "COALESCE(INVOICETYPE.DESCRIPT, '') AS InvoiceType", "COALESCE(P.PA, '') AS PA",
        "CASE WHEN L.FACILITYCODE = '21' AND A.ADMITTYPE = 0 THEN 'Surgery' WHEN L.FACILITYCODE = '11' AND A.ADMITTYPE = 0 "
        "THEN 'Office Visit' WHEN L.FACILITYCODE = '21' AND A.ADMITTYPE = 1 THEN 'FacilityCharges' ELSE '' END AS ServiceType",
        d.DaysBetween("I.TRANSACTIONDATE", end) + " AS Days", "PATIENT.ADD1 AS PatientAddress1", "PATIENT.ADD2 AS PatientAddress2",
        "PATIENT.CITY AS PatientCity", "PATIENT.STATE AS PatientState", "PATIENT.POSTCODE AS PatientZip",
        "PATIENT.COUNTRY AS PatientCountry", d.DateText101("A.ADMITDATE") + " AS SurgeryDate",
        "INSURANCE.BILLINGCONTACT AS PayerContact"};
    const QString sql = "SELECT " + c.join(", ") +
                        " FROM TX I JOIN PATIENT ON PATIENT.PATIENTPK = I.PATIENTPK "
                        "LEFT JOIN ADMISSION A ON A.ADMISSIONPK = I.ADMISSIONPK "
                        "LEFT JOIN PROVIDER P ON P.PROVIDERPK = A.PROVIDERPK "
                        "LEFT JOIN LOCATION L ON L.LOCATIONPK = A.LOCATIONPK "
                        "LEFT JOIN INVOICETYPE ON INVOICETYPE.INVOICETYPEPK = I.INVOICETYPEPK "
                        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = I.INSURANCEPK "
                        "WHERE I.LINETYPE = 0 AND I.BILLINGPROVIDERPK = :BP AND I.TRANSACTIONDATE < :CUTOFF "
                        "AND ((I.TRANSACTIONTYPE = 0 AND ABS(" + SumOverRaw("") + ") > " + OpenThreshold + ") OR " + credit + ") "
                        "ORDER BY PATIENT.LNAME, PATIENT.FNAME, I.TRANSACTIONDATE";
    return {sql, {{"BP", a[1]}, {"END", DateTimeValue(DateOf(asOf))}, {"CUTOFF", DateTimeValue(DateOf(asOf) - days)}}};
}

// OutstandingClaims(@Filter, @BillingProviderPK, @PayerPK, @OrderBy, @InvoiceTypePK, @PeriodStart): the submitted,
// unvoided claims of the billing provider whose invoice still owes, of one payer (0: all) and invoice type (0: all),
// submitted before @PeriodStart when given.
TReportStatement OutstandingClaims(const TDialect &d, const std::vector<TValue> &a)
{
    TParamValues p{{"BP", a[1]}, {"PAYER", a[2]}, {"INVTYPE", a[4]}, {"END", DateTimeValue(Date() + 1)}};
    QString where = "I.LINETYPE = 0 AND I.TRANSACTIONTYPE = 0 AND I.BILLINGPROVIDERPK = :BP AND COALESCE(PCLAIM.VOIDED, 'F') <> 'T' "
                    "AND PCLAIM.SUBMITDATE IS NOT NULL AND (:PAYER <= 0 OR INSURANCE.INSURANCEPK = :PAYER) "
                    "AND (:INVTYPE <= 0 OR I.INVOICETYPEPK = :INVTYPE) AND ABS(" + SumOverRaw("") + ") > " + OpenThreshold;
    if (!a[5].IsNull()) {
        where += " AND PCLAIM.SUBMITDATE < :PSTART";
        p.push_back({"PSTART", a[5]});
    }
    const QStringList c{
        "INSURANCE.DESCRIPT AS Payer", "PCLAIM.CLAIMID AS ClaimID", "PCLAIM.CLAIMAMOUNT AS Claimed", "PCLAIM.REMITTED AS Remitted",
        "PCLAIM.WRITEOFF AS WriteOff", SumOver("") + " AS Outstanding", "PCLAIM.SUBMITDATE AS Submitted",
        "A.ADMITDATE AS ProcedureDate", d.DaysBetween("PCLAIM.SUBMITDATE", ":END") + " AS Age",
        "INSURANCEHISTORY.PATIENTNO AS PatientNo", d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"}) + " AS Patient",
        "PATIENT.DOB AS PatientDOB", "CAST(NULL AS VARCHAR(9)) AS PatientSSN", "PATIENT.ADD1 AS PatientADD1",
        "PATIENT.ADD2 AS PatientADD2", "PATIENT.CITY AS PatientCity", "PATIENT.STATE AS PatientState",
        "PATIENT.POSTCODE AS PatientZip", "C.CODEID AS ProcedureCode", "C.SHORTDESC AS ProcedureDesc",
        Physician(d) + " AS Physician",
        "P.BSNUMBER AS PhysicianBSNo", "P.NPI AS PhysicianNPI", "I.TRANSNOTE AS LastNote", "I.LASTUPDATEDBY AS LastNoteBy",
        "INVOICETYPE.CODE AS InvoiceType"};
    const QString sql = "SELECT " + c.join(", ") +
                        " FROM TX I JOIN PCLAIM ON PCLAIM.TRANSACTIONPK = I.TRANSACTIONPK "
                        "JOIN PATIENT ON PATIENT.PATIENTPK = I.PATIENTPK "
                        "LEFT JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = PCLAIM.INSURANCEPLANPK "
                        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK "
                        "LEFT JOIN ADMISSION A ON A.ADMISSIONPK = I.ADMISSIONPK "
                        "LEFT JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = A.INSURANCEHISTORYPK "
                        "LEFT JOIN PROVIDER P ON P.PROVIDERPK = A.PROVIDERPK "
                        "LEFT JOIN CODESET C ON C.CODESETPK = A.PRINCIPALPROCEDUREPK "
                        "LEFT JOIN INVOICETYPE ON INVOICETYPE.INVOICETYPEPK = I.INVOICETYPEPK "
                        "WHERE " + where + " ORDER BY INSURANCE.DESCRIPT, PATIENT.LNAME, PATIENT.FNAME, PCLAIM.SUBMITDATE";
    return {sql, p};
}

// PhysicianAR(@BillingProviderPK, @PhysicianPK, @From, @End): the invoices of the billing provider dated in the
// range for one physician (the admission's provider), or for all with a negative key (Physician first), with what
// each party paid, the adjustments, the balance as of @End and its age.
TReportStatement PhysicianAR(const TDialect &d, const std::vector<TValue> &a)
{
    const bool all = a[1].Data.toInt() < 0;
    const QString cols = QString(all ? "Physician, " : "") +
                         "TransactionDate, InvoiceNo, Patient, ProcedureCode, ProcedureDesc, ProcedureDate, InvoicedAmount, "
                         "PatientPayment, PatientPaymentDate, OtherPayment, OtherPaymentDate, Payer, PayerPayment, PayerPaymentDate, "
                         "Adjustments, AdjustmentDate, TotalOutstanding, Age";
    const QString sql = "SELECT " + cols + " FROM (" +
                        InvoiceActivity(d, "I.BILLINGPROVIDERPK = :BP AND I.TRANSACTIONDATE >= :FROM AND I.TRANSACTIONDATE < :END" +
                                               QString(all ? "" : " AND A.PROVIDERPK = :PHYS")) +
                        ") X ORDER BY " + (all ? "Physician, " : "") + "TransactionDate, InvoiceNo";
    TParamValues p{{"BP", a[0]}, {"FROM", a[2]}, {"END", a[3]}};
    if (!all) p.push_back({"PHYS", a[1]});
    return {sql, p};
}

// ReimbursementTime(@BillingProviderPK, @From, @End, @OrderBy): every invoice of the billing provider dated in the
// range with how long the payer took to pay (days to its first receipt) and what share of the invoice the payer
// and everyone paid; ordered by physician (0) or payer (1).
TReportStatement ReimbursementTime(const TDialect &d, const std::vector<TValue> &a)
{
    const QString sql = "SELECT Physician, TransactionDate, InvoiceNo, Patient, ProcedureCode, ProcedureDesc, ProcedureDate, "
                        "InvoicedAmount, PatientPayment, PatientPaymentDate, OtherPayment, OtherPaymentDate, Payer, PayerPayment, "
                        "PayerPaymentDate, PayerPaymentDays, TotalReceipted, Adjustments, AdjustmentDate, TotalOutstanding, Age, " +
                        Rate("PayerPayment") + " AS PayerPaymentRate, " + Rate("TotalReceipted") + " AS TotalPaymentRate FROM (" +
                        InvoiceActivity(d, "I.BILLINGPROVIDERPK = :BP AND I.TRANSACTIONDATE >= :FROM AND I.TRANSACTIONDATE < :END") +
                        ") X ORDER BY " + (a[3].Data.toInt() == 1 ? "Payer, TransactionDate" : "Physician, TransactionDate") + ", InvoiceNo";
    return {sql, {{"BP", a[0]}, {"FROM", a[1]}, {"END", a[2]}}};
}

// TotalCasesByProcedure(@From, @End): the admissions (not pending, not cancelled) admitted in the range, counted
// per physician and principal procedure.
TReportStatement TotalCasesByProcedure(const TDialect &d, const std::vector<TValue> &a)
{
    // Admissions without a physician or a principal procedure are counted in groups of their own.
    const QString physician = Physician(d), code = "COALESCE(C.CODEID, 'No Procedure')";
    const QString sql = "SELECT " + physician + " AS Physician, " + code + " AS CPTCode, C.SHORTDESC AS ProcedureDescription, "
                        "COUNT(*) AS TotalCases FROM ADMISSION A LEFT JOIN PROVIDER P ON P.PROVIDERPK = A.PROVIDERPK "
                        "LEFT JOIN CODESET C ON C.CODESETPK = A.PRINCIPALPROCEDUREPK "
                        "WHERE A.ADMITDATE >= :FROM AND A.ADMITDATE < :END AND COALESCE(A.ADMITTYPE, 0) <> 2 "
                        "AND A.CANCELLED = 0 "
                        "GROUP BY " + physician + ", " + code + ", C.SHORTDESC ORDER BY 1, 2";
    return {sql, {{"FROM", a[0]}, {"END", a[1]}}};
}

// ARByGroup(@From, @End, @NextMonth, @BillingProviderPK, @PhysicianGroupPK): the invoices of the billing provider
// dated in the range of one physician group (0 or less: all), still open at the start of @NextMonth, with their
// group, what was received in the range and the balance then.
TReportStatement ARByGroup(const TDialect &d, const std::vector<TValue> &a)
{
    const QString sql =
        "SELECT COALESCE(G.DESCRIPT, 'Unknown') AS PhysicianGroup, Physician, TransactionDate AS InvoiceDate, InvoiceNo, Patient, "
        "Payer, InvoicedAmount, TotalReceipted, Adjustments, TotalOutstanding AS Outstanding, Age FROM (" +
        InvoiceActivity(d, "I.BILLINGPROVIDERPK = :BP AND I.TRANSACTIONDATE >= :FROM AND I.TRANSACTIONDATE < :RANGEEND "
                           "AND (:GROUPPK <= 0 OR I.PHYSICIANGROUPPK = :GROUPPK)")
            .replace("AS PhysicianPK", "AS PhysicianPK, I.PHYSICIANGROUPPK AS GroupPK") +
        ") X LEFT JOIN PHYSICIANGROUP G ON G.PHYSICIANGROUPPK = X.GroupPK "
        "WHERE ABS(OutstandingRaw) > " + OpenThreshold + " ORDER BY 1, Physician, TransactionDate, InvoiceNo";
    return {sql, {{"BP", a[3]}, {"FROM", a[0]}, {"RANGEEND", a[1]}, {"END", a[2]}, {"GROUPPK", a[4]}}};
}

// PayerStats(@BillingProviderPK, @From, @To, @PayerPK, @Summary): the invoices of the billing provider to one payer
// dated in the range, each with the months the payer took to pay (0); or (1) the totals of those invoices.
TReportStatement PayerStats(const TDialect &d, const std::vector<TValue> &a)
{
    const QString detail = InvoiceActivity(d, "I.BILLINGPROVIDERPK = :BP AND I.TRANSACTIONDATE >= :FROM AND I.TRANSACTIONDATE < :END "
                                              "AND I.INSURANCEPK = :PAYER");
    const TParamValues p{{"BP", a[0]}, {"FROM", a[1]}, {"END", a[2]}, {"PAYER", a[3]}};
    if (a[4].Data.toInt() == 0)
        return {"SELECT Physician, ProcedureDate, Patient, ProcedureCode, ProcedureDesc, TransactionDate, InvoiceNo, InvoicedAmount, "
                "PatientPayment, PatientPaymentDate, OtherPayment, OtherPaymentDate, Payer, PayerPayment, PayerPaymentDate, "
                "Adjustments, AdjustmentDate, TotalOutstanding, Age, Months FROM (" + detail + ") X ORDER BY Physician, TransactionDate, InvoiceNo",
                p};
    QStringList rows;
    int order = 0;
    for (const auto &[label, value] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Invoices", "COUNT(*)"}, {"Invoiced", "SUM(InvoicedAmount)"}, {"Payer Payments", "SUM(PayerPayment)"},
             {"Patient Payments", "SUM(PatientPayment)"}, {"Other Payments", "SUM(OtherPayment)"}, {"Adjustments", "SUM(Adjustments)"},
             {"Outstanding", "SUM(TotalOutstanding)"}, {"Average Days To Pay", "AVG(PayerPaymentDays)"}})
        rows << QString("SELECT %1 AS N, CAST('%2' AS VARCHAR(25)) AS SummaryValueDescription, ROUND(CAST(COALESCE(%3, 0) AS NUMERIC), 2) "
                        "AS SummaryValue FROM D")
                    .arg(order++)
                    .arg(label, value);
    return {"WITH D AS (" + detail + ") SELECT SummaryValueDescription, SummaryValue FROM (" + rows.join(" UNION ALL ") + ") S ORDER BY N", p};
}

struct TProcedure
{
    int Args;
    TReportStatement (*Build)(const TDialect &, const std::vector<TValue> &);
};

const std::map<QString, TProcedure> &Procedures()
{
    static const std::map<QString, TProcedure> procs{
        {"accountsreceivable", {3, AccountsReceivable}}, {"outstandingclaims", {6, OutstandingClaims}},
        {"physicianar", {4, PhysicianAR}},               {"reimbursementtime", {4, ReimbursementTime}},
        {"totalcasesbyprocedure", {2, TotalCasesByProcedure}}, {"arbygroup", {5, ARByGroup}},
        {"payerstats", {5, PayerStats}}};
    return procs;
}

} // namespace

TReportStatement ReportProcedureStatement(const TSQLConnection &AConnection, const QString &AName, const std::vector<TValue> &AArgs)
{
    QString key = AName.toLower();
    if (key.startsWith("dbo.")) key = key.mid(4);
    const auto it = Procedures().find(key);
    if (it == Procedures().end()) throw EDatabaseError(QString("Could not find stored procedure '%1'").arg(AName));
    if (int(AArgs.size()) != it->second.Args)
        throw EDatabaseError(QString("Procedure or function '%1' expects %2 parameters").arg(AName).arg(it->second.Args));
    return it->second.Build(TDialect(AConnection), AArgs);
}

QStringList ReportProcedureNames()
{
    return {"AccountsReceivable", "OutstandingClaims", "PhysicianAR", "ReimbursementTime", "TotalCasesByProcedure", "ARByGroup", "PayerStats"};
}
