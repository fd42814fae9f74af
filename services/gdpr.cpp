// Placeholder: no consent window yet.
#include "services/gdpr.h"

void BuildConsentWindow(engine::Engine& /*engine*/, engine::GameObject& /*canvasRoot*/) {}
