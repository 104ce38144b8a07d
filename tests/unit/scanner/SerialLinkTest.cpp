#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "menu/SerialLink.h"
#include "platform/SerialPort.h"
#include "unit/scanner/LinkHooks.h"

using namespace Velmora;
using scannertest::Hooks;
using scannertest::LinkTest;

namespace {

TEST_F(LinkTest, EveryOperationFailsWithoutAPort) {
    EXPECT_FALSE(IsSerialPortOpen());
    EXPECT_EQ(WriteSerialByte(0x41), 1);
    EXPECT_EQ(SendSynCommand(0x07), 1);
    EXPECT_EQ(SendScannerCommand("IMGDFT."), 1);
    EXPECT_EQ(WaitCommandEcho("IMGDFT.", false), 1);
    EXPECT_EQ(WaitCommandEcho("IMGDFT.", true), 1);  // no port: no endless wait either
    EXPECT_EQ(ReadSerialByte(false), kNoMoreData);
    EXPECT_EQ(ReadSerialByte(true), kNoMoreData);
    EXPECT_EQ(FlushSerialInput(), 0);
    EXPECT_EQ(Hooks::sleeps, 0);
}

// A port of the caller's: the link reads and writes through it, and a port it opened stays with it
// until closed, even when the hooks are taken away before (the system port is never touched).
struct PortScript {
    static inline std::string in, out;
    static inline int32_t opens = 0, closes = 0;
    static bool Open(const char*) { return ++opens, true; }
    static void Close() { ++closes; }
    static bool Queued(uint32_t& n) { return n = static_cast<uint32_t>(in.size()), true; }
    static bool Read(void* d, uint32_t n, uint32_t& got) {
        got = std::min<uint32_t>(n, static_cast<uint32_t>(in.size()));
        in.copy(static_cast<char*>(d), got);
        in.erase(0, got);
        return true;
    }
    static bool Write(const void* s, uint32_t n, uint32_t& written) {
        out.append(static_cast<const char*>(s), n);
        return written = n, true;
    }
};

TEST_F(LinkTest, HookedPortCarriesTheLink) {
    static const Platform::SerialPortHooks hooks{&PortScript::Open, &PortScript::Close, &PortScript::Queued,
                                                 &PortScript::Read, &PortScript::Write};
    PortScript::in = std::string("IMGDFT") + char(kAck) + ".";
    PortScript::out.clear();
    PortScript::opens = PortScript::closes = 0;
    Platform::SetSerialPortHooks(&hooks);
    ASSERT_EQ(OpenSerialPort("any name"), 0);
    EXPECT_EQ(SendCommandAndWait("IMGDFT.", false), 0);
    EXPECT_EQ(PortScript::out, (std::string{char(kSyn), 'M', char(kCr)} + "IMGDFT."));
    Platform::SetSerialPortHooks(nullptr);
    EXPECT_TRUE(IsSerialPortOpen());
    EXPECT_EQ(WriteSerialByte(0x41), 1);  // the hooks are gone: nothing reaches a system port
    CloseSerialPort();
    EXPECT_FALSE(IsSerialPortOpen());
    EXPECT_EQ(PortScript::opens, 1);
    EXPECT_EQ(PortScript::closes, 0);
    EXPECT_EQ(OpenSerialPort("any name"), 1);  // and opens are the system's again
}

TEST_F(LinkTest, PortsThatCannotBeOpenedLeaveNoneOpen) {
    std::FILE* f = std::fopen("plain-file", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
#if defined(_WIN32)
    const char* names[] = {"COM250", "NOSUCHPORT", "", "plain-file"};
#else
    const char* names[] = {"/dev/nonexistent-tty", "nonexistent-tty", "", "./plain-file",
                           "/dev/null"};
#endif
    for (const char* name : names) {
        EXPECT_EQ(OpenSerialPort(name), 1) << name;
        EXPECT_FALSE(IsSerialPortOpen()) << name;
    }
    EXPECT_EQ(OpenSerialPort(nullptr), 1);
    std::string longName(600, 'x');
    EXPECT_EQ(OpenSerialPort(longName.c_str()), 1);
    EXPECT_FALSE(IsSerialPortOpen());
}

#if !defined(_WIN32)

using scannertest::EchoOf;
using scannertest::Framed;
using scannertest::ScannerPeer;
using scannertest::Session;

TEST_F(LinkTest, CommandsAreFramedWithSyn) {
    struct Case {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"T", std::string{0x16, 'T', 0x0D}},
        {"U", std::string{0x16, 'U', 0x0D}},
        {"IMGDFT.", std::string{0x16, 'M', 0x0D} + "IMGDFT."},
        {"TT", std::string{0x16, 'M', 0x0D} + "TT"},  // only a lone T goes as its own frame
        {"SNPLED0.", std::string{0x16, 'M', 0x0D} + "SNPLED0."},
    };
    for (const auto& c : cases) {
        Session s;
        ASSERT_TRUE(s.Connect());
        s.Run([&](ScannerPeer& p) { p.Expect(c.bytes, c.text); });
        EXPECT_EQ(SendScannerCommand(c.text.c_str()), 0) << c.text;
        s.Finish();
        EXPECT_EQ(s.Peer().Transcript(), c.bytes) << c.text;
    }
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer&) {});
    EXPECT_EQ(SendSynCommand(0x07), 0);
    s.Finish();
    EXPECT_EQ(s.Peer().Transcript(), (std::string{0x16, 0x07, 0x0D}));
}

