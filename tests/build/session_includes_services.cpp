// Compiled as the session library is: of the services it sees only their calls
// (services/service_calls.h), never a manager itself.
#include "services/ads/admob_ads_manager.h"
