#include "platform/SerialPort.h"

#include <cstring>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#endif

namespace Velmora::Platform {

namespace {

PollSleepFunction pollSleepOverride = nullptr;
const SerialPortHooks* portHooks = nullptr;

// Longest device path built from a port name, terminator included.
constexpr size_t kPathCapacity = 512;

// prefix + name into path; false when it does not fit.
bool JoinDevicePath(char* path, const char* prefix, const char* name) {
    const size_t p = std::strlen(prefix);
    const size_t n = std::strlen(name);
    if (p + n + 1 > kPathCapacity) return false;
    std::memcpy(path, prefix, p);
    std::memcpy(path + p, name, n + 1);
    return true;
}

}  // namespace

#if defined(_WIN32)

namespace {

HANDLE ToHandle(intptr_t value) { return reinterpret_cast<HANDLE>(value); }

// The line settings of the scanner link on top of what the driver reported.
void SetLineSettings(DCB& dcb) {
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = 115200;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = 1;
    dcb.fParity = 0;
    dcb.fOutxCtsFlow = 0;
    dcb.fOutxDsrFlow = 0;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.XonLim = 100;
    dcb.XoffLim = 1500;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
}

}  // namespace

static_assert(sizeof(DCB) == 28, "the 32-bit DCB is 28 bytes");

/*
 * Open (port name such as "COM3"): closes a port this object holds, then opens "\\.\" + name for
 * reading and writing without sharing, sets an empty event mask, queues of 64000 (in) and 200
 * (out) bytes, read timeouts of 1 ms between bytes and 1 ms per byte (no write timeout), and the
 * line settings. Any failed step closes what was opened and returns false.
 */
bool SerialPort::SystemOpen(const char* name) {
    Close();
    char path[kPathCapacity];
    if (name == nullptr || !JoinDevicePath(path, "\\\\.\\", name)) return false;
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = SetCommMask(h, 0) != 0 && SetupComm(h, 64000, 200) != 0;
    if (ok) {
        COMMTIMEOUTS timeouts{};
        timeouts.ReadIntervalTimeout = 1;
        timeouts.ReadTotalTimeoutMultiplier = 1;
        timeouts.ReadTotalTimeoutConstant = 0;
        timeouts.WriteTotalTimeoutMultiplier = 0;
        timeouts.WriteTotalTimeoutConstant = 0;
        ok = SetCommTimeouts(h, &timeouts) != 0;
    }
    if (ok) {
        DCB dcb{};
        dcb.DCBlength = sizeof(DCB);
        GetCommState(h, &dcb);  // what it leaves unset stays zero
        SetLineSettings(dcb);
        ok = SetCommState(h, &dcb) != 0;
    }
    if (!ok) {
        CloseHandle(h);
        return false;
    }
    handle_ = reinterpret_cast<intptr_t>(h);
    return true;
}

void SerialPort::SystemClose() {
    if (handle_ != 0) {
        CloseHandle(ToHandle(handle_));
        handle_ = 0;
    }
}

/*
 * QueuedInput (count out): the number of received bytes waiting in the driver (ClearCommError,
 * which also clears a pending line error). False when no port is open or the query fails.
 */
bool SerialPort::SystemQueuedInput(uint32_t& count) {
    count = 0;
    if (handle_ == 0) return false;
    DWORD errors = 0;
    COMSTAT status{};
    if (ClearCommError(ToHandle(handle_), &errors, &status) == 0) return false;
    count = status.cbInQue;
    return true;
}

/*
 * Read (destination, count, got out): one ReadFile of up to count bytes, bounded by the port's
 * timeouts. False when no port is open or the read fails.
 */
bool SerialPort::SystemRead(void* destination, uint32_t count, uint32_t& got) {
    got = 0;
    if (handle_ == 0) return false;
    DWORD n = 0;
    if (ReadFile(ToHandle(handle_), destination, count, &n, nullptr) == 0) return false;
    got = n;
    return true;
}

/*
 * Write (source, count, written out): one WriteFile. False when no port is open or the write
 * fails; written says how many bytes went out.
 */
bool SerialPort::SystemWrite(const void* source, uint32_t count, uint32_t& written) {
    written = 0;
    if (handle_ == 0) return false;
    DWORD n = 0;
    if (WriteFile(ToHandle(handle_), source, count, &n, nullptr) == 0) return false;
    written = n;
    return true;
}

void PollSleep(uint32_t milliseconds) {
    if (pollSleepOverride != nullptr) {
        pollSleepOverride(milliseconds);
        return;
    }
    Sleep(milliseconds);
}

#else  // Linux: termios

namespace {

int ToFd(intptr_t value) { return static_cast<int>(value - 1); }

// Raw bytes both ways, 115200 baud 8N1, no flow control, and reads that return at once with
// whatever is there (VMIN 0, VTIME 0), which is how the link polls.
bool SetLineSettings(int fd) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return false;
    tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                          IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, B115200) != 0 || cfsetospeed(&tio, B115200) != 0) return false;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

