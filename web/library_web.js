// Script the browser backend (src/platform/backend_web.cpp) needs from the
// runtime's own library, linked with --js-library.
mergeInto(LibraryManager.library, {
  // The game's sleeps, until performance.now() (the clock emscripten_get_now
  // reads) has reached until. A timer set while the previous timer's
  // callback runs is nested, and once such timers nest five deep the browser
  // makes every wait at least 4 ms and lets longer ones come late by a
  // millisecond or more; a game loop that sleeps in every frame is always
  // that deep, so every frame came late. So each wait starts from a message:
  // a timer set while a message is handled is not nested, and the game wakes
  // in that timer's callback. The wait is worked out there, from the moment
  // to wake at, so that the way to the message does not make the game wake
  // late. The runtime is kept alive while the game sleeps, as
  // emscripten_sleep keeps it.
  WebWaitUntil__deps: ['$runtimeKeepalivePush', '$runtimeKeepalivePop', '$callUserCallback'],
  WebWaitUntil: function(until) {
    Asyncify.handleSleep(function(wakeUp) {
      runtimeKeepalivePush();
      var channel = Module.webWakeChannel;
      if (!channel) channel = Module.webWakeChannel = new MessageChannel();
      channel.port1.onmessage = function() {
        setTimeout(function() {
          runtimeKeepalivePop();
          callUserCallback(wakeUp);
        }, Math.max(0, Math.ceil(until - performance.now())));
      };
      channel.port2.postMessage(null);
    });
  },
});
