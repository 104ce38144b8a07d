// The serial link to a Xenon 1900 or IT4600 scanner: one process-wide port, SYN-framed menu
// commands acknowledged by echo and ACK, and buffered reads of received bytes that poll every
// 100 ms and prod the scanner with ENQ while they wait.
//
// Every operation returns 0 on success and 1 on failure (ReadSerialByte: 256); nothing is printed
// and no error record is set. The state is process-wide and unguarded: one call at a time.
#pragma once

#include <cstdint>

namespace Velmora {

inline constexpr uint8_t kSyn = 0x16;
inline constexpr uint8_t kAck = 0x06;
inline constexpr uint8_t kEnq = 0x05;
inline constexpr uint8_t kCr = 0x0D;
inline constexpr uint8_t kGs = 0x1D;

// Waits give up once they have counted more than this many empty polls.
inline constexpr int32_t kPollLimit = 100;
// Pause between two polls, in milliseconds.
inline constexpr uint32_t kPollMilliseconds = 100;
// Where no key state can end a wait for ever (Linux), that wait ends after this many empty polls
// (one minute): time enough for a person to pull the scanner's trigger.
inline constexpr int32_t kTriggerPollLimit = 600;
// Capacity of the receive buffer.
inline constexpr int32_t kReceiveBufferSize = 10240;
// ReadSerialByte's answer when the data stopped.
inline constexpr int32_t kNoMoreData = 256;

int32_t OpenSerialPort(const char* name);
void CloseSerialPort();
bool IsSerialPortOpen();

int32_t WriteSerialByte(uint8_t byte);
int32_t SendSynCommand(uint8_t character);
int32_t SendScannerCommand(const char* text);
int32_t WaitCommandEcho(const char* text, bool waitForever);
int32_t SendCommandAndWait(const char* text, bool waitForever);
int32_t FlushSerialInput();

void ResetSerialReceive();
int32_t ReadSerialByte(bool findStart);

// Bytes waiting on the port (0 when none is open or the query fails) and one unbuffered byte
// read (-1 when it fails or brings no byte), for readers that take bytes one at a time.
uint32_t QueuedSerialInput();
int32_t ReadSerialByteDirect();

}  // namespace Velmora
