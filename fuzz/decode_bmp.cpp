// Arbitrary BMP files through VmrOcrDecode: the bytes are written to a file in a scratch folder
// and decoded from there, by the file road a host uses. The file header's reserved bytes, which
// readers ignore, choose the decoder kind (byte 6) and the answer buffer's size (byte 8), so that
// the input alone decides the run. Images whose header claims a side over the size limit (512, or
// VMR_FUZZ_MAX_SIDE) are skipped, keeping a run within its time-out. Never a crash or a
// sanitizer report; the answer buffer is written only inside itself, and only on success.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzEngine.h"

namespace {

int32_t ReadInt32(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Whether the info header claims a side beyond the limit (a short file claims nothing).
bool TooLarge(const uint8_t* data, size_t size) {
    if (size < 26) return false;
    const int64_t w = ReadInt32(data + 18);
    const int64_t h = ReadInt32(data + 22);
    const int64_t side = fuzzengine::MaxSide();
    return w > side || w < -side || h > side || h < -side;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzzengine::ScratchFolder("bmp") + "/label.bmp";
    if (TooLarge(data, size)) return 0;
    const int32_t kind = size > 6 ? data[6] % fuzzengine::kKinds : 0;
    const int32_t answerSize = size > 8 && data[8] != 0 ? data[8] : 512;

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) __builtin_trap();
    const bool written = std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !written) __builtin_trap();

    fuzzengine::UseKind(kind, fuzzengine::DataFolder());
    fuzzengine::GuardedAnswer answer(answerSize);
    const int32_t r = VmrOcrDecode(answer.Buffer(), answer.Size(), path.c_str());
    answer.Check(r);
    if (r < 0 && VmrOcrErrorCode() != -7 && VmrOcrErrorCode() != -8) __builtin_trap();
    return 0;
}
