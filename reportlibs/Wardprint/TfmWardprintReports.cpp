#include "TfmWardprintReports.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Format.h"
#include "OrderDisplay.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"
#include "TdmMain.h"

#include <QTextDocument>

namespace Wardprint {

namespace {

// The admission, diagnosis, procedure and patient columns every notes and orders report prints.
const char *const AdmissionColumns =
    "ADMISSION.ADMITDATE ADMITDATE, ADMISSION.CODESETPK CODESETPK, ADMISSION.PRINCIPALPROCEDUREPK PRINCIPALPROCEDUREPK, "
    "DIAG.CODEID DIAGCODEID, DIAG.SHORTDESC DIAGDESC, PROC.CODEID PROCCODEID, PROC.SHORTDESC PROCDESC, "
    "PATIENT.LNAME LNAME, PATIENT.FNAME FNAME";
const char *const AdmissionJoins =
    "INNER JOIN ADMISSION ON ADMISSION.ADMISSIONPK = %1.ADMISSIONPK "
    "INNER JOIN PATIENT ON PATIENT.PATIENTPK = ADMISSION.PATIENTPK "
    "INNER JOIN CODESET DIAG ON DIAG.CODESETPK = ADMISSION.CODESETPK "
    "INNER JOIN CODESET PROC ON PROC.CODESETPK = ADMISSION.PRINCIPALPROCEDUREPK ";

void AddAdmissionCalcFields(TClientDataSet &ds)
{
    ds.AddCalcField("PATNAME", ftString, 100);
    ds.AddCalcField("DIAGCODEDISPLAY", ftString, 100);
    ds.AddCalcField("PROCCODEDISPLAY", ftString, 100);
}

void CalcAdmissionFields(TClientDataSet &ds)
{
    const auto text = [&](const char *f) { return ds.FieldByName(f).AsString(); };
    ds.FieldByName("PATNAME").SetAsString(text("LNAME").trimmed() + ", " + text("FNAME").trimmed());
    ds.FieldByName("DIAGCODEDISPLAY").SetAsString(DiagnosisDisplay(text("DIAGCODEID"), text("DIAGDESC")));
    ds.FieldByName("PROCCODEDISPLAY").SetAsString(text("PROCCODEID").trimmed() + ": " + text("PROCDESC"));
}

std::unique_ptr<TClientDataSet> Query(const QString &sql)
{
    if (!MainConnection) throw std::runtime_error("The chart print library is not connected.");
    auto cds = std::make_unique<TClientDataSet>(MainConnection);
    cds->SetCommandText(sql);
    return cds;
}

} // namespace

int ReportDesignLevel() { return dmMain ? int(dmMain->MySecurity.ReportAccess) : 0; }

QString DiagnosisDisplay(const QString &ACode, const QString &ADescription)
{
    const QString code = ACode.trimmed();
    return (code.size() > 3 ? code.left(3) + "." + code.mid(3) : code) + ": " + ADescription;
}

QString NoteText(const QString &AStored)
{
    if (!Qt::mightBeRichText(AStored)) return AStored;
    QTextDocument doc;
    doc.setHtml(AStored);
    return doc.toPlainText();
}

TfmNotesReport::TfmNotesReport(QWidget *AOwner, int AdmissionPK, bool AConsultations)
    : TfmBaseReportForm(AOwner, ReportDesignLevel())
{
    const QString table = AConsultations ? "TBL_CONSULTATIONS" : "PROGRESSNOTE";
    const QString key = AConsultations ? "CONSULTATIONSPK" : "PROGRESSNOTEPK";
    const QString type = AConsultations ? "CONSULTATIONTYPE" : "PROGRESSNOTETYPE";
    setWindowTitle(AConsultations ? "Consultant Notes Print" : "Print Progress Notes");
    cdsNotes = Query(QString("SELECT N.%2 %2, N.PATIENTPK PATIENTPK, N.ADMISSIONPK ADMISSIONPK, N.NOTEDATE NOTEDATE, "
                             "N.NOTE NOTE, N.ADDEDBY ADDEDBY, N.%3 %3, N.SIGNEDBY SIGNEDBY, N.SIGNEDTIMESTAMP "
                             "SIGNEDTIMESTAMP, N.COUNTERSIGNEDBY COUNTERSIGNEDBY, N.COUNTERSIGNEDTIMESTAMP "
                             "COUNTERSIGNEDTIMESTAMP, N.ENTRYTIMESTAMP ENTRYTIMESTAMP, %4 FROM %1 N ")
                         .arg(table, key, type, AdmissionColumns) +
                     QString(AdmissionJoins).arg("N") +
                     QString("WHERE N.ADMISSIONPK = :ADMISSIONPK ORDER BY N.NOTEDATE DESC, N.%1").arg(type));
    AddAdmissionCalcFields(*cdsNotes);
    cdsNotes->AddCalcField("NOTETEXT", ftMemo);
    cdsNotes->OnCalcFields = [](TClientDataSet &ds) {
        CalcAdmissionFields(ds);
        ds.FieldByName("NOTETEXT").SetAsString(NoteText(ds.FieldByName("NOTE").AsString()));
    };
    FReportName = AConsultations ? "Patient Consultant Notes" : "Patient Hospital Notes";
    OpenTemplateItem(GetOneOffFolder(), FReportName);
    cdsNotes->ParamByName("ADMISSIONPK").SetAsInteger(AdmissionPK);
    cdsNotes->Open();
    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsNotes));
}

