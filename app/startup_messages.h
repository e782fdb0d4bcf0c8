#pragma once
// Qt's messages while the application object opens the display. Where no
// display can be opened, Qt would abort the program with advice to
// reinstall it; instead the program prints one line naming DISPLAY and
// exits with status 1. The start-up's other messages are held and passed
// on once the display is open.

class StartupMessages {
 public:
  StartupMessages();
  // Puts Qt's message handler back and passes on what was held.
  ~StartupMessages();
  StartupMessages(const StartupMessages&) = delete;
  StartupMessages& operator=(const StartupMessages&) = delete;
};
