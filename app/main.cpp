// pairstat: the window of the paired-sample exercise.

#include "app/application.h"
#include "app/startup_messages.h"
#include "app/tform1.h"

#include <optional>

int main(int argc, char** argv) {
  std::optional<StartupMessages> startup(std::in_place);
  Application application(argc, argv);
  startup.reset();
  TForm1 Form1;
  Form1.show();
  return application.exec();
}
