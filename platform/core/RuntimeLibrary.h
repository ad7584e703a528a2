#pragma once
// A system library that a rarely used feature needs, opened when the feature first runs rather than by the dynamic
// loader at every start of every program. Every function is resolved at once, so a missing one shows when the
// library is opened and not in the middle of the work. The library stays loaded for the life of the process.
//
//   struct TZipApi { decltype(&::zip_open) zip_open = nullptr; };
//   TZipApi api;
//   QString error;
//   if (!OpenRuntimeLibrary("libzip.so.4", {{"zip_open", reinterpret_cast<void **>(&api.zip_open)}}, error)) ...

#include <QString>
#include <initializer_list>
#include <utility>

// False with AError set when the library or one of the functions is missing.
bool OpenRuntimeLibrary(const char *ASoName, std::initializer_list<std::pair<const char *, void **>> AFunctions,
                        QString &AError);
