// The scanner's side of the scanner cases, as a native program of its own so that the library's
// side can be another process: the Windows build under Wine, or the native build.
//
//     scanner_port_peer <host program> [emulator [emulator arguments]]
//
// For each case it opens a pseudo-terminal, plays the scanner on the master side and starts the
// host program on the case, with the port to open in VMR_SCANNER_PORT. With an emulator (wine)
// the port is "COM<n>", a link $WINEPREFIX/dosdevices/com<n> to the terminal's slave side, which
// Wine opens as a serial port; without one it is the slave's path. Every byte the library sends
// is checked; the host's own checks decide its exit status. Exits 0 when every case passed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "unit/scanner/CaptureScript.h"
#include "wine/ScannerPortCases.h"

extern char** environ;

namespace {

using namespace scannertest;

// One case: the host's test, the capture case it runs (none for the beep), the scanner's
// script, and what the whole transcript must be once the port has closed.
struct PeerCase {
    std::string name;
    std::string test;
    std::string capture;
    std::function<void(ScannerPeer&)> script;
    std::function<std::string(const std::string& transcript)> checkTranscript;  // "" when right
};

std::vector<PeerCase> Cases() {
    std::vector<PeerCase> cases;
    const std::string beep{kSyn, 0x07, '\r'};
    cases.push_back({"beep", "ScannerOnPort.Beep", "",
                     [beep](ScannerPeer& p) { p.Expect(beep, "the beep"); },
                     [beep](const std::string& t) {
                         return t == beep ? "" : "sent " + Hex(t) + "instead of the beep alone";
                     }});
    for (const PortCapture& c : PortCaptures()) {
        const std::string ship = c.xenon ? kXenonShip : kIt4600Ship;
        PeerCase pc{c.name, "ScannerOnPort.Capture", c.name, nullptr, nullptr};
        switch (c.plays) {
        case ScannerPlays::kCapture:
            pc.script = [c, ship](ScannerPeer& p) { PlayCapture(p, c.xenon, ship, c.shipped); };
            break;
        case ScannerPlays::kSilent:
            pc.script = [](ScannerPeer& p) { p.ExpectCommand("IMGDFT."); };
            pc.checkTranscript = [](const std::string& t) {
                // An echo wait does not prod: the first command is all the scanner hears.
                return t == Framed("IMGDFT.") ? "" : "sent " + Hex(t) + "to a silent scanner";
            };
            break;
        case ScannerPlays::kStall:
            pc.script = [c, ship](ScannerPeer& p) {
                if (!AnswerUpToShip(p, !c.xenon, ship)) return;
                p.Send(c.shipped.at(0));
                p.ExpectOnlyEnqUntilClosed();
            };
            pc.checkTranscript = [ship](const std::string& t) {
                // One ENQ per empty poll, until the 101st gives up.
                const size_t at = t.find(Framed(ship));
                if (at == std::string::npos) return std::string("no ship command");
                const std::string after = t.substr(at + Framed(ship).size());
                return after == std::string(101, kEnq) ? "" : "after the ship command: " + Hex(after);
            };
            break;
        }
        cases.push_back(std::move(pc));
    }
    return cases;
}

// $WINEPREFIX/dosdevices/com<n> pointing at a terminal, for as long as the object lives: the
// first number from 20 up whose link does not exist yet (several peers may share one prefix).
class DosDeviceLink {
public:
    explicit DosDeviceLink(const std::string& target) {
        std::string prefix;
        if (const char* p = std::getenv("WINEPREFIX"); p != nullptr && *p != '\0') {
            prefix = p;
        } else if (const char* home = std::getenv("HOME"); home != nullptr) {
            prefix = std::string(home) + "/.wine";
        }
        for (int n = 20; n < 100 && !prefix.empty(); ++n) {
            const std::string path = prefix + "/dosdevices/com" + std::to_string(n);
            if (symlink(target.c_str(), path.c_str()) == 0) {
                path_ = path;
                port_ = "COM" + std::to_string(n);
                return;
            }
            if (errno != EEXIST) {
                error_ = path + ": " + std::strerror(errno);
                return;
            }
        }
        if (error_.empty()) error_ = "no free COM link in the Wine prefix '" + prefix + "'";
    }
    ~DosDeviceLink() {
        if (!path_.empty()) unlink(path_.c_str());
    }
    DosDeviceLink(const DosDeviceLink&) = delete;
    DosDeviceLink& operator=(const DosDeviceLink&) = delete;