/*
 * Open (port name): closes a port this object holds, then opens the device: the name itself when
 * it holds a '/', else "/dev/" + name (so "ttyUSB0" is /dev/ttyUSB0). The device must be a
 * terminal; it is set raw at 115200 baud 8N1 without flow control, and DTR and RTS are raised
 * where the device allows it (a pseudo-terminal does not, which is no failure). False when the
 * device cannot be opened or configured; nothing stays open then.
 */
bool SerialPort::SystemOpen(const char* name) {
    Close();
    char path[kPathCapacity];
    if (name == nullptr) return false;
    const bool joined = std::strchr(name, '/') != nullptr ? JoinDevicePath(path, "", name)
                                                          : JoinDevicePath(path, "/dev/", name);
    if (!joined) return false;
    // Non-blocking only for the open itself, so that a modem line without carrier cannot hold it.
    const int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const int flags = fcntl(fd, F_GETFL);
    if (!SetLineSettings(fd) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return false;
    }
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)ioctl(fd, TIOCMBIS, &lines);
    handle_ = static_cast<intptr_t>(fd) + 1;
    return true;
}

void SerialPort::SystemClose() {
    if (handle_ != 0) {
        close(ToFd(handle_));
        handle_ = 0;
    }
}

/*
 * QueuedInput (count out): the number of received bytes waiting (FIONREAD). False when no port is
 * open or the query fails.
 */
bool SerialPort::SystemQueuedInput(uint32_t& count) {
    count = 0;
    if (handle_ == 0) return false;
    int queued = 0;
    if (ioctl(ToFd(handle_), FIONREAD, &queued) != 0 || queued < 0) return false;
    count = static_cast<uint32_t>(queued);
    return true;
}

/*
 * Read (destination, count, got out): takes up to count of the bytes waiting, without blocking.
 * False when no port is open or the read fails.
 */
bool SerialPort::SystemRead(void* destination, uint32_t count, uint32_t& got) {
    got = 0;
    if (handle_ == 0) return false;
    for (;;) {
        const ssize_t n = read(ToFd(handle_), destination, count);
        if (n >= 0) {
            got = static_cast<uint32_t>(n);
            return true;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
        if (errno != EINTR) return false;
    }
}

/*
 * Write (source, count, written out): writes the bytes, waiting while the device's queue is full.
 * False when no port is open or the write fails; written says how many bytes went out.
 */
bool SerialPort::SystemWrite(const void* source, uint32_t count, uint32_t& written) {
    written = 0;
    if (handle_ == 0) return false;
    const auto* bytes = static_cast<const uint8_t*>(source);
    while (written < count) {
        const ssize_t n = write(ToFd(handle_), bytes + written, count - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<uint32_t>(n);
    }
    return true;
}

void PollSleep(uint32_t milliseconds) {
    if (pollSleepOverride != nullptr) {
        pollSleepOverride(milliseconds);
        return;
    }
    timespec delay{static_cast<time_t>(milliseconds / 1000u),
                   static_cast<long>(milliseconds % 1000u) * 1000000L};
    while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
    }
}

#endif

bool SerialPort::IsOpen() const { return handle_ != 0 || hooked_; }

/*
 * The port operations: the system's, or those of the hooks installed by SetSerialPortHooks (a
 * port opened through hooks stays with them until it is closed).
 */
bool SerialPort::Open(const char* name) {
    if (portHooks == nullptr) return SystemOpen(name);
    Close();
    hooked_ = portHooks->open(name);
    return hooked_;
}

void SerialPort::Close() {
    if (!hooked_) {
        SystemClose();
        return;
    }
    hooked_ = false;
    if (portHooks != nullptr) portHooks->close();
}

bool SerialPort::QueuedInput(uint32_t& count) {
    if (!hooked_) return SystemQueuedInput(count);
    count = 0;
    return portHooks != nullptr && portHooks->queuedInput(count);
}

bool SerialPort::Read(void* destination, uint32_t count, uint32_t& got) {
    if (!hooked_) return SystemRead(destination, count, got);
    got = 0;
    return portHooks != nullptr && portHooks->read(destination, count, got);
}

bool SerialPort::Write(const void* source, uint32_t count, uint32_t& written) {
    if (!hooked_) return SystemWrite(source, count, written);
    written = 0;
    return portHooks != nullptr && portHooks->write(source, count, written);
}

/* SetSerialPortHooks (hooks): ports opened from now on use the hooks; nullptr restores the system. */
void SetSerialPortHooks(const SerialPortHooks* hooks) { portHooks = hooks; }

/*
 * SetPollSleepFunction (function): PollSleep calls the function instead of sleeping; nullptr goes
 * back to the real sleep.
 */
void SetPollSleepFunction(PollSleepFunction function) { pollSleepOverride = function; }

}  // namespace Velmora::Platform
