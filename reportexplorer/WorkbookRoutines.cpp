#include "WorkbookRoutines.h"

#include "CommonRoutines.h"
#include "DbError.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "Format.h"
#include "KestaviewRoutines.h"
#include "LedgerSql.h"
#include "TdmKestaview.h"
#include "TfmBaseWorkbook.h"

#include <QProgressDialog>
#include <memory>

namespace workbooks {

QString LoggedStatement(const QString &ASQL, const TParamValues &AParams)
{
    QString text = ASQL;
    for (const auto &[name, value] : AParams) {
        QString shown = value.Data.toString();
        if (value.Type == ftDateTime) shown = FormatDateTime("dd-mmm-yyyy hh:nn:ss.zzz", value.Data.toDouble());
        text += QString("\n:%1 = %2").arg(name, shown);
    }
    return text;
}

void OpenQuery(TClientDataSet &ADataSet, const QString &ASQL, const TParamValues &AParams, bool ALog)
{
    if (!kestaview::dmMain) throw EDatabaseError("No connection");
    if (ALog) kestaview::WriteReportLog(LoggedStatement(ASQL, AParams));
    TBusyCursor wait;
    ADataSet.Close();
    ADataSet.SetConnection(kestaview::dmMain->dbADO());
    ADataSet.SetCommandText(ASQL);
    for (const auto &[name, value] : AParams) ADataSet.ParamByName(name).SetValue(value);
    ADataSet.Open();
}

QString Amount(const QString &ATable) { return ledgersql::Amount(ATable); }

TDateTime NextDay(TDateTime ADate) { return DateOf(ADate) + 1.0; }

QString InvoiceTypeCondition(const QString &AColumn, const QString &AList, TParamValues &AParams)
{
    if (AList.trimmed() == "0") return {};
    QStringList marks;
    for (const QString &key : AList.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int pk = key.trimmed().toInt(&ok);
        if (!ok) throw EDatabaseError("Invalid invoice type list: " + AList);
        const QString name = QString("IT%1").arg(marks.size());
        marks << ":" + name;
        AParams.push_back({name, pk});
    }
    // An empty list matches nothing, as the statement with an empty IN list would have refused to run.
    if (marks.isEmpty()) return QString(" AND 1 = 0");
    return QString(" AND %1 IN (%2)").arg(AColumn, marks.join(", "));
}

void FillRows(TfmBaseWorkbook &AWorkbook, int APage, int AHeaderRow, TClientDataSet &ADataSet)
{
    TBusyCursor wait;
    AWorkbook.WriteFieldNames(APage, AHeaderRow, ADataSet);
    // A long result shows how far the filling is.
    std::unique_ptr<QProgressDialog> progress;
    if (ADataSet.RecordCount() > 20000) {
        progress = std::make_unique<QProgressDialog>("Filling the workbook...", QString(), 0, ADataSet.RecordCount());
        progress->setMinimumDuration(500);
    }
    int row = AHeaderRow + 1;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        AWorkbook.WriteFieldValues(APage, row++, ADataSet);
        if (progress && row % 1000 == 0) progress->setValue(row - AHeaderRow - 1);
    }
    AWorkbook.WorkBook->Refresh();
}

