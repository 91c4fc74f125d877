/*
 * Logs a warning when a scene-bound event call names an operation its target lacks.
 */
#include "platform/ui/UiEvent.hpp"

#include "platform/core/Log.hpp"

namespace sv::detail {

void ReportMissingOperation(const Component& target, const std::string& operation) {
    Log::Warning("interface event: '" + target.name() + "' has no operation named '" + operation + "'");
}

}  // namespace sv::detail
