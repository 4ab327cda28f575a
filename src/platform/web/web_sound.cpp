/*
 * Plays the game's sounds through the browser's Web Audio. JavaScript holds the audio context, a
 * table of buffers and one record per channel, while the C++ methods pass only numbers: a
 * BackendSound pointer is really an index into that table. Sounds enter the table either from WAV
 * bytes through openSound, or from the worker that makeSounds starts, whose messages queue up
 * until takeMade turns them into buffers one at a time. A channel stays busy from play until its
 * sound ends or is stopped, pauses included.
 */
#include "platform/web/web_sound.h"

#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/read_file.h"
#include "platform/wav.h"

namespace platform::web {

namespace {

// The JavaScript side keeps sounds by number and one record per channel:
// the playing source, when it started and where it was paused.
EM_JS(int, jsAudioInit, (int channels), {
  var AC = window.AudioContext || window.webkitAudioContext;
  if (!AC) return 0;
  var ctx = new AC();
  // queue: what the sound worker has made, not yet taken; named: what has
  // been taken, by name.
  var a = {ctx: ctx, sounds: [null], ch: [], queue: [], named: {}};
  for (var i = 0; i < channels; ++i) {
    var g = ctx.createGain();
    g.connect(ctx.destination);
    a.ch.push({gain: g, src: null, buf: null, loop: false, t0: 0, at: 0, paused: false, busy: false});
  }
  Module.sugarplumAudio = a;
  var wake = function() { if (ctx.state === 'suspended' && !a.silenced) ctx.resume(); };
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(e) {
    // Capture lets this run even if a handler further down stops the event. The listeners stay in
    // place, so a context suspended later is woken by the next touch too, unless silence has set
    // its flag.
    document.addEventListener(e, wake, {capture: true, passive: true});
  });
  return 1;
});

// Planar floats, copied by the browser rather than a sample at a time.
EM_JS(int, jsAudioOpen, (const float* samples, int frames, int channels, int rate), {
  var a = Module.sugarplumAudio;
  var buf = a.ctx.createBuffer(channels, frames, rate);
  for (var c = 0; c < channels; ++c) {
    // HEAPF32 is indexed in floats, so the byte address is divided by four; plane c begins c *
    // frames floats further on.
    var at = (samples >> 2) + c * frames;
    buf.copyToChannel(HEAPF32.subarray(at, at + frames), c);
  }
  a.sounds.push(buf);
  return a.sounds.length - 1;
});

EM_JS(void, jsSoundFilesIn, (), { if (Module.sugarplumSoundFiles) Module.sugarplumSoundFiles(); });

// The worker says when its files are in, then sends each sound as it is
// made, its floats in a buffer handed over; it goes once it has sent them
// all.
EM_JS(void, jsSoundsMake, (const char* params), {
  var a = Module.sugarplumAudio;
  var filesIn = function() { if (Module.sugarplumSoundFiles) Module.sugarplumSoundFiles(); };
  var fail = function(why) {
    // Comes before the once-only check, so the page stops waiting for the files on any failure,
    // while the console message appears just once.
    filesIn();
    if (a.failed) return;
    a.failed = true;
    console.error('sugarplum: the sounds could not be made: ' + why);
    if (a.worker) a.worker.terminate();
    a.worker = null;
  };
  try {
    var w = a.worker = new Worker('sound-worker.js');
    w.onmessage = function(e) {
      var m = e.data;
      if (m.error) fail(m.error);
      else if (m.ready) filesIn();
      else if (m.done) { w.terminate(); a.worker = null; }
      else a.queue.push(m);
    };
    // A script that does not come, or an error the worker did not catch.
    w.onerror = function(e) {
      e.preventDefault();
      fail(e.message || 'sound-worker.js could not start');
    };
    w.postMessage({params: UTF8ToString(params)});
  } catch (e) {
    fail(e);
  }
});

// The bytes of the next made sound's name with its terminator, or 0.
EM_JS(int, jsSoundWaiting, (), {
  var q = Module.sugarplumAudio.queue;
  return q.length ? lengthBytesUTF8(q[0].name) + 1 : 0;
});

// Takes the oldest message off the queue, so it may be called only after jsSoundWaiting has given
// a size above zero, and with that size.
EM_JS(int, jsSoundTake, (char* name, int size, float* peak), {
  var a = Module.sugarplumAudio, m = a.queue.shift();
  var buf = a.ctx.createBuffer(1, m.samples.length, m.rate);
  buf.copyToChannel(m.samples, 0);
  a.sounds.push(buf);
  a.named[m.name] = {buffer: buf, peak: m.peak};
  stringToUTF8(m.name, name, size);
  HEAPF32[peak >> 2] = m.peak;
  return a.sounds.length - 1;
});

// The slot is emptied, not removed, since removal would shift the numbers of later sounds. A
// channel already playing the buffer keeps its own reference.
EM_JS(void, jsAudioClose, (int sound), { Module.sugarplumAudio.sounds[sound] = null; });

// Sound 0 means carry on with the channel's last buffer and loop flag, as resume does. A 2 s loop
// paused after 5 s comes back with offset 5 and starts at 5 % 2 = 1 s, while t0 still counts the
// full 5.
EM_JS(void, jsAudioStart, (int channel, int sound, int loop, double offset), {
  var a = Module.sugarplumAudio, c = a.ch[channel];
  if (sound > 0) { c.buf = a.sounds[sound]; c.loop = !!loop; }
  if (c.src) { c.src.onended = null; try { c.src.stop(); } catch (e) {} }
  var src = a.ctx.createBufferSource();
  src.buffer = c.buf;
  src.loop = c.loop;
  src.connect(c.gain);
  src.onended = function() { if (c.src === src) { c.src = null; c.busy = false; } };
  src.start(0, offset % c.buf.duration);
  c.src = src;
  c.t0 = a.ctx.currentTime - offset;
  c.busy = true;
  c.paused = false;
});

// With keep, busy stays true, so play cannot hand a paused channel to another sound.
EM_JS(void, jsAudioStop, (int channel, int keep), {
  var a = Module.sugarplumAudio, c = a.ch[channel];
  if (keep) { c.at = a.ctx.currentTime - c.t0; c.paused = true; }
  else { c.busy = false; c.paused = false; }
  if (c.src) { c.src.onended = null; try { c.src.stop(); } catch (e) {} c.src = null; }
});

EM_JS(double, jsAudioPausedAt, (int channel), { return Module.sugarplumAudio.ch[channel].at; });
EM_JS(int, jsAudioBusy, (int channel), {
  var c = Module.sugarplumAudio.ch[channel];
  return c.busy ? 1 : 0;
});
EM_JS(void, jsAudioVolume, (int channel, float v), { Module.sugarplumAudio.ch[channel].gain.gain.value = v; });
EM_JS(void, jsAudioSilence, (int on), {
  var a = Module.sugarplumAudio;
  a.silenced = !!on;
  if (on) a.ctx.suspend(); else a.ctx.resume();
});

// Slot 0 of the table holds null from the start, so real sounds count from 1 and none looks like a
// null pointer.
int number(BackendSound* s) { return int(reinterpret_cast<intptr_t>(s)); }

}  // namespace

