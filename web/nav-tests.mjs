// Runs the navigation tests (meshes and crowds, tests/platform/nav_mesh.cpp) on the web's
// navigation backend under node: the same navigation module the page loads, and our glue
// (web/nav-library.js) compiled into the test program. Exits with the tests' status.
//   node web/nav-tests.mjs TESTS_JS NAV_MODULE_JS [gtest flags]
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [testsJs, navJs, ...flags] = process.argv.slice(2);
const createNav = (await import(pathToFileURL(path.resolve(navJs)).href)).default;
// Both take their wasm as bytes, as the page hands it over.
const navModule = await createNav({ wasmBinary: readFileSync(navJs.replace(/\.js$/, '.wasm')) });
const createNavTests = createRequire(import.meta.url)(path.resolve(testsJs));
await new Promise((resolve) => {
  createNavTests({
    navModule,
    wasmBinary: readFileSync(testsJs.replace(/\.js$/, '.wasm')),
    arguments: flags,
    quit: (status) => {
      process.exitCode = status;
      resolve();
    },
  });
});
