// End-to-end tests of the page of -T html in Debian's Chromium: the frame
// list, the detail tree, the bytes, the display filter against -Y, the
// sequence view, packet text that holds markup, and --html-max-frames.
//
//   BTD_BUILD=build node --test tests/browser/
//
// Pages and a screenshot of every state go to $BTD_BUILD/browser/.  The
// real captures come from ../shared/captures beside the project (or
// $BTD_CAPTURES); without them those tests are skipped with a message.
"use strict";
const test = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");
const { launch } = require("./browser.js");

const root = path.resolve(__dirname, "..", "..");
const build = path.resolve(root, process.env.BTD_BUILD || "build");
const bin = path.join(build, "btdissect");
const mkcap = path.join(build, "btd-mkcap");
const out = path.join(build, "browser");
const captures = process.env.BTD_CAPTURES || path.resolve(root, "..", "shared", "captures");
fs.mkdirSync(out, { recursive: true });

// The two real captures, chosen for their ACL connections with L2CAP, SDP and RFCOMM.
const REAL = [
  "2m__a2dp-captures/motog2013-lghbs730_btsnoop_hci.log",
  "kot-Pixel__CarplayNote/carplay_iap2_connect_btsnoop_hci.log",
];

function run(args) {
  const r = spawnSync(bin, args, { encoding: "utf8", maxBuffer: 1 << 30 });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}
function frameNumbers(capture, filter) {
  const args = ["-r", capture, "-T", "fields", "-e", "frame.number"];
  if (filter !== undefined) args.push("-Y", filter);
  const r = run(args);
  assert.equal(r.status, 0, r.stderr);
  return r.stdout.split("\n").filter(Boolean).map(Number);
}
function makePage(capture, name, extra = []) {
  const file = path.join(out, name + ".html");
  const r = spawnSync(bin, ["-T", "html", ...extra, "-r", capture], { maxBuffer: 1 << 30 });
  assert.equal(r.status, 0, String(r.stderr));
  fs.writeFileSync(file, r.stdout);
  return file;
}
function frameJson(capture, number) {
  const r = run(["-r", capture, "-T", "json", "-x", "-Y", "frame.number == " + number]);
  assert.equal(r.status, 0, r.stderr);
  return JSON.parse(r.stdout)[0];
}

let browser;
test.before(async () => { browser = await launch(); });
test.after(async () => { if (browser) await browser.close(); });

async function open(file) {
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("dialog", (d) => { errors.push("dialog: " + d.message()); d.dismiss(); });
  // Nothing may be fetched: every request but the page itself fails the test.
  page.on("request", (r) => { if (r.url() !== "file://" + file) errors.push("request: " + r.url()); });
  await page.goto("file://" + file);
  await page.waitForSelector("body[data-ready]");
  page.errors = errors;
  return page;
}
async function shot(page, name) {
  await page.screenshot({ path: path.join(out, name + ".png") });
}
// Scrolls the list to frame `n` and clicks its row.
async function clickFrame(page, n) {
  await page.evaluate((n) => {
    const at = window.btd.frames().indexOf(n);
    document.getElementById("list").scrollTop = Math.max(0, at * 20 - 60);
  }, n);
  // The rows are drawn again on the next frames: click once they are.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await page.click('#list-rows .row[data-frame="' + n + '"]');
  await page.waitForSelector('body[data-frame="' + n + '"]');
}
async function applyFilter(page, expr) {
  await page.fill("#filter", expr);
  await page.press("#filter", "Enter");
  await page.waitForFunction(() => {
    const s = document.getElementById("filter-status").dataset.state;
    return s === "done" || s === "error";
  });
}
async function litOffsets(page, source) {
  return page.$$eval('#hex .pane[data-source="' + source + '"] .b.lit', (bs) => bs.map((b) => Number(b.dataset.offset)));
}
function range(from, n) {
  return Array.from({ length: n }, (_, i) => from + i);
}

