#include "TfmAdmissionsExportExcel.h"
#include "DateEdits.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "KestaviewRoutines.h"
#include "Preferences.h"
#include "TdmKestaview.h"
#include "WorkbookRoutines.h"

#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char *const Section = "AdmissionsExportExcel";
// The schema-instance namespace, unless the outside body's identifier is set.
const char *const DefaultNamespace = "http://www.w3.org/2001/XMLSchema-instance";

QDate StoredDate(const char *AYear, const char *AMonth, const char *ADay)
{
    const QDate d(ReadSetting(Section, AYear).toInt(), ReadSetting(Section, AMonth).toInt(), ReadSetting(Section, ADay).toInt());
    return d.isValid() ? d : QDate::currentDate();
}

void StoreDate(const QDate &ADate, const char *AYear, const char *AMonth, const char *ADay)
{
    WriteSetting(Section, AYear, QString::number(ADate.year()));
    WriteSetting(Section, AMonth, QString::number(ADate.month()));
    WriteSetting(Section, ADay, QString::number(ADate.day()));
}

// Fixed forms whatever the locale: the file is read by a machine.
QString XmlDate(const TField &AField) { return AField.IsNull() ? QString() : FormatDateTime("mm/dd/yyyy", AField.AsDateTime()); }
QString XmlTime(const TField &AField) { return AField.IsNull() ? QString() : FormatDateTime("hh:nn", AField.AsDateTime()); }
QString Money(double AValue) { return FormatFloat("0.00", AValue); }

} // namespace

