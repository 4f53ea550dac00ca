// Runs inside the module before main: the settings store's folder kept in the browser's
// IndexedDB, and the command line.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // SDL picks its browser video driver by this name; the game then knows it has a screen.
  ENV['SDL_VIDEODRIVER'] = 'emscripten';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  // main waits for what an earlier visit stored.
  addRunDependency('runshot-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('stored settings could not be read: ' + error);
    removeRunDependency('runshot-data');
  });
});

// The page's query string adds options: ?seed=7&level=2 runs with --seed 7 --level 2.
Module['arguments'] = ['--data-dir', '/data'];
new URLSearchParams(location.search).forEach(function (value, key) {
  Module['arguments'].push('--' + key);
  if (value !== '') Module['arguments'].push(value);
});

// Writes the data folder back to IndexedDB; a write asked for while one is running follows it.
Module['persistData'] = (function () {
  var running = false, again = false;
  function run() {
    running = true;
    again = false;
    FS.syncfs(false, function (error) {
      if (error) console.warn('settings could not be stored: ' + error);
      running = false;
      if (again) run();
    });
  }
  return function () {
    if (running) again = true; else run();
  };
})();
