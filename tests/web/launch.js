// The Chromium that the browser tests and the web benchmarks drive: the system's (LUMI_CHROMIUM
// names another), drawing WebGL with SwiftShader (these machines have no GPU), and without its
// sandbox only when run as root (where the sandbox refuses to start).
'use strict';
const path = require('path');
const { chromium } = require(path.join(__dirname, 'node_modules/playwright-core'));

// Playwright's launch options with the caller's extra Chromium switches.
function launchOptions(args = []) {
  const all = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', ...args];
  if (process.getuid && process.getuid() === 0) all.push('--no-sandbox');
  return { executablePath: process.env.LUMI_CHROMIUM || '/usr/bin/chromium', args: all };
}

// A browser whose contexts are made in memory (each a fresh profile).
function launch({ args } = {}) {
  return chromium.launch(launchOptions(args));
}

// One context on a profile on disk (a player's browser: its HTTP cache and service worker
// last); `context` holds the context's own options (viewport, touch, locale).
function launchPersistent(profileDir, { args, ...context } = {}) {
  return chromium.launchPersistentContext(profileDir, { ...launchOptions(args), ...context });
}

module.exports = { launch, launchPersistent, launchOptions };
