#pragma once

#include <sys/types.h>

#include <string>

#include "platform/Coordinates.h"

/// Another program, in a process of its own, with a small green window at `kArea` of the screen. A drag that
/// starts in its upper half carries `upper`, one from its lower half `lower`, each as a selection of type
/// text. It shows on the display of `UseVirtualDisplay`.
class DragSource {
public:
    static constexpr platform::Rect kArea{700, 100, 50, 50};

    DragSource(std::string upper, std::string lower);
    ~DragSource();
    DragSource(const DragSource&) = delete;
    DragSource& operator=(const DragSource&) = delete;

    /// Whether its window shows yet.
    static bool IsReady();

private:
    pid_t m_process;
};
