// The page's worker: the program (flaron.js, inlined before this) runs here,
// so that a long study never holds up the page. Messages in: {id, words,
// inputs, files, also, views}: the run of the words and the files' words
// (--plot NAME, ...), with the formats `also` ({csv: name, ...}) written
// beside its table, then, where it is accepted, each view ({format, name})
// of the words, its file among the run's; out: {type: "ready", description}, {type: "progress", id, done,
// total} while a run goes, {type: "result", id, result}.
let flaron = null;
let running = 0;
const waiting = [];

// Called by the program as its rows come.
self.flaronProgress = function (done, total) {
  postMessage({ type: "progress", id: running, done: done, total: total });
};

function handle(message) {
  running = message.id;
  let result;
  try {
    result = flaron.run([...message.words, ...(message.files || [])], message.inputs || {},
                        message.also || {});
    for (const view of result.status === 0 ? message.views || [] : []) {
      const viewed = flaron.run([...message.words, "--format", view.format, "-o", view.name],
                                message.inputs || {});
      if (viewed.status === 0) result.files[view.name] = viewed.files[view.name];
    }
  } catch (error) {
    result = { status: 70, stdout: "", stderr: "flaron: the page's program failed: " + error + "\n", files: {} };
  }
  postMessage({ type: "result", id: message.id, result: result });
}

self.onmessage = function (event) {
  if (flaron) {
    handle(event.data);
  } else {
    waiting.push(event.data);
  }
};

FlaronModule().then(function (module) {
  flaron = module;
  postMessage({ type: "ready", description: JSON.parse(module.describe()) });
  for (const message of waiting.splice(0)) handle(message);
});
