// The parameter table of one settings menu: keys with small integer values, and bare commands,
// in the scanner-style syntax PREFIX KEY [digits].
#pragma once

#include <cstdint>

namespace Velmora::Menu {

// Storage of a table of N entries, owned by the menu that owns the table.
template <int32_t N>
struct MenuTableStorage
{
    static constexpr int32_t kCapacity = N;
    const char* keys[N] = {};
    int32_t ids[N] = {};
    int32_t kinds[N] = {};
    int16_t max[N] = {};
    int32_t values[N] = {};
    int16_t defaults[N] = {};
};

class MenuTable
{
public:
    static constexpr int32_t kValueEntry = 0;
    static constexpr int32_t kCommandEntry = 1;
    // Id of "DFT" in every menu.
    static constexpr int32_t kDefaultId = 0;

    template <int32_t N>
    MenuTable(const char* name, MenuTableStorage<N>& storage)
        : MenuTable(name, N, storage.keys, storage.ids, storage.kinds, storage.max, storage.values,
                    storage.defaults)
    {
    }
    MenuTable(const char* name, int32_t capacity, const char** keys, int32_t* ids, int32_t* kinds,
              int16_t* max, int32_t* values, int16_t* defaults);
    MenuTable(const MenuTable&) = delete;
    MenuTable& operator=(const MenuTable&) = delete;

    int32_t AddCommand(int32_t id, const char* key);
    int32_t AddValue(int32_t defaultValue, int32_t id, const char* key, int32_t valueCount);

    int32_t ParseCommand(char* echo, int32_t echoSize, const char* text, int32_t length);
    void CommitValue();
    int16_t GetValue(int32_t id) const;
    // Writes a value by id (the menus' reset exceptions); false when no entry has the id.
    bool SetValue(int32_t id, int32_t value);
    void ResetToDefaults();

    int32_t SaveXml(char* buffer, int32_t size) const;
    int32_t LoadXml(const char* line, int32_t length);
    int32_t FormatValues(char* buffer, int32_t size) const;

    const char* Name() const { return name_; }
    int32_t Count() const { return count_; }
    int32_t Current() const { return current_; }
    // Id of the entry the last parse matched, -1 when none.
    int32_t CurrentId() const;
    int16_t PendingValue() const { return pending_; }
    int32_t ValueEntryCount() const;

private:
    int32_t Add(int32_t kind, int32_t id, const char* key, int32_t maxValue, int32_t defaultValue);

    const char* name_;
    int32_t capacity_;
    const char** keys_;
    int32_t* ids_;
    int32_t* kinds_;
    int16_t* max_;
    int32_t* values_;
    int16_t* defaults_;
    int32_t count_ = 0;
    int32_t current_ = -1;
    int16_t pending_ = -1;
};

// FormatValueList: the values of the first count entries, one character each, separated by ",".
int32_t FormatValueList(char* buffer, int32_t size, const int32_t* values, int32_t count);

// Bounded echo of what a command consumed; every append fails with 1 when it does not fit.
class MenuEcho
{
public:
    MenuEcho(char* buffer, int32_t size);
    int32_t Append(const char* text, int32_t count);
    int32_t Length() const { return length_; }

private:
    char* buffer_;
    int32_t size_;
    int32_t length_ = 0;
};

// True when text (length characters available) begins with the count characters of prefix.
bool TextStartsWith(const char* text, int32_t length, const char* prefix, int32_t count);

} // namespace Velmora::Menu
