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
