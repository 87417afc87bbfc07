#pragma once

/// Starts an X server for this process alone, at the first call, and points DISPLAY at it. The server ends
/// with the process. Call it on the main thread.
void UseVirtualDisplay();
