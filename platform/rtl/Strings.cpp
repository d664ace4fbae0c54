/*
 * Holds the strings in a vector and calls OnChange after each change. Members that take an index
 * check it first, so a bad index raises EListError before anything changes or any handler runs.
 */
#include "platform/rtl/Strings.h"

#include "platform/rtl/SysUtils.h"

namespace nuv {

void TStrings::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(index) + ")");
}

void TStrings::Changed()
{
    if (OnChange)
        OnChange();
}

const std::string& TStrings::Strings(int index) const
{
    CheckIndex(index);
    return FItems[static_cast<size_t>(index)];
}

void TStrings::Put(int index, const std::string& text)
{
    CheckIndex(index);
    FItems[static_cast<size_t>(index)] = text;
    Changed();
}

int TStrings::Add(const std::string& text)
{
    FItems.push_back(text);
    Changed();
    // The new item is always last, so its index is Count minus one.
    return Count() - 1;
}

void TStrings::Delete(int index)
{
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStrings::Clear()
{
    FItems.clear();
    Changed();
}

// Compares with ASCII case folding; the first match wins, and -1 means no item matched.
int TStrings::IndexOf(const std::string& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(FItems[static_cast<size_t>(i)], text))
            return i;
    return -1;
}

void TStrings::Assign(const std::vector<std::string>& items)
{
    FItems = items;
    Changed();
}

}  // namespace nuv
