#include "TCodeSetFunctions.h"

#include "CommonRoutines.h"
#include "TCodeSet.h"

namespace {

QString ICD9ProcOf(const TCodeSet *ACode, bool AFormat)
{
    if (!ACode) return {};
    const QString proc = ACode->ICD9Proc().trimmed();
    return AFormat ? FormatICD9ProcedureCode(proc) : proc;
}

// The code row of the main data module's code query; false, with both texts empty, unless exactly one row
// has the key.
bool ReadCodeRow(int ACodeSetPK, QString &ACode, QString &ADescription)
{
    ACode.clear();
    ADescription.clear();
    auto conn = DataConnection();
    TSQLQuery q(*conn);
    OpenLoader(q,
               {"SELECT CODESET.CODESETPK, CODESET.CODEID, CODESET.SHORTDESC, CODESET.MOD1, CODESET.MOD2,",
                "  CODESET.MOD3, CODESET.MOD4, CODESET.ICD9PROC, CODETYPE.MODSEPARATOR",
                "FROM CODESET INNER JOIN CODETYPE ON CODESET.CODETYPEPK = CODETYPE.CODETYPEPK",
                "WHERE CODESET.CODESETPK = :PK"},
               {{"PK", ACodeSetPK}});
    if (q.Eof()) return false;
    const QString code = q.FieldByName("CODEID").AsString().trimmed();
    const QString description = q.FieldByName("SHORTDESC").AsString().trimmed();
    q.Next();
    if (!q.Eof()) return false;
    ACode = code;
    ADescription = description;
    return true;
}

} // namespace

QString FormatNDC(const QString &ACode)
{
    const QString code = ACode.trimmed();
    return code.mid(0, 5) + "-" + code.mid(5, 4) + "-" + code.mid(9, 2);
}

QString TCodeSetFunctions::GetProcedureCode(int ACodesetPK, QString &Description)
{
    Description.clear();
    const auto c = TCodesetList::GetSingleCode(ACodesetPK);
    if (!c) return {};
    Description = c->ShortDesc().trimmed();
    if (c->CodeTypePK() != ctCPT) return c->CodeID().trimmed();
    return JoinNonEmpty(c->CodeID(), c->Mod1(), c->Mod2(), c->Mod3(), c->Mod4(), "-");
}

QString TCodeSetFunctions::GetICD9FromCPT(int ACodeSetPK, bool AFormat)
{
    return ICD9ProcOf(TCodesetList::GetSingleCode(ACodeSetPK).get(), AFormat);
}

QString TCodeSetFunctions::GetICD9FromCPT(const QString &ACodeID, bool AFormat)
{
    const auto list = TCodesetList::GetAllCodesForID(ACodeID);
    return ICD9ProcOf(list ? list->GetCodeset(0) : nullptr, AFormat);
}

QString TCodeSetFunctions::GetDiagnosisCode(int ACodeSetPK, QString &Description)
{
    Description.clear();
    const auto c = TCodesetList::GetSingleCode(ACodeSetPK);
    if (!c) return {};
    Description = c->ShortDesc().trimmed();
    return c->FormattedDiagnosisCode();
}

QString TCodeSetFunctions::GetNDC(int ACodesetPK, QString &Description)
{
    Description.clear();
    const auto c = TCodesetList::GetSingleCode(ACodesetPK);
    if (!c) return {};
    Description = c->ShortDesc().trimmed();
    return FormatNDC(c->CodeID());
}

QString TCodeSetFunctions::GetRevenueCode(int ACodesetPK)
{
    const auto c = TCodesetList::GetSingleCode(ACodesetPK);
    return c ? c->RevenueCode() : QString();
}

QString GetCodeWithModifiers(int ACodeSetPK, QString &ADescription)
{
    return TCodeSetFunctions::GetProcedureCode(ACodeSetPK, ADescription);
}

QString GetFormattedNDC(int ACodeSetPK, QString &ADescription)
{
    QString code;
    return ReadCodeRow(ACodeSetPK, code, ADescription) ? FormatNDC(code) : QString();
}

QString GetCodeAndDescription(int ACodeSetPK, QString &ADescription)
{
    QString code;
    return ReadCodeRow(ACodeSetPK, code, ADescription) ? code : QString();
}
