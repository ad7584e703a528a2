#include "DbError.h"

EDatabaseError::EDatabaseError(const QString &message) : std::runtime_error(message.toStdString()), FMessage(message)
{
}
