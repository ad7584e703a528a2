#include "TfmInfectionControlSumary.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "TDataServices.h"
#include "TfmInfectionControlByPhysician.h"

namespace Caremonprint {

TfmInfectionControlSumary::TfmInfectionControlSumary(QWidget *AOwner, TDateTime ADateFrom, TDateTime ADateTo,
                                                     int AProviderPK, int AInvoiceTypePK)
    : TfmBaseReportForm(AOwner, CaremonReportsLevel())
{
    cdsFollowUps = std::make_unique<TClientDataSet>(MainConnection);
    // One physician's rows stay together, so each physician is one summary row.
    cdsFollowUps->SetCommandText(
        "SELECT ADMISSION.ADMISSIONPK ADMISSIONPK, ADMISSION.ADMITDATE ADMITDATE, "
        "ADMISSION.RENDERINGPROVIDERPK RENDERINGPROVIDERPK, ADMISSION.INVOICETYPEPK INVOICETYPEPK, "
        "PATIENT.LNAME PATLNAME, PATIENT.FNAME PATFNAME, PROVIDER.LASTORGNAME PRVLNAME, PROVIDER.FNAME PRVFNAME, "
        "PROVIDER.SIGNATURE SIGNATURE, ICFOLLOWUP.SITEINFECTION SITEINFECTION, ICFOLLOWUP.SITECULTURE SITECULTURE, "
        "ICFOLLOWUP.CVLINFECTION CVLINFECTION, ICFOLLOWUP.CVLCULTURE CVLCULTURE, ICFOLLOWUP.URINECULTURE URINECULTURE, "
        "ICFOLLOWUP.PBPOSTOP PBPOSTOP, ICFOLLOWUP.PBASPIRATION PBASPIRATION "
        "FROM PATIENT, PROVIDER, ADMISSION, ICFOLLOWUP "
        "WHERE PATIENT.PATIENTPK=ADMISSION.PATIENTPK AND ICFOLLOWUP.ADMISSIONPK=ADMISSION.ADMISSIONPK "
        "AND ICFOLLOWUP.REMOVEDBY IS NULL AND ADMISSION.RENDERINGPROVIDERPK=PROVIDER.PROVIDERPK "
        "AND ADMISSION.ADMITTYPE=1 AND ADMISSION.ADMITDATE>=:DATEFROM AND ADMISSION.ADMITDATE<:DATETO "
        "ORDER BY PROVIDER.LASTORGNAME, ADMISSION.RENDERINGPROVIDERPK");
    cdsFollowUps->ParamByName("DATEFROM").SetAsDateTime(ADateFrom);
    cdsFollowUps->ParamByName("DATETO").SetAsDateTime(IncDay(ADateTo, 1));   // the whole last day
    cdsFollowUps->Open();
    QStringList filter;
    if (AInvoiceTypePK > 0) filter << "INVOICETYPEPK=" + QString::number(AInvoiceTypePK);
    if (AProviderPK > 0) filter << "RENDERINGPROVIDERPK=" + QString::number(AProviderPK);
    if (!filter.isEmpty()) {
        cdsFollowUps->SetFilter(filter.join(" AND "));
        cdsFollowUps->SetFiltered(true);
    }

    QList<TPipelineField> fields = {{"Provider", TReportFieldType::String}};
    for (const TFinding &f : Findings()) fields << TPipelineField{f.Summary, TReportFieldType::Integer};
    fields << TPipelineField{"FromDate", TReportFieldType::DateTime} << TPipelineField{"ToDate", TReportFieldType::DateTime};
    cdsInfectionControlSummary = std::make_shared<TMemoryPipeline>(fields);

    const QVariant from = ToQDateTime(ADateFrom), to = ToQDateTime(ADateTo);
    QString name;
    std::vector<int> counts(Findings().size(), 0);
    const auto append = [&] {
        QVector<QVariant> row = {name};
        for (int count : counts) row << count;
        row << from << to;
        cdsInfectionControlSummary->AppendRow(row);
    };
    bool grouped = false;
    int group = 0;
    for (cdsFollowUps->First(); !cdsFollowUps->Eof(); cdsFollowUps->Next()) {
        const int provider = cdsFollowUps->FieldByName("RENDERINGPROVIDERPK").AsInteger();
        if (!grouped || provider != group) {
            if (grouped) append();
            grouped = true;
            group = provider;
            name = FormatPersonName(cdsFollowUps->FieldByName("PRVLNAME").AsString(), cdsFollowUps->FieldByName("PRVFNAME").AsString(),
                                    QString());
            std::fill(counts.begin(), counts.end(), 0);
        }
        for (size_t i = 0; i < Findings().size(); ++i)
            counts[i] += cdsFollowUps->FieldByName(Findings()[i].Flag).AsString() == "T" ? 1 : 0;
    }
    append();   // the last group's row, or the empty one of a period without follow-ups

    SetReportPipeline(cdsInfectionControlSummary);
    FReportName = "Infection Report Summary";
    OpenTemplateItem(GetOneOffFolder(), FReportName);
    LoadReportFromTemplate(FReportName);
}

TfmInfectionControlSumary::~TfmInfectionControlSumary() = default;

} // namespace Caremonprint
