// audio.js: the page side of the web sound backend (src/platform/WebAudio.h), over Web Audio.
// The clips are the game's own files (assets/Sounds/*.ogg, or .wav), read from the packed
// assets and decoded by the browser once. Browsers start sound only after a gesture: the audio
// context is resumed on the first touch, click or key, and effects asked for before then are
// not played (as on a machine without a sound device); the music starts then.

mergeInto(LibraryManager.library, {
  $PlumvaleAudio: {
    context: null,
    effects: null,   // the listener's gain, over every effect
    musicGain: null,
    clips: null,       // made at the opening; name: {state: 'loading' | 'ready' | 'missing', buffer, waiting: []}
    sounding: [],      // effects playing now, oldest first
    mostEffects: 64,
    music: {clip: '', loop: false, source: null},
    unlocked: false,

    Open: function(assets) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        err('Sound: this browser has no Web Audio; playing silently');
        return 0;
      }
      var A = PlumvaleAudio;
      A.assets = assets;
      A.clips = new Map();
      A.context = new Context();
      A.effects = A.context.createGain();
      A.effects.connect(A.context.destination);
      A.musicGain = A.context.createGain();
      A.musicGain.connect(A.context.destination);
      var unlock = function() {
        if (A.context.state !== 'running') A.context.resume().then(function() {
          A.unlocked = true;
          A.StartMusic();
        });
      };
      ['pointerdown', 'touchend', 'keydown'].forEach(function(name) {
        window.addEventListener(name, unlock, {capture: true});
      });
      document.addEventListener('visibilitychange', function() {
        if (document.hidden) A.context.suspend();
        else if (A.unlocked) A.context.resume();
      });
      // Every clip is decoded ahead, so an effect is ready when the game first asks for it.
      try {
        FS.readdir(assets + '/Sounds').forEach(function(file) {
          var m = /^(.*)\.(ogg|wav)$/.exec(file);
          if (m) A.Clip('Sounds/' + m[1]);
        });
      } catch (e) {}
      return 1;
    },

    Clip: function(name) {
      var A = PlumvaleAudio;
      var clip = A.clips.get(name);
      if (clip) return clip;
      clip = {state: 'loading', buffer: null, waiting: []};
      A.clips.set(name, clip);
      var bytes = null;
      ['.ogg', '.wav'].some(function(ext) {
        try {
          bytes = FS.readFile(A.assets + '/' + name + ext);
          return true;
        } catch (e) {
          return false;
        }
      });
      if (!bytes) {
        clip.state = 'missing';
        err('Sound: missing clip ' + name);
        return clip;
      }
      A.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
        .then(function(buffer) {
          clip.buffer = buffer;
          clip.state = 'ready';
          clip.waiting.forEach(function(play) { play(); });
          clip.waiting = [];
        }, function() {
          clip.state = 'missing';
          err('Sound: cannot decode ' + name);
        });
      return clip;
    },

    Effect: function(clip, volume) {
      var A = PlumvaleAudio;
      if (A.sounding.length >= A.mostEffects) {
        var oldest = A.sounding.shift();
        try { oldest.stop(); } catch (e) {}
      }
      var source = A.context.createBufferSource();
      source.buffer = clip.buffer;
      var gain = A.context.createGain();
      gain.gain.value = volume;
      source.connect(gain);
      gain.connect(A.effects);
      source.onended = function() {
        var at = A.sounding.indexOf(source);
        if (at >= 0) A.sounding.splice(at, 1);
      };
      A.sounding.push(source);
      source.start();
    },

    StartMusic: function() {
      var A = PlumvaleAudio, m = A.music;
      if (!m.clip || m.source || A.context.state !== 'running') return;
      var clip = A.Clip(m.clip);
      if (clip.state === 'loading') {
        clip.waiting.push(A.StartMusic);
        return;
      }
      if (clip.state !== 'ready') return;
      var source = A.context.createBufferSource();
      source.buffer = clip.buffer;
      source.loop = m.loop;
      source.connect(A.musicGain);
      source.onended = function() {
        if (m.source === source) m.source = null;
      };
      m.source = source;
      source.start();
    },
  },

  plumvale_audio_open__deps: ['$PlumvaleAudio'],
  plumvale_audio_open: function(assets) {
    return PlumvaleAudio.Open(UTF8ToString(assets));
  },

  plumvale_audio_play__deps: ['$PlumvaleAudio'],
  plumvale_audio_play: function(name, volume) {
    var A = PlumvaleAudio;
    if (!A.context || A.context.state !== 'running') return;
    var clip = A.Clip(UTF8ToString(name));
    if (clip.state === 'ready') {
      A.Effect(clip, volume);
    } else if (clip.state === 'loading') {
      // Still decoding: played when ready, unless that is too late to belong to its moment.
      var asked = performance.now();
      clip.waiting.push(function() {
        if (performance.now() - asked < 250) A.Effect(clip, volume);
      });
    }
  },

  plumvale_audio_music__deps: ['$PlumvaleAudio'],
  plumvale_audio_music: function(name, loop) {
    var A = PlumvaleAudio, m = A.music;
    if (!A.context) return;
    var clip = UTF8ToString(name);
    loop = !!loop;
    if (clip === m.clip && loop === m.loop && m.source) return;
    if (m.source) {
      var old = m.source;
      m.source = null;
      try { old.stop(); } catch (e) {}
    }
    m.clip = clip;
    m.loop = loop;
    A.StartMusic();
  },

  plumvale_audio_stop_music__deps: ['$PlumvaleAudio'],
  plumvale_audio_stop_music: function() {
    var A = PlumvaleAudio, m = A.music;
    m.clip = '';
    if (m.source) {
      var old = m.source;
      m.source = null;
      try { old.stop(); } catch (e) {}
    }
  },

  plumvale_audio_volumes__deps: ['$PlumvaleAudio'],
  plumvale_audio_volumes: function(music, listener) {
    var A = PlumvaleAudio;
    if (!A.context) return;
    A.musicGain.gain.value = Math.min(1, Math.max(0, music));
    A.effects.gain.value = Math.min(1, Math.max(0, listener));
  },

  plumvale_audio_state__deps: ['$PlumvaleAudio'],
  plumvale_audio_state: function(counts) {
    var A = PlumvaleAudio;
    HEAP32[counts >> 2] = A.context && A.context.state === 'running' ? 1 : 0;
    HEAP32[(counts >> 2) + 1] = A.sounding.length;
    HEAP32[(counts >> 2) + 2] = A.music.source ? 1 : 0;
  },
});