TfmAdmissionsExportExcel::TfmAdmissionsExportExcel(QWidget *AOwner) : TfmBaseWorkbook(AOwner)
{
    setWindowTitle("Admissions Export Excel");
    btnSave->setToolTip("Save To Excel File");
    auto *filter = new QGroupBox("Filter", this);
    auto *row = new QHBoxLayout(filter);
    dteFrom = new TDateEdit(filter);
    dteTo = new TDateEdit(filter);
    for (QDateEdit *e : {dteFrom, dteTo}) e->setCalendarPopup(true);
    btnRefresh = new QPushButton("Fetch Data", filter);
    btnRefresh->setObjectName("btnRefresh");
    Save = new QPushButton("Save As XML", filter);
    Save->setObjectName("Save");
    row->addWidget(new QLabel("From", filter));
    row->addWidget(dteFrom);
    row->addWidget(new QLabel("To", filter));
    row->addWidget(dteTo);
    row->addWidget(btnRefresh);
    row->addWidget(Save);
    row->addStretch();
    pbExport = new QProgressBar(this);
    pbExport->hide();
    auto *box = qobject_cast<QVBoxLayout *>(layout());
    box->insertWidget(0, filter);
    box->insertWidget(box->count() - 1, pbExport);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { KestaGuarded([this] { btnRefreshClick(); }); });
    connect(Save, &QPushButton::clicked, this, [this] {
        if (FWriting) FCancelled = true;   // while writing the button stops it
        else KestaGuarded([this] { SaveClick(); });
    });
    AskXmlFile = [this] {
        QString name = QFileDialog::getSaveFileName(this, "Save As",
                                                    QDir(kestaview::dmMain ? kestaview::dmMain->MyDocumentsDir() : QString()).filePath("OHAExport.xml"),
                                                    "Xml Files (*.xml);;All Files (*.*)");
        if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty()) name += ".xml";
        return name;
    };
    dteFrom->setDate(StoredDate("FromYear", "FromMonth", "FromDay"));
    dteTo->setDate(StoredDate("ToYear", "ToMonth", "ToDay"));

    // The sheet's columns in their order: read columns and those worked out per row.
    const struct { const char *Name; TFieldType Type; bool Calc; } fields[] = {
        {"PATIENTID", ftString, false}, {"MRN", ftString, false}, {"ADD1", ftString, false}, {"ADD2", ftString, false},
        {"STATE", ftString, false}, {"DOB", ftDateTime, false}, {"ZipCode", ftString, false}, {"GENDER", ftString, false},
        {"AgeOnAdmission", ftInteger, true}, {"ADMITDATE", ftDateTime, false}, {"DISCHARGEDATE", ftDateTime, false},
        {"PrincipleProcedureCode", ftString, false}, {"PrincipleProcedure", ftString, false}, {"DiagnosisCode", ftString, false},
        {"Diagnoisis", ftString, false}, {"Payer", ftString, false}, {"InvTotoal", ftCurrency, false}, {"PATIENTPK", ftInteger, false},
        {"PRINCIPALPROCEDUREPK", ftInteger, false}, {"CODESETPK", ftInteger, false}, {"PATIENTSTATUS", ftString, false},
        {"ADMISSIONSOURCE", ftString, false}, {"ADMISSIONTYPE", ftString, false}, {"PDPOA", ftString, false},
        {"RenderingProvider", ftString, false}, {"LNAME", ftString, false}, {"FNAME", ftString, false},
        {"ADMISSIONPK", ftInteger, false}, {"ICD9PROC", ftString, false}, {"ADMDIAG", ftString, false},
        {"FILINGCODE", ftString, false}, {"PatName", ftString, true}, {"sex", ftString, true}};
    for (const auto &f : fields) {
        if (f.Calc) cdsAdmissions.AddCalcField(f.Name, f.Type, 110);
        else cdsAdmissions.AddField(f.Name, f.Type, f.Type == ftString ? 110 : 0);
    }
    cdsAdmissions.FieldByName("PatName").DisplayLabel = "Patient Name";
    const auto empties = [this](const char *APrefix, int AFrom, int ATo) {
        for (int i = AFrom; i <= ATo; ++i) cdsAdmissions.AddCalcField(QString("%1%2").arg(APrefix).arg(i), ftString, 10);
    };
    empties("pc", 2, 9);
    empties("ic", 2, 15);
    cdsAdmissions.AddCalcField("dischstat", ftString, 2);
    cdsAdmissions.AddCalcField("ERR", ftBoolean);
    empties("cpt", 1, 25);
    empties("POA", 1, 15);
    empties("pd", 2, 11);
    empties("pd", 13, 15);
    cdsAdmissions.AddCalcField("PaymntSrc", ftString, 1);
    cdsAdmissions.AddField("AdmittingProvider", ftString, 15);
    cdsAdmissions.AddField("RACEPK", ftInteger);
    cdsAdmissions.AddField("ADMITTYPE", ftInteger);
    cdsAdmissions.AddField("MNAME", ftString, 50);
    cdsAdmissions.OnCalcFields = [](TClientDataSet &ds) {
        ds.FieldByName("ERR").SetAsBoolean(ds.FieldByName("ICD9PROC").AsString().trimmed().isEmpty());
        ds.FieldByName("PatName").SetAsString(ds.FieldByName("LNAME").AsString().trimmed() + ", " + ds.FieldByName("FNAME").AsString().trimmed());
        ds.FieldByName("sex").SetAsString(ds.FieldByName("GENDER").AsString() == "M" ? "1" : "2");
        ds.FieldByName("PaymntSrc").SetAsString(SheetPaymentSource(ds.FieldByName("FILINGCODE").Value()));
        const QString status = ds.FieldByName("PATIENTSTATUS").AsString().trimmed();
        ds.FieldByName("dischstat").SetAsString(status == "43" || status == "64" || status == "65" ? "00" : status);
        if (!ds.FieldByName("DOB").IsNull())
            ds.FieldByName("AgeOnAdmission").SetAsInteger(GetAgeInYears(ds.FieldByName("DOB").AsDateTime(), ds.FieldByName("ADMITDATE").AsDateTime()));
    };
}

TfmAdmissionsExportExcel::~TfmAdmissionsExportExcel() { cdsAdmissions.Close(); }

