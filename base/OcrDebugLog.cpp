#include "base/OcrDebugLog.h"

namespace Velmora::Ocr {

namespace {

constinit OcrDebugLog processLog;

}  // namespace

/*
 * DebugLog: the process-wide log, empty at load.
 */
OcrDebugLog& DebugLog() { return processLog; }

/*
 * OcrDebugLog::Append (c): stores the character while the write position is below the capacity;
 * drops it otherwise.
 */
void OcrDebugLog::Append(char c) {
    if (position_ < kCapacity) text_[position_++] = c;
}

/*
 * OcrDebugLog::Append (text, count): appends count characters one by one; those that find the
 * log full are dropped. A null text or a count below 1 appends nothing.
 */
void OcrDebugLog::Append(const char* text, int32_t count) {
    if (text == nullptr) return;
    for (int32_t i = 0; i < count; ++i) Append(text[i]);
}

}  // namespace Velmora::Ocr
