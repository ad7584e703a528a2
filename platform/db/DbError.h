#pragma once
// The one exception type of the database layer: the engine's own message (a failed statement, a lost
// connection, a constraint) or ours when a dataset or procedure is misused.

#include <QString>
#include <stdexcept>

class EDatabaseError : public std::runtime_error
{
public:
    explicit EDatabaseError(const QString &message);
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};

// The connection broke under a statement: the server went away or dropped it, or the embedded file can no longer
// be reached. The connection is closed; the next action connects anew. OutcomeUnknown: the break came while a
// COMMIT was on its way, so what it was to store may have been stored.
class EConnectionLost : public EDatabaseError
{
public:
    explicit EConnectionLost(const QString &reason, bool outcomeUnknown = false);
    bool OutcomeUnknown() const { return FOutcomeUnknown; }

private:
    bool FOutcomeUnknown;
};

// What can be wrong with an embedded database file, and the message that names the file and what to do.
enum class TFileProblem { Missing, NotAFile, NoAccess, ReadOnlyFile, ReadOnlyFolder, Locked, NotADatabase, Damaged,
                          DiskFull, ReadWriteFailed, Gone };
QString FileProblemText(TFileProblem problem, const QString &path, const QString &detail = QString());
