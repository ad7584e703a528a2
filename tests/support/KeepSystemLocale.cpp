// Linked into the programs of the locale tests only: they read and type text in the machine's own locale.
namespace testsupport { extern bool KeepSystemLocale; }

namespace {
const bool Kept = (testsupport::KeepSystemLocale = true);
}
