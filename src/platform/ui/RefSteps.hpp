#pragma once
// Small steps on referenced objects that interface code takes all the time: show or hide, ask
// whether shown (in the hierarchy, or by its own flag), set a text. A reference that has gone
// empty is left alone (and reads as hidden).
#include <string>
#include <utility>

#include "platform/core/Object.hpp"
#include "platform/ui/Text.hpp"

namespace sv {

inline void Show(const Ref<SceneObject>& o, bool on) {
    if (auto* p = o.get()) p->SetActive(on);
}
inline bool Visible(const Ref<SceneObject>& o) {
    auto* p = o.get();
    return p && p->activeInHierarchy();
}
inline bool Shown(const Ref<SceneObject>& o) {
    auto* p = o.get();
    return p && p->activeSelf();
}
inline void SetText(const Ref<Text>& t, std::string s) {
    if (auto* p = t.get()) p->SetText(std::move(s));
}

}  // namespace sv