// The expressions whose results in the page must be those of -Y.
const FILTERS = [
  "btl2cap", "btl2cap.cid == 0x0001", "btl2cap.cmd_code == 2 || btl2cap.cmd_code == 3", "!btl2cap && bthci_evt",
  "bthci_evt.code == 0x0e and bthci_evt.status != 0", "btacl.chandle >= 2 && btacl.length < 20", "btsdp",
  "btrfcomm.frame_type == 0x2f", "bthci_evt.bd_addr", "bthci_evt.bd_addr == 06:05:04:03:02:01", "bthci_evt.bd_addr == 01:02:03:04:05:06",
  "btl2cap contains 01:00", "bthci_evt.remote_name contains \"a\"", "bthci_cmd.local_name", "frame.time_relative > 0.5",
  "frame.time_relative <= 0.01", "frame.len > 30", "eth.src == 66:77:88:99:aa:bb", "not (btrfcomm or btsdp)", "data",
  "btbnep", "btsdp.pdu == 6 && btsdp.tid > 0", "btl2cap.psm == 1", "frame contains \"abc\"", "bthci_evt.code eq 0x13",
  "btacl.pb_flag == 2", "bthci_evt.local_name == \"btdissect example\"", "bthci_evt.rssi < 0", "btl2cap.continuation",
  "btl2cap.continuation == true", "bthci_evt.link_key", "btrfcomm.mcc.cmd != 0x38", "bthci_cmd.pin_code_length",
  "btl2cap.cid > 0x40 && !(btacl.pb_flag == 1)", "btrfcomm.dlci ge 2", "bthci_evt.remote_name > \"M\"",
  "frame.time_relative", "btl2cap.length <= 4 || btsdp.len > 100", "bthci_evt.class_of_device > 0",
  "btacl contains \"\\x00\\x01\"", "bthci_evt.bd_addr contains 00:1a", "bthci_evt.bd_addr contains 05:04:03", "bthci_cmd.bd_addr > 10:00:00:00:00:00",
];
// Filters -Y refuses: the page shows the same error, at the same column.
const BAD_FILTERS = [
  "btl2cap.cid == ", "foo", "btl2cap.cid = 1", "(btl2cap", "btl2cap)", "btl2cap.cid contains 01",
  "bthci_evt.bd_addr == 01:02", "bthci_evt.remote_name == abc", "\"abc", "btl2cap.cid == 0x1 btsdp", "btl2cap & btsdp",
  "frame.time_relative > abc", "\u00e9", "btl2cap.cid == 99999999999999999999", "btl2cap.cid == \"\\q\"",
  "btl2cap.cdi == 1", "frame.time_relative contains 01", "btsdp.tid contains \"a\"", "&& btl2cap", "btl2cap ||",
];

