/*
 * Checks the timing helpers of the OCR code: the rule for when a time limit has run out, a
 * stopwatch that adds up its runs, and the debug log that stopwatches report into. Times go in as
 * seconds and come out in the log as milliseconds. The shared log keeps growing across tests, so a
 * test notes its length first and compares just what was added after that point. The capacity test
 * uses a log of its own and so leaves the shared one alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/OcrDebugLog.h"
#include "base/OcrNamedStopwatches.h"
#include "base/OcrStopwatch.h"
#include "base/OcrTimeLimit.h"

using namespace Velmora::Ocr;

namespace {

// The position must come from Length() before the action under test. Once the shared log is full,
// further text is dropped and the tail comes back short.
std::string LogTail(int32_t from) {
    const OcrDebugLog& log = DebugLog();
    return std::string(log.Text() + from, static_cast<size_t>(log.Length() - from));
}

}  // namespace

TEST(OcrTimeLimit, ExpiryRule) {
    struct Case {
        double start, limit, now;
        bool expired;
    } cases[] = {
        {10.0, -1.0, 1e9, false},   // a negative limit never expires
        {10.0, -0.001, 10.0, false},
        {10.0, 0.0, 10.0, true},    // a limit of 0 is expired at once
        {10.0, 0.5, 10.499, false},
        {10.0, 0.5, 10.5, true},
        {10.0, 0.5, 9.0, false},
    };
    // The elapsed time is compared with the limit, and equality counts as expired: 10.499 - 10 is
    // 0.499 and still runs, 10.5 - 10 is 0.5 and does not. The sign of the limit is a separate
    // rule, since 0 elapsed is already above -0.001 and yet is not expired.
    for (const auto& c : cases) {
        OcrTimeLimit t{c.start, c.limit};
        EXPECT_EQ(t.IsExpiredAt(c.now), c.expired) << c.limit << " at " << c.now;
    }
    OcrTimeLimit never{0.0, -1.0};
    EXPECT_FALSE(never.IsExpired());
    OcrTimeLimit atOnce{0.0, 0.0};
    EXPECT_TRUE(atOnce.IsExpired());
}

TEST(OcrStopwatch, LabelAndSuffix) {
    // The label is cut after 20 characters, at 'T'. It is compared through its length, as are the
    // suffixes, so the test does not depend on a terminator.
    OcrStopwatch s("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
    EXPECT_EQ(s.labelLength, 20);
    EXPECT_EQ(std::string(s.label, 20), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(std::string(s.suffix, static_cast<size_t>(s.suffixLength)), "\r\n");
    EXPECT_TRUE(s.resetOnStart);
    EXPECT_TRUE(s.report);
    EXPECT_EQ(OcrStopwatch(nullptr).labelLength, 0);

    s.InitUnlabelled();
    EXPECT_EQ(s.labelLength, 0);
    EXPECT_EQ(std::string(s.suffix, static_cast<size_t>(s.suffixLength)), "ms:");
}

TEST(OcrStopwatch, ReportWritesMillisecondsWithThreeDecimals) {
    int32_t before = DebugLog().Length();
    OcrStopwatch s("/T");
    s.Report(1.5);
    EXPECT_EQ(LogTail(before), "/T1500.000\r\n");

    before = DebugLog().Length();
    OcrStopwatch u(nullptr);
    u.InitUnlabelled();
    u.Report(0.0123456);
    // 0.0123456 seconds are 12.3456 milliseconds. The digits after the third decimal are cut off,
    // as rounding would give 12.346.
    EXPECT_EQ(LogTail(before), "12.345ms:");
}

TEST(OcrStopwatch, RunsCountAndResetOnStart) {
    OcrStopwatch s("/RUN");
    s.report = false;
    s.Start(false);  // not enabled: nothing happens
    EXPECT_EQ(s.start, 0.0);
    s.Start(true);
    s.StopAndReport();
    // Every stop counts as a run, even without a new start in between, so one start and two stops
    // give 2.
    s.StopAndReport();
    EXPECT_EQ(s.count, 2);
    EXPECT_GE(s.total, 0.0);
    EXPECT_GE(s.last, s.start);

    s.Start(true);  // reset on start clears the count
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.total, 0.0);
    EXPECT_EQ(s.start, s.last);

    s.resetOnStart = false;
    // The count goes from 0 to 1 here, survives the next start because the reset is off, and
    // reaches 2 with the stop after it.
    s.StopAndReport();
    s.Start(true);
    s.StopAndReport();
    EXPECT_EQ(s.count, 2);  // accumulates without the reset

    int32_t before = DebugLog().Length();
    s.StopAndReport();
    EXPECT_EQ(DebugLog().Length(), before);  // report off: nothing logged
}

TEST(OcrDebugLog, DropsWhatGoesBeyondItsCapacity) {
    OcrDebugLog log;
    std::string fill(7999, 'x');
    log.Append(fill.data(), 7999);
    EXPECT_EQ(log.Length(), 7999);
    // One place is left, so the first of the 12 characters is stored and the other 11 are dropped.
    // Text that does not fit is cut, not refused as a whole.
    log.Append("/ABC12.345\r\n", 12);
    EXPECT_EQ(log.Length(), 8000);
    EXPECT_EQ(log.Text()[7999], '/');
    log.Append('z');
    EXPECT_EQ(log.Length(), 8000);
    log.Append(nullptr, 5);
    EXPECT_EQ(log.Length(), 8000);
}

TEST(OcrNamedStopwatches, LabelsAreDistinctAndIdle) {
    EXPECT_EQ(std::string(GetNamedStopwatch(NamedStopwatch::RunLen).label, 7), "/RUNLEN");
    const OcrStopwatch& last = GetNamedStopwatch(NamedStopwatch::DseMs);
    EXPECT_EQ(std::string(last.label, static_cast<size_t>(last.labelLength)), "/DSEMS");
    const OcrStopwatch& dashed = GetNamedStopwatch(NamedStopwatch::OvDcSpM);
    EXPECT_EQ(std::string(dashed.label, static_cast<size_t>(dashed.labelLength)), "/OVDCSP-M");
    for (int32_t i = 0; i < kNamedStopwatchCount; ++i) {
        const OcrStopwatch& a = GetNamedStopwatch(static_cast<NamedStopwatch>(i));
        EXPECT_EQ(a.count, 0);
        EXPECT_EQ(a.label[0], '/');
        // Starting at i + 1 compares each pair once and never a stopwatch with itself.
        for (int32_t j = i + 1; j < kNamedStopwatchCount; ++j) {
            const OcrStopwatch& b = GetNamedStopwatch(static_cast<NamedStopwatch>(j));
            EXPECT_FALSE(a.labelLength == b.labelLength &&
                         std::string(a.label, static_cast<size_t>(a.labelLength)) ==
                             std::string(b.label, static_cast<size_t>(b.labelLength)))
                << i << " " << j;
        }
    }
}
