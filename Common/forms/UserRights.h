#pragma once
// The signed-in user's rights record as the master-data windows read it: the main data module's record, all
// zero (no rights) while there is no main data module.

#include "TSecurityControl.h"

const TSecurityControl &UserRights();
