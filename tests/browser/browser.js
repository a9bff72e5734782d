// Starts Debian's Chromium (the one on the PATH, or $BTD_CHROMIUM) through
// playwright-core, which downloads no browser of its own.
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");

function chromiumPath() {
  if (process.env.BTD_CHROMIUM) return process.env.BTD_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) {}
    }
  }
  return null;
}

async function launch() {
  const executablePath = chromiumPath();
  if (!executablePath) throw new Error("no chromium on the PATH (set BTD_CHROMIUM)");
  return chromium.launch({
    executablePath,
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
}

module.exports = { launch, chromiumPath };
