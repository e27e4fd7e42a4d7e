// storage.js: the page side of the web storage backend (src/platform/WebStorage.h). The game's
// data folder lives in the in-memory file system; this keeps each of its files in the browser's
// localStorage, whole: a file's bytes go under a new key ("plumvale/cookie.dat#7") and only then
// does its pointer key ("plumvale/cookie.dat" = "7") move to them, so storage always holds either
// the old file or the new one. Text is kept as it is ("u:" ...), other bytes in base64 ("b:" ...).

mergeInto(LibraryManager.library, {
  $PlumvaleStorage: {
    prefix: 'plumvale/',
    folder: '',
    kept: null, // made at the load; name: {generation, node, timestamp, size}: what storage holds of each file

    Encode: function(bytes) {
      try {
        return 'u:' + new TextDecoder('utf-8', {fatal: true}).decode(bytes);
      } catch (e) {
        var binary = '';
        for (var k = 0; k < bytes.length; k += 0x8000)
          binary += String.fromCharCode.apply(null, bytes.subarray(k, k + 0x8000));
        return 'b:' + btoa(binary);
      }
    },

    Decode: function(text) {
      if (text.startsWith('u:')) return new TextEncoder().encode(text.slice(2));
      if (!text.startsWith('b:')) return null;
      var binary = atob(text.slice(2));
      var bytes = new Uint8Array(binary.length);
      for (var k = 0; k < binary.length; ++k) bytes[k] = binary.charCodeAt(k);
      return bytes;
    },

    Note: function(name) {
      var node = FS.lookupPath(PlumvaleStorage.folder + '/' + name).node;
      return {node: node, timestamp: node.timestamp, size: node.usedBytes};
    },

    Message: function(lines) {
      return lines.length ? allocateUTF8(lines.join('\n')) : 0;
    },
  },

  plumvale_storage_load__deps: ['$PlumvaleStorage'],
  plumvale_storage_load: function(folder) {
    var S = PlumvaleStorage;
    S.folder = UTF8ToString(folder);
    S.kept = new Map();
    FS.mkdirTree(S.folder);
    var said = [];
    var store;
    try {
      store = window.localStorage;
    } catch (e) {
      return S.Message(['the browser keeps no storage for this page (' + e.message + '); nothing is saved']);
    }
    var pointers = new Map(), generations = [];
    for (var k = 0; k < store.length; ++k) {
      var key = store.key(k);
      if (!key.startsWith(S.prefix)) continue;
      var hash = key.lastIndexOf('#');
      if (hash < 0) pointers.set(key.slice(S.prefix.length), store.getItem(key));
      else generations.push(key);
    }
    pointers.forEach(function(generation, name) {
      var text = store.getItem(S.prefix + name + '#' + generation);
      var bytes = text === null ? null : S.Decode(text);
      if (!bytes || name.indexOf('/') >= 0 || name === '.' || name === '..') {
        said.push("the browser's copy of " + name + ' is unreadable; it is left out');
        return;
      }
      FS.writeFile(S.folder + '/' + name, bytes);
      var note = S.Note(name);
      note.generation = parseInt(generation, 10);
      S.kept.set(name, note);
    });
    // Bytes no pointer names were left by a write that was cut short.
    generations.forEach(function(key) {
      var hash = key.lastIndexOf('#');
      var name = key.slice(S.prefix.length, hash);
      if (pointers.get(name) !== key.slice(hash + 1)) store.removeItem(key);
    });
    return S.Message(said);
  },

  plumvale_storage_persist__deps: ['$PlumvaleStorage'],
  plumvale_storage_persist: function(written) {
    var S = PlumvaleStorage;
    var said = [], count = 0;
    var store;
    try {
      store = window.localStorage;
    } catch (e) {
      return 0;
    }
    var present = new Set();
    FS.readdir(S.folder).forEach(function(name) {
      if (name === '.' || name === '..' || name.endsWith('.tmp')) return;
      var note = S.Note(name);
      if (!FS.isFile(note.node.mode)) return;
      present.add(name);
      var kept = S.kept.get(name);
      if (kept && kept.node === note.node && kept.timestamp === note.timestamp && kept.size === note.size) return;
      var generation = (kept ? kept.generation : 0) + 1;
      var key = S.prefix + name;
      try {
        store.setItem(key + '#' + generation, S.Encode(FS.readFile(S.folder + '/' + name)));
        store.setItem(key, String(generation));
      } catch (e) {
        store.removeItem(key + '#' + generation);
        if (!kept || !kept.failed)
          said.push('cannot keep ' + name + " in the browser's storage (" + e.name + '); it keeps its previous copy');
        if (kept) kept.failed = true;
        else S.kept.set(name, {generation: 0, node: null, failed: true});
        return;
      }
      if (kept && kept.generation) store.removeItem(key + '#' + kept.generation);
      note.generation = generation;
      S.kept.set(name, note);
      ++count;
    });
    S.kept.forEach(function(kept, name) {
      if (present.has(name)) return;
      store.removeItem(S.prefix + name);
      if (kept.generation) store.removeItem(S.prefix + name + '#' + kept.generation);
      S.kept.delete(name);
    });
    HEAP32[written >> 2] = count;
    return S.Message(said);
  },
});
