// canvas.js: the page side of the web render backend (src/platform/WebRenderer.h). Draws the
// frame's records on the game's canvas with the Canvas 2D API. Pictures are decoded by the
// browser (SVG vector art is rasterised by it at the size drawn, in steps) and kept as bitmaps,
// one per size and, where tinted, per colour; labels are drawn once into bitmaps of their own.

mergeInto(LibraryManager.library, {
  $PlumvaleCanvas: {
    canvas: null,
    context: null,
    pictures: [],     // by id: {image, ready, failed, rasters: Map}
    labels: null,     // made with the canvas; by id: {bitmap, w, h}
    pending: 0,       // pictures asked for and not decoded yet
    rasters: 0,
    frame: 0,
    view: {x: 0, y: 0, w: 0, h: 0, scale: 1},
    firstFrameAt: 0,      // performance.now() of the first frame drawn
    firstWholeFrameAt: 0, // of the first frame with every picture it asked for
    maxPixelRatio: 2,
    scratch: null,

    Canvas: function() {
      if (!PlumvaleCanvas.canvas) {
        PlumvaleCanvas.canvas = Module['canvas'];
        PlumvaleCanvas.labels = new Map();
        PlumvaleCanvas.context = PlumvaleCanvas.canvas.getContext('2d', {alpha: false});
        PlumvaleCanvas.context.imageSmoothingQuality = 'high';
      }
      return PlumvaleCanvas.canvas;
    },

    // The canvas's own pixels follow its size on the page at the device's pixel ratio.
    Fit: function() {
      var canvas = PlumvaleCanvas.Canvas();
      var ratio = Math.min(window.devicePixelRatio || 1, PlumvaleCanvas.maxPixelRatio);
      var w = Math.max(1, Math.round(canvas.clientWidth * ratio));
      var h = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
    },

    Quantize: function(px) {
      if (px <= 4) return 4;
      var step = Math.pow(2, Math.ceil(Math.log2(px) * 4) / 4);
      return Math.ceil(Math.min(step, 2048));
    },

    NewBitmap: function(w, h) {
      if (typeof OffscreenCanvas !== 'undefined') return new OffscreenCanvas(w, h);
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      return c;
    },

    Raster: function(picture, w, h) {
      var qw = PlumvaleCanvas.Quantize(w), qh = PlumvaleCanvas.Quantize(h);
      var key = qw * 4096 + qh;
      var raster = picture.rasters.get(key);
      if (!raster) {
        var bitmap = PlumvaleCanvas.NewBitmap(qw, qh);
        var c = bitmap.getContext('2d');
        c.imageSmoothingQuality = 'high';
        c.drawImage(picture.image, 0, 0, qw, qh);
        raster = {bitmap: bitmap, w: qw, h: qh, used: 0, tints: null};
        picture.rasters.set(key, raster);
        PlumvaleCanvas.rasters++;
      }
      raster.used = PlumvaleCanvas.frame;
      return raster;
    },

    // The raster multiplied by a colour, as the native renderer's colour modulation.
    Tinted: function(raster, r, g, b) {
      var key = (Math.round(r * 255) << 16) | (Math.round(g * 255) << 8) | Math.round(b * 255);
      if (key === 0xffffff) return raster.bitmap;
      if (!raster.tints) raster.tints = new Map();
      var bitmap = raster.tints.get(key);
      if (!bitmap) {
        bitmap = PlumvaleCanvas.NewBitmap(raster.w, raster.h);
        var c = bitmap.getContext('2d');
        c.drawImage(raster.bitmap, 0, 0);
        c.globalCompositeOperation = 'multiply';
        c.fillStyle = '#' + key.toString(16).padStart(6, '0');
        c.fillRect(0, 0, raster.w, raster.h);
        c.globalCompositeOperation = 'destination-in';
        c.drawImage(raster.bitmap, 0, 0);
        raster.tints.set(key, bitmap);
      }
      return bitmap;
    },

    // Pictures not drawn for two seconds go once there are many rasters.
    Evict: function() {
      if (PlumvaleCanvas.rasters < 1500) return;
      var frame = PlumvaleCanvas.frame;
      PlumvaleCanvas.pictures.forEach(function(picture) {
        if (!picture) return;
        picture.rasters.forEach(function(raster, key) {
          if (frame - raster.used > 120) {
            picture.rasters.delete(key);
            PlumvaleCanvas.rasters--;
          }
        });
      });
    },

    // The part of the quad a fill shows: a rectangle of it, or a fan clockwise from the top.
    FillPath: function(c, w, h, method, amount, origin) {
      c.beginPath();
      if (method === 3) {
        c.moveTo(0, 0);
        var steps = Math.max(2, Math.ceil(amount * 48));
        for (var k = 0; k <= steps; ++k) {
          var angle = (amount * k / steps) * 2 * Math.PI;
          var dx = Math.sin(angle), dy = -Math.cos(angle);
          var m = Math.max(Math.abs(dx), Math.abs(dy));
          c.lineTo(dx / m * w / 2, dy / m * h / 2);
        }
        c.closePath();
      } else {
        var x0 = -w / 2, y0 = -h / 2, x1 = w / 2, y1 = h / 2;
        if (method === 1) {
          if (origin === 0) x1 = x0 + w * amount; else x0 = x1 - w * amount;
        } else if (method === 2) {
          if (origin === 0) y0 = y1 - h * amount; else y1 = y0 + h * amount;
        }
        c.rect(x0, y0, x1 - x0, y1 - y0);
      }
    },

    WrapLines: function(c, text, wrap) {
      var lines = [];
      text.split('\n').forEach(function(paragraph) {
        if (wrap <= 0) {
          lines.push(paragraph);
          return;
        }
        var words = paragraph.split(' ');
        var line = '';
        words.forEach(function(word) {
          var tried = line.length ? line + ' ' + word : word;
          if (line.length && c.measureText(tried).width > wrap) {
            lines.push(line);
            line = word;
          } else {
            line = tried;
          }
        });
        lines.push(line);
      });
      return lines;
    },
  },

  plumvale_canvas_size__deps: ['$PlumvaleCanvas'],
  plumvale_canvas_size: function(size) {
    PlumvaleCanvas.Fit();
    HEAP32[size >> 2] = PlumvaleCanvas.canvas.width;
    HEAP32[(size >> 2) + 1] = PlumvaleCanvas.canvas.height;
  },

  plumvale_canvas_picture__deps: ['$PlumvaleCanvas'],
  plumvale_canvas_picture: function(id, kind, bytes, length) {
    var data = HEAPU8.slice(bytes, bytes + length);
    var type = kind === 1 ? 'image/png' : 'image/svg+xml';
    var picture = {image: null, ready: false, failed: false, rasters: new Map()};
    PlumvaleCanvas.pictures[id] = picture;
    if (kind === 2) {
      var path = UTF8ArrayToString(data, 0, length);
      try {
        data = FS.readFile(path);
      } catch (e) {
        picture.failed = true;
        err('missing picture file ' + path);
        return;
      }
      if (path.endsWith('.png')) type = 'image/png';
    }
    PlumvaleCanvas.pending++;
    var image = new Image();
    image.src = URL.createObjectURL(new Blob([data], {type: type}));
    image.decode().then(function() {
      picture.image = image;
      picture.ready = true;
    }, function() {
      picture.failed = true;
      err('cannot decode picture ' + id + ' (' + type + ')');
    }).finally(function() {
      PlumvaleCanvas.pending--;
    });
  },

  plumvale_canvas_label__deps: ['$PlumvaleCanvas'],
  plumvale_canvas_label: function(id, text, px, bold, outline, wrap, align, colours) {
    if (!PlumvaleCanvas.scratch) PlumvaleCanvas.scratch = PlumvaleCanvas.NewBitmap(1, 1).getContext('2d');
    var s = PlumvaleCanvas.scratch;
    var font = (bold ? '700 ' : '400 ') + px + 'px Comfortaa';
    s.font = font;
    var lines = PlumvaleCanvas.WrapLines(s, UTF8ToString(text), wrap);
    var metrics = s.measureText('Hg');
    var ascent = Math.ceil(metrics.fontBoundingBoxAscent || px * 0.88);
    var lineHeight = ascent + Math.ceil(metrics.fontBoundingBoxDescent || px * 0.24);
    var widths = lines.map(function(line) { return Math.ceil(s.measureText(line).width); });
    var w = Math.max(1, Math.max.apply(null, widths) + 2 * outline);
    var h = Math.max(1, lines.length * lineHeight + 2 * outline);
    var bitmap = PlumvaleCanvas.NewBitmap(w, h);
    var c = bitmap.getContext('2d');
    var colour = function(k) {
      var v = function(x) { return Math.round(Math.min(1, Math.max(0, HEAPF32[(colours >> 2) + x])) * 255); };
      return 'rgb(' + v(k) + ',' + v(k + 1) + ',' + v(k + 2) + ')';
    };
    c.font = font;
    c.textBaseline = 'alphabetic';
    c.lineJoin = 'round';
    lines.forEach(function(line, k) {
      var x = align === 0 ? outline : align === 2 ? w - outline - widths[k] : (w - widths[k]) / 2;
      var y = outline + k * lineHeight + ascent;
      if (outline > 0) {
        c.lineWidth = 2 * outline;
        c.strokeStyle = colour(3);
        c.strokeText(line, x, y);
      }
      c.fillStyle = colour(0);
      c.fillText(line, x, y);
    });
    PlumvaleCanvas.labels.set(id, {bitmap: bitmap, w: w, h: h});
  },

  plumvale_canvas_forget_label__deps: ['$PlumvaleCanvas'],
  plumvale_canvas_forget_label: function(id) {
    PlumvaleCanvas.labels.delete(id);
  },

  plumvale_canvas_first_frames__deps: ['$PlumvaleCanvas'],
  plumvale_canvas_first_frames: function(out) {
    HEAPF64[out >> 3] = PlumvaleCanvas.firstFrameAt;
    HEAPF64[(out >> 3) + 1] = PlumvaleCanvas.firstWholeFrameAt;
  },

  plumvale_canvas_pending__deps: ['$PlumvaleCanvas'],
  plumvale_canvas_pending: function() {
    return PlumvaleCanvas.pending;
  },

  plumvale_canvas_present__deps: ['$PlumvaleCanvas'],
  plumvale_canvas_present: function(records, count, frame) {
    var P = PlumvaleCanvas;
    var canvas = P.Canvas();
    var c = P.context;
    var f = HEAPF32.subarray(frame >> 2, (frame >> 2) + 8);
    P.view = {x: f[0], y: f[1], w: f[2], h: f[3], scale: f[4]};
    P.frame++;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.fillStyle = '#120c0a';
    c.fillRect(0, 0, canvas.width, canvas.height);
    var byte = function(v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); };
    c.fillStyle = 'rgb(' + byte(f[5]) + ',' + byte(f[6]) + ',' + byte(f[7]) + ')';
    c.fillRect(f[0], f[1], f[2], f[3]);
    // Nothing is drawn outside the 9:16 picture, as in the window.
    c.save();
    c.beginPath();
    c.rect(f[0], f[1], f[2], f[3]);
    c.clip();
    var drewPicture = false;
    var stride = 20;
    var r = HEAPF32.subarray(records >> 2, (records >> 2) + count * stride);
    for (var i = 0; i < count * stride; i += stride) {
      var kind = r[i], id = r[i + 1], cx = r[i + 2], cy = r[i + 3], w = r[i + 4], h = r[i + 5];
      var alpha = r[i + 10];
      if (alpha <= 0) continue;
      var source = null;
      if (kind === 0) {
        var picture = P.pictures[id];
        if (!picture || !picture.ready) continue;
        source = P.Tinted(P.Raster(picture, w, h), r[i + 7], r[i + 8], r[i + 9]);
        drewPicture = true;
      }
      var label = kind === 2 ? P.labels.get(id) : null;
      if (kind === 2 && !label) continue;
      var clipped = r[i + 16] <= r[i + 18];
      if (clipped) {
        c.save();
        c.setTransform(1, 0, 0, 1, 0, 0);
        c.beginPath();
        c.rect(r[i + 16], r[i + 17], r[i + 18] - r[i + 16], r[i + 19] - r[i + 17]);
        c.clip();
      }
      c.globalAlpha = Math.min(1, alpha);
      var angle = r[i + 6] * Math.PI / 180, cos = Math.cos(angle), sin = Math.sin(angle);
      if (kind === 2) {
        // Placed as the native renderer places its text: centred, or in its wrap box by alignment.
        var box = w, align = r[i + 15];
        var x = cx - label.w / 2;
        if (box > 0 || align !== 1) {
          if (align === 0) x = cx - box / 2;
          else if (align === 2) x = cx + box / 2 - label.w;
        }
        if (angle === 0) {
          c.setTransform(1, 0, 0, 1, 0, 0);
          c.drawImage(label.bitmap, Math.round(x), Math.round(cy - label.h / 2));
        } else {
          c.setTransform(cos, sin, -sin, cos, x + label.w / 2, cy);
          c.drawImage(label.bitmap, -label.w / 2, -label.h / 2);
        }
      } else {
        var flip = r[i + 11] ? -1 : 1;
        c.setTransform(cos * flip, sin * flip, -sin, cos, cx, cy);
        var method = r[i + 12], amount = r[i + 13], origin = r[i + 14];
        var filling = method !== 0 && amount < 1;
        if (kind === 1) {
          c.fillStyle = 'rgb(' + byte(r[i + 7]) + ',' + byte(r[i + 8]) + ',' + byte(r[i + 9]) + ')';
          if (filling) {
            P.FillPath(c, w, h, method, amount, origin);
            c.fill();
          } else {
            c.fillRect(-w / 2, -h / 2, w, h);
          }
        } else if (filling) {
          if (!clipped) c.save();
          P.FillPath(c, w, h, method, amount, origin);
          c.clip();
          c.drawImage(source, -w / 2, -h / 2, w, h);
          if (!clipped) c.restore();
        } else {
          c.drawImage(source, -w / 2, -h / 2, w, h);
        }
      }
      if (clipped) c.restore();
    }
    c.restore();
    var now = performance.now();
    if (!P.firstFrameAt) P.firstFrameAt = now;
    if (!P.firstWholeFrameAt && drewPicture && P.pending === 0) P.firstWholeFrameAt = now;
    P.Evict();
    return P.pending;
  },
});