QString TfmAdmissionsExportExcel::SheetPaymentSource(const QVariant &AFilingCode)
{
    if (!AFilingCode.isValid() || AFilingCode.isNull()) return "A";
    static const QHash<QString, QString> map{{"09", "A"}, {"WC", "B"}, {"MB", "C"}, {"MC", "D"}, {"OF", "E"}, {"CI", "F"},
                                             {"CH", "H"}, {"BL", "J"}, {"HM", "K"}, {"12", "L"}, {"16", "O"}, {"ZZ", "00"}, {"", "00"}};
    return map.value(AFilingCode.toString().trimmed(), "I");
}

QString TfmAdmissionsExportExcel::MapAdmissionSource(const QString &ASource)
{
    return !ASource.isEmpty() && QString("245689DEF").contains(ASource[0]) ? ASource : "1";
}

QString TfmAdmissionsExportExcel::MapPaymentSource(const QString &AFilingCode)
{
    static const QStringList same{"09", "WB", "MC", "MB", "ZZ", "16", "OF"};
    static const QStringList f{"12", "13", "14", "15", "AM", "BL", "CI", "HM", "LI", "LM"};
    if (same.contains(AFilingCode)) return AFilingCode;
    return f.contains(AFilingCode) ? "F" : "E";
}

QString TfmAdmissionsExportExcel::MapRace(int ARacePK)
{
    if (ARacePK == 2) return "2";
    if (ARacePK >= 4 && ARacePK <= 7) return "6";
    if (ARacePK >= 8 && ARacePK <= 13) return "4";
    if (ARacePK == 15 || ARacePK == 16) return "3";
    return "1";
}