TEST_F(LinkTest, EchoWaitChecksEveryByte) {
    const std::string command = "IMGDFT.";
    struct Case {
        const char* what;
        std::string reply;
        int32_t result;
    } cases[] = {
        {"echo, ACK, last character", "IMGDFT" + std::string{0x06} + ".", 0},
        {"one echoed byte differs", "IMGDXT" + std::string{0x06} + ".", 1},
        {"first byte differs", "XMGDFT" + std::string{0x06} + ".", 1},
        {"another byte where ACK belongs", "IMGDFT..", 1},
        {"ACK too early", "IMGDF" + std::string{0x06} + "T.", 1},
        {"wrong last character", "IMGDFT" + std::string{0x06} + "!", 1},
        {"NAK from the scanner", "IMGDFT" + std::string{0x15} + ".", 1},
    };
    for (const auto& c : cases) {
        Session s;
        ASSERT_TRUE(s.Connect());
        s.Run([&](ScannerPeer& p) {
            if (p.ExpectCommand(command)) p.Send(c.reply);
        });
        Hooks::sleeps = 0;
        EXPECT_EQ(SendCommandAndWait(command.c_str(), false), c.result) << c.what;
        // A wrong byte ends the wait at once instead of running the polls out.
        EXPECT_LT(Hooks::sleeps, kPollLimit) << c.what;
        s.Finish();
    }
}

TEST_F(LinkTest, EchoOfOneCharacterCommandIsAckThenTheCharacter) {
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer& p) {
        if (p.Expect(std::string{0x16, 'T', 0x0D}, "T")) p.Send(std::string{0x06, 'T'});
    });
    EXPECT_EQ(SendCommandAndWait("T", false), 0);
    s.Finish();
    EXPECT_EQ(EchoOf("T"), (std::string{0x06, 'T'}));
}

TEST_F(LinkTest, SilentScannerEndsTheWaitAtThe101stEmptyPoll) {
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer& p) { p.ExpectCommand("IMGDFT."); });
    EXPECT_EQ(SendCommandAndWait("IMGDFT.", false), 1);
    EXPECT_EQ(Hooks::sleeps, 100);
    EXPECT_TRUE(IsSerialPortOpen());  // a timeout does not close the port
    s.Finish();
}

TEST_F(LinkTest, EmptyPollsCountOverTheWholeWait) {
    // The scanner answers byte by byte, each only after the library has polled in vain: the
    // polls add up over the wait and are not reset by the bytes that do arrive.
    const std::string command = "IMGDFT.";
    const std::string reply = EchoOf(command);
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([&](ScannerPeer& p) {
        if (!p.ExpectCommand(command)) return;
        for (char c : reply) {
            // Hold each byte back until the library has slept 15 times more.
            const int32_t until = Hooks::sleeps + 15;
            p.PumpUntil([&] { return Hooks::sleeps >= until; });
            p.Send(std::string(1, c));
        }
    });
    EXPECT_EQ(SendCommandAndWait(command.c_str(), false), 1);  // 8 bytes x 15 polls > 100
    s.Finish();
}

TEST_F(LinkTest, WaitForeverEndsOnlyWithTheAbortKeys) {
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer& p) { p.ExpectCommand("IMGSNP1T."); });
    Hooks::keysFromSleep = 250;  // past the limit of the counted waits, before the trigger bound
    EXPECT_EQ(SendCommandAndWait("IMGSNP1T.", true), 1);
    EXPECT_EQ(Hooks::sleeps, 250);
    // The abort closed the port: the next command fails until the port is opened again.
    EXPECT_FALSE(IsSerialPortOpen());
    EXPECT_EQ(SendSynCommand(0x07), 1);
    s.Finish();
    EXPECT_TRUE(s.Peer().SawClose());
}

// A scanner that echoes nothing after the snap command: where no key can be held, the wait gives
// up after a minute of empty polls, as a time-out, and leaves the port open.
TEST_F(LinkTest, WaitForeverForASilentScannerEndsWithoutKeyState) {
    ASSERT_FALSE(Velmora::Platform::kHasSystemKeyState);
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer& p) { p.ExpectCommand("IMGSNP1T."); });
    EXPECT_EQ(SendCommandAndWait("IMGSNP1T.", true), 1);
    EXPECT_EQ(Hooks::sleeps, kTriggerPollLimit);
    EXPECT_TRUE(IsSerialPortOpen());
    s.Finish();
}

