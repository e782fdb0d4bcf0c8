// A failed load in the window lets go of data.txt at once: an editor may
// lock it for writing and save a corrected sample before the next load.

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analysis/failures.h"
#include "app/tform1.h"
#include "tests/support/process_resources.h"
#include "tests/support/temporary_directory.h"

namespace {

using pairstat::testing::NumberColumn;
using pairstat::testing::SampleColumn;
using pairstat::testing::SampleFileText;

// Whether another open file description could lock the whole file for
// writing now, as an editor saving it does (the reader's read lock would
// refuse it).
bool WriteLockable(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY);
  if (descriptor < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool locked = ::fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
  ::close(descriptor);
  return locked;
}

TEST(WindowLoad, AFailedLoadReleasesTheSampleFile) {
  const pairstat::testing::TemporaryDirectory directory;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(directory.path());
  TForm1 form;
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"a bad x", "header\r\n1\r\nbad\r\n"},
      {"a bad last y", SampleFileText(NumberColumn([](int i) { return i; }),
                                      SampleColumn([](int i) { return i < 50 ? std::to_string(i) : "50x"; }))},
  };
  const int files = pairstat::testing::OpenFiles();
  for (const Case& c : cases) {
    directory.Write("data.txt", c.bytes);
    EXPECT_THROW(form.Button1Click(), pairstat::EConvertError) << c.name;
    EXPECT_FALSE(form.state.DataFile.IsOpen()) << c.name;
    EXPECT_EQ(pairstat::testing::OpenFiles(), files) << c.name;
    EXPECT_TRUE(WriteLockable(directory.path() / "data.txt")) << c.name;
  }
  directory.Write("data.txt", SampleFileText(NumberColumn([](int i) { return i; }), NumberColumn([](int i) { return -i; })));
  form.Button1Click();
  EXPECT_EQ(form.Memo1->toPlainText().split(QLatin1Char('\n')).size(), 61);
  std::filesystem::current_path(previous);
}

}  // namespace
