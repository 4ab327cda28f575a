// The key-value store's file on the web. In the page /data is the browser's
// IndexedDB as Emscripten's IDBFS keeps it (web/boot.js mounts it and reads
// it in before the game starts); the store writes its record there itself,
// in the form IDBFS reads back. Each write reads the record and writes it in
// one transaction, so two tabs take turns and neither loses the other's
// keys; the transaction's answer reaches the store when it comes, and one
// that does not come in time counts as failed. Under Node the file is a
// real one, written through at once.
#include <emscripten.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/kv_store.h"

namespace platform {

namespace {

// A write the browser has not answered by then is stuck: reported, and
// tried again later.
constexpr int kAnswerMillis = 5000;

EM_JS(int, inBrowserStorage, (const char* dir), {
  if (typeof IDBFS === 'undefined' || !Module.sugarplumStorage) return 0;
  try {
    return FS.lookupPath(UTF8ToString(dir)).node.mount.type === IDBFS ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// The record is read, handed to the store to merge (through the exchange
// buffer) and written back, all in one transaction; then the store hears
// how it went. The tab's own copy of the file follows the record.
EM_JS(void, browserUpdate, (int id, const char* file, int millis), {
  var path = UTF8ToString(file), over = false, timer = 0;
  var why = function(e) {
    if (!e) return 'the browser gave no reason';
    return e.name ? e.name + (e.message ? ': ' + e.message : '') : String(e);
  };
  var finish = function(error) {
    if (over) return;
    over = true;
    clearTimeout(timer);
    var text = error === null ? '' : error, size = lengthBytesUTF8(text);
    stringToUTF8(text, Module._sugarplum_store_buffer(size + 1), size + 1);
    Module._sugarplum_store_done(id, error === null ? 1 : 0, size);
    if (Module.sugarplumStored) Module.sugarplumStored(error === null);
  };
  timer = setTimeout(function() {
    finish("the browser's storage did not answer within " + millis / 1000 + ' s');
  }, millis);
  var mount = FS.lookupPath(PATH.dirname(path)).node.mount;
  IDBFS.getDB(mount.mountpoint, function(err, db) {
    if (err) return finish(why(err));
    var tx, written = null;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      return finish(why(e));
    }
    var records = tx.objectStore(IDBFS.DB_STORE_NAME);
    var failed = function(e) {
      e.preventDefault();
      finish(why(e.target.error));
      try { tx.abort(); } catch (x) {}
    };
    tx.oncomplete = function() {
      try {
        FS.writeFile(path, written.contents);
        FS.utime(path, written.timestamp.getTime(), written.timestamp.getTime());
      } catch (e) {}
      finish(null);
    };
    tx.onabort = function() { finish(why(tx.error)); };
    var get = records.get(path);
    get.onerror = failed;
    get.onsuccess = function() {
      var old = get.result, bytes = old && old.contents ? new Uint8Array(old.contents) : null;
      var n = bytes ? bytes.length : 0, at = Module._sugarplum_store_buffer(n);
      if (bytes) HEAPU8.set(bytes, at);
      var size = Module._sugarplum_store_merge(id, bytes ? 1 : 0, n), out = Module._sugarplum_store_result();
      if (size < 0) {
        finish(UTF8ToString(out, -size - 1));
        return tx.abort();
      }
      // As IDBFS writes a file: a plain one, read and writable.
      written = {timestamp: new Date(), mode: old && old.mode || 33206, contents: HEAPU8.slice(out, out + size)};
      records.put(written, path).onerror = failed;
    };
  });
});

// A record moved (to empty: removed), as the tab's copy was.
EM_JS(void, browserMove, (const char* file, const char* to), {
  var from = UTF8ToString(file), dest = UTF8ToString(to);
  IDBFS.getDB(FS.lookupPath(PATH.dirname(from)).node.mount.mountpoint, function(err, db) {
    if (err) return;
    var records = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite').objectStore(IDBFS.DB_STORE_NAME);
    var get = records.get(from);
    get.onsuccess = function() {
      if (!get.result) return;
      if (dest) records.put(get.result, dest);
      records.delete(from);
    };
  });
});

class WebStoreFile;
std::map<int, WebStoreFile*> live;
int lastId = 0;
// What the page's script and the store hand each other: the record's text,
// the merged text or why not, why a write failed.
std::string exchange;

class WebStoreFile : public StoreFile {
 public:
  explicit WebStoreFile(std::string path) : path_(std::move(path)), id_(++lastId) {
    std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    inPage_ = inBrowserStorage(parent.empty() ? "/" : parent.c_str()) != 0;
    live[id_] = this;
  }
  ~WebStoreFile() override { live.erase(id_); }
  static WebStoreFile* find(int id) {
    auto it = live.find(id);
    return it == live.end() ? nullptr : it->second;
  }

  const std::string& path() const override { return path_; }

  Read read(std::string& text, std::string& error) override {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status st = fs::status(path_, ec);
    if (!fs::exists(st)) return Read::Missing;
    if (!fs::is_regular_file(st)) return error = "not a plain file", Read::Unusable;
    if (fs::file_size(path_, ec) > kMaxStoreBytes) return error = "too large to be a store", Read::Unusable;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return error = "cannot open", Read::Failed;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return Read::Ok;
  }

  // At the start, before any write of this tab.
  bool keepAside(std::string& aside, std::string& error) override {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
      aside = path_ + ".corrupt-" + std::to_string(n);
      if (std::filesystem::exists(aside, ec)) continue;
      std::filesystem::rename(path_, aside, ec);
      if (ec) return error = ec.message(), false;
      if (inPage_) browserMove(path_.c_str(), aside.c_str());
      return true;
    }
    return error = "no free name", false;
  }

  // Earlier builds wrote through a temporary file, which a tab closed
  // mid-way left behind.
  int removeLeftovers() override {
    std::error_code ec;
    std::string tmp = path_ + ".tmp";
    if (!std::filesystem::remove(tmp, ec)) return 0;
    if (inPage_) browserMove(tmp.c_str(), "");
    return 1;
  }

  bool remove(std::string& error) override {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    if (ec) return error = ec.message(), false;
    if (inPage_) browserMove(path_.c_str(), "");
    return true;
  }

  // Under Node: the file itself, replaced in one step.
  bool write(const std::string& text, std::string& error) override {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) return error = "cannot create " + parent.string() + " (" + ec.message() + ")", false;
    std::string tmp = path_ + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << text;
      out.flush();
      if (!out) return error = "cannot write " + tmp, false;
    }
    fs::rename(tmp, path_, ec);
    if (ec) return fs::remove(tmp, ec), error = ec.message(), false;
    return true;
  }