// The checks every page gets: a frame clicked, its tree expanded with the
// keyboard, an item clicked and its bytes lit, a byte clicked, sorting,
// filters against -Y, bad filters, the sequence view.
function pageTests(label, capture, name, pick) {
  let file;
  test(label + ": header, frame, tree, bytes", async () => {
    file = makePage(capture, name);
    const page = await open(file);
    const all = frameNumbers(capture);
    assert.deepEqual(await page.evaluate(() => window.btd.frames()), all);
    const summary = await page.textContent("#summary");
    assert.match(summary, new RegExp(all.length.toLocaleString("en-US") + " frames"));
    assert.equal(await page.textContent("#file-name"), capture);
    await shot(page, name + "-1-open");

    // A frame with L2CAP signalling: click it, expand all with '*'.
    const n = pick.frame;
    await clickFrame(page, n);
    assert.equal(await page.evaluate(() => window.btd.selectedFrame()), n);
    assert.ok(await page.$('#list-rows .row.selected[data-frame="' + n + '"]'));
    const expected = frameJson(capture, n);
    await page.focus("#tree");
    await page.keyboard.press("*");
    const fields = await page.$$eval("#tree .item[data-field]", (items) => items.filter((i) => i.offsetParent).map((i) => i.dataset.field));
    const flat = [];
    const walk = (items) => items.forEach((i) => { if (i.field) flat.push(i.field); walk(i.children); });
    walk(expected.tree);
    assert.deepEqual(fields, flat, "every item shown once expanded, in tree order");
    await shot(page, name + "-2-tree-expanded");

    // An item clicked: its bytes are lit in its source's pane.
    const item = page.locator('#tree .item[data-field="' + pick.field + '"]').first();
    await item.click();
    const off = Number(await item.getAttribute("data-offset"));
    const len = Number(await item.getAttribute("data-length"));
    const src = Number(await item.getAttribute("data-source"));
    assert.ok(len > 0);
    assert.deepEqual(await litOffsets(page, src), range(off, len));
    assert.equal(await page.textContent("#status-field"), pick.field);
    assert.equal(await item.getAttribute("title"), pick.field, "the filter name on hover");
    await shot(page, name + "-3-item-lit");

    // A byte clicked: the deepest item that covers it is selected.
    const flatItems = [];
    const walk2 = (items, depth) => items.forEach((i) => { flatItems.push({ ...i, depth }); walk2(i.children, depth + 1); });
    walk2(expected.tree, 0);
    const byte = pick.byte, bsrc = pick.byteSource || 0;
    let deepest = null;
    for (const i of flatItems)
      if (i.source === bsrc && i.length > 0 && i.offset <= byte && byte < i.offset + i.length && (!deepest || i.depth > deepest.depth)) deepest = i;
    await page.click('#hex-tabs .tab[data-source="' + bsrc + '"]');
    await page.click('#hex .pane[data-source="' + bsrc + '"] .b[data-offset="' + byte + '"]');
    const sel = page.locator("#tree .item.selected");
    assert.equal(await sel.getAttribute("data-field"), deepest.field);
    assert.equal(Number(await sel.getAttribute("data-offset")), deepest.offset);
    assert.ok((await litOffsets(page, bsrc)).includes(byte));
    await shot(page, name + "-4-byte-clicked");

    // The keyboard: up, down, left (collapse, then to the parent), right, Enter.
    await page.focus("#tree");
    const selField = () => page.$eval("#tree .item.selected", (e) => e.dataset.field || e.textContent);
    const before = await selField();
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowUp");
    assert.equal(await selField(), before);
    await page.keyboard.press("ArrowLeft"); // to the parent
    const parent = await page.$("#tree .item.selected");
    assert.equal(await parent.evaluate((e) => e.classList.contains("has-kids")), true);
    await page.keyboard.press("ArrowLeft"); // collapse it
    assert.equal(await parent.evaluate((e) => e.classList.contains("open")), false);
    await page.keyboard.press("Enter"); // open again
    assert.equal(await parent.evaluate((e) => e.classList.contains("open")), true);
    const parentField = await parent.evaluate((e) => e.dataset.field || e.textContent);
    await page.keyboard.press("ArrowRight"); // to the first child
    assert.notEqual(await selField(), parentField);
    assert.equal(await page.$eval("#tree .item.selected", (e) => e.parentElement.parentElement.previousElementSibling.dataset.field), parentField);

    // Other data sources are tabs: a tree item of one lights its tab.
    if (pick.reassembled) {
      await clickFrame(page, pick.reassembled.frame);
      const tabs = await page.$$eval("#hex-tabs .tab", (t) => t.map((x) => x.textContent));
      assert.ok(tabs.length >= 2, "tabs: " + tabs.join(", "));
      const it = page.locator('#tree .item[data-field="' + pick.reassembled.field + '"]').first();
      await page.focus("#tree");
      await page.keyboard.press("*");
      await it.click();
      const s = await it.getAttribute("data-source");
      assert.notEqual(s, "0");
      assert.equal(await page.$eval("#hex-tabs .tab.on", (t) => t.dataset.source), s);
      assert.ok((await litOffsets(page, Number(s))).length > 0);
      await shot(page, name + "-5-reassembled-tab");
    }

    // Sorting by length, then back by number.
    await page.click('#list-head > span[data-col="5"]');
    const lens = await page.$$eval("#list-rows .row", (rs) => rs.map((r) => Number(r.children[5].textContent)));
    assert.deepEqual(lens, [...lens].sort((a, b) => a - b));
    await page.click('#list-head > span[data-col="5"]');
    const down = await page.evaluate(() => window.btd.frames());
    assert.equal(down.length, all.length);
    await shot(page, name + "-6-sorted");
    await page.click('#list-head > span[data-col="0"]');
    assert.deepEqual(await page.evaluate(() => window.btd.frames()), all);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test(label + ": the filter gives what -Y gives", async () => {
    const page = await open(file);
    for (const expr of FILTERS) {
      await applyFilter(page, expr);
      assert.equal(await page.$eval("#filter-status", (e) => e.dataset.state), "done", expr + ": " + (await page.textContent("#filter-error")));
      const got = await page.evaluate(() => window.btd.frames());
      assert.deepEqual(got, frameNumbers(capture, expr), expr);
      if (got.length) {
        await page.waitForSelector('#list-rows .row[data-frame="' + got[0] + '"]');
        const shown = await page.$$eval("#list-rows .row", (rs) => rs.map((r) => Number(r.dataset.frame)));
        assert.deepEqual(shown.slice(0, Math.min(5, got.length)), got.slice(0, Math.min(5, got.length)), expr);
      }
      if (expr === pick.shotFilter) await shot(page, name + "-7-filtered");
    }
    for (const expr of BAD_FILTERS) {
      await applyFilter(page, expr);
      const r = run(["-r", capture, "-Y", expr]);
      assert.equal(r.status, 1, expr);
      const want = r.stderr.replace(/^btdissect: -Y: /, "").replace(/\n$/, "");
      assert.equal(await page.$eval("#filter-status", (e) => e.dataset.state), "error", expr);
      assert.equal(await page.textContent("#filter-error"), want, expr);
      if (expr === "btl2cap.cdi == 1") await shot(page, name + "-8-bad-filter");
    }
    await applyFilter(page, "");
    assert.deepEqual(await page.evaluate(() => window.btd.frames()), frameNumbers(capture));
    assert.equal(await page.isHidden("#filter-error"), true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test(label + ": the sequence view", async () => {
    const page = await open(file);
    await page.click("#view-sequence");
    await page.waitForSelector("#sequence .seq-row");
    const options = await page.$$eval("#seq-conn option", (o) => o.map((x) => x.textContent));
    assert.ok(options.length >= 1);
    if (pick.connection !== undefined) {
      await page.selectOption("#seq-conn", String(pick.connection));
    }
    const rowsShown = await page.$$eval("#sequence .seq-row", (r) => r.map((x) => Number(x.dataset.frame)));
    assert.ok(rowsShown.length > 0);
    const handle = parseInt(/^0x([0-9a-f]+)/.exec(options[pick.connection || 0])[1], 16);
    // Every row is a frame of the connection's handle, or an event about its device.
    const addr = /([0-9a-f]{2}(:[0-9a-f]{2}){5})/.exec(options[pick.connection || 0]);
    const ofHandle = new Set(frameNumbers(capture, "btacl.chandle == " + handle + " || bthci_evt.connection_handle == " + handle +
      " || bthci_cmd.connection_handle == " + handle + (addr ? " || bthci_evt.bd_addr == " + addr[1] : "")));
    for (const f of rowsShown) assert.ok(ofHandle.has(f), "frame " + f + " of handle " + handle);
    // L2CAP signalling of the handle is there.
    const signalling = frameNumbers(capture, "btacl.chandle == " + handle + " && btl2cap.cid == 1");
    for (const f of signalling) assert.ok(rowsShown.includes(f), "signalling frame " + f);
    await shot(page, name + "-9-sequence");
    const target = rowsShown[Math.min(3, rowsShown.length - 1)];
    await page.click('#sequence .seq-row[data-frame="' + target + '"]');
    await page.waitForSelector('body[data-frame="' + target + '"]');
    assert.ok(await page.$('#sequence .seq-row.selected[data-frame="' + target + '"]'));
    assert.ok((await page.$$("#tree .item")).length > 0);
    await shot(page, name + "-10-sequence-clicked");
    await page.click("#view-frames");
    assert.ok(await page.$('#list-rows .row.selected[data-frame="' + target + '"]'));
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

const example = path.join(root, "examples", "bluetooth-session.pcap");
pageTests("example", example, "example", {
  frame: 28, field: "btl2cap.psm", byte: 24, shotFilter: "btl2cap.cid == 0x0001",
  reassembled: { frame: 35, field: "btsdp.pdu" }, connection: 0,
});

for (const [i, rel] of REAL.entries()) {
  const capture = path.join(captures, rel);
  if (!fs.existsSync(capture)) {
    test("real capture " + rel, { skip: "no " + capture + " (the shared captures are absent)" }, () => {});
    continue;
  }
  // The first L2CAP signalling frame of the capture, and a byte of its L2CAP header.
  const pickOf = () => {
    const n = frameNumbers(capture, "btl2cap.cid == 1 && btl2cap.cmd_code")[0];
    const j = frameJson(capture, n);
    let l2 = null;
    const find = (items) => items.forEach((it) => { if (it.field === "btl2cap.cid" && !l2) l2 = it; find(it.children); });
    find(j.tree);
    const reassembledFrame = frameNumbers(capture, "btl2cap && btacl.pb_flag == 1")[0];
    let reassembled;
    if (reassembledFrame) {
      const r = frameJson(capture, reassembledFrame);
      if (r.sources.length > 1) {
        let field = null;
        const reassembledSource = r.sources.findIndex((s) => /^Reassembled/.test(s.name));
        const f2 = (items) => items.forEach((it) => { if (!field && it.source === reassembledSource && it.field && it.length > 0) field = it.field; f2(it.children); });
        f2(r.tree);
        if (field) reassembled = { frame: reassembledFrame, field };
      }
    }
    return { frame: n, field: "btl2cap.cid", byte: l2.offset, byteSource: l2.source, shotFilter: "btl2cap.cid == 0x0001", reassembled };
  };
  pageTests("real capture " + (i + 1), capture, "real" + (i + 1), pickOf());
}

// A capture whose device names and local name hold markup, quotes and bytes
// that are not UTF-8: shown as text, nothing runs, nothing changes the page.
test("packet text is data, not markup", async () => {
  const evil = Buffer.concat([
    Buffer.from('<script>window.__pwned=1</script>"><img src=x onerror="window.__pwned=2">'),
    Buffer.from([0xff, 0xfe, 0xc3]),
    Buffer.from("</script><!--"),
  ]);
  const name248 = Buffer.alloc(248);
  evil.copy(name248);
  const local = Buffer.alloc(248);
  Buffer.from("</script><script>window.__pwned=3</script>").copy(local);
  const addr = "060504030201";
  const desc = [
    "ether 00:11:22:33:44:55 66:77:88:99:aa:bb",
    "out cmd 130cf8" + local.toString("hex"), // Change Local Name
    "in evt 030b00" + "2a00" + addr + "0100", // Connect Complete, handle 0x002a
    "in evt 07ff00" + addr + name248.toString("hex"), // Remote Name Request Complete
    "out acl 2a200a0006000100" + "0a010200" + "0100", // L2CAP Information Request
  ].join("\n") + "\n";
  const descFile = path.join(out, "markup.txt");
  const cap = path.join(out, "markup.pcap");
  fs.writeFileSync(descFile, desc);
  execFileSync(mkcap, ["-o", cap, descFile]);
  const file = makePage(cap, "markup");
  const html = fs.readFileSync(file, "latin1");
  // Only the page's own scripts: the viewer and its data blocks.
  const scripts = html.match(/<script[ >]/g).length;
  const blocks = html.match(/<script type="application\/x-btd-frames"/g).length;
  assert.equal(scripts, blocks + 2, "data blocks, the meta block and the viewer");
  const page = await open(file);
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  assert.equal(await page.$$eval("img", (i) => i.length), 0);
  const chip = await page.textContent("#connections .conn");
  assert.ok(chip.includes('<script>window.__pwned=1</script>"><img src=x onerror="window.__pwned=2">'), chip);
  assert.ok(chip.includes("\\xff\\xfe\\xc3</script><!--"), chip);
  assert.ok((await page.textContent("#summary")).includes("</script><script>window.__pwned=3</script>"));
  await clickFrame(page, 3);
  await page.focus("#tree");
  await page.keyboard.press("*");
  const nameItem = await page.textContent('#tree .item[data-field="bthci_evt.remote_name"]');
  assert.ok(nameItem.includes("<script>window.__pwned=1</script>"), nameItem);
  await shot(page, "markup-1-tree");
  await page.click("#view-sequence");
  await shot(page, "markup-2-sequence");
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("--html-max-frames: the page says how many frames were left out", async () => {
  const file = makePage(example, "max-frames", ["--html-max-frames", "10"]);
  const page = await open(file);
  assert.deepEqual(await page.evaluate(() => window.btd.frames()), range(1, 10));
  const note = await page.textContent("#left-out");
  assert.match(note, /first 10 frames; 62 frames were left out/);
  await shot(page, "max-frames");
  // -Y and -c apply first: the frames that pass, up to the count.
  const file2 = makePage(example, "max-frames-filtered", ["-Y", "btl2cap", "-c", "40", "--html-max-frames", "5"]);
  const page2 = await open(file2);
  const want = frameNumbers(example, "btl2cap").filter((n) => n <= 40);
  assert.deepEqual(await page2.evaluate(() => window.btd.frames()), want.slice(0, 5));
  assert.match(await page2.textContent("#left-out"), new RegExp(" " + (want.length - 5) + " frames were left out"));
  assert.equal(await page2.isHidden("#left-out"), false);
  await page.close();
  await page2.close();
});

test("a capture without frames gives a page that says so", async () => {
  const cap = path.join(out, "empty.pcap");
  fs.writeFileSync(path.join(out, "empty.txt"), "linktype 201\n");
  execFileSync(mkcap, ["-o", cap, path.join(out, "empty.txt")]);
  const page = await open(makePage(cap, "empty"));
  assert.deepEqual(await page.evaluate(() => window.btd.frames()), []);
  assert.match(await page.textContent("#list-rows"), /holds no frame/);
  assert.deepEqual(page.errors, []);
  await page.close();
});
