// The page's stand-in of the phone's native SDK, answering as the desktop's Java side does: it
// shows nothing, records each call, and answers every request that carries a callback after
// `delayMs` milliseconds with `code` (1, a success, unless the game is told otherwise; no answer
// at all when `answers` is false). The game reaches it through its Java bridge; the page loads
// it unless opened with ?native=none.
window.ridgelineNative = {
  answers: true,
  code: 1,
  channel: 0,
  delayMs: 100,
  calls: [],
  configure(answers, code, channel, delayMs) {
    Object.assign(this, { answers, code, channel, delayMs });
  },
  record(method) {
    this.calls.push(method);
  },
  request(method, answer) {
    this.record(method);
    if (!this.answers) return;
    const code = this.code;
    setTimeout(() => answer(code), this.delayMs);
  },
};
