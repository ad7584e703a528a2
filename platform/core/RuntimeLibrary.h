#pragma once
// A system library that a rarely used feature needs, opened when the feature first runs rather than by the dynamic
// loader at every start of every program. Every function is resolved at once, so a missing one shows when the
// library is opened and not in the middle of the work. The library stays loaded for the life of the process.
//
//   #define ZIP_FUNCTIONS(X) X(zip_open) X(zip_close)
//   struct TZipApi { ZIP_FUNCTIONS(VELMORA_RUNTIME_MEMBER) };
//   TZipApi api;
//   QString error;
//   if (!OpenRuntimeLibrary("libzip.so.4", {ZIP_FUNCTIONS(VELMORA_RUNTIME_ENTRY)}, error)) ...

#include <QString>
#include <initializer_list>
#include <utility>

// A member of the functions' struct, and its entry in the list that fills the struct named `api`.
#define VELMORA_RUNTIME_MEMBER(f) decltype(&::f) f = nullptr;
#define VELMORA_RUNTIME_ENTRY(f) {#f, reinterpret_cast<void **>(&api.f)},

// False with AError set when the library or one of the functions is missing.
bool OpenRuntimeLibrary(const char *ASoName, std::initializer_list<std::pair<const char *, void **>> AFunctions,
                        QString &AError);
// The same for a module of the suite's own, built to sit beside the programs: looked for in the running program's
// folder first, then where the dynamic loader looks. AError gives the first place's reason.
bool OpenProgramModule(const char *AFileName, std::initializer_list<std::pair<const char *, void **>> AFunctions,
                       QString &AError);
