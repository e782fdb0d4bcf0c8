#pragma once
// Whether a message of the window system announces that the user changed
// settings, the regional ones (decimal mark, thousands separator) among
// them. Windows: WM_SETTINGCHANGE (the old WM_WININICHANGE), whatever part
// it names: the regional settings name "intl", other programs often none.
// POSIX has no such message: there the toolkit tells of a new locale itself.

#include <string_view>

namespace pairstat::platform {

// eventType is Qt's name for the kind of the native message
// ("windows_generic_MSG" for a message to one of the program's windows),
// message the message itself.
bool AnnouncesSettingsChange(std::string_view eventType, const void* message);

}  // namespace pairstat::platform
