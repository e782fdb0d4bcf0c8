#include "platform/settings_messages.h"

#include <windows.h>

namespace pairstat::platform {

// A message to one of the program's windows reaches Qt's filters as
// "windows_generic_MSG"; a posted one is seen before that as the event
// loop takes it from the queue ("windows_dispatcher_MSG"), which does not
// count, so that each message counts once per window.
bool AnnouncesSettingsChange(std::string_view eventType, const void* message) {
  return eventType == "windows_generic_MSG" && message != nullptr &&
         static_cast<const MSG*>(message)->message == WM_SETTINGCHANGE;
}

}  // namespace pairstat::platform
