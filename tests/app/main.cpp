// The window tests run in one Application on the offscreen platform, as the
// program itself would run.

#include <gtest/gtest.h>

#include "app/application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // A screen as large as a small laptop's, on which the stored window fits,
  // unless the run names a screen of its own (another resolution).
  if (!qEnvironmentVariable("QT_QPA_PLATFORM").contains(QLatin1String("configfile=")))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PAIRSTAT_TEST_SCREEN);
  Application application(argc, argv);
  return RUN_ALL_TESTS();
}
