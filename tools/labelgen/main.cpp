// labelgen: synthetic scanner pictures with the answers they should give.
//
//   labelgen <folder> <set> [seed]
//
// Sets: "clean" (every kind in typefaces the fonts were not made from, no blur, noise or tilt),
// "inverted" (the clean labels in light print on dark paper), "varied" (the same kinds with blur,
// noise, tilt, uneven light and both polarities, My Number and MRZ dark on light only), "sample" (one dot-print expiration label). Writes <folder>/<name>.bmp for each label and
// <folder>/labels.tsv: name, kind, width, height, rows joined by '|', then key=value fields.
// The same set and seed give the same files byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/labelgen/LabelContent.h"
#include "tools/labelgen/LabelRender.h"

using namespace labelgen;

namespace {

// Typefaces by name: the fonts are made from ocrb, ocra, mono and mono-bold, so labels that test
// reading use the others.
const std::map<std::string, std::string>& TypefacePaths() {
    static const std::map<std::string, std::string> paths = {
        {"ocrb", "/usr/share/fonts/opentype/ocr-b/OCRB.otf"},
        {"ocrb-sharp", "/usr/share/fonts/opentype/ocr-b/OCRBS.otf"},
        {"ocra", "/usr/share/fonts/truetype/ocr-a/OCRA.ttf"},
        {"ocra-bold", "/usr/share/fonts/truetype/ocr-a/OCRABold.ttf"},
        {"mono", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
        {"mono-bold", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"},
        {"liberation-mono", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"},
        {"liberation-mono-bold", "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf"},
        {"free-mono-bold", "/usr/share/fonts/truetype/freefont/FreeMonoBold.ttf"},
        {"gothic", "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf"},
    };
    return paths;
}

// Loads each typeface on first use and keeps it until the program ends. A name missing from the
// table is taken as a file path. References stay valid while more faces load, because the map
// holds pointers; SetRow relies on that when it uses two faces at once. A face that does not load
// ends the program with code 1.
const Typeface& Face(const std::string& name) {
    static std::map<std::string, std::unique_ptr<Typeface>> loaded;
    auto& slot = loaded[name];
    if (!slot) {
        const auto it = TypefacePaths().find(name);
        slot = std::make_unique<Typeface>(it == TypefacePaths().end() ? name : it->second);
        if (!slot->ok()) {
            std::fprintf(stderr, "labelgen: cannot load typeface %s\n", name.c_str());
            std::exit(1);
        }
    }
    return *slot;
}

struct Print {
    std::string face;  // typeface name, or "dots5" / "dots7"
    int32_t cap = 28;  // cap height (solid) or dot pitch x 7 (dots)
    int32_t spacing = 0;
};

// What Render does to the composed picture; a zero or false value leaves that step out. Tilt is in
// degrees, blur a radius in pixels, noise a deviation in grey levels and light the levels lost at
// the right edge.
struct Effects {
    bool inverted = false;
    double tilt = 0;
    int32_t blur = 0;
    double noise = 0;
    int32_t light = 0;
};

// One picture and its expected answer. MakeSet sets the name and the final cap height last.
struct Label {
    std::string name;
    std::string kind;
    int32_t width = 838, height = 160;
    std::vector<std::string> rows;
    Print print;
    Effects effects;
    std::string fields;  // key=value;... of the expected answer
};

// The date marks are set in the Japanese gothic face beside the digits.
bool IsAscii(const std::string& s) {
    // unsigned char matters: where char is signed, bytes from 0x80 up would be negative and pass
    // as ASCII.
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Sets one row, centred on x, its cap line at top; returns the ink box.
TextBox SetRow(InkMask& mask, const std::string& text, const Print& p, int32_t centreX, int32_t top) {
    if (p.face == "dots5" || p.face == "dots7") {
        DotStyle d;
        d.columns = p.face == "dots5" ? 5 : 7;
        const int32_t rows = d.columns == 5 ? 7 : 9;
        // cap is the height of the whole dot cell, so 35 / 7 and 45 / 9 both give pitch 5, and the
        // radius is then 2. The pitch does not fall below 3 nor the radius below 1.
        d.pitch = std::max(3, p.cap / rows);
        d.radius = std::max(1, d.pitch * 2 / 5);
        d.gap = d.columns == 5 ? 2 : 2;
        return DrawDots(mask, text, centreX - MeasureDots(text, d) / 2, top, d);
    }
    const Typeface& face = Face(p.face);
    if (IsAscii(text)) {
        const int32_t w = face.Measure(text, p.cap, p.spacing);
        return face.Draw(mask, text, centreX - w / 2, top + p.cap, p.cap, p.spacing);
    }
    // Digits in the label face, marks in the gothic face.
    std::vector<std::pair<std::string, bool>> pieces;  // text, is mark
    for (size_t i = 0; i < text.size();) {
        const bool mark = (unsigned char)text[i] >= 0x80;
        // The date marks are three bytes each in UTF-8, and the split relies on that length for
        // every character from 0x80 up.
        const size_t n = mark ? 3 : 1;
        // A new piece starts only where the kind changes, so 2027年05月 becomes 2027, 年, 05 and 月.
        if (pieces.empty() || pieces.back().second != mark) pieces.push_back({"", mark});
        pieces.back().first += text.substr(i, n);
        i += n;
    }
    const Typeface& gothic = Face("gothic");
    int32_t w = 0;
    for (const auto& [s, mark] : pieces) w += (mark ? gothic : face).Measure(s, p.cap, p.spacing);
    int32_t x = centreX - w / 2;
    TextBox box{x, top, x, top};
    bool any = false;
    for (const auto& [s, mark] : pieces) {
        const Typeface& f = mark ? gothic : face;
        const TextBox b = f.Draw(mask, s, x, top + p.cap, p.cap, p.spacing);
        x += f.Measure(s, p.cap, p.spacing);
        // The first piece replaces the placeholder, whose corner at (x, top) would otherwise
        // stretch the box.
        if (!any) box = b;
        box.left = std::min(box.left, b.left);
        box.top = std::min(box.top, b.top);
        box.right = std::max(box.right, b.right);
        box.bottom = std::max(box.bottom, b.bottom);
        any = true;
    }
    return box;
}

// Sets the rows as a block centred in the picture, then applies the effects in a fixed order. The
// seed reaches only the noise.
Canvas Render(const Label& l, uint64_t seed) {
    InkMask mask(l.width, l.height);
    const int32_t pitch = l.print.cap * 8 / 5;  // row pitch
    const int32_t n = int32_t(l.rows.size());
    // The block is n - 1 pitches plus one cap height. Three rows of cap 22 in a height of 240 have
    // pitch 35 and start at 120 - 92 / 2 = 74, then 109 and 144.
    const int32_t blockTop = l.height / 2 - (pitch * (n - 1) + l.print.cap) / 2;
    for (int32_t i = 0; i < n; ++i) SetRow(mask, l.rows[size_t(i)], l.print, l.width / 2, blockTop + i * pitch);
    const uint8_t paper = 225, ink = 30;
    Canvas c = Compose(mask, paper, ink);
    // The tilt comes before the light, so corners filled with plain paper are shaded like the
    // rest.
    if (l.effects.tilt != 0) c = Rotate(c, l.effects.tilt, paper);
    if (l.effects.light > 0) UnevenLight(c, l.effects.light, true);
    if (l.effects.blur > 0) Blur(c, l.effects.blur, 1);
    // Inverting after the light makes the shaded side the brighter one: paper 225 turns into 30,
    // and paper dimmed to 165 into 90. The noise comes last, so the blur does not smooth it.
    if (l.effects.inverted) Invert(c);
    if (l.effects.noise > 0) {
        // A generator of its own, so the noise takes nothing from the stream that makes the
        // labels.
        Random r(seed ^ 0xA5A5A5A5u);
        AddNoise(c, r, l.effects.noise);
    }
    return c;
}

std::string DateFields(const DateText& d) {
    char b[96];
    // Both tables are indexed by the enum values, so their order must follow DateOrder and
    // DateSeparator.
    static const char* kOrder[] = {"ymd", "dmy", "mdy"};
    static const char* kSep[] = {"period", "slash", "hyphen", "space", "none", "marks"};
    std::snprintf(b, sizeof b, "year=%d;month=%d;day=%d;yeardigits=%d;order=%s;separator=%s", int(d.year),
                  int(d.month), int(d.day), int(d.yearDigits), kOrder[int(d.order)], kSep[int(d.separator)]);
    return b;
}

// Largest cap height at which the longest row fills at most 80 % of the width.
int32_t FitCap(const Label& l, const std::string& face, int32_t wanted) {
    // Dot print keeps its size because cap fixes the dot pitch. The dot names are also no
    // typefaces, and passing one to Face would end the program.
    if (face.rfind("dots", 0) == 0) return wanted;
    size_t longest = 0;
    for (size_t i = 1; i < l.rows.size(); ++i)
        if (l.rows[i].size() > l.rows[longest].size()) longest = i;
    // Tries one pixel less at a time. At a width of 838 the limit is 670 pixels, at 640 it is 512.
    // The search stops at 10 even if the row is still wider.
    int32_t cap = wanted;
    while (cap > 10 && Face(face).Measure(l.rows[longest], cap, 0) > l.width * 4 / 5) --cap;
    return cap;
}

// Adds 21 labels: 15 in typefaces, one for each order and separator except Marks, then two with
// date marks and four in dot print. With varied set, the first 15 alternate in polarity and ignore
// fx.inverted, while the other six follow it.
void AddExpirations(std::vector<Label>& out, Random& r, const std::vector<std::string>& faces, const Effects& fx,
                    bool varied) {
    const DateOrder orders[] = {DateOrder::YMD, DateOrder::DMY, DateOrder::MDY};
    const DateSeparator seps[] = {DateSeparator::Period, DateSeparator::Slash, DateSeparator::Hyphen,
                                  DateSeparator::Space, DateSeparator::None};
    // k numbers the combinations and steers the face, the polarity and the year digits, which are
    // two for k = 2, 5, 8, 11 and 14.
    int32_t k = 0;
    for (DateOrder o : orders) {
        for (DateSeparator s : seps) {
            Label l;
            l.kind = "expiration";
            const DateText d = MakeDate(r, o, s, (k % 3 == 2) ? 2 : 4, true);
            l.rows = {d.printed};
            l.print = {faces[size_t(k) % faces.size()], r.Between(24, 34), 0};
            l.effects = fx;
            if (varied) l.effects.inverted = k % 2 == 1;
            l.fields = DateFields(d);
            out.push_back(l);
            ++k;
        }
    }
    // Date marks and dot print.
    for (int32_t i = 0; i < 2; ++i) {
        Label l;
        l.kind = "expiration";
        const DateText d = MakeDate(r, DateOrder::YMD, DateSeparator::Marks, 4, i == 0);
        l.rows = {d.printed};
        l.print = {faces[0], 28, 0};
        l.effects = fx;
        l.fields = DateFields(d);
        out.push_back(l);
    }
    for (const char* dots : {"dots5", "dots7"}) {
        for (DateSeparator s : {DateSeparator::Period, DateSeparator::Slash}) {
            Label l;
            l.kind = "expiration";
            const DateText d = MakeDate(r, DateOrder::YMD, s, 4, true);
            l.rows = {d.printed};
            l.print = {dots, std::strcmp(dots, "dots5") == 0 ? 35 : 45, 0};
            l.effects = fx;
            l.fields = DateFields(d);
            out.push_back(l);
        }
    }
}

// documentsDarkOnly: My Number cards and travel documents are printed dark on light, and their
// readers search dark print only; the varied set keeps them so in both of its passes.
void AddOthers(std::vector<Label>& out, Random& r, const std::vector<std::string>& faces,
               const std::vector<std::string>& mrzFaces, const Effects& fx, bool documentsDarkOnly = false) {
    const std::string digits = "0123456789";
    const std::string alnum = "0123456789ABCDEFGHJKLMNPRSTUVWXYZ";
    for (int32_t i = 0; i < 4; ++i) {
        Label l;
        l.kind = "voucher";
        const bool cd = i % 2 == 1;
        // Lengths are 8, 10, 12 and 14; the first two use digits only, the second and fourth end
        // in a check digit, and the last is cut into groups of 4.
        l.rows = {MakeVoucher(r, 8 + 2 * i, i < 2 ? digits : alnum, cd, i == 3 ? 4 : 0)};
        l.print = {faces[size_t(i) % faces.size()], 26, 0};
        l.effects = fx;
        l.fields = std::string("checkdigit=") + (cd ? "1" : "0") + ";alphabet=" + (i < 2 ? "digits" : "alnum");
        out.push_back(l);
    }
    for (int32_t i = 0; i < 3; ++i) {
        Label l;
        l.kind = "generic";
        l.rows = {MakeVoucher(r, 6 + 3 * i, digits, false, 0)};
        l.print = {faces[size_t(i) % faces.size()], 28, 0};
        l.effects = fx;
        l.fields = "alphabet=digits";
        out.push_back(l);
    }
    for (int32_t n = 2; n <= 3; ++n) {
        Label l;
        l.kind = "rows";
        l.height = 240;
        for (int32_t i = 0; i < n; ++i) l.rows.push_back(MakeVoucher(r, 6 + 2 * i, digits, false, 0));
        l.print = {faces[0], 22, 0};
        l.effects = fx;
        l.fields = "rows=" + std::to_string(n);
        out.push_back(l);
    }
    for (int32_t i = 0; i < 2; ++i) {
        Label l;
        l.kind = "mynumber";
        const std::string m = MakeMyNumber(r);
        // The print is grouped 4-4-4 with two spaces between, while the number field keeps the
        // twelve digits together.
        l.rows = {m.substr(0, 4) + "  " + m.substr(4, 4) + "  " + m.substr(8, 4)};
        l.print = {faces[size_t(i) % faces.size()], 26, 0};
        l.effects = fx;
        l.effects.inverted = fx.inverted && !documentsDarkOnly;
        l.fields = "number=" + m;
        out.push_back(l);
    }
    const char sexes[] = {'F', 'M', 'M'};
    for (int32_t type = 1; type <= 3; ++type) {
        Label l;
        l.kind = "mrz";
        l.width = 838;
        l.height = type == 1 ? 240 : 200;
        l.rows = MakeMrz(r, type, sexes[type - 1]);
        l.print = {mrzFaces[size_t(type) % mrzFaces.size()], 20, 0};
        l.effects = fx;
        l.effects.inverted = fx.inverted && !documentsDarkOnly;
        l.fields = "type=TD" + std::to_string(type) + ";sex=" + std::string(1, sexes[type - 1]);
        out.push_back(l);
    }
}

std::vector<Label> MakeSet(const std::string& set, uint64_t seed) {
    // One stream feeds all labels in the order they are added, so adding, removing or moving a
    // label changes the content of those after it.
    Random r(seed);
    std::vector<Label> labels;
    const std::vector<std::string> held = {"liberation-mono", "liberation-mono-bold", "free-mono-bold"};
    const std::vector<std::string> mrzHeld = {"ocrb-sharp"};
    if (set == "sample") {
        Label l;
        l.kind = "expiration";
        const DateText d = MakeDate(r, DateOrder::YMD, DateSeparator::Period, 4, true);
        l.rows = {d.printed};
        l.print = {"dots5", 35, 0};
        l.fields = DateFields(d);
        labels.push_back(l);
    } else if (set == "clean" || set == "inverted") {
        // The inverted set draws the clean set's labels (same seed, same texts) in the other polarity.
        Effects fx;
        fx.inverted = set == "inverted";
        AddExpirations(labels, r, held, fx, false);
        AddOthers(labels, r, held, mrzHeld, fx);
    } else if (set == "varied") {
        for (int32_t pass = 0; pass < 2; ++pass) {
            Effects fx;
            fx.inverted = pass == 1;
            // Tilt lies in [-3, 3) degrees and noise in [3, 8). The effects are drawn once per
            // pass, so the labels of a pass share them.
            fx.tilt = (r.Unit() - 0.5) * 6.0;
            fx.blur = r.Between(0, 1);
            fx.noise = 3.0 + 5.0 * r.Unit();
            fx.light = r.Between(0, 60);
            AddExpirations(labels, r, held, fx, true);
            AddOthers(labels, r, held, mrzHeld, fx, true);
        }
        // Frames at the scanners' sizes, the label in the middle.
        for (const auto& [w, h] : {std::pair{838, 640}, std::pair{640, 480}}) {
            // Repeats the first three labels at each size. l is a copy, so it is unaffected when
            // push_back moves the vector's storage, and the bound of 3 ends the loop although the
            // vector grows.
            for (size_t i = 0; i < 3 && i < labels.size(); ++i) {
                Label l = labels[i];
                l.width = w;
                l.height = h;
                labels.push_back(l);
            }
        }
    } else {
        std::fprintf(stderr, "labelgen: unknown set %s (clean, inverted, varied, sample)\n", set.c_str());
        std::exit(2);
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        Label& l = labels[i];
        // Fitting waits until the widths are final, so the copies 640 wide are fitted to their own
        // width.
        l.print.cap = FitCap(l, l.print.face, l.print.cap);
        char name[64];
        std::snprintf(name, sizeof name, "%s_%03zu_%s", set.c_str(), i, l.kind.c_str());
        l.name = name;
    }
    return labels;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means a wrong call, here or for an unknown set; 1 means a typeface or file
    // failed.
    if (argc < 3) {
        std::fprintf(stderr, "usage: labelgen <folder> <clean|inverted|varied|sample> [seed]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string set = argv[2];
    // Without a seed the set is made from 1; text that does not start with a number is read as 0.
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    const std::vector<Label> labels = MakeSet(set, seed);
    const std::string manifest = folder + "/labels.tsv";
    // Binary mode keeps line ends the same on every platform. The folder must exist, as fopen does
    // not create it.
    std::FILE* m = std::fopen(manifest.c_str(), "wb");
    if (m == nullptr) {
        std::fprintf(stderr, "labelgen: cannot write %s\n", manifest.c_str());
        return 1;
    }
    for (size_t i = 0; i < labels.size(); ++i) {
        const Label& l = labels[i];
        // Gives each label its own noise seed: with seed 1, label 2 gets 1000005. The next seed
        // starts 1000003 further on, so sets smaller than that share no noise seed with it.
        const Canvas c = Render(l, seed * 1000003u + i);
        if (!WriteBmp(c, folder + "/" + l.name + ".bmp")) {
            std::fprintf(stderr, "labelgen: cannot write %s.bmp\n", l.name.c_str());
            std::fclose(m);
            return 1;
        }
        std::string rows;
        for (const std::string& row : l.rows) rows += (rows.empty() ? "" : "|") + row;
        std::fprintf(m, "%s\t%s\t%d\t%d\t%s\tprint=%s;cap=%d;inverted=%d;tilt=%.2f;blur=%d;noise=%.1f;light=%d;%s\n",
                     l.name.c_str(), l.kind.c_str(), int(l.width), int(l.height), rows.c_str(), l.print.face.c_str(),
                     int(l.print.cap), l.effects.inverted ? 1 : 0, l.effects.tilt, int(l.effects.blur),
                     l.effects.noise, int(l.effects.light), l.fields.c_str());
    }
    // Buffered output may fail only when it is flushed here, for example on a full disk, so the
    // result of fclose decides the exit code.
    return std::fclose(m) == 0 ? 0 : 1;
}
