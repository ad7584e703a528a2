#include "TfmInfectionControlByPhysician.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "TDataSetPipeline.h"
#include "TDataServices.h"
#include "TdmMain.h"

namespace Caremonprint {

const std::vector<TFinding> &Findings()
{
    static const std::vector<TFinding> findings = {
        {"SITEINFECTION", "TotalSiteInfections", "SiteInfections", "bSiteInfection"},
        {"SITECULTURE", "TotalSiteCulture", "SiteCultures", "bSiteCulture"},
        {"CVLINFECTION", "TotalCVLInfection", "CVLInfections", "bCVLInfection"},
        {"CVLCULTURE", "TotalCVLCulture", "CVLCultures", "bCVLCulture"},
        {"URINECULTURE", "TotalUrineCulture", "UrineCultures", "bUrineCulture"},
        {"PBPOSTOP", "TotalPBPostOp", "PBPostOps", "bPBPostOp"},
        {"PBASPIRATION", "TotalPBAspiration", "PBAspirations", "bPBAspiration"},
    };
    return findings;
}

int CaremonReportsLevel() { return dmMain ? int(dmMain->MySecurity.CaremonReports1) : 0; }

TfmInfectionControlByPhysician::TfmInfectionControlByPhysician(QWidget *AOwner, int AProviderPK, TDateTime ADateFrom,
                                                               TDateTime ADateTo)
    : TfmBaseReportForm(AOwner, CaremonReportsLevel()), FProviderPK(AProviderPK), FDateFrom(ADateFrom), FDateTo(ADateTo)
{
    cdsInfections = std::make_unique<TClientDataSet>(MainConnection);
    // Every hospital admission of the physician, with its follow-ups when it has any; removed follow-ups are gone.
    cdsInfections->SetCommandText(
        "SELECT ADMISSION.ADMISSIONPK ADMISSIONPK, ADMISSION.ADMITDATE ADMITDATE, PCS.CODEID PCODEID, "
        "PCS.SHORTDESC PSHORTDESC, PATIENT.LNAME PATLNAME, PATIENT.FNAME PATFNAME, PROVIDER.LASTORGNAME PRVLNAME, "
        "PROVIDER.FNAME PRVFNAME, PROVIDER.SIGNATURE SIGNATURE, ICFOLLOWUP.SITEINFECTION SITEINFECTION, "
        "ICFOLLOWUP.SITECULTURE SITECULTURE, ICFOLLOWUP.CVLINFECTION CVLINFECTION, ICFOLLOWUP.CVLCULTURE CVLCULTURE, "
        "ICFOLLOWUP.URINECULTURE URINECULTURE, ICFOLLOWUP.PBPOSTOP PBPOSTOP, ICFOLLOWUP.PBASPIRATION PBASPIRATION, "
        "ICFOLLOWUP.COMMENTS COMMENTS, CODESET.CODEID CODEID, CODESET.SHORTDESC SHORTDESC "
        "FROM ADMISSION INNER JOIN PATIENT ON PATIENT.PATIENTPK=ADMISSION.PATIENTPK "
        "INNER JOIN PROVIDER ON ADMISSION.RENDERINGPROVIDERPK=PROVIDER.PROVIDERPK "
        "INNER JOIN CODESET PCS ON ADMISSION.PRINCIPALPROCEDUREPK=PCS.CODESETPK "
        "LEFT JOIN ICFOLLOWUP ON ICFOLLOWUP.ADMISSIONPK=ADMISSION.ADMISSIONPK AND ICFOLLOWUP.REMOVEDBY IS NULL "
        "LEFT JOIN CODESET ON CODESET.CODESETPK=ICFOLLOWUP.CODESETPK "
        "WHERE ADMISSION.RENDERINGPROVIDERPK=:PROVIDERPK AND ADMISSION.ADMITTYPE=1 "
        "AND ADMISSION.ADMITDATE>=:DATEFROM AND ADMISSION.ADMITDATE<:DATETO "
        "ORDER BY ADMISSION.ADMITDATE DESC, PATIENT.LNAME");
    for (const TFinding &f : Findings()) cdsInfections->AddCalcField(f.Shown, ftBoolean);
    cdsInfections->AddCalcField("PatientName", ftString, 100);
    cdsInfections->AddCalcField("PhysicianName", ftString, 100);
    cdsInfections->AddCalcField("DateFrom", ftString, 12);
    cdsInfections->AddCalcField("DateTo", ftString, 12);
    cdsInfections->AddCalcField("AdmDate", ftString, 12);
    // Seven characters: an ICD-10-PCS code is printed whole, a CPT code has five.
    cdsInfections->AddCalcField("ProcCode", ftString, 7);
    cdsInfections->AddCalcField("ProcDesc", ftString, 30);
    const QString from = FormatShortDate(FDateFrom), to = FormatShortDate(FDateTo);
    cdsInfections->OnCalcFields = [from, to](TClientDataSet &ds) {
        const auto text = [&](const char *field) { return ds.FieldByName(field).AsString(); };
        for (const TFinding &f : Findings()) ds.FieldByName(f.Shown).SetAsBoolean(text(f.Flag) == "T");
        const QString admitted = ds.FieldByName("ADMITDATE").IsNull() ? QString() : FormatShortDate(ds.FieldByName("ADMITDATE").AsDateTime());
        ds.FieldByName("PatientName").SetAsString(FormatPersonName(text("PATLNAME"), text("PATFNAME"), QString()) + " (" + admitted + ")");
        ds.FieldByName("PhysicianName").SetAsString(FormatPersonName(text("PRVLNAME"), text("PRVFNAME"), QString()));
        ds.FieldByName("DateFrom").SetAsString(from);
        ds.FieldByName("DateTo").SetAsString(to);
        ds.FieldByName("AdmDate").SetAsString(admitted);
        const bool ownCode = !ds.FieldByName("CODEID").IsNull();
        ds.FieldByName("ProcCode").SetAsString(text(ownCode ? "CODEID" : "PCODEID").trimmed().left(7));
        ds.FieldByName("ProcDesc").SetAsString(text(ownCode ? "SHORTDESC" : "PSHORTDESC").left(30));
    };
    cdsInfections->ParamByName("PROVIDERPK").SetAsInteger(FProviderPK);
    cdsInfections->ParamByName("DATEFROM").SetAsDateTime(FDateFrom);
    cdsInfections->ParamByName("DATETO").SetAsDateTime(IncDay(FDateTo, 1));   // the whole last day
    cdsInfections->Open();

    QList<TPipelineField> totals;
    QVector<QVariant> counts;
    for (const TFinding &f : Findings()) {
        totals << TPipelineField{f.Total, TReportFieldType::Integer};
        int count = 0;
        for (int row = 0; row < cdsInfections->RecordCount(); ++row)
            count += cdsInfections->RowValue(row, cdsInfections->FieldByName(f.Flag).Index()).toString() == "T" ? 1 : 0;
        counts << count;
    }
    cdsTotals = std::make_shared<TMemoryPipeline>(totals);
    cdsTotals->AppendRow(counts);

    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsInfections));
    rptReport.SetDataPipeline("Totals", cdsTotals);
    FReportName = "Physician Infection Report";
    OpenTemplateItem(GetOneOffFolder(), FReportName);
    LoadReportFromTemplate(FReportName);
}

TfmInfectionControlByPhysician::~TfmInfectionControlByPhysician() = default;

} // namespace Caremonprint
