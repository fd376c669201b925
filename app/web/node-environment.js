// The node build reads the real disk (NODERAWFS) but starts with emscripten's own environment;
// the variables the game reads come across from the process that started it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (const name of ['HOME', 'XDG_DATA_HOME', 'XDG_CONFIG_HOME', 'LEDGELINE_ASSETS']) {
    if (process.env[name] !== undefined) ENV[name] = process.env[name];
  }
});
