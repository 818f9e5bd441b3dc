// Saved progress in the browser. The game keeps settings.db in its preference
// folder (SDL names it /libsdl/cratestack/), which in a page is memory. We
// mount IndexedDB there (emscripten's IDBFS), load it before main() runs, and
// copy the folder back to IndexedDB:
//   - after a frame in which anything in the folder changed (all the writes of
//     one frame go in one copy, started when the frame is done, so it never
//     holds up a frame);
//   - when the page is hidden or closed.
// A copy takes a few milliseconds, so coins earned a second before the tab
// closes are kept. The copy is asynchronous: a copy asked for while one is
// under way runs right after it.
var cratestackSaves = {
  folder: '/libsdl/cratestack',
  lastSeen: '',   // what the folder looked like at the last copy
  copying: false,
  again: false,
  copies: 0,      // finished copies, for the browser test
  // Until the folder has been read from IndexedDB it is empty here, and a
  // copy back would wipe the player's save.
  loaded: false,

  // Names, sizes and change times of the folder's files: cheap to read from
  // the in-memory file system, and different after any write or rename.
  look: function() {
    var folder = cratestackSaves.folder;
    return FS.readdir(folder).filter(function(n) { return n !== '.' && n !== '..'; }).sort().map(function(n) {
      var s = FS.stat(folder + '/' + n);
      return n + ':' + s.size + ':' + s.mtime.getTime();
    }).join('|');
  },

  copyToIndexedDb: function() {
    if (!cratestackSaves.loaded) return;
    if (cratestackSaves.copying) {
      cratestackSaves.again = true;
      return;
    }
    cratestackSaves.copying = true;
    cratestackSaves.lastSeen = cratestackSaves.look();
    FS.syncfs(false, function(err) {
      cratestackSaves.copying = false;
      if (err) console.warn('cratestack: saving to IndexedDB failed: ' + err);
      else cratestackSaves.copies++;
      if (cratestackSaves.again) {
        cratestackSaves.again = false;
        cratestackSaves.copyToIndexedDb();
      }
    });
  },

  afterFrame: function() {
    if (cratestackSaves.look() !== cratestackSaves.lastSeen) cratestackSaves.copyToIndexedDb();
  }
};

// One game at a time: two tabs would each keep a copy of the save in memory
// and overwrite each other's coins in IndexedDB. As the desktop game refuses
// a second copy on its folder, a second tab waits (saying why) until the
// first one is closed, and only then reads the save. The browser drops the
// lock with the tab. A browser without Web Locks goes on unguarded.
cratestackSaves.oneTabAtATime = function(then) {
  if (!navigator.locks) return then();
  var granted = false;
  var waiting = setTimeout(function() {
    if (!granted && Module['onWaiting']) Module['onWaiting']('Crate Stack is open in another tab. Close it to play here.');
  }, 1500);
  navigator.locks.request('cratestack-saves', function() {
    granted = true;
    clearTimeout(waiting);
    if (Module['onWaiting']) Module['onWaiting']('');
    then();
    return new Promise(function() {});  // held as long as the page lives
  });
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdirTree(cratestackSaves.folder);
  FS.mount(IDBFS, {}, cratestackSaves.folder);
  addRunDependency('cratestack-saves');
  cratestackSaves.oneTabAtATime(function() {
    FS.syncfs(true, function(err) {
      // Without IndexedDB (a private window that refuses it) the game still
      // runs; its progress lasts until the tab closes.
      if (err) console.warn('cratestack: saved progress not loaded from IndexedDB: ' + err);
      else cratestackSaves.loaded = true;
      cratestackSaves.lastSeen = cratestackSaves.look();
      removeRunDependency('cratestack-saves');
    });
  });
});

document.addEventListener('visibilitychange', function() {
  if (document.visibilityState === 'hidden') cratestackSaves.copyToIndexedDb();
});
window.addEventListener('pagehide', function() { cratestackSaves.copyToIndexedDb(); });
