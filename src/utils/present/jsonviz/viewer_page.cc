// The single-page graph viewer. It reads `window.defaultDagBag` (and any bag
// lists kept in the browser's local storage), shows one bag at a time as
// nested boxes laid out in layers from top to bottom, opens a subgraph on a
// right click, shows a node's full label on a left click, fits the view on
// "f", and searches labels by text or /regex/. It needs no network access.

#include "utils/present/jsonviz/page.h"

namespace npu::utils {

std::string_view viewer_page() {
  static constexpr std::string_view page = R"PAGE(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="theme-color" content="#000000">
<title>QirViz</title>
<style>
html, body { height: 100%; margin: 0; font-family: sans-serif; }
#root { display: flex; flex-direction: column; height: 100%; }
.selectors { display: flex; gap: 8px; padding: 6px; align-items: center; }
.selectors input { flex: 1; max-width: 30em; }
.workspace { flex: 1; display: flex; flex-direction: row; min-height: 0; }
.drawing { flex: 1; border: 1px solid lightgrey; overflow: hidden; cursor: grab; }
.panel { width: 30em; background: #f7f7f2; overflow: auto; padding: 0 12px; }
.panel pre { white-space: pre-wrap; word-break: break-all; }
</style>
</head>
<body>
<noscript>You need to enable JavaScript to run this app.</noscript>
<div id="root"></div>
<script>
(function () {
  "use strict";
  var REVISION = "1";
  var SVG = "http://www.w3.org/2000/svg";
  var FONT = 30, LINE = 36, CHAR = 17, PAD = 14, GAP_X = 40, GAP_Y = 100, WRAP = 60, INSET = 30;

  function loadSources() {
    var sources = [];
    if (typeof window.defaultDagBag !== "undefined") {
      sources.push({ name: "default", bags: window.defaultDagBag });
    }
    for (var i = 0; i < window.localStorage.length; i++) {
      var key = window.localStorage.key(i);
      var bags;
      try {
        bags = JSON.parse(window.localStorage.getItem(key));
      } catch (e) {
        if (e instanceof SyntaxError) {
          console.log("failed to parse " + key + " in localStorage");
          continue;
        }
        throw e;
      }
      sources.push({ name: key, bags: bags });
    }
    return sources;
  }

  function el(tag, attrs, parent) {
    var e = tag.indexOf("svg:") === 0 ? document.createElementNS(SVG, tag.slice(4))
                                       : document.createElement(tag);
    for (var k in attrs) {
      if (k === "text") e.textContent = attrs[k]; else e.setAttribute(k, attrs[k]);
    }
    if (parent) parent.appendChild(e);
    return e;
  }

  function labelOf(dag, id) {
    var g = dag.graphs[id];
    if (g.type === "node") return g.data;
    return "subgraph (" + id + ") of " + g.nodes.length + " nodes";
  }

  function wrapLines(text) {
    var out = [];
    String(text).split("\n").forEach(function (line) {
      if (line.length === 0) out.push("");
      for (var i = 0; i < line.length; i += WRAP) out.push(line.slice(i, i + WRAP));
    });
    return out;
  }

  function isOpen(dag, opened, id) {
    return opened.has(id) && dag.graphs[id] && dag.graphs[id].type === "graph";
  }

  // The size of a node and, for an opened subgraph, the places of its members.
  function layoutNode(dag, id, opened, depth) {
    if (isOpen(dag, opened, id) && depth < 64) {
      var inner = layoutMembers(dag, dag.graphs[id], opened, depth + 1);
      return { id: id, compound: true, w: inner.w + 2 * INSET, h: inner.h + 2 * INSET, inner: inner };
    }
    var label = labelOf(dag, id);
    var lines = wrapLines(label);
    var width = 0;
    lines.forEach(function (l) { width = Math.max(width, l.length); });
    return { id: id, compound: false, label: label, lines: lines,
             w: Math.max(width * CHAR, 40) + 2 * PAD, h: lines.length * LINE + 2 * PAD };
  }

  // Layers by longest path from the sources; within a layer, ordered by the
  // mean place of the predecessors.
  function layoutMembers(dag, graph, opened, depth) {
    var members = graph.nodes.filter(function (m) { return dag.graphs[m] !== undefined; });
    var boxes = new Map(), preds = new Map(), succs = new Map(), indeg = new Map();
    members.forEach(function (m) {
      boxes.set(m, layoutNode(dag, m, opened, depth));
      preds.set(m, []); succs.set(m, []); indeg.set(m, 0);
    });
    graph.edges.forEach(function (e) {
      var s = e[0].node_id, t = e[1].node_id;
      if (boxes.has(s) && boxes.has(t) && s !== t) {
        succs.get(s).push(t); preds.get(t).push(s); indeg.set(t, indeg.get(t) + 1);
      }
    });
    var layer = new Map(), queue = [];
    members.forEach(function (m) { if (indeg.get(m) === 0) { queue.push(m); layer.set(m, 0); } });
    while (queue.length > 0) {
      var v = queue.shift();
      succs.get(v).forEach(function (t) {
        layer.set(t, Math.max(layer.has(t) ? layer.get(t) : 0, layer.get(v) + 1));
        indeg.set(t, indeg.get(t) - 1);
        if (indeg.get(t) === 0) queue.push(t);
      });
    }
    var layers = [];
    members.forEach(function (m) {
      var l = layer.has(m) ? layer.get(m) : 0;
      (layers[l] = layers[l] || []).push(m);
    });
    var placed = new Map(), width = 0, y = 0;
    layers.forEach(function (row) {
      if (!row) return;
      row.sort(function (a, b) { return center(a) - center(b); });
      var x = 0, height = 0;
      row.forEach(function (m) {
        placed.set(m, { box: boxes.get(m), x: x, y: y });
        x += boxes.get(m).w + GAP_X;
        height = Math.max(height, boxes.get(m).h);
      });
      width = Math.max(width, x - GAP_X);
      y += height + GAP_Y;
    });
    function center(m) {
      var ps = preds.get(m).filter(function (p) { return placed.has(p); });
      if (ps.length === 0) return Infinity;
      var sum = 0;
      ps.forEach(function (p) { sum += placed.get(p).x + placed.get(p).box.w / 2; });
      return sum / ps.length;
    }
    // Center every layer in the widest one.
    layers.forEach(function (row) {
      if (!row) return;
      var last = placed.get(row[row.length - 1]);
      var shift = (width - (last.x + last.box.w)) / 2;
      row.forEach(function (m) { placed.get(m).x += shift; });
    });
    return { w: Math.max(width, 0), h: Math.max(y - GAP_Y, 0),
             members: members.map(function (m) { return Object.assign({ id: m }, placed.get(m)); }) };
  }

  // Follows opened subgraphs' ports to the node an endpoint stands for.
  function resolve(dag, opened, node, index, ports, key) {
    for (var guard = 0; guard < 10000 && isOpen(dag, opened, node); guard++) {
      var ep = dag.graphs[node][ports][index];
      if (!ep) break;
      node = ep.node_id;
      index = ep[key];
    }
    return node;
  }

  function App(root) {
    this.sources = loadSources();
    this.source = 0;
    this.dagIndex = 0;
    this.opened = new Set();
    this.view = { x: 0, y: 0, k: 1 };
    this.query = null;
    this.matches = [];
    this.matchIndex = -1;
    this.build(root);
    this.choose();
  }

  App.prototype.build = function (root) {
    var self = this;
    var bar = el("div", { "class": "selectors" }, root);
    this.sourceSelect = el("select", {}, bar);
    this.sources.forEach(function (s, i) { el("option", { value: i, text: s.name }, self.sourceSelect); });
    this.sourceSelect.onchange = function () { self.source = +this.value; self.dagIndex = 0; self.choose(); };
    this.dagSelect = el("select", {}, bar);
    this.dagSelect.onchange = function () { self.dagIndex = +this.value; self.show(); };
    this.search = el("input", { type: "search", placeholder: "Search (text or /regex/)" }, bar);
    this.search.onkeydown = function (e) { if (e.key === "Enter") self.find(this.value); };
    var work = el("div", { "class": "workspace" }, root);
    this.drawing = el("div", { "class": "drawing" }, work);
    this.panel = el("div", { "class": "panel" }, work);
    this.svg = el("svg:svg", { width: "100%", height: "100%" }, this.drawing);
    var defs = el("svg:defs", {}, this.svg);
    var marker = el("svg:marker", { id: "arrow", viewBox: "0 0 10 10", refX: 10, refY: 5,
                                    markerWidth: 8, markerHeight: 8, orient: "auto" }, defs);
    el("svg:path", { d: "M0,0 L10,5 L0,10 z", fill: "black" }, marker);
    this.scene = el("svg:g", {}, this.svg);
    this.installPanZoom();
    document.addEventListener("keydown", function (e) {
      var t = document.activeElement && document.activeElement.tagName;
      if ((e.key === "f" || e.key === "F") && t !== "INPUT" && t !== "TEXTAREA" && t !== "SELECT") self.fit();
    });
    this.select(null);
  };

  App.prototype.installPanZoom = function () {
    var self = this, drag = null;
    this.svg.addEventListener("mousedown", function (e) {
      drag = { x: e.clientX, y: e.clientY, moved: false };
    });
    window.addEventListener("mousemove", function (e) {
      if (!drag) return;
      self.view.x += e.clientX - drag.x;
      self.view.y += e.clientY - drag.y;
      drag.moved = drag.moved || Math.abs(e.clientX - drag.x) + Math.abs(e.clientY - drag.y) > 0;
      drag.x = e.clientX; drag.y = e.clientY;
      self.applyView();
    });
    window.addEventListener("mouseup", function () { self.dragged = drag && drag.moved; drag = null; });
    this.svg.addEventListener("wheel", function (e) {
      e.preventDefault();
      var r = self.svg.getBoundingClientRect();
      var px = e.clientX - r.left, py = e.clientY - r.top;
      var f = Math.exp(-e.deltaY * 0.0005);
      self.view.x = px - (px - self.view.x) * f;
      self.view.y = py - (py - self.view.y) * f;
      self.view.k *= f;
      self.applyView();
    }, { passive: false });
    this.svg.addEventListener("click", function (e) {
      if (e.target === self.svg && !self.dragged) self.select(null);
    });
  };

  App.prototype.applyView = function () {
    this.scene.setAttribute("transform",
      "translate(" + this.view.x + "," + this.view.y + ") scale(" + this.view.k + ")");
  };

  App.prototype.bags = function () {
    var s = this.sources[this.source];
    return s && Array.isArray(s.bags) ? s.bags : [];
  };

  App.prototype.choose = function () {
    var self = this;
    this.dagSelect.innerHTML = "";
    this.bags().forEach(function (d, i) { el("option", { value: i, text: d && d.name }, self.dagSelect); });
    this.show();
  };

  App.prototype.show = function () {
    this.opened = new Set();
    this.query = null;
    this.matches = [];
    this.select(null);
    this.draw();
    this.fit();
  };

  App.prototype.draw = function () {
    var self = this;
    this.scene.innerHTML = "";
    this.places = new Map();
    this.drawn = [];
    var dag = this.bags()[this.dagIndex];
    if (!dag || !Array.isArray(dag.graphs)) return;
    var rootId = dag.root_graph_node_id;
    var root = rootId === null || rootId === undefined ? undefined : dag.graphs[rootId];
    if (!root || root.type !== "graph") return;
    var layout = layoutMembers(dag, root, this.opened, 0);
    var boxLayer = el("svg:g", {}, this.scene);
    var edgeLayer = el("svg:g", {}, this.scene);
    var graphs = [root];
    (function place(members, ox, oy) {
      members.forEach(function (m) {
        var b = m.box, x = ox + m.x, y = oy + m.y;
        self.places.set(m.id, { x: x, y: y, w: b.w, h: b.h });
        var rect = el("svg:rect", { x: x, y: y, width: b.w, height: b.h, fill: "white",
                                    stroke: "black", "stroke-width": b.compound ? 1 : 3 }, boxLayer);
        if (b.compound) {
          graphs.push(dag.graphs[m.id]);
          place(b.inner.members, x + INSET, y + INSET);
          return;
        }
        var text = el("svg:text", { "font-size": FONT, fill: "black", "font-family": "monospace" }, boxLayer);
        b.lines.forEach(function (line, i) {
          el("svg:tspan", { x: x + PAD, y: y + PAD + (i + 1) * LINE - 8, text: line }, text);
        });
        var node = { id: m.id, label: b.label, rect: rect };
        self.drawn.push(node);
        [rect, text].forEach(function (target) {
          target.addEventListener("click", function (e) { e.stopPropagation(); if (!self.dragged) self.select(node); });
          target.addEventListener("contextmenu", function (e) {
            e.preventDefault();
            if (dag.graphs[m.id].type === "graph") { self.opened.add(m.id); self.draw(); }
          });
        });
      });
    })(layout.members, 0, 0);
    graphs.forEach(function (g) {
      g.edges.forEach(function (e) {
        var s = self.places.get(resolve(dag, self.opened, e[0].node_id, e[0].node_output_index, "outputs", "node_output_index"));
        var t = self.places.get(resolve(dag, self.opened, e[1].node_id, e[1].node_input_index, "inputs", "node_input_index"));
        if (!s || !t) return;
        var x1 = s.x + s.w / 2, y1 = s.y + s.h, x2 = t.x + t.w / 2, y2 = t.y;
        var bend = Math.max(40, Math.abs(y2 - y1) / 2);
        el("svg:path", { d: "M" + x1 + "," + y1 + " C" + x1 + "," + (y1 + bend) + " " + x2 + "," + (y2 - bend) + " " + x2 + "," + y2,
                         fill: "none", stroke: "black", "stroke-width": 2, "marker-end": "url(#arrow)" }, edgeLayer);
      });
    });
    if (this.query !== null) this.mark(this.query);
    this.applyView();
  };

  App.prototype.select = function (node) {
    this.panel.innerHTML = "";
    if (node) {
      el("pre", { text: node.label }, this.panel);
      return;
    }
    el("h2", { text: "QirViz (" + REVISION + ")" }, this.panel);
    el("p", { text: "Press F to fit graph in the screen." }, this.panel);
    el("p", { text: "Right click a subgraph node to open it." }, this.panel);
  };

  App.prototype.fit = function () {
    var r = this.drawing.getBoundingClientRect();
    var minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
    this.places.forEach(function (p) {
      minX = Math.min(minX, p.x); minY = Math.min(minY, p.y);
      maxX = Math.max(maxX, p.x + p.w); maxY = Math.max(maxY, p.y + p.h);
    });
    if (minX === Infinity || r.width === 0 || r.height === 0) return;
    var k = Math.min(r.width / (maxX - minX + 40), r.height / (maxY - minY + 40));
    this.view = { k: k, x: (r.width - (maxX - minX) * k) / 2 - minX * k, y: (r.height - (maxY - minY) * k) / 2 - minY * k };
    this.applyView();
  };

  function matcher(query) {
    if (query === "") return function () { return false; };
    var first = query.indexOf("/"), last = query.lastIndexOf("/");
    if (first !== last) {
      try {
        var re = new RegExp(query.slice(first + 1, last));
        return function (label) { return re.test(label); };
      } catch (e) {
        console.log("invalid regex");
      }
    }
    return function (label) { return label.indexOf(query) !== -1; };
  }

  App.prototype.mark = function (query) {
    var test = matcher(query);
    this.matches = [];
    var self = this;
    this.drawn.forEach(function (n) {
      var hit = test(n.label);
      n.rect.setAttribute("fill", hit ? "lightyellow" : "white");
      if (hit) self.matches.push(n);
    });
  };

  App.prototype.find = function (query) {
    if (query !== this.query) {
      this.query = query;
      this.matchIndex = -1;
      this.mark(query);
      return;
    }
    if (this.matches.length === 0) return;
    this.matchIndex = (this.matchIndex + 1) % this.matches.length;
    var p = this.places.get(this.matches[this.matchIndex].id);
    var r = this.drawing.getBoundingClientRect();
    this.view.x = r.width / 2 - (p.x + p.w / 2) * this.view.k;
    this.view.y = r.height / 2 - (p.y + p.h / 2) * this.view.k;
    this.applyView();
  };

  window.addEventListener("load", function () { new App(document.getElementById("root")); });
})();
</script>
</body>
</html>)PAGE";
  return page;
}

}  // namespace npu::utils
