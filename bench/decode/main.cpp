// bench_decode: Mirelda against Tesseract 5 on labelgen's sets, in one run, on the same grey pixels.
//
//   bench_decode [--short] [--set clean|varied|both] [--kind <kind>] [--labels <folder>] [--seed <n>]
//                [--engine mirelda|tesseract|both] [--outcomes <file>] [--each] [--keep]
//                [--data <folder>] [--library <libmirelda.so>] [--labelgen <labelgen>]
//
// Without --labels the sets are generated into a temporary folder. Mirelda is loaded with dlopen and
// driven through its exports; Tesseract runs in-process on one thread. Prints per kind and over all
// the exact reads, false reads and rejects, the times of reads and of failures, initialisation
// times, peak memory and the answering decoders. --outcomes writes Mirelda's per-label outcomes.
// Figures are printed, never checked.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/decode/AnswerForm.h"
#include "bench/decode/LabelSet.h"
#include "bench/decode/MireldaReader.h"
#include "bench/decode/PeakMemory.h"
#include "bench/decode/Report.h"
#include "bench/decode/TesseractReader.h"

using namespace benchdecode;

namespace {

// The defaults describe a full run: both engines, both sets, every kind. The VMR_BENCH_ macros are
// the build's paths, and the options of the same name override them.
struct Options {
    bool shortRun = false;
    bool each = false;
    bool keep = false;
    bool mirelda = true;
    bool tesseract = true;
    int32_t kind = -1;  // every kind
    std::vector<std::string> sets = {"clean", "varied"};
    std::string labels;
    std::string seed = "1";
    std::string outcomes;
    std::string data = VMR_BENCH_DATA_DIR;
    std::string library = VMR_BENCH_LIBRARY;
    std::string labelgen = VMR_BENCH_LABELGEN;
};

// Returns the exit code for a bad command line, apart from the 1 that main uses for failed work.
int Usage() {
    std::fputs("usage: bench_decode [--short] [--set clean|varied|both] [--kind <kind>] [--labels <folder>]\n"
               "                    [--seed <n>]\n"
               "                    [--engine mirelda|tesseract|both] [--outcomes <file>] [--each] [--keep]\n"
               "                    [--data <folder>] [--library <libmirelda.so>] [--labelgen <labelgen>]\n",
               stderr);
    return 2;
}

// False on the first argument it cannot use, with o possibly half filled; main then prints the
// usage and stops.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but stands last matches no branch below and ends in the
        // final else, so argv is not read past its end.
        const bool hasValue = i + 1 < argc;
        if (a == "--short") {
            o.shortRun = true;
        } else if (a == "--each") {
            o.each = true;
        } else if (a == "--keep") {
            o.keep = true;
        } else if (a == "--set" && hasValue) {
            const std::string v = argv[++i];
            if (v == "both")
                o.sets = {"clean", "varied"};
            else if (v == "clean" || v == "varied")
                o.sets = {v};
            else
                return false;
        } else if (a == "--engine" && hasValue) {
            const std::string v = argv[++i];
            if (v != "mirelda" && v != "tesseract" && v != "both") return false;
            // Each engine is switched off by naming the other, so both leaves the two of them on.
            o.mirelda = v != "tesseract";
            o.tesseract = v != "mirelda";
        } else if (a == "--kind" && hasValue) {
            Kind k;
            if (!KindFromName(argv[++i], k)) return false;
            o.kind = int32_t(k);
        } else if (a == "--labels" && hasValue) {
            o.labels = argv[++i];
        } else if (a == "--seed" && hasValue) {
            o.seed = argv[++i];
        } else if (a == "--outcomes" && hasValue) {
            o.outcomes = argv[++i];
        } else if (a == "--data" && hasValue) {
            o.data = argv[++i];
        } else if (a == "--library" && hasValue) {
            o.library = argv[++i];
        } else if (a == "--labelgen" && hasValue) {
            o.labelgen = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// OpenMP reads its limits when its runtime loads, which is before main: without the limit in the
// environment the program starts itself again with it.
void LimitTesseractToOneThread(char** argv) {
    const char* limit = std::getenv("OMP_THREAD_LIMIT");
    // This test ends the cycle: the restarted program finds the limit in its environment and goes
    // on.
    if (limit != nullptr && std::strcmp(limit, "1") == 0) return;
    setenv("OMP_THREAD_LIMIT", "1", 1);
    // Starts the same binary whatever argv[0] says, with the changed environment. It returns only
    // on failure, and the run then continues with a warning.
    execv("/proc/self/exe", argv);
    std::fputs("bench_decode: cannot restart with OMP_THREAD_LIMIT=1; Tesseract may use several threads\n", stderr);
}

// Deletes the folder with rm in a child process. The path goes over as a single argument without a
// shell, so spaces in it need no quoting.
void RemoveFolder(const std::string& folder) {
    const pid_t pid = fork();
    if (pid == 0) {
        execlp("rm", "rm", "-rf", folder.c_str(), static_cast<char*>(nullptr));
        // Reached only when rm could not be started. _exit skips the exit handlers and the
        // flushing of output buffers copied from the parent, which would print them twice.
        _exit(127);
    }
    int status = 0;
    // Waits so that the folder's removal is over before the program goes on, and no zombie is
    // left.
    if (pid > 0) waitpid(pid, &status, 0);
}

// The peak over several stretches, each measured by its own PeakMemory before the next starts.
class RunPeak {
public:
    // Keeps the first stretch's base and the highest absolute peak. Stretches of base 1000, peak
    // 1500 and then base 1400, peak 1800 give a growth of 800, not the 500 or 400 of either alone.
    void Add(const PeakMemory& stretch) {
        if (base_ < 0) base_ = stretch.BaseKiB();
        top_ = std::max(top_, stretch.PeakKiB());
    }
    int64_t GrowthKiB() const { return base_ >= 0 && top_ > base_ ? top_ - base_ : 0; }

private:
    // A base of -1 means that no stretch was added yet, for which the growth is 0.
    int64_t base_ = -1, top_ = 0;
};

// Every third label of each kind of each set, at least one of each.
std::vector<Label> ShortSelection(std::vector<Label> all) {
    // seen and counts run in parallel: counts[i] is how many labels of the pair seen[i] have
    // passed so far.
    std::vector<Label> picked;
    std::vector<std::pair<std::string, Kind>> seen;
    std::vector<int32_t> counts;
    for (Label& l : all) {
        size_t i = 0;
        while (i < seen.size() && !(seen[i].first == l.set && seen[i].second == l.kind)) ++i;
        if (i == seen.size()) {
            seen.push_back({l.set, l.kind});
            counts.push_back(0);
        }
        // The count is tested before it goes up, so the 1st, 4th and 7th label of a pair are
        // taken: 7 labels give 3, and a single label is kept.
        if (counts[i]++ % 3 == 0) picked.push_back(std::move(l));
    }
    return picked;
}

// Works kind by kind, because the initialisation depends on the kind: prepare once, then configure
// and decode each of its labels. The records in run point into labels, which must therefore stay
// unchanged for as long as run is used.
void RunMirelda(MireldaReader& reader, const std::vector<Label>& labels, const std::string& data, EngineRun& run) {
    PeakMemory memory;
    RunPeak whole;
    for (int32_t k = 0; k < kKindCount; ++k) {
        const Kind kind = Kind(k);
        bool any = false;
        for (const Label& l : labels) any = any || l.kind == kind;
        // A kind without labels is not initialised, and its setup keeps ran false, which leaves it
        // out of the report's sums.
        if (!any) continue;
        KindSetup& setup = run.kinds[k];
        // Initialisation and decoding are two stretches, so that the memory for loading data is
        // not counted as the decodes' own.
        memory.Start();
        const MireldaInit init = reader.Prepare(kind, data);
        setup.ran = true;
        setup.initMs = init.ms;
        setup.initKiB = memory.GrowthKiB();
        whole.Add(memory);
        // A failed initialisation does not stop the kind: its labels are still decoded and judged,
        // and the note tells the reader why the figures may look odd.
        setup.ok = init.exported && init.result == 0;
        // Every note ends in "; " because PrintBlock cuts the last two characters off.
        if (!init.commandAccepted) setup.note += "command string refused: " + MireldaReader::KindCommand(kind) + "; ";
        if (!init.exported)
            setup.note += "VmrOcr_Initialize is not exported by this build; ";
        else if (init.result != 0)
            setup.note += "VmrOcr_Initialize answered " + std::to_string(init.result) + ", error " +
                          std::to_string(init.error) + "; ";
        memory.Start();
        bool refused = false;
        for (const Label& l : labels) {
            if (l.kind != kind) continue;
            // Configure stands on the left of the || so that it runs for every label; the other
            // way round, one refusal would skip it for all the labels after it.
            refused = !reader.Configure(l) || refused;
            const MireldaRead r = reader.Decode(l);
            Decoded d;
            d.label = &l;
            d.ms = r.ms;
            d.result = r.result;
            d.error = r.error;
            d.answer = r.answer;
            d.decoder = r.decoder;
            // A return value of 0 or more counts as answered, even if the text is wrong; Judge
            // then calls it a false read.
            d.outcome = Judge(r.result >= 0, r.answer, l.expected);
            run.decoded.push_back(d);
        }
        setup.decodeKiB = memory.GrowthKiB();
        if (refused) setup.note += "a label's date-order command was refused; ";
        whole.Add(memory);
    }
    // Covers all kinds together, measured from the base of the first one's initialisation.
    run.runKiB = whole.GrowthKiB();
    run.ran = true;
}

// The counterpart of RunMirelda, with the same kinds, label order and memory stretches, so that
// the two runs can be set side by side.
void RunTesseract(const std::vector<Label>& labels, EngineRun& run) {
    TesseractReader reader;
    PeakMemory memory;
    RunPeak whole;
    for (int32_t k = 0; k < kKindCount; ++k) {
        const Kind kind = Kind(k);
        bool any = false;
        for (const Label& l : labels) any = any || l.kind == kind;
        if (!any) continue;
        KindSetup& setup = run.kinds[k];
        setup.ran = true;
        memory.Start();
        const TesseractInit init = reader.Prepare(kind);
        setup.initMs = init.ms;
        setup.initKiB = memory.GrowthKiB();
        whole.Add(memory);
        // After a failed Init the labels are still read: Read gives empty text and 0 ms for each
        // of them.
        setup.ok = init.ok;
        if (!init.ok) setup.note = "Init(nullptr, \"eng\") failed (is tesseract-ocr-eng installed?); ";
        memory.Start();
        for (const Label& l : labels) {
            if (l.kind != kind) continue;
            const TesseractRead r = reader.Read(l);
            Decoded d;
            d.label = &l;
            d.ms = r.ms;
            // Tesseract's own text is kept beside the normalised answer, so that PrintLabels can
            // show what the judged answer was made from.
            d.raw = r.text;
            d.answer = NormaliseTesseract(l, r.text);
            // Follows Mirelda's convention of a length or -1, with an empty answer counted as no
            // answer.
            d.result = d.answer.empty() ? -1 : int32_t(d.answer.size());
            d.outcome = Judge(!d.answer.empty(), d.answer, l.expected);
            run.decoded.push_back(d);
        }
        setup.decodeKiB = memory.GrowthKiB();
        whole.Add(memory);
    }
    run.runKiB = whole.GrowthKiB();
    run.ran = true;
}

}  // namespace

// Gathers the labels, runs the chosen engines one after the other and prints the report. Returns 2
// for a bad command line, 1 when labels, library or outcome file failed, else 0; the engines'
// figures do not affect it.
int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return Usage();
    // Comes before any other work, since a restart begins main afresh: a temporary folder made
    // earlier would be left behind.
    if (o.tesseract) LimitTesseractToOneThread(argv);

