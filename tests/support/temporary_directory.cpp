#include "tests/support/temporary_directory.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace pairstat::testing {

TemporaryDirectory::TemporaryDirectory() {
  // A name no other test has taken: create_directory makes only a new one.
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path path = temporary / ("pairstat-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(path)) {
      std::filesystem::permissions(path, std::filesystem::perms::owner_all);
      path_ = path;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary directory");
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryDirectory::Write(std::string_view name, std::string_view bytes) const {
  // The name is UTF-8, as the program takes names, on every system.
  const std::filesystem::path file = path_ / std::u8string(name.begin(), name.end());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return PathText(file);
}

std::string PathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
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
