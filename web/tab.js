// The game as a browser tab: it stops when the tab is hidden (no frames, no
// sound) and goes on where it was when the tab comes back; sound starts on the
// first tap, as browsers require; and the page learns when the first frame
// has been drawn (its progress bar goes, and the browser test times it).
var cratestackTab = {
  frames: 0,          // frames run so far
  firstFrameMs: -1,   // performance.now() after the first frame

  audio: function() {
    return Module['SDL2'] && Module['SDL2'].audioContext;
  },

  afterFrame: function() {
    cratestackTab.frames++;
    if (cratestackTab.firstFrameMs < 0) {
      cratestackTab.firstFrameMs = performance.now();
      if (Module['onFirstFrame']) Module['onFirstFrame']();
    }
  },

  // The game has stopped (the player quit, or it could not start): the page
  // shows why and starts it again on a tap.
  ended: function(code) {
    if (Module['onGameEnded']) Module['onGameEnded'](code);
  },

  // Browsers let sound start only inside a tap or key press; SDL asks once,
  // and this asks again after the tab was hidden.
  unlockSound: function() {
    var audio = cratestackTab.audio();
    if (audio && audio.state === 'suspended' && document.visibilityState === 'visible') audio.resume();
  }
};

document.addEventListener('visibilitychange', function() {
  if (!Browser.mainLoop.func) return;  // not started yet
  var audio = cratestackTab.audio();
  if (document.visibilityState === 'hidden') {
    Browser.mainLoop.pause();
    if (audio) audio.suspend();
  } else {
    Browser.mainLoop.resume();
    if (audio) audio.resume();
  }
});
['touchend', 'mouseup', 'keydown'].forEach(function(name) {
  document.addEventListener(name, cratestackTab.unlockSound);
});

Module['postMainLoop'] = function() {
  cratestackTab.afterFrame();
  cratestackSaves.afterFrame();
};
