#include "TfmBasePrint.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FaceSheetData.h"
#include "SQLQuery.h"
#include "ScheduleRoutines.h"
#include "TDataServices.h"
#include "TdmMain.h"
#include "TfmScheduleReportFilter.h"

namespace {

const QList<TPipelineField> ReportFields = {
    {"PatientPK", TReportFieldType::Integer},    {"PatientName", TReportFieldType::String},
    {"Gender", TReportFieldType::String},        {"PatientDOB", TReportFieldType::DateTime},
    {"PatientHeight", TReportFieldType::Float},  {"PatientWeight", TReportFieldType::Integer},
    {"ProviderName", TReportFieldType::String},  {"SurgeryTime", TReportFieldType::DateTime},
    {"ProcedureName", TReportFieldType::String}, {"AnesthesiaType", TReportFieldType::String},
    {"PostSurgery", TReportFieldType::String},   {"SubLocationPK", TReportFieldType::Integer},
    {"LocationDesc", TReportFieldType::String},  {"Allergies", TReportFieldType::Memo},
    {"Alerts", TReportFieldType::Memo},          {"Age", TReportFieldType::Integer}};

// ":<prefix>0, :<prefix>1, ..." for the keys, each bound; "NULL" for none, which matches nothing.
QString KeyList(const QString &APrefix, const QStringList &AKeys, TParamValues &AParams)
{
    QStringList names;
    for (int i = 0; i < AKeys.size(); ++i) {
        names << ":" + APrefix + QString::number(i);
        AParams.emplace_back(APrefix + QString::number(i), AKeys[i].toInt());
    }
    return names.isEmpty() ? QString("NULL") : names.join(", ");
}

} // namespace

TfmBasePrint::TfmBasePrint(QWidget *AOwner, const QStringList &AProviderList, const QStringList &ALocationList,
                           TDateTime AFromDate, TDateTime AToDate, const QString &AReportName)
    : TfmBaseReportForm(AOwner, ScheduleReportDesignLevel()), FFromDate(AFromDate), FToDate(AToDate),
      FProviders(AProviderList), FLocations(ALocationList)
{
    setWindowTitle("Daily Schedule");
    const TDialect d(*MainConnection);
    FSQL = "SELECT PATIENT.PATIENTPK PatientPK, " + d.Concat({"PATIENT.LNAME", "', '", "PATIENT.FNAME"})
           + " PatientName, PATIENT.GENDER Gender, PATIENT.DOB PatientDOB, PATIENT.HEIGHT PatientHeight, PATIENT.INITIALWT "
             "PatientWeight, "
           + d.Concat({"SUBSTR(PROVIDER.FNAME, 1, 1)", "' '", "PROVIDER.LASTORGNAME"})
           + " ProviderName, APPOINTMENT.APPOINTMENTTIME SurgeryTime, APPOINTMENT.PROCDESC ProcedureName, "
             "APPOINTMENT.ANESTHESIATYPE AnesthesiaType, APPOINTMENT.POSTSURGERY PostSurgery, SUBLOCATION.SUBLOCATIONPK "
             "SubLocationPK, SUBLOCATION.DESCRIPT LocationDesc FROM APPOINTMENT "
             "INNER JOIN APPOINTMENTGROUP ON APPOINTMENTGROUP.APPOINTMENTPK = APPOINTMENT.APPOINTMENTPK "
             "INNER JOIN PATIENT ON PATIENT.PATIENTPK = APPOINTMENTGROUP.PATIENTPK "
             "INNER JOIN SUBLOCATION ON SUBLOCATION.SUBLOCATIONPK = APPOINTMENT.SUBLOCATIONPK "
             "INNER JOIN PROVIDER ON PROVIDER.PROVIDERPK = APPOINTMENT.PROVIDERPK "
             "WHERE APPOINTMENT.GRP = 'F' AND APPOINTMENT.RELATEDPATIENT = 'T' AND APPOINTMENT.CANCELED IS NULL";
    cdsReport = std::make_shared<TMemoryPipeline>(ReportFields);
    SetReportPipeline(cdsReport);
    FReportName = AReportName;
    OpenTemplateItem(GetOneOffFolder(), FReportName);
}

TfmBasePrint::~TfmBasePrint() = default;

