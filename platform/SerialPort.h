// A serial (COM) port opened for the scanner link: 115200 baud, 8 data bits, no parity, one stop
// bit, no flow control, DTR and RTS raised. On Windows it is the KERNEL32 communications API; on
// Linux a termios device (a name without '/' is looked up under /dev/).
//
// The poll sleep of the link also lives here, so that tests can replace it.
#pragma once

#include <cstdint>

namespace Velmora::Platform {

class SerialPort {
public:
    constexpr SerialPort() = default;

    bool Open(const char* name);
    void Close();
    bool IsOpen() const;

    bool QueuedInput(uint32_t& count);
    bool Read(void* destination, uint32_t count, uint32_t& got);
    bool Write(const void* source, uint32_t count, uint32_t& written);

private:
    bool SystemOpen(const char* name);
    void SystemClose();
    bool SystemQueuedInput(uint32_t& count);
    bool SystemRead(void* destination, uint32_t count, uint32_t& got);
    bool SystemWrite(const void* source, uint32_t count, uint32_t& written);

    // Kept as a plain integer so that a process-wide port needs no constructor or destructor:
    // the Windows HANDLE value, or the Linux file descriptor plus one; 0 while closed.
    intptr_t handle_ = 0;
    bool hooked_ = false;  // opened through SerialPortHooks
};

// A port of the caller's in place of the system's (fuzzing and tests feed the link scripted
// replies through it). Each function answers as the SerialPort operation of its name.
struct SerialPortHooks {
    bool (*open)(const char* name);
    void (*close)();
    bool (*queuedInput)(uint32_t& count);
    bool (*read)(void* destination, uint32_t count, uint32_t& got);
    bool (*write)(const void* source, uint32_t count, uint32_t& written);
};
void SetSerialPortHooks(const SerialPortHooks* hooks);

// Sleeps for the given milliseconds between two polls of the port (Sleep on Windows).
void PollSleep(uint32_t milliseconds);

// Replaces PollSleep's sleep by a function of the caller's (tests); nullptr restores the real one.
using PollSleepFunction = void (*)(uint32_t milliseconds);
void SetPollSleepFunction(PollSleepFunction function);

}  // namespace Velmora::Platform