    std::string work;
    std::vector<Label> labels;
    std::string error;
    if (!o.labels.empty()) {
        // The folder's last path component becomes the set name: /data/clean gives clean, and a
        // path without a slash is used whole.
        const size_t slash = o.labels.find_last_of('/');
        if (!LoadLabelSet(o.labels, slash == std::string::npos ? o.labels : o.labels.substr(slash + 1), labels, error)) {
            std::fprintf(stderr, "bench_decode: %s\n", error.c_str());
            return 1;
        }
    } else {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/bench-decode.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            std::fputs("bench_decode: cannot make a temporary folder\n", stderr);
            return 1;
        }
        work = pattern;
        for (const std::string& set : o.sets) {
            const std::string folder = work + "/" + set;
            if (!GenerateLabelSet(o.labelgen, folder, set, o.seed, labels, error)) {
                std::fprintf(stderr, "bench_decode: cannot generate the %s set: %s\n", set.c_str(), error.c_str());
                // An early return has to clean up by itself, as the removal at the end of main is
                // not reached.
                if (!o.keep) RemoveFolder(work);
                return 1;
            }
        }
    }
    // The label list gets its final form in this step and the next. Both come before the runs,
    // which keep pointers into it.
    if (o.kind >= 0) {
        std::vector<Label> ofKind;
        for (Label& l : labels)
            if (int32_t(l.kind) == o.kind) ofKind.push_back(std::move(l));
        labels = std::move(ofKind);
    }
    if (o.shortRun) labels = ShortSelection(std::move(labels));

    std::printf("bench_decode: %zu labels%s, seed %s\n", labels.size(), o.shortRun ? " (short run)" : "",
                o.seed.c_str());
    // Both runs exist even when an engine is switched off; ran then stays false and PrintReport
    // leaves that engine out.
    EngineRun mirelda, tesseract;
    mirelda.name = "Mirelda";
    tesseract.name = "Tesseract";
    int rc = 0;
    if (o.mirelda) {
        // The reader lives in this block alone, so it is destroyed before Tesseract's memory
        // stretches begin.
        MireldaReader reader(o.library);
        if (!reader.Loaded()) {
            std::printf("Mirelda: not loaded: %s\n", reader.LoadError().c_str());
            // A library that does not load fails the program's exit code but not the run:
            // Tesseract still gets its turn.
            rc = 1;
        } else {
            std::printf("Mirelda %s through its exports (%s), data folder %s\n", reader.Version().c_str(),
                        o.library.c_str(), o.data.c_str());
            for (int32_t k = 0; k < kKindCount; ++k)
                std::printf("  %-10s %s\n", KindName(Kind(k)), MireldaReader::KindCommand(Kind(k)).c_str());
            RunMirelda(reader, labels, o.data, mirelda);
        }
    }
    if (o.tesseract) {
        std::printf("Tesseract %s in-process, eng, OMP_THREAD_LIMIT=%s\n", TesseractReader::Version().c_str(),
                    std::getenv("OMP_THREAD_LIMIT") ? std::getenv("OMP_THREAD_LIMIT") : "unset");
        for (int32_t k = 0; k < kKindCount; ++k)
            std::printf("  %-10s page segmentation %d, whitelist %s\n", KindName(Kind(k)),
                        TesseractReader::PageSegMode(Kind(k)), TesseractReader::Whitelist(Kind(k)));
        RunTesseract(labels, tesseract);
    }

    // Started just to learn whether the high-water mark can be reset, which decides the wording of
    // the report's legend. By now both runs have taken their figures, so this reset cannot disturb
    // them.
    PeakMemory probe;
    probe.Start();
    // The order matters: the first engine is the divisor, so the report's ratios say how many
    // times Mirelda's median Tesseract's is.
    const std::vector<const EngineRun*> engines = {&mirelda, &tesseract};
    PrintReport(stdout, engines, probe.Exact());
    if (o.each) PrintLabels(stdout, engines);
    if (!o.outcomes.empty()) {
        // ran is false when Mirelda was switched off or did not load; no file is written then.
        if (!mirelda.ran) {
            std::fputs("bench_decode: --outcomes needs Mirelda's run\n", stderr);
            rc = 1;
        } else if (!WriteOutcomes(o.outcomes, mirelda, error)) {
            std::fprintf(stderr, "bench_decode: %s\n", error.c_str());
            rc = 1;
        } else {
            std::printf("\nMirelda's outcomes written to %s\n", o.outcomes.c_str());
        }
    }
    // work is set only for generated labels, so a folder given with --labels is never removed.
    if (!work.empty()) {
        if (o.keep)
            std::printf("labels kept in %s\n", work.c_str());
        else
            RemoveFolder(work);
    }
    return rc;
}
