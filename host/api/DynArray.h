#pragma once
// The host's keyed table: string keys compared without regard to letter case.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

namespace detail {

// Every byte with A-Z folded to a-z, looked up rather than worked out: keys are folded a
// character at a time on every lookup.
inline constexpr auto foldedBytes = [] {
    std::array<unsigned char, 256> table{};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    return table;
}();

constexpr unsigned char foldCase(char c) { return foldedBytes[static_cast<unsigned char>(c)]; }

constexpr std::size_t hashNoCase(std::string_view key) {
    std::size_t hash = 1469598103934665603ULL;  // FNV-1a over the folded characters
    for (char c : key) {
        hash ^= foldCase(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// A stored key with its hash, worked out once when the entry is made: a lookup then hashes
// only the text it looks for, however many entries it meets on the way.
struct StoredKey {
    explicit StoredKey(std::string_view key) : text(key), hash(hashNoCase(key)) {}
    std::string text;
    std::size_t hash;
};

struct NoCaseHash {
    using is_transparent = void;
    std::size_t operator()(const StoredKey& key) const noexcept { return key.hash; }
    std::size_t operator()(std::string_view key) const noexcept { return hashNoCase(key); }
};

struct NoCaseEqual {
    using is_transparent = void;
    static bool equal(std::string_view a, std::string_view b) noexcept {
        if (a.size() != b.size()) return false;
        if (a == b) return true;  // the usual case: the key spelled as it was stored
        for (std::size_t i = 0; i < a.size(); ++i)
            if (foldCase(a[i]) != foldCase(b[i])) return false;
        return true;
    }
    bool operator()(const StoredKey& a, const StoredKey& b) const noexcept { return a.hash == b.hash && equal(a.text, b.text); }
    bool operator()(const StoredKey& a, std::string_view b) const noexcept { return equal(a.text, b); }
    bool operator()(std::string_view a, const StoredKey& b) const noexcept { return equal(a, b.text); }
};

}  // namespace detail

template <class V>
class DynArray {
public:
    bool contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }

    // The entry under key, or nullptr: readers test before they read.
    const V* find(std::string_view key) const {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    V* find(std::string_view key) {
        auto it = entries_.find(key);
        return it == entries_.end() ? nullptr : &it->second;
    }

    // Sets the entry; a key differing only in case replaces the same entry and keeps its first spelling.
    void set(std::string_view key, V value) {
        auto it = entries_.find(key);
        if (it != entries_.end())
            it->second = std::move(value);
        else
            entries_.emplace(detail::StoredKey(key), std::move(value));
    }

    void removeItem(std::string_view key) {
        auto it = entries_.find(key);
        if (it != entries_.end()) entries_.erase(it);
    }
    void empty() { entries_.clear(); }
    bool isEmpty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // Visits every key and value, in no set order.
    template <class F>
    void forEach(F&& visit) const {
        for (const auto& [key, value] : entries_) visit(key.text, value);
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        result.reserve(entries_.size());
        for (const auto& entry : entries_) result.push_back(entry.first.text);
        return result;
    }

private:
    std::unordered_map<detail::StoredKey, V, detail::NoCaseHash, detail::NoCaseEqual> entries_;
};

}  // namespace host
