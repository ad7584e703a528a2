#include "TEncryptedSSN.h"

#include "CommonRoutines.h"
#include "DbError.h"

void TEncryptedSSN::SetPlain(const QString &AValue)
{
    if (!Readable() && AValue.trimmed().isEmpty()) return;
    FPlain = AValue;
    FUnreadable.clear();
}

void TEncryptedSSN::Load(const QString &AStored)
{
    bool ok = true;
    FPlain = DecryptValue(AStored, &ok);
    FUnreadable = ok ? QString() : AStored;
}

TValue TEncryptedSSN::StoredValue(bool ATrim) const
{
    if (!Readable()) return TValue(FUnreadable);
    const QString ssn = ATrim ? FPlain.trimmed() : FPlain;
    if (ssn.trimmed().isEmpty()) return NullValue(ftString);
    QString message;
    if (!ValidateSSN(ssn, message)) throw EDatabaseError("Invalid SSN: " + message);
    return TValue(EncryptValue(ssn));
}
