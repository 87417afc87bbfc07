#include "host/HostProcess.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>
#include <sstream>

#include "support/Eventually.h"

namespace {

/// As `execve` takes them.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> Environment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> lines;
    for (char** entry = environ; *entry; ++entry) {
        if (const std::string line = *entry; !changes.contains(line.substr(0, line.find('=')))) {
            lines.push_back(line);
        }
    }
    for (const auto& [name, value] : changes) {
        lines.emplace_back(name).append("=").append(value);
    }
    return lines;
}

}  // namespace

HostProcess::HostProcess(const std::filesystem::path& folder, std::vector<std::string> arguments,
                         HostSetup setup) {
    arguments.insert(arguments.begin(), HOST_PROGRAM);
    WriteBytes(m_streams / "alsa.conf", "pcm.absent { type hw card 31 }");
    setup.environment.emplace("ALSA_CONFIG_PATH", m_streams / "alsa.conf");
    std::vector<std::string> environment = Environment(setup.environment);
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);
    const std::filesystem::path out = m_streams / "out";
    const std::filesystem::path err = m_streams / "err";

    int terminal = -1;
    if (setup.errOnTerminal && openpty(&m_nTerminal, &terminal, nullptr, nullptr, nullptr) != 0) {
        throw std::runtime_error("no terminal for the host");
    }
    m_nId = fork();
    if (m_nId < 0) {
        throw std::runtime_error("cannot start the host");
    }
    if (m_nId == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const rlimit limit{setup.largestFile, setup.largestFile};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Only these are ignored, whatever the tests were started with.
        for (int signal = 1; signal < NSIG; ++signal) {
            std::signal(signal, setup.ignoredSignals.contains(signal) ? SIG_IGN : SIG_DFL);
        }
        dup2(creat(out.c_str(), S_IRWXU), STDOUT_FILENO);
        dup2(terminal >= 0 ? terminal : creat(err.c_str(), S_IRWXU), STDERR_FILENO);
        // The three streams alone, as a shell passes them, so that a pipe that the test writes ends when it
        // closes it.
        close_range(STDERR_FILENO + 1, ~0U, 0);
        if (chdir(folder.c_str()) == 0) {
            execve(argv[0], argv.data(), envp.data());
        }
        _exit(EXIT_FAILURE);
    }
    if (terminal >= 0) {
        close(terminal);
        fcntl(m_nTerminal, F_SETFL, O_NONBLOCK);
    }
}

HostProcess::~HostProcess() {
    if (!m_outcome) {
        Signal(SIGKILL);
        waitpid(m_nId, nullptr, 0);
    }
    if (m_nTerminal >= 0) {
        close(m_nTerminal);
    }
}

void HostProcess::ReadTerminal() {
    // Read as it comes, so that the host never waits for room on the terminal.
    std::array<char, 4096> bytes{};
    for (ssize_t got = 0; m_nTerminal >= 0 && (got = read(m_nTerminal, bytes.data(), bytes.size())) > 0;) {
        m_terminalText.append(bytes.data(), got);
    }
}

void HostProcess::Signal(int signal) const {
    if (!m_outcome) {
        kill(m_nId, signal);
    }
}

bool HostProcess::Ignores(int signal) const {
    std::ifstream status("/proc/" + std::to_string(m_nId) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigIgn:")) {
            return (std::stoull(line.substr(line.find(':') + 1), nullptr, 16) >> (signal - 1)) & 1;
        }
    }
    return false;
}

bool HostProcess::HasEnded() {
    int status = 0;
    rusage usage{};
    ReadTerminal();
    if (!m_outcome && wait4(m_nId, &status, WNOHANG, &usage) == m_nId) {
        ReadTerminal();
        m_outcome = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0,
                     ReadBytes(m_streams / "out"),
                     m_nTerminal >= 0 ? m_terminalText : ReadBytes(m_streams / "err"),
                     usage.ru_maxrss / 1024};
    }
    return m_outcome.has_value();
}

HostOutcome HostProcess::Wait() {
    if (!Eventually([this] { return HasEnded(); })) {
        throw std::runtime_error("the host does not end: " + ReadBytes(m_streams / "err"));
    }
    return *m_outcome;
}

HostOutcome RunHost(const std::filesystem::path& folder, std::vector<std::string> arguments,
                    HostSetup setup) {
    return HostProcess(folder, std::move(arguments), std::move(setup)).Wait();
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}