TEST_F(LinkTest, AbortKeysEndACountedWaitAndCloseThePort) {
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer& p) { p.ExpectCommand("SNPLED0."); });
    Hooks::keysFromSleep = 3;
    EXPECT_EQ(SendCommandAndWait("SNPLED0.", false), 1);
    EXPECT_EQ(Hooks::sleeps, 3);
    EXPECT_FALSE(IsSerialPortOpen());
    s.Finish();
}

TEST_F(LinkTest, NothingReceivedSends101EnqAndReturns256) {
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer&) {});
    ResetSerialReceive();
    EXPECT_EQ(ReadSerialByte(false), kNoMoreData);
    EXPECT_EQ(Hooks::sleeps, 100);
    s.Finish();
    EXPECT_EQ(s.Peer().Transcript(), std::string(101, 0x05));
}

TEST_F(LinkTest, FindStartDropsBytesUpToBM) {
    struct Case {
        std::string sent;
        std::string read;  // the bytes ReadSerialByte returns, the first with the find-start flag
    } cases[] = {
        {"xxBM", "BM"},
        {"BMxy", "BMxy"},
        {"xBxBBMz", "BMz"},
        {"MBBM", "BM"},
        {std::string{0x16, 0x00} + "BM" + std::string{0x00, 'B'}, std::string{'B', 'M', 0x00, 'B'}},
    };
    for (const auto& c : cases) {
        Session s;
        ASSERT_TRUE(s.Connect());
        s.Run([&](ScannerPeer& p) { p.Send(c.sent); });
        ResetSerialReceive();
        std::string got;
        got.push_back(static_cast<char>(ReadSerialByte(true)));
        for (size_t i = 1; i < c.read.size(); ++i) got.push_back(static_cast<char>(ReadSerialByte(false)));
        EXPECT_EQ(got, c.read) << c.sent;
        s.Finish();
    }
}

TEST_F(LinkTest, FindStartWithoutBMRunsOutLikeAnyRead) {
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer& p) { p.Send("xxB"); });
    ResetSerialReceive();
    EXPECT_EQ(ReadSerialByte(true), kNoMoreData);
    s.Finish();
    // The empty polls after the last byte each sent ENQ, 101 in all.
    const std::string t = s.Peer().Transcript();
    EXPECT_EQ(t.find_first_not_of('\x05'), std::string::npos);
    EXPECT_GE(t.size(), 101u);
}

TEST_F(LinkTest, ReceivedBytesComeInOrderAcrossBufferRefills) {
    // More than one receive buffer's worth, so the buffer is refilled while reading.
    std::string data;
    for (int32_t i = 0; i < 3 * kReceiveBufferSize + 17; ++i) data.push_back(static_cast<char>(i * 7 + i / 256));
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([&](ScannerPeer& p) { p.Send(data); });
    ResetSerialReceive();
    std::string got;
    for (size_t i = 0; i < data.size(); ++i) {
        const int32_t b = ReadSerialByte(false);
        if (b == kNoMoreData) break;
        got.push_back(static_cast<char>(b));
    }
    EXPECT_TRUE(got == data) << "received " << got.size() << " of " << data.size() << " bytes";
    s.Finish();
}

TEST_F(LinkTest, FlushDropsWhatIsQueued) {
    Session s;
    ASSERT_TRUE(s.Connect());
    s.Run([](ScannerPeer& p) { p.Send(std::string(3000, 'z') + "end"); });
    // Wait (through the poll sleep, which waits for the scanner) until all of it has arrived.
    for (int32_t i = 0; i < 1000 && QueuedSerialInput() < 3003; ++i) Hooks::Sleep(0);
    ASSERT_EQ(QueuedSerialInput(), 3003u);
    EXPECT_EQ(FlushSerialInput(), 0);
    EXPECT_EQ(QueuedSerialInput(), 0u);
    s.Finish();
}

TEST_F(LinkTest, ReopeningClosesTheFirstPort) {
    Session first;
    ASSERT_TRUE(first.Connect());
    first.Run([](ScannerPeer&) {});
    Session second;
    ASSERT_TRUE(second.Connect());  // closes the first port
    second.Run([](ScannerPeer& p) { p.Expect(std::string{0x16, 0x07, 0x0D}, "beep"); });
    EXPECT_EQ(SendSynCommand(0x07), 0);
    first.Peer().Join();
    EXPECT_TRUE(first.Peer().SawClose());
    second.Finish();
    first.Finish();
    EXPECT_EQ(first.Peer().Transcript(), "");
}

#endif  // !_WIN32

}  // namespace
