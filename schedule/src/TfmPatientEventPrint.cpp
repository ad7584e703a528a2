#include "TfmPatientEventPrint.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialect.h"
#include "FaceSheetData.h"
#include "SQLQuery.h"
#include "ScheduleRoutines.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"

namespace {
QString Two(int n) { return QString("%1").arg(n, 2, 10, QChar('0')); }
} // namespace

TfmPatientEventPrint::TfmPatientEventPrint(QWidget *AOwner, int AAppointmentPK, int AAdmissionPK)
    : TfmBaseReportForm(AOwner, ScheduleReportDesignLevel())
{
    setWindowTitle("Patient Event Print");
    FReportName = "PatientEventPrint";
    OpenTemplateItem(GetOneOffFolder(), FReportName);
    TSQLConnection &conn = *MainConnection;
    const TDialect d(conn);

    cdsAppointment = new TClientDataSet(&conn, this);
    cdsAppointment->SetCommandText(
        "SELECT APPOINTMENT.APPOINTMENTTIME StartTime, APPOINTMENT.ENDTIME EndTime, APPOINTMENT.PROCDESC ProcDesc, "
        "APPOINTMENT.ANESTHESIATYPE AnesthesiaType, APPOINTMENT.POSTSURGERY PostSurgery, "
        + d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"})
        + " PatientName, PATIENT.GENDER Gender, PATIENT.PHONEHM HomePhone, PATIENT.PHONEWK WorkPhone, PATIENT.PHONEMBL "
          "MobilPhone, "
        + d.Concat({d.IsNull("PATIENT.ADD1", "''"), "' '", d.IsNull("PATIENT.ADD2", "''")})
        + " PatientAddress, PATIENT.CITY PatientCity, PATIENT.STATE PatientState, PATIENT.POSTCODE PatientZip, "
          "CASE WHEN PATIENT.COLLECTIONS = 'T' THEN 1 ELSE 0 END Collections, "
          "(SELECT " + d.Concat({"CAREGIVER.LNAME", "', '", "CAREGIVER.FNAME"})
        + " FROM CAREGIVER WHERE CAREGIVER.PATIENTPK = PATIENT.PATIENTPK AND CAREGIVER.EMERGENCYCONTACT = -1 ORDER BY "
          "CAREGIVER.CAREGIVERPK " + d.Limit(1) + ") EmergencyContact, "
        + d.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"})
        + " Physician, SUBLOCATION.DESCRIPT Location, SERVICEGROUP.DESCRIPT AppointmentType, "
          "CASE WHEN ANESTHESIOLOGIST.ANESTHESIOLOGISTPK IS NULL THEN '' ELSE "
        + d.Concat({d.IsNull("ANESTHESIOLOGIST.FNAME", "''"), "' '", d.IsNull("ANESTHESIOLOGIST.LNAME", "''")})
        + " END Anesthesiologist "
          "FROM APPOINTMENT INNER JOIN PROVIDER ON PROVIDER.PROVIDERPK = APPOINTMENT.PROVIDERPK "
          "INNER JOIN SUBLOCATION ON SUBLOCATION.SUBLOCATIONPK = APPOINTMENT.SUBLOCATIONPK "
          "INNER JOIN APPOINTMENTGROUP ON APPOINTMENTGROUP.APPOINTMENTPK = APPOINTMENT.APPOINTMENTPK "
          "INNER JOIN PATIENT ON PATIENT.PATIENTPK = APPOINTMENTGROUP.PATIENTPK "
          "LEFT JOIN SERVICEGROUP ON SERVICEGROUP.SERVICEGROUPPK = APPOINTMENTGROUP.SERVICEGROUPPK "
          "LEFT JOIN ANESTHESIOLOGIST ON ANESTHESIOLOGIST.ANESTHESIOLOGISTPK = APPOINTMENTGROUP.ANESTHESIOLOGISTPK "
          "WHERE APPOINTMENT.APPOINTMENTPK = :PK");
    cdsAppointment->ParamByName("PK").SetAsInteger(AAppointmentPK);
    cdsAppointment->Open();

    cdsMain = new TClientDataSet(&conn, this);
    cdsMain->SetCommandText(FaceSheetQuery(d));
    AddFaceSheetCalcFields(*cdsMain);
    for (int n = 1; n <= 12; ++n) {
        cdsMain->AddCalcField("SecondaryProc" + Two(n) + "Code", ftString, 10);
        cdsMain->AddCalcField("SecondaryProc" + Two(n), ftString, 50);
        cdsMain->AddCalcField("SecondaryProc" + Two(n) + "Note", ftString, 255);
        cdsMain->AddCalcField("SecondaryDiag" + Two(n) + "Code", ftString, 10);
        cdsMain->AddCalcField("SecondaryDiag" + Two(n), ftString, 50);
    }
    cdsMain->AddCalcField("Anesthesiologist", ftString, 102);
    cdsMain->OnCalcFields = [this](TClientDataSet &ds) { CalcMainFields(ds); };
    cdsMain->ParamByName("PK").SetAsInteger(AAdmissionPK);
    cdsMain->Open();

    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsMain));
    rptReport.SetDataPipeline("Appointment", std::make_shared<TDataSetPipeline>(*cdsAppointment));
}

void TfmPatientEventPrint::CalcMainFields(TClientDataSet &ds)
{
    CalcFaceSheetFields(ds);
    const int admission = ds.FieldByName("RecordNo").AsInteger();
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT ADDLPROC.PROCNOTE, CODESET.CODEID, CODESET.SHORTDESC FROM ADDLPROC INNER JOIN CODESET ON "
             "CODESET.CODESETPK = ADDLPROC.CODESETPK WHERE ADDLPROC.ADMISSIONPK = :PK");
    q.ParamByName("PK").SetAsInteger(admission);
    q.Open();
    for (int n = 1; n <= 12 && !q.Eof(); ++n, q.Next()) {
        ds.FieldByName("SecondaryProc" + Two(n) + "Code").SetAsString(q.FieldByName("CODEID").AsString().left(10));
        ds.FieldByName("SecondaryProc" + Two(n)).SetAsString(q.FieldByName("SHORTDESC").AsString().left(50));
        ds.FieldByName("SecondaryProc" + Two(n) + "Note").SetAsString(q.FieldByName("PROCNOTE").AsString().left(255));
    }
    TSQLQuery diag(*MainConnection);
    diag.SetSQL("SELECT SECONDARYDIAG.CODESETPK, CODESET.CODEID, CODESET.SHORTDESC FROM SECONDARYDIAG INNER JOIN CODESET "
                "ON CODESET.CODESETPK = SECONDARYDIAG.CODESETPK WHERE SECONDARYDIAG.ADMISSIONPK = :PK");
    diag.ParamByName("PK").SetAsInteger(admission);
    diag.Open();
    for (int n = 1; n <= 12 && !diag.Eof(); ++n, diag.Next()) {
        ds.FieldByName("SecondaryDiag" + Two(n) + "Code").SetAsString(FormatICD9DiagnosisCode(diag.FieldByName("CODEID").AsString()).left(10));
        ds.FieldByName("SecondaryDiag" + Two(n)).SetAsString(diag.FieldByName("SHORTDESC").AsString().left(50));
    }
    if (cdsAppointment->Active() && !cdsAppointment->IsEmpty())
        ds.FieldByName("Anesthesiologist").SetAsString(cdsAppointment->FieldByName("Anesthesiologist").AsString());
}
