// Script the browser backend (src/platform/backend_web.cpp) needs from the
// runtime's own library, linked with --js-library.
mergeInto(LibraryManager.library, {
  // The game's sleeps. A timer set while the previous timer's callback runs
  // is nested, and once such timers nest five deep the browser makes every
  // wait at least 4 ms; a game loop that sleeps in every frame is always that
  // deep, so its short waits before a frame's deadline all came late, and
  // every frame with them. So a wait shorter than that starts from a message,
  // and a timer set while a message is handled is not nested; a longer one,
  // which the rule cannot stretch, is a plain timer and costs the browser one
  // task instead of two. The runtime is kept alive while the game sleeps, as
  // emscripten_sleep keeps it.
  WebWait__deps: ['$runtimeKeepalivePush', '$runtimeKeepalivePop', '$callUserCallback'],
  WebWait: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      runtimeKeepalivePush();
      function wake() {
        runtimeKeepalivePop();
        callUserCallback(wakeUp);
      }
      if (ms >= 4) {
        setTimeout(wake, ms);
        return;
      }
      var channel = Module.webWakeChannel;
      if (!channel) channel = Module.webWakeChannel = new MessageChannel();
      channel.port1.onmessage = function() { setTimeout(wake, ms); };
      channel.port2.postMessage(null);
    });
  },
});
