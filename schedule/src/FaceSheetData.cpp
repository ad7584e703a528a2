#include "FaceSheetData.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialect.h"
#include "SQLQuery.h"

#include <QStringList>

namespace {

// The fifteen fields of one coverage, from the coverage row H, its plan and payer I.
QString CoverageColumns(const QString &APrefix, const QString &H, const QString &I)
{
    const QStringList pairs = {I + ".DESCRIPT Payer",       H + ".GROUPNO GroupNo",          H + ".PATIENTNO PatientNo",
                               H + ".PRIMARYLAST InsuredLastName", H + ".PRIMARYFIRST InsuredFirstName",
                               H + ".PRIMARYDOB InsuredDOB", H + ".PRIMARYADD1 InsuredAddress1",
                               H + ".PRIMARYADD2 InsuredAddress2", H + ".PRIMARYCITY InsuredCity",
                               H + ".PRIMARYSTATE InsuredState", H + ".PRIMARYZIP InsuredZip", H + ".STARTDATE StartDate",
                               H + ".ENDDATE EndDate",      H + ".FILINGCODE FilingCode",
                               H + ".CUSTSRVPH CustomerServicePhone"};
    QStringList columns;
    for (const QString &pair : pairs) {
        const int blank = pair.indexOf(' ');
        columns << pair.left(blank) + " " + APrefix + pair.mid(blank + 1);
    }
    return columns.join(", ");
}

QString CoverageJoins(const QString &AColumn, const QString &H, const QString &P, const QString &I)
{
    return "LEFT JOIN INSURANCEHISTORY " + H + " ON " + H + ".INSURANCEHISTORYPK = ADMISSION." + AColumn + " LEFT JOIN INSURANCEPLAN "
           + P + " ON " + P + ".INSURANCEPLANPK = " + H + ".INSURANCEPLANPK LEFT JOIN INSURANCE " + I + " ON " + I
           + ".INSURANCEPK = " + P + ".INSURANCEPK ";
}

} // namespace

QString FaceSheetQuery(const TDialect &d)
{
    return "SELECT PATIENT.PATIENTPK PatientPK, PATIENT.FNAME PatientFirstName, "
           + d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"})
           + " PatientName, PATIENT.GENDER Gender, PATIENT.DOB PatientDOB, PATIENT.SSN EncryptedSSN, PATIENT.ADD1 Address1, "
             "PATIENT.ADD2 Address2, PATIENT.CITY City, PATIENT.STATE State, PATIENT.POSTCODE Zip, PATIENT.PHONEHM HomePhone, "
             "PATIENT.PHONEWK WorkPhone, PATIENT.PHONEMBL CellPhone, PATIENT.EMAIL Email, PATIENT.EMPLOYER Employer, "
             "PATIENT.HEIGHT Height, ADMISSION.WEIGHT Weight, PATIENT.IDEALWT IdealWeight, ADMISSION.ADMISSIONPK RecordNo, "
             "ADMISSION.ADMITDATE AdmitDate, ADMISSION.DISCHARGEDATE DischargeDate, "
           + d.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"}) + " PrimaryPhysician, "
           + CoverageColumns("Primary", "PH", "PI") + ", " + CoverageColumns("Secondary", "SH", "SI")
           + ", PROC.CODEID ProcedureCode, PROC.SHORTDESC PrimaryProcedure, ADMISSION.PRIMARYPROCNOTE ProcedureNote, "
             "DIAG.CODEID AdmittingDiagnosisCode, DIAG.SHORTDESC AdmittingDiagnosis "
             "FROM ADMISSION INNER JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
             "INNER JOIN PROVIDER ON PROVIDER.PROVIDERPK = ADMISSION.PROVIDERPK "
             "INNER JOIN CODESET DIAG ON DIAG.CODESETPK = ADMISSION.CODESETPK "
             "INNER JOIN CODESET PROC ON PROC.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK "
           + CoverageJoins("INSURANCEHISTORYPK", "PH", "PP", "PI") + CoverageJoins("SECINSURANCEPK", "SH", "SP", "SI")
           + "WHERE ADMISSION.ADMISSIONPK = :PK";
}

void AddFaceSheetCalcFields(TClientDataSet &ADataSet)
{
    ADataSet.AddCalcField("AccNo", ftString, 30);
    ADataSet.AddCalcField("FormattedAdmDiagCode", ftString, 12);
    ADataSet.AddCalcField("SSN", ftString, 11);
    ADataSet.AddCalcField("Allergies", ftString, 512);
}

QString PatientAllergyText(TSQLConnection &AConnection, int APatientPK)
{
    const TDialect d(AConnection);
    TSQLQuery q(AConnection);
    q.SetSQL("SELECT Allergy, Reaction, " + d.IsNull("NKDA", "'F'") + " NKDA, " + d.IsNull("NKA", "'F'")
             + " NKA FROM TBL_ALLERGY WHERE PatientPK = :PK AND DATEREMOVED IS NULL ORDER BY ItemID");
    q.ParamByName("PK").SetAsInteger(APatientPK);
    QString text;
    for (q.Open(); !q.Eof(); q.Next()) {
        const QString reaction = q.FieldByName("Reaction").AsString();
        if (q.FieldByName("NKDA").AsString() == "T") text += "No Known Drug Allergies ";
        else if (q.FieldByName("NKA").AsString() == "T") text += "No Known Allergies ";
        else text += q.FieldByName("Allergy").AsString() + (reaction.isEmpty() ? QString() : "(" + reaction + ")");
        text += "\r\n";
    }
    return text;
}

void CalcFaceSheetFields(TClientDataSet &ds)
{
    ds.FieldByName("AccNo").SetAsString(MakeRecordNumber(ds.FieldByName("PatientPK").AsInteger(),
                                                         ds.FieldByName("PatientFirstName").AsString(),
                                                         ds.FieldByName("RecordNo").AsInteger()));
    ds.FieldByName("FormattedAdmDiagCode").SetAsString(FormatICD9DiagnosisCode(ds.FieldByName("AdmittingDiagnosisCode").AsString()));
    if (ds.Connection() && !ds.FieldByName("PatientPK").IsNull()) {
        QStringList allergies;
        for (const QString &line : PatientAllergyText(*ds.Connection(), ds.FieldByName("PatientPK").AsInteger()).split("\r\n"))
            if (!line.trimmed().isEmpty()) allergies << line.trimmed();
        ds.FieldByName("Allergies").SetAsString(allergies.join(", ").left(512));
    }
    const TField &encrypted = ds.FieldByName("EncryptedSSN");
    if (encrypted.IsNull()) return;
    bool ok = false;
    const QString plain = DecryptValue(encrypted.AsString(), &ok);
    if (ok) ds.FieldByName("SSN").SetAsString(FormatSSN(plain).left(11));
}
