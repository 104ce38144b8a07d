#include "bench/decode/MireldaReader.h"

#include <dlfcn.h>

#include <chrono>


namespace benchdecode {

namespace {

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

MireldaReader::MireldaReader(const std::string& libraryPath) {
    handle_ = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        loadError_ = why ? why : "cannot load " + libraryPath;
        return;
    }
    // The exports take the platform's default convention on Linux (VMR_CALL is empty there).
    x_.init = reinterpret_cast<decltype(x_.init)>(dlsym(handle_, "VmrOcr_Initialize"));
    x_.errorCode = reinterpret_cast<decltype(x_.errorCode)>(dlsym(handle_, "VmrOcrErrorCode"));
    x_.command = reinterpret_cast<decltype(x_.command)>(dlsym(handle_, "VmrOcr_ExecuteCommand"));
    x_.decodeBw = reinterpret_cast<decltype(x_.decodeBw)>(dlsym(handle_, "VmrOcrDecodeBw"));
    x_.version = reinterpret_cast<decltype(x_.version)>(dlsym(handle_, "VmrOcr_SoftwareVersion"));
    if (!x_.errorCode || !x_.command || !x_.decodeBw) {
        loadError_ = "the library lacks VmrOcrErrorCode, VmrOcr_ExecuteCommand or VmrOcrDecodeBw";
        dlclose(handle_);
        handle_ = nullptr;
        return;
    }
    loaded_ = true;
}

MireldaReader::MireldaReader(const MireldaExports& exports) : x_(exports) {
    loaded_ = x_.errorCode && x_.command && x_.decodeBw;
    if (!loaded_) loadError_ = "VmrOcrErrorCode, VmrOcr_ExecuteCommand or VmrOcrDecodeBw is missing";
}

MireldaReader::~MireldaReader() {
    if (handle_ != nullptr) dlclose(handle_);
}

std::string MireldaReader::Version() const {
    char text[32] = {};
    if (x_.version == nullptr || x_.version(text, int32_t(sizeof text)) <= 0) return "?";
    return text;
}

/*
 * KindCommand: OCRALL DCD chooses the decoder kind (0 expiration, 1 voucher, 2 generic, 3 rows,
 * 5 My Number, 6 MRZ), OCRDBG HDRENA1 opens every answer with the header that names the decoder,
 * and each kind's OPT asks for the answer form the expected answers are written in: ISO 8601
 * dates, no delimiter in vouchers, generic strings, rows and My Numbers, raw MRZ lines. ALG 0
 * reads dates over the whole image with its variants (the set holds solid and dot print), ALG 1
 * reads vouchers and rows as the solid print the set draws them in.
 */
std::string MireldaReader::KindCommand(Kind kind) {
    const std::string common = ";OCRDBGHDRENA1";
    switch (kind) {
        case Kind::Expiration: return "OCRALLDCD0" + common + ";OCREXPOPT0;OCREXPALG0";
        case Kind::Voucher: return "OCRALLDCD1" + common + ";OCRVCHOPT2;OCRVCHALG1";
        case Kind::Generic: return "OCRALLDCD2" + common + ";OCRGNROPT2";
        // Row groups of 6 and 8 digits, and of 6, 8 and 10, as the label generator draws them.
        case Kind::Rows:
            return "OCRALLDCD3" + common +
                   ";OCRRWSOPT2;OCRRWSALG1;OCRRWSFMTBK2;K646464646464726464646464646464K;MNUSAV;OCRRWSFMTBK2;"
                   "K6464646464647264646464646464647264646464646464646464K;MNUSAV";
        case Kind::MyNumber: return "OCRALLDCD5" + common + ";OCRMYNOPT2";
        case Kind::Mrz: return "OCRALLDCD6" + common + ";OCRMRZOPT0";
    }
    return {};
}

MireldaInit MireldaReader::Prepare(Kind kind, const std::string& dataFolder) {
    MireldaInit out;
    out.commandAccepted = x_.command(KindCommand(kind).c_str()) == 0;
    out.exported = x_.init != nullptr;
    if (x_.init == nullptr) return out;
    const auto start = std::chrono::steady_clock::now();
    out.result = x_.init(dataFolder.c_str());
    out.ms = Since(start);
    out.error = x_.errorCode();
    return out;
}

/*
 * Configure: the expiration reader is told the printed order (OCREXP ORD 0 year-month-day,
 * 2 day-month-year, 3 month-day-year), as a host that knows its labels would; other kinds need
 * nothing per label.
 */
bool MireldaReader::Configure(const Label& label) {
    if (label.kind != Kind::Expiration) return true;
    const std::string order = label.Field("order");
    const char* command = order == "dmy" ? "OCREXPORD2" : order == "mdy" ? "OCREXPORD3" : "OCREXPORD0";
    return x_.command(command) == 0;
}

MireldaRead MireldaReader::Decode(const Label& label) {
    MireldaRead out;
    char answer[1024];
    answer[0] = '\0';
    const auto start = std::chrono::steady_clock::now();
    out.result = x_.decodeBw(answer, int32_t(sizeof answer), label.pixels.data(), label.width, label.height, label.width);
    out.ms = Since(start);
    out.error = x_.errorCode();
    if (out.result >= 0) {
        const size_t n = size_t(out.result) < sizeof answer ? size_t(out.result) : sizeof answer - 1;
        SplitAnswerHeader(std::string(answer, n), out.decoder, out.answer);
    }
    return out;
}

void SplitAnswerHeader(const std::string& answer, std::string& decoder, std::string& text) {
    decoder.clear();
    text = answer;
    if (answer.rfind("[TK", 0) != 0) return;
    const size_t close = answer.find(']');
    const size_t ms = answer.find("ms:");
    if (close == std::string::npos || ms == std::string::npos || ms > close) return;
    decoder = answer.substr(ms + 3, close - ms - 3);
    text = answer.substr(close + 1);
}

}  // namespace benchdecode
