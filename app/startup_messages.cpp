#include "app/startup_messages.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

std::vector<HeldMessage>& Held() {
  static std::vector<HeldMessage> held;
  return held;
}

// The one line for a display that cannot be opened.
std::string NoDisplayLine() {
  const QByteArray display = qgetenv("DISPLAY");
  if (display.isEmpty()) return "pairstat: cannot open a display: DISPLAY is not set";
  return "pairstat: cannot open a display: DISPLAY is \"" + display.toStdString() + "\"";
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Only opening the platform can fail fatally while the application
    // object is made; Qt would abort after this handler returns.
    std::fprintf(stderr, "%s\n", NoDisplayLine().c_str());
    std::_Exit(1);
  }
  Held().push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

StartupMessages::StartupMessages() { qInstallMessageHandler(Hold); }

StartupMessages::~StartupMessages() {
  qInstallMessageHandler(nullptr);
  for (const HeldMessage& message : Held()) {
    const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
    qt_message_output(message.type, context, message.text);
  }
  Held().clear();
}
