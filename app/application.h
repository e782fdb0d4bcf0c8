#pragma once
// The application object: its title, the failure display for whatever a
// command throws, and the settings changes that the window system
// announces. A failure ends the command; the box shows its message and the
// event loop goes on.

#include <QApplication>
#include <QString>
#include <string>

#include "app/settings_change_filter.h"

#include <functional>

// Runs one command of the window; a failure it throws ends it and is shown
// in the failure box. Failures are caught here, before they could unwind
// through Qt's event delivery, which is not written for exceptions.
void RunCommand(const std::function<void()>& command);

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);

  const QString& title() const { return title_; }
  // The last resort for a failure that escapes an event handler elsewhere.
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the failure box: the message with its final full stop, the title
  // as caption, the stop icon, one OK button, modal over the whole program.
  void ShowFailure(const std::string& message);

 private:
  QString title_;
  SettingsChangeFilter settingsChange_;
};
