// Runs inside droidmaze.js before the game starts. The user folder
// ($XDG_DATA_HOME/droidmaze) lives in the browser's IndexedDB, so levels the
// editor saves survive a reload: it is read in before the game starts, and
// every save's fsync writes it back (an fsync waits for IndexedDB). The key
// script the page fetched is put where --play reads it.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/user';
  FS.mkdir('/user');
  FS.mount(IDBFS, {}, '/user');
  addRunDependency('user folder');
  FS.syncfs(true, function (error) {
    if (error) err('droidmaze: the saved levels could not be read: ' + error);
    if (Module['keyScript'] !== undefined) FS.writeFile(Module['keyScriptPath'], Module['keyScript']);
    removeRunDependency('user folder');
  });
});

var UserLevelFolder = '/user/droidmaze/level';

// The user folder's level files, newest save first.
Module['userLevels'] = function () {
  var names;
  try {
    names = FS.readdir(UserLevelFolder);
  } catch (e) {
    return [];
  }
  var levels = [];
  names.forEach(function (name) {
    if (!/^(earth|edit_)\d\d\.dat$/.test(name)) return;
    var info = FS.stat(UserLevelFolder + '/' + name);
    levels.push({name: name, time: info.mtime.getTime()});
  });
  levels.sort(function (a, b) { return b.time - a.time; });
  return levels;
};

Module['readUserLevel'] = function (name) {
  return FS.readFile(UserLevelFolder + '/' + name);
};

// A level file from the player's computer: written beside the editor's saves
// and stored at once.
Module['writeUserLevel'] = function (name, bytes, done) {
  FS.mkdirTree(UserLevelFolder);
  FS.writeFile(UserLevelFolder + '/' + name, bytes);
  FS.syncfs(false, done);
};

Module['syncUserFolder'] = function (done) {
  FS.syncfs(false, done);
};

// The last line of a text file (the state dump), or '' when there is none.
Module['lastLine'] = function (path) {
  var bytes;
  try {
    bytes = FS.readFile(path);
  } catch (e) {
    return '';
  }
  var end = bytes.length;
  while (end > 0 && bytes[end - 1] === 10) --end;
  var start = end;
  while (start > 0 && bytes[start - 1] !== 10) --start;
  return new TextDecoder().decode(bytes.subarray(start, end));
};