    const std::string& Port() const { return port_; }
    const std::string& Error() const { return error_; }

private:
    std::string path_;
    std::string port_;
    std::string error_;
};

// Starts the host on one case; -1 when it cannot be started.
pid_t StartHost(const std::vector<std::string>& command, const std::string& port, const std::string& capture) {
    std::vector<std::string> env;
    const std::string portPrefix = std::string(kPortVariable) + "=";
    const std::string casePrefix = std::string(kCaseVariable) + "=";
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, portPrefix.c_str(), portPrefix.size()) == 0 ||
            std::strncmp(*e, casePrefix.c_str(), casePrefix.size()) == 0)
            continue;
        env.emplace_back(*e);
    }
    env.push_back(portPrefix + port);
    env.push_back(casePrefix + capture);
    std::vector<char*> argv;
    std::vector<char*> envp;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

// Waits for the host to end (a hung one is killed after the guard); its exit status, or -1.
int WaitHost(pid_t pid) {
    const auto guard = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0 && errno != EINTR) return -1;
        if (std::chrono::steady_clock::now() > guard) {
            std::fprintf(stderr, "the host did not end: killed\n");
            kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Runs one case; its failures, none when it passed.
std::vector<std::string> RunCase(const PeerCase& c, const std::vector<std::string>& host, bool emulated) {
    ScannerPeer peer;
    if (!peer.Ready()) return {"no pseudo-terminal"};
    std::string port = peer.SlaveName();
    std::unique_ptr<DosDeviceLink> link;
    if (emulated) {
        link = std::make_unique<DosDeviceLink>(port);
        if (!link->Error().empty()) return {link->Error()};
        port = link->Port();
    }
    std::printf("==== %s on %s (%s)\n", c.name.c_str(), port.c_str(), peer.SlaveName());
    std::fflush(stdout);

    // The test keeps its own slave descriptor until the host has ended: the host opens the port
    // some time after it starts, and a terminal whose slave side nobody holds reads as closed.
    std::atomic<bool> hostEnded{false};
    peer.Start([&](ScannerPeer& p) {
        while (!p.WaitFor(1) && !hostEnded && !p.SawClose()) {
        }
        c.script(p);
    });
    std::vector<std::string> command = host;
    command.push_back("--gtest_filter=" + c.test);
    const pid_t pid = StartHost(command, port, c.capture);
    std::vector<std::string> failures;
    int status = -1;
    if (pid < 0) {
        failures.push_back("cannot start " + command[0]);
    } else {
        status = WaitHost(pid);
    }
    hostEnded = true;
    peer.ReleaseSlave();
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!peer.SawClose() && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    peer.Stop();
    peer.Join();

    if (pid >= 0 && status != 0) failures.push_back("the host's checks failed (exit " + std::to_string(status) + ")");
    for (const auto& f : peer.Failures()) failures.push_back("scanner: " + f);
    if (c.checkTranscript) {
        const std::string wrong = c.checkTranscript(peer.Transcript());
        if (!wrong.empty()) failures.push_back("scanner: " + wrong);
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <host program> [emulator [arguments]]\n", argv[0]);
        return 2;
    }
    // The emulator goes first on the command line, then the host program.
    std::vector<std::string> host;
    for (int i = 2; i < argc; ++i) host.emplace_back(argv[i]);
    host.emplace_back(argv[1]);
    const bool emulated = argc > 2;

    int failed = 0;
    const auto cases = Cases();
    for (const PeerCase& c : cases) {
        const auto failures = RunCase(c, host, emulated);
        for (const auto& f : failures) std::printf("FAILED %s: %s\n", c.name.c_str(), f.c_str());
        if (!failures.empty()) ++failed;
        std::printf("==== %s: %s\n", c.name.c_str(), failures.empty() ? "passed" : "FAILED");
        std::fflush(stdout);
    }
    std::printf("%d of %zu scanner cases passed\n", static_cast<int>(cases.size()) - failed, cases.size());
    return failed == 0 ? 0 : 1;
}
