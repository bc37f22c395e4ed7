// What the program tells the web page around it (web/page-library.js implements these).
#pragma once

extern "C" {
// The browser drives the frames from now on (main does not return).
void ridgeline_page_loop_started();
// After each drawn frame: frames stepped so far and simulated seconds.
void ridgeline_page_frame_done(double frames, double seconds);
// The run ended with this exit status.
void ridgeline_page_run_ended(int status);
// 1 suspends the page's sound, 0 resumes it.
void ridgeline_page_audio_pause(int paused);
// The settings file changed: copy the in-memory files to the browser's storage.
void ridgeline_page_persist();
}
