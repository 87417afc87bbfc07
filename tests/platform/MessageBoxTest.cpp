#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <thread>

#include "WindowFixture.h"
#include "platform/MessageBox.h"

using namespace platform;

namespace {

using MessageBoxes = WindowFixture;

constexpr Message kQuestion{"Out of Tea", "Make more & tell me@home?", MessageButtons::RetryCancel};

}  // namespace

TEST_F(MessageBoxes, AnswerWithTheKeyPressed) {
    struct Case {
        MessageButtons buttons;
        const char* keys;
        MessageAnswer answer;
    };
    for (const Case& row : {Case{MessageButtons::Ok, "key Return", MessageAnswer::Ok},
                            Case{MessageButtons::RetryCancel, "key Return", MessageAnswer::Retry},
                            Case{MessageButtons::RetryCancel, "key Escape", MessageAnswer::Cancel}}) {
        std::optional<MessageAnswer> answer;
        recorder.onPress = [&] { answer = ShowMessageBox({kQuestion.title, kQuestion.text, row.buttons}); };
        SendInputSteps({{At({100, 100}) + "click 1"},
                        {row.keys, [] { return Fl::modal() && Fl::modal()->label() == kQuestion.title; }},
                        {"", [&] { return answer.has_value(); }}});
        EXPECT_EQ(answer, row.answer);
    }
}

TEST_F(MessageBoxes, GoToStderrFromOtherThreads) {
    testing::internal::CaptureStderr();
    std::thread([] { EXPECT_EQ(ShowMessageBox(kQuestion), MessageAnswer::Cancel); }).join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Out of Tea: Make more & tell me@home?\n");
}
