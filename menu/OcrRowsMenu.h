// "OCRRWS": the settings of the rows kind, and multi-row formats delivered as blocks.
#pragma once

#include "menu/BlockMenu.h"
#include "settings/OcrRowsSetting.h"

namespace Velmora::Menu {

// Feeds two targets in one record: Write copies the plain values, while TakeBlock adds a row group
// and ClearSet empties the groups. Without a record TakeBlock returns 1.
class OcrRowsMenu : public BlockMenu
{
public:
    enum Id : int32_t {
        Dft, FntEna, Drc, Vdm, FmtEna, FmtBk2, FmtCa2, ChrHgt, Opt, Thr, FltLap, FltNuf, Alg, Timeout
    };
    static constexpr int32_t kBlockCapacity = 750;

    explicit OcrRowsMenu(OcrRowsSetting* record);

    // For "ddrrd" the rows are "dd" with one extra break and "d". Row texts point into bytes, not
    // to copies.
    static int32_t ApplyRowsFormat(const uint8_t* bytes, int32_t count, OcrRowsSetting& record);

protected:
    void Write() override;
    int32_t TakeBlock(const uint8_t* bytes, int32_t count) override;
    void ClearSet() override;

private:
    MenuTableStorage<14> storage_;
    MenuTable ownTable_;
    uint8_t collected_[kBlockCapacity] = {};
    uint8_t kept_[kBlockCapacity] = {};
    OcrRowsSetting* record_;
};

} // namespace Velmora::Menu
