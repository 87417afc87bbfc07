#include "Helpers/effect/OutOfMemory.h"

#include <mutex>
#include <new>

#include "Helpers/base/FlagClaim.h"
#include "Helpers/base/SourceStamp.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

VX_SOURCE_STAMP();

namespace {

constexpr uint32_t kRecoveryMs = 1000;

std::mutex g_scopesMutex;
int g_nScopes = 0;
std::new_handler g_pEarlierHandler = nullptr;

std::atomic<bool> g_bAsking{false};  // claimed by the thread that shows the message

void OnAllocationFailed() {
    // The message box may itself run out of memory.
    const FlagClaim asking(g_bAsking);
    if (!asking || !OutOfMemoryHandler()) {
        throw std::bad_alloc();
    }
}

}  // namespace

bool OutOfMemoryHandler() {
    const platform::MessageAnswer answer = platform::ShowMessageBox(
        {.title = "Out of Memory Error",
         .text = "A memory allocation has failed.  Close some applications and click Retry, or click Cancel.",
         .buttons = platform::MessageButtons::RetryCancel});
    platform::SleepMs(kRecoveryMs);
    return answer == platform::MessageAnswer::Retry;
}

OutOfMemoryScope::OutOfMemoryScope() {
    const std::scoped_lock hold(g_scopesMutex);
    if (g_nScopes++ == 0) {
        g_pEarlierHandler = std::set_new_handler(OnAllocationFailed);
    }
}

OutOfMemoryScope::~OutOfMemoryScope() {
    const std::scoped_lock hold(g_scopesMutex);
    // A handler that someone has installed since is theirs to remove.
    if (--g_nScopes == 0 && std::get_new_handler() == OnAllocationFailed) {
        std::set_new_handler(g_pEarlierHandler);
    }
}
