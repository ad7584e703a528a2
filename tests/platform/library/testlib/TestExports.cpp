// A small library for the loader tests: a few plain exports, as the report libraries have.
#if defined(_WIN32)
#define EXPORT extern "C" __declspec(dllexport)
#else
#define EXPORT extern "C" __attribute__((visibility("default")))
#endif

EXPORT int DBConnect(const char16_t *, const void *) { return 1; }
EXPORT int DBDisconnect() { return 1; }
EXPORT int AddNumbers(int a, int b) { return a + b; }
