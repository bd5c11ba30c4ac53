/*
 * Turns a stored index into a pointer into the caller's list; the pointer lasts only while that
 * vector is neither resized nor destroyed.
 */
#include "levels/ShopChoice.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"

namespace decant::levels {

using common::TubeBack;

const TubeBack* ShopChoice::Item(const std::vector<TubeBack>& list, const char* key, const char* what) {
    if (list.empty()) return nullptr;
    const int index = store::Prefs::GetInt(key, 0);
    if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<size_t>(index)];
    const std::string tag = std::string(key) + "=" + std::to_string(index);
    // The tag holds key and value, so index 9 after index 7 under one key is told again.
    if (std::find(logged_.begin(), logged_.end(), tag) == logged_.end()) {
        logged_.push_back(tag);
        engine::Log::Warning(prefix_ + "\"" + key + "\" = " + std::to_string(index) + " is outside the " +
                             what + " list (0.." + std::to_string(list.size() - 1) + "); using 0");
    }
    return &list[0];
}

}  // namespace decant::levels
