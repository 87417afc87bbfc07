#pragma once

#include "host/HostProcess.h"

/// Waits until the window of `tarvel-host play` is on the screen, and answers its X id. Throws when the host
/// ends first.
unsigned long WaitForHostWindow(HostProcess& host);

/// Does what a window manager does when the user clicks the window's close button.
void AskToClose(unsigned long window);
