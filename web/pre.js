// Runs inside the game's module before main. The saved game's directory is kept in the browser's
// IndexedDB: it is loaded before the game starts (main waits for it) and copied back after each
// save, one copy at a time.
var quelmoriaDataDir = '/data';
Module['arguments'] = ['--data-dir', quelmoriaDataDir].concat(Module['arguments'] || []);

var quelmoriaSync = {busy: false, again: false, waiters: []};

// The page tells the player; the game itself plays on from its in-memory copy.
function quelmoriaStorageFailed(what, error) {
  console.warn('quelmoria: the saved game could not be ' + what + ': ' + error);
  if (Module['quelmoriaStorageFailed']) Module['quelmoriaStorageFailed']();
}

function quelmoriaSettle() {
  var waiters = quelmoriaSync.waiters;
  quelmoriaSync.waiters = [];
  waiters.forEach(function (resolve) { resolve(); });
}

// Never two syncs at once: a push asked for during one runs when it ends.
Module['quelmoriaPushSaves'] = function () {
  if (quelmoriaSync.busy) {
    quelmoriaSync.again = true;
    return;
  }
  quelmoriaSync.busy = true;
  FS.syncfs(false, function (error) {
    quelmoriaSync.busy = false;
    if (error) quelmoriaStorageFailed('stored', error);
    if (quelmoriaSync.again) {
      quelmoriaSync.again = false;
      Module['quelmoriaPushSaves']();
    } else {
      quelmoriaSettle();
    }
  });
};

// Resolves once no copy is running or waiting.
Module['quelmoriaSavesSettled'] = function () {
  return new Promise(function (resolve) {
    if (!quelmoriaSync.busy) resolve();
    else quelmoriaSync.waiters.push(resolve);
  });
};

Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  FS.mkdir(quelmoriaDataDir);
  FS.mount(IDBFS, {}, quelmoriaDataDir);
  quelmoriaSync.busy = true;
  addRunDependency('quelmoria-saves');
  FS.syncfs(true, function (error) {
    quelmoriaSync.busy = false;
    if (error) quelmoriaStorageFailed('read', error);
    removeRunDependency('quelmoria-saves');
    quelmoriaSettle();
  });
});
