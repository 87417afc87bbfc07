#include "host/Failure.h"

#include <algorithm>
#include <iostream>

void Tell(const std::string& line) {
    std::string text = "tarvel-host: " + line;
    std::ranges::replace(text, '\n', ' ');
    std::cerr << text + '\n';
}
