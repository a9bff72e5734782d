// Measures the page of -T html in Chromium: how long it takes to open, how
// smoothly the frame list scrolls, and how long a click on a frame and a
// display filter over every frame take.
//
//   node bench/viewer.js PAGE.html
//
// Needs playwright-core in tests/browser (./test installs it) and Chromium
// on the PATH.
"use strict";
const path = require("path");
const { launch } = require(path.join(__dirname, "..", "tests", "browser", "browser.js"));

(async () => {
  const file = path.resolve(process.argv[2] || "");
  const browser = await launch();
  const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
  page.on("pageerror", (e) => console.error("page error:", e.message));
  const t0 = Date.now();
  await page.goto("file://" + file, { timeout: 120000 });
  await page.waitForSelector("body[data-ready]", { timeout: 120000 });
  await page.waitForSelector('body[data-frame]', { timeout: 120000 });
  const open = Date.now() - t0;
  const frames = await page.evaluate(() => window.btd.frames().length);
  // Scrolling: the list jumps by a screenful or more on every animation
  // frame, 300 times, from the top to the bottom; each frame's time is kept.
  const scroll = await page.evaluate(async () => {
    const list = document.getElementById("list");
    const times = [];
    const steps = 300;
    const max = list.scrollHeight - list.clientHeight;
    let last = performance.now();
    for (let i = 1; i <= steps; ++i) {
      list.scrollTop = (max * i) / steps;
      await new Promise((r) => requestAnimationFrame(r));
      const now = performance.now();
      times.push(now - last);
      last = now;
    }
    // Then wheel-sized steps of 100 px.
    const small = [];
    for (let i = 0; i < 300; ++i) {
      list.scrollTop -= 100;
      await new Promise((r) => requestAnimationFrame(r));
      const now = performance.now();
      small.push(now - last);
      last = now;
    }
    const stats = (a) => {
      const s = [...a].sort((x, y) => x - y);
      return { median: s[s.length >> 1], p95: s[Math.floor(s.length * 0.95)], max: s[s.length - 1] };
    };
    return { jumps: stats(times), wheel: stats(small) };
  });
  // A click on a frame near the end (its block is inflated then).
  const t1 = Date.now();
  await page.evaluate(() => { const l = document.getElementById("list"); l.scrollTop = l.scrollHeight; });
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const last = await page.$$eval("#list-rows .row", (r) => r[r.length - 1].dataset.frame);
  await page.click('#list-rows .row[data-frame="' + last + '"]');
  await page.waitForSelector('body[data-frame="' + last + '"]');
  const click = Date.now() - t1;
  // A filter over every frame.
  const t2 = Date.now();
  await page.fill("#filter", "btl2cap.cid == 0x0001");
  await page.press("#filter", "Enter");
  await page.waitForFunction(() => document.getElementById("filter-status").dataset.state === "done", null, { timeout: 300000 });
  const filter = Date.now() - t2;
  const matched = await page.evaluate(() => window.btd.frames().length);
  const ms = (x) => x.toFixed(1) + " ms";
  console.log(`frames: ${frames}`);
  console.log(`open (navigation to first frame shown): ${open} ms`);
  console.log(`scroll, 300 jumps top to bottom: median ${ms(scroll.jumps.median)}, p95 ${ms(scroll.jumps.p95)}, max ${ms(scroll.jumps.max)} per frame`);
  console.log(`scroll, 300 steps of 100 px: median ${ms(scroll.wheel.median)}, p95 ${ms(scroll.wheel.p95)}, max ${ms(scroll.wheel.max)} per frame`);
  console.log(`click on frame ${last}: ${click} ms`);
  console.log(`filter btl2cap.cid == 0x0001 over every frame: ${filter} ms (${matched} match)`);
  await browser.close();
})();
