#pragma once

/// Asks the user what to do about a failed allocation. True to try it again.
bool OutOfMemoryHandler();

/// While any of these lives, `OutOfMemoryHandler` is the process's new-handler. The last one puts the earlier
/// handler back, so that the process is left with none that points into an unloaded library.
class OutOfMemoryScope {
public:
    OutOfMemoryScope();
    ~OutOfMemoryScope();
    OutOfMemoryScope(const OutOfMemoryScope&) = delete;
    OutOfMemoryScope& operator=(const OutOfMemoryScope&) = delete;
};
