#include "TfmFaceSheetPrint.h"

#include "ClientDataSet.h"
#include "CommonRoutines.h"
#include "Dialect.h"
#include "Dialogs.h"
#include "FaceSheetData.h"
#include "LibraryApplication.h"
#include "TAdmission.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"
#include "TfmFacesheetView.h"
#include "UserRights.h"

namespace {
constexpr int ListedRows = 12;
QString Numbered(const char *name, int n, const char *suffix = "")
{
    return QString("%1%2%3").arg(name).arg(n, 2, 10, QChar('0')).arg(suffix);
}
} // namespace

TfmFaceSheetPrint::TfmFaceSheetPrint(QWidget *AOwner, int AAdmissionPK)
    : TfmBaseReportForm(AOwner, UserRights().ReportAccess)
{
    FReportName = "FaceSheet";
    OpenTemplateItem(GetOneOffFolder(), FReportName);
    const auto open = [&](const QString &sql) {
        auto cds = std::make_unique<TClientDataSet>(MainConnection);
        cds->SetCommandText(sql);
        cds->ParamByName("PK").SetAsInteger(AAdmissionPK);
        return cds;
    };
    cdsSecondaryProc = open("SELECT ADDLPROC.PROCNOTE PROCNOTE, CODESET.CODEID CODEID, CODESET.SHORTDESC SHORTDESC "
                            "FROM ADDLPROC INNER JOIN CODESET ON CODESET.CODESETPK = ADDLPROC.CODESETPK "
                            "WHERE ADDLPROC.ADMISSIONPK = :PK");
    cdsSecondaryProc->Open();
    cdsSecondaryDiag = open("SELECT SECONDARYDIAG.CODESETPK CODESETPK, CODESET.CODEID CODEID, CODESET.SHORTDESC SHORTDESC "
                            "FROM SECONDARYDIAG INNER JOIN CODESET ON CODESET.CODESETPK = SECONDARYDIAG.CODESETPK "
                            "WHERE SECONDARYDIAG.ADMISSIONPK = :PK");
    cdsSecondaryDiag->Open();
    cdsFaceSheet = open(FaceSheetQuery(TDialect(*MainConnection)));
    AddFaceSheetCalcFields(*cdsFaceSheet);
    for (int n = 1; n <= ListedRows; ++n) {
        cdsFaceSheet->AddCalcField(Numbered("SecondaryProc", n, "Code"), ftString, 10);
        cdsFaceSheet->AddCalcField(Numbered("SecondaryProc", n), ftString, 50);
        cdsFaceSheet->AddCalcField(Numbered("SecondaryProc", n, "Note"), ftString, 255);
        cdsFaceSheet->AddCalcField(Numbered("SecondaryDiag", n, "Code"), ftString, 10);
        cdsFaceSheet->AddCalcField(Numbered("SecondaryDiag", n), ftString, 50);
    }
    // Read once: the calculated fields of every row read the same lists.
    struct TRow
    {
        QString Code, Description, Note;
    };
    std::vector<TRow> procs, diags;
    for (cdsSecondaryProc->First(); !cdsSecondaryProc->Eof() && int(procs.size()) < ListedRows; cdsSecondaryProc->Next())
        procs.push_back({cdsSecondaryProc->FieldByName("CODEID").AsString(), cdsSecondaryProc->FieldByName("SHORTDESC").AsString(),
                         cdsSecondaryProc->FieldByName("PROCNOTE").AsString()});
    for (cdsSecondaryDiag->First(); !cdsSecondaryDiag->Eof() && int(diags.size()) < ListedRows; cdsSecondaryDiag->Next())
        diags.push_back({FormatICD9DiagnosisCode(cdsSecondaryDiag->FieldByName("CODEID").AsString()),
                         cdsSecondaryDiag->FieldByName("SHORTDESC").AsString(), QString()});
    cdsFaceSheet->OnCalcFields = [procs, diags](TClientDataSet &ds) {
        CalcFaceSheetFields(ds);
        for (size_t i = 0; i < procs.size(); ++i) {
            const int n = int(i) + 1;
            ds.FieldByName(Numbered("SecondaryProc", n, "Code")).SetAsString(procs[i].Code.left(10));
            ds.FieldByName(Numbered("SecondaryProc", n)).SetAsString(procs[i].Description.left(50));
            ds.FieldByName(Numbered("SecondaryProc", n, "Note")).SetAsString(procs[i].Note.left(255));
        }
        for (size_t i = 0; i < diags.size(); ++i) {
            const int n = int(i) + 1;
            ds.FieldByName(Numbered("SecondaryDiag", n, "Code")).SetAsString(diags[i].Code.left(10));
            ds.FieldByName(Numbered("SecondaryDiag", n)).SetAsString(diags[i].Description.left(50));
        }
    };
    cdsFaceSheet->Open();
    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsFaceSheet));
}

TfmFaceSheetPrint::~TfmFaceSheetPrint() = default;

void FaceSheetFlow(const TAdmission &AAdmission)
{
    {
        TfmFacesheetView view(nullptr, AAdmission.PatientPK(), AAdmission.AdmissionPK(), -1);
        if (ShowModal(view) != mrOk) return;
    }
    bool edit = false;
    if (CtrlHeld()) {
        if (UserRights().ReportAccess == 2) edit = true;
        else MessageDlg("Cannot Edit Report: Permission Denied. Insuficient Privileges.", mtError, mbOK);
    }
    TfmFaceSheetPrint form(nullptr, AAdmission.AdmissionPK());
    EndTemplateReport(form, edit);
}
