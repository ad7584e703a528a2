#include "TdmManager.h"

#include "TdmMain.h"

TdmManager *dmManager = nullptr;

TdmManager::TdmManager(TdmMain &AMain, QObject *AOwner) : QObject(AOwner), FMain(AMain)
{
    cdsCodeSet.SetConnection(FMain.dbMain());
    cdsCodeSet.SetCommandText(
        "SELECT CODESET.CODEID CODEID, CODESET.SHORTDESC SHORTDESC, CODESET.MOD1 MOD1, CODESET.MOD2 MOD2, "
        "CODESET.MOD3 MOD3, CODESET.MOD4 MOD4, CODESET.ICD9PROC ICD9PROC, CODETYPE.MODSEPARATOR MODSEPARATOR, "
        "CODETYPE.QUALIFIER QUALIFIER FROM CODESET, CODETYPE WHERE CODESET.CODETYPEPK=CODETYPE.CODETYPEPK AND "
        "CODESET.CODESETPK=:CODESETPK");
    if (!dmManager) dmManager = this;
    DataModuleCreate();
}

TdmManager::~TdmManager()
{
    if (dmManager == this) dmManager = nullptr;
}

void TdmManager::DataModuleCreate()
{
    FMain.SignInWithGateRight([](const TSecurityControl &s) { return int(s.ManagementModule); });
}

void TdmManager::FormatCode(int ACodeSetPK, QString &ACode, QString &ADescription)
{
    ACode.clear();
    ADescription.clear();
    cdsCodeSet.Close();
    cdsCodeSet.ParamByName("CODESETPK").SetAsInteger(ACodeSetPK);
    cdsCodeSet.Open();
    if (cdsCodeSet.RecordCount() == 1) {
        ADescription = cdsCodeSet.FieldByName("SHORTDESC").AsString().trimmed();
        const QString code = cdsCodeSet.FieldByName("CODEID").AsString().trimmed();
        ACode = code.length() < 4 ? code : code.left(3) + "." + code.mid(3);
    }
    cdsCodeSet.Close();
}
