// The btdissect viewer: frame list, detail tree, bytes, display filter and
// sequence view over the data the program wrote into the page.  Every text
// from the capture goes into the page with textContent, never as markup.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const el = (tag, cls, text) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  };
  const fmtTime = (t) => t.toFixed(6);
  const fmtCount = (n) => n.toLocaleString("en-US");
  const hex4 = (n) => "0x" + n.toString(16).padStart(4, "0");

  const meta = JSON.parse($("btd-meta").textContent);
  const rows = meta.list; // [number, time, length, protocol, info, status, dir, kind, conn, seq]
  const R = { num: 0, time: 1, len: 2, proto: 3, info: 4, status: 5, dir: 6, kind: 7, conn: 8, seq: 9 };
  const ROW_H = 20;

  // ---- frames, from the compressed blocks ------------------------------------
  const blocks = Array.from(document.querySelectorAll('script[type="application/x-btd-frames"]')).map((s) => ({
    first: Number(s.dataset.first), count: Number(s.dataset.count), el: s, lines: null, loading: null,
  }));
  const kept = []; // blocks whose lines are held, most recent last
  const KEEP_BLOCKS = 6;

  async function inflate(b64) {
    let bytes;
    if (Uint8Array.fromBase64) bytes = Uint8Array.fromBase64(b64);
    else {
      const bin = atob(b64);
      bytes = new Uint8Array(bin.length);
      for (let i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
    }
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return await new Response(stream).text();
  }
  function blockOf(pos) {
    let lo = 0, hi = blocks.length - 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (blocks[mid].first <= pos) lo = mid; else hi = mid - 1;
    }
    return blocks[lo];
  }
  async function blockLines(b) {
    if (b.lines) return b.lines;
    if (!b.loading) {
      b.loading = inflate(b.el.textContent.trim()).then((text) => {
        b.lines = text.split("\n");
        b.loading = null;
        kept.push(b);
        while (kept.length > KEEP_BLOCKS) kept.shift().lines = null;
        return b.lines;
      });
    }
    return b.loading;
  }
  async function frameAt(pos) {
    const b = blockOf(pos);
    const lines = await blockLines(b);
    return JSON.parse(lines[pos - b.first]);
  }

  // ---- sides --------------------------------------------------------------------
  const conns = meta.connections;
  function remoteName(c) {
    if (c < 0) return "Remote";
    const k = conns[c];
    return k.address || "handle " + hex4(k.handle);
  }
  function sides(r) {
    const kind = r[R.kind], dir = r[R.dir];
    if (dir < 0) return ["", ""];
    let near = "Host", far;
    if (kind === "c" || kind === "e" || kind === "-") far = "Controller";
    else far = remoteName(r[R.conn]);
    return dir === 0 ? [near, far] : [far, near];
  }

  // ---- header ----------------------------------------------------------------
  function header() {
    $("file-name").textContent = meta.file;
    const span = meta.frames ? meta.last_time - meta.first_time : 0;
    let s = fmtCount(meta.frames) + (meta.frames === 1 ? " frame" : " frames");
    if (meta.frames) s += " \u00b7 " + fmtTime(meta.first_time) + " \u2013 " + fmtTime(meta.last_time) + " s (" + span.toFixed(3) + " s)";
    s += " \u00b7 " + conns.length + (conns.length === 1 ? " ACL connection" : " ACL connections");
    if (meta.local.address || meta.local.name)
      s += " \u00b7 local controller " + [meta.local.address, meta.local.name ? "\u201c" + meta.local.name + "\u201d" : ""].filter(Boolean).join(" ");
    $("summary").textContent = s;
    const box = $("connections");
    box.textContent = "";
    box.hidden = !conns.length;
    const CHIPS = 12;
    conns.slice(0, CHIPS).forEach((c, i) => {
      const chip = el("span", "conn");
      chip.dataset.conn = String(i);
      chip.textContent = hex4(c.handle) + "  " + (c.address || "address unknown") + (c.name ? "  \u201c" + c.name + "\u201d" : "") +
        "  (" + fmtCount(c.frames) + ")";
      chip.title = "Show the sequence of this connection";
      chip.addEventListener("click", () => showSequence(i));
      box.appendChild(chip);
    });
    if (conns.length > CHIPS) {
      const more = el("span", "conn more", "and " + fmtCount(conns.length - CHIPS) + " more in the sequence view");
      more.addEventListener("click", () => showSequence(CHIPS));
      box.appendChild(more);
    }
    if (meta.left_out > 0) {
      const note = $("left-out");
      note.hidden = false;
      note.textContent = "This page holds the first " + fmtCount(meta.frames) + " frames; " + fmtCount(meta.left_out) +
        (meta.left_out === 1 ? " frame was" : " frames were") + " left out (--html-max-frames " + meta.max_frames + ").";
    }
  }

  // ---- frame list ---------------------------------------------------------------
  const COLUMNS = [
    { title: "No.", cls: "num", key: (r) => r[R.num] },
    { title: "Time", cls: "time", key: (r) => r[R.time] },
    { title: "Source", cls: "src", key: (r) => sides(r)[0] },
    { title: "Destination", cls: "dst", key: (r) => sides(r)[1] },
    { title: "Protocol", cls: "proto", key: (r) => r[R.proto] },
    { title: "Length", cls: "len", key: (r) => r[R.len] },
    { title: "Info", cls: "info", key: (r) => r[R.info] },
  ];
  const KNOWN_PROTOCOLS = new Set(["CMD", "EVENT", "ACL", "L2CAP", "SDP", "RFCOMM", "BNEP", "ETH", "IPv4", "ARP", "PPP", "SCO"]);
  let order = null; // positions in display order
  let shownSet = null; // positions the filter keeps (null: all)
  let sort = { col: 0, dir: 1 };
  let selected = -1; // position of the selected frame
  const list = $("list"), listRows = $("list-rows"), spacer = $("list-spacer");
  const pool = [];

  function buildHead() {
    const head = $("list-head");
    COLUMNS.forEach((c, i) => {
      const h = el("span", c.cls, c.title);
      h.dataset.col = String(i);
      h.title = "Sort by " + c.title.toLowerCase();
      h.addEventListener("click", () => {
        sort = { col: i, dir: sort.col === i ? -sort.dir : 1 };
        applyOrder();
        // The selected frame stays in view, wherever the order puts it.
        if (selected >= 0) { scrollToPos(selected); renderRows(false); }
      });
      head.appendChild(h);
    });
  }
  function applyOrder() {
    const base = [];
    if (shownSet) { for (const p of shownSet) base.push(p); }
    else for (let i = 0; i < rows.length; ++i) base.push(i);
    const key = COLUMNS[sort.col].key, dir = sort.dir;
    if (sort.col !== 0 || dir !== 1) {
      const keys = new Array(rows.length);
      for (const p of base) keys[p] = key(rows[p]);
      base.sort((a, b) => {
        const x = keys[a], y = keys[b];
        return (x < y ? -dir : x > y ? dir : 0) || a - b;
      });
    } else base.sort((a, b) => a - b);
    order = base;
    document.querySelectorAll("#list-head > span").forEach((h, i) => {
      h.classList.toggle("asc", i === sort.col && dir === 1);
      h.classList.toggle("desc", i === sort.col && dir === -1);
    });
    spacer.style.height = order.length * ROW_H + "px";
    if (!order.length) {
      listRows.textContent = "";
      pool.length = 0;
      listRows.appendChild(el("div", "empty", rows.length ? "No frame matches the filter." : "The capture holds no frame."));
    }
    renderRows(true);
  }
  function rowEl() {
    const r = el("div", "row");
    for (const c of COLUMNS) r.appendChild(el("span", c.cls));
    r.addEventListener("click", () => selectFrame(Number(r.dataset.pos)));
    return r;
  }
  function renderRows(force) {
    if (!order.length) return;
    if (force && listRows.querySelector(".empty")) listRows.textContent = "";
    const first = Math.max(0, Math.floor(list.scrollTop / ROW_H) - 5);
    const count = Math.min(order.length - first, Math.ceil(list.clientHeight / ROW_H) + 10);
    while (pool.length < count) { const r = rowEl(); pool.push(r); listRows.appendChild(r); }
    while (pool.length > count) pool.pop().remove();
    listRows.style.transform = "translateY(" + first * ROW_H + "px)";
    for (let i = 0; i < count; ++i) {
      const pos = order[first + i], r = rows[pos], e = pool[i];
      if (!force && e.dataset.pos === String(pos)) { e.classList.toggle("selected", pos === selected); continue; }
      e.dataset.pos = String(pos);
      e.dataset.frame = String(r[R.num]);
      const proto = r[R.proto];
      e.className = "row p-" + (KNOWN_PROTOCOLS.has(proto) ? proto : "other") + (r[R.status] ? " bad" : "") + (pos === selected ? " selected" : "");
      const [src, dst] = sides(r);
      const cells = e.children;
      cells[0].textContent = r[R.num];
      cells[1].textContent = fmtTime(r[R.time]);
      cells[2].textContent = src;
      cells[3].textContent = dst;
      cells[4].textContent = proto;
      cells[5].textContent = r[R.len];
      cells[6].textContent = r[R.info];
      cells[6].title = r[R.info];
    }
  }
  let scrollQueued = false;
  list.addEventListener("scroll", () => {
    if (scrollQueued) return;
    scrollQueued = true;
    requestAnimationFrame(() => { scrollQueued = false; renderRows(false); });
  });
  window.addEventListener("resize", () => renderRows(false));
  list.addEventListener("keydown", (ev) => {
    if (!order.length) return;
    let at = order.indexOf(selected);
    const page = Math.max(1, Math.floor(list.clientHeight / ROW_H) - 1);
    if (ev.key === "ArrowDown") at = Math.min(order.length - 1, at + 1);
    else if (ev.key === "ArrowUp") at = Math.max(0, at - 1);
    else if (ev.key === "PageDown") at = Math.min(order.length - 1, at + page);
    else if (ev.key === "PageUp") at = Math.max(0, at - page);
    else if (ev.key === "Home") at = 0;
    else if (ev.key === "End") at = order.length - 1;
    else if (ev.key === "Enter" || ev.key === "Tab") return;
    else return;
    ev.preventDefault();
    selectFrame(order[Math.max(0, at)]);
  });
  function scrollToPos(pos) {
    const at = order.indexOf(pos);
    if (at < 0) return;
    const top = at * ROW_H;
    if (top < list.scrollTop) list.scrollTop = top;
    else if (top + ROW_H > list.scrollTop + list.clientHeight) list.scrollTop = top + ROW_H - list.clientHeight;
  }

  // ---- selection: tree and bytes ----------------------------------------------
  let current = null; // { pos, frame, items: [{n, e, depth, parent}] }
  let selectedItem = null;
  const expanded = new Set(); // field names (or texts) of items left open
  const tree = $("tree"), hex = $("hex"), tabs = $("hex-tabs");
  let selectToken = 0;

  async function selectFrame(pos) {
    selected = pos;
    renderRows(false);
    scrollToPos(pos);
    document.querySelectorAll("#sequence .seq-row").forEach((r) => r.classList.toggle("selected", Number(r.dataset.pos) === pos));
    const token = ++selectToken;
    let frame;
    try { frame = await frameAt(pos); }
    catch (e) { tree.textContent = ""; tree.appendChild(el("div", "empty", "This frame cannot be shown: " + e.message)); return; }
    if (token !== selectToken) return;
    showFrame(pos, frame);
    document.body.dataset.frame = String(rows[pos][R.num]);
  }

  const itemKey = (n) => n.field || n.text;

  function showFrame(pos, frame) {
    current = { pos, frame, items: [] };
    selectedItem = null;
    litNow = [];
    tree.textContent = "";
    const walk = (nodes, parentBox, depth, parent) => {
      for (const n of nodes) {
        const box = el("div", "node");
        const item = el("div", "item");
        item.setAttribute("role", "treeitem");
        item.style.setProperty("--depth", depth);
        item.appendChild(el("span", "tw"));
        item.appendChild(document.createTextNode(n.text));
        if (n.field !== null) { item.dataset.field = n.field; item.title = n.field; }
        else item.classList.add("text-item");
        if (/^\[(Malformed|Packet size limited)/.test(n.text)) item.classList.add("warn");
        item.dataset.offset = String(n.offset);
        item.dataset.length = String(n.length);
        if (n.source !== null) item.dataset.source = String(n.source);
        const rec = { n, e: item, box, depth, parent, kids: null };
        item._rec = rec;
        current.items.push(rec);
        box.appendChild(item);
        if (n.children.length) {
          item.classList.add("has-kids");
          const kids = el("div", "kids");
          rec.kids = kids;
          const open = expanded.has(itemKey(n));
          kids.hidden = !open;
          item.classList.toggle("open", open);
          item.setAttribute("aria-expanded", String(open));
          walk(n.children, kids, depth + 1, rec);
          box.appendChild(kids);
        }
        parentBox.appendChild(box);
      }
    };
    walk(frame.tree, tree, 0, null);
    if (!frame.tree.length) tree.appendChild(el("div", "empty", "No tree for this frame."));
    // The bytes: one pane per data source, as tabs.
    tabs.textContent = "";
    hex.textContent = "";
    frame.sources.forEach((s, i) => {
      const tab = el("button", "tab", s.name + " (" + s.length + ")");
      tab.dataset.source = String(i);
      tab.setAttribute("role", "tab");
      tab.addEventListener("click", () => showSource(i));
      tabs.appendChild(tab);
      hex.appendChild(hexPane(s, i));
    });
    showSource(0);
    $("status-text").textContent = "Frame " + rows[pos][R.num] + ": " + frame.sources.map((s) => s.name + " " + s.length + " bytes").join(", ");
  }

  function hexPane(s, index) {
    const pane = el("div", "pane");
    pane.dataset.source = String(index);
    const bytes = s.bytes || "";
    const n = bytes.length >> 1;
    const frag = document.createDocumentFragment();
    pane._b = new Array(n);
    pane._a = new Array(n);
    for (let off = 0; off < n; off += 16) {
      const line = el("div", "line");
      line.appendChild(el("span", "off", off.toString(16).padStart(4, "0")));
      const ascii = el("span", "ascii");
      for (let i = 0; i < 16; ++i) {
        if (i === 8) line.appendChild(el("span", "gap"));
        const o = off + i;
        if (o < n) {
          const v = parseInt(bytes.substr(2 * o, 2), 16);
          const b = el("span", "b", bytes.substr(2 * o, 2));
          b.dataset.offset = String(o);
          pane._b[o] = b;
          line.appendChild(b);
          line.appendChild(document.createTextNode(" "));
          const a = el("span", "a", v >= 0x20 && v < 0x7f ? String.fromCharCode(v) : ".");
          a.dataset.a = String(o);
          pane._a[o] = a;
          ascii.appendChild(a);
        } else line.appendChild(document.createTextNode("   "));
      }
      line.appendChild(ascii);
      frag.appendChild(line);
    }
    pane.appendChild(frag);
    pane.addEventListener("click", (ev) => {
      const t = ev.target;
      const o = t.dataset.offset !== undefined ? Number(t.dataset.offset) : t.dataset.a !== undefined ? Number(t.dataset.a) : -1;
      if (o >= 0) selectByte(index, o);
    });
    return pane;
  }

  function showSource(i) {
    hex.querySelectorAll(".pane").forEach((p) => { p.hidden = Number(p.dataset.source) !== i; });
    tabs.querySelectorAll(".tab").forEach((t) => t.classList.toggle("on", Number(t.dataset.source) === i));
  }

  let litNow = [];
  function light(rec) {
    for (const e of litNow) e.classList.remove("lit");
    litNow = [];
    const n = rec.n;
    if (n.source === null || n.length <= 0) return;
    showSource(n.source);
    const pane = hex.querySelector('.pane[data-source="' + n.source + '"]');
    if (!pane) return;
    let firstLit = null;
    for (let o = n.offset; o < n.offset + n.length && o < pane._b.length; ++o) {
      const b = pane._b[o], a = pane._a[o];
      b.classList.add("lit");
      a.classList.add("lit");
      litNow.push(b, a);
      if (!firstLit) firstLit = b;
    }
    if (firstLit) firstLit.scrollIntoView({ block: "nearest" });
  }

  function setOpen(rec, open) {
    if (!rec.kids) return;
    rec.kids.hidden = !open;
    rec.e.classList.toggle("open", open);
    rec.e.setAttribute("aria-expanded", String(open));
    if (open) expanded.add(itemKey(rec.n)); else expanded.delete(itemKey(rec.n));
  }
  function selectItem(rec, reveal) {
    if (selectedItem) selectedItem.e.classList.remove("selected");
    selectedItem = rec;
    rec.e.classList.add("selected");
    if (reveal) for (let p = rec.parent; p; p = p.parent) setOpen(p, true);
    rec.e.scrollIntoView({ block: "nearest" });
    light(rec);
    $("status-field").textContent = rec.n.field || "";
    $("status-text").textContent = rec.n.source !== null && rec.n.length > 0
      ? "offset " + rec.n.offset + ", " + rec.n.length + (rec.n.length === 1 ? " byte" : " bytes") + " of " + current.frame.sources[rec.n.source].name
      : "";
  }
  function selectByte(source, o) {
    if (!current) return;
    let best = null;
    for (const rec of current.items) {
      const n = rec.n;
      if (n.source === source && n.length > 0 && n.offset <= o && o < n.offset + n.length && (!best || rec.depth > best.depth)) best = rec;
    }
    if (best) selectItem(best, true);
  }
  const visible = () => current ? current.items.filter((r) => { for (let p = r.parent; p; p = p.parent) if (p.kids.hidden) return false; return true; }) : [];

  tree.addEventListener("click", (ev) => {
    const item = ev.target.closest(".item");
    if (!item || !item._rec) return;
    if (ev.target.classList.contains("tw") && item._rec.kids) setOpen(item._rec, item._rec.kids.hidden);
    selectItem(item._rec, false);
    tree.focus({ preventScroll: true });
  });
  tree.addEventListener("dblclick", (ev) => {
    const item = ev.target.closest(".item");
    if (item && item._rec && item._rec.kids && !ev.target.classList.contains("tw")) setOpen(item._rec, item._rec.kids.hidden);
  });
  tree.addEventListener("mouseover", (ev) => {
    const item = ev.target.closest(".item");
    if (item) $("status-field").textContent = item.dataset.field || "(text item)";
  });
  tree.addEventListener("mouseleave", () => { $("status-field").textContent = selectedItem ? selectedItem.n.field || "" : ""; });
  tree.addEventListener("keydown", (ev) => {
    if (!current || !current.items.length) return;
    const vis = visible();
    const rec = selectedItem || null;
    const at = rec ? vis.indexOf(rec) : -1;
    let next = null;
    switch (ev.key) {
      case "ArrowDown": next = vis[Math.min(vis.length - 1, at + 1)]; break;
      case "ArrowUp": next = vis[Math.max(0, at - 1)]; break;
      case "Home": next = vis[0]; break;
      case "End": next = vis[vis.length - 1]; break;
      case "ArrowRight":
        if (!rec) { next = vis[0]; break; }
        if (rec.kids && rec.kids.hidden) setOpen(rec, true);
        else if (rec.kids) next = vis[at + 1];
        break;
      case "ArrowLeft":
        if (!rec) break;
        if (rec.kids && !rec.kids.hidden) setOpen(rec, false);
        else if (rec.parent) next = rec.parent;
        break;
      case "Enter":
        if (rec && rec.kids) setOpen(rec, rec.kids.hidden);
        break;
      case "*":
        for (const r of current.items) setOpen(r, true);
        break;
      default:
        return;
    }
    ev.preventDefault();
    if (next) selectItem(next, false);
  });

  // ---- filter ---------------------------------------------------------------------
  const filterBox = $("filter"), filterStatus = $("filter-status"), filterError = $("filter-error");
  let filterRun = 0;
  function setFilterState(state, text) {
    filterStatus.dataset.state = state;
    filterStatus.textContent = text;
  }
  async function applyFilter() {
    const expr = filterBox.value;
    const run = ++filterRun;
    let compiled;
    try {
      compiled = BtdFilter.compile(expr, meta.fields);
    } catch (e) {
      if (!(e instanceof BtdFilter.FilterError)) throw e;
      filterBox.classList.remove("good");
      filterBox.classList.add("bad");
      filterError.hidden = false;
      filterError.textContent = BtdFilter.formatError(expr, e);
      setFilterState("error", "bad filter");
      return;
    }
    filterError.hidden = true;
    filterError.textContent = "";
    filterBox.classList.remove("bad");
    filterBox.classList.toggle("good", !compiled.blank);
    if (compiled.blank) {
      shownSet = null;
      applyOrder();
      setFilterState("done", fmtCount(rows.length) + " frames");
      return;
    }
    setFilterState("running", "filtering\u2026");
    const keep = [];
    // The next blocks inflate while one is filtered.
    const AHEAD = 3;
    const pending = blocks.slice(0, AHEAD).map((b) => inflate(b.el.textContent.trim()));
    for (let k = 0; k < blocks.length; ++k) {
      const b = blocks[k];
      if (k + AHEAD < blocks.length) pending.push(inflate(blocks[k + AHEAD].el.textContent.trim()));
      const lines = b.lines || (await pending[k]).split("\n");
      pending[k] = null;
      if (run !== filterRun) return;
      for (let i = 0; i < b.count; ++i) {
        const pos = b.first + i;
        if (BtdFilter.matchesLine(compiled, lines[i], rows[pos][R.time])) keep.push(pos);
      }
      setFilterState("running", "filtering\u2026 " + Math.round((100 * (b.first + b.count)) / Math.max(1, rows.length)) + "%");
    }
    shownSet = keep;
    list.scrollTop = 0;
    applyOrder();
    setFilterState("done", fmtCount(keep.length) + " of " + fmtCount(rows.length) + " frames");
  }
  filterBox.addEventListener("keydown", (ev) => { if (ev.key === "Enter") applyFilter(); });
  $("filter-apply").addEventListener("click", applyFilter);
  $("filter-clear").addEventListener("click", () => { filterBox.value = ""; applyFilter(); });

  // ---- sequence view ------------------------------------------------------------
  const seq = $("sequence"), seqConn = $("seq-conn");
  const SEQ_MAX = 5000;
  const LANE = { host: 12, ctrl: 50, remote: 88 };
  function kindClass(proto) {
    if (proto === "L2CAP") return "k-l2cap";
    if (proto === "SDP") return "k-sdp";
    if (proto === "RFCOMM") return "k-rfcomm";
    if (proto === "CMD" || proto === "EVENT") return "k-hci";
    return "k-other";
  }
  function setView(which) {
    const s = which === "sequence";
    $("frames-view").hidden = s;
    $("sequence-view").hidden = !s;
    $("view-frames").classList.toggle("on", !s);
    $("view-sequence").classList.toggle("on", s);
    if (!s) {
      renderRows(true);
      if (selected >= 0) scrollToPos(selected);
      renderRows(false);
    }
  }
  function showSequence(c) {
    setView("sequence");
    if (c !== undefined) seqConn.value = String(c);
    renderSequence();
  }
  function renderSequence() {
    seq.textContent = "";
    const c = Number(seqConn.value);
    if (!conns.length || !(c >= 0)) {
      seq.appendChild(el("div", "empty", "No ACL connection in this capture."));
      $("seq-note").textContent = "";
      return;
    }
    const k = conns[c];
    const lanes = el("div", "seq-lanes");
    lanes.appendChild(el("span", "", "frame  time"));
    const laneBox = el("span", "lane-names");
    lanes.appendChild(laneBox);
    lanes.style.gridTemplateColumns = "150px 1fr";
    laneBox.style.position = "relative";
    laneBox.style.height = "22px";
    const name = (text, left) => {
      const s = el("span", "", text);
      // The far side's name ends at the right edge rather than past it.
      s.style.cssText = left > 50 ? "position:absolute;top:3px;right:4px;max-width:36%;overflow:hidden;text-overflow:ellipsis;white-space:nowrap"
        : "position:absolute;top:3px;transform:translateX(-50%);left:" + left + "%;white-space:nowrap";
      s.title = text;
      laneBox.appendChild(s);
    };
    name("Host", LANE.host);
    name("Controller" + (meta.local.address ? " " + meta.local.address : ""), LANE.ctrl);
    name("Remote " + (k.address || hex4(k.handle)) + (k.name ? " \u201c" + k.name + "\u201d" : ""), LANE.remote);
    seq.appendChild(lanes);
    let total = 0;
    const frag = document.createDocumentFragment();
    for (let pos = 0; pos < rows.length; ++pos) {
      const r = rows[pos];
      if (r[R.conn] !== c || !r[R.seq]) continue;
      if (++total > SEQ_MAX) continue;
      const row = el("div", "seq-row " + kindClass(r[R.proto]) + (pos === selected ? " selected" : ""));
      row.dataset.frame = String(r[R.num]);
      row.dataset.pos = String(pos);
      row.appendChild(el("span", "when", "#" + r[R.num] + "  " + fmtTime(r[R.time])));
      const lane = el("span", "lane");
      lane.appendChild(el("span", "mid"));
      const hci = r[R.kind] === "c" || r[R.kind] === "e";
      const far = hci ? LANE.ctrl : LANE.remote;
      const sent = r[R.dir] !== 1;
      const from = sent ? LANE.host : far, to = sent ? far : LANE.host;
      const arrow = el("span", "arrow " + (to > from ? "right" : "left"));
      const left = Math.min(from, to), width = Math.abs(to - from);
      arrow.style.left = left + "%";
      arrow.style.width = width + "%";
      const info = String(r[R.info]).replace(/^(<-|->) /, "");
      const label = el("span", "label", (hci ? "" : r[R.proto] + ": ") + info);
      label.style.left = left + "%";
      label.style.width = width + "%";
      label.title = r[R.proto] + " " + info;
      lane.appendChild(arrow);
      lane.appendChild(label);
      row.appendChild(lane);
      row.addEventListener("click", () => selectFrame(pos));
      frag.appendChild(row);
    }
    seq.appendChild(frag);
    $("seq-note").textContent = total > SEQ_MAX
      ? "the first " + fmtCount(SEQ_MAX) + " of " + fmtCount(total) + " rows"
      : fmtCount(total) + (total === 1 ? " row" : " rows");
    if (!total) seq.appendChild(el("div", "empty", "No signalling on this connection."));
  }
  function fillConnections() {
    seqConn.textContent = "";
    conns.forEach((k, i) => {
      const o = el("option", "", hex4(k.handle) + "  " + (k.address || "address unknown") + (k.name ? "  \u201c" + k.name + "\u201d" : "") + "  (" + fmtCount(k.frames) + " frames)");
      o.value = String(i);
      seqConn.appendChild(o);
    });
    seqConn.addEventListener("change", renderSequence);
  }
  $("view-frames").addEventListener("click", () => setView("frames"));
  $("view-sequence").addEventListener("click", () => showSequence());

  // ---- the splitter between the list and the panes below ------------------------
  const top = $("top");
  $("split-h").addEventListener("mousedown", (ev) => {
    ev.preventDefault();
    const startY = ev.clientY, startH = top.getBoundingClientRect().height;
    const move = (e) => { top.style.flex = "0 0 " + Math.max(60, startH + e.clientY - startY) + "px"; renderRows(false); };
    const up = () => { window.removeEventListener("mousemove", move); window.removeEventListener("mouseup", up); };
    window.addEventListener("mousemove", move);
    window.addEventListener("mouseup", up);
  });

  header();
  buildHead();
  fillConnections();
  applyOrder();
  setFilterState("done", fmtCount(rows.length) + " frames");
  if (rows.length) selectFrame(0);
  // For scripts that drive the page (and its tests): the frame numbers the
  // list shows, in its order, and the selected frame's.
  window.btd = Object.freeze({
    frames: () => order.map((p) => rows[p][R.num]),
    selectedFrame: () => (selected >= 0 ? rows[selected][R.num] : null),
  });
  document.body.dataset.ready = "1";
})();
