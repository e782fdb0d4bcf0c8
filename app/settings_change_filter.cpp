#include "app/settings_change_filter.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/settings_messages.h"

bool SettingsChangeFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (pairstat::platform::AnnouncesSettingsChange(std::string_view(eventType.constData(), static_cast<std::size_t>(eventType.size())),
                                                   message))
    // Posted rather than sent: the message comes to a window procedure,
    // which may run inside any call of Qt's; the windows take the new
    // settings from the event loop.
    for (QWidget* window : QApplication::topLevelWidgets())
      QCoreApplication::postEvent(window, new QEvent(QEvent::LocaleChange));
  return false;  // the window system's own handling goes on
}
