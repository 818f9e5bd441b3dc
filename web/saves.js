// Saved progress in the browser. The game keeps settings.db in its preference
// folder (SDL names it /libsdl/cratestack/), which in a page is memory. The
// folder's files are read from IndexedDB before main() runs, and copied back:
//   - after a frame in which anything in the folder changed (all the writes of
//     one frame go in one copy, started when the frame is done, so it never
//     holds up a frame);
//   - when the page is hidden or closed.
// A copy takes a few milliseconds, so coins earned a second before the tab
// closes are kept. The copy is asynchronous: a copy asked for while one is
// under way runs right after it.
//
// The database is laid out as emscripten's IDBFS lays it out (one database
// named after the folder, one record per file), so saves made by earlier
// builds load. The reading and writing are our own: IDBFS never ends a copy
// that the browser aborts (a full quota), and keeps using a connection the
// browser has closed (the site's data cleared while the game runs).
//
// When the browser refuses to keep the folder, or a copy fails, the game is
// told (its red strip says progress is not being saved, and its report says
// "saved":false) until a copy succeeds again.
var cratestackSaves = {
  folder: '/libsdl/cratestack',
  dbVersion: 21,       // IDBFS's
  store: 'FILE_DATA',  // IDBFS's
  db: null,            // the open connection, null when there is none
  lastSeen: '',        // what the folder looked like at the last copy
  copying: false,
  again: false,
  copies: 0,           // finished copies, for the browser test
  failures: 0,         // failed copies, for the browser test
  trouble: '',         // why progress is not reaching IndexedDB; '' while it is
  // Until the folder has been read from IndexedDB it is empty here, and a
  // copy back would wipe the player's save.
  loaded: false,
  retry: 0,            // the timer of the next try after a failed copy
  persisted: null,     // the browser's answer to persist(): true, false, or null (not asked)

  // Names, sizes and change times of the folder's files: cheap to read from
  // the in-memory file system, and different after any write or rename.
  look: function() {
    var folder = cratestackSaves.folder;
    return cratestackSaves.files().sort().map(function(n) {
      var s = FS.stat(folder + '/' + n);
      return n + ':' + s.size + ':' + s.mtime.getTime();
    }).join('|');
  },

  files: function() {
    var folder = cratestackSaves.folder;
    return FS.readdir(folder).filter(function(n) {
      return n !== '.' && n !== '..' && FS.isFile(FS.stat(folder + '/' + n).mode);
    });
  },

  // The connection, opened when there is none. The browser may close it
  // (the site's data cleared, or another page deleting the database): it is
  // then forgotten, and the next copy opens a new one.
  open: function() {
    var saves = cratestackSaves;
    if (saves.db) return Promise.resolve(saves.db);
    return new Promise(function(resolve, reject) {
      var request = indexedDB.open(saves.folder, saves.dbVersion);
      request.onupgradeneeded = function() {
        var db = request.result;
        var files = db.objectStoreNames.contains(saves.store) ? request.transaction.objectStore(saves.store)
                                                               : db.createObjectStore(saves.store);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = function() {
        var db = request.result;
        function forget() {
          if (saves.db === db) saves.db = null;
        }
        db.onversionchange = function() { db.close(); forget(); };
        db.onclose = forget;
        saves.db = db;
        resolve(db);
      };
      request.onerror = function(e) {
        e.preventDefault();
        reject(request.error || new Error('IndexedDB did not open'));
      };
      request.onblocked = function() { reject(new Error('IndexedDB is blocked by another page')); };
    });
  },

  // One read-write transaction; resolves when it is committed, rejects when
  // the browser aborts it (a full quota among others) or it cannot start.
  transaction: function(db, work) {
    return new Promise(function(resolve, reject) {
      var tx;
      try {
        tx = db.transaction([cratestackSaves.store], 'readwrite');
        work(tx.objectStore(cratestackSaves.store));
      } catch (e) {
        return reject(e);
      }
      tx.oncomplete = function() { resolve(); };
      tx.onabort = function() { reject(tx.error || new Error('the copy was aborted')); };
      tx.onerror = function(e) { e.preventDefault(); };  // the abort that follows reports it
    });
  },

  // Every record: { path: {timestamp, mode, contents} }.
  readAll: function(db) {
    var records = {};
    return cratestackSaves.transaction(db, function(files) {
      files.openCursor().onsuccess = function(e) {
        var cursor = e.target.result;
        if (!cursor) return;
        records[cursor.primaryKey] = cursor.value;
        cursor.continue();
      };
    }).then(function() { return records; });
  },

  // When each record was written: { path: Date }, without reading the files.
  readTimes: function(db) {
    var times = {};
    return cratestackSaves.transaction(db, function(files) {
      files.index('timestamp').openKeyCursor().onsuccess = function(e) {
        var cursor = e.target.result;
        if (!cursor) return;
        times[cursor.primaryKey] = cursor.key;
        cursor.continue();
      };
    }).then(function() { return times; });
  },

  load: function() {
    var saves = cratestackSaves;
    return saves.open().then(saves.readAll).then(function(records) {
      Object.keys(records).forEach(function(path) {
        var record = records[path];
        if (path.lastIndexOf(saves.folder + '/', 0) !== 0 || !FS.isFile(record.mode)) return;
        FS.writeFile(path, record.contents, { canOwn: true });
        FS.utime(path, record.timestamp.getTime(), record.timestamp.getTime());
      });
    });
  },

  // The folder into IndexedDB: changed files put, files gone deleted, in one
  // transaction.
  write: function(db) {
    var saves = cratestackSaves;
    return saves.readTimes(db).then(function(times) {
      return saves.transaction(db, function(files) {
        var here = {};
        saves.files().forEach(function(name) {
          var path = saves.folder + '/' + name, stat = FS.stat(path);
          here[path] = true;
          if (times[path] && times[path].getTime() === stat.mtime.getTime()) return;
          files.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
        });
        Object.keys(times).forEach(function(path) {
          if (!here[path]) files.delete(path);
        });
      });
    });
  },

  copyToIndexedDb: function() {
    var saves = cratestackSaves;
    if (!cratestackSaves.loaded) return;
    if (saves.copying) {
      saves.again = true;
      return;
    }
    saves.copying = true;
    saves.lastSeen = saves.look();
    saves.open().then(saves.write).then(function() {
      saves.copies++;
      saves.setTrouble('');
      saves.askToPersist();
    }, function(err) {
      saves.failures++;
      console.warn('cratestack: saving to IndexedDB failed: ' + err);
      // A connection that failed is not trusted again: the next copy opens
      // a new one (the first copy after the site's data was cleared).
      if (saves.db) {
        try { saves.db.close(); } catch (e) {}
        saves.db = null;
      }
      saves.setTrouble(saves.why(err));
      // What did not get through goes with the next copy: after the next
      // frame that saves, on a hide, or in a few seconds.
      clearTimeout(saves.retry);
      saves.retry = setTimeout(saves.copyToIndexedDb, 5000);
    }).then(function() {
      saves.copying = false;
      if (saves.again) {
        saves.again = false;
        saves.copyToIndexedDb();
      }
    });
  },

  afterFrame: function() {
    if (cratestackSaves.look() !== cratestackSaves.lastSeen) cratestackSaves.copyToIndexedDb();
  },

  // The reason for the game's red strip, short enough for one line there
  // (the console has the browser's own words).
  why: function(err) {
    var name = err && err.name;
    if (name === 'QuotaExceededError') return "the browser's storage for this site is full";
    if (!cratestackSaves.loaded) return 'the browser refuses to store it (a private window?)';
    return 'the browser could not store it (' + (name || 'error') + ')';
  },

  // The game shows the trouble in its red strip and its report; told again
  // only when it changes.
  setTrouble: function(text) {
    var saves = cratestackSaves;
    if (text === saves.trouble) return;
    saves.trouble = text;
    saves.tellGame();
  },
  tellGame: function() {
    if (!runtimeInitialized) return;  // told once main() has run (postRun)
    Module.ccall('cratestack_storage_trouble', null, ['string'], [cratestackSaves.trouble]);
  },

  // Once there is something worth keeping (coins), the browser is asked to
  // keep the site's storage for good rather than clear it under storage
  // pressure; the game's settings show the answer.
  askToPersist: function() {
    var saves = cratestackSaves;
    if (saves.persisted !== null || !navigator.storage || !navigator.storage.persist) return;
    var report = JSON.parse(Module.ccall('cratestack_report', 'string', [], []));
    if (!(report.total_coins > 0)) return;
    saves.persisted = false;  // asked once a session
    navigator.storage.persisted().then(function(already) {
      return already || navigator.storage.persist();
    }).then(function(granted) {
      saves.persisted = !!granted;
      Module.ccall('cratestack_storage_persisted', null, ['number'], [granted ? 1 : 0]);
    }).catch(function() {});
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
  var saves = cratestackSaves;
  FS.mkdirTree(saves.folder);
  addRunDependency('cratestack-saves');
  saves.oneTabAtATime(function() {
    var reading = typeof indexedDB === 'undefined' ? Promise.reject(new Error('no IndexedDB')) : saves.load();
    reading.then(function() {
      saves.loaded = true;
    }, function(err) {
      // Without IndexedDB (a private window that refuses it) the game still
      // runs, and says that its progress lasts only until the tab closes.
      console.warn('cratestack: saved progress not loaded from IndexedDB: ' + err);
      saves.trouble = saves.why(err);
    }).then(function() {
      saves.lastSeen = saves.look();
      removeRunDependency('cratestack-saves');
    });
  });
});
Module['postRun'] = Module['postRun'] || [];
Module['postRun'].push(function() {
  if (cratestackSaves.trouble) cratestackSaves.tellGame();
  // A promise the browser made on an earlier visit shows in the settings at once.
  if (navigator.storage && navigator.storage.persisted) {
    navigator.storage.persisted().then(function(kept) {
      if (!kept || cratestackSaves.persisted !== null) return;
      cratestackSaves.persisted = true;
      Module.ccall('cratestack_storage_persisted', null, ['number'], [1]);
    }).catch(function() {});
  }
});

document.addEventListener('visibilitychange', function() {
  if (document.visibilityState === 'hidden') cratestackSaves.copyToIndexedDb();
});
window.addEventListener('pagehide', function() { cratestackSaves.copyToIndexedDb(); });
