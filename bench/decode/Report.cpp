/*
 * Judges decodes, condenses their times and prints or writes the results. PrintReport drops the
 * engines that did not run and hands the rest to PrintBlock, once per kind and once over all; each
 * block tallies an engine's decodes with Count and its times with Summarise. PrintLabels and
 * WriteOutcomes go back to the single decodes instead. Decoded records point at their labels, so
 * the label list must outlive the runs and stay unmoved while these functions work.
 */
#include "bench/decode/Report.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "bench/decode/Outcomes.h"

namespace benchdecode {

namespace {

// One engine's tally for one block of the table. Each decode lands in allMs and in one of readMs
// or failMs, so those two add up to allMs.
struct Counts {
    int32_t labels = 0, exact = 0, falseReads = 0, rejects = 0;
    std::vector<double> readMs, failMs, allMs;
    std::map<std::string, int32_t> decoders;
    std::map<int32_t, int32_t> errors;
};

// With all set the kind is ignored.
Counts Count(const EngineRun& run, bool all, Kind kind) {
    Counts c;
    for (const Decoded& d : run.decoded) {
        if (!all && d.label->kind != kind) continue;
        ++c.labels;
        c.allMs.push_back(d.ms);
        if (d.outcome == Outcome::Exact) ++c.exact;
        if (d.outcome == Outcome::FalseRead) ++c.falseReads;
        if (d.outcome == Outcome::Reject) {
            ++c.rejects;
            c.failMs.push_back(d.ms);
        } else {
            // False reads count as reads here: the engine did answer, and the time it took is that
            // of an answer.
            c.readMs.push_back(d.ms);
            if (!d.decoder.empty()) ++c.decoders[d.decoder];
        }
        // Codes are tallied whatever the outcome, so an answered decode that left a code behind
        // shows up too.
        if (d.error != 0) ++c.errors[d.error];
    }
    return c;
}

// Fewer decimals as the value grows, to keep the column narrow: 3.14159 gives 3.142, 42.37 gives
// 42.4 and 1234.6 gives 1235. A missing value prints as a dash, which a measured zero does not.
std::string Ms(double v, bool present) {
    char b[32];
    if (!present) return "-";
    std::snprintf(b, sizeof b, v < 10 ? "%.3f" : v < 1000 ? "%.1f" : "%.0f", v);
    return b;
}

// Three columns of 9 and two spaces make 29 characters, the width the table head reserves for
// them; change both together.
std::string Times(const std::vector<double>& ms) {
    const TimeSummary s = Summarise(ms);
    char b[96];
    std::snprintf(b, sizeof b, "%9s %9s %9s", Ms(s.median, s.count > 0).c_str(), Ms(s.p95, s.count > 0).c_str(),
                  Ms(s.max, s.count > 0).c_str());
    return b;
}

void PrintBlock(std::FILE* out, const std::vector<const EngineRun*>& engines, bool all, Kind kind) {
    int32_t labels = 0;
    // The largest count among the engines heads the block, and a kind without decodes prints
    // nothing at all.
    for (const EngineRun* e : engines) labels = std::max(labels, Count(*e, all, kind).labels);
    if (labels == 0) return;
    std::fprintf(out, "\n%s: %d labels\n", all ? "all kinds" : KindName(kind), int(labels));
    std::fprintf(out, "  %-10s %6s %6s %6s | %-29s | %-29s | %9s | %-15s\n", "engine", "exact", "false", "reject",
                 "read ms: median   p95   max", "failed ms: median   p95   max", "init ms", "peak KiB: init decode");
    std::vector<double> medians, readMedians;
    std::vector<int32_t> answered;
    for (const EngineRun* e : engines) {
        const Counts c = Count(*e, all, kind);
        double initMs = 0;
        int64_t initKiB = 0, decodeKiB = 0;
        std::string notes;
        for (int32_t k = 0; k < kKindCount; ++k) {
            const KindSetup& s = e->kinds[k];
            // The index into kinds is the Kind's own value. The overall block takes in every kind
            // that ran.
            if (!s.ran || (!all && Kind(k) != kind)) continue;
            // Initialisation times add up while memory takes the largest: kinds with 120 ms and
            // 5000 KiB, then 80 ms and 3000 KiB, show 200 ms and 5000 KiB in the overall block.
            initMs += s.initMs;
            initKiB = std::max(initKiB, s.initKiB);
            decodeKiB = std::max(decodeKiB, s.decodeKiB);
            // Notes belong to their kind's block and are not repeated in the overall one.
            if (!s.note.empty() && !all) notes += s.note;
        }
        std::fprintf(out, "  %-10s %6d %6d %6d | %s | %s | %9s | %9lld %6lld\n", e->name.c_str(), int(c.exact),
                     int(c.falseReads), int(c.rejects), Times(c.readMs).c_str(), Times(c.failMs).c_str(),
                     Ms(initMs, true).c_str(), static_cast<long long>(initKiB), static_cast<long long>(decodeKiB));
        if (!c.decoders.empty()) {
            std::fprintf(out, "  %-10s answering decoders:", "");
            for (const auto& [name, n] : c.decoders) std::fprintf(out, " %s %d", name.c_str(), int(n));
            std::fputc('\n', out);
        }
        if (!c.errors.empty()) {
            std::fprintf(out, "  %-10s error codes:", "");
            for (const auto& [code, n] : c.errors) std::fprintf(out, " %d x%d", int(code), int(n));
            std::fputc('\n', out);
        }
        if (all) std::fprintf(out, "  %-10s peak KiB over the whole run: %lld\n", "", static_cast<long long>(e->runKiB));
        // Each note ends in "; " so that several can be joined; the last two characters are cut
        // off here.
        if (notes.size() > 2) std::fprintf(out, "  %-10s %s\n", "", notes.substr(0, notes.size() - 2).c_str());
        medians.push_back(Summarise(c.allMs).median);
        readMedians.push_back(Summarise(c.readMs).median);
        answered.push_back(int32_t(c.readMs.size()));
    }
    // The first engine is the divisor: medians of 2 ms for it and 50 ms for the second print 25.0.
    // With a single engine left there is nothing to compare.
    if (engines.size() == 2) {
        // A ratio against an engine that answered nothing compares refusals, not reads.
        std::fprintf(out, "  median time %s / %s: ", engines[1]->name.c_str(), engines[0]->name.c_str());
        if (answered[0] == 0 || medians[0] <= 0) {
            std::fprintf(out, "- (%s answered nothing)\n", engines[0]->name.c_str());
        } else {
            std::fprintf(out, "%.1f over all decodes", medians[1] / medians[0]);
            // Failures are often timed differently from reads, so the ratio over reads is given
            // separately, and left out when the second engine has none.
            if (answered[1] > 0 && readMedians[0] > 0)
                std::fprintf(out, ", %.1f over reads", readMedians[1] / readMedians[0]);
            std::fputc('\n', out);
        }
    }
}

const char* OutcomeName(Outcome o) {
    return o == Outcome::Exact ? "exact" : o == Outcome::FalseRead ? "FALSE" : "reject";
}

}  // namespace

// What counts as answered is the caller's decision; the comparison is exact, character for
// character.
Outcome Judge(bool answered, const std::string& answer, const std::string& expected) {
    if (!answered) return Outcome::Reject;
    return answer == expected ? Outcome::Exact : Outcome::FalseRead;
}

// Takes the times by value because it sorts them. The count lets callers tell no times at all from
// times of 0.
TimeSummary Summarise(std::vector<double> ms) {
    TimeSummary s;
    s.count = int32_t(ms.size());
    if (ms.empty()) return s;
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    // An even count averages the two middle values: 1, 2, 4, 10 gives 3.
    s.median = n % 2 == 1 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    // Nearest rank counts from 1, hence the step back to an index: 10 times give ceil(9.5) = 10,
    // index 9, the largest; 100 times give index 94.
    const size_t rank = size_t(std::ceil(0.95 * double(n)));
    s.p95 = ms[rank == 0 ? 0 : rank - 1];
    s.max = ms.back();
    return s;
}

void PrintReport(std::FILE* out, const std::vector<const EngineRun*>& engines, bool memoryExact) {
    std::vector<const EngineRun*> ran;
    for (const EngineRun* e : engines)
        if (e->ran) ran.push_back(e);
    if (ran.empty()) return;
    std::fprintf(out,
                 "\nexact: the expected answer; false: a wrong answer reported as success; reject: no answer.\n"
                 "read: decodes that answered (false reads among them); failed: rejects. init: per kind,\n"
                 "outside the decode times. peak KiB: resident memory above the start of the stretch%s;\n"
                 "memory an earlier kind freed and a later one reuses does not show again.\n",
                 memoryExact ? "" : " (maxrss growth: only a new peak shows)");
    for (int32_t k = 0; k < kKindCount; ++k) PrintBlock(out, ran, false, Kind(k));
    // The kind passed here is a placeholder, since all makes PrintBlock ignore it.
    PrintBlock(out, ran, true, Kind::Expiration);
}

void PrintLabels(std::FILE* out, const std::vector<const EngineRun*>& engines) {
    // The map sorts by address, which means nothing to a reader, so order keeps the labels as they
    // were first decoded. An empty slot marks a first sighting, and a label seen by both engines
    // is listed once.
    std::map<const Label*, std::vector<const Decoded*>> byLabel;
    std::vector<const Label*> order;
    for (const EngineRun* e : engines) {
        for (const Decoded& d : e->decoded) {
            auto& slot = byLabel[d.label];
            if (slot.empty()) order.push_back(d.label);
            slot.push_back(&d);
        }
    }
    std::fputc('\n', out);
    for (const Label* l : order) {
        std::fprintf(out, "%s/%s expected \"%s\"", l->set.c_str(), l->name.c_str(), Escaped(l->expected).c_str());
        for (const EngineRun* e : engines) {
            for (const Decoded& d : e->decoded) {
                if (d.label != l) continue;
                std::fprintf(out, " | %s %s %s \"%s\"", e->name.c_str(), OutcomeName(d.outcome), Ms(d.ms, true).c_str(),
                             Escaped(d.answer).c_str());
                if (!d.raw.empty()) std::fprintf(out, " (raw \"%s\")", Escaped(d.raw).c_str());
                // The code is shown for failed decodes alone, unlike the tally in Count.
                if (d.result < 0 && d.error != 0) std::fprintf(out, " error %d", int(d.error));
            }
        }
        std::fputc('\n', out);
    }
}

bool WriteOutcomes(const std::string& path, const EngineRun& mirelda, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        error = "cannot write " + path;
        return false;
    }
    for (const Decoded& d : mirelda.decoded) {
        // withRows keeps its default of false, so each line ends after the answer.
        OutcomeLine line;
        line.name = d.label->name;
        // The header's time would make the length differ from run to run: the answer's own length.
        line.result = d.result < 0 ? d.result : int32_t(d.answer.size());
        line.error = d.error;
        line.decoder = d.decoder;
        line.answer = d.answer;
        std::fprintf(f, "%s\n", FormatOutcome(line).c_str());
    }
    // Closing flushes what is still buffered, so a write can fail as late as this.
    if (std::fclose(f) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace benchdecode
