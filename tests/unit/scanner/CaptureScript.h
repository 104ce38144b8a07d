// The scanner's side of a capture exchange, shared by the unit and api tests.
#pragma once

#if !defined(_WIN32)

#include <cstdio>
#include <string>
#include <vector>

#include "unit/scanner/ScannerPeer.h"

namespace scannertest {

inline const std::string kSnapFirst = "IMGSNP1T0B1P25D1L150W10U90%.";
inline const std::string kSnapNext = "IMGSNP0T0B1P25D1L150W10U90%.";
inline const std::string kXenonShip = "IMGSHP0C8D8FL0R837T240B3991S100J0W.";
inline const std::string kIt4600Ship = "IMGSHP0C8D8FL0R639T160B3191S100J0W.";

// Acknowledges "IMGDFT." and the first snap command, the second snap command when asked,
// "SNPLED0.", and takes the ship command; false (with a failure recorded) at the first
// difference.
inline bool AnswerUpToShip(ScannerPeer& p, bool secondSnap, const std::string& ship) {
    if (!p.Answer("IMGDFT.") || !p.Answer(kSnapFirst)) return false;
    if (secondSnap && !p.Answer(kSnapNext)) return false;
    return p.Answer("SNPLED0.") && p.ExpectCommand(ship);
}

// A whole capture: one shipped message per try, a new snap before every try but the Xenon
// 1900's first. The library may prod with ENQ only while it waits for image bytes, and must
// send nothing else after the last picture.
inline void PlayCapture(ScannerPeer& p, bool xenon, const std::string& ship,
                        const std::vector<std::string>& shipped) {
    for (size_t i = 0; i < shipped.size(); ++i) {
        if (i == 0) {
            if (!AnswerUpToShip(p, !xenon, ship)) return;
        } else {
            p.SkipEnq();
            if (!p.Answer(kSnapNext) || !p.Answer("SNPLED0.") || !p.ExpectCommand(ship)) return;
        }
        p.Send(shipped[i]);
    }
    p.ExpectOnlyEnqUntilClosed();
}

inline std::string ReadFileBytes(const char* path) {
    std::string bytes;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return bytes;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
    return bytes;
}

}  // namespace scannertest

#endif  // !_WIN32
