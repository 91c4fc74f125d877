/*
 * The object's own component wins; parents between it and the root are not searched.
 */
#include "player/IHealth.hpp"

IHealth* FindHealth(sv::SceneObject& obj) {
    if (IHealth* h = obj.Get<IHealth>()) return h;
    return obj.transform().root().object().Get<IHealth>();
}
