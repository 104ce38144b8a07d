// Collector of the bytes of a block: K<hex digits>K commands add bytes, MNUSAV keeps them,
// MNUABT discards them. Embedded in each menu that takes format or group blocks.
#pragma once

#include "menu/DecoderMenu.h"

namespace Velmora::Menu {

class ByteMenuImpl : public DecoderMenu
{
public:
    static constexpr int32_t kCollecting = 0;
    static constexpr int32_t kIdle = 2;

    // collect and kept are capacity bytes each, owned by the embedding menu.
    ByteMenuImpl(uint8_t* collect, uint8_t* kept, int32_t capacity, int32_t digitsPerByte);
    ByteMenuImpl(const ByteMenuImpl&) = delete;
    ByteMenuImpl& operator=(const ByteMenuImpl&) = delete;

    void SetApply(bool apply) override { apply_ = apply; }
    int32_t LoadXml(const char* line, int32_t length) override;
    int32_t SaveXml(char* buffer, int32_t size) const override;
    int32_t Execute(char* echo, int32_t echoSize, const char* text, int32_t length) override;
    int32_t GetValuesText(char* buffer, int32_t size) const override;
    int32_t GetState() const override { return state_; }

    // The embedding menu opens a block (the counts stay) and ends a refused one.
    void Open() { state_ = kCollecting; }
    void Drop();

    int32_t CollectedCount() const { return count_; }
    const uint8_t* Kept() const { return kept_; }
    int32_t KeptCount() const { return keptCount_; }
    int32_t Capacity() const { return capacity_; }

private:
    bool apply_ = true;
    int32_t count_ = 0;
    uint8_t* collect_;
    int32_t keptCount_ = 0;
    uint8_t* kept_;
    int32_t capacity_;
    int32_t state_ = kIdle;
    int32_t digitsPerByte_;
};

} // namespace Velmora::Menu
