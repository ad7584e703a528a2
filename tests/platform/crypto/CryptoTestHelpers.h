#pragma once
// Shared by the crypto tests: values of the test installation's secrets store.

#include "InstallationSecrets.h"
#include "TRegistry.h"

#include <gtest/gtest.h>

inline void SetMachineSecret(const char *name, const QString &value)
{
    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey(SecretsKey, true));
    reg.WriteString(name, value);
    ASSERT_TRUE(reg.CloseKey());
}
