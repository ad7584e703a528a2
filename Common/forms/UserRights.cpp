#include "UserRights.h"

#include "TdmMain.h"

const TSecurityControl &UserRights()
{
    static const TSecurityControl none{};
    return dmMain ? dmMain->MySecurity : none;
}