void FillARSheets(TfmBaseWorkbook &AWorkbook, TClientDataSet &ADataSet, int ALabelCol, int ASumCol)
{
    TBusyCursor wait;
    const QString outstanding = "Outstanding";
    AWorkbook.SetSheetCaption(0, "Ordered By Payer");
    AWorkbook.WriteFieldNames(0, 0, ADataSet);
    int row = 1;
    Currency total;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        AWorkbook.WriteFieldValues(0, row++, ADataSet);
        total += ADataSet.FieldByName(outstanding).AsCurrency();
    }
    AWorkbook.WriteCellMoney(0, ASumCol, row, total);

    const struct { const char *Caption, *Key; } sheets[] = {
        {"Ordered By Age", "Age"}, {"Ordered By Invoice Type", "InvoiceType"}, {"Ordered By Physician Group", "PhysicianGroup"}};
    for (const auto &s : sheets) {
        const int page = AWorkbook.AddSheet(s.Caption);
        AWorkbook.WriteFieldNames(page, 0, ADataSet);
        ADataSet.SetIndexFieldNames(QString(s.Key) + ";Payer");
        ADataSet.First();
        QString group = ADataSet.IsEmpty() ? QString() : ADataSet.FieldByName(s.Key).AsString();
        AWorkbook.WriteCellText(page, 0, 1, "AR For " + group);
        int r = 2;
        Currency groupSum, grand;
        for (; !ADataSet.Eof(); ADataSet.Next()) {
            const QString value = ADataSet.FieldByName(s.Key).AsString();
            if (value != group) {
                AWorkbook.WriteCellText(page, ALabelCol, r, "Total For " + group);
                AWorkbook.WriteCellMoney(page, ASumCol, r, groupSum);
                AWorkbook.WriteCellText(page, 0, r + 2, "AR For " + value);
                r += 3;
                group = value;
                groupSum = Currency();
            }
            AWorkbook.WriteFieldValues(page, r++, ADataSet);
            const Currency amount = ADataSet.FieldByName(outstanding).AsCurrency();
            groupSum += amount;
            grand += amount;
        }
        AWorkbook.WriteCellText(page, ALabelCol, r, "Total For " + group);
        AWorkbook.WriteCellMoney(page, ASumCol, r, groupSum);
        AWorkbook.WriteCellText(page, ALabelCol, r + 2, "Total");
        AWorkbook.WriteCellMoney(page, ASumCol, r + 2, grand);
    }
    ADataSet.SetIndexFieldNames(QString());
    AWorkbook.WorkBook->SetActiveSheet(0);
}

void FillSheetPerBillingProvider(TfmBaseWorkbook &AWorkbook, TClientDataSet &ADataSet)
{
    TBusyCursor wait;
    ADataSet.First();
    QString current = ADataSet.IsEmpty() ? QString() : ADataSet.FieldByName("BillProv").AsString();
    int page = 0;
    if (!current.isEmpty()) AWorkbook.SetSheetCaption(0, current);
    AWorkbook.WriteFieldNames(page, 0, ADataSet);
    int row = 1;
    while (!ADataSet.Eof()) {
        AWorkbook.WriteFieldValues(page, row, ADataSet);
        ADataSet.Next();
        if (ADataSet.Eof()) break;
        const QString next = ADataSet.FieldByName("BillProv").AsString();
        if (next != current) {
            current = next;
            page = AWorkbook.AddSheet(current);
            AWorkbook.WriteFieldNames(page, 0, ADataSet);
            row = 1;
        } else {
            ++row;
        }
    }
    AWorkbook.WorkBook->SetActiveSheet(0);
}

bool CanWriteFile(bool APatient, QWidget *AParent)
{
    const auto *dm = kestaview::dmMain;
    const int level = !dm ? 0 : APatient ? int(dm->MySecurity.PatientSpreadSheets) : int(dm->MySecurity.BillingSpreadSheets);
    if (level >= 2) return true;
    ShowPermissionDenied(AParent);
    return false;
}

void GuardedWorkbookSave(TfmBaseWorkbook &AWorkbook, bool APatient, const QString &AWhat)
{
    if (!CanWriteFile(APatient, &AWorkbook)) return;
    const QString file = AWorkbook.AskSaveFile();
    if (file.isEmpty()) return;
    if (AWorkbook.SaveWorkbook(file)) LogExport(AWhat, file);
}

void LogExport(const QString &AWhat, const QString &AFileName)
{
    // The access log keeps it whatever the report log's switch; object type 2 marks an export.
    kestaview::WriteReportLog(QString("%1 exported to %2 by %3").arg(AWhat, AFileName, CurrentUserName));
    if (!kestaview::dmMain) return;
    TSQLConnection &conn = *kestaview::dmMain->dbADO();
    conn.ExecSQL("INSERT INTO AccessLog (ObjectType, ObjectName, ObjectKey, UserName, AccessDate, UserAction) "
                 "VALUES (2, :NAME, 0, :USERNAME, " + TDialect(conn).Now() + ", :ACTION)",
                 {{"NAME", AFileName.left(255)}, {"USERNAME", CurrentUserName.left(50)}, {"ACTION", ("Export " + AWhat).left(255)}});
}

} // namespace workbooks
