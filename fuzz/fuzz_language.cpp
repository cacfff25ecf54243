#include <unistd.h>

#include "reader_fuzz.h"
#include "text/language.h"
#include "text/message_limits.h"

// The loader reads the file from the install directory, else from the
// current one; both are the private directory here. The first accepted
// file fills the pool, every later one a fresh pool, so both paths run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vrd;
    static const bool ready = [] {
        if (::chdir(fuzz::directory().c_str()) != 0 || memory_check() != 0) std::abort();
        return true;
    }();
    (void)ready;
    fuzz::put_input(kLanguageFile, data, size);
    if (load_language(fuzz::directory().c_str(), false) != load_ok) return 0;
    // Every text fits its maximum, whatever the file held.
    for (int n = 0; n < kMessageCount; ++n)
        if (std::strlen(msg(n)) > kMessageMax[n]) std::abort();
    return 0;
}
