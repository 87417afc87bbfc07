#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/TempFolder.h"

struct HostOutcome {
    int exitCode = -1;  ///< -1 when a signal ended it
    int signal = 0;
    std::string out;
    std::string err;
    long peakMegabytes = 0;
};

struct HostSetup {
    std::map<std::string, std::string> environment = {};  ///< on top of the test's own
    rlim_t largestFile = RLIM_INFINITY;                   ///< bytes
    bool errOnTerminal = false;                           ///< stderr is a terminal's, as a user's is
    std::set<int> ignoredSignals = {};  ///< as a script can start it; the others have their default action
};

/// The built tarvel-host, running in `folder`. It finds no audio device unless ALSA_CONFIG_PATH gives it
/// one, and is killed if it outlives the object.
class HostProcess {
public:
    HostProcess(const std::filesystem::path& folder, std::vector<std::string> arguments,
                HostSetup setup = {});
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    pid_t Id() const { return m_nId; }
    void Signal(int signal) const;
    /// As the system sees it now.
    bool Ignores(int signal) const;
    bool HasEnded();
    /// Throws when the host has not ended after minutes.
    HostOutcome Wait();

private:
    void ReadTerminal();

    TempFolder m_streams;
    int m_nTerminal = -1;  ///< the side that the host does not see
    std::string m_terminalText;
    pid_t m_nId = 0;
    std::optional<HostOutcome> m_outcome;
};

HostOutcome RunHost(const std::filesystem::path& folder, std::vector<std::string> arguments,
                    HostSetup setup = {});

/// Empty when there is no such file.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
