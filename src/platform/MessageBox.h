#pragma once

#include <functional>
#include <string_view>

namespace platform {

enum class MessageButtons { Ok, RetryCancel };
enum class MessageAnswer { Ok, Retry, Cancel };

struct Message {
    std::string_view title;
    std::string_view text;
    MessageButtons buttons = MessageButtons::Ok;
};

/// Shows an error and waits for the user's answer. Where no box can be shown (no display, or not the
/// windows' thread) the message goes to stderr and the answer is Ok or Cancel. Any thread.
MessageAnswer ShowMessageBox(const Message& message);

/// Sends messages to `handler` instead of the user; an empty one brings the boxes back. Call it while no
/// other thread can raise a message.
void ReplaceMessageBox(std::function<MessageAnswer(const Message&)> handler);

}  // namespace platform
