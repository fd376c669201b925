// The page's side of the browser build, run before the game's own code starts.
// - The saved progress and the settings live in /data/ledgeline, a folder the browser's IndexedDB
//   keeps (IDBFS): it is read back before the game starts, and copied out after each write and
//   when the page is hidden.
// - The levels are in /assets, the fonts at their desktop paths (both packed into the .data file).
// - Page addresses such as ?level=2&seed=3 become the game's options (--level 2 --seed 3).
// - The sound starts with the player's first touch, as browsers require.
// - Everything the game prints is also kept in Module.ledgeline.lines, for the page's tests.
Module['arguments'] = Module['arguments'] || (function () {
  var options = [];
  new URLSearchParams(location.search).forEach(function (value, name) {
    options.push('--' + name);
    if (value !== '') options.push(value);
  });
  return options;
})();

Module.ledgeline = (function () {
  var lines = [];
  var copying = false;
  var copyAgain = false;
  var copies = 0;

  function keep(line) {
    lines.push(line);
    if (lines.length > 2000) lines.shift();
  }

  function persist() {
    if (copying) {
      copyAgain = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.error('Saved progress could not be copied into the browser\'s storage: ' + error);
      else ++copies;
      if (copyAgain) {
        copyAgain = false;
        persist();
      }
    });
  }

  // The game quit (the menu's "Quit"): its last picture would look alive, so it goes, and the
  // page offers to start again.
  function ended() {
    var canvas = document.getElementById('canvas');
    var status = document.getElementById('status');
    var again = document.getElementById('again');
    if (canvas) canvas.style.display = 'none';
    if (status) {
      status.textContent = 'Ledgeline has ended.';
      status.hidden = false;
    }
    if (again) again.hidden = false;
  }

  return {
    lines: lines,
    keep: keep,
    persist: persist,
    ended: ended,
    // Copies finished and whether one is under way: a test reloads only once the copy is done.
    copies: function () { return copies; },
    copying: function () { return copying || copyAgain; },
  };
})();

Module['print'] = function (text) {
  Module.ledgeline.keep(text);
  console.log(text);
};
Module['printErr'] = function (text) {
  Module.ledgeline.keep(text);
  console.error(text);
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/data';
  ENV['XDG_CONFIG_HOME'] = '/data';  // the settings beside the progress, in the same kept folder
  ENV['LEDGELINE_ASSETS'] = '/assets';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('saved-progress');
  FS.syncfs(true, function (error) {
    if (error) console.error('Saved progress could not be read from the browser\'s storage: ' + error);
    removeRunDependency('saved-progress');
  });
});

// Browsers start sound only from an event that counts as the player's gesture, and a finger's
// touchstart (all SDL waits for) is not one: its touchend, a click or a key is. The sound starts
// with whichever comes first, and again if the browser suspended it meanwhile.
['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
  document.addEventListener(type, function () {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }, true);
});

// A phone hides the page when the player switches apps or locks the screen, and may end it
// there without another word: the copy goes out first.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && Module.ledgeline) Module.ledgeline.persist();
});
window.addEventListener('pagehide', function () { Module.ledgeline.persist(); });
