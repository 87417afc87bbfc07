#include "platform/MessageBox.h"

#include <cstdio>

namespace platform {
namespace {

std::function<MessageAnswer(const Message&)> g_handler;

MessageAnswer Print(const Message& message) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(message.title.size()), message.title.data(),
                 static_cast<int>(message.text.size()), message.text.data());
    return message.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace

MessageAnswer ShowMessageBox(const Message& message) {
    return g_handler ? g_handler(message) : Print(message);
}

void ReplaceMessageBox(std::function<MessageAnswer(const Message&)> handler) {
    g_handler = std::move(handler);
}

}  // namespace platform
