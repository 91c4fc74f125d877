/*
 * Once the dependency check succeeds, the callback marks the component ready and sets collection
 * from the consent held at that moment. A failed check is logged, leaving ready and collection as
 * they were.
 */
#include "services/AnalyticsInitializer.hpp"

#include "platform/core/Log.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/Consent.hpp"
#include "platform/services/Services.hpp"

void AnalyticsInitializer::OnStart() {
    sv::Services().analytics().CheckAndFixDependencies(
        [self = sv::Ref<AnalyticsInitializer>(this)](sv::DependencyStatus status) {
            AnalyticsInitializer* me = self.get();
            // The answer can come after the component is gone.
            if (!me) return;
            if (status != sv::DependencyStatus::Available) {
                sv::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                               sv::DependencyStatusName(status));
                return;
            }
            me->ready = true;
            sv::PlatformServices& s = sv::Services();
            s.analytics().SetCollectionEnabled(s.consent().CanRequestAds());
        });
}