QString TfmAdmissionsExportExcel::EscapeXml(const QString &AValue)
{
    QString out;
    out.reserve(AValue.size());
    for (qsizetype i = 0; i < AValue.size(); ++i) {
        const QChar c = AValue[i];
        switch (c.unicode()) {
        case '\r':
        case '\n':
            // A line break (CR LF as one) is a blank, so the address lines stay apart.
            if (c == '\r' && i + 1 < AValue.size() && AValue[i + 1] == '\n') ++i;
            out += ' ';
            break;
        case '&': out += "&amp;"; break;
        case '>': out += "&gt;"; break;
        case '<': out += "&lt;"; break;
        case '%': out += "&#37;"; break;
        default:
            // Control characters other than tab have no place in an XML document.
            if (c.unicode() >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

void TfmAdmissionsExportExcel::btnRefreshClick()
{
    btnRefresh->setEnabled(false);   // one fetch per opening
    StoreDate(dteFrom->date(), "FromYear", "FromMonth", "FromDay");
    StoreDate(dteTo->date(), "ToYear", "ToMonth", "ToDay");
    TBusyCursor wait;
    LoadAdmissions(FromQDate(dteFrom->date()), FromQDate(dteTo->date()));
    FillSheet();
}

void TfmAdmissionsExportExcel::LoadAdmissions(TDateTime AFrom, TDateTime ATo)
{
    FSecondaryDiags = TSecondaryDiagList::GetAllForAdmisisonDateRangeAndTypes(AFrom, ATo, {1});
    FAddlProcs = TAddlProcList::GetAllForAdmisisonDateRangeAndTypes(AFrom, ATo, {1});
    const TDialect d(*kestaview::dmMain->dbADO());
    const QString amount = workbooks::Amount("LAST");
    QString sql =
        "SELECT P.PATIENTID, " +
        d.Concat({d.IntToText("P.PATIENTPK"), "'-'", "UPPER(SUBSTR(COALESCE(P.FNAME, ''), 1, 3))", "'-'", d.IntToText("A.ADMISSIONPK")}) +
        " AS MRN, P.ADD1, P.ADD2, P.STATE, P.DOB, P.POSTCODE AS ZipCode, P.GENDER, A.ADMITDATE, A.DISCHARGEDATE, "
        "PP.CODEID AS PrincipleProcedureCode, PP.SHORTDESC AS PrincipleProcedure, DX.CODEID AS DiagnosisCode, "
        "DX.SHORTDESC AS Diagnoisis, CASE WHEN A.INSURANCEHISTORYPK IS NULL THEN 'SELF PAY' ELSE INSURANCE.DESCRIPT END AS Payer, "
        "(SELECT " + amount + " FROM TX LAST WHERE LAST.TRANSACTIONPK = (SELECT MAX(T.TRANSACTIONPK) FROM TX T WHERE "
        "T.ADMISSIONPK = A.ADMISSIONPK AND T.LINETYPE = 0 AND T.TRANSACTIONTYPE = 0)) AS InvTotoal, "
        "A.PATIENTPK, A.PRINCIPALPROCEDUREPK, A.CODESETPK, A.PATIENTSTATUS, A.ADMISSIONSOURCE, A.ADMISSIONTYPE, A.PDPOA, "
        "RP.NPI AS RenderingProvider, P.LNAME, P.FNAME, A.ADMISSIONPK, PP.ICD9PROC, AD.CODEID AS ADMDIAG, "
        "CASE WHEN A.INSURANCEHISTORYPK IS NULL THEN 'BL' ELSE INSURANCEHISTORY.FILINGCODE END AS FILINGCODE, "
        "AP.NPI AS AdmittingProvider, P.RACEPK, A.ADMITTYPE, P.MNAME "
        "FROM ADMISSION A JOIN PATIENT P ON P.PATIENTPK = A.PATIENTPK "
        "JOIN CODESET PP ON PP.CODESETPK = A.PRINCIPALPROCEDUREPK JOIN CODESET DX ON DX.CODESETPK = A.CODESETPK "
        "JOIN PROVIDER AP ON AP.PROVIDERPK = A.PROVIDERPK JOIN PROVIDER RP ON RP.PROVIDERPK = A.RENDERINGPROVIDERPK "
        "LEFT JOIN CODESET AD ON AD.CODESETPK = A.ADMDIAGPK "
        "LEFT JOIN INSURANCEHISTORY ON INSURANCEHISTORY.INSURANCEHISTORYPK = A.INSURANCEHISTORYPK "
        "LEFT JOIN INSURANCEPLAN ON INSURANCEPLAN.INSURANCEPLANPK = INSURANCEHISTORY.INSURANCEPLANPK "
        "LEFT JOIN INSURANCE ON INSURANCE.INSURANCEPK = INSURANCEPLAN.INSURANCEPK "
        "WHERE A.ADMITDATE >= :FD AND A.ADMITDATE < :TD AND A.ADMITTYPE = 1";
    TParamValues params{{"FD", DateTimeValue(DateOf(AFrom))}, {"TD", DateTimeValue(DateOf(ATo) + 1.0)}};
    // One patient may be kept out of every export (a test patient): the setting names its key; none by default.
    bool excluded = false;
    const int excludedPatient = ReadSetting(Section, "ExcludedPatient").trimmed().toInt(&excluded);
    if (excluded) {
        sql += " AND P.PATIENTPK <> :EXCLUDED";
        params.push_back({"EXCLUDED", excludedPatient});
    }
    sql += " ORDER BY P.PATIENTID, A.ADMISSIONPK";
    workbooks::OpenQuery(cdsAdmissions, sql, params, false);
}

void TfmAdmissionsExportExcel::FillSheet()
{
    TBusyCursor wait;
    WriteFieldNames(0, 0, cdsAdmissions);
    int row = 1;
    for (cdsAdmissions.First(); !cdsAdmissions.Eof(); cdsAdmissions.Next()) WriteFieldValues(0, row++, cdsAdmissions);
    cdsAdmissions.First();
    WorkBook->Refresh();
}

double TfmAdmissionsExportExcel::GetClaimTotal(int AAdmissionPK, QString &AInvoiceNo)
{
    // A failed query stops the export with its error: a file without its charges would pass for a complete one.
    workbooks::OpenQuery(cdsClaimTotal,
                         "SELECT INVOICENO, " + workbooks::Amount("TX") + " AS Total FROM TX WHERE TX.ADMISSIONPK = :A "
                         "AND TX.LINETYPE = 0 AND TX.TRANSACTIONTYPE = 0 AND TX.TRANSACTIONPK = (SELECT MAX(T.TRANSACTIONPK) "
                         "FROM TX T WHERE T.ADMISSIONPK = :A AND T.LINETYPE = 0 AND T.TRANSACTIONTYPE = 0)",
                         {{"A", AAdmissionPK}}, false);
    if (cdsClaimTotal.IsEmpty()) {
        AInvoiceNo.clear();
        return 0;
    }
    AInvoiceNo = cdsClaimTotal.FieldByName("INVOICENO").AsString();
    return cdsClaimTotal.FieldByName("Total").AsFloat();
}

void TfmAdmissionsExportExcel::LoadRevenueCodes(const QString &AInvoiceNo)
{
    workbooks::OpenQuery(cdsRevCodes,
                         "SELECT REVENUECODE.CODE AS RevCode, SUM(TX.UNITCOST * TX.UNITS) AS Charges, SUM(TX.UNITS) AS Units "
                         "FROM TX JOIN SERVICEEVENT ON SERVICEEVENT.SERVICEEVENTPK = TX.SERVICEEVENTPK "
                         "JOIN CODESET ON CODESET.CODESETPK = SERVICEEVENT.CODESETPK "
                         "JOIN REVENUECODE ON REVENUECODE.REVENUECODEPK = CODESET.REVENUECODEPK "
                         "WHERE TX.INVOICENO = :INVOICENO AND TX.LINETYPE = 1 AND TX.TRANSACTIONTYPE = 0 "
                         "GROUP BY REVENUECODE.CODE ORDER BY REVENUECODE.CODE",
                         {{"INVOICENO", AInvoiceNo}}, false);
    cdsRevCodes.First();
}

void TfmAdmissionsExportExcel::SaveClick()
{
    if (!workbooks::CanWriteFile(true, this)) return;
    const QString file = AskXmlFile();
    if (file.isEmpty()) return;
    if (QFileInfo::exists(file) &&
        MessageDlg("File " + file + " already exists\r\n\r\nOverwrite existing file?", mtConfirmation, mbYesNo, this) != mrYes)
        return;
    TBusyCursor wait;
    if (WriteXmlFile(file)) workbooks::LogExport("Admissions XML file", file);
}

void TfmAdmissionsExportExcel::btnSaveClick() { workbooks::GuardedWorkbookSave(*this, true, "Admissions workbook"); }

bool TfmAdmissionsExportExcel::WriteXmlFile(const QString &AFileName)
{
    if (!cdsAdmissions.Active()) throw EDatabaseError("Dataset not in edit or insert mode: fetch the admissions first");
    QStringList lines;
    const auto element = [&lines](int AIndent, const QString &AName, const QString &AValue) {
        lines << QString(AIndent, ' ') + "<" + AName + ">" + EscapeXml(AValue) + "</" + AName + ">";
    };
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly)) throw EDatabaseError("Cannot create " + AFileName + ": " + file.errorString());
    const auto flush = [&] {
        const QByteArray bytes = (lines.join("\r\n") + (lines.isEmpty() ? "" : "\r\n")).toUtf8();
        if (file.write(bytes) != bytes.size()) throw EDatabaseError("Error writing " + AFileName + ": " + file.errorString());
        lines.clear();
    };
    QString ns = ReadSetting(Section, "PatientRecordNamespace");
    if (ns.isEmpty()) ns = DefaultNamespace;
    lines << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    lines << "<PatientRecord xmlns:xsi=\"" + EscapeXml(ns).replace('"', "&quot;") + "\">";

    FWriting = true;
    FCancelled = false;
    const QString saveCaption = Save->text();
    Save->setText("Cancel");
    pbExport->setRange(0, std::max(1, cdsAdmissions.RecordCount()));
    pbExport->setValue(0);
    pbExport->show();
    cdsAdmissions.DisableControls();
    struct TRestore
    {
        TfmAdmissionsExportExcel *W;
        QString Caption;
        ~TRestore()
        {
            W->cdsAdmissions.EnableControls();
            W->pbExport->hide();
            W->Save->setText(Caption);
            W->FWriting = false;
            W->cdsAdmissions.First();
        }
    } restore{this, saveCaption};

    int count = 0;
    for (cdsAdmissions.First(); !cdsAdmissions.Eof(); cdsAdmissions.Next()) {
        const TClientDataSet &ds = cdsAdmissions;
        const auto f = [&ds](const char *AName) -> const TField & { return ds.FieldByName(AName); };
        const int admissionPK = f("ADMISSIONPK").AsInteger();
        lines << "  <PatientRecord>";
        element(4, "ADMITDATE", XmlDate(f("ADMITDATE")));
        element(4, "ADMITTIME", XmlTime(f("ADMITDATE")));
        element(4, "ADMSNSRC", MapAdmissionSource(f("ADMISSIONSOURCE").AsString()));
        element(4, "ADMSNTYPE", f("ADMISSIONTYPE").AsString());
        element(4, "BIRTHDATE", XmlDate(f("DOB")));
        element(4, "DISCHDT", XmlDate(f("DISCHARGEDATE")));
        element(4, "DISCHTM", XmlTime(f("DISCHARGEDATE")));
        element(4, "DISCHGSTAT", f("PATIENTSTATUS").AsString());
        // An admission not yet discharged is still an inpatient stay.
        QString encounter = "I";
        if (!f("DISCHARGEDATE").IsNull() &&
            int(std::floor(f("DISCHARGEDATE").AsDateTime())) - int(std::floor(f("ADMITDATE").AsDateTime())) < 1)
            encounter = "O";
        element(4, "ENCOUNTERTYPEID", encounter);
        element(4, "ETHNICITY", "3");
        element(4, "FIRSTNAME", f("FNAME").AsString());
        lines << "    <HCOID/>" << "    <LANGUAGE/>";
        element(4, "LASTNAME", f("LNAME").AsString());
        element(4, "MEDRECNO", f("PATIENTID").AsString());
        element(4, "PAN", MakeRecordNumber(f("PATIENTPK").AsInteger(), f("FNAME").AsString(), admissionPK));
        element(4, "PMTSRCE", f("Payer").AsString());
        element(4, "PMTSRCE2", MapPaymentSource(f("FILINGCODE").AsString()));
        element(4, "POSTAL-CODE", f("ZipCode").AsString().trimmed());
        element(4, "Practitioner_Admit", f("AdmittingProvider").AsString());
        lines << "    <Practitioner_Attend/>";
        element(4, "Practitioner_Attrib", f("RenderingProvider").AsString());
        lines << "    <Practitioner_Refer/>";
        element(4, "RACE", MapRace(f("RACEPK").AsInteger()));
        lines << "    <RECUR></RECUR>";
        element(4, "SERVCODE", encounter == "O" ? "2" : "1");
        element(4, "SEX", f("GENDER").AsString());
        QString invoiceNo;
        element(4, "TC", Money(GetClaimTotal(admissionPK, invoiceNo)));
        element(4, "ADDRESS1", f("ADD1").AsString());
        const QString middle = f("MNAME").AsString();
        element(4, "MIDDLENAME", middle.trimmed().isEmpty() ? "UNK" : middle);
        lines << "    <PAYERID></PAYERID>";

        lines << "    <REV>";
        if (!invoiceNo.isEmpty()) {
            LoadRevenueCodes(invoiceNo);
            int n = 0;
            for (; !cdsRevCodes.Eof(); cdsRevCodes.Next()) {
                ++n;
                lines << "      <CODES>";
                const double charges = cdsRevCodes.FieldByName("Charges").AsFloat();
                if (charges > 0.005) {
                    element(8, QString("REVCODE%1").arg(n), cdsRevCodes.FieldByName("RevCode").AsString());
                    element(8, QString("REVCHG%1").arg(n), Money(charges));
                }
                lines << "      </CODES>";
            }
        }
        lines << "    </REV>";

        const std::unique_ptr<TAddlProcList> procs = FAddlProcs ? FAddlProcs->GetForAdmission(admissionPK) : nullptr;
        lines << "    <CPT>";
        for (int i = 0; procs && i < procs->Count(); ++i) {
            const TAddlProc *p = procs->Get(i);
            lines << "      <CODES>";
            element(8, QString("CPTCODE%1").arg(i + 1), p->Code());
            element(8, QString("CPTDATE%1").arg(i + 1), p->ProcedureDate() > 0 ? FormatDateTime("mm/dd/yyyy", p->ProcedureDate()) : QString());
            element(8, QString("UNITSERV%1").arg(i + 1), "1");
            lines << "      </CODES>";
        }
        lines << "    </CPT>";

        lines << "    <PRINDX>" << "      <CODES>";
        element(8, "PRINDX1", f("DiagnosisCode").AsString().trimmed());
        element(8, "PRINDX1POA", f("PDPOA").AsString() == "Y" ? "Y" : "N");
        lines << "      </CODES>" << "    </PRINDX>";
        lines << "    <ADDX>" << "      <CODES>";
        element(8, "ADDX1", f("ADMDIAG").AsString().trimmed());
        element(8, "ADDX1POA", "Y");
        lines << "      </CODES>" << "    </ADDX>";

        lines << "    <OTHRDX>";
        if (const std::unique_ptr<TSecondaryDiagList> diags = FSecondaryDiags ? FSecondaryDiags->GetForAdmission(admissionPK) : nullptr)
            for (int i = 0; i < diags->Count(); ++i) {
                lines << "      <CODES>";
                element(8, QString("OTHRDX%1").arg(i + 1), diags->Get(i)->Code().trimmed());
                element(8, QString("OTHRDX%1POA").arg(i + 1), diags->Get(i)->PresentOnAdmission() ? "Y" : "N");
                lines << "      </CODES>";
            }
        lines << "    </OTHRDX>";

        lines << "    <PRINPX>" << "      <CODES>";
        element(8, "PRINPX1", f("ICD9PROC").AsString());
        element(8, "PRINPX1DT", XmlDate(f("ADMITDATE")));
        lines << "      </CODES>" << "    </PRINPX>";

        lines << "    <OTHRPX>";
        int n = 0;
        for (int i = 0; procs && i < procs->Count(); ++i) {
            const QString code = procs->Get(i)->ICD9ProcCode().trimmed();
            if (code.isEmpty()) continue;
            ++n;
            lines << "      <CODES>";
            element(8, QString("OTHRPX%1").arg(n), code);
            element(8, QString("OTHRPX%1DT").arg(n), XmlDate(f("ADMITDATE")));
            lines << "      </CODES>";
        }
        lines << "    </OTHRPX>";
        lines << "  </PatientRecord>";
        flush();
        pbExport->setValue(++count);
        if (count % 20 == 0) QApplication::processEvents();
        if (FCancelled) {
            file.cancelWriting();
            return false;
        }
    }
    lines << "</PatientRecord>";
    flush();
    if (!file.commit()) throw EDatabaseError("Error writing " + AFileName + ": " + file.errorString());
    MessageDlg(QString::number(count) + " Admission records exported to Xml file " + AFileName, mtInformation, mbOK, this);
    return true;
}
