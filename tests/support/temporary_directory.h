#pragma once
// A fresh directory in the system's temporary folder, open to the user
// alone, removed with everything in it at the end of the test.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pairstat::testing {

class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to the file of the UTF-8 name and returns its full path,
  // in UTF-8.
  std::string Write(std::string_view name, std::string_view bytes) const;

 private:
  std::filesystem::path path_;
};

// A path as the program takes a file name: UTF-8.
std::string PathText(const std::filesystem::path& path);

// The whole content of a file.
std::string ReadFile(const std::filesystem::path& path);

// The 50 lines of one column of a sample file: text(i) for i = 1 .. 50.
std::vector<std::string> SampleColumn(const std::function<std::string(int)>& text);
// The same for whole numbers: value(i) written in decimal.
std::vector<std::string> NumberColumn(const std::function<long long(int)>& value);

// A sample file in the program's layout: a header, the x lines, a separator,
// the y lines, each line ended by lineEnd.
std::string SampleFileText(const std::vector<std::string>& x, const std::vector<std::string>& y,
                           std::string_view lineEnd = "\r\n");

}  // namespace pairstat::testing
