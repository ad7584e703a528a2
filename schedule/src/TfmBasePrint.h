#pragma once
// The daily schedule printout: the single-patient appointments of a day, not cancelled, for chosen physicians and
// locations, one row each with the patient's demographics, age on the day, allergies and alerts (removed ones
// left out), from the "One Offs" templates "EventsByLocation" (TfmBaseLocationPrint, by room then time) or
// "EventsByPhysician" (TfmBasePhysicianPrint, by physician then time). The rows are read once, at construction.
//
//   TfmBaseLocationPrint print(nullptr, providerKeys, locationKeys, day, day);
//   PrintOrDesign(print, ctrlHeld);

#include "TDateTime.h"
#include "TfmBaseReportForm.h"

#include <QStringList>
#include <QVariantMap>

class TClientDataSet;
class TDataSet;

class TfmBasePrint : public TfmBaseReportForm
{
    Q_OBJECT
public:
    ~TfmBasePrint() override;

    // The report's rows ("MainReportData"), fields PatientPK, PatientName, Gender, PatientDOB, PatientHeight,
    // PatientWeight, ProviderName, SurgeryTime, ProcedureName, AnesthesiaType, PostSurgery, SubLocationPK,
    // LocationDesc, Allergies, Alerts, Age.
    std::shared_ptr<TMemoryPipeline> cdsReport;
    QList<QVariantMap> Rows;   // the same rows by field name

    // One line per current allergy: "No Known Drug Allergies ", "No Known Allergies ", or the allergy with its
    // reaction in brackets; each line ends in "\r\n".
    static QString GetAllergyText(int APatientPK);
    // The description of each alert not removed, each followed by "\r\n".
    static QString GetAlertText(int APatientPK);
    QString QueryText() const { return FQueryText; }

protected:
    TfmBasePrint(QWidget *AOwner, const QStringList &AProviderList, const QStringList &ALocationList, TDateTime AFromDate,
                 TDateTime AToDate, const QString &AReportName);
    // The variant's order of the events.
    virtual QString OrderBy() const = 0;
    // Runs the events query with the conditions and the variant's order.
    void BuildQuery(TClientDataSet &AQuery);
    void BuildReport();
    void CopyEventRow(const TDataSet &AEvents);

    QString FSQL;
    TDateTime FFromDate, FToDate;
    QStringList FProviders, FLocations;
    QString FQueryText;
};

class TfmBaseLocationPrint : public TfmBasePrint
{
    Q_OBJECT
public:
    TfmBaseLocationPrint(QWidget *AOwner, const QStringList &AProviderList, const QStringList &ALocationList,
                         TDateTime AFromDate, TDateTime AToDate);

protected:
    QString OrderBy() const override { return "SUBLOCATION.DESCRIPT, APPOINTMENT.APPOINTMENTTIME"; }
};

class TfmBasePhysicianPrint : public TfmBasePrint
{
    Q_OBJECT
public:
    TfmBasePhysicianPrint(QWidget *AOwner, const QStringList &AProviderList, const QStringList &ALocationList,
                          TDateTime AFromDate, TDateTime AToDate);

protected:
    QString OrderBy() const override
    {
        return "PROVIDER.LASTORGNAME, PROVIDER.FNAME, APPOINTMENT.APPOINTMENTTIME";
    }
};

// "Daily Schedule": the filter, then the printout grouped as chosen; ADesign opens the designer on its template.
void PrintDailySchedule(bool ADesign);
