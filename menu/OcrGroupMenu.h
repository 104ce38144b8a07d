// "OCRGRP": user character groups delivered as blocks of hexadecimal digits.
#pragma once

#include "menu/BlockMenu.h"
#include "text/OcrGroupSet.h"

namespace Velmora::Menu {

// Turns each finished block into a group in a set it does not own. ClearSet only zeroes the count.
// With a null set both overrides do nothing, and TakeBlock still returns 0 for success.
class OcrGroupMenu : public BlockMenu
{
public:
    enum Id : int32_t { Dft, FmtBk2, FmtCa2 };
    static constexpr int32_t kBlockCapacity = 100;

    explicit OcrGroupMenu(OcrGroupSet* groups);

protected:
    int32_t TakeBlock(const uint8_t* bytes, int32_t count) override;
    void ClearSet() override;

private:
    MenuTableStorage<3> storage_;
    MenuTable ownTable_;
    uint8_t collected_[kBlockCapacity] = {};
    uint8_t kept_[kBlockCapacity] = {};
    OcrGroupSet* groups_;
};

} // namespace Velmora::Menu
