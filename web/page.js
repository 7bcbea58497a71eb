// The page around the game: its start-up options from the address, the first tap (fullscreen,
// landscape, sound) and the driver function a browser test calls.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var query = new URLSearchParams(location.search);

  // ?drive: frames advance only by the driver, as with the native --drive.
  // The game starts at its boot scene unless ?scene names another, as `make play` does.
  var args = [];
  if (query.has('drive')) args.push('--drive');
  ['scene', 'level', 'seed', 'date'].forEach(function (name) {
    if (query.get(name)) args.push('--' + name, query.get(name));
  });
  // A phone or tablet (touch, no hover) has no keyboard: the game hides its key hints.
  if (matchMedia('(hover: none) and (pointer: coarse)').matches) args.push('--no-keyboard');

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
  };

  // One request line in, one answer line out: the native driver's protocol.
  window.quelmoriaDrive = function (line) {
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
  // The saved game is written at the end of each frame that changed it; this catches the rest.
  window.addEventListener('pagehide', function () {
    if (Module._quelmoria_page_hidden) Module._quelmoria_page_hidden();
  });
})();
