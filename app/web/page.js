// The page's side of the browser build, run before the game's own code starts.
// - The saved progress and the settings live in /data/ledgeline, a folder the browser's IndexedDB
//   keeps (IDBFS): it is read back before the game starts, and copied out after each write and
//   when the page is hidden.
// - The levels are in /assets, the fonts at their desktop paths (both packed into the .data file).
// - Page addresses such as ?level=2&seed=3 become the game's options (--level 2 --seed 3).
// - The sound starts with the player's first touch, as browsers require.
// - Everything the game prints is also kept in Module.ledgeline.lines, for the page's tests.
// - The game draws at a pixel ratio of its own choosing (app/web/draw-ratio.js); ?draw-ratio=R in
//   the address holds it at R (capped at the screen's own), to measure what each one costs.
// - A touch screen held sideways covers the game with a request to turn it upright, and the
//   race pauses under it.
// - A pulse vibrates the phone through navigator.vibrate where the browser has it.
var LEDGELINE_PAGE_OPTIONS = ['draw-ratio'];  // the page's own, never the game's

Module['arguments'] = Module['arguments'] || (function () {
  var options = [];
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (LEDGELINE_PAGE_OPTIONS.indexOf(name) >= 0) return;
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
  var pinnedRatio = Number(new URLSearchParams(location.search).get('draw-ratio')) || 0;
  var drawRatio = pinnedRatio;
  var sidewaysQuery = window.matchMedia ? window.matchMedia('(orientation: landscape) and (pointer: coarse)') : null;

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

  // SDL sizes the canvas when the window is resized: a resize it hears of makes it ask the ratio
  // again.
  function setDrawRatio(ratio) {
    if (pinnedRatio || ratio === drawRatio) return;
    drawRatio = ratio;
    window.dispatchEvent(new Event('resize'));
  }

  return {
    lines: lines,
    drawRatio: function () { return drawRatio; },
    setDrawRatio: setDrawRatio,
    pinnedDrawRatio: function () { return pinnedRatio; },
    sideways: function () { return !!(sidewaysQuery && sidewaysQuery.matches); },
    canVibrate: function () { return typeof navigator.vibrate === 'function'; },
    vibrate: function (milliseconds) {
      try {
        return typeof navigator.vibrate === 'function' && navigator.vibrate(milliseconds);
      } catch (error) {
        return false;
      }
    },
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
// The game writes every log line to its error stream, marked "[info]", "[warning]" or "[error]".
Module['printErr'] = function (text) {
  Module.ledgeline.keep(text);
  if (text.lastIndexOf('[info]', 0) === 0) console.log(text);
  else if (text.lastIndexOf('[warning]', 0) === 0) console.warn(text);
  else console.error(text);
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