void TfmBasePrint::BuildQuery(TClientDataSet &AQuery)
{
    TParamValues params;
    FQueryText = FSQL + " AND APPOINTMENT.SUBLOCATIONPK IN (" + KeyList("L", FLocations, params)
                 + ") AND APPOINTMENT.PROVIDERPK IN (" + KeyList("P", FProviders, params)
                 + ") AND APPOINTMENT.APPOINTMENTTIME >= :STARTTIME AND APPOINTMENT.APPOINTMENTTIME < :ENDTIME ORDER BY "
                 + OrderBy();
    params.emplace_back("STARTTIME", DateTimeValue(FFromDate));
    params.emplace_back("ENDTIME", DateTimeValue(FToDate + 1.0));
    WriteStartupLog(FQueryText);
    AQuery.SetCommandText(FQueryText);
    for (const auto &[name, value] : params) AQuery.ParamByName(name).SetValue(value);
    AQuery.Open();
}

void TfmBasePrint::BuildReport()
{
    // Read whole first: the allergies and alerts of each row are read while going through them.
    TClientDataSet events(MainConnection);
    BuildQuery(events);
    for (events.First(); !events.Eof(); events.Next()) CopyEventRow(events);
}

void TfmBasePrint::CopyEventRow(const TDataSet &AEvents)
{
    QVariantMap row;
    QVector<QVariant> values;
    for (const TPipelineField &f : ReportFields) {
        QVariant v;
        if (const TField *field = AEvents.FindField(f.Name); field && !field->IsNull()) {
            switch (f.Type) {
            case TReportFieldType::DateTime: v = ToQDateTime(field->AsDateTime()); break;
            case TReportFieldType::Integer: v = field->AsInteger(); break;
            case TReportFieldType::Float: v = field->AsFloat(); break;
            default: v = field->AsString(); break;
            }
        }
        row[f.Name] = v;
    }
    const int patient = row["PatientPK"].toInt();
    if (row["PatientDOB"].isValid())
        row["Age"] = GetAgeInYears(AEvents.FieldByName("PatientDOB").AsDateTime(),
                                   DateOf(AEvents.FieldByName("SurgeryTime").AsDateTime()));
    row["Allergies"] = GetAllergyText(patient);
    row["Alerts"] = GetAlertText(patient);
    for (const TPipelineField &f : ReportFields) values << row[f.Name];
    cdsReport->AppendRow(values);
    Rows << row;
}

QString TfmBasePrint::GetAllergyText(int APatientPK) { return PatientAllergyText(*MainConnection, APatientPK); }

QString TfmBasePrint::GetAlertText(int APatientPK)
{
    TSQLQuery q(*MainConnection);
    q.SetSQL("SELECT DESCRIPT FROM PATIENTALERT WHERE PATIENTPK = :PK AND REMOVALDATE IS NULL ORDER BY PATIENTALERTPK");
    q.ParamByName("PK").SetAsInteger(APatientPK);
    QString text;
    for (q.Open(); !q.Eof(); q.Next()) text += q.FieldByName("DESCRIPT").AsString() + "\r\n";
    return text;
}

TfmBaseLocationPrint::TfmBaseLocationPrint(QWidget *AOwner, const QStringList &AProviderList,
                                           const QStringList &ALocationList, TDateTime AFromDate, TDateTime AToDate)
    : TfmBasePrint(AOwner, AProviderList, ALocationList, AFromDate, AToDate, "EventsByLocation")
{
    BuildReport();
}

TfmBasePhysicianPrint::TfmBasePhysicianPrint(QWidget *AOwner, const QStringList &AProviderList,
                                             const QStringList &ALocationList, TDateTime AFromDate, TDateTime AToDate)
    : TfmBasePrint(AOwner, AProviderList, ALocationList, AFromDate, AToDate, "EventsByPhysician")
{
    BuildReport();
}

void PrintDailySchedule(bool ADesign)
{
    TfmScheduleReportFilter filter(nullptr);
    if (ShowModal(filter) != mrOk) return;
    std::unique_ptr<TfmBasePrint> print;
    if (filter.FGroupBy)
        print = std::make_unique<TfmBasePhysicianPrint>(nullptr, filter.FSelectedProviderPKs, filter.FSelectedLocationPKs,
                                                        filter.FDateFrom, filter.FDateTo);
    else
        print = std::make_unique<TfmBaseLocationPrint>(nullptr, filter.FSelectedProviderPKs, filter.FSelectedLocationPKs,
                                                       filter.FDateFrom, filter.FDateTo);
    PrintOrDesign(*print, ADesign);
}
