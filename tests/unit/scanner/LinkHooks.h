// Test stand-ins for the link's poll sleep and key state, and a session that connects the
// library's port to a simulated scanner.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "menu/SerialLink.h"
#include "platform/KeyState.h"
#include "platform/SerialPort.h"
#include "unit/scanner/ScannerPeer.h"

namespace scannertest {

// The poll sleep counts its calls and, instead of 100 ms, waits until the simulated scanner has
// nothing more to say; the abort keys are held once a given number of sleeps has passed.
struct Hooks {
    static inline std::atomic<int32_t> sleeps{0};
    static inline std::atomic<int32_t> keysFromSleep{-1};  // -1: never held
#if !defined(_WIN32)
    static inline std::atomic<ScannerPeer*> peer{nullptr};
#endif

    static void Sleep(uint32_t) {
        ++sleeps;
#if !defined(_WIN32)
        if (ScannerPeer* p = peer.load()) p->WaitIdle();
#endif
    }
    static bool KeyHeld(int32_t) {
        const int32_t from = keysFromSleep;
        return from >= 0 && sleeps >= from;
    }

    static void Install() {
        sleeps = 0;
        keysFromSleep = -1;
        Velmora::Platform::SetPollSleepFunction(&Sleep);
        Velmora::Platform::SetKeyHeldFunction(&KeyHeld);
    }
    static void Remove() {
        Velmora::Platform::SetPollSleepFunction(nullptr);
        Velmora::Platform::SetKeyHeldFunction(nullptr);
    }
};

// Every link test starts with no port open, an empty receive buffer and the stand-ins installed.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        Velmora::CloseSerialPort();
        Velmora::ResetSerialReceive();
        Hooks::Install();
    }
    void TearDown() override {
        Velmora::CloseSerialPort();
        Hooks::Remove();
    }
};

#if !defined(_WIN32)

// A simulated scanner connected to the library's port. Finish() closes the port, waits for the
// peer and reports its failures.
class Session {
public:
    Session() : peer_(std::make_unique<ScannerPeer>()) {}
    ~Session() { Finish(); }

    // Opens the library's port on the peer's terminal; false when that fails.
    bool Connect() {
        if (!peer_->Ready()) return false;
        if (Velmora::OpenSerialPort(peer_->SlaveName()) != 0) return false;
        peer_->ReleaseSlave();
        Hooks::peer = peer_.get();
        return true;
    }
    void Run(std::function<void(ScannerPeer&)> script) { peer_->Start(std::move(script)); }

    // Closes the port, lets the peer see the close and checks that it saw no fault.
    void Finish() {
        if (finished_) return;
        finished_ = true;
        Velmora::CloseSerialPort();
        peer_->Join();
        Hooks::peer = nullptr;
        for (const auto& f : peer_->Failures()) ADD_FAILURE() << "scanner: " << f;
    }

    ScannerPeer& Peer() { return *peer_; }

private:
    std::unique_ptr<ScannerPeer> peer_;
    bool finished_ = false;
};

#endif

}  // namespace scannertest
