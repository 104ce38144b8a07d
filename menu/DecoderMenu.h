// The interface of one settings menu: one menu prefix, one parameter table, one record.
#pragma once

#include <cstdint>

namespace Velmora::Menu {

class DecoderMenu
{
public:
    virtual ~DecoderMenu() = default;
    virtual void SetApply(bool apply) { (void)apply; }
    // Called before a menu file is read.
    virtual void BeginLoad() {}
    virtual int32_t LoadXml(const char* line, int32_t length)
    {
        (void)line;
        (void)length;
        return 1;
    }
    virtual int32_t SaveXml(char* buffer, int32_t size) const
    {
        (void)buffer;
        (void)size;
        return 1;
    }
    virtual void ResetDefaults() {}
    // Writes every value into the menu's record (nothing while locked).
    virtual void Apply() {}
    // Offers one command: text holds length readable characters from the command's start; the
    // echo receives what the command consumed. 0 accepted, 1 refused.
    virtual int32_t Execute(char* echo, int32_t echoSize, const char* text, int32_t length)
    {
        (void)echo;
        (void)echoSize;
        (void)text;
        (void)length;
        return 1;
    }
    virtual int32_t GetValuesText(char* buffer, int32_t size) const
    {
        (void)buffer;
        (void)size;
        return 1;
    }
    virtual void SetLocked(bool locked) { (void)locked; }
    virtual int32_t GetState() const { return 0; }
    virtual int32_t GetValueCount() const { return 0; }
};

} // namespace Velmora::Menu
