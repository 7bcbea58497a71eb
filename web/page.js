// The page around the game: its start-up options from the address, the first tap (fullscreen,
// landscape, sound), the driver function a browser test calls, and the page's notices: a refused
// start, storage the browser will not give, the game already open in another tab.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var query = new URLSearchParams(location.search);
  // The native driver's own limit on a request line, in bytes of UTF-8.
  var kMaxRequestBytes = 1 << 20;

  // ?drive: frames advance only by the driver, as with the native --drive.
  // The game starts at its boot scene unless ?scene names another, as `make play` does.
  var args = [];
  if (query.has('drive')) args.push('--drive');
  ['scene', 'level', 'seed', 'date'].forEach(function (name) {
    if (query.get(name)) args.push('--' + name, query.get(name));
  });

  // A notice over the game, or a line in the banner at the top when it must not stop play.
  function showNotice(id, text, link) {
    var box = document.getElementById(id);
    box.textContent = text;
    if (link) {
      var a = document.createElement('a');
      a.href = link.href;
      a.textContent = link.text;
      box.appendChild(document.createElement('br'));
      box.appendChild(a);
    }
    box.classList.add('shown');
  }

  // Covered by the turn-your-phone notice: the game waits, as it does on a hidden page.
  var portrait = window.matchMedia('(orientation: portrait)');

  window.quelmoriaTimes = {navigation: 0};
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    // The game's log goes to standard error, one line per entry.
    printErr: function (text) {
      if (/^\[error\]/.test(text)) console.error(text);
      else if (/^\[warning\]/.test(text)) console.warn(text);
      else console.log(text);
    },
    quelmoriaStarted: function () { document.body.classList.add('started'); },
    quelmoriaFirstFrame: function () { window.quelmoriaTimes.firstFrame = performance.now(); },
    // The game refused to start (a bad page option, most often): say why instead of loading.
    quelmoriaStopped: function (message) {
      window.quelmoriaTimes.stopped = message;
      document.body.classList.add('stopped');
      var plain = location.pathname + (query.has('drive') ? '?drive' : '');
      // The page's options are the command line's without the dashes.
      showNotice('stopped', 'The game cannot start: ' + message.replace(/--(?=[a-z])/g, ''),
                 {href: plain, text: 'Start with the usual options'});
    },
    // The browser keeps no storage for this page (refused, private mode, full).
    quelmoriaStorageFailed: function () {
      if (window.quelmoriaTimes.storageFailed) return;
      window.quelmoriaTimes.storageFailed = true;
      showNotice('storage', 'Progress cannot be kept in this browser: it gives the game no ' +
                 'storage. You can play, but the next visit starts from the beginning. (Tap to close.)');
    },
    quelmoriaCovered: function () { return portrait.matches; },
  };

  // One request line in, one answer line out: the native driver's protocol. A line past the
  // driver's limit is answered here: handed over, it would not fit the wasm stack.
  window.quelmoriaDrive = function (line) {
    if (new TextEncoder().encode(line).length > kMaxRequestBytes)
      return JSON.stringify({ok: false, error: 'request longer than ' + kMaxRequestBytes + ' bytes'});
    return Module.ccall('quelmoria_drive', 'string', ['string'], [line]);
  };
  window.quelmoriaSavesSettled = function () {
    return Module.quelmoriaSavesSettled ? Module.quelmoriaSavesSettled() : Promise.resolve();
  };

  // Browsers start sound and fullscreen only from a user's gesture.
  function firstTap() {
    window.removeEventListener('touchend', firstTap, true);
    window.removeEventListener('mouseup', firstTap, true);
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    var root = document.documentElement;
    if (!document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({navigationUI: 'hide'}).then(function () {
        if (screen.orientation && screen.orientation.lock)
          return screen.orientation.lock('landscape');
      }).catch(function () {});
    }
  }
  window.addEventListener('touchend', firstTap, true);
  window.addEventListener('mouseup', firstTap, true);

  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.getElementById('storage').addEventListener('click', function (e) {
    e.currentTarget.classList.remove('shown');
  });
  // The saved game is written at the end of each frame that changed it; this catches the rest.
  window.addEventListener('pagehide', function () {
    if (Module._quelmoria_page_hidden) Module._quelmoria_page_hidden();
  });

  function startGame() {
    document.body.classList.remove('elsewhere');
    document.getElementById('elsewhere').classList.remove('shown');
    var script = document.createElement('script');
    script.src = 'quelmoria.js';
    document.body.appendChild(script);
  }
  function openElsewhere(text) {
    document.body.classList.add('elsewhere');
    showNotice('elsewhere', text);
  }

  // One tab plays: each tab holds its own copy of the saved game, and the last to write would
  // wipe what the other did. A tab opened while another plays waits for that one to close.
  var kLock = 'quelmoria-game';
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request(kLock, {ifAvailable: true}, function (lock) {
      if (lock) {
        startGame();
        return new Promise(function () {});  // held as long as the page lives
      }
      openElsewhere('The game is open in another tab. It starts here when that tab is closed.');
      return navigator.locks.request(kLock, function () {
        startGame();
        return new Promise(function () {});
      });
    });
  } else if (window.BroadcastChannel) {
    // Without locks (a page not served securely), the tabs ask each other.
    var channel = new BroadcastChannel(kLock);
    var playing = false;
    channel.onmessage = function (e) {
      if (e.data === 'anyone playing?' && playing) channel.postMessage('playing');
      if (e.data === 'playing' && !playing) {
        clearTimeout(waiting);
        openElsewhere('The game is open in another tab. Close it, then reload this page.');
      }
    };
    channel.postMessage('anyone playing?');
    var waiting = setTimeout(function () {
      playing = true;
      startGame();
    }, 300);
  } else {
    startGame();
  }
})();
