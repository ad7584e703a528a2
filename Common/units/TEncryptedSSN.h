#pragma once
// A Social Security number of a data class: plain text in memory, AES text (EncryptValue) in its column.
//
// A stored SSN that does not decrypt (another installation's pass phrase, a damaged value) is kept as it was
// stored and written back unchanged, so saving the object never replaces it with an empty SSN. Only a new,
// non-blank SSN takes its place.

#include "Values.h"

#include <QString>

class TEncryptedSSN
{
public:
    QString Plain() const { return FPlain; }
    // A blank value leaves an unreadable stored SSN in place.
    void SetPlain(const QString &AValue);
    // False while the object holds a stored SSN that could not be decrypted.
    bool Readable() const { return FUnreadable.isEmpty(); }

    // Reads the column's value: NULL or blank gives a blank SSN.
    void Load(const QString &AStored);
    // The value to store: NULL for a blank SSN; the unreadable stored text unchanged; else the SSN (trimmed
    // first when ATrim) checked with ValidateSSN and encrypted. A value that is not nine digits raises
    // EDatabaseError, and nothing is saved.
    TValue StoredValue(bool ATrim) const;

    bool operator==(const TEncryptedSSN &) const = default;

private:
    QString FPlain;
    QString FUnreadable;   // the stored text that did not decrypt
};
