/*
 * Answers false without looking at either argument, so null is accepted.
 */
#include "platform/settings_messages.h"

namespace pairstat::platform {

bool AnnouncesSettingsChange(std::string_view, const void*) { return false; }

}  // namespace pairstat::platform
