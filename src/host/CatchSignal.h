#pragma once

// Taking a signal over from whoever started the host. A signal that they ignore stays ignored, as a script
// expects of `trap '' TERM` or of a job that it starts in the background.

using SignalHandler = void (*)(int signal);

/// Unless the signal is ignored. It replaces another handler, such as a checker's, too.
void CatchUnlessIgnored(int signal, SignalHandler handler);

/// Only where the signal has its default action, so that an ignored one and a checker's handler stay.
void CatchIfDefault(int signal, SignalHandler handler);
