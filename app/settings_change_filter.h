#pragma once
// Tells the program's windows of a change of the user's settings that the
// window system announces in a message of its own (Windows'
// WM_SETTINGCHANGE), as the locale change that Qt sends elsewhere: each
// top-level widget gets a QEvent::LocaleChange, after the message, from the
// event loop.

#include <QAbstractNativeEventFilter>

class SettingsChangeFilter : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};