TfmNotesReport::~TfmNotesReport() = default;

TfmOrdersReport::TfmOrdersReport(QWidget *AOwner, int AdmissionPK, const QString &Category, const QString &Filter)
    : TfmBaseReportForm(AOwner, ReportDesignLevel())
{
    setWindowTitle("Orders Report");
    QString sql =
        QString("SELECT ORDERS.ORDERPK ORDERPK, ORDERS.PATIENTPK PATIENTPK, ORDERS.ADMISSIONPK ADMISSIONPK, "
                "ORDERS.ORDERBODY ORDERBODY, ORDERS.ORDERDATE ORDERDATE, ORDERS.ORDERTYPE ORDERTYPE, ORDERS.DRUG DRUG, "
                "ORDERS.DOSE DOSE, ORDERS.ROUTE ROUTE, ORDERS.FREQUENCY FREQUENCY, ORDERS.PRN PRN, ORDERS.DURATION DURATION, "
                "ORDERS.DRUGSTART DRUGSTART, ORDERS.DRUGORDERCOMMENT DRUGORDERCOMMENT, ORDERS.ADDEDBY ADDEDBY, "
                "ORDERS.ORDERTIMESTAMP ORDERTIMESTAMP, ORDERS.SIGNEDBY SIGNEDBY, ORDERS.SIGNEDTIMESTAMP SIGNEDTIMESTAMP, "
                "ORDERS.COUNTERSIGNEDBY COUNTERSIGNEDBY, ORDERS.COUNTERSIGNEDTIMESTAMP COUNTERSIGNEDTIMESTAMP, "
                "ORDERS.LCK LCK, ORDERS.LCKTIMESTAMP LCKTIMESTAMP, ORDERS.TAKENOFFBY TAKENOFFBY, "
                "ORDERS.TAKENOFFTIMESTAMP TAKENOFFTIMESTAMP, ORDERS.ACTIVE ACTIVE, ORDERS.OLDORDERPK OLDORDERPK, "
                "ORDERS.ORDERSTAGE ORDERSTAGE, ORDERS.ORDERCATEGORY ORDERCATEGORY, "
                "ORDERS.COUNTERSIGNREQUIRED COUNTERSIGNREQUIRED, ORDERS.GIVENBY GIVENBY, ORDERS.ONBEHALHOF ONBEHALFOF, "
                "ORDERS.CROSSCOVERBHALFOF CROSSCOVERBHALFOF, ORDERS.TOCAREPLAN TOCAREPLAN, ORDERS.TOMAR TOMAR, "
                "ORDERS.TOFAR TOFAR, ORDERS.VERBAL VERBAL, %1 FROM ORDERS ")
            .arg(AdmissionColumns) +
        QString(AdmissionJoins).arg("ORDERS") + "WHERE ORDERS.ADMISSIONPK = :ADMISSIONPK";
    // The category is compared exactly: anything else is the verbal and telephone orders.
    if (Category == "ANESTHESIA") FReportName = "Anesthesia Orders", sql += " AND ORDERS.ORDERCATEGORY = 'ANESTHESIA' ";
    else if (Category == "PHYSICIAN") FReportName = "Physician Orders", sql += " AND ORDERS.ORDERCATEGORY = 'PHYSICIAN' ";
    else FReportName = "Verbal And Telephone Orders", sql += " AND ORDERS.VERBAL IS NOT NULL ";
    sql += " ORDER BY ORDERS.ORDERDATE DESC";
    cdsOrders = Query(sql);
    AddAdmissionCalcFields(*cdsOrders);
    for (const auto &[name, size] : std::vector<std::pair<const char *, int>>{
             {"ORDERDISPLAY", 255}, {"TAKENBYDISPLAY", 100}, {"TELEVERBAL", 15}, {"TYPEDISPLAY", 25}, {"DATE", 20}, {"TIME", 20}})
        cdsOrders->AddCalcField(name, ftString, size);
    cdsOrders->OnCalcFields = [](TClientDataSet &ds) {
        CalcAdmissionFields(ds);
        const auto text = [&](const char *f) { return ds.FieldByName(f).AsString(); };
        ds.FieldByName("ORDERDISPLAY")
            .SetAsString(OrderDisplayText(text("ORDERTYPE"), text("ORDERBODY"), text("DRUG"), text("DOSE"), text("ROUTE"),
                                          text("FREQUENCY"), ds.FieldByName("PRN").AsInteger() != 0,
                                          text("DRUGORDERCOMMENT"))
                              .left(255));
        const TField &date = ds.FieldByName("ORDERDATE");
        const bool dated = !date.IsNull() && date.AsDateTime() >= 2;
        ds.FieldByName("DATE").SetAsString(dated ? FormatShortDate(date.AsDateTime()) : QString());
        ds.FieldByName("TIME").SetAsString(dated ? FormatDateTime("hh:nn am/pm", date.AsDateTime()) : QString());
        ds.FieldByName("TYPEDISPLAY").SetAsString((text("ORDERSTAGE") + "\n\r" + text("ORDERTYPE")).left(25));
        const int verbal = ds.FieldByName("VERBAL").AsInteger();
        ds.FieldByName("TELEVERBAL").SetAsString(verbal == 1 ? "Verbal" : verbal == 2 ? "Telephone" : QString());
        ds.FieldByName("TAKENBYDISPLAY")
            .SetAsString((text("GIVENBY").trimmed() + "\n\r\n\rOn Behalf Of: " + text("ONBEHALFOF").trimmed()).left(100));
    };
    OpenTemplateItem(GetOneOffFolder(), FReportName);
    cdsOrders->ParamByName("ADMISSIONPK").SetAsInteger(AdmissionPK);
    cdsOrders->Open();
    if (!Filter.trimmed().isEmpty()) {
        cdsOrders->SetFilter(Filter.trimmed());
        cdsOrders->SetFiltered(true);
    }
    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsOrders));
}

