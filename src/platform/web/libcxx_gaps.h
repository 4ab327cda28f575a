#pragma once
// Pieces the web toolchain's C++ and C libraries lack, force-included into
// every web translation unit (cmake/web.cmake) so that no other file needs
// to know. The browser runs everything on one thread, so the atomic below
// only has to keep the interface.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#ifdef __cplusplus
#include <atomic>
#include <charconv>

namespace std {

template <class T>
struct atomic<shared_ptr<T>> {
  atomic() noexcept = default;
  atomic(shared_ptr<T> v) noexcept : v_(std::move(v)) {}
  shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept { return v_; }
  void store(shared_ptr<T> v, memory_order = memory_order_seq_cst) noexcept { v_ = std::move(v); }
  operator shared_ptr<T>() const noexcept { return v_; }
  shared_ptr<T> exchange(shared_ptr<T> v, memory_order = memory_order_seq_cst) noexcept {
    std::swap(v_, v);
    return v;
  }
  bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired,
                               memory_order = memory_order_seq_cst) noexcept {
    if (v_ == expected) {
      v_ = std::move(desired);
      return true;
    }
    expected = v_;
    return false;
  }
  bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired,
                             memory_order o = memory_order_seq_cst) noexcept {
    return compare_exchange_strong(expected, std::move(desired), o);
  }

 private:
  shared_ptr<T> v_;
};

// Only the plain decimal form the data files use; strtof on a bounded copy.
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  char buf[64];
  size_t n = size_t(last - first);
  if (n == 0 || n >= sizeof buf || *first == '+' || *first == ' ' || *first == '\t')
    return {first, errc::invalid_argument};
  std::memcpy(buf, first, n);
  buf[n] = 0;
  char* end = nullptr;
  errno = 0;
  float f = std::strtof(buf, &end);
  if (end == buf) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - buf), errc::result_out_of_range};
  value = f;
  return {first + (end - buf), errc{}};
}

}  // namespace std
#endif