// Without Web Audio the JavaScript record is never made. makeSounds, takeMade and silence check
// for that; the calls that open, close or play sounds rely on the caller having asked available()
// first.
WebSound::WebSound() { available_ = jsAudioInit(kChannels) != 0; }

BackendSound* WebSound::openSound(const std::string& bytes, std::string& error) {
  Wav w;
  if (!readWav(bytes, w, error)) return nullptr;
  int frames = int(w.samples.size()) / w.channels;
  if (frames == 0) return error = "empty", nullptr;
  // WAV samples are interleaved, Web Audio wants one plane per channel. In stereo with 3 frames,
  // frame 1 of channel 1 moves from index 3 to 4; a sample of 16384 becomes 0.5.
  std::vector<float> planes(size_t(frames) * size_t(w.channels));
  for (int c = 0; c < w.channels; ++c)
    for (int i = 0; i < frames; ++i)
      planes[size_t(c * frames + i)] = float(w.samples[size_t(i * w.channels + c)]) / 32768.f;
  return reinterpret_cast<BackendSound*>(intptr_t(jsAudioOpen(planes.data(), frames, w.channels, w.rate)));
}

void WebSound::closeSound(BackendSound* s) { jsAudioClose(number(s)); }

int WebSound::play(BackendSound* s, bool loop, float volume) {
  for (int c = 0; c < kChannels; ++c)
    if (!jsAudioBusy(c)) {
      // Set before the start, so the sound does not begin at the level the channel had before.
      jsAudioVolume(c, volume);
      jsAudioStart(c, number(s), loop, 0);
      return c;
    }
  // All channels are busy: nothing is cut off to make room, and the new sound is not played.
  return -1;
}

void WebSound::stop(int channel) { jsAudioStop(channel, 0); }
void WebSound::pause(int channel) {
  if (jsAudioBusy(channel)) jsAudioStop(channel, 1);
}
void WebSound::resume(int channel) {
  if (jsAudioBusy(channel)) jsAudioStart(channel, 0, 0, jsAudioPausedAt(channel));
}
void WebSound::setVolume(int channel, float volume) { jsAudioVolume(channel, volume); }
bool WebSound::playing(int channel) const { return jsAudioBusy(channel) != 0; }
void WebSound::silence(bool on) {
  if (available_) jsAudioSilence(on);
}

void WebSound::makeSounds(const std::string& paramsFile) {
  if (!available_) return jsSoundFilesIn();  // no sound to make them for
  std::string params, error;
  if (readFile(paramsFile, kMaxDataFileBytes, params, error) != FileRead::Ok) {
    emscripten_log(EM_LOG_ERROR, "sugarplum: the sounds could not be made: %s: %s", paramsFile.c_str(), error.c_str());
    return jsSoundFilesIn();
  }
  jsSoundsMake(params.c_str());
}

BackendSound* WebSound::takeMade(std::string& name, float& peak) {
  int size = available_ ? jsSoundWaiting() : 0;
  if (size == 0) return nullptr;
  std::vector<char> text(static_cast<size_t>(size));
  int sound = jsSoundTake(text.data(), size, &peak);
  // The size counts the terminator, which must stay out of the name: "pop" takes 4 bytes and gives
  // 3 characters.
  name.assign(text.data(), strnlen(text.data(), text.size()));
  return reinterpret_cast<BackendSound*>(intptr_t(sound));
}

}  // namespace platform::web