  void update(const Merge& merge, const Done& done) override {
    if (!inPage_) return StoreFile::update(merge, done);
    merge_ = merge;
    done_ = done;
    browserUpdate(id_, path_.c_str(), kAnswerMillis);
  }

  bool callLater(double seconds, std::function<void()> fn) override {
    if (!inPage_) return false;
    later_ = std::move(fn);
    emscripten_async_call(
        [](void* id) {
          WebStoreFile* f = find(int(reinterpret_cast<intptr_t>(id)));
          if (!f || !f->later_) return;
          auto fn = std::move(f->later_);
          f->later_ = nullptr;
          fn();
        },
        reinterpret_cast<void*>(intptr_t(id_)), int(seconds * 1000));
    return true;
  }

  // The page's script, with the record's text in the exchange.
  int merged(bool present, int size) {
    std::string now = exchange.substr(0, size_t(size)), next, error;
    bool ok = merge_ && merge_(present ? &now : nullptr, next, error);
    exchange = ok ? next : error;
    return ok ? int(exchange.size()) : -int(exchange.size()) - 1;
  }
  void answered(bool saved, int size) {
    Done done = std::move(done_);
    merge_ = nullptr, done_ = nullptr;
    if (done) done(saved, exchange.substr(0, size_t(size)));
  }

 private:
  std::string path_;
  int id_;
  bool inPage_ = false;
  Merge merge_;
  Done done_;
  std::function<void()> later_;
};

}  // namespace

std::unique_ptr<StoreFile> openStoreFile(const std::string& path) {
  if (path.empty()) return nullptr;
  return std::make_unique<WebStoreFile>(path);
}

}  // namespace platform

extern "C" {
EMSCRIPTEN_KEEPALIVE char* sugarplum_store_buffer(int size) {
  platform::exchange.assign(size_t(size), '\0');
  return platform::exchange.data();
}
EMSCRIPTEN_KEEPALIVE const char* sugarplum_store_result() { return platform::exchange.data(); }
// The new text's size, or minus one less than the size of why not.
EMSCRIPTEN_KEEPALIVE int sugarplum_store_merge(int id, int present, int size) {
  platform::WebStoreFile* f = platform::WebStoreFile::find(id);
  if (f) return f->merged(present != 0, size);
  platform::exchange = "the store was closed";
  return -int(platform::exchange.size()) - 1;
}
EMSCRIPTEN_KEEPALIVE void sugarplum_store_done(int id, int saved, int size) {
  if (platform::WebStoreFile* f = platform::WebStoreFile::find(id)) f->answered(saved != 0, size);
}
}
