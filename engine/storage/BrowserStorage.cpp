/*
 * Keeps a folder of Emscripten's in-memory file system mirrored in IndexedDB and lets C++ poll how
 * that goes. Mounting probes IndexedDB, mounts IDBFS and then reads the stored files in; the
 * answers arrive in later callbacks, so the caller has to wait for ready(). Persisting copies the
 * other way, one sync at a time. Module.kvStorage holds the state for both directions, and C++
 * sees it as bits of an int.
 */
#include "engine/storage/BrowserStorage.h"

#include <emscripten.h>

namespace engine {

// The page side lives in Module.kvStorage; Emscripten 3.1.6's IDBFS neither reports a refused
// IndexedDB nor an aborted transaction (its callbacks are never called then), so IndexedDB is
// probed first and every write transaction is watched for its abort here.
EM_JS(void, kv_storage_mount, (const char* folder), {
  var path = UTF8ToString(folder);
  var s = Module.kvStorage = { path: path, state: 'loading', persistent: false, syncing: false, again: false };
  FS.mkdirTree(path);
  var notify = function(what, detail) {
    if (Module.kvNotice) Module.kvNotice(what, detail);
  };
  var blocked = function(why) {
    // The timeout at the end of the mount fires even after a successful one; this check keeps it
    // from undoing the ready state.
    if (s.state !== 'loading') return;
    s.state = 'ready';
    s.persistent = false;
    err('[W] Storage: the browser keeps no data for this page (' + why + '); progress lasts until the page closes');
    notify('storageBlocked', String(why));
  };
  var watchWrites = function() {
    var db = IDBFS.dbs[path];
    if (!db || db.kvWatched) return;
    db.kvWatched = true;
    // Bound to db because the wrapper calls it as a plain function, which would otherwise lose its
    // `this`.
    var open = db.transaction.bind(db);
    db.transaction = function(stores, mode) {
      var t = open(stores, mode);
      if (mode === 'readwrite') {
        t.addEventListener('abort', function() {
          var why = t.error ? t.error.name + ': ' + t.error.message : 'aborted';
          // The sync callback does not run after an abort, so the flag is cleared here; left set,
          // it would make later persist calls only queue and never start.
          s.syncing = false;
          s.again = false;
          err('[E] Storage: the browser did not keep the latest save (' + why + '); the previous save stays');
          notify('storageFailed', why);
        });
      }
      return t;
    };
  };
  var mount = function() {
    try {
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      return blocked(e);
    }
    // True means from IndexedDB into memory. Until this finishes persistent stays false, so a
    // Persist() made meanwhile returns early instead of writing a folder that is not filled yet.
    FS.syncfs(true, function(e) {
      if (e) return blocked(e);
      s.state = 'ready';
      s.persistent = true;
      watchWrites();
    });
  };
  var probe;
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) return blocked('no IndexedDB');
    probe = indexedDB.open('kelvor-runner-probe');
  } catch (e) {
    return blocked(e.name || e);
  }
  probe.onsuccess = function() {
    probe.result.close();
    mount();
  };
  probe.onerror = function(e) {
    e.preventDefault();
    blocked(probe.error ? probe.error.name : 'refused');
  };
  probe.onblocked = function() { blocked('blocked'); };
  // A browser that answers never is as good as one that refuses.
  setTimeout(function() { blocked('no answer'); }, 10000);
});

// Bit 1 is ready, 2 is persistent, 4 is busy: a mounted, idle folder gives 3, and a refused one
// gives 1. Before the mount it is 0.
EM_JS(int, kv_storage_state, (), {
  var s = Module.kvStorage;
  if (!s) return 0;
  return (s.state === 'ready' ? 1 : 0) | (s.persistent ? 2 : 0) | (s.syncing || s.again ? 4 : 0);
});

EM_JS(void, kv_storage_persist, (), {
  var s = Module.kvStorage;
  if (!s || !s.persistent) return;
  if (s.syncing) {
    s.again = true;
    return;
  }
  var run = function() {
    s.syncing = true;
    // Cleared before the sync starts, so a request arriving during it sets the flag anew. Three
    // requests during one sync lead to a single further run, which copies the files as they are by
    // then.
    s.again = false;
    FS.syncfs(false, function(e) {
      s.syncing = false;
      if (e) {
        err('[E] Storage: the browser did not keep the latest save (' + e + '); the previous save stays');
        if (Module.kvNotice) Module.kvNotice('storageFailed', String(e));
        return;
      }
      if (s.again) run();
    });
  };
  run();
});

void BrowserStorage::Mount(const std::filesystem::path& folder) { kv_storage_mount(folder.c_str()); }
bool BrowserStorage::ready() { return (kv_storage_state() & 1) != 0; }
bool BrowserStorage::persistent() { return (kv_storage_state() & 2) != 0; }
void BrowserStorage::Persist() { kv_storage_persist(); }
bool BrowserStorage::busy() { return (kv_storage_state() & 4) != 0; }

}  // namespace engine
