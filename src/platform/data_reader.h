#pragma once
// Typed reads of JSON data files, shared by every loader (scenes, the scene
// library and catalogue, particle presets, config). A value that does not fit
// its field is refused, never narrowed, and every error says where it is:
// "FILE: ENTRY: field "FIELD": what is wrong".
#include <climits>
#include <cfloat>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "platform/sprite.h"

namespace platform {

// A data error whose text already names the file.
struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Arrays and objects nested deeper than this are refused as they are read:
// the shipped files nest about a dozen levels, and every later walk of a
// value (checks, merges, messages) recurses.
constexpr int kMaxJsonNesting = 64;

// Parses JSON text. Whatever the parser refuses (bad syntax, a number beyond
// a double, a key given twice in one object, nesting beyond
// kMaxJsonNesting) is thrown as a DataError that names `displayName`.
nlohmann::json parseJson(const std::string& text, const std::string& displayName);
// Reads (a regular file of at most kMaxDataFileBytes) and parses a file; one
// that cannot be read is a DataError too, saying why.
nlohmann::json readJsonFile(const std::string& path, const std::string& displayName);

// A value as a message may show it: at most about 60 characters, however
// long or deep the value is.
std::string brief(const nlohmann::json& j);

// Runs a loader and turns anything it throws into an error text that names
// the file; empty when it went well.
std::string guardedLoad(const std::string& displayName, const std::function<void()>& load);

class DataReader {
 public:
  explicit DataReader(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  // What is being read, e.g. `object "Bowl"` or `preset "flour"`; empty at
  // the top of the file.
  std::string entry;

  [[noreturn]] void fail(const std::string& field, const std::string& what) const;
  // `j` must be an object whose keys are all in `allowed`; `field` prefixes
  // the name of an unknown key in the message.
  void expectKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed,
                  const std::string& field) const;

  std::string text(const nlohmann::json& j, const std::string& field) const;
  float number(const nlohmann::json& j, const std::string& field, float min = -FLT_MAX,
               float max = FLT_MAX) const;
  int integer(const nlohmann::json& j, const std::string& field, int min = INT_MIN, int max = INT_MAX) const;
  bool boolean(const nlohmann::json& j, const std::string& field) const;
  Vec3 vec3(const nlohmann::json& j, const std::string& field, float z = 0) const;
  Vec2 vec2(const nlohmann::json& j, const std::string& field, float min = -FLT_MAX) const;
  Color color(const nlohmann::json& j, const std::string& field) const;

 private:
  std::string file_;
};

}  // namespace platform
