// pairstat: the window of the paired-sample exercise.

#include "app/application.h"
#include "app/tform1.h"

int main(int argc, char** argv) {
  Application application(argc, argv);
  TForm1 Form1;
  Form1.show();
  return application.exec();
}
