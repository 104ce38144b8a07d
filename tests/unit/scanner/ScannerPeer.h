// A scanner played on the master side of a pseudo-terminal, in a thread of its own. The library
// opens the slave side as its serial port; the peer's script reads every byte the library sends,
// checks it against what a Xenon 1900 or IT4600 expects, and answers as the scanner would.
//
// Mismatches are collected as failure texts (checked by the test after Join); every byte the
// library sent is kept in the transcript. The peer stops when the library closes the port.
// Linux only: the Windows build has no pseudo-terminals.
#pragma once

#if !defined(_WIN32)

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace scannertest {

inline constexpr char kSyn = 0x16;
inline constexpr char kAck = 0x06;
inline constexpr char kEnq = 0x05;

// Bytes as hex, for failure texts.
inline std::string Hex(const std::string& bytes) {
    std::string out;
    char part[4];
    for (unsigned char c : bytes) {
        std::snprintf(part, sizeof part, "%02X ", c);
        out += part;
    }
    return out;
}

// The bytes of a menu command as the library frames it: SYN 'M' CR, then the text.
inline std::string Framed(const std::string& text) { return std::string{kSyn, 'M', '\r'} + text; }

// The scanner's acknowledgement: all but the last character, ACK, the last character.
inline std::string EchoOf(const std::string& text) {
    return text.substr(0, text.size() - 1) + kAck + text.back();
}

class ScannerPeer {
public:
    ScannerPeer() {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
            master_ = slave_ = -1;
            return;
        }
        name_ = name;
        // Raw from the start, so nothing is echoed before the library sets the line up itself.
        termios tio{};
        if (tcgetattr(slave_, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(slave_, TCSANOW, &tio);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }

    ~ScannerPeer() {
        Stop();
        Join();
        ReleaseSlave();
        if (master_ >= 0) close(master_);
    }

    ScannerPeer(const ScannerPeer&) = delete;
    ScannerPeer& operator=(const ScannerPeer&) = delete;

    bool Ready() const { return master_ >= 0; }
    const char* SlaveName() const { return name_.c_str(); }

    // Closes the test's own slave descriptor once the library holds the port, so that the
    // library's close ends the peer.
    void ReleaseSlave() {
        if (slave_ >= 0) {
            close(slave_);
            slave_ = -1;
        }
    }

    // Runs the script in the peer thread, then keeps recording bytes until the port closes.
    void Start(std::function<void(ScannerPeer&)> script) {
        thread_ = std::thread([this, script = std::move(script)] {
            script(*this);
            scriptDone_ = true;
            while (!closed_ && !stop_) Pump(50);
            finished_ = true;
        });
    }

    void Stop() { stop_ = true; }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }

    // True when the peer has nothing to do until the library sends more: used by the tests' poll
    // sleep, so that an empty poll means the scanner really had nothing to say.
    bool Idle() const {
        if (finished_) return true;
        if (!inPoll_) return false;
        pollfd p{master_, POLLIN, 0};
        return poll(&p, 1, 0) == 0;
    }

    // Blocks until Idle (with a guard against a peer that never settles).
    void WaitIdle() const {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Idle() && std::chrono::steady_clock::now() < guard)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }

    // --- for scripts ---

    // Waits for n more bytes from the library and takes them; false (and a failure) when the
    // port closed first.
    bool Take(size_t n, std::string& out) {
        if (!WaitFor(n)) {
            Fail("expected " + std::to_string(n) + " more bytes, the port " +
                 (closed_ ? "closed" : "stayed silent") + " after " + Hex(inbox_));
            return false;
        }
        out = inbox_.substr(0, n);
        inbox_.erase(0, n);
        return true;
    }

    // Takes the next bytes and checks them.
    bool Expect(const std::string& expected, const std::string& what) {
        std::string got;
        if (!Take(expected.size(), got)) {
            Fail("while waiting for " + what);
            return false;
        }
        if (got != expected) {
            Fail(what + ": expected " + Hex(expected) + "got " + Hex(got));
            return false;
        }
        return true;
    }

    bool ExpectCommand(const std::string& text) { return Expect(Framed(text), "command " + text); }

    // A command and its acknowledgement.
    bool Answer(const std::string& text) {
        if (!ExpectCommand(text)) return false;
        Send(EchoOf(text));
        return true;
    }

    // Takes ENQ bytes until another byte is next (it stays unread) or the port closes; the
    // number taken.
    int32_t SkipEnq() {
        int32_t n = 0;
        while (WaitFor(1) && inbox_[0] == kEnq) {
            inbox_.erase(0, 1);
            ++n;
        }
        enqCount_ += n;
        return n;
    }

    // Reads until the port closes; every byte must be ENQ. Returns the ENQ count.
    int32_t ExpectOnlyEnqUntilClosed() {
        int32_t n = 0;
        while (WaitFor(1)) {
            if (inbox_[0] != kEnq) {
                Fail("unexpected bytes at the end: " + Hex(inbox_));
                inbox_.clear();
                break;
            }
            inbox_.erase(0, 1);
            ++n;
        }
        enqCount_ += n;
        return n;
    }

    // Waits until the library has sent at least n bytes in all (they stay unread).
    bool WaitFor(size_t n) {
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (inbox_.size() < n && !closed_ && !stop_) {
            if (std::chrono::steady_clock::now() > guard) return false;
            Pump(50);
        }
        return inbox_.size() >= n;
    }

    // Keeps reading (and stays idle for the poll sleep) until done() holds or the port closes.
    void PumpUntil(const std::function<bool()>& done) {
        while (!done() && !closed_ && !stop_) Pump(1);
    }

    // Sends bytes to the library, reading what it sends meanwhile.
    void Send(const std::string& bytes) {
        outbox_ += bytes;
        while (!outbox_.empty() && !closed_ && !stop_) Pump(50);
    }

    void Fail(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        failures_.push_back(text);
    }

    // --- after Join ---
    std::vector<std::string> Failures() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return failures_;
    }
    std::string Transcript() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return transcript_;
    }
    int32_t EnqCount() const { return enqCount_; }
    bool SawClose() const { return closed_; }

private:
    // One round of moving bytes: whatever the library sent goes into the inbox and the transcript,
    // whatever is waiting in the outbox goes out as far as the terminal takes it.
    void Pump(int timeoutMs) {
        pollfd p{master_, static_cast<short>(POLLIN | (outbox_.empty() ? 0 : POLLOUT)), 0};
        inPoll_ = true;
        const int r = poll(&p, 1, timeoutMs);
        inPoll_ = false;
        if (r <= 0) return;
        if ((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n > 0) {
                inbox_.append(buffer, static_cast<size_t>(n));
                std::lock_guard<std::mutex> lock(mutex_);
                transcript_.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                closed_ = true;  // EIO: the library closed the slave side
                return;
            }
        }
        if (!outbox_.empty() && (p.revents & POLLOUT) != 0) {
            const ssize_t n = write(master_, outbox_.data(), outbox_.size());
            if (n > 0) outbox_.erase(0, static_cast<size_t>(n));
        }
    }

    int master_ = -1;
    int slave_ = -1;
    std::string name_;
    std::thread thread_;
    std::atomic<bool> inPoll_{false};
    std::atomic<bool> closed_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> scriptDone_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int32_t> enqCount_{0};
    std::string inbox_;   // peer thread only
    std::string outbox_;  // peer thread only
    mutable std::mutex mutex_;
    std::string transcript_;
    std::vector<std::string> failures_;
};

}  // namespace scannertest

#endif  // !_WIN32
