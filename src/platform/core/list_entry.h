// Bounds-checked reads of authored lists: content decides how long a list is, so an index
// outside it is a logged diagnostic and a skipped step, never undefined behaviour.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/services/log.h"

namespace platform {

// One warning under `tag`: "list[index] is outside its N entries; step skipped".
void warnOutsideList(std::string_view tag, std::string_view listName, long long index, std::size_t size);

// &list[index] when it is there; null, with the warning, when the index is outside the list.
template <class T>
const T* listEntry(const std::vector<T>& list, long long index, std::string_view tag, std::string_view listName) {
    if (index < 0 || static_cast<unsigned long long>(index) >= list.size()) {
        warnOutsideList(tag, listName, index, list.size());
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}
template <class T>
T* listEntry(std::vector<T>& list, long long index, std::string_view tag, std::string_view listName) {
    return const_cast<T*>(listEntry(static_cast<const std::vector<T>&>(list), index, tag, listName));
}

// The object of list[index]: null when the index is outside (with the warning) or the entry is empty.
inline SceneObject* objectAt(const std::vector<ObjectRef>& list, long long index, std::string_view tag,
                             std::string_view listName) {
    const ObjectRef* r = listEntry(list, index, tag, listName);
    return r ? r->get() : nullptr;
}

}  // namespace platform
