#pragma once
// TStrings: an ordered list of strings, as list boxes and memos hold them.
#include <functional>
#include <string>
#include <vector>

namespace nuv {

class TStrings {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError for an index outside 0 .. Count-1.
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    void Put(int index, const std::string& text);
    int Add(const std::string& text);
    void Delete(int index);
    void Clear();
    int IndexOf(const std::string& text) const;
    void Assign(const std::vector<std::string>& items);
    const std::vector<std::string>& Items() const { return FItems; }

    // Called after every change, so an owning control can repaint.
    std::function<void()> OnChange;

private:
    void CheckIndex(int index) const;
    void Changed();
    std::vector<std::string> FItems;
};

}  // namespace nuv
