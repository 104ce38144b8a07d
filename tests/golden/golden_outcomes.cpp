// The golden outcomes: labelgen's clean and varied sets (seed 1) decoded through the exports at the
// decode benchmark's settings per kind, one line per label (status, error code, answering decoder,
// answer, row corners), compared with the committed file. A change that is meant to be faster only
// must leave every line as it was.
//
//   golden_outcomes                  compare with the committed file (the test command runs this)
//   golden_outcomes --write [file]   write the outcomes (by default over the committed file)
//
// Labels are drawn into a temporary folder, removed at the end.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/decode/LabelSet.h"
#include "bench/decode/MireldaReader.h"
#include "bench/decode/Outcomes.h"
#include "engine/OcrProcess.h"
#include "geometry/Quad.h"
#include "platform/Export.h"

VMR_EXPORT int32_t VMR_CALL VmrOcr_Initialize(const char* folder);
VMR_EXPORT int32_t VMR_CALL VmrOcr_ExecuteCommand(const char* command);
VMR_EXPORT int32_t VMR_CALL VmrOcrErrorCode(void);
VMR_EXPORT int32_t VMR_CALL VmrOcrDecodeBw(char* answer, int32_t size, const uint8_t* pixels, int32_t width,
                                           int32_t height, int32_t stride);
VMR_EXPORT int32_t VMR_CALL VmrOcr_SoftwareVersion(char* buffer, int32_t size);

using namespace benchdecode;

namespace {

// The rows of the last decode as the engine's result holds them for the host, in image pixels.
std::vector<RowCorners> LastRows() {
    const Velmora::Ocr::OcrResultText& result = Velmora::Ocr::Process().engine.result;
    std::vector<RowCorners> rows;
    for (int32_t i = 0; i < result.rowCount; ++i) {
        const Velmora::Ocr::Quad q = result.GetRowQuad(i);
        RowCorners c;
        for (int32_t k = 0; k < 4; ++k) {
            c.x[k] = Velmora::Ocr::QuadCorner(q, k).x;
            c.y[k] = Velmora::Ocr::QuadCorner(q, k).y;
        }
        rows.push_back(c);
    }
    return rows;
}

// Every label, kind by kind in the benchmark's order, each kind prepared as the benchmark does.
bool DecodeAll(const std::vector<Label>& labels, std::vector<std::string>& lines, std::string& error) {
    MireldaExports x;
    x.init = VmrOcr_Initialize;
    x.errorCode = VmrOcrErrorCode;
    x.command = VmrOcr_ExecuteCommand;
    x.decodeBw = VmrOcrDecodeBw;
    x.version = VmrOcr_SoftwareVersion;
    MireldaReader reader(x);
    for (int32_t k = 0; k < kKindCount; ++k) {
        const Kind kind = Kind(k);
        bool any = false;
        for (const Label& l : labels) any = any || l.kind == kind;
        if (!any) continue;
        const MireldaInit init = reader.Prepare(kind, VMR_DATA_DIR);
        if (!init.commandAccepted || init.result != 0) {
            error = std::string("the ") + KindName(kind) + " kind did not initialise from " VMR_DATA_DIR;
            return false;
        }
        for (const Label& l : labels) {
            if (l.kind != kind) continue;
            if (!reader.Configure(l)) {
                error = "the settings of " + l.name + " were refused";
                return false;
            }
            const MireldaRead r = reader.Decode(l);
            OutcomeLine line;
            line.name = l.name;
            line.result = r.result < 0 ? r.result : int32_t(r.answer.size());
            line.error = r.error;
            line.decoder = r.decoder;
            line.answer = r.answer;
            line.withRows = true;
            line.rows = LastRows();
            lines.push_back(FormatOutcome(line));
        }
    }
    return true;
}

bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return true;
}

std::string NameOf(const std::string& line) { return line.substr(0, line.find('\t')); }

// Prints every label whose line differs, is missing or is new; answers the number of them.
int32_t PrintDifferences(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    std::map<std::string, std::string> was, now;
    for (const std::string& l : expected) was[NameOf(l)] = l;
    for (const std::string& l : actual) now[NameOf(l)] = l;
    int32_t differing = 0;
    for (const std::string& l : expected) {
        const auto it = now.find(NameOf(l));
        if (it != now.end() && it->second == l) continue;
        ++differing;
        std::printf("- %s\n", l.c_str());
        if (it != now.end()) std::printf("+ %s\n", it->second.c_str());
    }
    for (const std::string& l : actual) {
        if (was.count(NameOf(l)) != 0) continue;
        ++differing;
        std::printf("+ %s\n", l.c_str());
    }
    // Same lines in another order.
    if (differing == 0 && expected != actual) {
        std::printf("the labels were decoded in another order\n");
        differing = 1;
    }
    return differing;
}

// This program's own path, for the command that writes the file again.
std::string SelfPath(const char* argv0) {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string(argv0);
}

}  // namespace

int main(int argc, char** argv) {
    bool write = false;
    std::string golden = VMR_GOLDEN_FILE;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write") == 0) {
            write = true;
            if (i + 1 < argc) golden = argv[++i];
        } else {
            std::fputs("usage: golden_outcomes [--write [file]]\n", stderr);
            return 2;
        }
    }

    char folder[] = "/tmp/golden-outcomes.XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::fputs("golden_outcomes: cannot make a temporary folder\n", stderr);
        return 1;
    }
    std::vector<Label> labels;
    std::vector<std::string> lines;
    std::string error;
    bool ok = true;
    for (const char* set : {"clean", "varied"})
        ok = ok && GenerateLabelSet(VMR_LABELGEN, std::string(folder) + "/" + set, set, "1", labels, error);
    ok = ok && DecodeAll(labels, lines, error);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (!ok) {
        std::fprintf(stderr, "golden_outcomes: %s\n", error.c_str());
        return 1;
    }

    if (write) {
        std::ofstream out(golden, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << '\n';
        out.close();
        if (!out) {
            std::fprintf(stderr, "golden_outcomes: cannot write %s\n", golden.c_str());
            return 1;
        }
        std::printf("golden_outcomes: %zu labels written to %s\n", lines.size(), golden.c_str());
        return 0;
    }

    std::vector<std::string> expected;
    if (!ReadLines(golden, expected)) {
        std::fprintf(stderr, "golden_outcomes: cannot read %s\n", golden.c_str());
        return 1;
    }
    const int32_t differing = PrintDifferences(expected, lines);
    if (differing == 0) {
        std::printf("golden_outcomes: the %zu outcomes match %s\n", lines.size(), golden.c_str());
        return 0;
    }
    std::printf("golden_outcomes: %d of %zu labels differ from %s (- committed, + now).\n"
                "A change meant only to be faster must change no outcome. When the change is meant to\n"
                "change outcomes, write the file again with:\n  %s --write %s\n",
                int(differing), lines.size(), golden.c_str(), SelfPath(argv[0]).c_str(), golden.c_str());
    return 1;
}
