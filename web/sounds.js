// The game's sounds travel as Ogg Vorbis (a tenth of WAV's size) and the
// browser decodes them while the game's code is still being compiled: on a
// thread of its own, in native code, and at the sound device's own rate and
// channel count, so that SDL_mixer can take each one as it is. Each
// assets/clip.ogg then also appears as assets/clip.wav, the name the game
// asks for. A clip the browser cannot decode stays Ogg, and SDL_mixer decodes
// it itself (slower, but it plays).
var cratestackSounds = {
  context: null,  // the page's one AudioContext, handed to SDL
  decoded: 0,     // clips the browser decoded
  leftOgg: 0,     // clips left to SDL_mixer

  audioContext: function() {
    if (!cratestackSounds.context) {
      // The page makes it while the code downloads (index.html); a page
      // that did not gets it here.
      var made = Module['SDL2'] && Module['SDL2'].audioContext;
      if (!made) {
        var AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) return null;
        // Made before any tap, so it starts suspended; web/tab.js resumes it
        // on the first tap. SDL uses it rather than making its own.
        made = new AudioContextClass();
        Module['SDL2'] = Module['SDL2'] || {};
        Module['SDL2'].audioContext = made;
      }
      cratestackSounds.context = made;
    }
    return cratestackSounds.context;
  },

  // 16-bit PCM WAV of a decoded buffer, as stereo (the mixer's output).
  wavOf: function(buffer) {
    var frames = buffer.length, rate = buffer.sampleRate, channels = 2;
    var left = buffer.getChannelData(0);
    var right = buffer.numberOfChannels > 1 ? buffer.getChannelData(1) : left;
    var bytes = new ArrayBuffer(44 + frames * channels * 2);
    var view = new DataView(bytes);
    function text(at, s) { for (var i = 0; i < s.length; i++) view.setUint8(at + i, s.charCodeAt(i)); }
    text(0, 'RIFF'); view.setUint32(4, 36 + frames * channels * 2, true); text(8, 'WAVE');
    text(12, 'fmt '); view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, channels, true);
    view.setUint32(24, rate, true); view.setUint32(28, rate * channels * 2, true);
    view.setUint16(32, channels * 2, true); view.setUint16(34, 16, true);
    text(36, 'data'); view.setUint32(40, frames * channels * 2, true);
    var samples = new Int16Array(bytes, 44);
    // Int16Array keeps the low 16 bits: a sample the decoder took past full
    // scale must be clipped first, or it would wrap round to the other side.
    function pcm(v) { return v >= 1 ? 32767 : v <= -1 ? -32767 : v * 32767; }
    if (left === right) {
      for (var i = 0; i < frames; i++) samples[2 * i] = samples[2 * i + 1] = pcm(left[i]);
    } else {
      for (var j = 0; j < frames; j++) {
        samples[2 * j] = pcm(left[j]);
        samples[2 * j + 1] = pcm(right[j]);
      }
    }
    return new Uint8Array(bytes);
  }
};

// Emscripten runs every packed file through these "preload plugins" before
// the game starts (the link's --use-preload-plugins); ours is the only one
// wanted, so emscripten's own picture and sound decoders are switched off.
Module['noImageDecoding'] = true;
Module['noAudioDecoding'] = true;
Module['preloadPlugins'] = Module['preloadPlugins'] || [];
Module['preloadPlugins'].push({
  canHandle: function(name) { return /\.ogg$/.test(name) && typeof OfflineAudioContext !== 'undefined'; },
  handle: function(bytes, name, done, failed) {
    var device = cratestackSounds.audioContext();
    var rate = device ? device.sampleRate : 44100;
    var copy = bytes.slice().buffer;  // decodeAudioData takes the buffer away
    function keepOgg() {
      cratestackSounds.leftOgg++;
      done(bytes);
    }
    try {
      new OfflineAudioContext(2, 1, rate).decodeAudioData(copy, function(buffer) {
        var slash = name.lastIndexOf('/');
        FS.createDataFile(name.slice(0, slash), name.slice(slash + 1).replace(/\.ogg$/, '.wav'),
                          cratestackSounds.wavOf(buffer), true, true, true);
        cratestackSounds.decoded++;
        done(bytes);
      }, keepOgg);
    } catch (e) {
      keepOgg();
    }
  }
});
