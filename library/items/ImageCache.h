#pragma once
// The pictures of the image table that the library has read, by image code.

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "host/api/Picture.h"

namespace olva {

// The image cache: image code -> picture. Every change moves its version on, so that the
// pictures records keep of their looks (Records.h) are known to be current.
class ImageCache {
public:
    using Map = std::unordered_map<std::int32_t, host::Picture>;

    ImageCache() = default;
    ImageCache(const ImageCache& other) : pictures_(other.pictures_) {}
    ImageCache& operator=(const ImageCache& other) {
        pictures_ = other.pictures_;
        ++version_;
        return *this;
    }
    void replace(Map pictures) {
        pictures_ = std::move(pictures);
        ++version_;
    }

    const host::Picture* find(std::int32_t imageCode) const {
        auto found = pictures_.find(imageCode);
        return found != pictures_.end() ? &found->second : nullptr;
    }
    const host::Picture& at(std::int32_t imageCode) const { return pictures_.at(imageCode); }
    bool contains(std::int32_t imageCode) const { return pictures_.contains(imageCode); }
    const host::Picture& insert_or_assign(std::int32_t imageCode, host::Picture picture) {
        ++version_;
        return pictures_.insert_or_assign(imageCode, std::move(picture)).first->second;
    }
    void clear() {
        pictures_.clear();
        ++version_;
    }
    std::size_t size() const { return pictures_.size(); }
    bool empty() const { return pictures_.empty(); }
    std::uint64_t version() const { return version_; }

private:
    Map pictures_;
    std::uint64_t version_ = 1;
};

}  // namespace olva
