#include "platform/data_reader.h"

#include <cmath>
#include <set>
#include <iomanip>
#include <sstream>
#include <vector>

#include "platform/read_file.h"

namespace platform {

using nlohmann::json;

namespace {

// nlohmann's messages open with "[json.exception.parse_error.101] "; the
// reader of a data error wants what follows.
std::string plain(const std::exception& e) {
  std::string s = e.what();
  // rfind with position 0 is a prefix test. A message without the prefix, or without the closing
  // "] ", is returned whole.
  if (s.rfind("[json.exception.", 0) == 0)
    if (size_t end = s.find("] "); end != std::string::npos) s.erase(0, end + 2);
  return s;
}

constexpr size_t kBrief = 60;

// Writes no more than a message needs: a deep or long value is cut, never
// dumped whole first.
void briefInto(const json& j, std::string& out, int depth) {
  // `out` is shared by the whole recursion, so the budget covers the complete text. It may run
  // past kBrief here; that excess is what tells brief() to cut.
  if (out.size() > kBrief) return;
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    out += json(s.size() > kBrief ? s.substr(0, kBrief) : s).dump();
    return;
  }
  if (!j.is_structured()) {
    out += j.dump();
    return;
  }
  const bool array = j.is_array();
  // Stops the recursion on deep values. Empty containers need no descent, so they still print as
  // [] or {} at this depth.
  if (depth >= 8 && !j.empty()) {
    out += array ? "[...]" : "{...}";
    return;
  }
  out += array ? '[' : '{';
  for (auto it = j.begin(); it != j.end() && out.size() <= kBrief; ++it) {
    if (it != j.begin()) out += ',';
    if (!array) out += json(it.key()).dump() + ':';
    briefInto(*it, out, depth + 1);
  }
  out += array ? ']' : '}';
}


// Words the allowed range for an error. A bound equal to the type's own limit counts as not given:
// 0 to 1 gives " from 0 to 1", while 0 to FLT_MAX gives " of 0 or more".
std::string range(double min, double max, bool integer) {
  auto fmt = [&](double v) {
    std::ostringstream o;
    // Whole bounds print whole, however large.
    if (integer || v == std::floor(v)) o << std::fixed << std::setprecision(0);
    o << v;
    return o.str();
  };
  const double lowest = integer ? double(INT_MIN) : -double(FLT_MAX);
  const double highest = integer ? double(INT_MAX) : double(FLT_MAX);
  if (min > lowest && max < highest) return " from " + fmt(min) + " to " + fmt(max);
  if (min > lowest) return " of " + fmt(min) + " or more";
  if (max < highest) return " of " + fmt(max) + " or less";
  return integer ? " that fits an int" : " that fits a float";
}

}  // namespace

std::string brief(const json& j) {
  std::string s;
  briefInto(j, s, 0);
  // Three characters are given up for the dots, so a cut text is exactly 60 long: 57 and "...".
  return s.size() > kBrief ? s.substr(0, kBrief - 3) + "..." : s;
}

namespace {

// Builds the value as nlohmann's own reader does, in one pass, and refuses
// nesting beyond kMaxJsonNesting as it is read. Its reader with a callback
// rescans an array at the end of each object in it, which made a scene of
// many templates quadratic to read.
class GuardedBuilder {
 public:
  GuardedBuilder(json& root, const std::string& file) : root_(root), file_(file) {}

