// Outcomes of the benchmark's decodes and the table printed from them, plus the outcome file that
// guards speed-ups.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/decode/LabelSet.h"

namespace benchdecode {

// Exact: the expected answer; false read: a wrong answer reported as success; reject: no answer.
enum class Outcome { Exact, FalseRead, Reject };

Outcome Judge(bool answered, const std::string& answer, const std::string& expected);

struct Decoded {
    const Label* label = nullptr;
    Outcome outcome = Outcome::Reject;
    double ms = 0;
    std::string answer;   // in the answer's form (Tesseract's normalised)
    std::string raw;      // Tesseract's own text; empty for Mirelda
    std::string decoder;  // Mirelda's answering decoder
    int32_t result = -1;  // Mirelda's return value
    int32_t error = 0;    // Mirelda's error code
};

struct KindSetup {
    bool ran = false;
    bool ok = false;  // the initialisation succeeded
    double initMs = 0;
    int64_t initKiB = 0;    // peak memory growth of the initialisation
    int64_t decodeKiB = 0;  // of the kind's decodes
    std::string note;       // what went wrong, for the report
};

struct EngineRun {
    std::string name;
    bool ran = false;
    std::vector<Decoded> decoded;
    KindSetup kinds[kKindCount];
    int64_t runKiB = 0;  // peak memory growth over the engine's whole run
};

// The per-kind and overall table of every engine that ran, then the ratios of median times.
void PrintReport(std::FILE* out, const std::vector<const EngineRun*>& engines, bool memoryExact);

// One line per label with each engine's outcome, for reading a run by eye.
void PrintLabels(std::FILE* out, const std::vector<const EngineRun*>& engines);

// The outcome file of Mirelda's decodes: per label, in the run's order, one FormatOutcome line
// without the rows (the exports give no row corners). Times are left out, so equal outcomes give
// equal files.
bool WriteOutcomes(const std::string& path, const EngineRun& mirelda, std::string& error);

// Median, 95th percentile (nearest rank) and largest of the times; all 0 for none.
struct TimeSummary {
    int32_t count = 0;
    double median = 0, p95 = 0, max = 0;
};
TimeSummary Summarise(std::vector<double> ms);

}  // namespace benchdecode
