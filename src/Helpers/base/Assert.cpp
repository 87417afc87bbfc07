#include "Helpers/base/Assert.h"

#include <array>
#include <atomic>

#include "Helpers/base/FlagClaim.h"
#include "Helpers/base/Guard.h"
#include "Helpers/base/SourceStamp.h"
#include "Helpers/base/Text.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"

VX_SOURCE_STAMP();

namespace {

std::atomic<bool> g_bReporting{false};  // taken by the thread that reports
// Written by the holder of g_bReporting, and by ForgetReportedAssertion.
std::atomic<const char*> g_pszLastExpression{nullptr};

}  // namespace

int AssertionFailed(const char* file, int line, const char* function, const char* expression) {
    const FlagClaim reporting(g_bReporting);
    if (!reporting) {
        return 0;
    }
    if (g_pszLastExpression.exchange(expression) != expression) {
        Guarded([&] {
            std::array<char, 1024> text;
            platform::ShowMessageBox({"Assertion Failed", FormatText(text, "%s(%i): %s expression='%s'", file,
                                                                     line, function, expression)});
            platform::DebugOutput(FormatText(text, "Assertion Failed: '%s'\r\n", expression));
        });
    }
    platform::SleepMs(1);
    return 0;
}

void ForgetReportedAssertion() {
    g_pszLastExpression = nullptr;
}
