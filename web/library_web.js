// Script the browser backend (src/platform/backend_web.cpp) needs from the
// runtime's own library, linked with --js-library.
mergeInto(LibraryManager.library, {
  // The game's sleeps. A timer set while the previous timer's callback runs
  // is nested, and once such timers nest five deep the browser makes every
  // wait at least 4 ms; a game loop that sleeps in every frame is always that
  // deep, so its short waits before a frame's deadline all came late, and
  // every frame with them. Here the wait ends with a message instead, and a
  // timer set while a message is handled is not nested. The runtime is kept
  // alive while the game sleeps, as emscripten_sleep keeps it.
  WebWait__deps: ['$runtimeKeepalivePush', '$runtimeKeepalivePop', '$callUserCallback'],
  WebWait: function(ms) {
    Asyncify.handleSleep(function(wakeUp) {
      var channel = Module.webWakeChannel;
      if (!channel) channel = Module.webWakeChannel = new MessageChannel();
      channel.port1.onmessage = function() {
        runtimeKeepalivePop();
        callUserCallback(wakeUp);
      };
      runtimeKeepalivePush();
      setTimeout(function() { channel.port2.postMessage(null); }, ms);
    });
  },
});
