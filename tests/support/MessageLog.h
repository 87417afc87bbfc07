#pragma once

#include <string>
#include <vector>

#include "platform/MessageBox.h"

/// While it lives, message boxes are recorded instead of shown.
struct MessageLog {
    struct Entry {
        std::string title;
        std::string text;
    };

    MessageLog() {
        platform::ReplaceMessageBox([this](const platform::Message& message) {
            entries.push_back({std::string(message.title), std::string(message.text)});
            return answer;
        });
    }
    ~MessageLog() { platform::ReplaceMessageBox({}); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    std::vector<Entry> entries;
    platform::MessageAnswer answer = platform::MessageAnswer::Ok;
};
