#pragma once

namespace platform {

enum class ThreadPriority { AboveNormal, Highest };

/// Raises the calling thread's priority. False when the system does not let this user do so.
bool RaiseThreadPriority(ThreadPriority priority);

}  // namespace platform
