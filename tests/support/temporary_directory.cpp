#include "tests/support/temporary_directory.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace pairstat::testing {

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "pairstat-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryDirectory::Write(std::string_view name, std::string_view bytes) const {
  const std::filesystem::path file = path_ / name;
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.string();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream input(path, std::ios::binary);
  std::stringstream text;
  text << input.rdbuf();
  return text.str();
}

std::vector<std::string> SampleColumn(const std::function<std::string(int)>& text) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 50; ++i) lines.push_back(text(i));
  return lines;
}

std::vector<std::string> NumberColumn(const std::function<long long(int)>& value) {
  return SampleColumn([&value](int i) { return std::to_string(value(i)); });
}

std::string SampleFileText(const std::vector<std::string>& x, const std::vector<std::string>& y,
                           std::string_view lineEnd) {
  std::string text = "\xC2\xFB\xE1\xEE\xF0\xEA\xE0 X";  // "Выборка X" in Windows-1251
  text += lineEnd;
  for (const std::string& value : x) (text += value) += lineEnd;
  text += "\xC2\xFB\xE1\xEE\xF0\xEA\xE0 Y";
  text += lineEnd;
  for (const std::string& value : y) (text += value) += lineEnd;
  return text;
}

}  // namespace pairstat::testing
