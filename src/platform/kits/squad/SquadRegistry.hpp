#pragma once
// Every squad soldier of the running scene, so that target choice looks at soldiers only
// instead of walking the whole world.
#include <vector>

#include "platform/core/EngineSystem.hpp"
#include "platform/core/Ref.hpp"

namespace sv::squad {

class SquadAgent;

class SquadRegistry : public EngineSystem {
  public:
    static SquadRegistry& Current();

    void Add(SquadAgent& agent);
    void Remove(SquadAgent& agent);
    // Live, enabled soldiers (the dead included until their bodies are removed).
    template <class F>
    void ForEach(F f) const {
        for (const auto& r : agents_)
            if (SquadAgent* a = r.get()) f(*a);
    }
    size_t count() const;

    void OnSceneLoaded(int) override { agents_.clear(); }

  private:
    std::vector<Ref<SquadAgent>> agents_;
};

}  // namespace sv::squad