TfmOrdersReport::~TfmOrdersReport() = default;

TfmOpReport::TfmOpReport(QWidget *AOwner, int OpReportPK) : TfmBaseReportForm(AOwner, ReportDesignLevel())
{
    setWindowTitle("Op Report");
    // The surgery keeps its surgeon and codes as text: they are compared as text on every engine.
    cdsOpReport = Query(
        "SELECT OPREPORT.OPREPORTPK OPREPORTPK, OPREPORT.SURGERYPK SURGERYPK, OPREPORT.REPORTBODY REPORTBODY, "
        "OPREPORT.CREATETIMESTAMP CREATETIMESTAMP, OPREPORT.CREATEDBY CREATEDBY, OPREPORT.LCKTIMESTAMP LCKTIMESTAMP, "
        "OPREPORT.LCKBY LCKBY, SURGERY.SURGERYSTART SURGERYSTART, SURGERY.SURGERYEND SURGERYEND, "
        "SURGERY.ADMISSIONPK ADMISSIONPK, SURGERY.PRIMARYPROC PRIMARYPROC, SURGERY.PREOPDIAG PREOPDIAG, "
        "SURGERY.POSTOPDIAG POSTOPDIAG, SURGERY.SURGEON SURGEON, SURGERY.ASSIST1 ASSIST1, SURGERY.ASSIST1 ASSIST2, "
        "SURGERY.ASSIST1 ASSIST3, SURGERY.ANESTHESIA ANESTHESIA, PPR.CODEID PPRCODE, PPR.SHORTDESC PPRDESC, "
        "PRD.CODEID PRDCODE, PRD.SHORTDESC PRDDESC, PROVIDER.LASTORGNAME SURGEONLNAME, PROVIDER.FNAME SURGEONFNAME, "
        "ADMISSION.ADMITDATE ADMITDATE, ADMISSION.DISCHARGEDATE DISCHARGEDATE FROM OPREPORT "
        "INNER JOIN SURGERY ON OPREPORT.SURGERYPK = SURGERY.SURGERYPK "
        "INNER JOIN ADMISSION ON SURGERY.ADMISSIONPK = ADMISSION.ADMISSIONPK "
        "INNER JOIN PROVIDER ON CAST(PROVIDER.PROVIDERPK AS VARCHAR(20)) = SURGERY.SURGEON "
        "INNER JOIN CODESET PRD ON CAST(PRD.CODESETPK AS VARCHAR(20)) = SURGERY.PREOPDIAG "
        "INNER JOIN CODESET PPR ON CAST(PPR.CODESETPK AS VARCHAR(20)) = SURGERY.PRIMARYPROC "
        "WHERE OPREPORT.OPREPORTPK = :OPREPORTPK");
    cdsOpReport->AddCalcField("REPORTTEXT", ftMemo);
    cdsOpReport->OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("REPORTTEXT").SetAsString(NoteText(ds.FieldByName("REPORTBODY").AsString()));
    };
    FReportName = "OpReport";
    OpenTemplateItem(GetOneOffFolder(), FReportName);
    cdsOpReport->ParamByName("OPREPORTPK").SetAsInteger(OpReportPK);
    cdsOpReport->Open();
    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsOpReport));
}

TfmOpReport::~TfmOpReport() = default;

} // namespace Wardprint
