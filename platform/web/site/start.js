// start.js: the page's own script, run before the program's: what the page says while loading, at the end and when opened from a file, the program's settings, and the service worker that keeps the site and tells of a new build.
'use strict';

(function() {
  const build = document.querySelector('meta[name="velmora-build"]').content;
  const say = (id) => {
    for (const other of ['loading', 'served', 'ended']) document.getElementById(other).hidden = other !== id;
  };

  function ended(text) {
    document.getElementById('desktop').hidden = true;
    document.getElementById('ended-text').textContent = text;
    say('ended');
    document.getElementById('start-again').focus();
  }
  document.getElementById('start-again').addEventListener('click', () => location.reload());

  window.Module = {
    onExit: () => ended('Velmora has ended.'),
    onAbort: () => ended('Velmora stopped because of an error.'),
    printErr: (text) => console.error(text),
    // The program's wasm under the name the page preloads it by.
    locateFile: (file, folder) => file.endsWith('.wasm') ? document.querySelector('link[rel="preload"][as="fetch"]').href : folder + file,
  };

  // Opened from disk, the browser would refuse the program its wasm: the
  // page says how to serve it instead, and the program never starts.
  if (location.protocol === 'file:') {
    say('served');
    window.Module.instantiateWasm = () => ({});
    return;
  }
  // The program's script did not come (the network went away meanwhile):
  // the page says so rather than loading for ever.
  window.addEventListener('load', () => {
    if (!window.Module._main) ended('Velmora could not be loaded: check the network, then start it again.');
  });

  if (!('serviceWorker' in navigator)) return;
  // A page that runs another build than the one the worker now keeps
  // offers the new one; it keeps running its own until it is reloaded.
  navigator.serviceWorker.addEventListener('message', (event) => {
    const kept = event.data && event.data.velmoraBuild;
    if (!kept || kept === build) return;
    document.getElementById('update').hidden = false;
  });
  document.getElementById('update-now').addEventListener('click', () => location.reload());
  // The offer may cover the window's foot on a small screen; it can be put away.
  document.getElementById('update-later').addEventListener('click', () => { document.getElementById('update').hidden = true; });
  // The worker's address names the page's build: a page of a new build
  // installs its worker even where the server answers the browser's check
  // of an unchanged address with "not modified" (a deploy that kept the
  // files' dates, to Python's http.server).
  const register = () => navigator.serviceWorker.register('sw.js?build=' + build, {updateViaCache: 'none'}).then((registration) => {
    // Every visit looks for a new build, and so does a page left open when
    // it is looked at again or the network comes back.
    const look = () => { if (registration.active && document.visibilityState === 'visible') registration.update().catch(() => {}); };
    look();
    document.addEventListener('visibilitychange', look);
    window.addEventListener('online', look);
  }, (error) => console.warn('Velmora will not work offline:', error));
  // Not before the program's window is up: the worker's install fetches
  // the whole site again, which would compete with the start.
  let registered = false;
  const once = () => { if (!registered) { registered = true; register(); } };
  document.addEventListener('velmora-shown', once, {once: true});
  window.addEventListener('load', () => setTimeout(once, 10000));
})();
