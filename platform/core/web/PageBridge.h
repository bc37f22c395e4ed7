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

// The device's vibration motor (navigator.vibrate): 1 when the page has one; run it for a while.
int ridgeline_page_can_vibrate();
void ridgeline_page_vibrate(int milliseconds);

// The page's stand-in of the native SDK (web/native-standin.js): 1 when the page has one.
int ridgeline_page_native_present();
// How it answers: at all (1) or never (0), with which code, its store channel, and after how
// many milliseconds.
void ridgeline_page_native_configure(int answers, int code, int channel, int delayMs);
// A call of the bridge class with a callback: the stand-in answers it through
// ridgeline_page_native_answer(proxy, code) later.
void ridgeline_page_native_request(const char* method, int proxy);
// A call without one; and the store channel it reports.
void ridgeline_page_native_call(const char* method);
int ridgeline_page_native_channel();
}
