// What the game tells the page around it (declared in platform/core/web/PageBridge.h). The page
// (web/index.html) reads Module.page.
mergeInto(LibraryManager.library, {
  ridgeline_page_loop_started: function () {
    Module.page.looping = true;
  },

  ridgeline_page_frame_done: function (frames, seconds) {
    var page = Module.page;
    page.frames = frames;
    page.seconds = seconds;
    page.drawn++;
  },

  ridgeline_page_run_ended: function (status) {
    Module.page.onEnd(status);
  },

  ridgeline_page_audio_pause: function (paused) {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!audio) return;
    if (paused) audio.suspend();
    else audio.resume();
  },

  // A phone's vibration motor; a desktop browser may offer the call and do nothing with it.
  ridgeline_page_can_vibrate: function () {
    return typeof navigator.vibrate === 'function' && navigator.maxTouchPoints > 0 ? 1 : 0;
  },

  ridgeline_page_vibrate: function (milliseconds) {
    if (typeof navigator.vibrate === 'function') navigator.vibrate(milliseconds);
  },

  // The native SDK's stand-in of the page (web/native-standin.js), as window.ridgelineNative.
  ridgeline_page_native_present: function () {
    return window.ridgelineNative ? 1 : 0;
  },

  ridgeline_page_native_configure: function (answers, code, channel, delayMs) {
    window.ridgelineNative.configure(answers !== 0, code, channel, delayMs);
  },

  ridgeline_page_native_request: function (method, proxy) {
    window.ridgelineNative.request(UTF8ToString(method), function (code) {
      Module.ccall('ridgeline_page_native_answer', null, ['number', 'number'], [proxy, code]);
    });
  },

  ridgeline_page_native_call: function (method) {
    window.ridgelineNative.record(UTF8ToString(method));
  },

  ridgeline_page_native_channel: function () {
    return window.ridgelineNative.channel;
  },

  // Copies the in-memory files to the browser's storage; a write during a copy starts another
  // one after it, so the last write always reaches the storage.
  ridgeline_page_persist: function () {
    var page = Module.page;
    page.writes++;
    if (page.syncing) {
      page.syncAgain = true;
      return;
    }
    var sync = function () {
      page.syncing = true;
      page.syncAgain = false;
      var upTo = page.writes;
      FS.syncfs(false, function (error) {
        page.syncing = false;
        if (error) console.warn('settings: could not save to the browser storage: ' + error);
        else page.persisted = upTo;
        if (page.syncAgain) sync();
      });
    };
    sync();
  },
});
