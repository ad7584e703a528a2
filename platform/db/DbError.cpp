#include "DbError.h"

#include <QDir>

EDatabaseError::EDatabaseError(const QString &message) : std::runtime_error(message.toStdString()), FMessage(message)
{
}

namespace {
QString LostText(const QString &reason, bool outcomeUnknown)
{
    const QString why = reason.trimmed().isEmpty() ? QStringLiteral("the server closed the connection.") : reason.trimmed();
    if (outcomeUnknown)
        return QString("The connection to the database was lost while the save was being stored: %1\nThe save may "
                       "have been stored. The record is read again before it can be saved again, so check it "
                       "first.").arg(why);
    return QString("The connection to the database was lost: %1\nTry again: the next action connects anew.").arg(why);
}
} // namespace

EConnectionLost::EConnectionLost(const QString &reason, bool outcomeUnknown)
    : EDatabaseError(LostText(reason, outcomeUnknown)), FOutcomeUnknown(outcomeUnknown)
{
}

QString FileProblemText(TFileProblem problem, const QString &path, const QString &detail)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (problem) {
    case TFileProblem::Missing:
        return QString("The database file %1 does not exist.\nName the right file in the settings, or restore the "
                       "file from a backup.").arg(file);
    case TFileProblem::NotAFile:
        return QString("%1 is not a database file (it is a folder or a device).\nName the database file in the "
                       "settings.").arg(file);
    case TFileProblem::NoAccess:
        return QString("The database file %1 cannot be opened by this account (%2).\nAsk the administrator to give "
                       "the account read and write access to the file and its folder.").arg(file, detail);
    case TFileProblem::ReadOnlyFile:
        return QString("The database file %1 is read-only for this account, so nothing can be saved.\nAsk the "
                       "administrator to give the account write access to the file and its folder.").arg(file);
    case TFileProblem::ReadOnlyFolder:
        return QString("The folder of the database file %1 is read-only for this account; the database keeps its "
                       "journal beside the file, so nothing can be saved.\nAsk the administrator to give the "
                       "account write access to the folder.").arg(file);
    case TFileProblem::Locked:
        return QString("The database file %1 is locked by another program.\nWait until that program has finished, "
                       "or close it, then try again.").arg(file);
    case TFileProblem::NotADatabase:
        return QString("The file %1 is not a database of this program.\nName the right file in the settings, or "
                       "restore the database from a backup.").arg(file);
    case TFileProblem::Damaged:
        return QString("The database file %1 is damaged.\nRestore it from a backup (ask the administrator).")
            .arg(file);
    case TFileProblem::DiskFull:
        return QString("The disk of the database file %1 is full.\nFree some space, then try again.").arg(file);
    case TFileProblem::ReadWriteFailed:
        return QString("The database file %1 could not be read or written (%2).\nCheck the drive it is on, then "
                       "try again.").arg(file, detail);
    case TFileProblem::Gone:
        return QString("The database file %1 is no longer where it was opened: it was moved, deleted or replaced, "
                       "or its drive is gone.\nPut it back, then try again.").arg(file);
    }
    return file;
}
