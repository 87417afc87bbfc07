#include "host/Tools.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <stdexcept>
#include <thread>

#include "host/FileDescriptor.h"

namespace {

void WriteAll(const FileDescriptor& to, const std::string& bytes) {
    // A tool that stops reading early closes its end, which the write then says.
    sigset_t broken;
    sigemptyset(&broken);
    sigaddset(&broken, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &broken, nullptr);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(to.Number(), bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<size_t>(written);
    }
}

}  // namespace

std::string RunTool(const std::filesystem::path& folder, const std::vector<std::string>& arguments,
                    const std::string& input) {
    std::array<int, 2> in{};
    std::array<int, 2> out{};
    if (pipe2(in.data(), O_CLOEXEC) != 0 || pipe2(out.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipes for " + arguments.at(0));
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        if (chdir(folder.c_str()) == 0) {
            execvp(argv[0], argv.data());
        }
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    const FileDescriptor from(out[0]);
    std::thread writer(WriteAll, FileDescriptor(in[1]), std::cref(input));
    std::string output;
    std::array<char, 1 << 16> piece{};
    for (ssize_t got = 0; (got = read(from.Number(), piece.data(), piece.size())) != 0;) {
        if (got > 0) {
            output.append(piece.data(), static_cast<size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    writer.join();
    int status = 0;
    waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(arguments.at(0) + " failed");
    }
    return output;
}
