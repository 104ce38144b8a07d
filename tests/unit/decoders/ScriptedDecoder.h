// A decoder for tests: hands out the region's scan lines like the OCR decoders, records what the
// drive asks of it, and "reads" a scripted text at a chosen scan line.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "base/OcrFileList.h"
#include "decoders/Decoder.h"

namespace Velmora::Ocr::Testing {

// The script fields are set before a drive and the record fields read after it. Setup() clears
// only finished and decoded; linesY, setups, accepts and reads keep adding up over every pass and
// set-up, so a test that wants fresh counts needs a new object.
class ScriptedDecoder : public OcrDecoder {
public:
    // Settings of the script.
    bool enabled = true;
    int32_t attempts = 1;
    int32_t step = 16;
    // The default of -1 equals no count, as reads starts at 0, so an unscripted decoder finds
    // nothing.
    int32_t decodeAtLine = -1;  // the scan line (0-based count of reads) whose read succeeds
    const char* name = "OCR_Test";
    // Has to stay zero-terminated, since GetDataLength() measures it with strlen: 63 characters at
    // the most.
    char data[64] = "12345";
    int32_t level = 5;
    bool ok = true;
    bool forwardRead = true;
    Point corners[4] = {{10, 20}, {110, 20}, {110, 40}, {10, 40}};
    std::vector<Quad> charQuads;
    // Needs at least as many entries as charQuads, because GetCharCount() counts the quads alone
    // and GetCharFlag() indexes without a check.
    std::vector<uint8_t> charFlags;
    OcrSearchAreas areas;
    bool imageVariants = false;
    bool lineFinder = false;
    int32_t loadResult = 0;
    std::vector<std::string> loadedFonts;  // the font file of every list handed over

    // What the drive did.
    std::vector<int32_t> linesY;
    int32_t setups = 0;
    int32_t accepts = 0;
    int32_t reads = 0;
    bool finished = false;
    bool decoded = false;
    OcrFormatSet* formats = nullptr;

    int32_t NextScanLine(Point& start, Point& end, uint8_t& forward) override
    {
        // A nonzero result means the region has no further line for this pass. Only then is
        // finished set, and the failed request leaves no entry in linesY.
        if (GetRegionScanLine(passIndex, 0, step, start, end) != 0) {
            finished = true;
            return 1;
        }
        forward = 1;
        linesY.push_back(start.y);
        return 0;
    }
    int32_t DecodeScanLine(const OcrScanLine&, uint8_t) override
    {
        // The count is compared before it is raised, and Setup() does not reset it. With three
        // lines read per set-up and decodeAtLine at 4, reads 0 to 2 fail in the first set-up and
        // the second line of the next one succeeds.
        if (reads++ == decodeAtLine) {
            decoded = true;
        }
        // Once decoded is set, later reads answer 0 as well, until Setup() clears it.
        return decoded ? 0 : 1;
    }
    void Setup() override
    {
        ++setups;
        finished = false;
        decoded = false;
    }
    void Accept() override { ++accepts; }
    void ConfigureScan(OcrScanLine& scan, int32_t attempt) override { ConfigureOcrScan(scan, attempt); }
    int32_t GetNameLength() const override { return static_cast<int32_t>(std::strlen(name)); }
    char GetNameChar(int32_t i) const override { return name[i]; }
    int32_t GetDataLength() const override { return static_cast<int32_t>(std::strlen(data)); }
    const char* GetData() const override { return data; }
    // The corners run clockwise from the top left, so index 2 is the bottom right and index 3 the
    // bottom left.
    void GetTopLeft(Point& out) const override { out = corners[0]; }
    void GetTopRight(Point& out) const override { out = corners[1]; }
    void GetBottomRight(Point& out) const override { out = corners[2]; }
    void GetBottomLeft(Point& out) const override { out = corners[3]; }
    int32_t GetScanAttempts() const override { return attempts; }
    bool IsFinished() const override { return finished; }
    bool IsEnabled() const override { return enabled; }
    bool IsDecoded() const override { return decoded; }

    int32_t LoadFont(const char*, const OcrFileList& files, uint8_t) override
    {
        // The file is noted before the scripted result is returned, so a load that is scripted to
        // fail is listed too.
        loadedFonts.push_back(files.fontFile);
        return loadResult;
    }
    // Only the pointer is kept: the set belongs to the caller and must outlive its use here.
    void SetFormatSet(OcrFormatSet* f) override { formats = f; }
    const char* GetMatchText() const override { return ""; }
    int32_t GetFontCount() const override { return 0; }
    const char* GetFontTitle(int32_t) const override { return ""; }
    int32_t GetGlyphWidth() const override { return 0; }
    int32_t GetGlyphHeight() const override { return 0; }
    int32_t GetCharIndexAt(Point) const override { return -1; }
    void SetFontEnabled(int32_t, uint8_t) override {}
    int32_t GetMatchIndex() const override { return 0; }
    void UseFormatCharCount(uint8_t) override {}
    void EnableForward(uint8_t) override {}
    void EnableBackward(uint8_t) override {}
    void EnableRowFitCheck(uint8_t) override {}
    void EnableFormatCheck(uint8_t) override {}
    void SetSizeFactor(int32_t) override {}
    Quad GetCharQuad(int32_t i) const override { return charQuads[static_cast<size_t>(i)]; }
    int32_t GetCharCount() const override { return static_cast<int32_t>(charQuads.size()); }
    void GetSearchAreas(OcrSearchAreas& out) const override { out = areas; }
    void GetStatus(int32_t& out) const override { out = level; }
    void GetImageFilter(SmallKernel& out) const override { SmallKernel::MakePoint(out); }
    void SetTimer(const OcrTimeLimit*) override {}
    void ResetStep() override {}
    bool IsInverted() const override { return false; }
    bool IsFontEnabled(int32_t) const override { return true; }
    bool UsesLineFinder() const override { return lineFinder; }
    bool GetLineFinderOption() const override { return false; }
    bool UseImageVariants() const override { return imageVariants; }
    bool IsDirectionWarning() const override { return false; }
    // Scripted apart from decoded, so a test can have a text that was read but not verified.
    bool IsOk() const override { return ok; }
    bool IsForward() const override { return forwardRead; }
    uint8_t GetCharFlag(int32_t i) const override { return charFlags[static_cast<size_t>(i)]; }
};

}  // namespace Velmora::Ocr::Testing
