#include "menu/SerialLink.h"

#include <cstring>

#include "platform/KeyState.h"
#include "platform/SerialPort.h"

namespace Velmora {

namespace {

constinit Platform::SerialPort port;

// Received bytes not yet handed out by ReadSerialByte.
constinit uint8_t receiveBuffer[kReceiveBufferSize] = {};
constinit int32_t receiveCount = 0;
constinit int32_t receivePosition = 0;
// Consecutive polls of ReadSerialByte that found nothing.
constinit int32_t emptyPolls = 0;

bool AbortKeysHeld() {
    return Platform::IsKeyHeld(Platform::kKeyLeftControl) &&
           Platform::IsKeyHeld(Platform::kKeyLeftShift);
}

// The next received byte, polling (with ENQ) while nothing has arrived; kNoMoreData once more
// than kPollLimit polls in a row found nothing.
int32_t NextReceivedByte() {
    for (;;) {
        if (receivePosition >= receiveCount) {
            uint32_t queued = 0;
            if (port.QueuedInput(queued) && queued > 0) {
                uint32_t got = 0;
                if (!port.Read(receiveBuffer, kReceiveBufferSize, got)) got = 0;
                receiveCount = static_cast<int32_t>(got);
                receivePosition = 0;
            }
        }
        if (receivePosition < receiveCount) {
            emptyPolls = 0;
            return receiveBuffer[receivePosition++];
        }
        if (emptyPolls <= kPollLimit) ++emptyPolls;  // saturates; it only has to exceed the limit
        if (port.IsOpen()) (void)WriteSerialByte(kEnq);
        if (emptyPolls > kPollLimit) return kNoMoreData;
        Platform::PollSleep(kPollMilliseconds);
    }
}

}  // namespace

/*
 * OpenSerialPort (port name such as "COM3", or a device path on Linux): closes the port that is
 * open, then opens and configures the named one (115200 baud, 8N1, DTR and RTS on). Returns 0, or
 * 1 with no port open.
 */
int32_t OpenSerialPort(const char* name) {
    CloseSerialPort();
    return port.Open(name) ? 0 : 1;
}

/* CloseSerialPort: closes the open port, if any; later link operations fail until a new open. */
void CloseSerialPort() { port.Close(); }

bool IsSerialPortOpen() { return port.IsOpen(); }

/*
 * WriteSerialByte (byte): one write of one byte. 1 when no port is open, the write fails or it
 * reports other than one byte written.
 */
int32_t WriteSerialByte(uint8_t byte) {
    uint32_t written = 0;
    if (!port.Write(&byte, 1, written) || written != 1) return 1;
    return 0;
}

/*
 * SendSynCommand (character): SYN, the character, CR, each as its own one-byte write; 1 at the
 * first byte that does not go out.
 */
int32_t SendSynCommand(uint8_t character) {
    if (WriteSerialByte(kSyn) != 0 || WriteSerialByte(character) != 0) return 1;
    return WriteSerialByte(kCr);
}

/*
 * SendScannerCommand (text): "T" and "U" alone go as SYN-framed characters of their own; any other
 * text is sent as SYN 'M' CR followed by its bytes, one write each, with no terminator added (the
 * text ends with its own, such as '.'). 1 for a null text or a write that fails.
 */
int32_t SendScannerCommand(const char* text) {
    if (text == nullptr) return 1;
    if (std::strcmp(text, "T") == 0) return SendSynCommand('T');
    if (std::strcmp(text, "U") == 0) return SendSynCommand('U');
    if (SendSynCommand('M') != 0) return 1;
    for (const char* p = text; *p != '\0'; ++p) {
        if (WriteSerialByte(static_cast<uint8_t>(*p)) != 0) return 1;
    }
    return 0;
}

/*
 * WaitCommandEcho (text of n characters, wait-forever flag): waits for the scanner's answer to the
 * command: its first n - 1 characters, ACK, then its last character. Returns 0 once all arrived;
 * 1 at the first byte that differs, on a failed read, for a null or empty text, when no port is
 * open, and - unless the flag is set - at the 101st empty poll of the wait (polls are 100 ms
 * apart and counted over the whole wait). Left Ctrl with Left Shift held closes the port and
 * returns 1, flag or not. Without a system key state the flag's wait ends too, at the empty poll
 * after kTriggerPollLimit, as a time-out.
 */
int32_t WaitCommandEcho(const char* text, bool waitForever) {
    if (text == nullptr) return 1;
    const size_t n = std::strlen(text);
    if (n == 0) return 1;
    size_t i = 0;
    int32_t empty = 0;
    const int32_t limit = !waitForever                     ? kPollLimit
                          : Platform::kHasSystemKeyState ? -1
                                                         : kTriggerPollLimit;
    for (;;) {
        if (AbortKeysHeld()) {
            CloseSerialPort();
            return 1;
        }
        if (!port.IsOpen()) return 1;
        uint32_t queued = 0;
        if (!port.QueuedInput(queued) || queued == 0) {
            if (limit >= 0 && ++empty > limit) return 1;
            Platform::PollSleep(kPollMilliseconds);
            continue;
        }
        uint8_t byte = 0;
        uint32_t got = 0;
        if (!port.Read(&byte, 1, got) || got != 1) return 1;
        const uint8_t expected = i + 1 < n    ? static_cast<uint8_t>(text[i])
                                 : i + 1 == n ? kAck
                                              : static_cast<uint8_t>(text[n - 1]);
        if (byte != expected) return 1;
        if (i == n) return 0;
        ++i;
    }
}

/* SendCommandAndWait (text, wait-forever flag): SendScannerCommand, then WaitCommandEcho. */
int32_t SendCommandAndWait(const char* text, bool waitForever) {
    if (SendScannerCommand(text) != 0) return 1;
    return WaitCommandEcho(text, waitForever);
}

/*
 * FlushSerialInput: reads and drops what the port has queued, 256 bytes at a time, until it
 * reports nothing (or a read brings nothing). Returns 0.
 */
int32_t FlushSerialInput() {
    uint8_t scrap[256];
    uint32_t queued = 0;
    while (port.QueuedInput(queued) && queued > 0) {
        uint32_t got = 0;
        const uint32_t want = queued < sizeof scrap ? queued : static_cast<uint32_t>(sizeof scrap);
        if (!port.Read(scrap, want, got) || got == 0) break;
    }
    return 0;
}

/* ResetSerialReceive: empties the receive buffer and clears the empty-poll count (before a transfer). */
void ResetSerialReceive() {
    receiveCount = 0;
    receivePosition = 0;
    emptyPolls = 0;
}

/*
 * ReadSerialByte (find-start flag): the next received byte 0..255. When none is buffered it takes
 * what the port has queued (up to 10240 bytes); while there is nothing it sends ENQ and polls
 * every 100 ms, and returns 256 once more than 100 polls in a row found nothing (the count runs on
 * across calls until a byte arrives). With the flag it first drops bytes up to a 'B' that is
 * followed by 'M' and returns that 'B'; the 'M' is the next byte read. 256 at once when no port
 * is open.
 */
int32_t ReadSerialByte(bool findStart) {
    if (!port.IsOpen()) return kNoMoreData;
    int32_t byte = NextReceivedByte();
    if (!findStart) return byte;
    while (byte != kNoMoreData) {
        if (byte != 'B') {
            byte = NextReceivedByte();
            continue;
        }
        const int32_t next = NextReceivedByte();
        if (next == 'M') {
            --receivePosition;  // the 'M' was just taken from the buffer: hand it out next
            return 'B';
        }
        byte = next;
    }
    return kNoMoreData;
}

/* QueuedSerialInput: bytes waiting on the port; 0 when none is open or the query fails. */
uint32_t QueuedSerialInput() {
    uint32_t queued = 0;
    if (!port.QueuedInput(queued)) return 0;
    return queued;
}

/* ReadSerialByteDirect: one byte read straight from the port (not the receive buffer), or -1. */
int32_t ReadSerialByteDirect() {
    uint8_t byte = 0;
    uint32_t got = 0;
    if (!port.Read(&byte, 1, got) || got != 1) return -1;
    return byte;
}

}  // namespace Velmora
