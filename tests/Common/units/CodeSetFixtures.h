#pragma once
// Code rows for the code-set tests: the code types as a database has them, and codes with their price rows.

#include "SQLConnection.h"

#include <QString>
#include <QVariant>

namespace codesetfixtures {

// The code types, with the separators and USEDFOR/BILLING values the look-ups select by.
inline void AddCodeTypes(TSQLConnection &AConn)
{
    AConn.ExecSQL("INSERT INTO CODETYPE (CODETYPEPK, DESCRIPT, MODSEPARATOR, USEDFOR, BILLING) VALUES "
                  "(1, 'CPT/HCPCS', '-', 1, 'T'), (2, 'ICD-9 Diagnosis', '.', 2, 'F'), (3, 'Drug', '-', 5, 'T'), "
                  "(5, 'Hospital Item', '-', 6, 'T'), (7, 'Supply', ':', 1, 'T'), (9, 'ICD-10-CM', '.', 3, 'F'), "
                  "(10, 'Other Equipment', '-', 0, 'F'), (11, 'ICD-10-PCS', '.', 4, 'F')");
}

struct TCodeRow
{
    int Type = 1;
    QString Code;
    QString Desc;
    QString Mod1{}, Mod2{}, Mod3{}, Mod4{};
    QString ICD9Proc{};
    QString Barcode{};
    QVariant BaseFee{};      // a price row with this base fee when valid (NULL fee when it holds "null")
    QString NonDiminish{};
};

// Inserts the code (and its price row); its key.
inline int AddCode(TSQLConnection &AConn, const TCodeRow &r)
{
    auto text = [](const QString &s) { return s.isEmpty() ? TValue(NullValue(ftString)) : TValue(s); };
    const int key = AConn.ExecScalar("INSERT INTO CODESET (CodeTypePK, CodeID, ShortDesc, Mod1, Mod2, Mod3, Mod4, ICD9Proc, "
                                     "Barcode, NonDiminish) VALUES (:T, :C, :D, :M1, :M2, :M3, :M4, :P, :B, :N) "
                                     "RETURNING CodeSetPK",
                                     {{"T", r.Type}, {"C", r.Code}, {"D", r.Desc}, {"M1", text(r.Mod1)}, {"M2", text(r.Mod2)},
                                      {"M3", text(r.Mod3)}, {"M4", text(r.Mod4)}, {"P", text(r.ICD9Proc)},
                                      {"B", text(r.Barcode)}, {"N", text(r.NonDiminish)}})
                        .toInt();
    if (r.BaseFee.isValid()) {
        const bool isNull = r.BaseFee.toString() == "null";
        AConn.ExecSQL("INSERT INTO ITEM (CODESETPK, BASEFEE, MINUTECHARGE) VALUES (:K, :F, :M)",
                      {{"K", key},
                       {"F", isNull ? NullValue(ftCurrency) : TValue(Currency::FromDouble(r.BaseFee.toDouble()))},
                       {"M", NullValue(ftCurrency)}});
    }
    return key;
}

inline void AddLink(TSQLConnection &AConn, int AICD10PK, int ACPTPK)
{
    AConn.ExecSQL("INSERT INTO ICD10Link (ICD10PK, CPTPK) VALUES (:I, :C)", {{"I", AICD10PK}, {"C", ACPTPK}});
}

} // namespace codesetfixtures