  bool null() { return value(nullptr); }
  bool boolean(bool v) { return value(v); }
  bool number_integer(json::number_integer_t v) { return value(v); }
  bool number_unsigned(json::number_unsigned_t v) { return value(v); }
  bool number_float(json::number_float_t v, const std::string&) { return value(v); }
  bool string(std::string& v) { return value(std::move(v)); }
  bool binary(json::binary_t& v) { return value(std::move(v)); }
  bool start_object(size_t) { return open(json::object()); }
  bool start_array(size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  // The last of two equal keys would win; a typo-free file never has them,
  // so the first key given twice is refused once the whole text is read
  // (a syntax error after it is told first).
  bool key(std::string& k) {
    auto [it, fresh] = open_.back()->get_ref<json::object_t&>().try_emplace(std::move(k));
    if (!fresh && twice.empty()) twice = it->first;
    slot_ = &it->second;
    return true;
  }
  // The message says where and what, never the text it read: that may be an
  // advertising id.
  bool parse_error(size_t, const std::string& token, const json::parse_error& e) {
    std::string what = plain(e);
    if (size_t at = what.find("; last read: '" + token + "'"); at != std::string::npos)
      what.erase(at, token.size() + 15);
    throw DataError(file_ + ": not valid JSON: " + what);
  }
  bool parse_error(size_t, const std::string&, const json::exception& e) {
    throw DataError(file_ + ": not readable JSON: " + plain(e));
  }

  std::string twice;

 private:
  json* add(json v) {
    if (open_.empty()) return &(root_ = std::move(v));
    json& into = *open_.back();
    if (!into.is_array()) return &(*slot_ = std::move(v));
    auto& items = into.get_ref<json::array_t&>();
    items.push_back(std::move(v));
    return &items.back();
  }
  bool value(json v) {
    add(std::move(v));
    return true;
  }
  bool open(json empty) {
    if (open_.size() >= size_t(kMaxJsonNesting))
      throw DataError(file_ + ": arrays and objects nested deeper than " + std::to_string(kMaxJsonNesting) +
                      " levels");
    open_.push_back(add(std::move(empty)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  json& root_;
  const std::string& file_;
  // The arrays and objects not yet closed; only the innermost grows, so
  // pointers to the others stay good.
  std::vector<json*> open_;
  json* slot_ = nullptr;  // the value of the key just read
};

}  // namespace

json parseJson(const std::string& text, const std::string& displayName) {
  json j;
  GuardedBuilder builder(j, displayName);
  json::sax_parse(text, &builder);
  if (!builder.twice.empty())
    throw DataError(displayName + ": the key \"" + builder.twice + "\" is given twice in one object");
  return j;
}

json readJsonFile(const std::string& path, const std::string& displayName) {
  std::string text, error;
  if (readFile(path, kMaxDataFileBytes, text, error) != FileRead::Ok) throw DataError(displayName + ": " + error);
  return parseJson(text, displayName);
}

std::string guardedLoad(const std::string& displayName, const std::function<void()>& load) {
  try {
    // The handlers below run from special to general: a DataError already names the file and must
    // not get the name twice, and a json::exception needs its prefix stripped before the general
    // case would take it.
    load();
  } catch (const DataError& e) {
    return e.what();
  } catch (const json::exception& e) {
    return displayName + ": " + plain(e);
  } catch (const std::exception& e) {
    return displayName + ": " + e.what();
  }
  return {};
}

// Builds the location from the parts that are set. With entry `preset "flour"` and field "burst",
// the text reads: FILE: preset "flour": field "burst": and then `what`.
void DataReader::fail(const std::string& field, const std::string& what) const {
  std::string where = file_;
  if (!entry.empty()) where += ": " + entry;
  if (!field.empty()) where += ": field \"" + field + "\"";
  throw DataError(where + ": " + what);
}

// Refuses unknown keys only; a missing key passes and is the caller's to notice. An unknown "w"
// under field "size" is reported as "size.w".
void DataReader::expectKeys(const json& j, std::initializer_list<const char*> allowed,
                            const std::string& field) const {
  if (!j.is_object()) fail(field, "expected an object, got " + brief(j));
  for (auto& [k, _] : j.items()) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || k == a;
    if (!ok) fail(field.empty() ? k : field + "." + k, "unknown field");
  }
}

std::string DataReader::text(const json& j, const std::string& field) const {
  if (!j.is_string()) fail(field, "expected a text, got " + brief(j));
  return j.get<std::string>();
}

float DataReader::number(const json& j, const std::string& field, float min, float max) const {
  if (!j.is_number()) fail(field, "expected a number, got " + brief(j));
  // Beyond a float it would turn infinite. Within, it is compared as the
  // float it becomes, as the bounds are: 0.001 is a little below 0.001f.
  double v = j.get<double>();
  if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX) || float(v) < min || float(v) > max)
    fail(field, "expected a number" + range(min, max, false) + ", got " + brief(j));
  return float(v);
}

// A number written as 3.0 is a floating-point value to the parser and is refused. The sign tests
// on `max` and `min` come before their casts to unsigned, because a negative bound would turn into
// a huge one: with max -1, every value would pass as small enough.
int DataReader::integer(const json& j, const std::string& field, int min, int max) const {
  if (!j.is_number_integer()) fail(field, "expected an integer, got " + brief(j));
  // Non-negative integers come from the parser unsigned, and may not fit a
  // signed 64-bit value either.
  bool fits = j.is_number_unsigned()
                  ? max >= 0 && j.get<std::uint64_t>() <= std::uint64_t(max) &&
                        (min <= 0 || j.get<std::uint64_t>() >= std::uint64_t(min))
                  : j.get<std::int64_t>() >= min && j.get<std::int64_t>() <= max;
  if (!fits) fail(field, "expected an integer" + range(min, max, true) + ", got " + brief(j));
  // The value lies within int bounds by now, so neither conversion can change it.
  return int(j.get<std::int64_t>());
}

bool DataReader::boolean(const json& j, const std::string& field) const {
  if (!j.is_boolean()) fail(field, "expected true or false, got " + brief(j));
  return j.get<bool>();
}

// `z` fills in for a missing third number: [1, 2] with z = 5 gives (1, 2, 5). The size is checked
// first because indexing a const array past its end is undefined.
Vec3 DataReader::vec3(const json& j, const std::string& field, float z) const {
  if (!j.is_array() || j.size() < 2 || j.size() > 3)
    fail(field, "expected [x, y] or [x, y, z], got " + brief(j));
  return {number(j[0], field), number(j[1], field), j.size() > 2 ? number(j[2], field) : z};
}

// `min` holds for both numbers, with no upper bound but the float's: [3, -1] with min 0 fails on
// -1.
Vec2 DataReader::vec2(const json& j, const std::string& field, float min) const {
  if (!j.is_array() || j.size() != 2) fail(field, "expected [x, y], got " + brief(j));
  return {number(j[0], field, min), number(j[1], field, min)};
}

Color DataReader::color(const json& j, const std::string& field) const {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    fail(field, "expected [r, g, b] or [r, g, b, a] from 0 to 1, got " + brief(j));
  // Alpha starts at 1, so three numbers give an opaque colour. The size check above keeps `i`
  // within these four.
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i) c[i] = number(j[i], field, 0, 1);
  return {c[0], c[1], c[2], c[3]};
}

}  // namespace platform
